// One MDF-e cargo manifest in memory, as a tree whose members carry the tag names of the national layout.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/date_time.h"
#include "core/nfe/parties.h"
#include "core/xml/signature.h"
#include "mdfe/codes.h"
#include "mdfe/proc_mdfe.h"

#include <string>

namespace emissor::mdfe {

/// The place that stands for any municipality abroad, as in the NF-e.
using core::kMunicipalityCodeAbroad;
using core::kMunicipalityNameAbroad;
using core::kStateAbroad;

struct TinfMDFe {
    /// "MDFe" and the 44-digit access key; the writer fills it when it is blank.
    std::string Id;
};

struct TinfMunCarregaCollectionItem {
    int cMunCarrega = 0;
    std::string xMunCarrega;
};
using TinfMunCarregaCollection = core::Collection<TinfMunCarregaCollectionItem>;

struct TinfPercursoCollectionItem {
    std::string UFPer;
};
using TinfPercursoCollection = core::Collection<TinfPercursoCollectionItem>;

struct Tide {
    int cUF = 0;
    core::TTipoAmbiente tpAmb = core::taProducao;
    TMDFeTpEmitente tpEmit = teTransportadora;
    std::string modelo;
    int serie = 0;
    int nMDF = 0;
    /// 0 draws a random code, -1 derives it from the number and -2 gives zero; writing puts the key's code here.
    int cMDF = 0;
    int cDV = 0;
    TMDFeModal modal = moRodoviario;
    core::TDateTime dhEmi;
    core::TTipoEmissao tpEmis = core::teNormal;
    core::TProcessoEmissao procEmi = core::peAplicativoContribuinte;
    std::string verProc;
    std::string UFIni;
    std::string UFFim;
    TinfMunCarregaCollection infMunCarrega;
    TinfPercursoCollection infPercurso;
    core::TDateTime dhIniViagem;
};

struct TenderEmit {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF;
    std::string fone;
    std::string email;
};

struct Temit {
    std::string CNPJ;
    std::string IE;
    std::string xNome;
    std::string xFant;
    TenderEmit enderEmit;
};

// The road modal.

/// The owner of a vehicle that is not the issuer's.
struct Tprop {
    std::string CNPJCPF;
    std::string RNTRC;
    std::string xNome;
    std::string IE;
    std::string UF;
    core::TProp tpProp = core::tpTACAgregado;
};

struct TcondutorCollectionItem {
    std::string xNome;
    std::string CPF;
};
using TcondutorCollection = core::Collection<TcondutorCollectionItem>;

struct TveicTracao {
    std::string cInt;
    std::string placa;
    std::string RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    TcondutorCollection condutor;
    core::TTipoRodado tpRod = core::trNaoAplicavel;
    core::TTipoCarroceria tpCar = core::tcNaoAplicavel;
    std::string UF;
};

struct TveicReboqueCollectionItem {
    std::string cInt;
    std::string placa;
    std::string RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    core::TTipoCarroceria tpCar = core::tcNaoAplicavel;
    std::string UF;
};
using TveicReboqueCollection = core::Collection<TveicReboqueCollectionItem>;

/// A toll voucher.
struct TdispCollectionItem {
    std::string CNPJForn;
    std::string CNPJPg;
    std::string nCompra;
};
using TdispCollection = core::Collection<TdispCollectionItem>;

struct TvalePed {
    TdispCollection disp;
};

struct Trodo {
    std::string RNTRC;
    std::string CIOT;
    TveicTracao veicTracao;
    TveicReboqueCollection veicReboque;
    TvalePed valePed;
    std::string codAgPorto;
};

// The air modal.

struct Taereo {
    /// The nationality and registration marks of the aircraft, which may hold letters.
    std::string nac;
    std::string matr;
    std::string nVoo;
    std::string cAerEmb;
    std::string cAerDes;
    core::TDateTime dVoo;
};

// The waterway modal.

struct TinfTermCarregCollectionItem {
    std::string cTermCarreg;
    std::string xTermCarreg;
};
using TinfTermCarregCollection = core::Collection<TinfTermCarregCollectionItem>;

struct TinfTermDescarregCollectionItem {
    std::string cTermDescarreg;
    std::string xTermDescarreg;
};
using TinfTermDescarregCollection = core::Collection<TinfTermDescarregCollectionItem>;

/// A vessel of the convoy.
struct TinfEmbCombCollectionItem {
    std::string cEmbComb;
};
using TinfEmbCombCollection = core::Collection<TinfEmbCombCollectionItem>;

struct TinfUnidCargaVaziaCollectionItem {
    std::string idUnidCargaVazia;
    core::TUnidCarga tpUnidCargaVazia = core::ucContainer;
};
using TinfUnidCargaVaziaCollection = core::Collection<TinfUnidCargaVaziaCollectionItem>;

struct Taquav {
    std::string CNPJAgeNav;
    std::string tpEmb;
    std::string cEmbar;
    std::string xEmbar;
    std::string nViagem;
    std::string cPrtEmb;
    std::string cPrtDest;
    TinfTermCarregCollection infTermCarreg;
    TinfTermDescarregCollection infTermDescarreg;
    TinfEmbCombCollection infEmbComb;
    TinfUnidCargaVaziaCollection infUnidCargaVazia;
};

// The rail modal.

struct TvagCollectionItem {
    std::string serie;
    int nVag = 0;
    int nSeq = 0;
    /// Useful tonnes.
    double TU = 0;
};
using TvagCollection = core::Collection<TvagCollectionItem>;

struct Tferrov {
    std::string xPref;
    core::TDateTime dhTrem;
    std::string xOri;
    std::string xDest;
    int qVag = 0;
    TvagCollection vag;
};

// The documents carried, and the units that carry them.

struct TlacUnidCargaCollectionItem {
    std::string nLacre;
};
using TlacUnidCargaCollection = core::Collection<TlacUnidCargaCollectionItem>;

struct TinfUnidCargaCollectionItem {
    core::TUnidCarga tpUnidCarga = core::ucContainer;
    std::string idUnidCarga;
    TlacUnidCargaCollection lacUnidCarga;
    double qtdRat = 0;
};
using TinfUnidCargaCollection = core::Collection<TinfUnidCargaCollectionItem>;

struct TlacUnidTranspCollectionItem {
    std::string nLacre;
};
using TlacUnidTranspCollection = core::Collection<TlacUnidTranspCollectionItem>;

struct TinfUnidTranspCollectionItem {
    core::TUnidTransp tpUnidTransp = core::utRodoTracao;
    std::string idUnidTransp;
    TlacUnidTranspCollection lacUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
    double qtdRat = 0;
};
/// The five lists of transport units are of one kind.
using TinfUnidTranspCollection = core::Collection<TinfUnidTranspCollectionItem>;
using TinfUnidTranspCTeCollection = TinfUnidTranspCollection;
using TinfUnidTranspCTCollection = TinfUnidTranspCollection;
using TinfUnidTranspNFeCollection = TinfUnidTranspCollection;
using TinfUnidTranspNFCollection = TinfUnidTranspCollection;
using TinfUnidTranspMDFeCollection = TinfUnidTranspCollection;

struct TinfCTeCollectionItem {
    std::string chCTe;
    std::string SegCodBarra;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfCTeCollection = core::Collection<TinfCTeCollectionItem>;

/// A paper transport document.
struct TinfCTCollectionItem {
    std::string nCT;
    int serie = 0;
    int subser = 0;
    core::TDateTime dEmi;
    double vCarga = 0;
    TinfUnidTranspCTCollection infUnidTransp;
};
using TinfCTCollection = core::Collection<TinfCTCollectionItem>;

struct TinfNFeCollectionItem {
    std::string chNFe;
    std::string SegCodBarra;
    TinfUnidTranspNFeCollection infUnidTransp;
};
using TinfNFeCollection = core::Collection<TinfNFeCollectionItem>;

/// A paper note.
struct TinfNFCollectionItem {
    std::string CNPJ;
    std::string UF;
    int nNF = 0;
    int serie = 0;
    core::TDateTime dEmi;
    double vNF = 0;
    int PIN = 0;
    TinfUnidTranspNFCollection infUnidTransp;
};
using TinfNFCollection = core::Collection<TinfNFCollectionItem>;

/// Another manifest that this one carries, on a waterway.
struct TinfMDFeTranspCollectionItem {
    std::string chMDFe;
    TinfUnidTranspMDFeCollection infUnidTransp;
};
using TinfMDFeTranspCollection = core::Collection<TinfMDFeTranspCollectionItem>;

struct TinfMunDescargaCollectionItem {
    int cMunDescarga = 0;
    std::string xMunDescarga;
    TinfCTeCollection infCTe;
    TinfCTCollection infCT;
    TinfNFeCollection infNFe;
    TinfNFCollection infNF;
    TinfMDFeTranspCollection infMDFeTransp;
};
using TinfMunDescargaCollection = core::Collection<TinfMunDescargaCollectionItem>;

struct TinfDoc {
    TinfMunDescargaCollection infMunDescarga;
};

struct Ttot {
    int qCTe = 0;
    int qCT = 0;
    int qNFe = 0;
    int qNF = 0;
    int qMDFe = 0;
    double vCarga = 0;
    core::UnidMed cUnid = core::uM3;
    double qCarga = 0;
};

struct TlacresCollectionItem {
    std::string nLacre;
};
using TlacresCollection = core::Collection<TlacresCollectionItem>;

struct TautXMLCollectionItem {
    std::string CNPJCPF;
};
using TautXMLCollection = core::Collection<TautXMLCollectionItem>;

struct TinfAdic {
    std::string infAdFisco;
    std::string infCpl;
};

/// All four modal groups are always there; Ide.modal says which one is written.
struct TMDFe {
    TinfMDFe infMDFe;
    Tide Ide;
    Temit emit;
    Trodo rodo;
    Taereo aereo;
    Taquav aquav;
    Tferrov ferrov;
    TinfDoc infDoc;
    Ttot tot;
    TlacresCollection lacres;
    TautXMLCollection autXML;
    TinfAdic infAdic;
    /// The manifest has a protocol when nProt is not empty.
    TProcMDFe procMDFe;
    core::TSignature signature{"MDFe"};
};

} // namespace emissor::mdfe
