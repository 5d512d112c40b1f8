#include "sefaz/documents/fiscal_document.h"

#include "core/access_key.h"
#include "core/dfe_util.h"
#include "core/digits.h"
#include "core/xml/xml_group.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sefaz/documents/plain_reading.h"
#include "sefaz/documents/signer_check.h"
#include "sefaz/signing.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {

namespace {

std::string WithoutSignature(std::string_view element) {
    std::string text(element);
    if (const auto signature = FindElement(element, "Signature"))
        text.erase(signature->begin, signature->text.size());
    return text;
}

/// A root element may have inherited its namespace from a wrapper. Naming it changes nothing that is signed.
std::string StandingAlone(std::string element, const core::ProcNames& names) {
    if (AttributeValue(std::string_view(element).substr(0, element.find('>') + 1), "xmlns").empty())
        element.insert(1 + names.document.size(), fmt::format(R"( xmlns="{}")", names.xmlns));
    return element;
}

/// The key's fields as the document's plain text holds them, which every other reader reads: digits alone, filled
/// with zeros to their place, or else as they stand, which no key holds. A CPF is filled as the key builder fills it.
core::AccessKeyTexts WrittenKeyFields(const core::XmlGroup& root, const DocumentFamily& family,
                                      const core::AccessKeyNames& names) {
    const core::XmlGroup document = root.Name() == family.names.proc ? root.Find(family.names.document) : root;
    const core::XmlGroup element = document.Find(family.Element("inf"));
    const core::XmlGroup ide = element.Find("ide");
    const auto number = [&](std::string_view field, std::size_t width) {
        std::string text = ide.ReadText(field);
        if (!text.empty() && text.size() < width && core::IsAllDigits(text))
            text.insert(0, width - text.size(), '0');
        return text;
    };
    // "2015-06-09", with the time of day where the layout gives one.
    const std::string issued = ide.ReadText(names.date);
    const bool isDate = issued.size() >= 7 && issued[4] == '-' && core::IsAllDigits(issued.substr(0, 4)) &&
                        core::IsAllDigits(issued.substr(5, 2));
    std::string issuer = element.Find("emit").ReadText(names.issuer);
    if (names.issuer == "CPF" && issuer.size() == 11 && core::IsAllDigits(issuer))
        issuer.append(3, '0');
    return {.cUF = number("cUF", 2),
            .yearMonth = isDate ? issued.substr(2, 2) + issued.substr(5, 2) : issued,
            .issuer = std::move(issuer),
            .model = number("mod", 2),
            .series = number("serie", 3),
            .number = number(names.number, 9),
            .emissionForm = ide.ReadText("tpEmis"),
            .code = number(names.code, 8),
            .checkDigit = ide.ReadText("cDV")};
}

} // namespace

std::string FiscalDocument::Id() const {
    return IsSigned() ? AttributeText(signedText_, "Id") : ModelId();
}

std::string FiscalDocument::IdWithoutPrefix() const {
    const std::string id = Id();
    const std::string_view prefix = Settings().family.names.document;
    return platform::EqualsNoCase(id.substr(0, prefix.size()), prefix) ? id.substr(prefix.size()) : id;
}

std::string FiscalDocument::Key() const {
    return core::DFeUtil::DigitsOnly(Id());
}

std::string FiscalDocument::GetXmlText() {
    return IsSigned() ? finalText_ : WriteModel().xml;
}

core::XmlGroup FiscalDocument::PlainXmlReading() {
    if (IsSigned() && reading_)
        return reading_;
    return PlainReading(GetXmlText(), Settings().family);
}

std::string FiscalDocument::RootElement() {
    return IsSigned() ? signedText_ : std::string(ElementText(WriteModel().xml, Settings().family.names.document));
}

void FiscalDocument::Sign() {
    const SharedSettings settings = Settings();
    const std::string_view root = settings.family.names.document;

    const Written written = WriteModel();
    Alerts = written.alerts;
    XML = SignDocument(WithoutSignature(ElementText(written.xml, root)), fmt::format("</{}>", root),
                       *settings.Certificados.FindCertificate(), settings.family.raise);

    if (XML != signedText_) {
        // What the authority said of the former text says nothing of this one.
        if (IsSigned()) {
            Confirmed = false;
            Protocol().CopyTo(ModelProtocol());
        }
        finalText_ = signedText_ = XML;
        reading_ = {};
    }

    const std::string_view signatureText = std::string_view(XML).substr(XML.rfind("<Signature "));
    core::TSignature& signature = ModelSignature();
    signature.URI = AttributeValue(signatureText, "URI");
    signature.DigestValue = ElementValue(signatureText, "DigestValue");
    signature.SignatureValue = ElementValue(signatureText, "SignatureValue");
    signature.X509Certificate = ElementValue(signatureText, "X509Certificate");

    if (settings.Geral.Salvar)
        SaveSigned(PathIn(settings.Geral.GetPathSalvar(), settings.family.FileSuffix()), finalText_);
    if (!platform::TrimmedView(FileName).empty())
        SaveSigned(FileName, finalText_);
}

void FiscalDocument::Validate() {
    if (!IsSigned())
        Sign();

    const SharedSettings settings = Settings();
    std::string message;
    if (PassesSchema(StandingAlone(signedText_, settings.family.names), message))
        return;
    const std::string heading = fmt::format("{}{}\r\n{}", settings.family.validationHeading, Number(), Alerts);
    FullValidationError = heading + message;
    ValidationError = settings.Geral.ExibirErroSchema ? FullValidationError : heading;
    settings.family.raise(ValidationError);
}

void FiscalDocument::RegenerateXml() {
    Written written = IsSigned() ? Written{finalText_, ModelAlerts()} : WriteModel();
    XML = std::move(written.xml);
    Alerts = std::move(written.alerts);
}

void FiscalDocument::Load(const LoadedDocument& document) {
    XML = document.declaration + document.text;
    ReadModel(document.reading);
    const StoredDocument stored{.text = document.text, .element = document.element};
    signedText_ = stored.IsSigned() ? document.element : std::string();
    finalText_ = XML;
    reading_ = document.reading;
}

bool FiscalDocument::SaveToFile(std::string fileName) {
    const SharedSettings settings = Settings();
    const std::string text = GetXmlText();
    if (platform::TrimmedView(fileName).empty())
        fileName = PathIn(settings.Geral.GetPathSalvar(), DefaultFileSuffix());
    if (const std::string folder = platform::FolderOf(fileName); folder.empty() || !platform::FolderExists(folder))
        settings.family.raise("Caminho Inválido: " + fileName);

    if (!settings.family.Store().Save(fileName, text))
        return false;
    FileName = fileName;
    return true;
}

std::string FiscalDocument::PathIn(std::string_view folder, std::string_view suffix) const {
    return Settings().family.Store().PathOf(folder, IdWithoutPrefix(), suffix);
}

void FiscalDocument::CheckAuthenticity() const {
    const DocumentFamily& family = Settings().family;
    const std::string key = Key();
    int digit = -1;
    if (key.size() != 44 || !core::AccessKeyCheckDigit(digit, std::string_view(key).substr(0, 43)) ||
        digit != key.back() - '0')
        family.raise(fmt::format("A chave {} não é válida: o dígito verificador não confere.", key));
    if (!IsSigned())
        family.raise(fmt::format("O documento {} não está assinado.", key));
    // As the authority refuses it: a document signed under another's key would take that document's record. Its fields
    // as the file holds them, which every reader reads, and as the model holds them, which is recorded.
    const core::XmlGroup root = reading_ ? reading_ : PlainReading(finalText_, family);
    const KeyFields made = ModelKeyFields();
    for (const core::AccessKeyTexts& fields :
         {WrittenKeyFields(root, family, made.names), core::KeyTextsOf(made.values, made.checkDigit)})
        if (const auto differs = core::FirstFieldOutsideKey(key, fields, made.names))
            family.raise(fmt::format("A chave {} não é a dos campos do documento: o campo {} dá {}, e a chave traz {}.",
                                     key, differs->field, differs->inFields, differs->inKey));

    const std::string signedElement = "inf" + std::string(family.names.document);
    std::string digest;
    try {
        const platform::SignedElement signedBy = platform::VerifyEnveloped(platform::XmlDocument(finalText_));
        // A second element of that name could be the one read, while the signature holds for the other.
        if (signedBy.name != signedElement || signedBy.id != Id() || signedBy.namesakes != 1)
            family.raise(
                fmt::format("A assinatura digital do documento {} não é a do seu elemento {}.", key, signedElement));
        digest = signedBy.digest;
        CheckSigner({.certificate = signedBy.signer, .emitter = ModelEmitter(), .issued = ModelIssued()},
                    Settings().Certificados.TrustedRoots, key, family.raise);
    } catch (const platform::EXmlError& error) {
        family.raise(fmt::format("A assinatura digital do documento {} não confere: {}", key, error.what()));
    }

    // The protocol is judged as it is read and recorded: in the parser's reading, where ReadDocumentFile has left it
    // alone in the wrapper, after the document, with each of its fields once.
    const core::XmlGroup protocol =
        root.Name() == family.names.proc ? root.Find(family.Element("prot")) : core::XmlGroup();
    if (!protocol)
        return;
    const core::XmlGroup fields = protocol.Find("infProt");
    const std::string number = fields.ReadText("nProt");
    // Read as it stands: the digits of another text are no code.
    const std::string statusText = fields.ReadText("cStat");
    const int status = core::StatusCode(statusText).value_or(0);
    if (family.ownProtocolStatus && !family.ownProtocolStatus(status))
        family.raise(fmt::format("O protocolo {} do documento {} não é de autorização, denegação ou cancelamento "
                                 "(cStat {}).",
                                 number, key, statusText));
    // The number that the row and the print keep as the authority's: fifteen digits, as the layout gives it, and
    // never empty, which would record an authorisation of no protocol.
    if (number.size() != 15 || core::DFeUtil::DigitsOnly(number) != number)
        family.raise(fmt::format("O protocolo do documento {} traz o número \"{}\", que não é um número de protocolo "
                                 "(15 algarismos).",
                                 key, number));
    if (const std::string reason = fields.ReadText("xMotivo"); !core::ReasonAgreesWithStatus(status, reason))
        family.raise(fmt::format("O protocolo {} do documento {} traz o código {} com o motivo \"{}\", que não dizem "
                                 "o mesmo.",
                                 number, key, status, reason));
    // The authority of one environment does not authorise a document written for the other; and every protocol names
    // its environment, which the record and the print would otherwise take for production.
    const core::XmlGroup document = root.Find(family.names.document).Find(signedElement).Find("ide");
    if (const std::string environment = fields.ReadText("tpAmb"); environment.empty())
        family.raise(fmt::format("O protocolo {} do documento {} não diz de que ambiente é.", number, key));
    else if (environment != document.ReadText("tpAmb"))
        family.raise(fmt::format("O protocolo {} é do ambiente {}, e o documento {} é do ambiente {}.", number,
                                 environment, key, document.ReadText("tpAmb")));
    if (const std::string named = core::DFeUtil::DigitsOnly(fields.ReadText(family.Element("ch"))); named != key)
        family.raise(fmt::format("O protocolo {} é da chave {}, não do documento {}.", number, named, key));
    // The digest of the signature that holds, not of another Signature element in the text: a protocol of another
    // signing of the key would otherwise pass for this text's.
    if (fields.ReadText("digVal") != digest)
        family.raise(fmt::format("O protocolo {} não traz o DigestValue da assinatura do documento {}.", number, key));
}

void FiscalDocument::CheckDigest(const Protocol& protocol) const {
    const SharedSettings settings = Settings();
    if (settings.Geral.ValidarDigest && !protocol.Covers(signedText_))
        settings.family.raise(fmt::format("DigestValue do documento {} não confere.", Key()));
}

void FiscalDocument::ApplyProtocol(const Protocol& protocol) {
    // Recorded, printed and joined to the signed text, it would stand as a proof it is not, and the stored file would
    // be refused when it is read again. The authority may hold the document all the same: only its word tells.
    const SharedSettings settings = Settings();
    if (const std::string flaw = protocol.Flaw(settings.WebServices.Ambiente()); !flaw.empty()) {
        Confirmed = false;
        Message = fmt::format("{}\r\n{}", flaw, settings.family.lostAnswerAdvice);
        owner_.Log("AVISO: " + flaw);
        return;
    }
    Confirmed = protocol.Authorises();
    Message = protocol.xMotivo;
    protocol.CopyTo(ModelProtocol());

    if (protocol.IsReal() && !Join(protocol)) {
        owner_.Log(fmt::format("AVISO: Nenhum XML assinado do documento {} corresponde ao protocolo {}. "
                               "Os arquivos não foram alterados.",
                               Key(), protocol.nProt));
        return;
    }
    SaveArchiveCopy();
}

void FiscalDocument::SaveArchiveCopy() {
    if (const SharedSettings settings = Settings(); settings.Arquivos.Salvar)
        if (const auto folder = ArchiveFolder())
            SaveToFile(PathIn(*folder, settings.family.FileSuffix()));
}

bool FiscalDocument::Join(const Protocol& protocol) {
    const DocumentFamily& family = Settings().family;
    const std::string signedText = SignedTextFor(protocol);
    if (signedText.empty())
        return false;

    finalText_ = protocol.JoinedTo(signedText, family.names);
    reading_ = {};
    if (signedText != signedText_) {
        XML = signedText_ = signedText;
        reading_ = PlainReading(finalText_, family);
        ReadModel(reading_);
        protocol.CopyTo(ModelProtocol());
    }
    for (const std::string& path : OwnFiles())
        SaveSigned(path, finalText_);
    return true;
}

std::string FiscalDocument::SignedTextFor(const Protocol& protocol) const {
    if (IsSigned() && protocol.Covers(signedText_))
        return signedText_;
    for (const std::string& path : OwnFiles())
        if (std::string found = Settings().family.Store().FindSigned(path, Key(), protocol.digVal); !found.empty())
            return found;
    return {};
}

std::vector<std::string> FiscalDocument::OwnFiles() const {
    const SharedSettings settings = Settings();
    const bool hasFile = !platform::TrimmedView(FileName).empty();
    std::vector<std::string> paths;
    // The save folder comes first: that is where the desk looks for the document.
    if (CanNameFile(IdWithoutPrefix())) {
        const std::string saved = PathIn(settings.Geral.GetPathSalvar(), settings.family.FileSuffix());
        if (saved != FileName && ((!hasFile && settings.Geral.Salvar) || platform::FileExists(saved)))
            paths.push_back(saved);
    }
    if (hasFile)
        paths.push_back(FileName);
    return paths;
}

void FiscalDocument::SaveSigned(const std::string& path, const std::string& text) const {
    if (!Settings().family.Store().Save(path, text + "\r\n"))
        owner_.Log(fmt::format("AVISO: O arquivo {} guarda outro documento ou protocolo e não foi alterado.", path));
}

} // namespace emissor::sefaz
