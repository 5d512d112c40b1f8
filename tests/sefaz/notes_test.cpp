// Loading, signing and saving notes: signed bytes are final, and a proof is never replaced by less.
#include "core/nfe/proc_nfe.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sefaz/fixture/nfe_test.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <sstream>

namespace emissor::sefaz {
namespace {

using platform::ReadFile;
using platform::WriteFileWhole;
using sandbox::Fault;
using sandbox::Service;
using test::Raised;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::Pair;

// Adds to the common fixture a sending that is expected to fail, and the two signings of one
// number from which the late-protocol tests start.
class Notes : public test::NFeTest {
protected:
    // Sends whatever the list holds as batch 7 and gives the text of the exception, so a test can
    // compare the reason directly.
    std::string Failure() {
        return Raised<ENFeException>([&] { component.SendBatch("7"); });
    }

    /// Sends the note, which is authorised although the answer is lost, then builds it again a little differently and
    /// has that refused as a duplicate. Gives the first signing's protocol.
    Protocol LoseAnAnswerAndResend() {
        AddNote().NFe.InfAdic.infCpl = "PRIMEIRA";
        // The fault hits the query for the receipt, after the batch was taken in, so the authority
        // holds the note while the component never learns of it.
        authority.Inject(Service::Receipt, {Fault::Drop});
        Failure();
        notes.clear();
        AddNote().NFe.InfAdic.infCpl = "SEGUNDA";
        EXPECT_THAT(Failure(), HasSubstr("Duplicidade"));
        // Document 0 is the first signing, PRIMEIRA. Its protocol is read straight from the
        // authority, since the component never received it.
        return ReadProtocols(authority.Documents().at(0).protocol, kNFeFamily).at(0);
    }
};

TEST_F(Notes, ALoadedNoteIsValidatedSentSavedAndMailedAsItWasSigned) {
    // Under the default settings, writing it again would drop the accents and so break the signature.
    settings.Geral.Salvar = settings.Geral.RetirarAcentos = false;
    UseLayout(core::moNFe, core::ve310);
    AddNote().NFe.Emit.xNome = "Confecções Sul";
    notes.SignAll();
    const std::string signedText = notes.ItemAt(0).XML;
    WriteFileWhole(Saved("assinada.xml"), signedText);
    notes.clear();
    // From here the settings contradict the file: accents would be dropped, and the layout is
    // NFC-e 3.00 rather than NF-e 3.10. The loaded note must follow its own text.
    settings.Geral.RetirarAcentos = true;
    UseLayout(core::moNFCe, core::ve300);

    notes.AddFromXmlFile(Saved("assinada.xml"), true);
    NotaFiscal& note = notes.ItemAt(0);
    // Changes the record but not the signed text, which must go out as it was loaded.
    note.NFe.Ide.natOp = "ALTERADA";
    // A second, unsigned note shares the batch, so signing what still lacks a signature must leave
    // the first alone.
    AddNote(2);
    notes.ValidateAll();
    component.WebServices.SendBatch("7");

    // The version has gone back from 3.00 to the 3.10 of the loaded file.
    EXPECT_EQ(settings.Geral.VersaoDF(), core::ve310);
    EXPECT_EQ(note.XML, signedText);
    // The protocol stands directly behind the signed text, with nothing between them, both in the
    // file that was loaded and in the saved one.
    const std::string proof = signedText + authority.Document(note.Key()).value().protocol;
    EXPECT_THAT(ReadFile(Saved("assinada.xml")), HasSubstr(proof));
    ASSERT_TRUE(note.SaveToXmlFile());
    EXPECT_THAT(ReadFile(FileOf(note)), HasSubstr(proof));
    std::ostringstream attachment;
    ASSERT_TRUE(note.WriteXmlToStream(attachment));
    EXPECT_EQ(attachment.str(), ReadFile(FileOf(note)));
    EXPECT_TRUE(Verifies(attachment.str()));
}

TEST_F(Notes, SendingAnAuthorisedNumberAgainLeavesItsProof) {
    settings.Arquivos.Salvar = true;
    const std::string path = FileOf(Authorise());
    const std::string proof = platform::Trim(ReadFile(path));

    // First the same content again, then a different one. Neither may be written over the
    // authorised file.
    for (const char* remark : {"", "OUTRO TEXTO"}) {
        notes.clear();
        NotaFiscal& note = AddNote();
        note.NFe.InfAdic.infCpl += remark;
        // Saving gives false instead of raising, and the file on disk keeps its proof.
        EXPECT_FALSE(note.SaveToXmlFile());
        EXPECT_THAT(Failure(), HasSubstr("Duplicidade"));
        // Trimming both sides leaves the line end of the stored file out of the comparison.
        EXPECT_EQ(platform::Trim(ReadFile(path)), proof);
    }

    notes.clear();
    notes.AddFromXmlFile(path);
    // Signing an altered record makes a document that the old protocol does not cover. The note
    // therefore loses its protocol, while the file of the authorised signing stays as it was.
    notes.ItemAt(0).NFe.Ide.natOp = "ALTERADA";
    notes.SignAll();
    EXPECT_EQ(platform::Trim(ReadFile(path)), proof);
    EXPECT_EQ(notes.ItemAt(0).NFe.procNFe.nProt, "");
    EXPECT_THAT(notes.ItemAt(0).GetXmlText(), Not(HasSubstr("protNFe")));
    EXPECT_TRUE(Verifies(notes.ItemAt(0).GetXmlText()));
}

TEST_F(Notes, ALateProtocolFindsTheEarlierAttemptThatItBelongsTo) {
    const Protocol protocol = LoseAnAnswerAndResend();
    NotaFiscal& note = notes.ItemAt(0);
    ASSERT_THAT(ReadFile(FileOf(note)), HasSubstr("SEGUNDA"));

    // The protocol belongs to PRIMEIRA, but the loaded note and its file hold SEGUNDA. The first
    // signing has to be found among the attempts kept on disk.
    note.ApplyProtocol(protocol);

    const std::string stored = ReadFile(FileOf(note));
    EXPECT_THAT(stored, HasSubstr(authority.Documents().at(0).signedText + protocol.XML));
    EXPECT_TRUE(Verifies(stored));
    // The record follows the signing that was authorised, so the loaded note is now the first one.
    EXPECT_EQ(note.NFe.InfAdic.infCpl, "PRIMEIRA");
    EXPECT_EQ(note.GetXmlText() + "\r\n", stored);
    // The two signings change places: the authorised one takes the single -nfe.xml file, and the
    // refused one is kept under a name with "tentativa".
    EXPECT_EQ(SavedFiles("-nfe.xml").size(), 1u);
    EXPECT_THAT(SavedFiles("tentativa"), testing::Contains(Pair(testing::_, HasSubstr("SEGUNDA"))));
}

TEST_F(Notes, ALateProtocolFindsItsAttemptWithoutALoadedNote) {
    const Protocol protocol = LoseAnAnswerAndResend();
    notes.clear();

    // Works from the key in the protocol and the files alone, with the list empty, and gives back
    // the joined text.
    EXPECT_THAT(notes.JoinToSavedFile(protocol), HasSubstr("PRIMEIRA"));
    EXPECT_THAT(ReadFile(Saved(protocol.key + "-nfe.xml")),
                testing::AllOf(HasSubstr("PRIMEIRA"), HasSubstr(protocol.XML)));
}

TEST_F(Notes, AProtocolOfAnUnknownSigningChangesNoFile) {
    const Protocol protocol = LoseAnAnswerAndResend();
    // At this point the kept attempt is PRIMEIRA, the one the protocol belongs to. Without it no
    // signing on disk or in the list matches.
    platform::RemoveFile(Saved(SavedFiles("tentativa").begin()->first));
    settings.Arquivos.Salvar = true;
    // The snapshot holds names and contents, so both a new file and a changed one would show
    // below.
    const auto before = SavedFiles();

    // The note in the list has the protocol's key but is another signing. With ValidarDigest off
    // this is logged as a warning, and the note gets no protocol.
    notes.ApplyProtocols({&protocol, 1});
    EXPECT_EQ(notes.JoinToSavedFile(protocol), "");

    EXPECT_EQ(SavedFiles(), before);
    EXPECT_THAT(notes.ItemAt(0).GetXmlText(), Not(HasSubstr("protNFe")));
    EXPECT_THAT(log, HasSubstr("AVISO: Nenhum XML assinado"));

    // The same mismatch is now raised as an error that names the key.
    settings.Geral.ValidarDigest = true;
    EXPECT_EQ(Raised<ENFeException>([&] {
                  notes.ApplyProtocols({&protocol, 1});
              }),
              "DigestValue do documento " + protocol.key + " não confere.");
}

TEST_F(Notes, EachDocumentOfOneFileGetsItsOwnProtocolOnly) {
    // A declaration may stand only at the start of a file, so it is removed before the document is
    // put among others.
    const std::string authorised(WithoutDeclaration(ReadFile(FileOf(Authorise(3)))));
    const std::string path = Saved("varias.xml");
    notes.clear();
    const std::string first(WithoutDeclaration(AddNote(1).GetXmlText()));
    const std::string last(WithoutDeclaration(AddNote(2).GetXmlText()));
    // Documents one after another are no one document; in a batch they are.
    WriteFileWhole(path, first + "\r\n" + authorised + last);
    notes.clear();
    EXPECT_THAT(Raised<ENFeException>([&] { notes.AddFromXmlFile(path); }), HasSubstr("Extra content"));
    // The refusal leaves no part of the file behind in the list.
    EXPECT_TRUE(notes.empty());
    // The authorised document, number 3, stands between two that have no protocol, so a proof
    // given to a neighbour would show.
    const std::string file = fmt::format(R"(<enviNFe xmlns="{}" versao="3.10"><idLote>1</idLote>{}{}{}</enviNFe>)",
                                         core::kNFeNamespace, first, authorised, last);
    WriteFileWhole(path, file);

    notes.AddFromXmlFile(path);
    ASSERT_EQ(notes.Count(), 3);
    EXPECT_EQ(notes.ItemAt(0).NFe.procNFe.nProt, "");
    // The protocol stays with the second note, whose text is kept exactly as it stands in the
    // batch.
    EXPECT_EQ(notes.ItemAt(1).XML, authorised);
    EXPECT_EQ(notes.ItemAt(2).LoadedFileText, file);
    EXPECT_TRUE(component.SendBatch("7"));

    // The sending wrote the new protocols into the batch file itself. Read again, each note must
    // carry the number that the authority holds for its own key.
    notes.clear();
    notes.AddFromXmlFile(path);
    ASSERT_EQ(notes.Count(), 3);
    for (NotaFiscal& note : notes) {
        EXPECT_EQ(note.NFe.procNFe.nProt, authority.Document(note.Key()).value().protocolNumber);
        EXPECT_TRUE(Verifies(note.GetXmlText()));
    }
}

TEST_F(Notes, ANoteOfABatchThatDeclaresTheNamespaceIsReadAndPrintedAsTheParserReadsIt) {
    AddNote(5).Sign();
    const std::string note = notes.ItemAt(0).RootElement();
    const std::string declared = fmt::format(R"( xmlns="{}")", core::kNFeNamespace);
    // Takes the namespace off the note, which then has it only by inheritance from the batch
    // element.
    const std::string bare = platform::ReplaceAll(note, "<NFe" + declared, "<NFe");
    // Had nothing been replaced, the test would pass without trying the case at all.
    ASSERT_NE(bare, note);
    const std::string path = Saved("lote.xml");
    WriteFileWhole(path, fmt::format(R"(<enviNFe{} versao="2.00"><idLote>1</idLote>{}</enviNFe>)", declared, bare));
    notes.clear();

    notes.AddFromXmlFile(path);
    ASSERT_EQ(notes.Count(), 1);
    EXPECT_EQ(notes.ItemAt(0).NFe.Ide.nNF, 5);
    EXPECT_EQ(notes.ItemAt(0).PrintedNFe().Ide.nNF, 5);
}

/// Another encoding of the same characters: each one a single byte (Latin-1), or two (UTF-16 little-endian).
std::string AsLatin1(std::string_view text) {
    // Windows-1252 and Latin-1 differ only in the bytes 80 to 9F, and the accented letters used
    // here lie above them.
    return platform::Utf8ToWindows1252(text);
}

std::string AsUtf16(std::string_view text) {
    // The byte order mark of little-endian UTF-16. The case without a mark cuts these two bytes
    // off again.
    std::string bytes = "\xFF\xFE";
    while (!text.empty()) {
        const char32_t c = platform::TakeCodePoint(text).value_or('?');
        // Low byte first: "ç", U+00E7, becomes E7 00. Each character makes one unit, so the text
        // must stay within U+FFFF.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

TEST_F(Notes, AFileIsReadWholeAsItsDeclarationSaysAndItsStoredCopyReadsBackTheSame) {
    settings.Geral.RetirarAcentos = false;
    notes.clear();
    // Sent and authorised, so the stored text that the cases are made from has a signature and a
    // protocol to check.
    NotaFiscal& signedNote = AddNote(7);
    signedNote.NFe.Emit.xNome = "Confecções Sul";
    // A note's text may hold the characters of a namespace's declaration, and they are text.
    signedNote.NFe.Ide.natOp = R"(VENDA xmlns="urn:x" DE MERCADORIA)";
    component.SendBatchNumber(7);
    const std::string stored = ReadFile(FileOf(signedNote));
    const std::string declared = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    ASSERT_TRUE(stored.starts_with(declared));
    // Everything after the declaration, so that each case can put its own label, mark or stray
    // element in front.
    const std::string body = stored.substr(declared.size());
    const std::string element(sefaz::ElementText(body, "NFe"));
    const std::string ns = fmt::format(R"( xmlns="{}")", core::kNFeNamespace);
    const auto labelled = [&](std::string_view encoding) {
        return fmt::format(R"(<?xml version="1.0" encoding="{}"?>)", encoding);
    };

    // An empty reason means that the file must load, prove authentic and survive being stored.
    // Otherwise the refusal must contain the text. One case loads and is refused only afterwards:
    // the UTF-8 bytes C3 A7 of "ç", labelled Latin-1, read as "Ã§", which is not what was signed.
    const struct {
        const char* name;
        std::string bytes;
        std::string xNome;  ///< as it is read, when the file is loaded
        std::string reason; ///< of the refusal, by the loading or by the judge of its authenticity
    } cases[] = {
        {"utf-8", stored, "Confecções Sul", ""},
        {"latin-1 declarado", AsLatin1(labelled("ISO-8859-1") + body), "Confecções Sul", ""},
        {"utf-16", AsUtf16(labelled("UTF-16") + body), "Confecções Sul", ""},
        {"utf-16 sem marca", AsUtf16(labelled("UTF-16") + body).substr(2), "Confecções Sul", ""},
        {"rotulo em minusculas", AsLatin1(labelled("iso-8859-1") + body), "Confecções Sul", ""},
        {"utf8", labelled("UTF8") + body, "Confecções Sul", ""},
        {"latin1", AsLatin1(labelled("latin1") + body), "Confecções Sul", ""},
        {"windows-1252", AsLatin1(labelled("windows-1252") + body), "Confecções Sul", ""},
        {"marca sem declaracao", "\xEF\xBB\xBF" + body, "Confecções Sul", ""},
        {"declaracao com standalone",
         AsLatin1(R"(<?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>)" + body), "Confecções Sul", ""},
        // Read as declared, the letters are others than those that were signed.
        {"utf-8 declarado latin-1", labelled("ISO-8859-1") + body, "ConfecÃ§Ãµes Sul", "não confere"},
        {"latin-1 declarado utf-8", AsLatin1(stored), "", "o que não é caractere de UTF-8"},
        {"latin-1 sem declaracao", AsLatin1(body), "", "sem codificação declarada"},
        {"codificacao desconhecida", labelled("x-desconhecida") + body, "", "x-desconhecida, que não é conhecida"},
        // The parser takes a name of letters, digits and ".-_" only, whatever name its letters would make.
        {"nome com espaco antes", labelled(" UTF-8") + body, "", "que não é nome de codificação"},
        {"nome com espaco dentro", labelled("UTF 8") + body, "", "que não é nome de codificação"},
        {"nome vazio", labelled("") + body, "", "que não é nome de codificação"},
        {"nome em minusculas", labelled("utf-8") + body, "Confecções Sul", ""},
        {"marca contra a declaracao", "\xEF\xBB\xBF" + labelled("ISO-8859-1") + body, "", "marca de ordem de bytes"},
        {"utf-16 declarado utf-8", AsUtf16(stored), "", "UTF-16 e se declara em UTF-8"},
        {"segunda declaracao", declared + declared + body, "", "XML declaration allowed only at the start"},
        {"marca depois da declaracao", declared + "\xEF\xBB\xBF" + body, "", "Start tag expected"},
        {"cdata depois da raiz", stored + "<![CDATA[<nfeProc/>]]>", "", "Extra content at the end"},
        {"elemento antes da raiz", declared + "<nfeProc/>" + body, "", "Extra content at the end"},
        {"marcas trocadas", platform::ReplaceAll(stored, "</nfeProc>", "</nfeproc>"), "", "mismatch"},
        // The namespace is the root's as the parser places it, wherever else its text stands.
        {"namespace num comentario", declared + "<!--" + ns + "-->" + platform::ReplaceAll(body, ns + "><NFe", "><NFe"),
         "", "nfeProc é de fora do leiaute (sem namespace)"},
        {"namespace numa instrucao", declared + "<?x" + ns + "?>" + platform::ReplaceAll(body, ns + "><NFe", "><NFe"),
         "", "nfeProc é de fora do leiaute (sem namespace)"},
        {"namespace num irmao", declared + "<x" + ns + "/>" + platform::ReplaceAll(body, ns + "><NFe", "><NFe"), "",
         "Extra content"},
        {"raiz do namespace da assinatura",
         fmt::format(R"(<NFe xmlns="http://www.w3.org/2000/09/xmldsig#">{}</NFe>)",
                     platform::ReplaceAll(element.substr(element.find('>') + 1), "</NFe>", "")),
         "", "não é do namespace"},
        // Of a batch, a note has its namespace from the batch, and its stored copy names it.
        {"nota de um lote sem namespace proprio",
         fmt::format(R"(<enviNFe{} versao="3.10"><idLote>1</idLote>{}</enviNFe>)", ns,
                     platform::ReplaceAll(element, "<NFe" + ns, "<NFe")),
         "Confecções Sul", ""},
    };
    const std::string path = folder.Path("importada.xml");
    const std::string copy = folder.Path("copia/");
    platform::CreateFolders(copy);
    for (const auto& test : cases) {
        // Puts the case's name into each failure message, since all the cases share these checks.
        SCOPED_TRACE(test.name);
        WriteFileWhole(path, test.bytes);
        notes.clear();
        // Gives the text of the first thing that goes wrong, in loading or in the check of
        // authenticity, or an empty string when both pass.
        const std::string reason = [&]() -> std::string {
            try {
                notes.AddFromXmlFile(path);
                // Loading can succeed and add nothing, so a count other than one is made a reason
                // too.
                if (notes.Count() != 1)
                    return "carregou " + std::to_string(notes.Count());
                // Comes before the authenticity check, so the misread letters are compared even in
                // the case which that check then refuses.
                if (!test.xNome.empty()) {
                    EXPECT_EQ(notes.ItemAt(0).NFe.Emit.xNome, test.xNome);
                }
                notes.ItemAt(0).CheckAuthenticity();
            } catch (const std::exception& error) {
                return error.what();
            }
            return {};
        }();
        if (!test.reason.empty()) {
            EXPECT_THAT(reason, HasSubstr(test.reason));
            continue;
        }
        ASSERT_EQ(reason, "");
        NotaFiscal& loaded = notes.ItemAt(0);
        EXPECT_EQ(loaded.NFe.Ide.natOp, signedNote.NFe.Ide.natOp);
        // Stored, it reads back through the same road to the same record.
        const std::string model = loaded.GenerateXml().xml;
        const std::string copied = copy + loaded.Key() + "-nfe.xml";
        // The accepted cases share one key and hence one file name. A copy left by the case before
        // could be read in place of this one's.
        platform::RemoveFile(copied);
        ASSERT_TRUE(loaded.SaveToFile(copied));
        notes.clear();
        notes.AddFromXmlFile(copied);
        ASSERT_EQ(notes.Count(), 1);
        EXPECT_NO_THROW(notes.ItemAt(0).CheckAuthenticity());
        EXPECT_EQ(notes.ItemAt(0).GenerateXml().xml, model);
        EXPECT_EQ(notes.ItemAt(0).NFe.Emit.xNome, "Confecções Sul");
    }
}

TEST_F(Notes, AHostileFileIsRefusedOrNamesNoFile) {
    const std::string stored = ReadFile(FileOf(Authorise()));
    const std::string key = notes.ItemAt(0).Key();
    const std::string path = folder.Path("hostil.xml");
    notes.clear();

    // The entity points at a file of the system. The refusal names the DOCTYPE itself.
    WriteFileWhole(path, "<!DOCTYPE a [<!ENTITY b SYSTEM 'file:///etc/passwd'>]>" + stored);
    EXPECT_THAT(Raised<ENFeException>([&] { notes.AddFromXmlFile(path); }), HasSubstr("DOCTYPE"));
    // Well formed, but without a namespace or content.
    WriteFileWhole(path, "<NFe><ide></ide></NFe>");
    EXPECT_ANY_THROW(notes.AddFromXmlFile(path));
    WriteFileWhole(path, stored.substr(0, stored.size() / 3));
    // Cut off after a third, the file holds no complete note. The call still gives true, so
    // callers have to look at the count to learn whether anything was loaded.
    EXPECT_TRUE(notes.AddFromXmlFile(path));
    EXPECT_TRUE(notes.empty());

    // The Id now contains a step to the parent folder, and file names are built from it. Loading
    // accepts the note; saving is where it is stopped.
    WriteFileWhole(path, platform::ReplaceAll(stored, "NFe" + key, "NFe../" + key));
    notes.AddFromXmlFile(path);
    EXPECT_THAT(Raised<ENFeException>([&] { notes.ItemAt(0).SaveToXmlFile(); }), HasSubstr("Identificador inválido"));
    // Saving the whole list answers false for the same note that raises when saved alone.
    EXPECT_FALSE(notes.SaveAllToFiles());
}

TEST_F(Notes, ValidationStopsAtTheFirstBadNoteAndTellsWhy) {
    AddNote(1);
    NotaFiscal& bad = AddNote(2);
    bad.NFe.Emit.xNome = "";
    settings.Geral.ExibirErroSchema = false;
    // The pattern shapes each line of the alert: %TAG% becomes xNome and %MSG% becomes "Nenhum
    // valor informado".
    settings.Geral.FormatoAlerta = "%TAG%: %MSG%";

    EXPECT_EQ(Failure(), "Falha na validação dos dados da nota 2\r\nxNome: Nenhum valor informado\r\n");

    // The full text is longer than the short one, and what follows names the field again. A
    // shorter full text would make substr throw.
    EXPECT_THAT(bad.FullValidationError.substr(bad.ValidationError.size()), HasSubstr("xNome"));
    // Validation runs before anything is sent, so the good first note does not go out either.
    EXPECT_TRUE(authority.Requests().empty());
}

TEST_F(Notes, AreSavedUnderTheirKeysWithTheirTxtForm) {
    NotaFiscal& note = AddNote();

    // The given file name is not used: both files are named after the key, in the same folder.
    EXPECT_TRUE(notes.SaveAllToFiles(Saved("ignorado.xml"), true));

    EXPECT_THAT(SavedFiles(), ElementsAre(Pair(note.Key() + "-NFe.txt", HasSubstr(note.Key())),
                                          Pair(note.Key() + "-NFe.xml", note.GetXmlText())));
    EXPECT_EQ(note.FileName, Saved(note.Key() + "-NFe.xml"));
    // A folder that does not exist is not created: saving raises an error with the whole path.
    EXPECT_EQ(Raised<ENFeException>([&] { note.SaveToXmlFile(Saved("falta/a.xml")); }),
              "Caminho Inválido: " + Saved("falta/a.xml"));
}

} // namespace
} // namespace emissor::sefaz
