/*
 * Supplies what sets the MDF-e apart in the shared settings: the names and texts of its document
 * family, its folders and its own stored fields. The List overrides call the base first and then
 * add their fields to the same form.
 */
#include "mdfe/configuration.h"

#include "mdfe/exception.h"
#include "mdfe/proc_mdfe.h"

namespace emissor::mdfe {

namespace {

// An empty result stands for a type without a subfolder of its own.
std::string_view EventSubfolder(core::TTpEvento type) {
    switch (type) {
    case core::teCancelamento:
        return "Cancelamento";
    case core::teEncerramento:
        return "Encerramento";
    case core::teInclusaoCondutor:
        return "IncCondutor";
    default:
        return {};
    }
}

} // namespace

// constinit forces initialisation at compile time, so the constructors of other static objects can
// already use this.
constinit const sefaz::DocumentFamily kMDFeFamily{
    .names = kMdfeProcNames,
    .shortName = "mdfe",
    .raise = sefaz::Raise<EMDFeException>,
    .unconfirmedHeading = "Conhecimento(s) não confirmado(s):",
    .validationHeading = "Falha na validação dos dados do Manifesto ",
    .lostAnswerAdvice = "A requisição pode ter chegado à SEFAZ. Antes de enviar de novo, consulte a situação do MDF-e: "
                        "ele pode já estar autorizado, cancelado, encerrado ou com o evento registrado.",
    .ownProtocolStatus = IsManifestProtocolStatus,
};

void TGeralConf::List(sefaz::StoredForm& form) {
    GeneralSettings::List(form);
    // The third argument repeats the member's initial value in the class; change both together.
    form.Field("Geral.VersaoDF", VersaoDF, ve100);
}

std::string TArquivosConf::ManifestFolder(core::TDateTime date) const {
    return BuildFolder({.base = PathMDFe, .month = date, .literal = "MDFe"});
}

std::string TArquivosConf::EventFolder(core::TTpEvento type, core::TDateTime date) const {
    // A cancellation gives the literal "Evento" and the subfolder "Cancelamento", under
    // PathEvento.
    return BuildFolder({.base = PathEvento, .month = date, .literal = "Evento", .subfolder = EventSubfolder(type)});
}

void TArquivosConf::List(sefaz::StoredForm& form) {
    FolderSettings::List(form);
    form.Field("Arquivos.EmissaoPathMDFe", EmissaoPathMDFe, false);
    form.Field("Arquivos.SalvarEvento", SalvarEvento, false);
    form.Field("Arquivos.SalvarApenasMDFeProcessados", SalvarApenasMDFeProcessados, false);
    form.Field("Arquivos.PathMDFe", PathMDFe);
}

} // namespace emissor::mdfe
