/*
 * Declares the loaded notes in one signed message, and asks later for a declaration by its number
 * or by a note's key. Both services cut the result element out whole, copy the answer into their
 * public fields, and accept it only if it covers the notes in question. A granted declaration is
 * joined with its registration into ProcDPECXml, which is the proof to keep. The two share one log
 * layout.
 */
#include "sefaz/nfe/services/dpec.h"

#include "core/dfe_util.h"
#include "platform/text.h"
#include "sefaz/frame/soap.h"
#include "sefaz/key_helpers.h"
#include "sefaz/nfe/component.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::sefaz {
namespace {

constexpr const char* kOtherNoteAnswer = "A resposta do WebService é sobre outra NF-e.";

// Holds references to the strings, so it may live no longer than the call to LogOf that it is made
// for.
struct DpecLog {
    const std::string& versao;
    const std::string& verAplic;
    const std::string& Id;
    int cStat;
    const std::string& xMotivo;
    core::TDateTime dhRegDPEC;
    const std::string& nRegDPEC;
    const std::string& chNFe;
};

std::string LogOf(const DpecLog& answer) {
    std::string text = LogText()
                           .Line("Versão Layout", answer.versao)
                           .Line("Versão Aplicativo", answer.verAplic)
                           .Line("ID", answer.Id)
                           .Verdict(answer.cStat, answer.xMotivo)
                           .Line("Data Registro", answer.dhRegDPEC)
                           .Line("nRegDPEC", answer.nRegDPEC)
                           .Line("ChaveNFe", answer.chNFe)
                           .Text();
    // Cuts the last two characters off. The subtraction is unsigned, so the text must have at
    // least two.
    text.resize(text.size() - 2);
    return text;
}

/// The whole result element, with its tags. An authority that sends the answer inside it as escaped text has it
/// unescaped, as every other service's answer is, or a registration would go unread.
std::string WholeResult(std::string_view answer, std::string_view name) {
    const auto found = FindElement(answer, name, 0, NameMatch::Loose);
    // With no such element the result is empty, and the caller reads an empty answer.
    if (!found)
        return {};
    const std::string_view text = found->text;
    // content is a view into text, so the distance between their starts is the length of the
    // opening tag. With a tag of 3 characters and a content of 3, the head is the first 3 and the
    // tail starts at 6.
    const std::size_t contentAt = found->content.data() - text.data();
    return fmt::format("{}{}{}", text.substr(0, contentAt), ResultContent(text, {name}),
                       text.substr(contentAt + found->content.size()));
}

} // namespace

TNFeEnvDPEC::TNFeEnvDPEC(TNFeComponent& component)
    : TWebServicesBase(component, "TNFeEnvDPEC", nsEnvDPEC, core::skEnvDPEC) {
    RequestFileTag = "env-dpec";
    ResponseFileTag = "ret-dpec";
}

void TNFeEnvDPEC::SelectServiceAndAction() {
    UseService("SCERecepcaoRFB", "sceRecepcaoDPEC");
}

void TNFeEnvDPEC::BuildRequest() {
    TNotasFiscais& notes = NFeComponent.NotasFiscais;
    // Comes before the save, so that the files hold the regenerated text.
    notes.RegenerateXml();
    if (Configuracoes.Geral.Salvar)
        notes.SaveAllToFiles();

    TEnvDPEC declaration;
    // At least one note must be loaded. The first note's emitter stands for the whole declaration,
    // so a note from another emitter would be declared under the wrong CNPJ.
    const core::TNFe& first = notes.ItemAt(0).NFe;
    declaration.infDPEC.ID = first.Emit.CNPJCPF;
    declaration.infDPEC.IdeDec = {.cUF = Configuracoes.WebServices.UFCodigo(),
                                  .tpAmb = Configuracoes.WebServices.Ambiente(),
                                  .verProc = "0.5.0a",
                                  .CNPJ = first.Emit.CNPJCPF,
                                  .IE = first.Emit.IE};
    for (const NotaFiscal& note : notes) {
        const core::TICMSTot& totals = note.NFe.Total.ICMSTot;
        declaration.infDPEC.resNFe.NewItem() = {.chNFe = note.Key(),
                                                .CNPJCPF = note.NFe.Dest.CNPJCPF,
                                                .UF = note.NFe.Dest.EnderDest.UF,
                                                .vNF = totals.vNF,
                                                .vICMS = totals.vICMS,
                                                .vST = totals.vST};
    }
    declaration.Versao = MessageVersion();
    declaration.BuildXml();
    SignRequest(declaration.Gerador.ArquivoFormatoXML);
    // SignRequest leaves the signed text in RequestXml. Its XML declaration goes because
    // ParseResponse puts this text inside procDPEC, which begins with one of its own.
    RequestXml = std::string(WithoutDeclaration(RequestXml));
}

bool TNFeEnvDPEC::ParseResponse() {
    // Kept with its tags, since the same text becomes the second half of procDPEC.
    ResultXml = WholeResult(AnswerText, "sceRecepcaoDPECResult");
    const TRetDPEC answer = ReadAnswer<TRetDPEC>(ResultXml);
    versao = answer.versao;
    verAplic = answer.verAplic;
    cStat = answer.cStat;
    xMotivo = answer.xMotivo;
    Id = answer.Id;
    tpAmb = answer.tpAmb;
    dhRegDPEC = answer.dhRegDPEC;
    nRegDPEC = answer.nRegDPEC;
    chNFe = answer.chNFE;
    ResultMessage = xMotivo;

    // Cleared before the status is looked at, so that a refused call does not leave the proof of
    // an earlier one.
    ProcDPECXml.clear();
    if (cStat != 124)
        return false;
    // A registration that does not cover every declared note is another declaration's, and no proof of this one.
    const TNotasFiscais& notes = NFeComponent.NotasFiscais;
    // Each loaded note must be among the answered keys. With notes A and B loaded and only A
    // answered, a 124 still gives false and no proof is made.
    if (std::any_of(notes.begin(), notes.end(), [&](const NotaFiscal& note) {
            return std::find(answer.Chaves.begin(), answer.Chaves.end(), note.Key()) == answer.Chaves.end();
        })) {
        ResultMessage = kOtherNoteAnswer;
        return false;
    }
    ProcDPECXml = fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<procDPEC>\r\n{}\r\n{}\r\n</procDPEC>\r\n",
                              RequestXml, WithoutDeclaration(ResultXml));
    // Named after the moment of the call, the file can meet no earlier declaration.
    if (Configuracoes.Geral.Salvar)
        Configuracoes.Geral.SaveTextFile(FilePrefix() + "-procdpec.xml", ProcDPECXml);
    return true;
}

void TNFeEnvDPEC::SaveRequest() {
    TWebServicesBase::SaveRequest();
    // A second copy, under a switch of its own, besides whatever the base class saves.
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(Configuracoes.Arquivos.DPECFolder(), RequestFileTag, RequestXml);
}

void TNFeEnvDPEC::SaveResponse() {
    TWebServicesBase::SaveResponse();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(Configuracoes.Arquivos.DPECFolder(), ResponseFileTag, ResultXml);
}

std::string TNFeEnvDPEC::BuildLogText() {
    return LogOf({versao, verAplic, Id, cStat, xMotivo, dhRegDPEC, nRegDPEC, chNFe});
}

TNFeConsultaDPEC::TNFeConsultaDPEC(TNFeComponent& component)
    : TWebServicesBase(component, "TNFeConsultaDPEC", nsConsultaDPEC, core::skConsultaDPEC) {
    RequestFileTag = "cons-dpec";
    ResponseFileTag = "sit-dpec";
}

void TNFeConsultaDPEC::SetAccessKey(std::string_view key) {
    // A blank key leaves nRegDPEC alone and empties chNFe, so the question goes by number. Any
    // other text drops the number.
    if (!platform::TrimmedView(key).empty())
        nRegDPEC.clear();
    chNFe = core::DFeUtil::DigitsOnly(key);
}

void TNFeConsultaDPEC::SelectServiceAndAction() {
    UseService("SCEConsultaRFB", "sceConsultaDPEC");
}

void TNFeConsultaDPEC::BuildRequest() {
    TConsDPEC request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.verAplic = "2.0.0.0";
    request.nRegDPEC = nRegDPEC;
    request.chNFe = chNFe;
    const std::string model = NotaUtil::ModelFromKey(chNFe);
    // The model comes from the key, or is moNFe when there is none. It is set before the message
    // version is asked for, and stays set in Configuracoes after the call.
    Configuracoes.Geral.SetModeloDF(model.empty() ? core::moNFe : core::CodeToModeloDF(model));
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TNFeConsultaDPEC::ParseResponse() {
    // Copied now, because chNFe is overwritten with the answer's key below. It is empty when the
    // question went by number, and then the check on the keys is skipped.
    const std::string asked = chNFe;
    ResultXml = WholeResult(AnswerText, "sceConsultaDPECResult");
    RetDPEC = ReadAnswer<TRetDPEC>(ResultXml);
    versao = RetDPEC.versao;
    verAplic = RetDPEC.verAplic;
    cStat = RetDPEC.cStat;
    xMotivo = RetDPEC.xMotivo;
    tpAmb = RetDPEC.tpAmb;
    nRegDPEC = RetDPEC.nRegDPEC;
    chNFe = RetDPEC.chNFE;
    dhRegDPEC = RetDPEC.dhRegDPEC;
    ResultMessage = xMotivo;
    // Asked by the key, an answer about another note finds nothing of this one.
    if (cStat == 125 && !asked.empty() &&
        std::find(RetDPEC.Chaves.begin(), RetDPEC.Chaves.end(), asked) == RetDPEC.Chaves.end()) {
        // Puts the question back as it was: with the other note's number and key left in these
        // fields, the next run would ask about that note. cStat stays 125, so only the false
        // result tells of the mismatch.
        nRegDPEC.clear();
        chNFe = asked;
        ResultMessage = kOtherNoteAnswer;
        return false;
    }
    return cStat == 125;
}

std::string TNFeConsultaDPEC::BuildLogText() {
    // Reads RetDPEC and not the public fields, which ParseResponse may have put back to the
    // question; the log shows the answer as it came.
    return LogOf({RetDPEC.versao, RetDPEC.verAplic, RetDPEC.Id, RetDPEC.cStat, RetDPEC.xMotivo, RetDPEC.dhRegDPEC,
                  RetDPEC.nRegDPEC, RetDPEC.chNFE});
}

} // namespace emissor::sefaz
