/*
 * Builds the address that an NFC-e's QR code holds. NFCeQRCodeURL puts the note's data into a
 * parameter string, hashes that string together with the secret, and appends the hash. BaseAddress
 * supplies the part before the question mark from a table of state pages and the host in the
 * installation settings. The secret enters the hash only, never the address.
 */
#include "sefaz/nfce_qr_code.h"

#include "core/dfe_util.h"
#include "core/states.h"
#include "core/xml/xml_text.h"
#include "platform/encoding.h"
#include "platform/security/digest.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::sefaz::NotaUtil {
namespace {

constexpr int kParana = 41;

struct QRCodePage {
    std::string_view sigla;
    std::string_view scheme;
    /// Empty when the state has no page in production.
    std::string_view productionPath;
    /// Empty when homologation uses the production address.
    std::string_view homologationPath;
};

// A row with three values leaves homologationPath empty. PR has no scheme, so its address starts
// with whatever the host setting holds.
constexpr QRCodePage kQRCodePages[] = {
    {"RO", "http://", "/consultanfce/consulta.jsp"},
    {"AC", "http://", "/nfe", "/nfce"},
    {"AM", "http://", "/nfceweb/consultarNFCe.jsp", "/nfceweb/consultarNFCe.jsp"},
    {"MA", "http://", "/portal/consultarNFCe.jsp", "/portal/consultarNFCe.jsp"},
    {"RN", "http://", "/consultarNFCe.aspx"},
    {"SE", "http://", "/portal/consultarNFCe.jsp", "/portal/consultarNFCe.jsp"},
    {"RJ", "http://", "/consultaNFCe/QRCode"},
    {"SP", "https://", "", "/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx"},
    {"PR", "", "/dfe-portal/rest/servico/consultaNFCe"},
    {"RS", "https://", "/NFCE/NFCE-COM.aspx"},
    {"MT", "http://", "/nfce/consultanfce", "/nfce/consultanfce"},
};

std::string BaseAddress(const InstallationSettings& installation, const QRCodeParameters& note) {
    const auto* page = std::ranges::find(kQRCodePages, core::UFCodeToSigla(note.stateCode), &QRCodePage::sigla);
    if (page == std::end(kQRCodePages))
        return {};
    // True also for a homologation note whose state has no separate page, and it then selects the
    // production host as well as the path. RO in homologation thus gets the production host with
    // "/consultanfce/consulta.jsp".
    const bool production = note.environment == core::taProducao || page->homologationPath.empty();
    const std::string_view path = production ? page->productionPath : page->homologationPath;
    const std::string host = installation.QRCodeHost(page->sigla, production);
    return host.empty() || path.empty() ? "" : fmt::format("{}{}{}", page->scheme, host, path);
}

/// In homologation a firm without a code of its own uses the test code: the root of its CNPJ, the year, and the last
/// digits of the identifier.
std::string Secret(const QRCodeParameters& note, const std::string& key) {
    if (note.environment == core::taProducao || !note.token.empty())
        return note.token;
    const std::string identifier = core::DFeUtil::PadLeftZeros(note.idToken, 6);
    // Positions count from zero. A key starting 35150912345678 with the identifier "1", padded to
    // "000001", gives "12345678" + "20" + "15" + "0001", that is "1234567820150001".
    return platform::SubChars(key, 6, 8) + "20" + platform::SubChars(key, 2, 2) + platform::SubChars(identifier, 2, 4);
}

std::string Hash(const std::string& text) {
    try {
        // The text is hashed in Windows-1252, not UTF-8: the two differ in bytes, and so in hash,
        // as soon as a character is outside ASCII.
        return platform::ToHex(platform::Sha1(platform::Utf8ToWindows1252(text)));
    } catch (const std::exception&) {
        throw std::runtime_error("Erro ao calcular Hash do QR-Code");
    }
}

} // namespace

std::string NFCeQRCodeURL(const InstallationSettings& installation, const QRCodeParameters& note) {
    // Encodes the characters of the text, so "2015" becomes "32303135". Paraná gets lower-case
    // digits in dhEmi and digVal only; the final hash does not pass through here.
    const auto hex = [&](const std::string& text) {
        const std::string digits = platform::ToHex(text);
        return note.stateCode == kParana ? platform::ToLower(digits) : digits;
    };
    const std::string key = core::DFeUtil::DigitsOnly(note.accessKey);
    const std::string issued =
        core::DateTimeToXmlText(note.issued) + core::UTCOffsetForUF(core::UFCodeToSigla(note.stateCode), note.issued);
    // The hash covers this exact string, so the order, the names and the number formats all count.
    // Without a recipient the whole cDest parameter disappears, name included, and idToken goes in
    // as given, without the padding Secret applies.
    const std::string parameters = fmt::format(
        "chNFe={}&nVersao=100&tpAmb={}{}&dhEmi={}&vNF={}&vICMS={}&digVal={}&cIdToken={}", key,
        core::TipoAmbienteToCode(note.environment), note.recipient.empty() ? "" : "&cDest=" + note.recipient,
        hex(issued), note.vNF.ToText(2), note.vICMS.ToText(2), hex(note.digestValue), note.idToken);
    // The secret follows the last parameter with no separator. The same string must be shown and
    // hashed, or the hash would no longer match the address.
    return fmt::format("{}?{}&cHashQRCode={}", BaseAddress(installation, note), parameters,
                       Hash(parameters + Secret(note, key)));
}

} // namespace emissor::sefaz::NotaUtil
