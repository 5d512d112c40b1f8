// Signs a fiscal document or request in the compact form that the authorities accept.
#pragma once

#include "platform/security/certificate.h"
#include "sefaz/exceptions.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

/// The signed text: on one line, with one certificate, behind the XML declaration that the input had. A text that
/// holds a Signature element is signed with that as its template. Any other is cut at the first `closingTag` (such as
/// "</MDFe>"), and the signature, which refers to the text's first Id, goes before that tag; an empty `closingTag`
/// stands for a kind of document that cannot be signed. `noTemplate` is raised for a Signature element that is not
/// one of XML-DSig: the NF-e and the MDF-e word it apart.
std::string SignDocument(std::string_view xml, std::string_view closingTag, const platform::Certificate& certificate,
                         Raiser raise, std::string_view noTemplate = "É preciso carregar o template antes de assinar.");

namespace NotaUtil {

/// For a note, a cancellation, a voiding, a DPEC registration or one event. Every failure raises.
std::string SignXml(std::string_view xml, const platform::Certificate& certificate);

} // namespace NotaUtil
} // namespace emissor::sefaz
