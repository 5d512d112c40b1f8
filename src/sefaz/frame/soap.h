// The SOAP envelope around a request, and the way to the result inside an answer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace emissor::sefaz {

enum class SoapVersion { Soap11, Soap12 };

struct Envelope {
    SoapVersion version = SoapVersion::Soap12;
    std::string_view elementPrefix; ///< "nfe" makes nfeCabecMsg and nfeDadosMsg
    std::string_view service;       ///< the namespace of those two
    std::string_view header;
    std::string_view data;
};

std::string BuildSoapEnvelope(const Envelope& envelope);

/// The content of the first of these elements that has any, under any prefix and in any letter case. It is given as
/// received, so that signatures inside it hold; only a content that is itself escaped XML is unescaped, once.
std::string ResultContent(std::string_view answer, std::initializer_list<std::string_view> elements);

/// What the user is told of an answer that is a SOAP fault or breaks off; the empty text for any other.
std::string SoapFailure(std::string_view answer);
/// An envelope that begins and never ends: the answer was cut on its way.
bool IsCutAnswer(std::string_view answer);

} // namespace emissor::sefaz
