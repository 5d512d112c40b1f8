// Signing and validating a full batch through the component, against the bare libraries on the same texts.

#include "fixtures/sample_note.h"
#include "measure.h"
#include "platform/c_handle.h"
#include "platform/files.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sandbox/certificates.h"
#include "sandbox/project_files.h"
#include "sefaz/nfe/component.h"

#include <libxml/xmlschemas.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <stdexcept>

namespace {

using namespace emissor;
using platform::CHandle;
using Document = CHandle<xmlDoc, xmlFreeDoc>;

// Shared by the stored .pfx, the component and the floor, which all have to open the same key.
constexpr char kPassword[] = "senha";

// Turns the failure codes and null results of the C libraries into exceptions, so that a failed
// step can't pass for a fast one.
void Require(bool succeeded, const char* what) {
    if (!succeeded)
        throw std::runtime_error(what);
}

/// xmlsec and libxml2 with nothing around them, the key and the schema loaded once.
class Floor {
public:
    Floor(const std::string& pfxFile, const std::string& schemaFile) {
        // The order matters: the library first, then the application's side of the crypto, then
        // the crypto itself. The && stops at the first that fails.
        Require(xmlSecInit() == 0 && xmlSecCryptoAppInit(nullptr) == 0 && xmlSecCryptoInit() == 0, "xmlsec's start");
        key_.reset(xmlSecCryptoAppKeyLoad(pfxFile.c_str(), xmlSecKeyDataFormatPkcs12, kPassword, nullptr, nullptr));
        const CHandle<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt> parser(xmlSchemaNewParserCtxt(schemaFile.c_str()));
        schema_.reset(xmlSchemaParse(parser.get()));
        Require(key_ && schema_, "the floor's key and schema");
    }

    // Expects a root whose first child element carries the Id and whose last is the empty
    // signature, which is how TemplateFor lays out the text.
    std::string Sign(const std::string& xml) const {
        const Document document = Parse(xml);
        xmlNode* root = xmlDocGetRootElement(document.get());
        // Without a DTD the parser doesn't know that "Id" is an identifier. It is registered here,
        // or the signature's "#..." reference would find nothing to digest.
        const xmlChar* idNames[] = {BAD_CAST "Id", nullptr};
        xmlSecAddIDs(document.get(), xmlFirstElementChild(root), idNames);

        const CHandle<xmlSecDSigCtx, xmlSecDSigCtxDestroy> context(xmlSecDSigCtxCreate(nullptr));
        context->signKey = key_.get();
        const int result = xmlSecDSigCtxSign(context.get(), xmlLastElementChild(root));
        // The context destroys the key it holds. The key is taken back before Require can throw,
        // or the next signature would use a freed key.
        context->signKey = nullptr; // it was only lent
        Require(result == 0, "the floor's signature");

        const CHandle<xmlBuffer, xmlBufferFree> text(xmlBufferCreate());
        // Dumps the root alone, so no XML declaration precedes it, and without indentation, which
        // would change the signed text.
        xmlNodeDump(text.get(), document.get(), root, 0, 0);
        return reinterpret_cast<const char*>(xmlBufferContent(text.get()));
    }

    void Validate(const std::string& xml) const {
        // The schema is shared by all the calls and the validation context is new for each. The
        // parsed document is a temporary that lives until the whole statement ends, so it outlasts
        // the validation.
        const CHandle<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt> validator(xmlSchemaNewValidCtxt(schema_.get()));
        Require(xmlSchemaValidateDoc(validator.get(), Parse(xml).get()) == 0, "the floor's validation");
    }

private:
    static Document Parse(const std::string& xml) {
        return Document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
    }

    CHandle<xmlSecKey, xmlSecKeyDestroy> key_;
    CHandle<xmlSchema, xmlSchemaFree> schema_;
};

/// The note's text with the empty signature that xmlsec fills.
std::string TemplateFor(sefaz::NotaFiscal& note) {
    // Cuts the text at its signature and puts the template there, then closes the root again. The
    // empty X509Data asks xmlsec to write the certificate in, which an empty KeyInfo would not.
    const std::string xml = note.RootElement();
    const std::string signature = platform::ReplaceAll(platform::SignatureTemplate(note.NFe.infNFe.ID), "<KeyInfo />",
                                                       "<KeyInfo><X509Data /></KeyInfo>");
    return xml.substr(0, xml.find("<Signature")) + signature + "</NFe>";
}

} // namespace

int main(int argc, char** argv) {
    const bool shortPass = bench::IsShortPass(argc, argv);
    const platform::TemporaryFolder folder;
    const std::string schemas = sandbox::InstallSchemas(folder.Path("Schemas"));
    const auto firm = sandbox::CertificateAuthority().IssueFirm("Firma", test::kSampleIssuerCNPJ);
    platform::WriteFileWhole(folder.Path("firma.pfx"), firm.Pkcs12(kPassword));

    sefaz::TNFeComponent component({.installation = {.certificates = {.folder = folder.Path()}}});
    component.Configuracoes.Geral.SetVersaoDF(core::ve310);
    component.Configuracoes.Geral.PathSchemas = schemas;
    component.Configuracoes.Certificados.SetNumeroSerie(firm.SerialNumber());
    component.Configuracoes.Certificados.Senha = kPassword;
    auto& notes = component.NotasFiscais;
    for (int number = 1; number <= (shortPass ? 2 : 50); ++number)
        notes.NewItem().NFe = test::SampleNote({.layout = 3.10, .items = 10, .number = number});
    const auto ours = [&] {
        notes.SignAll();
        notes.ValidateAll();
    };
    // Runs once before the texts are taken, because TemplateFor looks for a signature in each
    // note's text and the notes get theirs here.
    ours();

    // The schema has to be the one for the layout that the component and the notes are set to,
    // 3.10.
    const Floor floor(folder.Path("firma.pfx"), schemas + "nfe_v3.10.xsd");
    std::vector<std::string> texts;
    for (auto& note : notes)
        texts.push_back(TemplateFor(note));
    const auto bare = [&] {
        for (const auto& text : texts)
            floor.Validate(floor.Sign(text));
    };

    const auto seconds = bench::MedianSeconds(shortPass ? 1 : 15, {ours, bare});
    // 1.00 would mean that the component adds nothing to the libraries' own work: 300 ms over 200
    // ms gives 1.50.
    bench::Report("sign_validate_vs_floor", seconds[0] / seconds[1]);
}
