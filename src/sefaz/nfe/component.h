// The one object through which callers sign, send, query and print NF-e and NFC-e.
#pragma once

#include "sefaz/frame/component_base.h"
#include "sefaz/mail/mail_parameters.h"
#include "sefaz/mail/outbox.h"
#include "sefaz/nfe/configuration.h"
#include "sefaz/nfe/danfe_printer.h"
#include "sefaz/nfe/messages/download.h"
#include "sefaz/nfe/messages/event_batch.h"
#include "sefaz/nfe/messages/voiding.h"
#include "sefaz/nfe/notes.h"
#include "sefaz/nfe/process_status.h"
#include "sefaz/nfe/web_services.h"

#include <cstdint>

namespace emissor::sefaz {

using TNFeLogEvent = LogSink;

/// The request of the download service, which callers fill with the firm's CNPJ and the keys, and clear.
struct TDownload {
    TDownloadNFe Download;
};

struct TCartaCorrecao {
    TCCeNFe CCe;
};

/// The notes and the events keep their contents between operations; callers clear them.
class TNFeComponent : public Component<TNFeComponent, TNFeProcessStatus, TConfiguracoes> {
public:
    static constexpr int kMaxNotesPerBatch = 50;

    TNotasFiscais NotasFiscais{*this};
    TCartaCorrecao CartaCorrecao;
    TEventoNFe EventoNFe;
    /// A voiding request for a caller to fill; WebServices.VoidNumberRange sends its own.
    TinutNFe InutNFe;
    TDownload Download;
    TWebServices WebServices{*this};
    /// Threaded mail. Destroying the component waits for the messages that are still in flight.
    Outbox Mail{World().sleeper};

    explicit TNFeComponent(Surroundings surroundings = {});

    TDANFEPrinter* DANFE() const { return printerLink_.Get(); }
    /// Links both ways, and unlinks whatever either side was linked to.
    void SetDANFE(TDANFEPrinter* printer);
    /// Raises when none is linked.
    TDANFEPrinter& LinkedPrinter() const;

    /// Signs, validates and sends the notes, and on request prints those that are confirmed. Every failure raises.
    bool SendBatch(const std::string& batchId, bool print = true, bool synchronous = false);
    bool SendBatchNumber(std::int64_t batchId, bool print = true, bool synchronous = false);

    /// Queries each loaded note's situation. An answer that is no success does not stop the others.
    bool QuerySituation();

    static constexpr int kMaxEventsPerBatch = 20;
    /// Completes each event's author, key and protocol from the note in the same place, and sends the batch.
    bool SendEvents(std::int64_t batchId);

    /// One page of the notes addressed to the CNPJ, after the NSU given.
    bool QueryAddressedNFe(const std::string& cnpj, core::TIndicadorNFe indNFe, core::TIndicadorEmissor indEmi,
                           const std::string& ultNSU);
    /// Fetches the notes of Download, and stores each one that comes.
    bool RunDownload();

    void PrintEvents();
    void PrintEventsPDF();

    /// One of the next two, as `mail.useThread` says.
    void SendMail(const MailParameters& mail);
    /// Raises platform::ESmtpError at the first step that fails.
    void SendMailNow(const MailParameters& mail);
    /// Raises only while the message is built. A failure to send it goes to `Mail.Hooks`.
    void SendMailInThread(const MailParameters& mail);
    /// Adds, on request, the PDF of the events in EventoNFe to the given attachments.
    void EmailEvent(MailParameters mail);

private:
    /// Runs the service, and logs and raises the reason of an answer that is no success.
    bool RefuseFailure(ServiceCall& service);
    /// Raises at the first detail that cannot be had.
    void CompleteEvent(TInfEvento& event, NotaFiscal* note);

    TwoWayLink<TNFeComponent, TDANFEPrinter> printerLink_{*this};
};

} // namespace emissor::sefaz
