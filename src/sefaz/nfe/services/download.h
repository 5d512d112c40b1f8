// Fetches up to ten whole notes by their keys, and stores each one that comes.
#pragma once

#include "sefaz/nfe/messages/download.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

class TNFeDownloadNFe : public TWebServicesBase {
public:
    /// The component's request, which the caller fills and clears.
    TDownloadNFe& DownloadNFe;
    TRetDownloadNFe RetDownloadNFe;

    TNFeDownloadNFe(TNFeComponent& component, TDownloadNFe& request);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
    std::string BuildErrorText(const std::exception& failure) override;

    /// Only a note that was asked for, under its own key, and with a document.
    void Store(const TRetNFeCollectionItem& item) const;
};

/// Whether a file's name is one the service gives its request or its answer when it saves them: the moment it ran and
/// "-ped-down-nfe.xml" or "-down-nfe.xml". They lie in the save folder beside the notes, whose names end alike.
bool IsDownloadExchangeFile(std::string_view name);

} // namespace emissor::sefaz
