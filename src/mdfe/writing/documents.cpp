// The documents that the manifest carries, its totals, seals, authorised parties and notes.
#include "core/identifiers.h"
#include "mdfe/writing/groups.h"

namespace emissor::mdfe::writing {
namespace {

using core::fkDate;
using core::fkDec2;
using core::fkDec4;

constexpr int kDocumentsPerTown = 4000;
constexpr std::string_view kValueDescription = "Valor do documento";
constexpr std::string_view kSealDescription = "Número dos Lacres";

void WriteShare(Output& out, std::string_view id, double share) {
    out.Field(fkDec2, id, "qtdRat", 1, 5, kOptional, share, "Quantidade Rateada");
}

void WriteCargoUnit(Output& out, const TinfUnidCargaCollectionItem& unit) {
    out.Open("infUnidCarga", "#056");
    out.Text("#057", "tpUnidCarga", 1, 1, kRequired, core::UnidCargaToCode(unit.tpUnidCarga),
             "Tipo de Unidade de Carga");
    out.Text("#058", "idUnidCarga", 1, 20, kRequired, unit.idUnidCarga, "Identificação da Unidade de Carga");
    for (const auto& seal : unit.lacUnidCarga) {
        out.Open("lacUnidCarga", "#059");
        out.Text("#060", "nLacre", 1, 20, kRequired, seal.nLacre, kSealDescription);
        out.Close("lacUnidCarga");
    }
    WriteShare(out, "#061", unit.qtdRat);
    out.Close("infUnidCarga");
}

void WriteTransportUnits(Output& out, const TinfUnidTranspCollection& units) {
    for (const auto& unit : units) {
        out.Open("infUnidTransp", "#051");
        out.Text("#052", "tpUnidTransp", 1, 1, kRequired, core::UnidTranspToCode(unit.tpUnidTransp),
                 "Tipo de Unidade de Transporte");
        out.Text("#053", "idUnidTransp", 1, 20, kRequired, unit.idUnidTransp, "Identificação da Unidade de Transporte");
        for (const auto& seal : unit.lacUnidTransp) {
            out.Open("lacUnidTransp", "#054");
            out.Text("#055", "nLacre", 1, 20, kRequired, seal.nLacre, kSealDescription);
            out.Close("lacUnidTransp");
        }
        for (const auto& cargo : unit.infUnidCarga)
            WriteCargoUnit(out, cargo);
        WriteShare(out, "#062", unit.qtdRat);
        out.Close("infUnidTransp");
    }
}

void WriteCTes(Output& out, const TinfCTeCollection& documents) {
    for (const auto& document : documents) {
        out.Open("infCTe", "#048");
        WriteKey(out, "#049", "chCTe", document.chCTe);
        out.Text("#050", "SegCodBarra", 44, 44, kOptional, document.SegCodBarra, "Segundo código de barras");
        WriteTransportUnits(out, document.infUnidTransp);
        out.Close("infCTe");
    }
    Limit(out, "#048", "infCTe", documents.size(), kDocumentsPerTown);
}

void WriteCTs(Output& out, const TinfCTCollection& documents) {
    for (const auto& document : documents) {
        out.Open("infCT", "#051");
        out.Text("#052", "nCT", 1, 20, kRequired, document.nCT, "Número do CT");
        out.Integer("#053", "serie", 1, 3, kRequired, document.serie, "Série do Documento Fiscal");
        out.Integer("#054", "subser", 1, 2, kRequired, document.subser, "Subsérie do CT");
        out.Field(fkDate, "#055", "dEmi", 10, 10, kRequired, document.dEmi, "Data de emissão");
        out.Field(fkDec2, "#056", "vCarga", 1, 15, kRequired, document.vCarga, kValueDescription);
        WriteTransportUnits(out, document.infUnidTransp);
        out.Close("infCT");
    }
    Limit(out, "#051", "infCT", documents.size(), kDocumentsPerTown);
}

void WriteNFes(Output& out, const TinfNFeCollection& documents) {
    for (const auto& document : documents) {
        out.Open("infNFe", "#057");
        WriteKey(out, "#058", "chNFe", document.chNFe, "Chave de acesso das NF-e referenciadas");
        out.Text("#059", "SegCodBarra", 44, 44, kOptional, document.SegCodBarra, "Segundo código de barras");
        WriteTransportUnits(out, document.infUnidTransp);
        out.Close("infNFe");
    }
    Limit(out, "#057", "infNFe", documents.size(), kDocumentsPerTown);
}

void WriteNFs(Output& out, const TinfNFCollection& documents) {
    for (const auto& document : documents) {
        out.Open("infNF", "#060");
        out.gerador.WriteCNPJField("#061", document.CNPJ);
        out.Text("#062", "UF", 2, 2, kRequired, document.UF, "Sigla da UF");
        out.Text("#063", "nNF", 1, 20, kRequired, std::to_string(document.nNF), "Número do Documento Fiscal");
        out.Integer("#064", "serie", 1, 3, kRequired, document.serie, "Série do Documento Fiscal");
        out.Field(fkDate, "#065", "dEmi", 10, 10, kRequired, document.dEmi, "Data de emissão");
        out.Field(fkDec2, "#066", "vNF", 1, 15, kRequired, document.vNF, kValueDescription);
        out.Integer("#067", "PIN", 2, 9, kOptional, document.PIN, "PIN SUFRAMA");
        WriteTransportUnits(out, document.infUnidTransp);
        out.Close("infNF");
    }
    Limit(out, "#060", "infNF", documents.size(), kDocumentsPerTown);
}

void WriteCarriedManifests(Output& out, const TinfMDFeTranspCollection& documents) {
    for (const auto& document : documents) {
        out.Open("infMDFeTransp", "#057");
        WriteKey(out, "#058", "chMDFe", document.chMDFe);
        WriteTransportUnits(out, document.infUnidTransp);
        out.Close("infMDFeTransp");
    }
    Limit(out, "#057", "infMDFeTransp", documents.size(), kDocumentsPerTown);
}

} // namespace

void WriteInfDoc(Output& out, const TMDFe& mdfe) {
    out.Open("infDoc", "#040");
    for (const auto& town : mdfe.infDoc.infMunDescarga) {
        out.Open("infMunDescarga", "#045");
        out.Integer("#046", "cMunDescarga", 7, 7, kRequired, town.cMunDescarga, "Código do Município");
        if (!core::IsValidMunicipalityCode(town.cMunDescarga))
            out.gerador.AddAlert("#045", "cMunDescarga", "Código do Município", core::kAlertInvalid);
        out.Text("#046", "xMunDescarga", 2, 60, kRequired, town.xMunDescarga, "Nome do Município");
        // A carrier lists the transport documents; a firm that carries its own goods lists its notes.
        if (mdfe.Ide.tpEmit == teTransportadora) {
            WriteCTes(out, town.infCTe);
            WriteCTs(out, town.infCT);
        } else {
            WriteNFes(out, town.infNFe);
            WriteNFs(out, town.infNF);
        }
        if (mdfe.Ide.modal == moAquaviario)
            WriteCarriedManifests(out, town.infMDFeTransp);
        out.Close("infMunDescarga");
    }
    Limit(out, "#045", "infMunDescarga", mdfe.infDoc.infMunDescarga.size(), 100);
    out.Close("infDoc");
}

void WriteTot(Output& out, const Ttot& tot) {
    out.Open("tot", "#068");
    out.Integer("#069", "qCTe", 1, 4, kOptional, tot.qCTe, "Quantidade total de CTe relacionados no Manifesto");
    out.Integer("#070", "qCT", 1, 4, kOptional, tot.qCT, "Quantidade total de CT relacionados no Manifesto");
    out.Integer("#071", "qNFe", 1, 4, kOptional, tot.qNFe, "Quantidade total de NFe relacionados no Manifesto");
    out.Integer("#072", "qNF", 1, 4, kOptional, tot.qNF, "Quantidade total de NF relacionados no Manifesto");
    out.Integer("#072", "qMDFe", 1, 4, kOptional, tot.qMDFe, "");
    out.Field(fkDec2, "#073", "vCarga", 1, 15, kRequired, tot.vCarga, kValueDescription);
    out.Text("#074", "cUnid", 2, 2, kRequired, core::UnidMedToCode(tot.cUnid), "Código da unidade de medida");
    out.Field(fkDec4, "#075", "qCarga", 1, 15, kRequired, tot.qCarga,
              "Peso Bruto Total da Carga / Mercadoria Transportada");
    out.Close("tot");
}

void WriteClosingGroups(Output& out, const TMDFe& mdfe) {
    for (const auto& seal : mdfe.lacres) {
        out.Open("lacres", "#076");
        out.Text("#077", "nLacre", 1, 60, kRequired, seal.nLacre, kSealDescription);
        out.Close("lacres");
    }
    Limit(out, "#076", "lacres", mdfe.lacres.size(), 990, "Grupo de lacres");
    for (const auto& party : mdfe.autXML) {
        out.Open("autXML", "#140");
        out.gerador.WriteCNPJCPFField("#141", "#142", party.CNPJCPF);
        out.Close("autXML");
    }
    Limit(out, "#140", "autXML", mdfe.autXML.size(), 10);

    const TinfAdic& notes = mdfe.infAdic;
    if (notes.infAdFisco.empty() && notes.infCpl.empty())
        return;
    out.Open("infAdic", "#078");
    out.Text("#079", "infAdFisco", 1, 2000, kOptional, notes.infAdFisco,
             "Informações adicionais de interesse do Fisco");
    out.Text("#080", "infCpl", 1, 2000, kOptional, notes.infCpl,
             "Informações complementares de interesse do contribuinte");
    out.Close("infAdic");
}

} // namespace emissor::mdfe::writing
