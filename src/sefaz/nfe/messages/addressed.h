// The messages that list the notes which other firms addressed to this one.
#pragma once

#include "core/collection.h"
#include "sefaz/messages/answer.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

class TConsNFeDest : public RequestMessage {
public:
    std::string CNPJ;
    core::TIndicadorNFe indNFe{};
    core::TIndicadorEmissor indEmi{};
    /// The last NSU already received; empty stands for 0.
    std::string ultNSU;

    bool BuildXml();
};

namespace URetConsNFeDest {

/// A note, or a note's cancellation.
struct TresNFe {
    core::TDateTime dhRecbto;
    core::TDateTime dEmi;
    core::TTipoNFe tpNF{};
    std::string digVal;
    std::string chNFe;
    double vNF = 0;
    std::string xNome;
    /// The issuer's CNPJ, or its CPF.
    std::string CNPJCPF;
    std::string IE;
    core::TRecipientManifestationStatus cSitConf{};
    std::string NSU;
    core::TAddressedNFeStatus cSitNFe{};
};

} // namespace URetConsNFeDest

using TresCanc = URetConsNFeDest::TresNFe;

struct TresCCe {
    core::TDateTime dhRecbto;
    core::TTipoNFe tpNF{};
    std::string chNFe;
    core::TDateTime dhEvento;
    std::string xCorrecao;
    core::TTpEvento tpEvento{};
    std::string descEvento;
    std::string NSU;
    std::uint8_t nSeqEvento = 0;
};

/// A part that the answer's element lacked stays empty.
struct TRetCollectionItem {
    URetConsNFeDest::TresNFe resNFe;
    TresCanc resCanc;
    TresCCe resCCe;
};
using TRetCollection = core::Collection<TRetCollectionItem>;

class TRetConsNFeDest : public AnswerHeader {
public:
    core::TLeitor Leitor;
    core::TDateTime dhResp;
    core::TIndicadorContinuacao indCont{};
    std::string ultNSU;
    /// Never empty after a readable answer.
    TRetCollection ret;
    std::string XML;

    bool ParseXml();
};

} // namespace emissor::sefaz
