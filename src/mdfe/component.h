// The one object through which callers sign, send, query, close and print MDF-e manifests.
#pragma once

#include "mdfe/configuration.h"
#include "mdfe/damdfe_printer.h"
#include "mdfe/exception.h"
#include "mdfe/manifests.h"
#include "mdfe/messages/event.h"
#include "mdfe/web_services.h"
#include "sefaz/frame/component_base.h"

#include <cstdint>

namespace emissor::mdfe {

using TMDFeLogEvent = sefaz::LogSink;

/// The manifests and the events keep their contents between operations; callers clear them. A batch holds exactly
/// one manifest, and a sending exactly one event.
class TMDFeComponent : public sefaz::Component<TMDFeComponent, TMDFeProcessStatus, TConfiguracoes> {
public:
    TManifestos Manifestos{*this};
    TEventoMDFe EventoMDFe;
    TWebServices WebServices{*this, EventoMDFe};

    explicit TMDFeComponent(sefaz::Surroundings surroundings = {});

    TDAMDFEPrinter* DAMDFe() const { return printerLink_.Get(); }
    /// Links both ways, and unlinks whatever either side was linked to.
    void SetDAMDFe(TDAMDFEPrinter* printer);
    /// Raises when none is linked.
    TDAMDFEPrinter& LinkedPrinter() const;

    /// Signs, validates and sends the manifest, polls its receipt, and on request prints it once it is authorised.
    /// Every failure raises.
    bool SendBatch(const std::string& batchId, bool print = true);
    bool SendBatchNumber(std::int64_t batchId, bool print = true);

    /// Of every loaded manifest, by the key of its Id.
    bool QuerySituation();

    /// Completes the event from the loaded manifest where it is blank, and sends it. Every failure raises.
    bool SendEvents(std::int64_t batchId);

private:
    void Complete(TInfEvento& event);

    sefaz::TwoWayLink<TMDFeComponent, TDAMDFEPrinter> printerLink_{*this};
};

} // namespace emissor::mdfe
