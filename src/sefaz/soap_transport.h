// Posts one SOAP request to a tax authority, over HTTPS and with the firm's certificate.
#pragma once

#include "platform/net/connection.h"
#include "sefaz/certificate_settings.h"

#include <chrono>
#include <functional>
#include <string>

namespace emissor::sefaz {

class TSoapTransport {
public:
    /// These four serve only a caller that attaches no certificate: the user then picks one from the store.
    std::string CertSerialNumber;
    platform::CertificateStore CertStore;
    std::string CertSecret;
    CertificateChooser OnChooseCertificate;

    std::string SoapAction;
    std::string MimeType = "application/soap+xml";
    std::string Charset = "utf-8";
    /// Posted unchanged.
    std::string Data;
    /// Empty stands for the system's own settings.
    std::string ProxyHost;
    std::string ProxyPass;
    std::string ProxyPort;
    std::string ProxyUser;
    /// Its port is used, 443 when it has none; its login and its query are not sent.
    std::string URL;
    bool UseCertificate = true;
    bool UseSSL = true;

    /// From InstallationSettings::extraRootsFile and answerLimit.
    std::string ExtraRootsFile;
    std::size_t AnswerLimit = platform::kDefaultAnswerLimit;
    std::chrono::milliseconds ConnectTimeout = platform::ConnectionOptions().connectTimeout;
    std::chrono::milliseconds Timeout = platform::ConnectionOptions().timeout;

    const platform::CertificatePtr& Certificate() const { return certificate_; }
    void AttachCertificate(platform::CertificatePtr certificate);

    /// The answer's bytes, a SOAP fault included. Raises std::runtime_error when there is no answer or it is an error
    /// page, and EAnswerLost when the request may have reached the authority all the same.
    std::string PostRequest();

    /// The serial number of the certificate that the user picks, or the empty text.
    std::string ChooseCertificate() const;
    static std::string WinInetErrorText(int code) { return platform::NetworkErrorText(code); }

private:
    platform::CertificatePtr CertificateToPresent();

    platform::CertificatePtr certificate_;
};

/// The request went out, and may have been carried out, but its answer was lost, cut or refused on the way back.
struct EAnswerLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// How a call's transport, once it is filled in, reaches the authority. Whoever posts takes one of these, by default
/// `&TSoapTransport::PostRequest`.
using SoapPoster = std::function<std::string(TSoapTransport&)>;

} // namespace emissor::sefaz
