// The names and words that tell the NF-e from the MDF-e. Everything else about sending and storing them is shared.
#pragma once

#include "core/proc_dfe.h"
#include "sefaz/exceptions.h"
#include "sefaz/storage/document_store.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

struct DocumentFamily {
    const core::ProcNames& names;
    /// "nfe": begins nfeCabecMsg and nfeDadosMsg, and ends the stored file's name.
    std::string_view shortName;
    Raiser raise;
    std::string_view unconfirmedHeading; ///< heads the list of a batch's documents that were not authorised
    std::string_view validationHeading;  ///< precedes the number of a document that fails its schema
    /// Follows a failure after which the request may have reached the authority: what to do before sending again.
    std::string_view lostAnswerAdvice;
    /// Which answers in a protocol's place are the document's own protocol; any real one when not given.
    bool (*ownProtocolStatus)(int status) = nullptr;

    /// An element named after the document: Element("prot") is "protNFe".
    std::string Element(std::string_view prefix) const { return std::string(prefix).append(names.document); }
    /// The namespace of a service, given its name.
    std::string Wsdl(std::string_view service) const {
        return std::string(names.xmlns).append("/wsdl/").append(service);
    }
    /// What follows the key in a stored document's name: "-nfe.xml".
    std::string FileSuffix() const { return std::string("-").append(shortName).append(".xml"); }

    StoredKind Kind() const {
        return {.document = std::string(names.document),
                .wrapper = std::string(names.proc),
                .protocol = Element("prot"),
                .ownStatus = ownProtocolStatus};
    }
    DocumentStore Store() const { return {Kind(), raise}; }
};

} // namespace emissor::sefaz
