/*
 * Base behaviour of a DAMDFE printer: linking it to its component, and print operations that raise
 * until a derived class overrides them.
 */
#include "mdfe/damdfe_printer.h"

#include "mdfe/component.h"

namespace emissor::mdfe {

void TDAMDFEPrinter::SetMDFeComponent(TMDFeComponent* component) {
    // The component does the linking, so both directions of the call end in the same LinkTo.
    if (component)
        component->SetDAMDFe(this);
    else
        link_.LinkTo(nullptr);
}

void TDAMDFEPrinter::PrintDAMDFE(const TMDFe*) {
    RaiseNotImplemented("Imprimir");
}

void TDAMDFEPrinter::PrintDAMDFEPDF(const TMDFe*) {
    RaiseNotImplemented("ImprimirPDF");
}

void TDAMDFEPrinter::PrintEvent() {
    RaiseNotImplemented("Imprimir");
}

void TDAMDFEPrinter::PrintEventPDF() {
    RaiseNotImplemented("ImprimirPDF");
}

void TDAMDFEPrinter::RaiseNotImplemented(const std::string& operation) {
    throw std::runtime_error(operation);
}

std::string TDAMDFEPrinter::ComponentSaveFolder() const {
    // Works without a component too: the folder is then empty.
    return MDFeComponent() ? MDFeComponent()->Configuracoes.Geral.GetPathSalvar() : std::string();
}

} // namespace emissor::mdfe
