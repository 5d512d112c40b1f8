// What the sources of this folder share of libxml2. Nothing outside the folder includes it.
#pragma once

#include "platform/c_handle.h"
#include "platform/text.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

namespace emissor::platform {

inline const xmlChar* XmlChars(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

inline std::string_view ViewOf(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

/// Visits a node and everything inside it, in document order. The parser limits the depth.
template <typename Visitor>
void VisitTree(xmlNode* node, const Visitor& visit) {
    visit(node);
    for (xmlNode* child = node->children; child; child = child->next)
        VisitTree(child, visit);
}

/// An error handler whose context is a std::string. Later errors mostly follow from the first.
inline void KeepFirstError(void* context, xmlError* error) noexcept {
    auto& reason = *static_cast<std::string*>(context);
    if (reason.empty() && error->level >= XML_ERR_ERROR && error->message)
        reason = Trim(error->message);
}

/// Collects the text that libxml2 writes.
class XmlOutput {
public:
    xmlOutputBuffer* Buffer() const { return buffer_.get(); }
    std::string Text() const {
        return {reinterpret_cast<const char*>(xmlOutputBufferGetContent(Buffer())), xmlOutputBufferGetSize(Buffer())};
    }

private:
    CHandle<xmlOutputBuffer, xmlOutputBufferClose> buffer_{xmlAllocOutputBuffer(nullptr)};
};

} // namespace emissor::platform
