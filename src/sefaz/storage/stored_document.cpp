#include "sefaz/storage/stored_document.h"

#include "core/dfe_util.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

namespace emissor::sefaz {

namespace {

std::string_view ProofIn(std::string_view text, const StoredKind& kind) {
    const std::string_view protocol = ElementText(text, kind.protocol);
    const auto status = platform::ParseInteger(ElementValue(protocol, "cStat")).value_or(0);
    const bool isReal = IsRealProtocol(ElementValue(protocol, kind.protocolNumber), static_cast<int>(status));
    const bool isOwn = !kind.ownStatus || kind.ownStatus(static_cast<int>(status));
    return isReal && isOwn ? protocol : std::string_view();
}

/// The signature closes a document, so looking for it from the end spares reading all the items.
std::string_view SignatureValueOf(std::string_view element, std::string_view name) {
    const std::size_t signedInfo = element.rfind("CanonicalizationMethod ");
    return ElementValue(signedInfo == std::string_view::npos ? element : element.substr(signedInfo), name);
}

} // namespace

std::string StoredDocument::Key() const {
    return core::DFeUtil::DigitsOnly(AttributeText(element, "Id"));
}

bool StoredDocument::IsSigned() const {
    return !SignatureValueOf(element, "SignatureValue").empty();
}

std::string_view StoredDocument::Digest() const {
    return SignatureValueOf(element, "DigestValue");
}

std::vector<StoredDocument> SplitDocuments(std::string_view text, const StoredKind& kind) {
    std::vector<StoredDocument> documents;
    for (std::size_t from = 0; const auto element = FindElement(text, kind.document, from);) {
        StoredDocument document{element->begin, element->text, element->text, {}};

        // A wrapper belongs to a document only when it closes before the next one starts.
        const auto next = FindElement(text, kind.document, element->End());
        const auto wrapper = FindElement(text.substr(0, next ? next->begin : text.size()), kind.wrapper, from);
        if (wrapper && wrapper->begin < element->begin && wrapper->End() > element->End()) {
            document.begin = wrapper->begin;
            document.text = wrapper->text;
            document.proof = ProofIn(text.substr(element->End(), wrapper->End() - element->End()), kind);
        }
        from = document.begin + document.text.size();
        documents.push_back(document);
    }
    return documents;
}

bool IsRealProtocol(std::string_view number, int status) {
    constexpr int kFirstRejection = 200;
    const bool isDenial = status >= 301 && status <= 303;
    return !number.empty() && (status < kFirstRejection || isDenial);
}

std::string ReadStoredText(std::string_view path) {
    std::string text = platform::DecodeStoredText(platform::ReadFile(path));
    if (text.starts_with("<?xml")) {
        const std::string_view encoding =
            AttributeValue(std::string_view(text).substr(0, text.find('>') + 1), "encoding");
        if (!encoding.empty() && !platform::EqualsNoCase(encoding, "UTF-8"))
            text.replace(encoding.data() - text.data(), encoding.size(), "UTF-8");
    }
    return text;
}

} // namespace emissor::sefaz
