// The groups that close an NF-e: remarks, export, public purchase and sugar-cane supply.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/currency.h"

#include <string>

namespace emissor::core {

/// A named remark, of the taxpayer or of the tax office.
struct TobsContCollectionItem {
    std::string xCampo;
    std::string xTexto;
};
using TobsContCollection = Collection<TobsContCollectionItem>;
using TobsFiscoCollectionItem = TobsContCollectionItem;
using TobsFiscoCollection = Collection<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem {
    std::string nProc;
    TIndicadorProcesso indProc{};
};
using TprocRefCollection = Collection<TprocRefCollectionItem>;

struct TInfAdic {
    std::string infAdFisco;
    std::string infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

/// Layout 3.10 replaced the first two members by the other three.
struct TExporta {
    std::string UFembarq;
    std::string xLocEmbarq;
    std::string UFSaidaPais;
    std::string xLocExporta;
    std::string xLocDespacho;
};

struct TCompra {
    std::string xNEmp;
    std::string xPed;
    std::string xCont;
};

/// One day's supply of sugar cane.
struct TForDiaCollectionItem {
    int dia = 0;
    Currency qtde;
};
using TForDiaCollection = Collection<TForDiaCollectionItem>;

struct TDeducCollectionItem {
    std::string xDed;
    Currency vDed;
};
using TDeducCollection = Collection<TDeducCollectionItem>;

struct TCana {
    std::string safra;
    std::string ref;
    TForDiaCollection fordia;
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
};

} // namespace emissor::core
