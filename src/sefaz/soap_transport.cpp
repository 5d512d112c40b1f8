#include "sefaz/soap_transport.h"

#include "platform/encoding.h"
#include "platform/net/http.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::sefaz {
namespace {

using platform::ENetworkError;

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kCertificateRefused = "Erro: Problema ao inserir o certificado";

std::string NotSent(std::string_view reason) {
    return fmt::format("Erro: Requisição não enviada.\r\n{}", reason);
}

/// Said when the request went out: "not sent" would send the clerk to send it again.
std::string NotAnswered(std::string_view reason) {
    return fmt::format("Erro: A resposta da SEFAZ não chegou.\r\n{}", reason);
}

std::string FailureText(const ENetworkError& error) {
    using enum ENetworkError::Step;
    switch (error.step) {
    case Open:
        return "Erro: Internet Open or Proxy";
    case Address:
        return "Erro: Internet Connect or Host";
    case Request:
        return "Erro: Open Request";
    case ClientCertificate:
        return fmt::format("{}\r\n{}", kCertificateRefused, error.what());
    case ProxyUser:
        return "Erro: Proxy User";
    case ProxyPassword:
        return "Erro: Proxy Password";
    case Exchange:
        break;
    }
    const std::string reason = fmt::format("{} - {}", error.code, error.what());
    if (error.mayHaveArrived)
        throw EAnswerLost(NotAnswered(reason));
    return NotSent(reason);
}

/// The host, port and path of an address, under the scheme that the transport's own switch chooses.
std::string TargetOf(std::string_view url, bool secure) {
    if (const auto schemeEnd = url.find("://"); schemeEnd != npos)
        url.remove_prefix(schemeEnd + 3);
    url = url.substr(0, url.find('?'));
    if (const auto loginEnd = url.substr(0, url.find('/')).rfind('@'); loginEnd != npos)
        url.remove_prefix(loginEnd + 1);
    if (url.empty() || url.starts_with('/'))
        throw ENetworkError(ENetworkError::Step::Address, 0, "O endereço não tem servidor.");
    return fmt::format("{}://{}", secure ? "https" : "http", url);
}

platform::Proxy ProxyOf(const TSoapTransport& transport) {
    const auto unlessBlank = [](const std::string& text) { return platform::TrimmedView(text).empty() ? "" : text; };
    platform::Proxy proxy{platform::Trim(transport.ProxyHost), unlessBlank(transport.ProxyUser),
                          unlessBlank(transport.ProxyPass)};
    if (const auto port = platform::Trim(transport.ProxyPort); !proxy.address.empty() && !port.empty() && port != "0")
        proxy.address += ":" + port;
    return proxy;
}

/// Byte by byte, so that positions hold in the answer itself whatever its encoding.
std::string AsciiUpper(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return text;
}

/// The text of a page's title, as its bytes say; empty when the page has none.
std::string TitleOf(const std::string& body, const std::string& upper) {
    const auto tag = upper.find("<TITLE");
    const auto tagEnd = tag == npos ? npos : upper.find('>', tag);
    const auto end = tagEnd == npos ? npos : upper.find("</TITLE>", tagEnd);
    return end == npos ? std::string()
                       : platform::DecodeStoredText(platform::Trim(body.substr(tagEnd + 1, end - tagEnd - 1)));
}

/// Whether a server that failed with that status may have carried the request out first: an internal error, or a
/// gateway whose service did not answer it in time. Not implemented, unavailable and a wrong version say that the
/// service never took it.
bool MayHaveCarriedOut(int status) {
    return status >= 500 && status != 501 && status != 503 && status != 505;
}

/// Proxies and web servers in trouble answer in the service's place, with a page or a bare status.
void RefuseErrorPage(const platform::HttpResponse& response) {
    const std::string upper = AsciiUpper(response.body);
    const auto status = [&](std::string_view text) { return fmt::format("{} - {}", response.status, text); };
    const std::string title = TitleOf(response.body, upper);
    // A SOAP fault of the service itself is read as its answer; a gateway's page never is, nor a page that only
    // speaks of an envelope: only a whole envelope is the service's.
    const bool gateway = response.status == 502 || response.status == 504;
    const bool envelope = FindElement(response.body, "Envelope", 0, NameMatch::Loose).has_value();
    if (MayHaveCarriedOut(response.status) && (gateway || !envelope)) {
        const char* said =
            gateway ? "O servidor intermediário não obteve a resposta" : "O servidor falhou ao atender a requisição";
        throw EAnswerLost(NotAnswered(title.empty() ? status(said) : status(title)));
    }
    if (upper.find("<TITLE") != npos)
        throw std::runtime_error(NotSent(title.empty() ? status("O servidor respondeu com uma página HTML") : title));
    // The server took the request and answered nothing: it may have carried it out.
    if (response.body.empty())
        throw EAnswerLost(NotAnswered(status("A resposta do servidor está vazia")));
    if (response.status >= 300 && !platform::Contains(upper, "ENVELOPE"))
        throw std::runtime_error(NotSent(status("O servidor recusou a requisição")));
}

} // namespace

void TSoapTransport::AttachCertificate(platform::CertificatePtr certificate) {
    if (certificate == certificate_)
        return;
    certificate_ = std::move(certificate);
    CertSerialNumber.clear();
}

std::string TSoapTransport::ChooseCertificate() const {
    const auto chosen = PickCertificate(CertStore, CertSecret, OnChooseCertificate);
    return chosen ? chosen->Info().serialNumber : "";
}

platform::CertificatePtr TSoapTransport::CertificateToPresent() {
    if (CertSerialNumber.empty() && !certificate_)
        CertSerialNumber = ChooseCertificate();
    auto certificate = CertSerialNumber.empty()
                           ? certificate_
                           : platform::ReadStore(CertStore, CertSecret).WithSerial(CertSerialNumber);
    if (!certificate)
        throw std::runtime_error(std::string(kCertificateRefused));
    return certificate;
}

std::string TSoapTransport::PostRequest() {
    UseSSL = UseSSL || UseCertificate;
    const platform::ConnectionOptions options{.extraRootsFile = ExtraRootsFile,
                                              .clientCertificate = UseCertificate ? CertificateToPresent() : nullptr,
                                              .connectTimeout = ConnectTimeout,
                                              .timeout = Timeout,
                                              .answerLimit = AnswerLimit};
    platform::HttpResponse response;
    try {
        response = platform::HttpClient(options, ProxyOf(*this))
                       .Post(TargetOf(URL, UseSSL), Data,
                             {{"Content-Type", MimeType},
                              {"Accept-Charset", Charset},
                              {"SOAPAction", fmt::format("\"{}\"", SoapAction)}});
    } catch (const ENetworkError& error) {
        if (options.clientCertificate)
            options.clientCertificate->CloseKey();
        throw std::runtime_error(FailureText(error)); // EAnswerLost when the request went out
    }
    response.body.resize(std::min(response.body.find('\0'), response.body.size()));
    RefuseErrorPage(response);
    return std::move(response.body);
}

} // namespace emissor::sefaz
