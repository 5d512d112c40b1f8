#include "sefaz/frame/service_call.h"

#include "platform/encoding.h"
#include "sefaz/frame/soap.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {

namespace {

constexpr const char* kUnreadableAnswer = "O WebService respondeu sem um resultado legível.";

void RefuseDoctype(std::string_view xml) {
    if (HasDoctype(xml))
        throw std::runtime_error("A resposta do WebService contém um DOCTYPE e foi recusada.");
}

} // namespace

bool ServiceCall::Run() {
    AnswerLost = false;
    PrepareCall();
    return WithLastStep(
        [this] {
            BuildRequest();
            BuildEnvelope();
            SaveRequest();
            return Exchange();
        },
        [this] { FinishCall(); });
}

void ServiceCall::RunOrRaise() {
    if (Run())
        return;
    const bool gaveReason = !platform::TrimmedView(ResultMessage).empty();
    RaiseError(gaveReason ? ResultMessage : kUnreadableAnswer);
}

bool ServiceCall::WithLastStep(const std::function<bool()>& steps, const std::function<void()>& lastStep) {
    // The last step calls the owner's listener, which may raise, so it cannot be left to a destructor.
    bool result = false;
    try {
        result = steps();
    } catch (...) {
        lastStep();
        throw;
    }
    lastStep();
    return result;
}

bool ServiceCall::Exchange() {
    AnswerLost = false;
    try {
        PostEnvelope();
        const bool succeeded = ParseResponse();
        if (ResultXml.empty()) {
            if (const std::string failure = SoapFailure(AnswerText); !failure.empty()) {
                // An answer cut short came from a request that was carried out.
                if (IsCutAnswer(AnswerText))
                    throw EAnswerLost(failure);
                throw std::runtime_error(failure);
            }
            // The request reached a server that took it and answered nothing of the service, neither its result nor
            // a fault: the authority may have carried it out all the same, so the caller must not send it again
            // before it asks.
            if (!succeeded) {
                AnswerLost = true;
                ResultMessage = fmt::format("{}\r\n{}", kUnreadableAnswer, Settings().family.lostAnswerAdvice);
            }
        }
        // A caller that shows the reason of a failure, rather than raising it, must have one to show.
        if (!succeeded && platform::TrimmedView(ResultMessage).empty())
            ResultMessage = kUnreadableAnswer;
        WriteLog(BuildLogText(), true);
        SaveResponse();
        return succeeded;
    } catch (const EAnswerLost& failure) {
        // The authority may hold what was sent: sending it again blindly could duplicate it.
        AnswerLost = true;
        RaiseError(fmt::format("{}\r\n{}", BuildErrorText(failure), Settings().family.lostAnswerAdvice));
    } catch (const std::exception& failure) {
        RaiseError(BuildErrorText(failure));
    }
}

void ServiceCall::WriteLog(const std::string& text, bool showToUser) {
    owner_.Log(text);
    if (showToUser && !text.empty() && Settings().WebServices.Visualizar && owner_.OnShowMessage)
        owner_.OnShowMessage(text);
}

void ServiceCall::RaiseError(const std::string& message) {
    WriteLog("ERRO: " + message, false);
    Settings().family.raise(message);
}

void ServiceCall::PrepareCall() {
    SelectURL();
    if (URL.empty())
        RaiseError("URL não definida para: " + className_);
    SelectServiceAndAction();
    if (Servico.empty())
        RaiseError("Servico não definido para: " + className_);
    if (SoapAction.empty())
        RaiseError("SoapAction não definido para: " + className_);
    ShowBusy(true);
}

void ServiceCall::SelectServiceAndAction() {
    Servico.clear();
    SoapAction.clear();
}

void ServiceCall::UseService(std::string_view service, std::string_view operation) {
    Servico = Settings().family.Wsdl(service);
    SoapAction = operation.empty() ? Servico : fmt::format("{}/{}", Servico, operation);
}

void ServiceCall::SignRequest(std::string xml) {
    RequestXml.clear();
    ResultMessage.clear();
    RequestXml = SignText(xml, *Settings().Certificados.FindCertificate());
}

void ServiceCall::BuildEnvelope() {
    SoapEnvelope = BuildSoapEnvelope(
        {SoapVersion::Soap12, Settings().family.shortName, Servico, StateCodeText() + DataVersionText(), RequestXml});
}

std::string ServiceCall::BuildSceEnvelope() {
    return BuildSoapEnvelope({SoapVersion::Soap11, "sce", Servico, DataVersionText(), RequestXml});
}

std::string ServiceCall::DataVersionText() {
    return fmt::format("<versaoDados>{}</versaoDados>", MessageVersion());
}

std::string ServiceCall::StateCodeText() {
    return fmt::format("<cUF>{}</cUF>", Settings().WebServices.UFCodigo());
}

void ServiceCall::PostEnvelope() {
    ResultXml.clear();
    AnswerText.clear();

    TSoapTransport transport;
    ConfigureHttp(transport);
    transport.URL = URL;
    transport.SoapAction = SoapAction;
    transport.Data = SoapEnvelope;
    AnswerText = platform::DecodeStoredText(owner_.World().post(transport));
    RefuseDoctype(AnswerText);
}

void ServiceCall::ConfigureHttp(TSoapTransport& transport) {
    if (const TWebServicesConf& settings = Settings().WebServices; !settings.ProxyHost.empty()) {
        transport.ProxyHost = settings.ProxyHost;
        transport.ProxyPort = settings.ProxyPort;
        transport.ProxyUser = settings.ProxyUser;
        transport.ProxyPass = settings.ProxyPass;
    }
    transport.AttachCertificate(Settings().Certificados.FindCertificate());
    transport.ExtraRootsFile = owner_.World().installation.extraRootsFile;
    transport.AnswerLimit = owner_.World().installation.answerLimit;

    const std::string address = platform::ToUpper(URL);
    const bool isSoap11 =
        platform::Contains(address, "SCERECEPCAORFB") || platform::Contains(address, "SCECONSULTARFB");
    transport.MimeType = isSoap11 ? "text/xml" : "application/soap+xml";
}

void ServiceCall::TakeResult(std::initializer_list<std::string_view> elements) {
    ResultXml = ResultContent(AnswerText, elements);
    RefuseDoctype(ResultXml);
}

void ServiceCall::SaveRequest() {
    SaveExchange(RequestFileTag, RequestXml, SoapEnvelope);
}

void ServiceCall::SaveResponse() {
    SaveExchange(ResponseFileTag, ResultXml, AnswerText);
}

void ServiceCall::SaveExchange(const std::string& tag, const std::string& message, const std::string& envelope) {
    if (tag.empty())
        return;
    const std::string prefix = SafeFilePrefix();
    const SharedSettings settings = Settings();
    if (settings.Geral.Salvar)
        settings.Geral.SaveTextFile(fmt::format("{}-{}.xml", prefix, tag), message);
    if (settings.WebServices.Salvar)
        settings.Geral.SaveTextFile(fmt::format("{}-{}-soap.xml", prefix, tag), envelope);
}

void ServiceCall::SaveCopyIn(const std::string& folder, const std::string& tag, const std::string& message) {
    Settings().Geral.SaveTextFile(fmt::format("{}-{}.xml", SafeFilePrefix(), tag), message, folder);
}

std::string ServiceCall::SafeFilePrefix() {
    const std::string prefix = platform::Trim(FilePrefix());
    return CanNameFile(prefix) ? prefix : TimeStamp();
}

std::string ServiceCall::TimeStamp() const {
    return owner_.World().clock().Format("yyyymmddhhnnss");
}

std::string ServiceCall::InactiveServiceText(std::string_view heading, const std::exception& failure) {
    return fmt::format("{}\r\n- Inativo ou Inoperante tente novamente.\r\n- {}", heading, failure.what());
}

} // namespace emissor::sefaz
