/*
 * Ties one note, or a collection of them, to its XML: generating, saving, printing, reading back
 * and checking it against the schema. The layout and many defaults come from the component's
 * settings, and loading a note writes its model and version back into them. Writing goes through
 * the helper Write, which works on the note it is given; methods that must leave NFe alone pass a
 * copy. Reading goes through ReadNote, both for loading and for printing.
 */
#include "sefaz/nfe/notes.h"

#include "core/dfe_util.h"
#include "core/nfe/nfe_reader.h"
#include "core/nfe/nfe_writer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "sefaz/documents/plain_reading.h"
#include "sefaz/key_helpers.h"
#include "sefaz/nfe/component.h"
#include "sefaz/validation.h"

#include <ostream>

namespace emissor::sefaz {

namespace {

// Versions other than the two named give 2.00.
double LayoutNumber(core::TVersaoDF version) {
    return version == core::ve310 ? 3.10 : version == core::ve300 ? 3.00 : 2.00;
}

/// In the layout that the note already has.
GeneratedNote Write(core::TNFe& note, const TGeralConf& settings, bool withTxt) {
    // The writer takes the note by reference and can fill it in, the access key for one, which is
    // why the parameter is not const.
    core::TNFeW writer(note);
    writer.Opcoes.GerarTXTSimultaneamente = withTxt;
    writer.Gerador.Opcoes.FormatoAlerta = settings.GetFormatoAlerta();
    writer.Gerador.Opcoes.RetirarAcentos = settings.RetirarAcentos;
    writer.BuildXml();

    GeneratedNote generated{std::move(writer.Gerador.ArquivoFormatoXML)};
    // Alerts are joined into one text, each ending in its own line break.
    for (const std::string& alert : writer.Gerador.ListaDeAlertas)
        generated.alerts += alert + "\r\n";
    if (withTxt)
        generated.txt = writer.Gerador.ArquivoFormatoTXT;
    return generated;
}

/// From the parser's reading (PlainReading), which the reader reads as the parser does.
core::TNFe ReadNote(const core::XmlGroup& plain) {
    // The reader fills this local note, so a reading that throws leaves no half-filled one with
    // the caller.
    core::TNFe note;
    core::TNFeR reader(note);
    reader.Leitor.SetDocument(plain);
    reader.ParseXml();
    return note;
}

// "nota.1-NFe.xml" gives "nota.1-NFe.txt", as only the last dot counts. The name is split from the
// folder first, so a dot in a folder's name is not mistaken for the extension; a name without a
// dot just gets ".txt" added.
std::string WithTxtExtension(const std::string& path) {
    const std::string name = platform::FileName(path);
    return platform::FolderOf(path) + name.substr(0, name.rfind('.')) + ".txt";
}

} // namespace

// Starts the note with values from the settings as they are now. Only the layout is taken anew on
// each GenerateXml; a later change of environment or emission form does not reach the note from
// here. The print format is copied only if a printer is linked.
NotaFiscal::NotaFiscal(TNFeComponent& component) : FiscalDocument(component), component_(component) {
    const TConfiguracoes& settings = component.Configuracoes;
    NFe.infNFe.SetVersao(LayoutNumber(settings.Geral.VersaoDF()));
    NFe.Ide.modelo = settings.Geral.ModeloDFCodigo();
    NFe.Ide.tpNF = core::tnSaida;
    NFe.Ide.indPag = core::ipVista;
    NFe.Ide.verProc = "EmissorNFe2";
    NFe.Ide.tpAmb = settings.WebServices.Ambiente();
    NFe.Ide.tpEmis = settings.Geral.FormaEmissao();
    if (component.DANFE())
        NFe.Ide.tpImp = component.DANFE()->TipoDANFE;

    // A consumer need not give an address. The country's code stays: without it the CPF would not be written.
    if (settings.Geral.ModeloDF() == core::moNFCe) {
        NFe.Dest.EnderDest.xPais.clear();
        NFe.Dest.EnderDest.nro.clear();
    }
}

GeneratedNote NotaFiscal::GenerateXml(bool withTxt) {
    const TGeralConf& settings = component_.Configuracoes.Geral;
    // The settings may have changed since the note was made, so their layout replaces the note's
    // before writing.
    NFe.infNFe.SetVersao(LayoutNumber(settings.VersaoDF()));
    return Write(NFe, settings, withTxt);
}

bool NotaFiscal::WriteXmlToStream(std::ostream& stream) {
    try {
        // A stream that fails gives false just as an exception does, so the caller has one result
        // to test.
        return static_cast<bool>(stream << GetXmlText());
    } catch (const std::exception&) {
        return false;
    }
}

bool NotaFiscal::SaveToXmlFile(const std::string& fileName, bool withTxt) {
    if (!SaveToFile(fileName))
        return false;
    if (withTxt) {
        // The TXT is a by-product of writing the whole note once more. A copy is used so that this
        // second writing cannot change the note whose XML has just been saved.
        core::TNFe copy = NFe;
        platform::WriteFileWhole(WithTxtExtension(FileName), Write(copy, component_.Configuracoes.Geral, true).txt);
    }
    return true;
}

// Reads the note back from its XML instead of handing out NFe, so what is printed is what the XML
// says. Each call overwrites printed_, so a reference from an earlier call shows the new reading.
const core::TNFe& NotaFiscal::PrintedNFe() {
    printed_ = ReadNote(PlainXmlReading());
    return printed_;
}

void NotaFiscal::Print() {
    TDANFEPrinter& printer = component_.LinkedPrinter();
    // The printer gets a pointer to the member printed_, which outlives this call.
    printer.PrintDANFE(&PrintedNFe());
}

FiscalDocument::Written NotaFiscal::WriteModel() {
    GeneratedNote generated = GenerateXml();
    return {std::move(generated.xml), std::move(generated.alerts)};
}

// Asks for the alerts without touching the note: a copy is written, in the note's own layout and
// not in that of the settings as GenerateXml does.
std::string NotaFiscal::ModelAlerts() const {
    core::TNFe copy = NFe;
    return Write(copy, component_.Configuracoes.Geral, false).alerts;
}

std::string NotaFiscal::ModelEmitter() const {
    return core::DFeUtil::DigitsOnly(NFe.Emit.CNPJCPF);
}

// Gathers the fields that make up the access key, with the element names that messages should use.
// From layout 3.00 on the date is dhEmi, before that dEmi. An issuer with 11 digits is named CPF;
// any other length, an empty one included, is named CNPJ.
FiscalDocument::KeyFields NotaFiscal::ModelKeyFields() const {
    const core::TIde& ide = NFe.Ide;
    return {.values = {.cUF = ide.cUF,
                       .cNF = ide.cNF,
                       .model = ide.modelo,
                       .series = ide.serie,
                       .number = ide.nNF,
                       .emissionForm = std::stoi(core::TipoEmissaoToCode(ide.tpEmis)),
                       .emissionDate = ide.dEmi,
                       .issuerCNPJ = NFe.Emit.CNPJCPF},
            .checkDigit = ide.cDV,
            .names = {.date = NFe.infNFe.IsAtLeast(3.00) ? "dhEmi" : "dEmi",
                      .issuer = ModelEmitter().size() == 11 ? "CPF" : "CNPJ"}};
}

void NotaFiscal::ReadModel(const core::XmlGroup& plain) {
    // Read into a local note and moved into NFe only after the layout is accepted, so a refused
    // text leaves the present note as it was.
    core::TNFe note = ReadNote(plain);
    // Written again, a layout that has no place in the table would come out in the table's first one.
    bool known = false;
    core::CodeToVersaoDF(known, note.infNFe.VersionText());
    if (!known)
        throw ENFeException("Versão de layout não suportada: " + note.infNFe.VersionText());
    NFe = std::move(note);
}

bool NotaFiscal::PassesSchema(std::string_view xml, std::string& message) const {
    const TGeralConf& settings = component_.Configuracoes.Geral;
    return NotaUtil::ValidateXml(xml, message, settings.PathSchemas, settings.ModeloDF(), settings.VersaoDF());
}

// No value means that the note is not to be archived: the settings ask for processed notes only
// and this one's status is not an authorised one. Otherwise the folder is chosen by the emission
// date, or from an empty date when EmissaoPathNFe is off.
std::optional<std::string> NotaFiscal::ArchiveFolder() const {
    const TArquivosConf& settings = component_.Configuracoes.Arquivos;
    if (settings.SalvarApenasNFeProcessadas && !NotaUtil::IsAuthorizedStatus(NFe.procNFe.cStat))
        return std::nullopt;
    return settings.NFeFolder(settings.EmissaoPathNFe ? NFe.Ide.dEmi : core::TDateTime());
}

TNotasFiscais::TNotasFiscais(TNFeComponent& component) : DocumentCollection(component) {}

void TNotasFiscais::PrintAll() {
    Component().LinkedPrinter().PrintDANFE();
}

bool TNotasFiscais::SaveAllToFiles(const std::string& path, bool withTxt) {
    // Of a given path only the folder part counts; a file name in it is ignored, as each note is
    // named on its own.
    const std::string folder =
        path.empty() ? Component().Configuracoes.Geral.GetPathSalvar() : platform::FolderOf(path);
    try {
        for (NotaFiscal& note : *this) {
            // Only writing gives a new note the key that names its file.
            if (!note.IsSigned())
                note.GenerateXml();
            // The first note that cannot be saved ends the loop. Files of the notes before it stay
            // on disk, so false does not mean that nothing was written.
            if (!note.SaveToXmlFile(note.PathIn(folder, "-NFe.xml"), withTxt))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Takes the settings over from the note loaded last, so the collection must not be empty here.
// GenerateXml reads the layout from these settings: after loading a 3.10 note, writing it again
// keeps 3.10. When notes of different layouts are loaded, the last one decides for all.
void TNotasFiscais::AfterLoading() {
    const core::TNFe& note = ItemAt(Count() - 1).NFe;
    TGeralConf& settings = Component().Configuracoes.Geral;
    settings.SetModeloDF(core::CodeToModeloDF(std::to_string(note.Ide.modelo)));
    settings.SetVersaoDF(core::CodeToVersaoDF(note.infNFe.VersionText()));
}

} // namespace emissor::sefaz
