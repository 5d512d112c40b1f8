/*
 * Reads a protocol into fields, writes it back as an element and joins it with the signed
 * document. BuildFromFiles runs the whole path: Start clears the generator, Load and
 * FindSignedElement yield the document and its key, one of the three ProtocolFrom methods yields
 * the protocol, and Finish puts both into one root. Failures are not returned step by step but
 * gathered in Gerador.ListaDeAlertas, and Finish writes text only if that list is still empty.
 * Every path that yields an empty protocol must therefore have left an alert.
 */
#include "core/proc_dfe.h"

#include "core/digits.h"
#include "core/states.h"
#include "core/xml/xml_group.h"
#include "core/xml/xml_text.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::core {
namespace {

constexpr std::string_view kFileNotFound = "Arquivo não encontrado";
constexpr std::string_view kEitherAnswer = "RECIBO/SITUAÇÃO";

// Everything is kept as text so that values from an answer can be passed on unconverted, for
// example a time with the offset it came with. ProtocolElement fills this by position, so the
// order of the members matters.
struct ProtocolTexts {
    std::string tpAmb, verAplic, key, dhRecbto, nProt, digVal, cStat, xMotivo;
};

std::string KeyTag(const ProcNames& names) {
    return fmt::format("ch{}", names.document);
}

/// Some authorities give the number as it stands in the Id attribute.
std::string_view WithoutIdPrefix(std::string_view number) {
    // Trims first, so that blanks in front do not hide the prefix. The result is a view into the
    // caller's text and lives no longer than that text.
    number = platform::TrimmedView(number);
    return number.starts_with("ID") ? number.substr(2) : number;
}

// Accepts "135" and "ID135" but not an empty text or "000": at least one digit other than zero is
// needed, so a placeholder of zeros is no protocol.
bool IsProtocolNumber(std::string_view text) {
    const std::string_view number = WithoutIdPrefix(text);
    return IsAllDigits(number) && number.find_first_not_of('0') != std::string_view::npos;
}

std::string Escaped(std::string_view value) {
    return FilterXmlText(false, value, false);
}

// Expects plain texts and escapes them itself. The fields are joined in the fixed sequence of the
// layout.
std::string ToElement(const ProcNames& names, std::string_view versao, const ProtocolTexts& texts, bool withId) {
    const auto field = [](std::string_view tag, std::string_view value) {
        return fmt::format("<{0}>{1}</{0}>", tag, Escaped(value));
    };
    // The prefix is taken off once and added back only in the attribute: "ID135" and "135" both
    // give Id="ID135" and an nProt of 135.
    const std::string_view number = WithoutIdPrefix(texts.nProt);
    const std::string id = withId ? fmt::format(R"( Id="ID{}")", Escaped(number)) : "";
    const std::string fields = field("tpAmb", texts.tpAmb) + field("verAplic", texts.verAplic) +
                               field(KeyTag(names), texts.key) + field("dhRecbto", texts.dhRecbto) +
                               field("nProt", number) + field("digVal", texts.digVal) + field("cStat", texts.cStat) +
                               field("xMotivo", texts.xMotivo);
    return fmt::format(R"(<prot{0} versao="{1}"><infProt{2}>{3}</infProt></prot{0}>)", names.document, Escaped(versao),
                       id, fields);
}

/// A note cancelled by an event has no infCanc: its answer holds only the protocol that had authorised it.
XmlGroup ProtocolPart(const XmlGroup& answer) {
    const int status = answer.ReadInteger("cStat");
    const bool cancelled = status == 101 || status == 151 || status == 155;
    // An empty group converts to false, so an answer that is not cancelled, or is cancelled
    // without infCanc, falls through to infProt.
    const XmlGroup cancellation = cancelled ? answer.Find("infCanc") : XmlGroup();
    return cancellation ? cancellation : answer.Find("infProt");
}

} // namespace

std::optional<int> StatusCode(std::string_view text) {
    constexpr std::size_t kDigits = 3;
    if (text.size() != kDigits || !IsAllDigits(text))
        return std::nullopt;
    // The length and digit tests above make the three indexes valid; "150" gives 1 * 100 + 5 * 10
    // + 0.
    return (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
}

int ReadStatus(const XmlGroup& fields) {
    // A missing field, a malformed one and "000" all end as 0, so 0 cannot tell them apart.
    return StatusCode(fields.ReadText("cStat")).value_or(0);
}

ReasonWords WordsOfReason(std::string_view reason) {
    // Case and accents are removed from the reason only, so the words searched for below must be
    // written in lower case and without accents.
    const std::string words = platform::ToLower(platform::WithoutAccents(reason));
    // The order decides when several words occur: "Cancelamento autorizado" is a cancellation, not
    // an authorisation.
    if (platform::Contains(words, "cancelamento"))
        return ReasonWords::Cancelled;
    if (platform::Contains(words, "rejeicao"))
        return ReasonWords::Rejected;
    return platform::Contains(words, "autorizado") ? ReasonWords::Authorised : ReasonWords::Other;
}

bool ReasonAgreesWithStatus(int status, std::string_view reason) {
    const ReasonWords words = WordsOfReason(reason);
    switch (status) {
    case 100:
    case 150:
        return words == ReasonWords::Authorised;
    case 101:
    case 151:
    case 155:
        return words == ReasonWords::Cancelled;
    case 110:
    case 301:
    case 302:
        // A denial has no word of its own in ReasonWords, so it must come out as Other: status 302
        // with "Uso denegado" agrees, with "Autorizado o uso" it does not.
        return words == ReasonWords::Other;
    default:
        return true;
    }
}

void TProcDFe::ReadProtocol(std::string_view element) {
    ReadProtocol(XmlGroup(std::string(element)));
}

// Overwrites all eight fields, including those the group lacks, so nothing of an earlier protocol
// stays behind. Versao is not touched.
void TProcDFe::ReadProtocol(const XmlGroup& protocol) {
    tpAmb = CodeToTipoAmbiente(protocol.ReadText("tpAmb"));
    verAplic = protocol.ReadText("verAplic");
    Key() = protocol.ReadText(KeyTag(*names_));
    dhRecbto = protocol.ReadDateTime("dhRecbto");
    nProt = protocol.ReadText("nProt");
    digVal = protocol.ReadText("digVal");
    cStat = ReadStatus(protocol);
    xMotivo = protocol.ReadText("xMotivo");
}

std::string TProcDFe::ProtocolElement(std::string_view versao, int cUF, bool withId) {
    std::string received = DateTimeToXmlText(dhRecbto);
    // A TDateTime goes out without an offset, which layouts from 3.00 on demand; "2.00" leaves the
    // time bare, "3.10" appends the offset valid in that state at that moment.
    if (ParseFloat(versao) >= 3.0)
        received += UTCOffsetForUF(UFCodeToSigla(cUF), dhRecbto);
    const ProtocolTexts texts{TipoAmbienteToCode(tpAmb), verAplic, Key(), received, nProt, digVal,
                              std::to_string(cStat),     xMotivo};
    return ToElement(*names_, versao, texts, withId);
}

bool TProcDFe::BuildFromFiles(const std::string& documentPath, const std::string& receiptPath,
                              const std::string& situationPath) {
    Start();
    // A missing document goes on as an empty text instead of ending the run, so that problems with
    // the answer file are reported in the same pass.
    const SignedElement document = FindSignedElement(Load(documentPath, "XR04", names_->fileAlertTag).value_or(""));
    std::string protocol;
    if (receiptPath.empty() && situationPath.empty()) {
        protocol = ProtocolFromFields(document.key);
    } else if (situationPath.empty()) {
        // If the file is missing, Load has already left the alert and the empty protocol needs no
        // second one.
        if (const auto answer = Load(receiptPath, "XR06", "PROTOCOLO"))
            protocol = ProtocolFromReceipt(document.key, *answer);
    } else if (receiptPath.empty()) {
        if (const auto answer = Load(situationPath, "XR06", "SITUAÇÃO"))
            protocol = ProtocolFromSituation(document.key, *answer);
    } else {
        AlertNoProtocol();
    }
    return Finish(document, protocol);
}

// Alerts left from an earlier build would make Finish refuse a good one, and old text would stay
// in front of the new.
void TProcDFe::Start() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    Gerador.OpenTagPath.clear();
}

std::optional<std::string> TProcDFe::Load(const std::string& path, std::string_view alertId,
                                          std::string_view alertTag) {
    if (platform::FileExists(path))
        return platform::ReadFile(path);
    Gerador.AddAlert(alertId, alertTag, alertTag, kFileNotFound);
    return std::nullopt;
}

TProcDFe::SignedElement TProcDFe::FindSignedElement(std::string_view document) {
    const XmlGroup element = XmlGroup(platform::DecodeStoredText(document)).Find(names_->document);
    const std::string id = element.ReadAttribute("Id");
    // The key is what follows the document's name in the Id, so "NFe35..." gives "35...". An Id
    // with another start gives no key and raises the alert below.
    const std::string key = id.starts_with(names_->document) ? platform::Trim(id.substr(names_->document.size())) : "";
    if (key.empty())
        Gerador.AddAlert("XR01", fmt::format("ID/{}", names_->fileAlertTag), names_->keyDescription, kAlertMissing);
    // The element is copied as it stands, since a rewritten one might no longer match its
    // signature.
    return {std::string(element.Text()), key};
}

std::string TProcDFe::ProtocolFromFields(const std::string& key) {
    if (key.empty() && nProt.empty()) {
        Gerador.AddAlert("XR06", kEitherAnswer, kEitherAnswer, kFileNotFound);
        return {};
    }
    // Must be worked out before Key() is overwritten below, or the two keys would always agree. An
    // empty Key() is no conflict: the fields then take the document's key.
    const bool ofAnotherDocument = !key.empty() && !Key().empty() && KeepDigits(Key()) != key;
    if (ofAnotherDocument || !IsProtocolNumber(nProt)) {
        AlertNoProtocol();
        return {};
    }
    // No alert is needed here, because FindSignedElement has already reported the missing key.
    if (key.empty())
        return {};
    Key() = key;
    // The first two digits of an access key are the code of the issuing state, which
    // ProtocolElement needs for the offset: "35..." gives 35.
    return ProtocolElement(Versao, DigitsAt(key, 0, 2).value_or(0), names_->identifiesProtocol);
}

std::string TProcDFe::ProtocolFromReceipt(const std::string& key, std::string_view answer) {
    Key() = key;
    const auto protocols =
        XmlGroup(platform::DecodeStoredText(answer)).FindAll(fmt::format("prot{}", names_->document));
    // A receipt can answer for a whole batch, so the first protocol with this key and a real
    // number is taken and returned verbatim. Of the protocol's fields only Key() and nProt are
    // updated.
    for (const XmlGroup& protocol : protocols)
        if (protocol.ReadText(KeyTag(*names_)) == key && IsProtocolNumber(protocol.ReadText("nProt"))) {
            nProt = protocol.ReadText("nProt");
            return std::string(protocol.Text());
        }
    // One alert per protocol that did not fit, and at least one: three foreign protocols give
    // three alerts, a receipt without any gives one.
    for (std::size_t i = 0; i < std::max<std::size_t>(protocols.size(), 1); ++i)
        AlertNoProtocol();
    return {};
}

std::string TProcDFe::ProtocolFromSituation(const std::string& key, std::string_view answer) {
    Key() = key;
    const XmlGroup situation(platform::DecodeStoredText(answer));
    const XmlGroup protocol = ProtocolPart(situation);
    const std::string keyTag = KeyTag(*names_);
    // The key is taken from the protocol part if it stands there and otherwise from the answer
    // around it.
    const XmlGroup& keyHolder = protocol.ReadRaw(keyTag).empty() ? situation : protocol;
    // A closed manifest is answered with the closing's status, which is no word on its authorisation.
    constexpr int kClosed = 132;
    const XmlGroup& verdictHolder = situation.ReadInteger("cStat") == kClosed ? protocol : situation;
    const ProtocolTexts texts{
        .tpAmb = situation.ReadText("tpAmb"),
        .verAplic = situation.ReadText("verAplic"),
        .key = keyHolder.ReadText(keyTag),
        .dhRecbto = protocol.ReadText("dhRecbto"),
        .nProt = protocol.ReadText("nProt"),
        .digVal = situation.ReadText("digVal"),
        .cStat = verdictHolder.ReadText("cStat"),
        .xMotivo = verdictHolder.ReadText("xMotivo"),
    };
    // Only the key and the number decide whether the protocol is accepted; the status is copied
    // but not judged.
    if (texts.key != key || !IsProtocolNumber(texts.nProt)) {
        AlertNoProtocol();
        return {};
    }
    return ToElement(*names_, Versao, texts, names_->identifiesProtocol);
}

void TProcDFe::AlertNoProtocol() {
    Gerador.AddAlert("XR01", fmt::format("PROTOCOLO/{}", names_->document), "Numero do protocolo", kAlertMissing);
}

// Returns false with nothing written if any earlier step left an alert, whatever the protocol
// holds.
bool TProcDFe::Finish(const SignedElement& document, std::string_view protocol) {
    if (!Gerador.ListaDeAlertas.empty())
        return false;
    Gerador.WriteGroupTag(kXmlDeclarationTag, {}, false);
    Gerador.WriteGroupTag(fmt::format(R"({} versao="{}" xmlns="{}")", names_->proc, Escaped(Versao), names_->xmlns));
    // Both parts are finished XML by now; escaping them again would turn their tags into text.
    Gerador.AppendRaw(document.text);
    Gerador.AppendRaw(protocol);
    Gerador.WriteGroupTag(fmt::format("/{}", names_->proc));
    return true;
}

} // namespace emissor::core
