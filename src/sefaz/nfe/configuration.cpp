/*
 * Defines what sets NF-e and NFC-e apart in the shared settings: the family record with its names
 * and messages, the general options and the folders. Each folder method fills a description and
 * leaves the path to BuildFolder, with ModelFolder adding a level per document model on request.
 * The List methods name the stored fields, after those of their base class.
 */
#include "sefaz/nfe/configuration.h"

#include "core/nfe/proc_nfe.h"

namespace emissor::sefaz {

namespace {

std::string_view EventSubfolder(core::TTpEvento type) {
    switch (type) {
    case core::teCCe:
        return "CCe";
    case core::teCancelamento:
        return "Cancelamento";
    case core::teManifDestConfirmacao:
        return "Confirmacao";
    case core::teManifDestCiencia:
        return "Ciencia";
    case core::teManifDestDesconhecimento:
        return "Desconhecimento";
    case core::teManifDestOperNaoRealizada:
        return "NaoRealizada";
    // Other event types get an empty name, and so no subfolder of their own.
    default:
        return {};
    }
}

} // namespace

// Initialised at compile time, so it is ready even for code that runs while other static objects
// are being constructed. The raise entry makes shared code throw ENFeException for this family.
constinit const DocumentFamily kNFeFamily{
    .names = core::kNfeProcNames,
    .shortName = "nfe",
    .raise = Raise<ENFeException>,
    .unconfirmedHeading = "Nota(s) não confirmadas:",
    .validationHeading = "Falha na validação dos dados da nota ",
    .lostAnswerAdvice = "A requisição pode ter chegado à SEFAZ. Antes de enviar de novo, consulte a situação da NF-e: "
                        "ela pode já estar autorizada, cancelada ou com o evento registrado.",
    .ownProtocolStatus = core::IsNoteProtocolStatus,
};

std::string TGeralConf::MessageVersion(core::TNFeServiceKind kind) const {
    return core::ServiceMessageVersion(modeloDF_, versaoDF_, kind);
}

// Drops each "<-><->" and ends every line with CR LF, the last one included: the lines "a<-><->b"
// and "c" become "ab\r\nc\r\n". The work goes line by line, so a marker broken across two lines
// stays.
std::string TGeralConf::FileBytes(std::string_view content) const {
    std::string bytes;
    for (const std::string& line : platform::SplitLines(content))
        bytes += platform::ReplaceAll(line, "<-><->", "") + "\r\n";
    return bytes;
}

void TGeralConf::List(StoredForm& form) {
    // The base class lists its own fields first. Of the security code only the identifier is
    // listed here; Token is not.
    GeneralSettings::List(form);
    // The defaults given here agree with the initialisers of the members; change both together.
    form.Field("Geral.ModeloDF", modeloDF_, core::moNFe);
    form.Field("Geral.VersaoDF", versaoDF_, core::ve200);
    form.Field("Geral.IdToken", IdToken);
}

std::string TArquivosConf::NFeFolder(core::TDateTime date) const {
    // The only folder here that takes a date. The others leave the month at its zero value.
    return BuildFolder({.base = PathNFe, .model = ModelFolder(), .month = date, .literal = "NFe"});
}

std::string TArquivosConf::CanFolder() const {
    return BuildFolder({.base = PathCan, .model = ModelFolder(), .literal = "Can"});
}

std::string TArquivosConf::CCeFolder() const {
    return BuildFolder({.base = PathCCe, .model = ModelFolder(), .literal = "CCe"});
}

std::string TArquivosConf::InuFolder() const {
    return BuildFolder({.base = PathInu, .model = ModelFolder(), .literal = "Inu"});
}

std::string TArquivosConf::DPECFolder() const {
    return BuildFolder({.base = PathDPEC, .model = ModelFolder(), .literal = "DPEC"});
}

std::string TArquivosConf::EventFolder(core::TTpEvento type) const {
    // A correction letter gets the literal "Evento" and the subfolder "CCe" under PathEvento,
    // whereas CCeFolder starts from PathCCe.
    return BuildFolder(
        {.base = PathEvento, .model = ModelFolder(), .literal = "Evento", .subfolder = EventSubfolder(type)});
}

std::string_view TArquivosConf::ModelFolder() const {
    // An empty name means no separation by model.
    if (!SepararPorModelo)
        return {};
    // The model is read from the general settings at each call, so a change through SetModeloDF
    // affects the next folder asked for. Any model but NFC-e counts as NF-e.
    return geral_.ModeloDF() == core::moNFCe ? "NFCe" : "NFe";
}

void TArquivosConf::List(StoredForm& form) {
    FolderSettings::List(form);
    // The switches default to false, as in the class; the paths are listed without a default.
    form.Field("Arquivos.EmissaoPathNFe", EmissaoPathNFe, false);
    form.Field("Arquivos.SalvarCCeCanEvento", SalvarCCeCanEvento, false);
    form.Field("Arquivos.SepararPorModelo", SepararPorModelo, false);
    form.Field("Arquivos.SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas, false);
    form.Field("Arquivos.PathNFe", PathNFe);
    form.Field("Arquivos.PathCan", PathCan);
    form.Field("Arquivos.PathInu", PathInu);
    form.Field("Arquivos.PathDPEC", PathDPEC);
    form.Field("Arquivos.PathCCe", PathCCe);
    form.Field("Arquivos.PathMDe", PathMDe);
}

} // namespace emissor::sefaz
