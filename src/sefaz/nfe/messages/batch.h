// The messages that follow a batch of notes: its answer, and the query of its receipt.
#pragma once

#include "core/collection.h"
#include "sefaz/messages/batch_answers.h"
#include "sefaz/nfe/configuration.h"

namespace emissor::sefaz {

class TretEnvNFe : public BatchAnswer {
public:
    TretEnvNFe() : BatchAnswer(kNFeFamily) {}
};

class TConsReciNFe : public ReceiptRequest {
public:
    TConsReciNFe() : ReceiptRequest(kNFeFamily) {}
};

struct TProtNFeCollectionItem : Protocol {
    std::string chNFe;
};
using TProtNFeCollection = core::Collection<TProtNFeCollectionItem>;

class TRetConsReciNFe : public ReceiptAnswer {
public:
    int cMsg = 0;
    std::string xMsg;
    /// Holds one empty item when the answer has no protocol, so that the first can always be read.
    TProtNFeCollection ProtNFe;

    TRetConsReciNFe() : ReceiptAnswer(kNFeFamily) {}

    bool ParseXml();
};

} // namespace emissor::sefaz
