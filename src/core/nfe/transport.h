// How the goods of an NF-e travel.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/currency.h"

#include <string>

namespace emissor::core {

/// The carrier.
struct TTransporta {
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    std::string xEnder;
    std::string xMun;
    std::string UF;
};

/// ICMS withheld on the freight.
struct TretTransp {
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    std::string CFOP;
    // Zero until read, so 0 stands for no municipality given.
    int cMunFG = 0;
};

// Also the type of a trailer, through the alias below: a member added here appears in both, and
// ReadVehicle fills both.
struct TveicTransp {
    std::string placa;
    std::string UF;
    std::string RNTC;
};
using TreboqueCollectionItem = TveicTransp;
using TreboqueCollection = Collection<TreboqueCollectionItem>;

struct TLacresCollectionItem {
    std::string nLacre;
};
using TLacresCollection = Collection<TLacresCollectionItem>;

// A group of packages, not a single one: qVol holds how many there are, and the weights and seals
// are those of the group.
struct TVolCollectionItem {
    int qVol = 0;
    std::string esp;
    std::string marca;
    std::string nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;
};
using TVolCollection = Collection<TVolCollectionItem>;

struct TTransp {
    // The braces start it at the type's zero value instead of leaving it undefined.
    TModalidadeFrete modFrete{};
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    std::string vagao;
    std::string balsa;
};

} // namespace emissor::core
