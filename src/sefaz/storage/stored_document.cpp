#include "sefaz/storage/stored_document.h"

#include "core/dfe_util.h"
#include "core/digits.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

#include "core/proc_dfe.h"
#include "core/xml/xml_group.h"
#include "core/xml/xml_text.h"
#include "platform/security/plain_xml.h"
#include "platform/security/xml_encoding.h"

#include <algorithm>

namespace emissor::sefaz {

namespace {

constexpr std::string_view kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

/// The protocol after a document in its wrapper, as the parser reads it: that is how the document is judged when it is
/// loaded, so a protocol under a prefix, or a field with a comment, a CDATA section or a reference in it, is the proof
/// that the desk recorded, and no copy with less may take its place. Read from the wrapper's start tag and what follows
/// the document, so that the wrapper's declarations hold; a text that the parser cannot read is searched as written.
struct Proof {
    std::string_view protocol;
    std::string digest;
};

Proof ProofIn(const CutElement& wrapper, std::size_t documentEnd, const StoredKind& kind) {
    const std::string_view tail = wrapper.text.substr(documentEnd - wrapper.begin);
    const auto isReal = [&](std::string_view number, int status) {
        return IsRealProtocol(number, status) && (!kind.ownStatus || kind.ownStatus(status));
    };
    try {
        const std::size_t startTag = wrapper.content.data() - wrapper.text.data();
        const platform::XmlDocument parsed(std::string(wrapper.text.substr(0, startTag)).append(tail));
        const std::string_view namespaces[] = {platform::RootNamespace(parsed), kSignatureNamespace};
        const core::XmlGroup root(platform::PlainText(parsed, namespaces), core::XmlGroup::Reading::Plain);
        const std::vector<core::XmlGroup> children = root.Children();
        const auto protocol =
            std::ranges::find(children, std::string_view(kind.protocol), [](const auto& g) { return g.Name(); });
        if (protocol == children.end())
            return {};
        // The fields stand in the protocol's group of information (infProt, infEvento ...), or in the protocol itself.
        const std::vector<core::XmlGroup> groups = protocol->Children();
        const bool inGroup = !groups.empty() && !groups.front().Children().empty();
        const core::XmlGroup fields = inGroup ? groups.front() : *protocol;
        if (!isReal(fields.ReadText(kind.protocolNumber), core::ReadStatus(fields)))
            return {};
        const auto bytes = FindElement(tail, kind.protocol, 0, NameMatch::Loose);
        return {bytes ? bytes->text : tail, fields.ReadText("digVal")};
    } catch (const platform::EXmlError&) {
        const std::string_view protocol = ElementText(tail, kind.protocol);
        const int status = core::StatusCode(core::UnescapeXmlText(ElementValue(protocol, "cStat"))).value_or(0);
        if (!isReal(ElementValue(protocol, kind.protocolNumber), status))
            return {};
        return {protocol, core::UnescapeXmlText(ElementValue(protocol, "digVal"))};
    }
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
            Proof proof = ProofIn(*wrapper, element->End(), kind);
            document.proof = proof.protocol;
            document.proofDigest = std::move(proof.digest);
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

bool IsProtocolNumber(std::string_view number) {
    return number.size() == 15 && core::IsAllDigits(number);
}

std::string ReadStoredText(std::string_view path) {
    return platform::DecodeXmlFile(platform::ReadFile(path));
}

} // namespace emissor::sefaz
