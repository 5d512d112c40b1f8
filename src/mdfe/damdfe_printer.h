// What the MDF-e component asks of a printer of the DAMDFE, and the options of the printed page.
#pragma once

#include "core/codes.h"
#include "sefaz/documents/printer_base.h"
#include "sefaz/documents/two_way_link.h"

namespace emissor::mdfe {

struct TMDFe;
class TMDFeComponent;

class TDAMDFEPrinter : public sefaz::PrinterBase {
public:
    bool ImprimirHoraSaida = false;
    std::string ImprimirHoraSaida_Hora;
    core::TTipoImpressao TipoDAMDFe = core::tiSemGeracao;
    core::TTamanhoPapel TamanhoPapel = core::tpA4;
    /// Printed when the manifest itself carries no protocol.
    std::string ProtocoloMDFe;
    bool MDFeCancelada = false;
    bool MDFeEncerrado = false;

    virtual ~TDAMDFEPrinter() = default;

    TMDFeComponent* MDFeComponent() const { return link_.Get(); }
    /// Links both ways, and unlinks whatever either side was linked to.
    void SetMDFeComponent(TMDFeComponent* component);

    // Without a manifest, each works on all that the linked component holds. Here each raises its own name.
    virtual void PrintDAMDFE(const TMDFe* manifest = nullptr);
    virtual void PrintDAMDFEPDF(const TMDFe* manifest = nullptr);
    /// Of the events in the linked component's EventoMDFe.
    virtual void PrintEvent();
    virtual void PrintEventPDF();

protected:
    [[noreturn]] static void RaiseNotImplemented(const std::string& operation);
    std::string ComponentSaveFolder() const override;

private:
    friend class TMDFeComponent;

    sefaz::TwoWayLink<TDAMDFEPrinter, TMDFeComponent> link_{*this};
};

} // namespace emissor::mdfe
