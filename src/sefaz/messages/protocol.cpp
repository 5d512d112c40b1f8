/*
 * Reads the protocols in an authority's answer and joins a protocol to the signed document it
 * belongs to. ReadProtocols finds the groups in the answer and has ReadProtocol turn each into a
 * Protocol, with the family supplying the element names. Flaw and Covers let a caller judge a
 * protocol before CopyTo moves its fields into a model or JoinedTo builds the text to store.
 */
#include "sefaz/messages/protocol.h"

#include "core/errors.h"
#include "core/proc_dfe.h"
#include "core/xml/xml_group.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {

namespace {

Protocol ReadProtocol(const core::XmlGroup& group, const DocumentFamily& family) {
    Protocol protocol{.tpAmb = core::CodeToTipoAmbiente(group.ReadText("tpAmb")),
                      .verAplic = group.ReadText("verAplic"),
                      .key = group.ReadText(family.Element("ch")),
                      .nProt = group.ReadText("nProt"),
                      .digVal = group.ReadText("digVal"),
                      .cStat = core::ReadStatus(group),
                      .xMotivo = group.ReadText("xMotivo"),
                      .XML = std::string(group.Text())};
    // Only a conversion error is swallowed, and dhRecbto then keeps its default value; other
    // exceptions pass on to the caller of ReadProtocols.
    try {
        protocol.dhRecbto = group.ReadDateTime("dhRecbto");
    } catch (const core::EConvertError&) {
        // An authorisation stands even when its time cannot be read.
    }
    return protocol;
}

} // namespace

std::string Protocol::Flaw(core::TTipoAmbiente environment) const {
    // The dash takes the place of nProt, so that cStat decides here and a bad number is left for
    // the next check to report.
    if (!IsRealProtocol("-", cStat))
        return {};
    if (!IsProtocolNumber(nProt))
        return fmt::format("A SEFAZ respondeu {} \"{}\" sobre a chave {}, mas o número de protocolo \"{}\" não é um "
                           "protocolo (15 algarismos).",
                           cStat, xMotivo, key, nProt);
    if (tpAmb != environment)
        return fmt::format("A SEFAZ respondeu {} \"{}\" sobre a chave {} no ambiente {}, e o documento foi enviado ao "
                           "ambiente {}.",
                           cStat, xMotivo, key, core::TipoAmbienteToCode(tpAmb), core::TipoAmbienteToCode(environment));
    return {};
}

bool Protocol::Covers(std::string_view signedText) const {
    // An empty digVal passes without a comparison, so true can also mean that there was nothing to
    // compare.
    return digVal.empty() || digVal == StoredDocument{.element = signedText}.Digest();
}

void Protocol::CopyTo(core::TProcDFe& model) const {
    model.tpAmb = tpAmb;
    model.verAplic = verAplic;
    model.Key() = key;
    model.dhRecbto = dhRecbto;
    model.nProt = nProt;
    model.digVal = digVal;
    model.cStat = cStat;
    model.xMotivo = xMotivo;
}

std::string Protocol::JoinedTo(std::string_view signedText, const core::ProcNames& names) const {
    // The signed text goes in unchanged, since rewriting it could break its signature. It must not
    // bring an XML declaration of its own, because one is written here.
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><{0} versao="{1}" xmlns="{2}">{3}{4}</{0}>)",
                       names.proc, AttributeValue(signedText, "versao"), names.xmlns, signedText, XML);
}

std::vector<Protocol> ReadProtocols(std::string_view answer, const DocumentFamily& family) {
    const core::XmlGroup text{std::string(answer)};
    const std::string element = family.Element("prot");

    std::vector<Protocol> protocols;
    for (const core::XmlGroup& group : text.FindAll(element))
        protocols.push_back(ReadProtocol(group, family));
    // The bare search runs only when the first finds nothing: an infProt normally lies inside the
    // outer element and would otherwise be read twice.
    if (!protocols.empty())
        return protocols;

    // Some authorities leave out the element around infProt.
    for (const core::XmlGroup& group : text.FindAll("infProt")) {
        Protocol& protocol = protocols.emplace_back(ReadProtocol(group, family));
        // ReadProtocol stored the bare infProt text; wrapping it gives XML the same shape as in
        // the usual case, with the version taken from the answer.
        protocol.XML =
            fmt::format(R"(<{0} versao="{1}">{2}</{0}>)", element, AttributeValue(answer, "versao"), group.Text());
    }
    return protocols;
}

} // namespace emissor::sefaz
