// Voids a range of note numbers that will never be used, and stores the authority's registration of it.
#pragma once

#include "core/dfe_util.h"
#include "sefaz/nfe/messages/voiding.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

class TNFeInutilizacao : public TWebServicesBase {
public:
    /// Of the last request.
    std::string ID;
    std::string nProt;
    // The range, set before Run.
    int modelo = 0;
    int serie = 0;
    /// Digits only.
    std::string CNPJ;
    int ano = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    /// Set through SetxJust.
    std::string xJust;
    // The last answer.
    std::string versao;
    core::TTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    core::TDateTime dhRecbto;
    /// The request joined with its answer, after a 102 or a 563.
    std::string ProcInutNFeXml;

    explicit TNFeInutilizacao(TNFeComponent& component);

    /// Refuses a blank justification, or one shorter than 15 characters once it is normalised.
    void SetxJust(std::string_view text);
    std::string VoidPath() const;

private:
    void SelectURL() override;
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void SaveRequest() override;
    bool ParseResponse() override;
    void SaveResponse() override;
    std::string BuildLogText() override;
    std::string FilePrefix() override { return core::DFeUtil::DigitsOnly(ID); }

    void StoreVoiding(const std::string& folder) const;
};

} // namespace emissor::sefaz
