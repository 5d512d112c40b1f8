// The settings tree of the NF-e component.
#pragma once

#include "sefaz/settings/configuration.h"

namespace emissor::sefaz {

extern const DocumentFamily kNFeFamily;

class TGeralConf : public GeneralSettings {
public:
    /// The NFC-e security code (CSC), which is a secret of the firm, and its identifier.
    std::string Token;
    std::string IdToken;

    using GeneralSettings::GeneralSettings;

    core::TModeloDF ModeloDF() const { return modeloDF_; }
    void SetModeloDF(core::TModeloDF value) { modeloDF_ = value; }
    int ModeloDFCodigo() const { return modeloDF_ == core::moNFCe ? 65 : 55; }

    core::TVersaoDF VersaoDF() const { return versaoDF_; }
    void SetVersaoDF(core::TVersaoDF value) { versaoDF_ = value; }

    /// The versao of a service's message under this model and layout.
    std::string MessageVersion(core::TNFeServiceKind kind) const;

    void List(StoredForm& form) override;

protected:
    std::string FileBytes(std::string_view content) const override;

private:
    core::TModeloDF modeloDF_ = core::moNFe;
    core::TVersaoDF versaoDF_ = core::ve200;
};

/// Each operation that names a folder creates it.
class TArquivosConf : public FolderSettings {
public:
    /// The note's date of issue chooses its month folder, in place of today's.
    bool EmissaoPathNFe = false;
    /// Correction letters and cancellations go to the event folder, like every other event.
    bool SalvarCCeCanEvento = false;
    bool SepararPorModelo = false;
    bool SalvarApenasNFeProcessadas = false;
    std::string PathNFe;
    std::string PathCan;
    std::string PathInu;
    std::string PathDPEC;
    std::string PathCCe;
    std::string PathMDe;

    TArquivosConf(const TGeralConf& general, const TCertificadosConf& certificates, core::Clock clock)
        : FolderSettings(general, certificates, std::move(clock)), geral_(general) {}

    /// The zero date means now.
    std::string NFeFolder(core::TDateTime date = {}) const;
    std::string CanFolder() const;
    std::string CCeFolder() const;
    std::string InuFolder() const;
    std::string DPECFolder() const;
    std::string EventFolder(core::TTpEvento type) const;

    void List(StoredForm& form) override;

private:
    std::string_view ModelFolder() const;

    const TGeralConf& geral_;
};

class TConfiguracoes : public Configuration<TGeralConf, TArquivosConf> {
public:
    explicit TConfiguracoes(const Surroundings& surroundings = {}) : Configuration(kNFeFamily, surroundings) {}
};

} // namespace emissor::sefaz
