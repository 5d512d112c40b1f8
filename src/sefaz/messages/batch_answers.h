// The answer to a batch, and the query of its receipt with the answer to that.
#pragma once

#include "sefaz/messages/answer.h"
#include "sefaz/messages/protocol.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

struct TInfREC {
    std::string nRec;
    core::TDateTime dhRecbto;
    /// The average processing time, in seconds.
    int tMed = 0;
};

class BatchAnswer : public AnswerHeader {
public:
    core::TLeitor Leitor;
    TInfREC infRec;

    bool ParseXml();

protected:
    explicit BatchAnswer(const DocumentFamily& family) : family_(&family) {}

private:
    const DocumentFamily* family_;
};

class ReceiptRequest : public RequestMessage {
public:
    std::string nRec;

    bool BuildXml();

protected:
    explicit ReceiptRequest(const DocumentFamily& family) : family_(&family) {}

private:
    const DocumentFamily* family_;
};

class ReceiptAnswer : public AnswerHeader {
public:
    core::TLeitor Leitor;
    std::string nRec;
    /// Those of a processed batch, and no empty stand-in.
    std::vector<Protocol> Protocols;

    bool ParseXml();

protected:
    explicit ReceiptAnswer(const DocumentFamily& family) : family_(&family) {}

private:
    const DocumentFamily* family_;
};

} // namespace emissor::sefaz
