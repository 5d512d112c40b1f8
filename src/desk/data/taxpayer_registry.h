// The lookups of a company by CNPJ and of a person by CPF in the taxpayer registry, which guards them with a captcha.
// They speak HTTPS to the registry address of the host's ini file, never to any other.
#pragma once

#include "core/date_time.h"
#include "platform/net/http.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace emissor::desk {

/// The registry refused the lookup, or could not be reached; the message is the registry's own.
struct ERegistryError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RegistryAddress {
    /// "https://host[:port]", from `TaxpayerRegistry` in the section "General".
    std::string url;
    std::string trustedRootsFile;
    std::size_t answerLimit = platform::kDefaultAnswerLimit;

    /// Raises when the setting is missing or is not an HTTPS address.
    static RegistryAddress Read();
};

/// What the two lookups share: a session of their own with the registry, kept from the captcha to the query.
class RegistryLookup {
public:
    /// The picture of the current captcha, JPEG.
    std::string GetCaptcha();

protected:
    /// Without an address, the setting is read at the first exchange.
    RegistryLookup(std::optional<RegistryAddress> address, std::string kind);
    ~RegistryLookup();
    /// The registry's fields, or ERegistryError with its message, or when they do not hold the taxpayer's name.
    platform::HttpFields Query(const std::string& number, const std::string& captcha, std::string_view nameField);

private:
    platform::HttpClient& Client();

    std::optional<RegistryAddress> address_;
    std::string kind_;
    std::unique_ptr<platform::HttpClient> client_;
};

class TCNPJLookup : public RegistryLookup {
public:
    explicit TCNPJLookup(std::optional<RegistryAddress> address = {});

    std::string CNPJ;

    /// True once the results below hold the company's data. Marks and blanks in the number are not sent.
    bool Consulta(const std::string& cnpj, const std::string& captcha, bool removeDoubleBlanks);

    std::string EmpresaTipo, RazaoSocial, Fantasia, Endereco, Numero, Complemento, Bairro, Cidade, UF, CEP, Situacao,
        CNAE1;
    core::TDateTime Abertura;
    std::vector<std::string> CNAE2;
};

class TCPFLookup : public RegistryLookup {
public:
    explicit TCPFLookup(std::optional<RegistryAddress> address = {});

    std::string CPF;

    bool Consulta(const std::string& cpf, const std::string& captcha);

    std::string Nome, Situacao, DigitoVerificador, Emissao, CodCtrlControle;
};

/// Runs of blanks become one.
std::string WithoutDoubleBlanks(const std::string& text);

} // namespace emissor::desk
