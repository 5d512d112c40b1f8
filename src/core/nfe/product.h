// The product or service of an NF-e item, with the details that special kinds of goods need.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/currency.h"
#include "core/date_time.h"

#include <string>

namespace emissor::core {

struct TNVECollectionItem {
    std::string NVE;
};
using TNVECollection = Collection<TNVECollectionItem>;

/// An addition of an import declaration.
struct TAdiCollectionItem {
    int nAdicao = 0;
    int nSeqAdi = 0;
    std::string cFabricante;
    Currency vDescDI;
    std::string nDraw;
};
using TAdiCollection = Collection<TAdiCollectionItem>;

/// An import declaration.
struct TDICollectionItem {
    std::string nDi;
    TDateTime dDi;
    std::string xLocDesemb;
    std::string UFDesemb;
    TDateTime dDesemb;
    TTipoViaTransp tpViaTransp{};
    Currency vAFRMM;
    TTipoIntermedio tpIntermedio{};
    std::string CNPJ;
    std::string UFTerceiro;
    std::string cExportador;
    TAdiCollection adi;
};
using TDICollection = Collection<TDICollectionItem>;

struct TdetExportCollectionItem {
    std::string nDraw;
    std::string nRE;
    std::string chNFe;
    Currency qExport;
};
using TdetExportCollection = Collection<TdetExportCollectionItem>;

/// A new vehicle. An item is one when its chassis number is filled.
struct TveicProd {
    TTipoOperacao tpOP{};
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string pot;
    std::string Cilin;
    std::string pesoL;
    std::string pesoB;
    std::string nSerie;
    std::string tpComb;
    std::string nMotor;
    std::string CMT;
    std::string dist;
    int anoMod = 0;
    int anoFab = 0;
    std::string tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    std::string VIN;
    TCondicaoVeiculo condVeic{};
    std::string cMod;
    std::string cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;

    /// The fuel, as in "02 - GASOLINA"; a code without a name comes back as it is.
    std::string CombDescricao() const;
};

/// A batch of a medicine.
struct TmedCollectionItem {
    std::string nLote;
    Currency qLote;
    TDateTime dFab;
    TDateTime dVal;
    Currency vPMC;
};
using TmedCollection = Collection<TmedCollectionItem>;

struct TarmaCollectionItem {
    TTipoArma tpArma{};
    std::string nSerie;
    std::string nCano;
    std::string descr;
};
using TarmaCollection = Collection<TarmaCollectionItem>;

struct TCIDE {
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

struct TICMSComb {
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

struct TICMSInter {
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

struct TICMSCons {
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    std::string UFcons;
};

/// Fuel. An item is one when its ANP code is above zero. The three ICMS groups belong to layouts before 2.00.
struct TComb {
    int cProdANP = 0;
    Currency pMixGN;
    std::string CODIF;
    Currency qTemp;
    std::string UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
};

/// The unit prices are floating point because the layout gives them ten places.
struct TProd {
    std::string cProd;
    int nItem = 0;
    std::string cEAN;
    std::string xProd;
    std::string NCM;
    TNVECollection NVE;
    std::string EXTIPI;
    std::string CFOP;
    std::string uCom;
    Currency qCom;
    double vUnCom = 0;
    Currency vProd;
    std::string cEANTrib;
    std::string uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    TIndicadorTotal IndTot{};
    TDICollection DI;
    std::string xPed;
    int nItemPed = 0;
    TdetExportCollection detExport;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    std::string nRECOPI;
    std::string nFCI;
};

} // namespace emissor::core
