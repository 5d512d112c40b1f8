// The notes that the NF-e component holds.
#pragma once

#include "core/nfe/nfe.h"
#include "sefaz/documents/document_list.h"
#include "sefaz/mail/mail_parameters.h"

#include <iosfwd>

namespace emissor::sefaz {

class TNFeComponent;

struct GeneratedNote {
    std::string xml;
    std::string alerts;
    std::string txt;
};

class NotaFiscal : public FiscalDocument {
public:
    core::TNFe NFe;

    /// Starts from the component's model, layout, environment, emission form and kind of DANFE.
    explicit NotaFiscal(TNFeComponent& component);

    int Number() const override { return NFe.Ide.nNF; }

    /// Writes the model in the configured layout. What may be sent, stored or mailed is GetXmlText, not this.
    GeneratedNote GenerateXml(bool withTxt = false);
    /// False when the text could not be made or written.
    bool WriteXmlToStream(std::ostream& stream);
    /// SaveToFile, and on request the TXT form beside it.
    bool SaveToXmlFile(const std::string& fileName = {}, bool withTxt = false);

    /// The note as GetXmlText reads back: signed and authorised as far as it is. Every DANFE of the note is printed
    /// from this, so that the page printed at issue is the page printed later from the stored file, and shows what the
    /// authority holds. Kept until the next call, for the printer to read from.
    const core::TNFe& PrintedNFe();
    void Print() override;
    /// Attaches GetXmlText, then the given files, then on request the DANFE.
    void SendByEmail(MailParameters mail);

private:
    Written WriteModel() override;
    std::string ModelAlerts() const override;
    void ReadModel(const core::XmlGroup& plain) override;
    std::string ModelId() const override { return NFe.infNFe.ID; }
    std::string ModelEmitter() const override;
    core::TDateTime ModelIssued() const override { return NFe.Ide.dEmi; }
    KeyFields ModelKeyFields() const override;
    core::TSignature& ModelSignature() override { return NFe.signature; }
    core::TProcDFe& ModelProtocol() override { return NFe.procNFe; }
    bool PassesSchema(std::string_view xml, std::string& message) const override;
    std::optional<std::string> ArchiveFolder() const override;

    TNFeComponent& component_;
    core::TNFe printed_;
};

class TNotasFiscais : public DocumentCollection<NotaFiscal, TNFeComponent> {
public:
    explicit TNotasFiscais(TNFeComponent& component);

    void PrintAll();
    /// Into the folder of that path, or the save folder. False when any note could not be saved.
    bool SaveAllToFiles(const std::string& path = {}, bool withTxt = false);

private:
    /// The settings take the model and the layout of the note.
    void AfterLoading() override;
};

} // namespace emissor::sefaz
