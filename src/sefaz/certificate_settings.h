// The certificate branch of a component's settings: which certificate signs, and the secret that opens it.
#pragma once

#include "core/date_time.h"
#include "platform/security/certificate_store.h"
#include "sefaz/exceptions.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::sefaz {

/// What the selection dialog shows.
struct CertificateOffer {
    std::string title;
    std::string text;
    std::vector<platform::CertificateInfo> certificates;
    /// Why some files or tokens are missing from the list.
    std::vector<std::string> problems;
};

/// Shows the dialog and gives the index of the user's choice, or nothing when it is cancelled.
using CertificateChooser = std::function<std::optional<std::size_t>(const CertificateOffer&)>;

/// Lets the user pick one of the certificates that the secret opens. Nothing when none is picked.
platform::CertificatePtr PickCertificate(const platform::CertificateStore& store, const std::string& secret,
                                         const CertificateChooser& chooser);

class TCertificadosConf {
public:
    explicit TCertificadosConf(Raiser raise = Raise<ENFeException>) : raise_(raise) {}

    /// The password of the certificate's file, or the PIN of its token. Never logged, shown or stored.
    std::string Senha;
    /// From InstallationSettings::certificates.
    platform::CertificateStore Store;
    /// From InstallationSettings::extraRootsFile: the roots that the signer of a document from outside must lead to.
    std::string TrustedRoots;
    CertificateChooser OnChooseCertificate;

    const std::string& NumeroSerie() const { return numeroSerie_; }
    /// Kept in upper case and without blanks.
    void SetNumeroSerie(std::string_view serialNumber);

    /// These three are zero or empty while the serial number is; otherwise they raise what FindCertificate raises.
    core::TDateTime DataVenc() const;
    std::string SubjectName() const;
    std::string CNPJ() const;

    /// The certificate and its opened key are kept until the serial number, the secret or the store changes, so one
    /// firm's key never signs for another.
    platform::CertificatePtr FindCertificate() const;

    /// Gives the serial number: the chosen certificate's, or the former one when the user cancels.
    std::string ChooseCertificate();

private:
    struct Lookup {
        platform::CertificateStore store;
        std::string serialNumber;
        std::string secret;

        bool operator==(const Lookup&) const = default;
    };

    Raiser raise_;
    std::string numeroSerie_;
    mutable Lookup foundBy_;
    mutable platform::CertificatePtr found_;
};

} // namespace emissor::sefaz
