// Sends the signed documents of a collection as one batch, and takes the receipt.
#pragma once

#include "platform/text.h"
#include "sefaz/documents/document_list.h"
#include "sefaz/frame/log_text.h"
#include "sefaz/messages/batch_answers.h"

#include <utility>

namespace emissor::sefaz {

/// `Frame` is a family's TWebServicesBase and `Reader` its reader of the batch's answer. The deriving class names the
/// service and finds the result.
template <typename Frame, typename Reader>
class BatchService : public Frame, public AnswerHeader {
public:
    std::string BatchId;
    std::string ReceiptNumber;
    core::TDateTime dhRecbto;
    int tMed = 0;

protected:
    template <typename... Arguments>
    explicit BatchService(DocumentList& documents, Arguments&&... arguments)
        : Frame(std::forward<Arguments>(arguments)...), documents_(documents) {
        this->RequestFileTag = "env-lot";
        this->ResponseFileTag = "rec";
    }

    /// Calls TakeResult with the service's element names.
    virtual void FindResult() = 0;
    /// What stands between the batch's number and its documents.
    virtual std::string Indicators() const { return {}; }

    void BuildRequest() override {
        constexpr std::size_t kKilobyte = 1024;
        this->RequestXml = documents_.BatchXml(this->MessageVersion(), BatchId, Indicators());
        if (const std::size_t size = platform::CharCount(this->RequestXml); size > 500 * kKilobyte)
            this->RaiseError("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                             std::to_string(size / kKilobyte) + " Kbytes");
        ReceiptNumber.clear();
    }

    bool ParseResponse() override {
        FindResult();
        const auto answer = ReadAnswer<Reader>(this->ResultXml);
        static_cast<AnswerHeader&>(*this) = answer;
        ReceiptNumber = answer.infRec.nRec;
        dhRecbto = answer.infRec.dhRecbto;
        tMed = answer.infRec.tMed;
        this->ResultMessage = xMotivo;
        return cStat == kBatchReceived;
    }

    std::string BuildLogText() override {
        return LogText()
            .Header(*this)
            .Line("Recibo", ReceiptNumber)
            .Line("Recebimento", dhRecbto)
            .Line("Tempo Médio", tMed)
            .Text();
    }

    std::string FilePrefix() override { return BatchId; }

    DocumentList& Documents() const { return documents_; }

private:
    DocumentList& documents_;
};

} // namespace emissor::sefaz
