// A component's settings tree, and the view of it that serves either family.
#pragma once

#include "sefaz/certificate_settings.h"
#include "sefaz/family.h"
#include "sefaz/settings/folder_settings.h"
#include "sefaz/settings/general_settings.h"
#include "sefaz/settings/stored_form.h"
#include "sefaz/settings/web_services_settings.h"
#include "sefaz/surroundings.h"

namespace emissor::sefaz {

struct SharedSettings {
    const DocumentFamily& family;
    GeneralSettings& Geral;
    TWebServicesConf& WebServices;
    TCertificadosConf& Certificados;
    FolderSettings& Arquivos;
};

/// `General` derives from GeneralSettings and `Folders` from FolderSettings, and each is constructed like its base.
template <typename General, typename Folders>
class Configuration {
public:
    General Geral;
    TWebServicesConf WebServices;
    TCertificadosConf Certificados;
    Folders Arquivos;

    Configuration(const DocumentFamily& family, const Surroundings& surroundings)
        : Geral(family.raise), WebServices(family.raise), Certificados(family.raise),
          Arquivos(Geral, Certificados, surroundings.clock), family_(family) {
        Certificados.Store = surroundings.installation.certificates;
        Certificados.TrustedRoots = surroundings.installation.extraRootsFile;
    }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    SharedSettings Shared() { return {family_, Geral, WebServices, Certificados, Arquivos}; }

    /// Without the certificate's secret, the proxy's password and the CSC.
    std::string StoredText() { return Form().Text(); }
    void LoadStoredText(std::string_view text) { Form().Load(text); }

private:
    StoredForm Form() {
        StoredForm form;
        Geral.List(form);
        WebServices.List(form);
        form.Property("Certificados.NumeroSerie", Certificados.NumeroSerie(),
                      [this](const std::string& value) { Certificados.SetNumeroSerie(value); });
        Arquivos.List(form);
        return form;
    }

    const DocumentFamily& family_;
};

} // namespace emissor::sefaz
