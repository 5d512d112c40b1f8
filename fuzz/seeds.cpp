// Writes the first inputs of each fuzzer, from the sample documents of the tests and from answers as an authority
// words them, into DIR/<fuzzer>/.
//   fuzz_seeds DIR
#include "answer_kinds.h"
#include "fixtures/sample_note.h"
#include "mdfe/fixture/sample_manifest.h"
#include "platform/data_packet.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <string>

using namespace emissor;
using fuzz::AnswerKind;

namespace {

// One counter numbers the files of all the fuzzers in the order they are added, so a number is
// used once in a run and each folder holds a stretch of them: nfe_reader gets 1 to 9, mdfe_reader
// 10 to 14, and answers begins at 15. A seed added early in main shifts the names of all the later
// ones.
class Seeds {
public:
    explicit Seeds(std::string folder) : folder_(std::move(folder)) {}

    void Add(std::string_view fuzzer, std::string_view bytes) {
        const std::string folder = fmt::format("{}/{}", folder_, fuzzer);
        // The folder is asked for again at every seed, before the file is written into it, so
        // callers need no set-up call for a new fuzzer name.
        platform::CreateFolders(folder);
        platform::WriteFileWhole(fmt::format("{}/{}", folder, ++count_), bytes);
    }

    /// An answer goes both bare and in the envelope that carries it.
    void AddAnswer(AnswerKind kind, std::string_view result, std::string_view xml) {
        // The kind travels as one raw byte ahead of the XML, the enumerator's value and not a
        // digit. Renumbering AnswerKind therefore changes the kind that an already written seed
        // stands for.
        const std::string picked(1, static_cast<char>(kind));
        Add("answers", picked + std::string(xml));
        // The result name fills {0} twice, for the opening and the closing tag. The xml goes in
        // unescaped, so it must be markup that can stand inside an element; braces in it do no
        // harm, since fmt looks for placeholders in the format string alone.
        Add("answers", picked + fmt::format("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap="
                                            "\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><{0} xmlns="
                                            "\"http://www.portalfiscal.inf.br/nfe/wsdl/x\">{1}</{0}></soap:Body>"
                                            "</soap:Envelope>",
                                            result, xml));
    }

private:
    std::string folder_;
    int count_ = 0;
};

// Holds the whole attribute, not the address alone, so that it can be dropped into a root's start
// tag. As a default namespace it also covers the elements below that have no prefix.
constexpr const char* kNFe = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
constexpr const char* kMDFe = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";

// Gives the fields the answers share, and the caller places them where its answer wants them. The
// xMotivo is not escaped, so it must come without markup characters.
std::string Header(int cStat, std::string_view xMotivo) {
    return fmt::format("<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008f</verAplic><cStat>{}</cStat><xMotivo>{}</xMotivo>"
                       "<cUF>35</cUF>",
                       cStat, xMotivo);
}

// Each turn of the loop overwrites protNFe and note, so on return they belong to the last options
// in the list, layout 3.00 with number 7. AddNFeAnswers builds on that note, and a new entry at
// the end of the list would change every answer that carries it or its key.
void AddNotes(Seeds& seeds, std::string& protNFe, std::string& note) {
    for (const test::NoteOptions& options :
         {test::NoteOptions{}, test::NoteOptions{.model = 65, .items = 1},
          test::NoteOptions{.layout = 2.00, .items = 2}, test::NoteOptions{.layout = 3.00, .items = 1, .number = 7}}) {
        core::TNFe bare = test::SampleNote(options);
        seeds.Add("nfe_reader", test::WriteNote(bare));
        // The note is made a second time because the placeholders are put into the object itself,
        // while the seed above is to have neither signature nor protocol.
        core::TNFe authorised = test::SampleNote(options);
        test::AddPlaceholderSignature(authorised);
        test::AddPlaceholderProtocol(authorised);
        note = test::WriteNote(authorised);
        seeds.Add("nfe_reader", note);
        // The protocol is copied into a string of its own, since note is overwritten at the next
        // turn.
        protNFe = std::string(sefaz::ElementText(note, "protNFe"));
    }
    // Markup that holds no element, where a field's text stands.
    std::string hidden = note;
    // The insertion starts 7 characters on, the length of the opening natOp tag, and so lands
    // inside the field, ahead of its text. What looks like dEmi, nNF and vNF there is character
    // data, a comment and an instruction, so a reader that looks for tags by plain search would
    // pick up values the note does not have. Without a natOp the note is written unchanged.
    if (const std::size_t field = hidden.find("<natOp>"); field != std::string::npos)
        hidden.insert(field + 7, "<![CDATA[<dEmi>2099-12-31</dEmi>]]><!-- <nNF>9</nNF> --><?p <vNF>9</vNF>?>");
    seeds.Add("nfe_reader", hidden);
}

// On return protMDFe and manifest belong to the last modal of the loop, moFerroviario, and
// AddMDFeAnswers takes its key and protocol from them.
void AddManifests(Seeds& seeds, std::string& protMDFe, std::string& manifest) {
    for (const mdfe::TMDFeModal modal : {mdfe::moRodoviario, mdfe::moAereo, mdfe::moAquaviario, mdfe::moFerroviario}) {
        mdfe::TMDFe authorised = test::SampleManifest({.modal = modal, .notes = 1});
        test::AddPlaceholderSignature(authorised);
        test::AddPlaceholderProtocol(authorised);
        manifest = test::WriteManifest(authorised);
        seeds.Add("mdfe_reader", manifest);
        protMDFe = std::string(sefaz::ElementText(manifest, "protMDFe"));
    }
    // This manifest has variables of its own, so the protocol and manifest handed back still match
    // each other. It carries three notes and neither signature nor protocol.
    mdfe::TMDFe bare = test::SampleManifest({.notes = 3});
    seeds.Add("mdfe_reader", test::WriteManifest(bare));
}

// AddNotes must have filled both strings before, for protNFe gives the key and the two texts are
// embedded as they are.
void AddNFeAnswers(Seeds& seeds, const std::string& protNFe, const std::string& note) {
    // The key is read from the protocol rather than written out, so the answers below that name a
    // note name the one whose protocol they carry.
    const std::string key(sefaz::ElementValue(protNFe, "chNFe"));
    seeds.AddAnswer(AnswerKind::NFeStatus, "nfeStatusServicoNF2Result",
                    fmt::format("<retConsStatServ {} versao=\"3.10\">{}<dhRecbto>2015-06-09T14:30:00-03:00</dhRecbto>"
                                "<tMed>1</tMed><dhRetorno>2015-06-09T15:00:00-03:00</dhRetorno><xObs>x</xObs>"
                                "</retConsStatServ>",
                                kNFe, Header(107, "Servico em Operacao")));
    // The receipt number 351000000012345 comes back in the receipt answer below, so the two fit
    // together as one exchange.
    seeds.AddAnswer(AnswerKind::NFeBatch, "nfeAutorizacaoLoteResult",
                    fmt::format("<retEnviNFe {} versao=\"3.10\">{}<dhRecbto>2015-06-09T14:30:00-03:00</dhRecbto>"
                                "<infRec><nRec>351000000012345</nRec><tMed>1</tMed></infRec></retEnviNFe>",
                                kNFe, Header(103, "Lote recebido com sucesso")));
    // The protocol is put in twice, which gives a list of two results for one and the same key.
    const std::string receipt = fmt::format("<retConsReciNFe {} versao=\"3.10\">{}<nRec>351000000012345</nRec>"
                                            "<dhRecbto>2015-06-09T14:30:00-03:00</dhRecbto>{}{}</retConsReciNFe>",
                                            kNFe, Header(104, "Lote processado"), protNFe, protNFe);
    seeds.AddAnswer(AnswerKind::NFeReceipt, "nfeRetAutorizacaoResult", receipt);
    // The same text goes out under a second kind, so the two files differ from the pair above in
    // their first byte alone.
    seeds.AddAnswer(AnswerKind::NFeProtocols, "nfeRetAutorizacaoResult", receipt);
    // Here a whole authorised note stands where an answer would, with its protocol under another
    // root than in the receipt.
    seeds.AddAnswer(AnswerKind::NFeProtocols, "nfeRetAutorizacaoResult", note);
    // The placeholders are numbered because the key is needed three times, and fmt does not allow
    // {} and {0} in one string. The Id joins ID, the tpEvento 110111, the key and the sequence 01.
    // The request and its reply both have an nProt, ending in 001 and 002, so it shows which of
    // the two a reader took.
    const std::string event = fmt::format(
        "<procEventoNFe {0} versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111{1}01\"><cOrgao>35"
        "</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>{1}</chNFe><dhEvento>2015-06-09T15:00:00-03:00"
        "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento "
        "versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>135150000000001</nProt><xJust>Pedido cancelado "
        "pelo cliente</xJust></detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento Id=\"ID1\">"
        "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado"
        "</xMotivo><chNFe>{1}</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1"
        "</nSeqEvento><dhRegEvento>2015-06-09T15:00:01-03:00</dhRegEvento><nProt>135150000000002</nProt>"
        "</infEvento></retEvento></procEventoNFe>",
        kNFe, key);
    // Authorisation and cancellation stand side by side: the protocol comes first, then the whole
    // event, under an answer whose own cStat is 101. Each part brings a cStat of its own, so the
    // level at which one is read matters.
    seeds.AddAnswer(AnswerKind::NFeSituation, "NfeConsultaNF2Result",
                    fmt::format("<retConsSitNFe {} versao=\"3.10\">{}<chNFe>{}</chNFe>{}{}</retConsSitNFe>", kNFe,
                                Header(101, "Cancelamento de NF-e homologado"), key, protNFe, event));
    // Here the shared fields lie inside infInut, one level lower than in the status answer. The Id
    // repeats the fields in fixed widths: 35, year 15, the CNPJ, model 55, series 001, then
    // 000000001 and 000000009 for the range 1 to 9.
    seeds.AddAnswer(
        AnswerKind::NFeVoiding, "nfeInutilizacaoNF2Result",
        fmt::format("<retInutNFe {} versao=\"3.10\"><infInut Id=\"ID35151122233300018155001000000001000000009\">"
                    "{}<ano>15</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>1</nNFIni>"
                    "<nNFFin>9</nNFFin><dhRecbto>2015-06-09T14:30:00-03:00</dhRecbto><nProt>135150000000003</nProt>"
                    "</infInut></retInutNFe>",
                    kNFe, Header(102, "Inutilizacao de numero homologado")));
    // The reply is cut out of the event above, so it has the same key and nProt there and here.
    // The batch has its own cStat 128 beside the 135 of the event.
    seeds.AddAnswer(AnswerKind::NFeEvent, "nfeRecepcaoEventoResult",
                    fmt::format("<retEnvEvento {} versao=\"1.00\"><idLote>1</idLote>{}<cOrgao>35</cOrgao>{}"
                                "</retEnvEvento>",
                                kNFe, Header(128, "Lote de Evento Processado"),
                                std::string(sefaz::ElementText(event, "retEvento"))));
    // The complete event, request and reply together, is tried under the same kind, with
    // procEventoNFe as its root.
    seeds.AddAnswer(AnswerKind::NFeEvent, "nfeRecepcaoEventoResult", event);
    // Each ret holds a different record: a note, a cancellation with nothing but its key, and a
    // correction. Their NSU run from 1 to 3 while ultNSU says 2, so the last record lies past the
    // number stated.
    seeds.AddAnswer(
        AnswerKind::NFeAddressed, "nfeConsultaNFDestResult",
        fmt::format("<retConsNFeDest {0} versao=\"1.01\">{1}<dhResp>2015-06-09T14:30:00-03:00</dhResp><indCont>0"
                    "</indCont><ultNSU>2</ultNSU><ret><resNFe NSU=\"1\"><chNFe>{2}</chNFe><CNPJ>11222333000181</CNPJ>"
                    "<xNome>Firma</xNome><IE>111111111111</IE><dEmi>2015-06-09</dEmi><tpNF>1</tpNF><vNF>10.00</vNF>"
                    "<digVal>abc=</digVal><dhRecbto>2015-06-09T14:30:00-03:00</dhRecbto><cSitNFe>1</cSitNFe>"
                    "<cSitConf>0</cSitConf></resNFe></ret><ret><resCanc NSU=\"2\"><chNFe>{2}</chNFe></resCanc></ret>"
                    "<ret><resCCe NSU=\"3\"><chNFe>{2}</chNFe><dhEvento>2015-06-09T14:30:00-03:00</dhEvento>"
                    "<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><xCorrecao>Texto</xCorrecao></resCCe></ret>"
                    "</retConsNFeDest>",
                    kNFe, Header(138, "Documento localizado"), key));
    // The authorised note is nested whole inside procNFe. A cStat thus occurs at several depths,
    // 139 for the request and 140 for this note among them.
    seeds.AddAnswer(AnswerKind::NFeDownload, "nfeDownloadNFResult",
                    fmt::format("<retDownloadNFe {} versao=\"1.00\">{}<dhResp>2015-06-09T14:30:00-03:00</dhResp>"
                                "<retNFe><chNFe>{}</chNFe><cStat>140</cStat><xMotivo>Download disponibilizado"
                                "</xMotivo><procNFe>{}</procNFe></retNFe></retDownloadNFe>",
                                kNFe, Header(139, "Pedido de download processado"), key, note));
    // The first docZip holds encoded text, the other two hold elements directly, so both forms of
    // content occur in one batch. The NSU are padded to 15 digits, and maxNSU 9 lies above ultNSU
    // 2, as when more documents are waiting.
    seeds.AddAnswer(
        AnswerKind::NFeDistribution, "nfeDistDFeInteresseResult",
        fmt::format("<retDistDFeInt {0} versao=\"1.00\">{1}<dhResp>2015-06-09T14:30:00-03:00</dhResp><ultNSU>"
                    "000000000000002</ultNSU><maxNSU>000000000000009</maxNSU><loteDistDFeInt><docZip NSU="
                    "\"000000000000001\" schema=\"resNFe_v1.00.xsd\">H4sIAAAAAAAAAAMAAAAAAAAAAAA=</docZip><docZip "
                    "NSU=\"000000000000002\" schema=\"resNFe_v1.00.xsd\"><resNFe><chNFe>{2}</chNFe><CNPJ>"
                    "11222333000181</CNPJ><xNome>Firma</xNome><vNF>10.00</vNF></resNFe></docZip><docZip NSU="
                    "\"000000000000003\" schema=\"resEvento_v1.00.xsd\"><resEvento><chNFe>{2}</chNFe><tpEvento>"
                    "110111</tpEvento><nSeqEvento>1</nSeqEvento></resEvento></docZip></loteDistDFeInt>"
                    "</retDistDFeInt>",
                    kNFe, Header(138, "Documento localizado"), key));
}

// Follows the same plan as the NF-e answers and needs AddManifests to have run. The times here
// have no zone offset, 2015-06-10T08:15:00, where those of the NF-e end in -03:00.
void AddMDFeAnswers(Seeds& seeds, const std::string& protMDFe, const std::string& manifest) {
    const std::string key(sefaz::ElementValue(protMDFe, "chMDFe"));
    seeds.AddAnswer(AnswerKind::MDFeStatus, "mdfeStatusServicoMDFResult",
                    fmt::format("<retConsStatServMDFe {} versao=\"1.00\">{}<dhRecbto>2015-06-10T08:15:00</dhRecbto>"
                                "<tMed>1</tMed></retConsStatServMDFe>",
                                kMDFe, Header(107, "Servico em Operacao")));
    // The dhRecbto stands inside infRec here, whereas the NF-e batch has it directly under the
    // root.
    seeds.AddAnswer(AnswerKind::MDFeBatch, "mdfeRecepcaoLoteResult",
                    fmt::format("<retEnviMDFe {} versao=\"1.00\">{}<infRec><nRec>351000000000077</nRec><dhRecbto>"
                                "2015-06-10T08:15:00</dhRecbto><tMed>1</tMed></infRec></retEnviMDFe>",
                                kMDFe, Header(103, "Lote recebido com sucesso")));
    const std::string receipt = fmt::format("<retConsReciMDFe {} versao=\"1.00\">{}<nRec>351000000000077</nRec>{}"
                                            "</retConsReciMDFe>",
                                            kMDFe, Header(104, "Lote processado"), protMDFe);
    seeds.AddAnswer(AnswerKind::MDFeReceipt, "mdfeRetRecepcaoResult", receipt);
    seeds.AddAnswer(AnswerKind::MDFeProtocols, "mdfeRetRecepcaoResult", receipt);
    seeds.AddAnswer(AnswerKind::MDFeProtocols, "mdfeRetRecepcaoResult", manifest);
    // The details lie one level deeper than in the NF-e event, since evEncMDFe wraps them within
    // detEvento. The key again fills {1} three times, and the Id is ID, 110112, the key and 01.
    const std::string event = fmt::format(
        "<procEventoMDFe {0} versao=\"1.00\"><eventoMDFe versao=\"1.00\"><infEvento Id=\"ID110112{1}01\"><cOrgao>35"
        "</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>{1}</chMDFe><dhEvento>2015-06-10T18:00:00"
        "</dhEvento><tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"1.00\">"
        "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>935150000000001</nProt><dtEnc>2015-06-10</dtEnc>"
        "<cUF>35</cUF><cMun>3550308</cMun></evEncMDFe></detEvento></infEvento></eventoMDFe><retEventoMDFe "
        "versao=\"1.00\"><infEvento Id=\"ID935150000000002\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35"
        "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chMDFe>{1}</chMDFe><tpEvento>110112"
        "</tpEvento><xEvento>Encerramento</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2015-06-10T18:00:01"
        "</dhRegEvento><nProt>935150000000002</nProt></infEvento></retEventoMDFe></procEventoMDFe>",
        kMDFe, key);
    seeds.AddAnswer(AnswerKind::MDFeEvent, "mdfeRecepcaoEventoResult", event);
    // The reply is tried alone as well. In the event the namespace is declared on procEventoMDFe,
    // not on retEventoMDFe itself.
    seeds.AddAnswer(AnswerKind::MDFeEvent, "mdfeRecepcaoEventoResult",
                    std::string(sefaz::ElementText(event, "retEventoMDFe")));
    seeds.AddAnswer(AnswerKind::MDFeSituation, "mdfeConsultaMDFResult",
                    fmt::format("<retConsSitMDFe {} versao=\"1.00\">{}<chMDFe>{}</chMDFe>{}{}</retConsSitMDFe>", kMDFe,
                                Header(132, "Encerramento de MDF-e homologado"), key, protMDFe, event));
    // One key is listed twice with different protocols, ending in 001 and 009, so entries cannot
    // be told apart by the key alone.
    seeds.AddAnswer(AnswerKind::MDFeNotClosed, "mdfeConsNaoEncResult",
                    fmt::format("<retConsMDFeNaoEnc {0} versao=\"1.00\">{1}<infMDFe><chMDFe>{2}</chMDFe><nProt>"
                                "935150000000001</nProt></infMDFe><infMDFe><chMDFe>{2}</chMDFe><nProt>"
                                "935150000000009</nProt></infMDFe></retConsMDFeNaoEnc>",
                                kMDFe, Header(111, "Consulta com MDF-e nao encerrados"), key));
}

void AddDataPackets(Seeds& seeds) {
    using platform::FieldKind;
    platform::DataSet data({{"CODIGO", FieldKind::Integer},
                            {"NOME", FieldKind::Text},
                            {"PRECO", FieldKind::Float},
                            {"DATA", FieldKind::Date},
                            {"HORA", FieldKind::Time},
                            {"ALTERADO", FieldKind::DateTime}});
    // The name needs care twice over: its accents depend on the encoding, and its ampersand and
    // angle brackets must be escaped in XML. DATA and ALTERADO share the whole part 42164, while
    // HORA is a fraction alone.
    data.Append({{"CODIGO", std::int64_t{7}},
                 {"NOME", "JOÃO & FILHOS <LTDA>"},
                 {"PRECO", 12.5},
                 {"DATA", 42164.0},
                 {"HORA", 0.5},
                 {"ALTERADO", 42164.75}});
    // The length 12 is one more than the 11 characters written, so the text takes in the literal's
    // closing null as well. XML 1.0 allows neither that null nor the character 1 in front. The
    // four other columns are given no value.
    data.Append({{"CODIGO", std::int64_t{-8}}, {"NOME", std::string_view("\x01 controle\t", 12)}});
    // A row for which no column is given a value at all.
    data.Append();
    seeds.Add("data_packet", platform::WriteDataPacket(data));
    // The literal is converted so that its bytes agree with the encoding it declares: the text of
    // the first row shrinks from 6 bytes in UTF-8 to 4. The second row gives its value as hex
    // instead of v.
    seeds.Add("data_packet",
              platform::Utf8ToWindows1252("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<table><field name=\"N\" "
                                          "kind=\"text\"/><row><v>AÇÃO</v></row><row><hex>00ff</hex></row></table>"));
}

// The first byte is an index into kKinds of the selection list fuzzer, taken modulo its six
// entries: 5 is NFe, 0 Receber and 3 Abertura. Reordering that array would send these lists to
// other kinds.
void AddSelectionLists(Seeds& seeds) {
    // Of the kinds NFe, Receber and Abertura: a marked note, a bill, and a batch of orders.
    seeds.Add("selection_list", std::string(1, 5) + "[00000000000000000123000000012311444777000161      09062015]\r\n"
                                                    "[00000000000000000124000000012411444777000161      09062015]\r\n");
    // The count-and-character constructor yields a real null byte, which a string literal alone
    // would end at. The apostrophe in the name matters to the fuzzer's check: quoted and doubled,
    // such a name adds four quotes, an even number.
    seeds.Add("selection_list", std::string(1, 0) + "[1                   0000000042NF 0001 O'BRIEN     31122015]\r\n");
    seeds.Add("selection_list", std::string(1, 3) + "[                    0000000005000123              01012015]\r\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: fuzz_seeds DIR\n", stderr);
        return 2;
    }
    // Any standard exception ends the run with 1, and the seeds written before it stay on disk. A
    // wrong call gives 2, so a script can tell the two apart.
    try {
        Seeds seeds(argv[1]);
        std::string protNFe, note, protMDFe, manifest;
        // The notes and manifests must come before the answers, which are built from the strings
        // filled here; in another order the keys and protocols would be empty.
        AddNotes(seeds, protNFe, note);
        AddManifests(seeds, protMDFe, manifest);
        AddNFeAnswers(seeds, protNFe, note);
        AddMDFeAnswers(seeds, protMDFe, manifest);
        AddDataPackets(seeds);
        AddSelectionLists(seeds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
