// One note or manifest on its way from the model to its signed, authorised and stored text.
#pragma once

#include "core/access_key.h"
#include "core/proc_dfe.h"
#include "core/xml/signature.h"
#include "sefaz/frame/component_base.h"
#include "sefaz/messages/protocol.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::sefaz {

struct LoadedDocument;

/// Once it has a signed text, signed here or loaded, that text is what is validated, sent, saved and mailed. The model
/// is then only for reading, until Sign writes it again.
class FiscalDocument {
public:
    /// As the last signing, regeneration or loading left it.
    std::string XML;
    std::string LoadedFileText;
    bool Confirmed = false;
    /// The reason that its protocol gives.
    std::string Message;
    /// The writer's alerts, one to a line.
    std::string Alerts;
    /// With the schema's messages only when Geral.ExibirErroSchema is on.
    std::string ValidationError;
    std::string FullValidationError;
    /// The file that it was loaded from or last saved to.
    std::string FileName;

    virtual ~FiscalDocument() = default;
    FiscalDocument(const FiscalDocument&) = delete;
    FiscalDocument& operator=(const FiscalDocument&) = delete;

    /// The digits of its Id.
    std::string Key() const;
    virtual int Number() const = 0;
    bool IsSigned() const { return !signedText_.empty(); }

    /// The signed text with its protocol, as far as it has them; else the model, freshly written.
    std::string GetXmlText();
    /// The root element of that text alone.
    std::string RootElement();

    void Sign();
    /// Signs it first when it is not signed. Raises ValidationError.
    void Validate();
    void RegenerateXml();
    /// Takes one document of a file, with the declaration that precedes it there, and reads the model from the
    /// parser's reading of it (ReadDocumentFile).
    void Load(const LoadedDocument& document);
    virtual void Print() = 0;

    /// A blank name stands for the key's file in the save folder; the folder must exist. False when the file holds the
    /// protocol of another signing and therefore stays as it is.
    bool SaveToFile(std::string fileName = {});
    /// In that folder, named after its key. Raises when the Id is anything but the family's prefix and digits.
    std::string PathIn(std::string_view folder, std::string_view suffix) const;

    /// Before a document from outside becomes the firm's record: raises the reason unless its key's check digit is
    /// right and the key is made of its own fields, its signature holds over its own signed element by the certificate
    /// in it, that certificate is the emitter's and led to Certificados.TrustedRoots when the document was issued, and
    /// its protocol, when it has one, is the document's own kind of answer, names its key and carries its digest.
    void CheckAuthenticity() const;

    /// With Geral.ValidarDigest on, raises when the protocol belongs to another signing.
    void CheckDigest(const Protocol& protocol) const;
    /// Sets Confirmed, Message and the model's protocol. A real protocol is joined to the signed text that has its
    /// digest, in memory and in the document's files; when that is an earlier attempt, the document becomes that
    /// attempt. When no text has the digest, no file changes. The archive copy is written last.
    void ApplyProtocol(const Protocol& protocol);
    /// With Arquivos.Salvar on, stores the text as it stands in the archive folder that its status and date choose.
    void SaveArchiveCopy();

protected:
    struct Written {
        std::string xml;
        std::string alerts;
    };

    explicit FiscalDocument(ComponentBase& owner) : owner_(owner) {}

    /// Writes the model, which takes the key that the writer settles.
    virtual Written WriteModel() = 0;
    /// The alerts that writing would give, with the model left as it is.
    virtual std::string ModelAlerts() const = 0;
    /// Replaces the whole model with what the parser's reading of a document (PlainReading) holds.
    virtual void ReadModel(const core::XmlGroup& plain) = 0;
    virtual std::string ModelId() const = 0;
    /// The digits of the CNPJ or the CPF of the emitter.
    virtual std::string ModelEmitter() const = 0;
    /// By the emitter's clock; a date alone where the layout gives no time of day.
    virtual core::TDateTime ModelIssued() const = 0;
    /// What its key is made of, as the model holds it, and what its layout calls those fields.
    struct KeyFields {
        core::AccessKeyFields values;
        int checkDigit = 0;
        core::AccessKeyNames names;
    };
    virtual KeyFields ModelKeyFields() const = 0;
    virtual core::TSignature& ModelSignature() = 0;
    virtual core::TProcDFe& ModelProtocol() = 0;

    virtual bool PassesSchema(std::string_view xml, std::string& message) const = 0;
    /// Where the archive copy goes, or nothing when a document of its status gets none.
    virtual std::optional<std::string> ArchiveFolder() const = 0;
    /// What follows the key in the name that SaveToFile chooses.
    virtual std::string DefaultFileSuffix() const { return Settings().family.FileSuffix(); }

    SharedSettings Settings() const { return owner_.Settings(); }
    /// GetXmlText as the parser reads it (PlainReading): what the model of a loaded document was read from, and what
    /// every print reads.
    core::XmlGroup PlainXmlReading();

private:
    std::string Id() const;
    std::string IdWithoutPrefix() const;
    std::vector<std::string> OwnFiles() const;
    std::string SignedTextFor(const Protocol& protocol) const;
    bool Join(const Protocol& protocol);
    void SaveSigned(const std::string& path, const std::string& text) const;

    ComponentBase& owner_;
    std::string signedText_;
    /// signedText_ as it is stored: with its protocol, once there is one.
    std::string finalText_;
    /// finalText_ as the parser reads it, once it was loaded or joined to a protocol: what the model was read from.
    core::XmlGroup reading_;
};

} // namespace emissor::sefaz
