/*
 * Turns an HTTP request into a call on one of the authority's services and wraps the outcome in a
 * SOAP envelope. The constructor takes the message out of the body, picks the row of kDoors that
 * fits it and throws std::invalid_argument if envelope, address or headers disagree with that row.
 * Admit then checks the message header and the schema, but records a failure as a refusal in the
 * Call instead of throwing. CarryOut passes the Call to the row's function, and Result wraps the
 * text that it gives.
 */
#include "sandbox/authority/soap.h"

#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::sandbox {

// One way into a service: the message and WSDL name that select it and the function that answers.
// Several rows may lead to the same function under different names.
struct SoapRequest::Door {
    Service service;
    std::string_view root;   ///< of the message, and the stem of its schema file
    std::string_view wsdl;   ///< empty when any name will do
    std::string_view method; ///< its result element is this and "Result"
    std::string (*answer)(const Call&);
    /// Where the one authoriser of manifests serves it; empty where each state has its own address.
    std::string_view path = {};
};

namespace {

// The first row that fits is used. Rows that share a root element are told apart by their WSDL
// name, so a row with an empty name must not stand before another with the same root, or it would
// take its messages.
constexpr SoapRequest::Door kDoors[] = {
    {Service::Status, "consStatServ", "NfeStatusServico2", "nfeStatusServicoNF2", AnswerStatus},
    {Service::Status, "consStatServ", "NfeStatusServico", "NfeStatusServicoNF", AnswerStatus},
    {Service::Batch, "enviNFe", "NfeRecepcao2", "nfeRecepcaoLote2", AnswerBatch},
    {Service::Batch, "enviNFe", "NfeAutorizacao", "nfeAutorizacaoLote", AnswerBatch},
    {Service::Receipt, "consReciNFe", "NfeRetRecepcao2", "nfeRetRecepcao2", AnswerReceipt},
    {Service::Receipt, "consReciNFe", "NfeRetAutorizacao", "nfeRetAutorizacaoLote", AnswerReceipt},
    {Service::Situation, "consSitNFe", "NfeConsulta2", "nfeConsultaNF2", AnswerSituation},
    {Service::Situation, "consSitNFe", "NfeConsulta", "NfeConsultaNF", AnswerSituation},
    {Service::Event, "envEvento", "RecepcaoEvento", "nfeRecepcaoEvento", AnswerNoteEvents},
    {Service::Voiding, "inutNFe", "NfeInutilizacao2", "nfeInutilizacaoNF2", AnswerVoiding},
    {Service::Voiding, "inutNFe", "NfeInutilizacao", "NfeInutilizacaoNF", AnswerVoiding},
    {Service::Register, "ConsCad", "CadConsultaCadastro2", "consultaCadastro2", AnswerRegister},
    {Service::DpecSend, "envDPEC", "SCERecepcaoRFB", "sceRecepcaoDPEC", AnswerDpecSend},
    {Service::DpecQuery, "consDPEC", "SCEConsultaRFB", "sceConsultaDPEC", AnswerDpecQuery},
    {Service::Addressed, "consNFeDest", "NfeConsultaDest", "nfeConsultaNFDest", AnswerAddressed},
    {Service::Download, "downloadNFe", "NfeDownloadNF", "nfeDownloadNF", AnswerDownload},
    {Service::Distribution, "distDFeInt", "NFeDistribuicaoDFe", "nfeDistDFeInteresse", AnswerDistribution},
    {Service::Csc, "admCscNFCe", "", "", AnswerCsc},
    {Service::MdfeStatus, "consStatServMDFe", "MDFeStatusServico", "mdfeStatusServicoMDF", AnswerStatus,
     "/ws/MDFeStatusServico/MDFeStatusServico.asmx"},
    {Service::MdfeBatch, "enviMDFe", "MDFeRecepcao", "mdfeRecepcaoLote", AnswerBatch,
     "/ws/MDFerecepcao/MDFeRecepcao.asmx"},
    {Service::MdfeReceipt, "consReciMDFe", "MDFeRetRecepcao", "mdfeRetRecepcao", AnswerReceipt,
     "/ws/MDFeRetRecepcao/MDFeRetRecepcao.asmx"},
    {Service::MdfeSituation, "consSitMDFe", "MDFeConsulta", "mdfeConsultaMDF", AnswerSituation,
     "/ws/MDFeConsulta/MDFeConsulta.asmx"},
    {Service::MdfeEvent, "eventoMDFe", "MDFeRecepcaoEvento", "mdfeRecepcaoEvento", AnswerManifestEvent,
     "/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx"},
    {Service::MdfeNotClosed, "consMDFeNaoEnc", "MDFeConsNaoEnc", "mdfeConsNaoEnc", AnswerNotClosed,
     "/ws/MDFeConsNaoEnc/MDFeConsNaoEnc.asmx"},
};

const std::string kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
const std::string kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

void Require(bool holds, const char* complaint) {
    if (!holds)
        throw std::invalid_argument(complaint);
}

// The content type has to follow the SOAP version: text/xml for 1.1 and application/soap+xml for
// 1.2.
HttpAnswer Enveloped(const std::string& soapNamespace, const std::string& body) {
    return {.contentType = soapNamespace == kSoap11 ? "text/xml; charset=utf-8" : "application/soap+xml; charset=utf-8",
            .body = R"(<?xml version="1.0" encoding="utf-8"?>)" +
                    Group(fmt::format(R"(soap:Envelope xmlns:soap="{}")", soapNamespace), Group("soap:Body", body))};
}

} // namespace

// The message starts out empty and stays so when the body has none of the known wrappers; the
// search for a door then fails.
SoapRequest::SoapRequest(const HttpRequest& http) : envelope_(http.body), message_("") {
    Require(http.method == "POST" && envelope_.RootName() == "Envelope", "The request is not a SOAP envelope.");
    for (const std::string prefix : {"nfe", "mdfe", "sce"})
        for (const Xml& data : envelope_.Cut(prefix + "DadosMsg")) {
            // Keeps what lies between the end of the opening tag and the start of the closing one,
            // so a wrapper around <consStatServ/> leaves just that. The text is copied rather than
            // written anew, which preserves signed content, but namespaces declared only on the
            // wrapper are lost.
            const std::string& text = data.Source();
            message_ = Xml(text.substr(text.find('>') + 1, text.rfind('<') - text.find('>') - 1));
            prefix_ = prefix;
        }
    serviceNamespace_ = envelope_.Namespace(prefix_ + "DadosMsg");

    // The wrapper's namespace must be the message's own plus /wsdl/ and the service name. For
    // consStatServ, the ending NfeStatusServico2 selects the first row and NfeStatusServico the
    // second.
    const std::string wsdl = message_.Namespace() + "/wsdl/";
    door_ = std::ranges::find_if(kDoors, [&](const Door& door) {
        return door.root == message_.RootName() &&
               (door.wsdl.empty() ? serviceNamespace_.starts_with(wsdl)
                                  : serviceNamespace_ == wsdl + std::string(door.wsdl));
    });
    // This must come before the checks below, which read the row through door_.
    Require(door_ != std::end(kDoors), "No service takes this message.");
    // The authoriser's web server, like any on its platform, takes a path without regard to case.
    Require(door_->path.empty() || platform::EqualsNoCase(http.path, door_->path), "No service at this address.");
    // The two DPEC services speak SOAP 1.1 and all others 1.2; the envelope and the content type
    // must both agree.
    const bool soap11 = door_->service == Service::DpecSend || door_->service == Service::DpecQuery;
    Require(envelope_.Namespace() == (soap11 ? kSoap11 : kSoap12), "Wrong SOAP version.");
    // Only the beginning is compared, so a charset parameter may follow.
    Require(http.Header("content-type").starts_with(soap11 ? "text/xml" : "application/soap+xml"),
            "Wrong content type.");
    // The action must open with a quotation mark and the service namespace. What comes after that,
    // such as the method, is not compared.
    Require(http.Header("soapaction").starts_with('"' + serviceNamespace_), "Wrong SOAP action.");
}

Service SoapRequest::Target() const {
    return door_->service;
}

Call SoapRequest::Admit(Ledger& ledger) const {
    const std::string header = "Header/" + prefix_ + "CabecMsg";
    Call call{ledger, message_, envelope_.Text(header + "/cUF")};
    // Distribution skips the header check but not the schema check, as it falls through to the
    // next branch. A wrong header gives 242 and the schema is then not tried. The schema file is
    // named after root and version: consStatServ with version 3.10 is checked against
    // consStatServ_v3.10.xsd. A failure there is 225 for batches and 215 for the rest.
    if (Target() != Service::Distribution &&
        (envelope_.Namespace(header) != serviceNamespace_ || envelope_.Text(header + "/versaoDados") != call.Version()))
        call.refusal = Status::Of(242);
    // The events of notes are validated one by one, each against the schema of its type.
    else if (Target() != Service::Event &&
             !ledger.schemas.Accepts(message_, fmt::format("{}_v{}.xsd", door_->root, call.Version())))
        call.refusal = Status::Of(door_->answer == AnswerBatch ? 225 : 215);
    return call;
}

// A refused call is passed on too: the service's function puts the refusal's status into a result
// element of its own kind.
std::string SoapRequest::CarryOut(const Call& call) const {
    return door_->answer(call);
}

HttpAnswer SoapRequest::Result(const std::string& content) const {
    // A row without a method takes the last part of the service namespace instead, so one that
    // ends in /wsdl/Abc gives AbcResult.
    const std::string method =
        door_->method.empty() ? serviceNamespace_.substr(serviceNamespace_.rfind('/') + 1) : std::string(door_->method);
    return Enveloped(envelope_.Namespace(),
                     Group(fmt::format(R"({}Result xmlns="{}")", method, serviceNamespace_), content));
}

HttpAnswer SoapRequest::WithoutResult() const {
    return Enveloped(envelope_.Namespace(), "");
}

// Depends on no parsed request, because a constructor that throws leaves none. It therefore cannot
// follow the caller's SOAP version and always uses 1.2.
HttpAnswer SoapRequest::Fault(const std::string& reason) {
    HttpAnswer answer =
        Enveloped(kSoap12, Group("soap:Fault", Group("soap:Code", Field("soap:Value", "soap:Receiver")) +
                                                   Group("soap:Reason", Field(R"(soap:Text xml:lang="en")", reason))));
    answer.status = 500;
    return answer;
}

} // namespace emissor::sandbox
