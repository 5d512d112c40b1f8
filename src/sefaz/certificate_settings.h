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
    /// Beside each certificate: why it cannot be chosen, as of another firm; empty when it can.
    std::vector<std::string> refusals;
    /// Beside each certificate, in a few words for its row: whose it is when it cannot be chosen, or that it is out of
    /// its validity; empty for one of the firm's that is valid.
    std::vector<std::string> situations;
    /// The one to start on: the certificate chosen before, when it is listed and may be chosen.
    std::optional<std::size_t> start;
    /// Why some files or tokens are missing from the list.
    std::vector<std::string> problems;
};

/// Shows the dialog and gives the index of the user's choice, or nothing when it is cancelled.
using CertificateChooser = std::function<std::optional<std::size_t>(const CertificateOffer&)>;

/// Who may be chosen, and which certificate was chosen before.
struct CertificateChoice {
    /// The digits of the CNPJ or the CPF whose certificates may be chosen (SignsFor); any other is offered as another
    /// firm's and cannot be. Nothing offers every one.
    std::optional<std::string> holder;
    std::string current;
};

/// Lets the user pick one of the certificates that the secret opens. Nothing when none is picked, or when the one
/// picked is not the holder's.
platform::CertificatePtr PickCertificate(const platform::CertificateStore& store, const std::string& secret,
                                         const CertificateChooser& chooser, const CertificateChoice& choice = {});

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
    /// The digits of the CNPJ or the CPF of the firm that signs. A serial number is unique only to its issuer: of two
    /// certificates that carry NumeroSerie, the one that signs for the firm is taken.
    std::string Titular;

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
    /// Offers for choice only the certificates that sign for that CNPJ or CPF, the others shown as another firm's,
    /// starting on the one of NumeroSerie. Gives whether one was chosen, which NumeroSerie then names.
    bool ChooseCertificateOf(std::string_view holder);

private:
    struct Lookup {
        platform::CertificateStore store;
        std::string serialNumber;
        std::string secret;
        std::string holder;

        bool operator==(const Lookup&) const = default;
    };

    Raiser raise_;
    std::string numeroSerie_;
    mutable Lookup foundBy_;
    mutable platform::CertificatePtr found_;
};

} // namespace emissor::sefaz
