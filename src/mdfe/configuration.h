// The settings tree of the MDF-e component.
#pragma once

#include "mdfe/codes.h"
#include "sefaz/settings/configuration.h"

namespace emissor::mdfe {

extern const sefaz::DocumentFamily kMDFeFamily;

class TGeralConf : public sefaz::GeneralSettings {
public:
    TMDFeVersao VersaoDF = ve100;

    using GeneralSettings::GeneralSettings;

    void List(sefaz::StoredForm& form) override;
};

/// Each operation that names a folder creates it.
class TArquivosConf : public sefaz::FolderSettings {
public:
    /// The manifest's date of issue chooses its month folder, in place of today's.
    bool EmissaoPathMDFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasMDFeProcessados = false;
    std::string PathMDFe;

    using FolderSettings::FolderSettings;

    /// The zero date means now.
    std::string ManifestFolder(core::TDateTime date = {}) const;
    std::string EventFolder(core::TTpEvento type, core::TDateTime date = {}) const;

    void List(sefaz::StoredForm& form) override;
};

class TConfiguracoes : public sefaz::Configuration<TGeralConf, TArquivosConf> {
public:
    explicit TConfiguracoes(const sefaz::Surroundings& surroundings = {}) : Configuration(kMDFeFamily, surroundings) {}
};

} // namespace emissor::mdfe
