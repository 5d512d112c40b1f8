// The authority's SOAP doors: which service a request is for, and the envelopes around it and its answer.
#pragma once

#include "sandbox/authority/services.h"
#include "sandbox/https_server.h"

namespace emissor::sandbox {

class SoapRequest {
public:
    /// Raises std::invalid_argument, saying why, for what no service would take.
    explicit SoapRequest(const HttpRequest& http);

    Service Target() const;
    const Xml& Message() const { return message_; }

    /// The call, already refused when its header or its message is not in order.
    Call Admit(Ledger& ledger) const;
    std::string CarryOut(const Call& call) const;

    HttpAnswer Result(const std::string& content) const;
    HttpAnswer WithoutResult() const;
    static HttpAnswer Fault(const std::string& reason);

    struct Door;

private:
    Xml envelope_;
    Xml message_;
    std::string prefix_; ///< of the header and data elements: nfe, mdfe or sce
    std::string serviceNamespace_;
    const Door* door_ = nullptr;
};

} // namespace emissor::sandbox
