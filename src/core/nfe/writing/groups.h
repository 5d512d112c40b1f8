// The writers of the groups inside infNFe. Each decides whether the note has anything for its group.
#pragma once

#include "core/nfe/writing/output.h"

namespace emissor::core::writing {

/// Both the services total and the freight service go by this name in alerts.
inline constexpr std::string_view kServicesDescription =
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço";

void WriteIde(Output& out, const TNFe& nfe);

void WriteEmit(Output& out, const TNFe& nfe);
void WriteAvulsa(Output& out, const TAvulsa& avulsa);
void WriteDest(Output& out, TNFe& nfe);
void WriteRetirada(Output& out, const TNFe& nfe);
void WriteEntrega(Output& out, const TEntrega& entrega);
void WriteAutXML(Output& out, const TautXMLCollection& persons);

void WriteDet(Output& out, TNFe& nfe);
void WriteDI(Output& out, const TDICollection& declarations);
void WriteDetExport(Output& out, const TdetExportCollection& details);
void WriteVeicProd(Output& out, const TveicProd& vehicle);
void WriteMed(Output& out, const TmedCollection& batches);
void WriteArma(Output& out, const TarmaCollection& weapons);
void WriteComb(Output& out, const TComb& comb);

void WriteImposto(Output& out, const TNFe& nfe, TDetCollectionItem& item);
void WriteICMS(Output& out, TCRT regime, TICMS& icms);
/// PIS, PISST, COFINS and COFINSST.
void WriteContributions(Output& out, int model, const TImposto& taxes);
void WriteImpostoDevol(Output& out, const TDetCollectionItem& item);

void WriteTotal(Output& out, const TTotal& total);
void WriteTransp(Output& out, const TTransp& transp);
void WriteCobr(Output& out, const TCobr& cobr);
void WritePag(Output& out, const TpagCollection& payments);

void WriteInfAdic(Output& out, const TInfAdic& infAdic);
void WriteExporta(Output& out, const TExporta& exporta);
void WriteCompra(Output& out, const TCompra& compra);
void WriteCana(Output& out, const TCana& cana);

} // namespace emissor::core::writing
