/*
 * Gives printers their link to the component and a default for every print operation, which raises
 * ENFeException until a derived class overrides it.
 */
#include "sefaz/nfe/danfe_printer.h"

#include "sefaz/nfe/component.h"

namespace emissor::sefaz {

void TDANFEPrinter::SetNFeComponent(TNFeComponent* component) {
    // Linking goes through the component, which joins its own link to this one; a null component
    // only needs this side's link cleared.
    if (component)
        component->SetDANFE(this);
    else
        link_.LinkTo(nullptr);
}

void TDANFEPrinter::PrintDANFE(const core::TNFe*) {
    RaiseNotImplemented("Imprimir");
}

void TDANFEPrinter::PrintDANFESummary(const core::TNFe*) {
    RaiseNotImplemented("ImprimirResumido");
}

void TDANFEPrinter::PrintDANFEPDF(const core::TNFe*) {
    RaiseNotImplemented("ImprimirPDF");
}

void TDANFEPrinter::PrintDANFESummaryPDF(const core::TNFe*) {
    RaiseNotImplemented("ImprimirDANFEResumidoPDF");
}

void TDANFEPrinter::PrintEvent(const core::TNFe*) {
    // The same text as in PrintDANFE and PrintOther, so the message alone does not tell which of
    // them was called.
    RaiseNotImplemented("Imprimir");
}

void TDANFEPrinter::PrintEventPDF(const core::TNFe*) {
    RaiseNotImplemented("ImprimirPDF");
}

void TDANFEPrinter::PrintOther(const core::TNFe*) {
    RaiseNotImplemented("Imprimir");
}

void TDANFEPrinter::PrintOtherPDF(const core::TNFe*) {
    RaiseNotImplemented("ImprimirPDF");
}

void TDANFEPrinter::RaiseNotImplemented(const std::string& operation) {
    throw ENFeException(operation);
}

std::string TDANFEPrinter::ComponentSaveFolder() const {
    // Empty when no component is linked.
    return NFeComponent() ? NFeComponent()->Configuracoes.Geral.GetPathSalvar() : std::string();
}

} // namespace emissor::sefaz
