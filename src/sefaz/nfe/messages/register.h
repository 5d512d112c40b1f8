// The messages of the query of a taxpayer's entry in a state's register.
#pragma once

#include "core/collection.h"
#include "sefaz/messages/answer.h"
#include "sefaz/messages/request.h"

namespace emissor::sefaz {

/// Only the first of IE, CNPJ and CPF that is given is sent.
class TConsCad : public RequestMessage {
public:
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;

    bool BuildXml();
};

struct TInfCadCollectionItem {
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    std::string xNome;
    std::string xFant;
    std::string xRegApur;
    int CNAE = 0;
    core::TDateTime dIniAtiv;
    core::TDateTime dUltSit;
    core::TDateTime dBaixa;
    std::string IEUnica;
    std::string IEAtual;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
};
using TInfCadCollection = core::Collection<TInfCadCollectionItem>;

class TRetConsCad {
public:
    core::TLeitor Leitor;
    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string UF;
    std::string IE;
    /// After reading, those of the last entry.
    std::string CNPJ;
    std::string CPF;
    core::TDateTime dhCons;
    int cUF = 0;
    /// Never empty after a readable answer.
    TInfCadCollection InfCad;

    bool ParseXml();
};

} // namespace emissor::sefaz
