// The data sets that say which note this is, who it is from and for, and how its goods travel.
#include "core/dfe_util.h"
#include "core/nfe/nfe.h"
#include "platform/text.h"
#include "printing/danfe/danfe_report_data.h"
#include "printing/documents/cells.h"
#include "printing/documents/printed_text.h"
#include "sefaz/key_helpers.h"

#include <fmt/core.h>

namespace emissor::printing {
namespace {

using namespace core;
using namespace core::DFeUtil;
using platform::Trim;
using std::to_string;

std::string ExitTime(const TNFe& note) {
    // From layout version 3 the exit date and its time share dSaiEnt; earlier notes keep the time
    // in hSaiEnt. A time of exactly midnight reads as none and prints empty.
    const TDateTime time = (note.infNFe.IsAtLeast(3) ? note.Ide.dSaiEnt : note.Ide.hSaiEnt).TimePart();
    return time.IsZero() ? "" : time.Format("hh:nn:ss");
}

std::string FiscalMessage(const TIde& ide) {
    // The test environment outranks contingency, so a contingency note issued there shows only
    // this message.
    if (ide.tpAmb == taHomologacao)
        return "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    // Any form but teNormal counts here, offline issue included.
    return ide.tpEmis != teNormal ? "EMITIDA EM CONTINGÊNCIA" : "ÁREA DE MENSAGEM FISCAL";
}

/// Of a party's address, or of a place of pick-up or delivery.
Cells PlaceCells(const auto& place) {
    // The parameter is auto so that TEndereco and TLocal, which both have these members, give the
    // same columns to the templates.
    return {
        Text("XLgr", 60, place.xLgr),
        Text("Nro", 60, place.nro),
        Text("XCpl", 60, place.xCpl),
        Text("XBairro", 60, place.xBairro),
        Text("CMun", 7, to_string(place.cMun)),
        Text("XMun", 60, PlainUpperText(place.xMun)),
        Text("UF", 2, place.UF),
    };
}

Cells AddressCells(const TEndereco& address) {
    return Joined({PlaceCells(address),
                   {
                       Text("CEP", 9, MaskedCEP(address.CEP)),
                       Text("CPais", 4, to_string(address.cPais)),
                       Text("XPais", 60, address.xPais),
                       Memo("Fone", FormatPhone(address.fone)),
                   }});
}

std::string StreetOf(const TEndereco& address) {
    return Trim(address.xLgr) + ", " + Trim(address.nro);
}

std::string DistrictOf(const TEndereco& address) {
    return fmt::format("{} - {} - {}", Trim(address.xBairro), Trim(PlainUpperText(address.xMun)), Trim(address.UF));
}

// Street and district come from the note, but fax, site and e-mail come from the printer's
// settings. An address might read "Rua A, 10, Sala 2 - Centro - CAMPINAS - SP", then the phone on
// the next line with fax and CEP after it.
std::string AddressBlock(const TEndereco& address, const sefaz::PrinterBase& printer) {
    std::string block = StreetOf(address);
    // An address without a complement would otherwise show an empty part between two separators.
    if (IsNotBlank(address.xCpl))
        block += ", " + Trim(address.xCpl);
    block += fmt::format(" - {}\rFone: {}", DistrictOf(address), FormatPhone(address.fone));
    if (IsNotBlank(printer.Fax))
        block += " - FAX: " + FormatPhone(printer.Fax);
    block += " - CEP: " + Trim(MaskedCEP(address.CEP));
    // Site and e-mail each take a line of their own, and a blank one leaves no gap.
    for (const std::string& contact : {printer.Site, printer.Email})
        if (IsNotBlank(contact))
            block += "\r" + Trim(contact);
    return block;
}

std::string Consumer(const TDest& dest) {
    // The document alone identifies the consumer: a name given without a CNPJ or CPF is not
    // printed.
    if (IsBlank(dest.CNPJCPF))
        return "CONSUMIDOR NÃO IDENTIFICADO";
    const std::string who =
        fmt::format("{}: {} {}", IsCPF(dest.CNPJCPF) ? "CPF" : "CNPJ", MaskedDocument(dest.CNPJCPF), Trim(dest.xNome));
    // Most consumers give their CPF and no address.
    if (IsBlank(dest.EnderDest.xLgr))
        return who;
    // Document and name, street, and district each take one line.
    return fmt::format("{}\r{}\r{}", who, StreetOf(dest.EnderDest), DistrictOf(dest.EnderDest));
}

std::string FreightPayer(TModalidadeFrete mode) {
    switch (mode) {
    case mfContaEmitente:
        return "0-EMITENTE";
    case mfContaDestinatario:
        return "1-DEST/REM";
    case mfContaTerceiros:
        return "2-TERCEIROS";
    // Breaks out to the return below the switch, which also catches a value outside the enum.
    case mfSemFrete:
        break;
    }
    return "9-SEM FRETE";
}

platform::DataSet PlaceTable(const TLocal& place) {
    // Built in both cases because EmptyTable takes the row too. The table counts as empty when the
    // CNPJ or CPF is blank, even if an address is given.
    const Cells row = Joined({{Text("CNPJ", 18, MaskedDocument(place.CNPJCPF))}, PlaceCells(place)});
    return IsBlank(place.CNPJCPF) ? EmptyTable(row) : OneRow(row);
}

} // namespace

void TDANFEReportData::FillIdentificacao() {
    const TIde& ide = NFe->Ide;
    // Only an NFC-e shows the time next to the issue date and fills MensagemFiscal and URL.
    const bool isNFCe = ide.modelo == kNFCeModel;
    // Several codes are narrowed for the templates rather than copied: TpImp is 1 for portrait and
    // 2 for the rest, TpEmis is 1 for normal and 5 for any other form, and FinNFe is 3 for
    // whatever is neither normal nor complementary.
    cdsIdentificacao = OneRow({
        Text("Id", 44, DigitsOnly(NFe->infNFe.ID)),
        Text("Chave", 60, sefaz::NotaUtil::FormatAccessKey(NFe->infNFe.ID)),
        Text("cUF", 2, to_string(ide.cUF)),
        Text("cNF", 9, to_string(ide.cNF)),
        Text("NatOp", 60, ide.natOp),
        Text("IndPag", 1, IndicadorPagamentoToCode(ide.indPag)),
        Text("Mod_", 2, to_string(ide.modelo)),
        Text("Serie", 3, to_string(ide.serie)),
        Text("NNF", 11, FormatDocNumber(to_string(ide.nNF))),
        Memo("DEmi", isNFCe ? XmlDateTimeToLocal(ide.dEmi) : XmlDateToLocal(ide.dEmi)),
        Text("DSaiEnt", 10, XmlDateToLocal(ide.dSaiEnt)),
        Text("TpNF", 1, ide.tpNF == tnEntrada ? "0" : "1"),
        Text("CMunFG", 7, to_string(ide.cMunFG)),
        Text("TpImp", 1, ide.tpImp == tiRetrato ? "1" : "2"),
        Text("TpEmis", 1, ide.tpEmis == teNormal ? "1" : "5"),
        Text("CDV", 1, to_string(ide.cDV)),
        Text("TpAmb", 1, ide.tpAmb == taHomologacao ? "2" : "1"),
        Text("FinNFe", 1,
             ide.finNFe == fnNormal || ide.finNFe == fnComplementar ? FinalidadeNFeToCode(ide.finNFe) : "3"),
        Text("ProcEmi", 1, ide.procEmi == peAplicativoContribuinte ? "0" : ""),
        Text("VerProc", 20, ide.verProc),
        Text("HoraSaida", 10, ExitTime(*NFe)),
        Text("MensagemFiscal", 200, isNFCe ? FiscalMessage(ide) : ""),
        Text("URL", 1000, isNFCe ? sefaz::NotaUtil::NFCeConsultationURL(Installation(), ide.cUF, ide.tpAmb) : ""),
    });
}

void TDANFEReportData::FillEmitente() {
    const TEmit& issuer = NFe->Emit;
    // DESCR_CST is the heading of the tax situation column. It follows the same CRT test that
    // makes the item rows print CSOSN codes instead of CST ones.
    cdsEmitente = OneRow(Joined({
        {
            Text("CNPJ", 18, MaskedDocument(issuer.CNPJCPF)),
            Text("XNome", 60, issuer.xNome),
            Text("XFant", 60, issuer.xFant),
        },
        AddressCells(issuer.EnderEmit),
        {
            Text("IE", 14, issuer.IE),
            Text("IM", 15, issuer.IM),
            Text("IEST", 15, issuer.IEST),
            Text("CRT", 1, CRTToCode(issuer.CRT)),
            Text("DESCR_CST", 30, issuer.CRT == crtSimplesNacional ? "CSOSN" : "CST"),
            Memo("DADOS_ENDERECO", AddressBlock(issuer.EnderEmit, DANFE)),
        },
    }));
}

void TDANFEReportData::FillDestinatario() {
    const TDest& dest = NFe->Dest;
    // Consumidor gathers document, name and address in one text for the receipt, and is empty for
    // other models.
    cdsDestinatario = OneRow(Joined({
        {Text("CNPJCPF", 18, MaskedDocument(dest.CNPJCPF)), Text("XNome", 60, dest.xNome)},
        AddressCells(dest.EnderDest),
        {Text("IE", 18, dest.IE), Memo("Consumidor", NFe->Ide.modelo == kNFCeModel ? Consumer(dest) : "")},
    }));
}

void TDANFEReportData::FillLocalRetirada() {
    cdsLocalRetirada = PlaceTable(NFe->Retirada);
}

void TDANFEReportData::FillLocalEntrega() {
    cdsLocalEntrega = PlaceTable(NFe->Entrega);
}

void TDANFEReportData::FillTransportador() {
    const TTransporta& carrier = NFe->Transp.Transporta;
    // The row is made even when the note names no carrier, because ModFrete still has to say who
    // pays the freight.
    cdsTransportador = OneRow({
        Text("ModFrete", 14, FreightPayer(NFe->Transp.modFrete)),
        Text("CNPJCPF", 18, MaskedDocument(carrier.CNPJCPF)),
        Text("XNome", 60, carrier.xNome),
        Text("IE", 14, carrier.IE),
        Text("XEnder", 60, carrier.xEnder),
        Text("XMun", 60, PlainUpperText(carrier.xMun)),
        Text("UF", 2, carrier.UF),
    });
}

void TDANFEReportData::FillVeiculo() {
    const TveicTransp& vehicle = NFe->Transp.veicTransp;
    // One row is made even for a note without a vehicle, with the fields as the note has them.
    cdsVeiculo = OneRow({Text("PLACA", 8, vehicle.placa), Text("UF", 2, vehicle.UF), Text("RNTC", 20, vehicle.RNTC)});
}

void TDANFEReportData::FillVolumes() {
    // One row for each volume of the note. The lambda has to state its return type, since a braced
    // list alone gives the compiler nothing to deduce it from.
    cdsVolumes = RowsOf(NFe->Transp.Vol, [](const TVolCollectionItem& volume) -> Cells {
        return {
            Number("QVol", volume.qVol),   Text("Esp", 60, volume.esp),   Text("Marca", 60, volume.marca),
            Text("NVol", 60, volume.nVol), Number("PesoL", volume.pesoL), Number("PesoB", volume.pesoB),
        };
    });
}

} // namespace emissor::printing
