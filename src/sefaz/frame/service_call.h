// The fixed order of one exchange with a tax authority. A service fills in only the steps that differ.
#pragma once

#include "sefaz/frame/component_base.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

namespace emissor::sefaz {

/// Each family derives its own TWebServicesBase from this, and its services from that. The fields keep the last call's
/// values.
class ServiceCall {
public:
    std::string RequestXml;
    std::string SoapEnvelope;
    /// The whole answer as received, entities and all.
    std::string AnswerText;
    /// The content of the service's result element.
    std::string ResultXml;
    /// The text for the user.
    std::string ResultMessage;
    std::string URL;
    /// A request or an answer whose tag is empty is not saved.
    std::string RequestFileTag;
    std::string ResponseFileTag;
    /// The service's namespace.
    std::string Servico;
    std::string SoapAction;
    /// After a call whose request went out but whose answer was lost or cut on the way back: the authority may have
    /// carried it out, and only asking it tells.
    bool AnswerLost = false;

    virtual ~ServiceCall() = default;
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;

    /// False when the answer is not a success. A failure of the exchange itself raises, a SOAP fault included.
    virtual bool Run();
    /// Run, with an answer that is not a success raised through RaiseError.
    void RunOrRaise();

    void WriteLog(const std::string& text, bool showToUser);
    /// Logs the message behind "ERRO: " and raises the family's exception.
    [[noreturn]] void RaiseError(const std::string& message);

protected:
    ServiceCall(ComponentBase& owner, std::string className) : owner_(owner), className_(std::move(className)) {}

    // The steps, in their order.
    virtual void PrepareCall();
    virtual void SelectURL() = 0;
    virtual void SelectServiceAndAction();
    virtual void BuildRequest() { RequestXml.clear(); }
    virtual void BuildEnvelope();
    virtual void SaveRequest();
    virtual void PostEnvelope();
    virtual bool ParseResponse() { return false; }
    virtual std::string BuildLogText() { return {}; }
    virtual void SaveResponse();
    virtual void FinishCall() { ShowBusy(false); }

    virtual std::string BuildErrorText(const std::exception& failure) { return failure.what(); }
    virtual std::string DataVersionText();
    virtual std::string StateCodeText();
    /// Begins the saved files' names. It may come from an answer, so anything but digits gives way to the time stamp.
    virtual std::string FilePrefix() { return TimeStamp(); }

    // What each family supplies.
    /// Sets the owner's status to the service's own, or to idle.
    virtual void ShowBusy(bool busy) = 0;
    virtual std::string MessageVersion() const = 0;
    virtual std::string SignText(std::string_view xml, const platform::Certificate& certificate) const = 0;

    /// Names the service within the family's namespace. The action is that name, with the operation when one is given.
    void UseService(std::string_view service, std::string_view operation = {});
    /// Leaves the signed text in RequestXml.
    void SignRequest(std::string xml);
    /// The SOAP 1.1 envelope of the DPEC services.
    std::string BuildSceEnvelope();
    void ConfigureHttp(TSoapTransport& transport);
    /// Fills ResultXml from the first of these elements that the answer has.
    void TakeResult(std::initializer_list<std::string_view> elements);
    /// A further copy of the request or the answer, under the name that it has in the save folder.
    void SaveCopyIn(const std::string& folder, const std::string& tag, const std::string& message);
    /// The error text of a service that tells the user to try again.
    static std::string InactiveServiceText(std::string_view heading, const std::exception& failure);

    /// Runs the last step whether or not the steps raise.
    static bool WithLastStep(const std::function<bool()>& steps, const std::function<void()>& lastStep);

    ComponentBase& Owner() const { return owner_; }
    SharedSettings Settings() const { return owner_.Settings(); }

private:
    bool Exchange();
    void SaveExchange(const std::string& tag, const std::string& message, const std::string& envelope);
    std::string SafeFilePrefix();
    std::string TimeStamp() const;

    ComponentBase& owner_;
    std::string className_;
};

} // namespace emissor::sefaz
