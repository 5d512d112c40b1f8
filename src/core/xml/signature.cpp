/*
 * Writes the Signature element tag by tag through the writer, reads its values back from a signed
 * document, and decides by the values present whether the element is wanted. WriteTemplate clears
 * the writer's text and path but not its alerts, so an alert from before the call also makes it
 * return false.
 */
#include "core/xml/signature.h"

#include "core/xml/xml_text.h"

#include <fmt/core.h>

#include <limits>

namespace emissor::core {
namespace {

constexpr std::string_view kNamespace = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kCanonicalXml = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

/// A self-closing element counts as an open group, so the tag after each one steps a level back.
constexpr const char* kTagsAfterSelfClosing =
    R"(|Reference URI|SignatureMethod|Transform Algorithm="http://www.w3.org/TR|/Transforms|/Reference|)";

/// Real certificates run to a few thousand characters, and the schema sets no limit.
constexpr int kAnySize = std::numeric_limits<int>::max();

} // namespace

bool TSignature::WriteTemplate() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.OpenTagPath.clear();
    // Empty values then get a start and an end tag, so an unsigned template has a place for each
    // of them.
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    // Counted from level 0, CanonicalizationMethod is written at 2 and raises the level to 3, and
    // SignatureMethod steps back to 2. /Transforms steps back twice, from 5 to 3: once for closing
    // and once for the Transform before it.
    Gerador.IndentCorrectionList = kTagsAfterSelfClosing;

    Gerador.WriteGroupTag(fmt::format(R"(Signature xmlns="{}")", kNamespace));
    Gerador.WriteGroupTag("SignedInfo");
    Gerador.WriteGroupTag(fmt::format(R"(CanonicalizationMethod Algorithm="{}"/)", kCanonicalXml));
    Gerador.WriteGroupTag(fmt::format(R"(SignatureMethod Algorithm="{}rsa-sha1"/)", kNamespace));
    Gerador.WriteGroupTag(fmt::format(R"(Reference URI="#{}{}")", idPrefix_, FilterXmlText(false, URI, false)));
    Gerador.WriteGroupTag("Transforms");
    Gerador.WriteGroupTag(fmt::format(R"(Transform Algorithm="{}enveloped-signature"/)", kNamespace));
    Gerador.WriteGroupTag(fmt::format(R"(Transform Algorithm="{}"/)", kCanonicalXml));
    Gerador.WriteGroupTag("/Transforms");
    Gerador.WriteGroupTag(fmt::format(R"(DigestMethod Algorithm="{}sha1"/)", kNamespace));
    // Occurrence 1 with minimum 0 writes the element even when it is empty, and without an alert.
    Gerador.WriteField(fkText, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value");
    Gerador.WriteGroupTag("/Reference");
    Gerador.WriteGroupTag("/SignedInfo");
    Gerador.WriteField(fkText, "XS18", "SignatureValue", 0, 999, 1, SignatureValue, "Signature Value");
    Gerador.WriteGroupTag("KeyInfo");
    Gerador.WriteGroupTag("X509Data");
    Gerador.WriteField(fkText, "XS21", "X509Certificate", 0, kAnySize, 1, X509Certificate, "X509 Certificate");
    Gerador.WriteGroupTag("/X509Data");
    Gerador.WriteGroupTag("/KeyInfo");
    Gerador.WriteGroupTag("/Signature");
    return Gerador.ListaDeAlertas.empty();
}

bool WantsSignature(TTagAssinatura when, const TSignature& signature) {
    // Counts the values present, from 0 to 3. With one or two of them the signature is neither
    // signed nor unsigned, so only taSempre writes it.
    const int values =
        !signature.DigestValue.empty() + !signature.SignatureValue.empty() + !signature.X509Certificate.empty();
    return when == taSempre || (when == taSomenteSeAssinada && values == 3) ||
           (when == taSomenteParaNaoAssinada && values == 0);
}

void ReadPlainSignature(const XmlGroup& document, TSignature& signature) {
    // In a plain text Find looks at direct children only, so Signature must stand directly under
    // the document's element, and each further step goes one level down.
    const XmlGroup xml = document.Find("Signature");
    const XmlGroup reference = xml.Find("SignedInfo").Find("Reference");
    signature.URI = reference.ReadAttribute("URI");
    signature.DigestValue = reference.ReadText("DigestValue");
    signature.SignatureValue = xml.ReadText("SignatureValue");
    signature.X509Certificate = xml.Find("KeyInfo").Find("X509Data").ReadText("X509Certificate");
}

} // namespace emissor::core
