#include "sefaz/frame/soap.h"

#include "core/xml/xml_text.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {

namespace {

constexpr std::pair<std::string_view, std::string_view> kHtmlEntities[] = {
    {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},  {"&atilde;", "ã"}, {"&Atilde;", "Ã"},
    {"&agrave;", "à"}, {"&Agrave;", "À"}, {"&eacute;", "é"}, {"&Eacute;", "É"}, {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},
    {"&iacute;", "í"}, {"&Iacute;", "Í"}, {"&oacute;", "ó"}, {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"},
    {"&ocirc;", "ô"},  {"&Ocirc;", "Ô"},  {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},
    {"&ccedil;", "ç"}, {"&Ccedil;", "Ç"}};

std::string AsMarkup(std::string_view content) {
    constexpr std::string_view kCdataStart = "<![CDATA[";
    constexpr std::string_view kCdataEnd = "]]>";
    if (content.starts_with("&lt;"))
        return core::UnescapeXmlText(content);
    if (content.starts_with(kCdataStart) && content.ends_with(kCdataEnd)) {
        content.remove_prefix(kCdataStart.size());
        content.remove_suffix(kCdataEnd.size());
    }
    return std::string(content);
}

/// Some authorities spell accented letters as HTML does. XML has no such entities, so nothing signed holds one, and a
/// protocol that was stored with one could not be read again.
std::string WithoutHtmlEntities(std::string xml) {
    for (const auto& [entity, letter] : kHtmlEntities)
        if (platform::Contains(xml, entity))
            xml = platform::ReplaceAll(xml, entity, letter);
    return xml;
}

} // namespace

std::string BuildSoapEnvelope(const Envelope& envelope) {
    const bool isOld = envelope.version == SoapVersion::Soap11;
    return fmt::format(R"(<?xml version="1.0" encoding="utf-8"?>)"
                       R"(<{0}:Envelope xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
                       R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:{0}="{1}">)"
                       R"(<{0}:Header><{2}CabecMsg xmlns="{3}">{4}</{2}CabecMsg></{0}:Header>)"
                       R"(<{0}:Body><{2}DadosMsg xmlns="{3}">{5}</{2}DadosMsg></{0}:Body>)"
                       R"(</{0}:Envelope>)",
                       isOld ? "soap" : "soap12",
                       isOld ? "http://schemas.xmlsoap.org/soap/envelope/" : "http://www.w3.org/2003/05/soap-envelope",
                       envelope.elementPrefix, envelope.service, envelope.header, WithoutDeclaration(envelope.data));
}

std::string ResultContent(std::string_view answer, std::initializer_list<std::string_view> elements) {
    for (const std::string_view name : elements)
        if (const std::string_view content = ElementValue(answer, name); !content.empty())
            return WithoutHtmlEntities(AsMarkup(content));
    return {};
}

std::string SoapFailure(std::string_view answer) {
    if (const auto fault = FindElement(answer, "Fault", 0, NameMatch::Loose)) {
        std::string_view reason = ElementValue(fault->content, "Text");
        if (reason.empty())
            reason = ElementValue(fault->content, "faultstring");
        return "O WebService respondeu com uma falha SOAP: " + core::UnescapeXmlText(reason);
    }
    if (IsCutAnswer(answer))
        return "A resposta do WebService chegou incompleta.";
    return {};
}

bool IsCutAnswer(std::string_view answer) {
    return platform::Contains(answer, "Envelope") && !FindElement(answer, "Envelope", 0, NameMatch::Loose) &&
           !FindElement(answer, "Fault", 0, NameMatch::Loose);
}

} // namespace emissor::sefaz
