// The totals of an NF-e, and how it is billed and paid.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/currency.h"
#include "core/date_time.h"

#include <string>

namespace emissor::core {

struct TICMSTot {
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vBCST;
    Currency vST;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
};

/// The members from dCompet on belong to layout 3.10.
struct TISSQNtot {
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    TDateTime dCompet;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    TRegTribISSQN cRegTrib{};
};

/// Federal taxes withheld.
struct TretTrib {
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

/// Written as they are held: nothing sums the items for the caller.
struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

struct TFat {
    std::string nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
};

/// An instalment.
struct TDupCollectionItem {
    std::string nDup;
    TDateTime dVenc;
    Currency vDup;
};
using TDupCollection = Collection<TDupCollectionItem>;

struct TCobr {
    TFat Fat;
    TDupCollection Dup;
};

/// A payment of an NFC-e. It was made by card when the card operator's CNPJ is filled.
struct TpagCollectionItem {
    TFormaPagamento tPag{};
    Currency vPag;
    std::string CNPJ;
    TBandeiraCartao tBand{};
    std::string cAut;
};
using TpagCollection = Collection<TpagCollectionItem>;

} // namespace emissor::core
