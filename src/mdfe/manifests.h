// The manifests that the MDF-e component holds.
#pragma once

#include "mdfe/mdfe.h"
#include "sefaz/documents/document_list.h"

namespace emissor::mdfe {

class TMDFeComponent;

struct GeneratedManifest {
    std::string xml;
    /// One to a line.
    std::string alerts;
};

class Manifesto : public sefaz::FiscalDocument {
public:
    TMDFe MDFe;

    /// Starts as model 58 of this program, in the component's environment and emission form.
    explicit Manifesto(TMDFeComponent& component);

    int Number() const override { return MDFe.Ide.nMDF; }

    /// Writes the model. What may be sent or stored is GetXmlText, not this.
    GeneratedManifest GenerateXml();
    /// The manifest as GetXmlText reads back: signed and authorised as far as it is. Every DAMDFE of it is printed from
    /// this, so that the page printed at issue is the page printed later from the stored file. Kept until the next
    /// call, for the printer to read from.
    const TMDFe& PrintedMDFe();
    /// Raises "Componente DAMDFe não associado." without a printer.
    void Print() override;

private:
    Written WriteModel() override;
    std::string ModelAlerts() const override;
    void ReadModel(const core::XmlGroup& plain) override;
    std::string ModelId() const override { return MDFe.infMDFe.Id; }
    std::string ModelEmitter() const override;
    core::TDateTime ModelIssued() const override { return MDFe.Ide.dhEmi; }
    KeyFields ModelKeyFields() const override;
    core::TSignature& ModelSignature() override { return MDFe.signature; }
    core::TProcDFe& ModelProtocol() override { return MDFe.procMDFe; }
    bool PassesSchema(std::string_view xml, std::string& message) const override;
    std::optional<std::string> ArchiveFolder() const override;
    std::string DefaultFileSuffix() const override { return "-MDFe.xml"; }

    TMDFeComponent& component_;
    TMDFe printed_;
};

class TManifestos : public sefaz::DocumentCollection<Manifesto, TMDFeComponent> {
public:
    explicit TManifestos(TMDFeComponent& component) : DocumentCollection(component) {}

    /// Raises "Componente DAMDFe não associado." without a printer.
    void PrintAll();
};

} // namespace emissor::mdfe
