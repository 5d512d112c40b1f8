// The messages of the DPEC contingency: the declaration of notes issued offline, its query, and their answers.
#pragma once

#include "core/collection.h"
#include "core/currency.h"
#include "sefaz/messages/answer.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

struct TresNFeCollectionItem {
    std::string chNFe;
    /// The recipient's.
    std::string CNPJCPF;
    std::string UF;
    core::Currency vNF;
    core::Currency vICMS;
    core::Currency vST;
};
using TresNFeCollection = core::Collection<TresNFeCollectionItem>;

struct TideDec {
    int cUF = 0;
    core::TTipoAmbiente tpAmb = core::taHomologacao;
    std::string verProc;
    std::string CNPJ;
    std::string IE;
};

struct TinfDPEC {
    /// The issuer's CNPJ or CPF, as the note has it.
    std::string ID;
    TideDec IdeDec;
    TresNFeCollection resNFe;
};

struct TEnvDPECOpcoes {
    bool ValidarInscricao = false;
};

class TEnvDPEC {
public:
    core::TGerador Gerador;
    TEnvDPECOpcoes Opcoes;
    TinfDPEC infDPEC;
    std::string Versao;

    /// Without an XML declaration, which could not stand inside an envelope or a procDPEC.
    bool BuildXml();
};

class TConsDPEC : public RequestMessage {
public:
    std::string verAplic;
    /// Only one of the two may be given.
    std::string chNFe;
    std::string nRegDPEC;

    bool BuildXml();
};

/// Reads both the registration (retDPEC) and the query's answer (retConsDPEC), which holds the registration found.
class TRetDPEC {
public:
    core::TLeitor Leitor;
    std::string versao;
    std::string Id;
    core::TTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    /// Of the registration, after a 124 or a 125.
    core::TDateTime dhRegDPEC;
    std::string nRegDPEC;
    /// The first declared note's key, and the keys of all the notes that the registration covers.
    std::string chNFE;
    std::vector<std::string> Chaves;

    bool ParseXml();
};

} // namespace emissor::sefaz
