#include "desk/data/taxpayer_registry.h"

#include "desk/data/host_settings.h"
#include "platform/text.h"
#include "sefaz/installation.h"

#include <cctype>

namespace emissor::desk {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

platform::HttpFields DecodeForm(std::string_view body) {
    platform::HttpFields fields;
    for (const std::string& pair : platform::Split(platform::Trim(body), '&')) {
        if (pair.empty())
            continue;
        const auto equals = pair.find('=');
        fields.emplace_back(PercentDecoded(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : PercentDecoded(pair.substr(equals + 1)));
    }
    return fields;
}

std::string FieldOf(const platform::HttpFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

std::string DigitsOf(const std::string& text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

/// "dd/mm/yyyy", or no date.
core::TDateTime DateOf(const std::string& text) {
    const auto parts = platform::Split(platform::Trim(text), '/');
    if (parts.size() != 3)
        return {};
    const auto day = platform::ParseInteger(parts[0]);
    const auto month = platform::ParseInteger(parts[1]);
    const auto year = platform::ParseInteger(parts[2]);
    if (!day || !month || !year)
        return {};
    return core::TDateTime::TryFrom(
               {.year = static_cast<int>(*year), .month = static_cast<int>(*month), .day = static_cast<int>(*day)})
        .value_or(core::TDateTime());
}

} // namespace

RegistryAddress RegistryAddress::Read() {
    const platform::IniFile ini = HostIni();
    const auto installation = sefaz::InstallationSettings::Read(ini);
    RegistryAddress address{.url = platform::Trim(ini.ReadString("General", "TaxpayerRegistry")),
                            .trustedRootsFile = installation.extraRootsFile,
                            .answerLimit = installation.answerLimit};
    if (address.url.empty())
        throw ERegistryError("O endereço do cadastro de contribuintes não está configurado (TaxpayerRegistry).");
    if (!platform::ToLower(address.url).starts_with("https://"))
        throw ERegistryError("O endereço do cadastro de contribuintes deve começar com https://");
    while (address.url.ends_with('/'))
        address.url.pop_back();
    return address;
}

RegistryLookup::RegistryLookup(std::optional<RegistryAddress> address, std::string kind)
    : address_(std::move(address)), kind_(std::move(kind)) {}

RegistryLookup::~RegistryLookup() = default;

platform::HttpClient& RegistryLookup::Client() {
    if (!address_)
        address_ = RegistryAddress::Read();
    if (!client_)
        client_ = std::make_unique<platform::HttpClient>(
            platform::ConnectionOptions{.extraRootsFile = address_->trustedRootsFile,
                                        .timeout = std::chrono::seconds(30),
                                        .answerLimit = address_->answerLimit});
    return *client_;
}

std::string RegistryLookup::GetCaptcha() {
    platform::HttpClient& client = Client();
    const platform::HttpResponse answer = client.Get(address_->url + "/" + kind_ + "/captcha");
    if (answer.status != 200)
        throw ERegistryError("O cadastro de contribuintes não forneceu o captcha: " + platform::Trim(answer.body));
    return answer.body;
}

platform::HttpFields RegistryLookup::Query(const std::string& number, const std::string& captcha,
                                           std::string_view nameField) {
    platform::HttpClient& client = Client();
    const platform::HttpResponse answer =
        client.PostForm(address_->url + "/" + kind_ + "/consulta", {{kind_, DigitsOf(number)}, {"captcha", captcha}});
    if (answer.status != 200)
        throw ERegistryError(platform::Trim(answer.body).empty() ? "O cadastro de contribuintes recusou a consulta."
                                                                 : platform::Trim(answer.body));
    platform::HttpFields fields = DecodeForm(answer.body);
    // The registry names whom it found. An answer without the name, whatever else it holds, is no taxpayer's data:
    // taken as the lookup's, "Gravar" would record it under the number typed.
    if (platform::TrimmedView(FieldOf(fields, nameField)).empty())
        throw ERegistryError("O cadastro de contribuintes respondeu sem os dados do contribuinte consultado.");
    return fields;
}

std::string WithoutDoubleBlanks(const std::string& text) {
    std::string single;
    for (const char c : text)
        if (c != ' ' || !single.ends_with(' '))
            single += c;
    return single;
}

TCNPJLookup::TCNPJLookup(std::optional<RegistryAddress> address) : RegistryLookup(std::move(address), "cnpj") {}

bool TCNPJLookup::Consulta(const std::string& cnpj, const std::string& captcha, bool removeDoubleBlanks) {
    CNPJ = cnpj;
    const platform::HttpFields fields = Query(cnpj, captcha, "RazaoSocial");
    const auto field = [&](std::string_view name) {
        const std::string value = FieldOf(fields, name);
        return removeDoubleBlanks ? WithoutDoubleBlanks(value) : value;
    };
    EmpresaTipo = field("EmpresaTipo");
    RazaoSocial = field("RazaoSocial");
    Abertura = DateOf(field("Abertura"));
    Fantasia = field("Fantasia");
    Endereco = field("Endereco");
    Numero = field("Numero");
    Complemento = field("Complemento");
    Bairro = field("Bairro");
    Cidade = field("Cidade");
    UF = field("UF");
    CEP = field("CEP");
    Situacao = field("Situacao");
    CNAE1 = field("CNAE1");
    CNAE2.clear();
    for (const std::string& line : platform::SplitLines(field("CNAE2")))
        CNAE2.push_back(line);
    return true;
}

TCPFLookup::TCPFLookup(std::optional<RegistryAddress> address) : RegistryLookup(std::move(address), "cpf") {}

bool TCPFLookup::Consulta(const std::string& cpf, const std::string& captcha) {
    CPF = cpf;
    const platform::HttpFields fields = Query(cpf, captcha, "Nome");
    Nome = FieldOf(fields, "Nome");
    Situacao = FieldOf(fields, "Situacao");
    DigitoVerificador = FieldOf(fields, "DigitoVerificador");
    Emissao = FieldOf(fields, "Emissao");
    CodCtrlControle = FieldOf(fields, "CodCtrlControle");
    return true;
}

} // namespace emissor::desk
