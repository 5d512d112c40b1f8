// The taxpayer registry's lookup of a company by CNPJ and of a person by CPF, each behind a JPEG captcha, on a free
// port of 127.0.0.1. It knows a few made-up taxpayers, among them the sandbox database's customers.
#pragma once

#include "sandbox/https_server.h"

#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace emissor::sandbox {

/// Each visitor gets a session cookie with its first captcha. A lookup answers a form of its fields with status 200,
/// or a message with status 400 (wrong captcha, malformed number) or 404 (unknown number); after either answer the
/// session must fetch a new captcha.
///
///   GET  /cnpj/captcha            GET  /cpf/captcha             image/jpeg
///   POST /cnpj/consulta           POST /cpf/consulta            fields: cnpj or cpf, captcha
class TaxpayerRegistry {
public:
    explicit TaxpayerRegistry(const Identity& identity);
    ~TaxpayerRegistry();

    /// "https://127.0.0.1:port"
    std::string URL() const;
    /// The letters of the captcha that was served last, as a person would read them off the picture.
    std::string LastCaptcha() const;
    /// How many lookups were answered with a taxpayer's data.
    int Answered() const;

private:
    HttpAnswer Answer(const HttpRequest& request);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> captchas_; ///< by session
    std::string lastCaptcha_;
    int answered_ = 0;
    int sessions_ = 0;
    std::mt19937 random_{std::random_device{}()};
    std::unique_ptr<HttpsServer> server_;
};

/// What the registry holds of the CNPJ or CPF, as its lookup answers it; empty when it knows no such taxpayer.
std::vector<std::pair<std::string, std::string>> TaxpayerFields(const std::string& number);

/// Five letters that a captcha may show.
std::string CaptchaLetters(unsigned seed);
/// A JPEG picture of the letters, which must be among those that a captcha uses, with noise around them.
std::string CaptchaPicture(const std::string& letters, unsigned seed);

} // namespace emissor::sandbox
