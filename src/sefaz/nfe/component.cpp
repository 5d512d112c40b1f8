#include "sefaz/nfe/component.h"

#include <fmt/format.h>

namespace emissor::sefaz {

TNFeComponent::TNFeComponent(Surroundings surroundings) : Component(std::move(surroundings)) {}

void TNFeComponent::SetDANFE(TDANFEPrinter* printer) {
    printerLink_.LinkTo(printer ? &printer->link_ : nullptr);
}

TDANFEPrinter& TNFeComponent::LinkedPrinter() const {
    if (!DANFE())
        throw ENFeException("Componente DANFE não associado.");
    return *DANFE();
}

bool TNFeComponent::SendBatch(const std::string& batchId, bool print, bool synchronous) {
    if (NotasFiscais.empty())
        Refuse("ERRO: Nenhuma NF-e adicionada ao Lote");
    if (NotasFiscais.Count() > kMaxNotesPerBatch)
        Refuse(fmt::format("ERRO: Conjunto de NF-e transmitidas (máximo de {} NF-e) excedido. Quantidade atual: {}",
                           kMaxNotesPerBatch, NotasFiscais.Count()));

    NotasFiscais.SignAll();
    NotasFiscais.ValidateAll();
    const bool sent = WebServices.SendBatch(batchId, synchronous);
    if (print && DANFE())
        NotasFiscais.PrintConfirmed();
    return sent;
}

bool TNFeComponent::SendBatchNumber(std::int64_t batchId, bool print, bool synchronous) {
    return SendBatch(std::to_string(batchId), print, synchronous);
}

bool TNFeComponent::QuerySituation() {
    if (NotasFiscais.empty()) {
        Log("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
        throw ENFeException("Nenhuma Nota Fiscal Eletrônica Informada!");
    }
    for (NotaFiscal& note : NotasFiscais) {
        WebServices.Consulta.AccessKey = note.Key();
        WebServices.Consulta.Run();
    }
    return true;
}

void TNFeComponent::PrintEvents() {
    LinkedPrinter().PrintEvent();
}

void TNFeComponent::PrintEventsPDF() {
    LinkedPrinter().PrintEventPDF();
}

} // namespace emissor::sefaz
