/*
 * Runs the operations of the MDF-e component over the manifests and events it holds. Each
 * operation first checks how many items are loaded, then prepares them and hands over to
 * WebServices, which does the exchange. An event is first completed from the first loaded
 * manifest, and for a cancellation perhaps by a query of its own.
 */
#include "mdfe/component.h"

#include <fmt/format.h>

namespace emissor::mdfe {

namespace {

// Drops the prefix of an Id: "MDFe" and 44 digits make 48 characters, so the cut starts at 4. A
// text of 44 characters or fewer comes back whole.
std::string LastKeyDigits(const std::string& id) {
    return id.size() > 44 ? id.substr(id.size() - 44) : id;
}

} // namespace

TMDFeComponent::TMDFeComponent(sefaz::Surroundings surroundings) : Component(std::move(surroundings)) {}

void TMDFeComponent::SetDAMDFe(TDAMDFEPrinter* printer) {
    // The link of the other side is passed, not the printer, so that both ends change together;
    // null unlinks.
    printerLink_.LinkTo(printer ? &printer->link_ : nullptr);
}

TDAMDFEPrinter& TMDFeComponent::LinkedPrinter() const {
    if (!DAMDFe())
        throw std::runtime_error("Componente DAMDFe não associado.");
    return *DAMDFe();
}

bool TMDFeComponent::SendBatch(const std::string& batchId, bool print) {
    if (Manifestos.empty())
        Refuse("ERRO: Nenhum MDF-e adicionado ao Lote");
    if (Manifestos.Count() > 1)
        Refuse(fmt::format("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: {}",
                           Manifestos.Count()));

    // The MDF-e schema requires the signature element, so signing has to come before validation.
    Manifestos.SignAll();
    Manifestos.ValidateAll();
    const bool sent = WebServices.SendBatch(batchId);
    // Without a linked printer the page is skipped silently, since the manifest has already been
    // sent by now; LinkedPrinter would raise here.
    if (print && DAMDFe())
        Manifestos.PrintConfirmed();
    return sent;
}

bool TMDFeComponent::SendBatchNumber(std::int64_t batchId, bool print) {
    return SendBatch(std::to_string(batchId), print);
}

bool TMDFeComponent::QuerySituation() {
    constexpr std::string_view kNone = "Nenhum Manifesto Eletrônico de Documentos Fiscais Informado!";
    if (Manifestos.empty()) {
        Log(fmt::format("ERRO: {}", kNone));
        throw EMDFeException(std::string(kNone));
    }
    for (Manifesto& manifest : Manifestos) {
        WebServices.Consulta.AccessKey = LastKeyDigits(manifest.MDFe.infMDFe.Id);
        WebServices.Consulta.Run();
    }
    return true;
}

bool TMDFeComponent::SendEvents(std::int64_t batchId) {
    if (EventoMDFe.Evento.empty())
        Refuse("ERRO: Nenhum Evento adicionado ao Lote");
    if (EventoMDFe.Evento.Count() > 1)
        Refuse(fmt::format("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: {}",
                           EventoMDFe.Evento.Count()));

    WebServices.EnvEvento.idLote = batchId;
    // Must come before the Run below, which sends the event.
    Complete(EventoMDFe.Evento.ItemAt(0).InfEvento);
    if (WebServices.EnvEvento.Run())
        return true;
    const std::string& message = WebServices.EnvEvento.ResultMessage;
    Log(message);
    throw EMDFeException(message.empty() ? "Erro Desconhecido ao Enviar Evento de MDF-e!" : message);
}

// Fills blank fields only; what the caller has set stays. An exception ends the filling, and the
// fields filled before it keep their values.
void TMDFeComponent::Complete(TInfEvento& event) {
    // What cannot be completed is sent as it is: the authority says what is missing.
    try {
        // Comes before the check for manifests, as the sequence number needs none.
        if (event.nSeqEvento == 0)
            event.nSeqEvento = 1;
        if (Manifestos.empty())
            return;
        const TMDFe& manifest = Manifestos.ItemAt(0).MDFe;
        if (platform::TrimmedView(event.CNPJ).empty())
            event.CNPJ = manifest.emit.CNPJ;
        if (platform::TrimmedView(event.chMDFe).empty())
            event.chMDFe = LastKeyDigits(manifest.infMDFe.Id);
        // Only a cancellation whose protocol is still blank goes on from here.
        if (event.tpEvento != core::teCancelamento || !platform::TrimmedView(event.detEvento.nProt).empty())
            return;
        event.detEvento.nProt = manifest.procMDFe.nProt;
        if (platform::TrimmedView(event.detEvento.nProt).empty()) {
            // Uses the event's key, which may have been filled just above, so this step has to
            // follow that one.
            WebServices.Consulta.AccessKey = event.chMDFe;
            if (WebServices.Consulta.Run())
                event.detEvento.nProt = WebServices.Consulta.ProtocolNumber;
        }
    } catch (const std::exception&) {
    }
}

} // namespace emissor::mdfe
