#include "desk/rules/nfe_builder.h"

#include "core/nfe/nfe.h"
#include "core/states.h"
#include "desk/rules/nfe_item.h"
#include "desk/rules/text.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <array>

namespace emissor::desk {
namespace {

using namespace core;

/// What the items add up to beyond the note's own totals.
struct GoodsSums {
    Currency normallyTaxed;
    Currency collectedBySubstitution;
    Currency approximateTaxes;
};

// Ceará wants the approximate taxes among the remarks, and not in their own fields.
bool StatesTaxesInRemarks(const Parties& parties) {
    return parties.EmitterUF() == "CE";
}

void FillIdentification(TIde& ide, const Row& emitter, const IssueChoices& choices, const IssueContext& context) {
    constexpr std::array kPurposes = {fnNormal, fnComplementar, fnAjuste, fnDevolucao};
    ide.cNF = ide.nNF = choices.number;
    ide.natOp = choices.operationNature;
    ide.indPag = platform::Contains(platform::ToUpper(ide.natOp), "PRAZO") ? ipPrazo : ipVista;
    ide.modelo = 55;
    ide.serie = 1;
    ide.dEmi = ide.dSaiEnt = context.now.DatePart();
    ide.hSaiEnt = context.now;
    ide.tpNF = choices.entryExitIndex == 1 ? tnEntrada : tnSaida;
    ide.tpImp = context.portrait ? tiRetrato : tiPaisagem;
    ide.verProc = context.hostVersion;
    ide.cUF = UFSiglaToCode(emitter.AsString("UF"));
    ide.cMunFG = IntegerOf(emitter, "COD_CIDADE");
    if (choices.purposeIndex >= 0)
        ide.finNFe = kPurposes.at(choices.purposeIndex);
    if (choices.purposeIndex == kComplementaryPurpose)
        ide.NFref.NewItem().refNFe = choices.referencedKey;
}

int PostalCodeOf(const Row& party) {
    const std::string digits = DigitsOnly(party.AsString("CEP"));
    if (digits.size() > 9)
        throw EOrderError(fmt::format("CEP inválido: {}", party.AsString("CEP")));
    return std::stoi("0" + digits);
}

TEndereco AddressOf(const Row& party, std::string_view phoneColumn) {
    return {.xLgr = party.AsString("ENDERECO"),
            .nro = party.AsString("NUMERO"),
            .xCpl = party.AsString("COMPLEMENTO"),
            .xBairro = party.AsString("BAIRRO"),
            .cMun = IntegerOf(party, "COD_CIDADE"),
            .xMun = party.AsString("CIDADE"),
            .UF = party.AsString("UF"),
            .CEP = PostalCodeOf(party),
            .cPais = 1058,
            .xPais = "BRASIL",
            .fone = party.AsString(phoneColumn)};
}

void FillEmitter(TEmit& emit, const Parties& parties) {
    emit.CNPJCPF = DigitsOnly(parties.emitter.AsString("CNPJ"));
    emit.IE = DigitsOnly(parties.emitter.AsString("IE"));
    emit.xNome = parties.emitter.AsString("RAZAO");
    emit.xFant = parties.emitter.AsString("FANTASIA");
    emit.EnderEmit = AddressOf(parties.emitter, "TELEFONE");
    emit.CRT = parties.SimplesEmitter() ? crtSimplesNacional : crtRegimeNormal;
}

void FillRecipient(TDest& dest, const Row& order) {
    const std::string registration = DigitsOnly(order.AsString("RG_IE"));
    dest.CNPJCPF = DigitsOnly(order.AsString("CPF_CNPJ"));
    dest.IE = registration.empty() ? "ISENTO" : registration;
    dest.xNome = order.AsString("NOME_RAZAO");
    dest.EnderDest = AddressOf(order, "TELEFONE_COMERCIAL");
    // Padded, but never cut: a shortened street number is another address.
    dest.EnderDest.nro = fmt::format("{:0>4}", dest.EnderDest.nro);
}

void FillTransport(TTransp& transp, const Row& emitter, const IssueChoices& choices) {
    transp.modFrete = choices.freightIndex == 0 ? mfContaEmitente : mfContaDestinatario;
    transp.Transporta = {.CNPJCPF = choices.transporterDocument,
                         .xNome = choices.transporter,
                         .xMun = emitter.AsString("CIDADE"),
                         .UF = emitter.AsString("UF")};
    // The dialog always offers a plate's state; without a plate it describes no vehicle, and would make the note
    // name one that has no plate.
    const std::string plate = RemoveChar(choices.plate, '-');
    transp.veicTransp = {.placa = plate, .UF = platform::TrimmedView(plate).empty() ? "" : choices.plateUF};
    transp.Vol.NewItem() = {.qVol = choices.volumes,
                            .esp = choices.species,
                            .marca = choices.brand,
                            .nVol = choices.numbering,
                            .pesoL = choices.netWeight.Rounded(3),
                            .pesoB = choices.grossWeight.Rounded(3)};
}

// Each total is the sum of the items' rounded values, which is how the authority checks it.
void AddToTotals(TICMSTot& totals, const TDetCollectionItem& item) {
    const TImposto& taxes = item.Imposto;
    totals.vBC += taxes.ICMS.vBC;
    totals.vICMS += taxes.ICMS.vICMS;
    totals.vBCST += taxes.ICMS.vBCST;
    totals.vST += taxes.ICMS.vICMSST;
    totals.vIPI += taxes.IPI.vIPI;
    totals.vPIS += taxes.PIS.vPIS;
    totals.vCOFINS += taxes.COFINS.vCOFINS;
    totals.vTotTrib += taxes.vTotTrib;
    totals.vDesc += item.Prod.vDesc;
    totals.vProd += item.Prod.vProd;
    // The item's value is already net of its discount.
    totals.vNF += item.Prod.vProd + taxes.IPI.vIPI + taxes.ICMS.vICMSST;
}

GoodsSums FillItems(TNFe& nfe, const Parties& parties, const DataSet& rows, const IssueChoices& choices,
                    const IssueContext& context) {
    GoodsSums sums;
    for (const Row row : rows) {
        TDetCollectionItem& item = nfe.Det.NewItem();
        item.Prod.nItem = nfe.Det.Count();
        FillProduct(item.Prod, row, parties, choices);
        FillTaxes(item, row, parties, context);

        TImposto& taxes = item.Imposto;
        const Currency approximate = taxes.ICMS.vICMS + taxes.IPI.vIPI + taxes.PIS.vPIS + taxes.COFINS.vCOFINS;
        if (!StatesTaxesInRemarks(parties))
            taxes.vTotTrib = approximate;
        sums.approximateTaxes += approximate;
        if (row.AsString("CST_ICMS") == "00")
            sums.normallyTaxed += item.Prod.vProd + taxes.IPI.vIPI;
        if (row.AsString("CST_ICMS") == "60")
            sums.collectedBySubstitution += item.Prod.vProd + taxes.IPI.vIPI;
        AddToTotals(nfe.Total.ICMSTot, item);
    }
    return sums;
}

std::string Remarks(const Parties& parties, const IssueChoices& choices, const GoodsSums& sums, Currency noteValue) {
    const auto labelled = [](const char* label, Currency sum) { return sum > 0 ? label + FormatAmount(sum) : ""; };
    std::string remarks = platform::Join(choices.information, ". ");
    if (!parties.SimplesEmitter() && parties.EmitterUF() != parties.RecipientUF())
        remarks += " - " + labelled("PRODUTOS TRIBUTADOS NOMALMENTE: ", sums.normallyTaxed) + ". " +
                   labelled("PRODUTOS COM ICMS JA RECOLHIDO POR SUBST. TRIB.: ", sums.collectedBySubstitution);
    if (StatesTaxesInRemarks(parties) && sums.approximateTaxes > 0)
        remarks += fmt::format(" - Total aproximado de tributos federais, estaduais e municipais: R$ {} ({}%)",
                               FormatAmount(sums.approximateTaxes),
                               FormatAmount(MulDiv(sums.approximateTaxes, 100, noteValue, 2)));
    return remarks;
}

} // namespace

void FillNFeFromOrder(TNFe& nfe, const Parties& parties, const DataSet& items, const IssueChoices& choices,
                      const IssueContext& context) {
    FillIdentification(nfe.Ide, parties.emitter, choices, context);
    FillEmitter(nfe.Emit, parties);
    FillRecipient(nfe.Dest, parties.order);
    FillTransport(nfe.Transp, parties.emitter, choices);
    const GoodsSums sums = FillItems(nfe, parties, items, choices, context);
    nfe.InfAdic = {.infCpl = Remarks(parties, choices, sums, nfe.Total.ICMSTot.vNF)};
}

} // namespace emissor::desk
