/*
 * Ties one manifest's model to its XML, for the shared document class to sign, store and check.
 * Write turns the model into XML and alerts, and ReadManifest turns parsed XML back into a model.
 * Printing takes the second path, from the document's XML and not from the live model. The
 * component supplies the settings and the linked printer, so it must outlive its manifests.
 */
#include "mdfe/manifests.h"

#include "core/dfe_util.h"
#include "mdfe/component.h"
#include "mdfe/exception.h"
#include "mdfe/mdfe_reader.h"
#include "mdfe/mdfe_util.h"
#include "mdfe/mdfe_writer.h"
#include "mdfe/proc_mdfe.h"
#include "platform/text.h"
#include "sefaz/documents/plain_reading.h"
#include "sefaz/xml_cut.h"

namespace emissor::mdfe {

namespace {

// Takes the manifest by mutable reference because writing changes it: a blank Id and the key's
// code are filled in.
GeneratedManifest Write(TMDFe& manifest, const TGeralConf& settings) {
    TMDFeW writer(manifest);
    writer.Gerador.Opcoes.FormatoAlerta = settings.GetFormatoAlerta();
    writer.Gerador.Opcoes.RetirarAcentos = settings.RetirarAcentos;
    writer.VersaoDF = settings.VersaoDF;
    writer.BuildXml();

    // Moves the XML out of the writer, which is not used for it again; the alerts are added after.
    GeneratedManifest generated{std::move(writer.Gerador.ArquivoFormatoXML), {}};
    for (const std::string& alert : writer.Gerador.ListaDeAlertas)
        generated.alerts += alert + "\r\n";
    return generated;
}

/// From the parser's reading (PlainReading), which the reader reads as the parser does.
TMDFe ReadManifest(const core::XmlGroup& plain) {
    TMDFe manifest;
    TMDFeR reader(manifest);
    reader.Leitor.SetDocument(plain);
    reader.ParseXml();
    return manifest;
}

bool IsAuthorised(int status) {
    return status == 100 || status == 150;
}

} // namespace

// The environment and emission form are copied once: later changes to the settings don't reach a
// manifest already made.
Manifesto::Manifesto(TMDFeComponent& component) : FiscalDocument(component), component_(component) {
    const TConfiguracoes& settings = component.Configuracoes;
    MDFe.Ide.modelo = "58";
    MDFe.Ide.verProc = "EmissorMDFe";
    MDFe.Ide.tpAmb = settings.WebServices.Ambiente();
    MDFe.Ide.tpEmis = settings.Geral.FormaEmissao();
}

GeneratedManifest Manifesto::GenerateXml() {
    return Write(MDFe, component_.Configuracoes.Geral);
}

const TMDFe& Manifesto::PrintedMDFe() {
    // Overwrites the previous reading, so a reference from an earlier call now shows the new
    // content.
    printed_ = ReadManifest(PlainXmlReading());
    return printed_;
}

void Manifesto::Print() {
    // Fetched first, so that a missing printer raises before any XML is read.
    TDAMDFEPrinter& printer = component_.LinkedPrinter();
    printer.PrintDAMDFE(&PrintedMDFe());
}

sefaz::FiscalDocument::Written Manifesto::WriteModel() {
    GeneratedManifest generated = GenerateXml();
    return {std::move(generated.xml), std::move(generated.alerts)};
}

std::string Manifesto::ModelAlerts() const {
    // Writing fills fields in, and this method is const, so a copy takes the changes and only the
    // alerts are kept.
    TMDFe copy = MDFe;
    return Write(copy, component_.Configuracoes.Geral).alerts;
}

std::string Manifesto::ModelEmitter() const {
    return core::DFeUtil::DigitsOnly(MDFe.emit.CNPJ);
}

sefaz::FiscalDocument::KeyFields Manifesto::ModelKeyFields() const {
    const Tide& ide = MDFe.Ide;
    // A model that is no number is no key's.
    const auto model = platform::ParseInteger(ide.modelo).value_or(-1);
    // A model outside 0 to 99 becomes -1: "58" gives 58, while "580" and "5x" both give -1.
    return {.values = {.cUF = ide.cUF,
                       .cNF = ide.cMDF,
                       .model = model >= 0 && model <= 99 ? static_cast<int>(model) : -1,
                       .series = ide.serie,
                       .number = ide.nMDF,
                       .emissionForm = std::stoi(core::TipoEmissaoToCode(ide.tpEmis)),
                       .emissionDate = ide.dhEmi,
                       .issuerCNPJ = MDFe.emit.CNPJ},
            .checkDigit = ide.cDV,
            .names = {.number = "nMDF", .code = "cMDF"}};
}

// Reads into a local manifest and replaces MDFe only after the version check, so a refused
// document leaves the current model untouched.
void Manifesto::ReadModel(const core::XmlGroup& plain) {
    TMDFe manifest = ReadManifest(plain);
    // The writer knows one layout only: a manifest of another would be written again as if it were of that one.
    const core::XmlGroup document = plain.Name() == "mdfeProc" ? plain.Find("MDFe") : plain;
    // The version is read from infMDFe, whether the root is the manifest itself or the mdfeProc
    // that wraps it.
    const std::string version = document.Find("infMDFe").ReadAttribute("versao");
    if (version != kMDFeLayout)
        throw EMDFeException("Versão de layout não suportada: " + version);
    MDFe = std::move(manifest);
}

bool Manifesto::PassesSchema(std::string_view xml, std::string& message) const {
    return MDFeUtil::ValidateXml(xml, message, component_.Configuracoes.Geral.PathSchemas);
}

std::optional<std::string> Manifesto::ArchiveFolder() const {
    const TArquivosConf& settings = component_.Configuracoes.Arquivos;
    // No folder means no archiving. With the setting on, a manifest with cStat 0 gets none and one
    // with 100 does; with it off, the status doesn't matter.
    if (settings.SalvarApenasMDFeProcessados && !IsAuthorised(MDFe.procMDFe.cStat))
        return std::nullopt;
    // The zero date makes ManifestFolder use the current month. With EmissaoPathMDFe, a manifest
    // issued on 31 January and saved on 1 February goes to January's folder.
    return settings.ManifestFolder(settings.EmissaoPathMDFe ? MDFe.Ide.dhEmi : core::TDateTime());
}

void TManifestos::PrintAll() {
    // Called without a manifest, which asks the printer for all that the component holds.
    Component().LinkedPrinter().PrintDAMDFE();
}

} // namespace emissor::mdfe
