// Asks what became of a batch: once, or until it is processed and its protocols can go to their documents.
#pragma once

#include "platform/text.h"
#include "sefaz/documents/document_list.h"
#include "sefaz/frame/log_text.h"
#include "sefaz/messages/batch_answers.h"

#include <chrono>
#include <utility>

namespace emissor::sefaz {

/// `Frame` is a family's TWebServicesBase, and `Request` and `Reader` are its receipt messages. The deriving class
/// names the service and finds the result. No document is changed.
template <typename Frame, typename Request, typename Reader>
class ReceiptQuery : public Frame, public AnswerHeader {
public:
    std::string ReceiptNumber;
    /// The last answer, with its protocols.
    Reader Answer;

protected:
    template <typename... Arguments>
    explicit ReceiptQuery(Arguments&&... arguments) : Frame(std::forward<Arguments>(arguments)...) {
        this->RequestFileTag = "ped-rec";
        this->ResponseFileTag = "pro-rec";
    }

    /// Calls TakeResult with the service's element names.
    virtual void FindResult() = 0;

    void BuildRequest() override {
        Request request;
        request.tpAmb = this->Settings().WebServices.Ambiente();
        request.nRec = platform::Trim(ReceiptNumber);
        request.Versao = this->MessageVersion();
        request.BuildXml();
        this->RequestXml = request.Gerador.ArquivoFormatoXML;
    }

    bool ParseResponse() override {
        FindResult();
        Answer = ReadAnswer<Reader>(this->ResultXml);
        static_cast<AnswerHeader&>(*this) = Answer;
        this->ResultMessage = xMotivo;
        return cStat == kBatchProcessed;
    }

    std::string BuildLogText() override {
        return LogWithReason(Answer.Protocols.empty() ? xMotivo : Answer.Protocols.front().xMotivo);
    }

    std::string LogWithReason(std::string_view reason) const {
        return LogText().Versions(*this).Line("Recibo", Answer.nRec).Verdict(cStat, reason).State(cUF).Text();
    }
};

/// `Query` is a family's ReceiptQuery. The owner's status stays this service's own through all the waits.
template <typename Query>
class ReceiptPolling : public Query {
public:
    /// Of the first protocol.
    std::string ProtocolNumber;
    std::string AccessKey;

    /// True when the batch was processed and at least one document is confirmed.
    bool Run() override {
        ProtocolNumber.clear();
        AccessKey.clear();
        this->ShowBusy(true);
        return this->WithLastStep([this] { return Poll(); }, [this] { this->ShowBusy(false); }) && ApplyProtocols();
    }

protected:
    template <typename... Arguments>
    explicit ReceiptPolling(DocumentList& documents, Arguments&&... arguments)
        : Query(std::forward<Arguments>(arguments)...), documents_(documents) {}

    /// The pause before a repeat, counted from 1, when no interval is configured.
    virtual std::chrono::milliseconds DefaultPause(int repeat) const = 0;

    void FinishCall() override {}
    std::string BuildLogText() override { return this->LogWithReason(this->xMotivo); }
    std::string FilePrefix() override { return this->ReceiptNumber; }

private:
    bool Poll() {
        const TWebServicesConf& settings = this->Settings().WebServices;
        const platform::Sleeper& sleep = this->Owner().World().sleeper;
        const std::chrono::milliseconds interval(settings.IntervaloTentativas());

        sleep(std::chrono::milliseconds(settings.AguardarConsultaRet));
        bool processed = Query::Run();
        for (int repeat = 1; this->cStat == kBatchInProcess && repeat <= settings.Tentativas(); ++repeat) {
            sleep(interval.count() > 0 ? interval : DefaultPause(repeat));
            processed = Query::Run();
        }
        return processed;
    }

    bool ApplyProtocols() {
        const std::vector<Protocol>& protocols = this->Answer.Protocols;
        if (!protocols.empty()) {
            this->ResultMessage = this->xMotivo = protocols.front().xMotivo;
            this->cStat = protocols.front().cStat;
            AccessKey = protocols.front().key;
            ProtocolNumber = protocols.front().nProt;
        }
        documents_.ApplyProtocols(protocols);
        if (std::string unconfirmed = documents_.UnconfirmedReport(); !unconfirmed.empty())
            this->ResultMessage = std::move(unconfirmed);
        return documents_.AnyConfirmed();
    }

    DocumentList& documents_;
};

} // namespace emissor::sefaz
