// One NF-e or NFC-e in memory, as a tree whose members carry the tag names of the national layout.
#pragma once

#include "core/nfe/closing_groups.h"
#include "core/nfe/identification.h"
#include "core/nfe/item_taxes.h"
#include "core/nfe/parties.h"
#include "core/nfe/proc_nfe.h"
#include "core/nfe/product.h"
#include "core/nfe/totals.h"
#include "core/nfe/transport.h"
#include "core/xml/signature.h"

namespace emissor::core {

struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    /// The share of the goods that is being returned, and the IPI that goes back with it.
    Currency pDevol;
    Currency vIPIDevol;
    std::string infAdProd;
};
using TDetCollection = Collection<TDetCollectionItem>;

struct TNFe {
    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TSignature signature;
    /// The note has a protocol when nProt is not empty.
    TProcNFe procNFe;
};

} // namespace emissor::core
