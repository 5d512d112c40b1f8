// The branch of a component's settings that says where documents are archived, as far as both families share it.
#pragma once

#include "core/date_time.h"
#include "sefaz/certificate_settings.h"
#include "sefaz/settings/general_settings.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

class FolderSettings {
public:
    /// Keeps an archive copy of each document, apart from the save folder.
    bool Salvar = false;
    bool PastaMensal = false;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    std::string PathEvento;

    FolderSettings(const GeneralSettings& general, const TCertificadosConf& certificates, core::Clock clock)
        : general_(general), certificates_(certificates), clock_(std::move(clock)) {}
    virtual ~FolderSettings() = default;

    virtual void List(StoredForm& form);

protected:
    /// The pieces of a folder's name, in their order there. An empty one is left out.
    struct Folder {
        std::string_view base;    ///< the save folder when blank
        std::string_view model;   ///< follows the CNPJ
        core::TDateTime month;    ///< with PastaMensal; now when zero
        std::string_view literal; ///< with AdicionarLiteral
        std::string_view subfolder;
    };

    /// Creates the folder, too.
    std::string BuildFolder(const Folder& folder) const;

private:
    const GeneralSettings& general_;
    const TCertificadosConf& certificates_;
    core::Clock clock_;
};

} // namespace emissor::sefaz
