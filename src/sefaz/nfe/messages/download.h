// The messages that fetch whole notes, with their protocols, from the authority.
#pragma once

#include "core/collection.h"
#include "sefaz/messages/answer.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

struct TChavesCollectionItem {
    std::string chNFe;
};
using TChavesCollection = core::Collection<TChavesCollectionItem>;

class TDownloadNFe : public RequestMessage {
public:
    static constexpr int kMaxKeys = 10;

    /// Of the firm that asks.
    std::string CNPJ;
    TChavesCollection Chaves;

    bool BuildXml();
};

struct TRetNFeCollectionItem {
    std::string chNFe;
    int cStat = 0;
    std::string xMotivo;
    /// An XML declaration followed by the nfeProc as it was received; empty when the item brought no document.
    std::string procNFe;
};
using TRetNFeCollection = core::Collection<TRetNFeCollectionItem>;

class TRetDownloadNFe : public AnswerHeader {
public:
    core::TLeitor Leitor;
    core::TDateTime dhResp;
    /// Never empty after a readable answer.
    TRetNFeCollection retNFe;
    std::string XML;

    bool ParseXml();
};

} // namespace emissor::sefaz
