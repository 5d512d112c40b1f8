/*
 * Carries out the component's operations on what callers have loaded into its public members. Each
 * operation checks its input, fills the request of a service in WebServices and runs it, and the
 * answer stays in that service object. SendEvents, QueryAddressedNFe and RunDownload pass through
 * RefuseFailure, which turns an unsuccessful answer into an exception, while QuerySituation
 * carries on past one.
 */
#include "sefaz/nfe/component.h"

#include "platform/text.h"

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
    // Fifty notes pass and fifty-one are refused, before any note is signed.
    if (NotasFiscais.Count() > kMaxNotesPerBatch)
        Refuse(fmt::format("ERRO: Conjunto de NF-e transmitidas (máximo de {} NF-e) excedido. Quantidade atual: {}",
                           kMaxNotesPerBatch, NotasFiscais.Count()));

    // Signing precedes validation because the NF-e schema requires the signature element.
    NotasFiscais.SignAll();
    NotasFiscais.ValidateAll();
    const bool sent = WebServices.SendBatch(batchId, synchronous);
    // Without a printer the request to print is passed over in silence, unlike in PrintEvents,
    // which raises.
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
        // The result is ignored so that the remaining notes are still queried. One Consulta object
        // serves them all, so afterwards it holds the key of the last note only.
        WebServices.Consulta.Run();
    }
    return true;
}

bool TNFeComponent::RefuseFailure(ServiceCall& service) {
    // Either returns true or raises, so its callers never see false. A blank reason is replaced by
    // a fixed sentence, to keep the error from being empty.
    if (service.Run())
        return true;
    const std::string& reason = service.ResultMessage;
    Refuse(platform::TrimmedView(reason).empty() ? "O WebService respondeu sem um resultado legível." : reason);
}

bool TNFeComponent::SendEvents(std::int64_t batchId) {
    if (EventoNFe.Evento.empty())
        Refuse("ERRO: Nenhum Evento adicionado ao Lote");
    if (EventoNFe.Evento.Count() > kMaxEventsPerBatch)
        Refuse(fmt::format("ERRO: Conjunto de Eventos transmitidos (máximo de {}) excedido. Quantidade atual: {}",
                           kMaxEventsPerBatch, EventoNFe.Evento.Count()));

    WebServices.EnvEvento.idLote = batchId;
    for (int i = 0; i < EventoNFe.Evento.Count(); ++i) {
        TInfEvento& event = EventoNFe.Evento.ItemAt(i).InfEvento;
        try {
            // Events and notes are paired by position. With three events and one note, the first
            // event is completed from the note and the other two only get a default sequence
            // number.
            CompleteEvent(event, i < NotasFiscais.Count() ? &NotasFiscais.ItemAt(i) : nullptr);
        } catch (const std::exception&) {
            // The authority's answer tells the user what is still missing.
        }
    }
    return RefuseFailure(WebServices.EnvEvento);
}

// Fills only what the caller left blank, so values already set win over those of the note.
void TNFeComponent::CompleteEvent(TInfEvento& event, NotaFiscal* note) {
    if (event.nSeqEvento == 0)
        event.nSeqEvento = 1;
    if (!note)
        return;
    if (platform::TrimmedView(event.CNPJ).empty())
        event.CNPJ = note->NFe.Emit.CNPJCPF;
    if (platform::TrimmedView(event.chNFe).empty())
        event.chNFe = note->Key();
    if (event.tpEvento != core::teCancelamento || !platform::TrimmedView(event.detEvento.nProt).empty())
        return;
    // The loaded note's own protocol is tried first, which spares a query. Failing that, the
    // authority is asked about the event's key, which a caller may have set to something other
    // than the note's. If that query fails too, nProt stays empty.
    event.detEvento.nProt = note->NFe.procNFe.nProt;
    if (event.detEvento.nProt.empty()) {
        WebServices.Consulta.AccessKey = event.chNFe;
        if (WebServices.Consulta.Run())
            event.detEvento.nProt = WebServices.Consulta.ProtocolNumber;
    }
}

bool TNFeComponent::QueryAddressedNFe(const std::string& cnpj, core::TIndicadorNFe indNFe,
                                      core::TIndicadorEmissor indEmi, const std::string& ultNSU) {
    TNFeConsNFeDest& query = WebServices.ConsNFeDest;
    query.CNPJ = cnpj;
    query.indNFe = indNFe;
    query.indEmi = indEmi;
    query.ultNSU = ultNSU;
    return RefuseFailure(query);
}

bool TNFeComponent::RunDownload() {
    return RefuseFailure(WebServices.DownloadNFe);
}

void TNFeComponent::PrintEvents() {
    // LinkedPrinter raises when no printer is linked, so the result can be used without a check.
    LinkedPrinter().PrintEvent();
}

void TNFeComponent::PrintEventsPDF() {
    LinkedPrinter().PrintEventPDF();
}

} // namespace emissor::sefaz
