/*
 * Writes the ide group, which identifies the note, its dates, its type and the documents that it
 * refers to. WriteIde runs through the fields in layout order and calls helpers for the dates and
 * references. The layout flags in Output change the size of the numeric code, the form of the
 * moments and the place of the references. WriteNFref wraps each referenced document in a group of
 * its own and leaves the content to one writer per kind of document.
 */
#include "core/nfe/writing/groups.h"

#include "core/access_key.h"
#include "core/identifiers.h"
#include "core/states.h"
#include "core/xml/xml_text.h"

#include <algorithm>

namespace emissor::core::writing {
namespace {

// Shared by the note itself and by the references to paper notes, each under its own identifier,
// so the check for a known state code is the same for all.
void WriteStateCode(Output& out, std::string_view id, int cUF) {
    out.Integer(id, "cUF", 2, 2, kRequired, cUF, "Código do UF (Unidade da Federação)").Expect(IsValidUFCode(cUF));
}

void WritePeriod(Output& out, std::string_view id, const std::string& yearMonth) {
    out.Field(fkDigits, id, "AAMM", 4, 4, kRequired, yearMonth, "Ano e Mês")
        .Expect(IsValidYearMonth(yearMonth), "Periodo inválido");
}

void WriteRefNF(Output& out, const TRefNF& ref) {
    out.Open("refNF", "B14");
    WriteStateCode(out, "B15", ref.cUF);
    WritePeriod(out, "B16", ref.AAMM);
    // The country is fixed as Brazil here, while WriteRefNFP takes that of the issuer's address,
    // so the two can treat the same number differently.
    out.gerador.WriteCNPJCPFField("B17", "B17", ref.CNPJ, kBrazilCountryCode);
    out.Integer("B18", "mod", 2, 2, kRequired, ref.modelo, "Modelo")
        .Expect(IsValidReferencedNFModel(ref.modelo), "Modelo de documento inválido");
    out.Integer("B19", "serie", 1, 3, kRequired, ref.serie, "Série do Documento Fiscal");
    out.Integer("B20", "nNF", 1, 9, kRequired, ref.nNF, "Número do Documento Fiscal");
    out.Close("refNF");
}

void WriteRefNFP(Output& out, const TRefNFP& ref, int issuerCountry) {
    out.Open("refNFP", "B20a");
    WriteStateCode(out, "B20b", ref.cUF);
    WritePeriod(out, "B20c", ref.AAMM);
    out.gerador.WriteCNPJCPFField("B20d", "B20e", ref.CNPJCPF, issuerCountry);
    out.Text("B20f", "IE", 1, 14, kRequired, ref.IE, "Inscrição Estadual");
    out.Field(fkInteger, "B20f", "mod", 2, 2, kRequired, ref.modelo, "Modelo");
    out.Integer("B20g", "serie", 1, 3, kRequired, ref.serie, "Série do Documento Fiscal");
    out.Integer("B20h", "nNF", 1, 9, kRequired, ref.nNF, "Número do Documento Fiscal");
    out.Close("refNFP");
}

// Opens no element of its own: the key stands directly inside the NFref that the caller has
// opened.
void WriteRefCTe(Output& out, const std::string& key) {
    // The TXT layouts keep this key among the lines of the producer's note.
    out.gerador.EnterTxtGroup("B20a");
    out.AccessKey("B20i", "refCTe", key, "Chave de acesso do CT-e referenciado");
}

void WriteRefECF(Output& out, const TRefECF& ref) {
    out.Open("refECF", "B20j");
    out.Text("B20k", "mod", 2, 2, kRequired, ECFModRefToCode(ref.modelo), "Modelo");
    out.Field(fkInteger, "B20l", "nECF", 3, 3, kRequired, ref.nECF, "Número de ordem seqüencial do ECF");
    out.Field(fkInteger, "B20m", "nCOO", 6, 6, kRequired, ref.nCOO, "Número do Contador de Ordem de Operação - COO");
    out.Close("refECF");
}

/// The layout allows exactly one document in an NFref, so an item that names several takes a group for each.
void WriteNFref(Output& out, const TNFe& nfe) {
    int count = 0;
    // Opens the group, lets the given writer fill it and counts it. An item with both a refNFe and
    // a refCTe passes here twice and adds 2 to the count.
    const auto reference = [&](const auto& write) {
        out.Open("NFref", "B12a");
        write();
        out.Close("NFref");
        ++count;
    };
    for (const auto& item : nfe.Ide.NFref) {
        if (!item.refNFe.empty())
            reference([&] { out.AccessKey("B13", "refNFe", item.refNFe, "Chave de acesso das NF-e referenciadas"); });
        // A note counts as referenced by its number alone: with an nNF of 0 it is skipped even if
        // its other fields are filled. The producer's note follows the same rule, while the
        // remaining kinds are judged by an empty text.
        if (item.RefNF.nNF > 0)
            reference([&] { WriteRefNF(out, item.RefNF); });
        if (item.RefNFP.nNF > 0)
            reference([&] { WriteRefNFP(out, item.RefNFP, nfe.Emit.EnderEmit.cPais); });
        if (!item.refCTe.empty())
            reference([&] { WriteRefCTe(out, item.refCTe); });
        if (!item.RefECF.nCOO.empty())
            reference([&] { WriteRefECF(out, item.RefECF); });
    }
    // The limit applies to the groups written, not to the items of the list, so it can be checked
    // only after the loop.
    out.Limit("B12a", "NFref", count, 500, "Quantidade de Documento Fiscal");
}

/// From layout 3.00 on a moment carries the offset of the issuer's state.
void WriteMoment(Output& out, std::string_view id, std::string_view tag, int cUF, TDateTime moment,
                 std::string_view description) {
    // Date and time such as 2024-01-31T10:20:30 take 19 characters, and an offset such as -03:00
    // adds 6, which makes 25.
    const int size = out.from300 ? 25 : 19;
    std::string text = DateTimeToXmlText(moment);
    // The lookup takes the moment along with the state, so the offset can follow the date, as
    // summer time requires.
    if (out.from300)
        text += UTCOffsetForUF(UFCodeToSigla(cUF), moment);
    out.Text(id, tag, size, size, kRequired, text, description);
}

void WriteDates(Output& out, const TIde& ide) {
    constexpr std::string_view kIssue = "Data de emissão";
    constexpr std::string_view kExit = "Data de saída ou entrada da mercadoria/produto";
    if (out.from300) {
        WriteMoment(out, "B09", "dhEmi", ide.cUF, ide.dEmi, kIssue);
        // Only model 55 tells the exit, and only if it is set. Its time comes from dSaiEnt itself;
        // hSaiEnt is read for older layouts only.
        if (ide.modelo == 55 && !ide.dSaiEnt.IsZero())
            WriteMoment(out, "B10", "dhSaiEnt", ide.cUF, ide.dSaiEnt, kExit);
        return;
    }
    out.Date("B09", "dEmi", kRequired, ide.dEmi, kIssue);
    out.Date("B10", "dSaiEnt", kOptional, ide.dSaiEnt, kExit);
    // Older layouts split the exit into two fields, and the time is written only beside a date.
    if (ide.dSaiEnt.HasDate())
        out.Field(fkTime, "B10a", "hSaiEnt", 8, 8, kOptional, ide.hSaiEnt,
                  "Hora de saída ou entrada da mercadoria/produto");
}

} // namespace

void WriteIde(Output& out, const TNFe& nfe) {
    const TIde& ide = nfe.Ide;
    const int codeSize = out.from200 ? 8 : 9;
    out.Open("ide", "B01");
    WriteStateCode(out, "B02", ide.cUF);
    // The minimum and maximum are the same, so the code has a fixed length: 8 digits from layout
    // 2.00 on and 9 before. A negative cNF is written as 0.
    out.Integer("B03", "cNF", codeSize, codeSize, kRequired, std::max(ide.cNF, 0), "Número da Nota Fiscal Eletrônica");
    out.Text("B04", "natOp", 1, 60, kRequired, ide.natOp, "Descrição da Natureza da Operação");
    out.Text("B05", "indPag", 1, 1, kRequired, IndicadorPagamentoToCode(ide.indPag), "Indicador da forma de pagamento");
    out.Integer("B06", "mod", 2, 2, kRequired, ide.modelo, "Modelo");
    out.Integer("B07", "serie", 1, 3, kRequired, ide.serie, "Série do Documento Fiscal");
    out.Integer("B08", "nNF", 1, 9, kRequired, ide.nNF, "Número do Documento Fiscal");
    WriteDates(out, ide);
    out.Text("B11", "tpNF", 1, 1, kRequired, TipoNFeToCode(ide.tpNF), "Tipo do Documento Fiscal");
    if (out.from300)
        out.Text("B11a", "idDest", 1, 1, kRequired, DestinoOperacaoToCode(ide.idDest), "Destino da Operação");
    out.Integer("B12", "cMunFG", 7, 7, kRequired, ide.cMunFG, "Código do Município FG")
        .Expect(IsValidMunicipalityCode(ide.cMunFG));
    // The references have two possible places: here, after the municipality, before layout 3.10,
    // and at the end of the group from then on. The two conditions exclude each other, so they are
    // written once.
    if (!out.from310)
        WriteNFref(out, nfe);
    // The references may have moved the writer into groups of their own, and the next fields
    // belong to ide again.
    out.ReturnTo("B01");
    out.Text("B21", "tpImp", 1, 1, kRequired, TipoImpressaoToCode(ide.tpImp), "Formato de Impressão do DANFE");
    out.Text("B22", "tpEmis", 1, 1, kRequired, TipoEmissaoToCode(ide.tpEmis), "Forma de Emissão da NF-e");
    out.Integer("B23", "cDV", 1, 1, kRequired, ide.cDV, "Digito Verificador");
    out.Text("B24", "tpAmb", 1, 1, kRequired, TipoAmbienteToCode(ide.tpAmb), "Identificação do Ambiente");
    out.Text("B25", "finNFe", 1, 1, kRequired, FinalidadeNFeToCode(ide.finNFe), "Finalidade de emissão da NFe");
    if (out.from300) {
        out.Text("B25a", "indFinal", 1, 1, kRequired, ConsumidorFinalToCode(ide.indFinal),
                 "Indicador de Operação com Consumidor Final");
        out.Text("B25b", "indPres", 1, 1, kRequired, PresencaCompradorToCode(ide.indPres),
                 "Indicador de Presença do Consumidor Final");
    }
    out.Text("B26", "procEmi", 1, 1, kRequired, ProcessoEmissaoToCode(ide.procEmi), "Processo de emissão da NF-e");
    out.Text("B27", "verProc", 1, 20, kRequired, ide.verProc, "Versão do Processo de emissão da NF-e");
    // Either the moment or the reason marks a contingency, and then both fields are written as
    // required. A moment without a reason therefore still writes xJust, so that its lack can be
    // noticed.
    if (ide.dhCont > TDateTime() || !ide.xJust.empty()) {
        WriteMoment(out, "B28", "dhCont", ide.cUF, ide.dhCont, "Data e Hora de entrada em contingencia");
        out.Text("B29", "xJust", 1, 256, kRequired, ide.xJust, "Justificativa de entrada em contingencia");
    }
    if (out.from310)
        WriteNFref(out, nfe);
    out.Close("ide");
}

} // namespace emissor::core::writing
