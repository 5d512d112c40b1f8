// The requests of the MDF-e services and the authority's answers to them.
#pragma once

#include "mdfe/configuration.h"
#include "mdfe/messages/event.h"
#include "mdfe/proc_mdfe.h"
#include "sefaz/messages/batch_answers.h"
#include "sefaz/messages/protocol.h"
#include "sefaz/messages/request.h"
#include "sefaz/messages/status_answer.h"

namespace emissor::mdfe {

class TConsStatServ : public sefaz::RequestMessage {
public:
    /// Set by the service; the message does not carry it.
    int cUF = 0;

    TConsStatServ() { Versao = kMDFeLayout; }
    bool BuildXml();
};

class TRetConsStatServ : public sefaz::StatusAnswer {
public:
    TRetConsStatServ() : StatusAnswer("retConsStatServMDFe") {}
};

class TretEnvMDFe : public sefaz::BatchAnswer {
public:
    TretEnvMDFe() : BatchAnswer(kMDFeFamily) {}
};

class TConsReciMDFe : public sefaz::ReceiptRequest {
public:
    TConsReciMDFe() : ReceiptRequest(kMDFeFamily) {}
};

struct TProtMDFeCollectionItem : sefaz::Protocol {};
using TProtMDFeCollection = core::Collection<TProtMDFeCollectionItem>;

class TRetConsReciMDFe : public sefaz::ReceiptAnswer {
public:
    /// Holds one empty item when the answer has no protocol, so that the first can always be read.
    TProtMDFeCollection ProtMDFe;

    TRetConsReciMDFe() : ReceiptAnswer(kMDFeFamily) {}
    bool ParseXml();
};

class TConsSitMDFe : public sefaz::RequestMessage {
public:
    std::string chMDFe;

    TConsSitMDFe() { Versao = kMDFeLayout; }
    bool BuildXml();
};

struct TRetEventoMDFeCollectionItem {
    TRetEventoMDFe RetEventoMDFe;
};
using TRetEventoMDFeCollection = core::Collection<TRetEventoMDFeCollectionItem>;

class TRetConsSitMDFe : public sefaz::AnswerHeader {
public:
    core::TLeitor Leitor;
    std::string chMDFe;
    /// The authorisation of a manifest that is authorised or closed; as it was for any other answer.
    TProcMDFe protMDFe;
    /// The same with its text as received, for joining it to the signed manifest. Empty when there is none.
    sefaz::Protocol ReceivedProtocol;
    /// One empty item when the answer has no event.
    TRetEventoMDFeCollection procEventoMDFe;

    bool ParseXml();
};

class TConsMDFeNaoEnc : public sefaz::RequestMessage {
public:
    std::string CNPJ;

    TConsMDFeNaoEnc() { Versao = kMDFeLayout; }
    bool BuildXml();
};

struct TRetInfMDFeCollectionItem {
    std::string chMDFe;
    std::string nProt;
};
using TRetInfMDFeCollection = core::Collection<TRetInfMDFeCollectionItem>;

class TRetConsMDFeNaoEnc : public sefaz::AnswerHeader {
public:
    core::TLeitor Leitor;
    TRetInfMDFeCollection InfMDFe;

    bool ParseXml();
};

} // namespace emissor::mdfe
