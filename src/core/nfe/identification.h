// The identifier, layout version and identification group of an NF-e, with the documents it refers to.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/date_time.h"

#include <string>

namespace emissor::core {

class TInfNFe {
public:
    /// "NFe" and the access key once the note was written; the 44 digits alone once it was read.
    std::string ID;

    /// 2.00 until a version above zero is set.
    double Versao() const { return versao_ > 0 ? versao_ : 2.0; }
    void SetVersao(double versao) { versao_ = versao; }
    /// As in 3.10.
    std::string VersionText() const;
    /// The whole attribute, as in versao="3.10".
    std::string VersaoStr() const;
    /// Compares in hundredths, since no double is exactly 3.10.
    bool IsAtLeast(double versao) const { return Versao() > versao - 0.005; }

private:
    double versao_ = 0;
};

/// A paper note, model 1 or 1A.
struct TRefNF {
    int cUF = 0;
    std::string AAMM;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
};

/// A rural producer's note.
struct TRefNFP {
    int cUF = 0;
    std::string AAMM;
    std::string CNPJCPF;
    std::string IE;
    std::string modelo;
    int serie = 0;
    int nNF = 0;
};

/// A fiscal printer's coupon.
struct TRefECF {
    TECFModRef modelo{};
    std::string nECF;
    std::string nCOO;
};

struct TNFrefCollectionItem {
    std::string refNFe;
    std::string refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
};
using TNFrefCollection = Collection<TNFrefCollectionItem>;

struct TIde {
    int cUF = 0;
    /// The key's numeric code. 0 asks for a random one, -1 for one derived from the number and -2 for zero.
    int cNF = 0;
    std::string natOp;
    TIndicadorPagamento indPag{};
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    /// From layout 3.00 on, the two dates carry their time of day and hSaiEnt is not used.
    TDateTime dEmi;
    TDateTime dSaiEnt;
    TDateTime hSaiEnt;
    TTipoNFe tpNF{};
    TDestinoOperacao idDest{};
    int cMunFG = 0;
    TNFrefCollection NFref;
    TTipoImpressao tpImp{};
    TTipoEmissao tpEmis{};
    int cDV = 0;
    TTipoAmbiente tpAmb{};
    TFinalidadeNFe finNFe{};
    TConsumidorFinal indFinal{};
    TPresencaComprador indPres{};
    TProcessoEmissao procEmi{};
    std::string verProc;
    TDateTime dhCont;
    std::string xJust;
};

} // namespace emissor::core
