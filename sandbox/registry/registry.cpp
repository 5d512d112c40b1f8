/*
 * Plays a taxpayer registry behind a captcha, over HTTPS. A GET of a path that ends in "/captcha"
 * stores new letters under a session cookie and returns their picture; a POST to "/consulta"
 * spends those letters and looks a number up in fixed tables. The start of the path, "/cnpj/" or
 * "/cpf/", picks the table, but the sessions are common to both. The server's threads and the
 * callers of LastCaptcha and Answered share the state under one mutex.
 */
#include "sandbox/registry/registry.h"

#include "platform/net/http.h"

#include <algorithm>
#include <vector>

namespace emissor::sandbox {
namespace {

using Fields = platform::HttpFields;

// The number stands apart from the fields, so a reply made from the fields does not repeat it. It
// is kept as bare digits, the form in which the lookups compare it.
struct Company {
    const char* cnpj;
    Fields fields;
};

struct Person {
    const char* cpf;
    Fields fields;
};

// The sandbox database's customers, as the registry has them, with the double blanks that its pages are known for.
const std::vector<Company> kCompanies = {
    {"27518394000120",
     {{"EmpresaTipo", "MATRIZ"},
      {"RazaoSocial", "CICLO OESTE  COMERCIO LTDA"},
      {"Abertura", "14/03/2006"},
      {"Fantasia", "CICLO OESTE"},
      {"Endereco", "AV ALBERTO MARANHAO"},
      {"Numero", "1920"},
      {"Complemento", ""},
      {"Bairro", "CENTRO"},
      {"Cidade", "MOSSORO"},
      {"UF", "RN"},
      {"CEP", "59.600-195"},
      {"Situacao", "ATIVA"},
      {"CNAE1", "47.63-6-03 - Comércio varejista de bicicletas e triciclos; peças e acessórios"},
      {"CNAE2", "45.41-2-06 - Comércio a varejo de peças e acessórios novos para motocicletas e motonetas"}}},
    {"19384627000111",
     {{"EmpresaTipo", "MATRIZ"},
      {"RazaoSocial", "IRACEMA MOTO PECAS LTDA"},
      {"Abertura", "02/09/1998"},
      {"Fantasia", "IRACEMA  MOTOS"},
      {"Endereco", "AV BEZERRA DE MENEZES"},
      {"Numero", "2310"},
      {"Complemento", "LOJA 4"},
      {"Bairro", "SAO GERARDO"},
      {"Cidade", "FORTALEZA"},
      {"UF", "CE"},
      {"CEP", "60.325-002"},
      {"Situacao", "ATIVA"},
      {"CNAE1", "45.43-9-00 - Manutenção e reparação de motocicletas e motonetas"},
      {"CNAE2", "45.41-2-01 - Comércio por atacado de motocicletas e motonetas\n"
                "46.89-3-99 - Comércio atacadista especializado em outros produtos intermediários"}}},
    {"35820471000120",
     {{"EmpresaTipo", "MATRIZ"},
      {"RazaoSocial", "JAGUARIBE DUAS RODAS LTDA"},
      {"Abertura", "21/07/2011"},
      {"Fantasia", ""},
      {"Endereco", "RUA CORONEL ALEXANZITO"},
      {"Numero", "734"},
      {"Complemento", ""},
      {"Bairro", "CENTRO"},
      {"Cidade", "ARACATI"},
      {"UF", "CE"},
      {"CEP", "62.800-000"},
      {"Situacao", "ATIVA"},
      {"CNAE1", "46.89-3-99 - Comércio atacadista especializado em outros produtos intermediários"},
      {"CNAE2", ""}}},
    {"51730928000162",
     {{"EmpresaTipo", "MATRIZ"},
      {"RazaoSocial", "TRAMPOLIM MOTOS E BIKES LTDA"},
      {"Abertura", "05/01/2015"},
      {"Fantasia", "TRAMPOLIM"},
      {"Endereco", "AV BRIGADEIRO EVERALDO BREVES"},
      {"Numero", "208"},
      {"Complemento", ""},
      {"Bairro", "CENTRO"},
      {"Cidade", "PARNAMIRIM"},
      {"UF", "RN"},
      {"CEP", "59.140-200"},
      {"Situacao", "ATIVA"},
      {"CNAE1", "95.29-1-04 - Reparação de bicicletas, triciclos e outros veículos"},
      {"CNAE2", "45.43-9-00 - Manutenção e reparação de motocicletas e motonetas"}}},
};

const std::vector<Person> kPersons = {
    {"31764092813",
     {{"Nome", "MARIA DA CONCEICAO  ARAUJO"},
      {"Situacao", "REGULAR"},
      {"DigitoVerificador", "00"},
      {"Emissao", "09:41:27"},
      {"CodCtrlControle", "4A1B.77C0.93DE.0F12"}}},
    {"69523810405",
     {{"Nome", "SEVERINO RAMOS DA SILVA"},
      {"Situacao", "REGULAR"},
      {"DigitoVerificador", "00"},
      {"Emissao", "09:42:03"},
      {"CodCtrlControle", "B2C4.1E90.55AF.7730"}}},
};

// The length test also turns away an empty text, for which all_of alone would be true.
// "27.518.394/0001-20" has 18 characters and fails for 14; its bare digits pass.
bool AllDigits(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

HttpAnswer Refusal(int status, std::string message) {
    return {.status = status, .contentType = "text/plain; charset=utf-8", .body = std::move(message)};
}

std::string SessionOf(const HttpRequest& request) {
    const std::string cookie = request.Header("cookie");
    const auto at = cookie.find("sessao=");
    if (at == std::string::npos)
        return {};
    // In "a=1; sessao=3-77; b=2" the name is found at 5 and the next semicolon at 16, so 16 - 5 -
    // 7 = 4 characters are taken from 12: "3-77". When the cookie is the last one, the rest of the
    // header is taken.
    const auto end = cookie.find(';', at);
    return cookie.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
}

} // namespace

// Searches the same tables as Answer, but needs no captcha and leaves the count of answers alone.
// An unknown number gives empty fields.
Fields TaxpayerFields(const std::string& number) {
    for (const Company& known : kCompanies)
        if (number == known.cnpj)
            return known.fields;
    for (const Person& known : kPersons)
        if (number == known.cpf)
            return known.fields;
    return {};
}

TaxpayerRegistry::TaxpayerRegistry(const Identity& identity)
    : server_(std::make_unique<HttpsServer>(identity, [this](const HttpRequest& request) { return Answer(request); })) {
}

TaxpayerRegistry::~TaxpayerRegistry() {
    // The handler holds `this`, so the server's threads must end while the mutex and the captchas
    // still exist. Ending them here makes that independent of the order of the members.
    server_.reset();
}

std::string TaxpayerRegistry::URL() const {
    return "https://" + server_->Host();
}

std::string TaxpayerRegistry::LastCaptcha() const {
    // The server's threads replace this string, so the copy is made under the lock.
    const std::lock_guard lock(mutex_);
    return lastCaptcha_;
}

int TaxpayerRegistry::Answered() const {
    const std::lock_guard lock(mutex_);
    return answered_;
}

HttpAnswer TaxpayerRegistry::Answer(const HttpRequest& request) {
    const bool company = request.path.starts_with("/cnpj/");
    if (!company && !request.path.starts_with("/cpf/"))
        return Refusal(404, "Página não encontrada");
    // Held to the end of the request, picture included, so requests that pass the path check are
    // handled one at a time.
    const std::lock_guard lock(mutex_);

    if (request.method == "GET" && request.path.ends_with("/captcha")) {
        std::string session = SessionOf(request);
        HttpAnswer answer{.contentType = "image/jpeg"};
        // A session is known only while a captcha waits in it. A second GET before the try keeps
        // the session and replaces its letters; after a try the entry is gone, so the old cookie
        // gets a new session.
        if (session.empty() || !captchas_.contains(session)) {
            // The counter alone keeps sessions apart, even when the random part repeats.
            session = std::to_string(++sessions_) + "-" + std::to_string(random_() % 1000000);
            answer.headers["Set-Cookie"] = "sessao=" + session + "; Path=/";
        }
        const auto seed = static_cast<unsigned>(random_());
        // The letters are kept for LastCaptcha, which gives the latest of any session, and under
        // the session, which is what a try is checked against.
        lastCaptcha_ = CaptchaLetters(seed);
        captchas_[session] = lastCaptcha_;
        answer.body = CaptchaPicture(lastCaptcha_, seed);
        return answer;
    }
    if (request.method != "POST" || !request.path.ends_with("/consulta"))
        return Refusal(404, "Página não encontrada");

    // A captcha serves one try, right or wrong.
    const auto found = captchas_.find(SessionOf(request));
    // The letters are copied out first, because erasing the entry destroys them. As this comes
    // before the number is checked, a malformed or unknown number costs the captcha too.
    const std::string expected = found == captchas_.end() ? "" : found->second;
    if (found != captchas_.end())
        captchas_.erase(found);
    // The test for empty is needed: without a session `expected` is "", and a form with no captcha
    // field also gives "", so the two would match.
    if (expected.empty() || request.Field("captcha") != expected)
        return Refusal(400, "Os caracteres digitados não correspondem à imagem. Atualize o captcha e tente de novo.");

    const std::string number = request.Field(company ? "cnpj" : "cpf");
    // Only the shape is tested here. A well-formed number that the table lacks goes on to the 404
    // below, while a malformed one stops with 400.
    if (!AllDigits(number, company ? 14 : 11))
        return Refusal(400, company ? "CNPJ inválido" : "CPF inválido");
    // Points into a table that lasts as long as the program, so nothing is copied; null means not
    // found.
    const Fields* fields = nullptr;
    if (company) {
        for (const Company& known : kCompanies)
            if (number == known.cnpj)
                fields = &known.fields;
    } else {
        for (const Person& known : kPersons)
            if (number == known.cpf)
                fields = &known.fields;
    }
    if (!fields)
        return Refusal(404, company ? "Não existe no Cadastro de Pessoas Jurídicas o número de CNPJ informado."
                                    : "CPF não encontrado na base de dados.");
    // Counts just the lookups that found a taxpayer; pictures and refusals return earlier.
    ++answered_;
    return {.contentType = "application/x-www-form-urlencoded; charset=utf-8", .body = platform::EncodeForm(*fields)};
}

} // namespace emissor::sandbox
