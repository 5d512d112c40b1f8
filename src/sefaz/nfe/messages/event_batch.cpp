/*
 * Writes a batch of events as one envEvento element and turns stored event text back into batch
 * items. BuildXml passes each item of Evento to WriteEvent, which sets the Id, writes the common
 * fields and leaves the part that depends on the type to WriteDetail, and from there to WriteEpec.
 * In the other direction LoadEventText lets TRetEventoNFe do the parsing and appends one item from
 * what it found; AsRegistered runs the same loader over the XML kept in an item's result. Text and
 * alerts both gather in Gerador, so BuildXml answers from its alert list.
 */
#include "sefaz/nfe/messages/event_batch.h"

#include "core/access_key.h"
#include "core/dfe_util.h"
#include "core/nfe/proc_nfe.h"
#include "core/states.h"
#include "core/xml/xml_text.h"
#include "sefaz/nfe/messages/event_answer.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {

namespace {

using core::fkDec2;
using core::fkInteger;
using core::fkText;
using core::DFeUtil::DigitsOnly;

/// With the offset from UTC of the receiving body's state.
std::string MomentText(core::TDateTime moment, const TInfEvento& event) {
    // The moment goes to the offset lookup as well, so the offset can follow the date and not just
    // the state.
    return core::DateTimeToXmlText(moment) + core::UTCOffsetForUF(core::UFCodeToSigla(event.OrgaoCode()), moment);
}

/// A number that is neither a CNPJ nor a CPF is left for the schema to miss.
void WriteTaxId(core::TGerador& xml, std::string_view cnpjId, std::string_view cpfId, const std::string& number) {
    // Punctuation is dropped before the length is tested, so a CPF typed with dots and a dash
    // still counts as 11 digits.
    if (const std::string digits = DigitsOnly(number); digits.size() == 14 || digits.size() == 11)
        xml.WriteCNPJCPFField(cnpjId, cpfId, digits);
}

// Writes the summary of the note that an EPEC carries in its detail. The order of the calls is the
// order of the elements in the XML.
void WriteEpec(core::TGerador& xml, const TInfEvento& event) {
    const TDetEvento& detail = event.detEvento;
    const std::string key = DigitsOnly(event.chNFe);
    // In an access key the state (2 digits), year and month (4) and CNPJ (14) fill positions 0 to
    // 19, so the model stands at 20 and 21. The size test comes first because substr throws when
    // it starts past the end of a short key. Any model but 55 goes without the recipient's IE and
    // vST.
    const bool isModel55 = key.size() >= 22 && key.substr(20, 2) == "55";

    xml.WriteField(fkInteger, "P20", "cOrgaoAutor", 1, 2, 1, detail.cOrgaoAutor);
    xml.WriteField(fkText, "P21", "tpAutor", 1, 1, 1, core::EventAuthorTypeToCode(detail.tpAutor));
    xml.WriteField(fkText, "P22", "verAplic", 1, 20, 1, detail.verAplic);
    xml.WriteField(fkText, "P23", "dhEmi", 1, 50, 1, MomentText(detail.dhEmi, event));
    xml.WriteField(fkText, "P24", "tpNF", 1, 1, 1, core::TipoNFeToCode(detail.tpNF));
    xml.WriteField(fkText, "P25", "IE", 2, 14, 1, detail.IE);
    xml.WriteGroupTag("dest");
    xml.WriteField(fkText, "P27", "UF", 2, 2, 1, detail.dest.UF);
    // A recipient abroad is known by either sign: with UF "EX" the field is written even when
    // idEstrangeiro is empty, and no CNPJ or CPF is looked at.
    if (!detail.dest.idEstrangeiro.empty() || detail.dest.UF == "EX")
        xml.WriteField(fkText, "P30", "idEstrangeiro", 5, 20, 1, detail.dest.idEstrangeiro);
    else
        WriteTaxId(xml, "P28", "P29", detail.dest.CNPJCPF);
    if (isModel55 && !detail.dest.IE.empty())
        xml.WriteField(fkText, "P31", "IE", 2, 14, 1, detail.dest.IE);
    // The totals belong inside dest, which is why the group is closed only after them.
    xml.WriteField(fkDec2, "P32", "vNF", 1, 15, 1, detail.vNF, "Valor Total da NF-e");
    xml.WriteField(fkDec2, "P33", "vICMS", 1, 15, 1, detail.vICMS, "Valor do ICMS");
    if (isModel55)
        xml.WriteField(fkDec2, "P34", "vST", 1, 15, 1, detail.vST, "Valor TOTAL Icms substituição Tributária");
    xml.WriteGroupTag("/dest");
}

// Writes the content of detEvento: the description first, then the fields of the type. A type
// without a case of its own gets the description alone.
void WriteDetail(core::TGerador& xml, const TInfEvento& event) {
    const TDetEvento& detail = event.detEvento;
    xml.WriteField(fkText, "HP19", "descEvento", 4, 60, 1, event.EventDescription());
    switch (event.tpEvento) {
    case core::teCCe:
        xml.WriteField(fkText, "HP20", "xCorrecao", 15, 1000, 1, detail.xCorrecao);
        xml.WriteField(fkText, "HP20a", "xCondUso", 1, 5000, 1, detail.xCondUso());
        break;
    case core::teCancelamento:
        xml.WriteField(fkText, "HP20", "nProt", 15, 15, 1, detail.nProt);
        // A cancellation has a protocol number and then the same xJust as the refused operation,
        // so it runs on into the next case.
        [[fallthrough]];
    case core::teManifDestOperNaoRealizada:
        xml.WriteField(fkText, "HP21", "xJust", 15, 255, 1, detail.xJust);
        break;
    case core::teEPECNFe:
        WriteEpec(xml, event);
        break;
    default:
        break;
    }
}

void WriteEvent(core::TGerador& xml, TInfEvento& event, const std::string& version) {
    // "ID" (2), event code (6), access key (44) and sequence (2) make 54.
    constexpr std::size_t kIdSize = 54;
    // Asked of the type alone: an event that was only read under its code cannot be written again.
    TInfEvento typeOnly;
    typeOnly.tpEvento = event.tpEvento;
    const std::string code = typeOnly.EventCode();
    const std::string key = DigitsOnly(event.chNFe);
    // Stored in the caller's event, not just in the XML. With a six-digit code and sequence 1 the
    // Id ends in "01" after the key.
    event.Id = fmt::format("ID{}{}{:02}", code, key, event.nSeqEvento);

    xml.WriteGroupTag(fmt::format(R"(evento xmlns="{}" versao="{}")", core::kNFeNamespace, version));
    xml.WriteGroupTag(fmt::format(R"(infEvento Id="{}")", event.Id));
    // Since code and sequence have their full width, a short Id points to the key: 43 digits give
    // an Id of 53. The event is written all the same and only the alert tells.
    if (event.Id.size() < kIdSize)
        xml.AddAlert("HP07", "ID", "", "ID de Evento inválido");
    xml.WriteField(fkInteger, "HP08", "cOrgao", 1, 2, 1, event.OrgaoCode());
    xml.WriteField(fkText, "HP09", "tpAmb", 1, 1, 1, core::TipoAmbienteToCode(event.tpAmb),
                   "Identificação do Ambiente");
    WriteTaxId(xml, "HP10", "HP11", event.CNPJ);
    xml.WriteField(fkText, "HP12", "chNFe", 44, 44, 1, event.chNFe, "Chave da NFe");
    if (!core::IsValidAccessKey(key))
        xml.AddAlert("HP12", "chNFe", "", "Chave de NFe inválida");
    xml.WriteField(fkText, "HP13", "dhEvento", 1, 50, 1, MomentText(event.dhEvento, event));
    xml.WriteField(fkText, "HP14", "tpEvento", 6, 6, 1, code);
    xml.WriteField(fkInteger, "HP15", "nSeqEvento", 1, 2, 1, event.nSeqEvento);
    // verEvento is the event's own version, while the versao of evento and detEvento is the one
    // the batch was given.
    xml.WriteField(fkText, "HP16", "verEvento", 1, 4, 1, event.EventVersion());
    xml.WriteGroupTag(fmt::format(R"(detEvento versao="{}")", version));
    WriteDetail(xml, event);
    xml.WriteGroupTag("/detEvento");
    xml.WriteGroupTag("/infEvento");
    xml.WriteGroupTag("/evento");
}

} // namespace

bool TEventoNFe::BuildXml() {
    // The text is emptied first, so that a second call does not write its message behind the first
    // one.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.WriteGroupTag(fmt::format(R"(envEvento xmlns="{}" versao="{}")", core::kNFeNamespace, Versao));
    Gerador.WriteField(fkInteger, "HP03", "idLote", 1, 15, 1, idLote, "Numero do Lote");
    // Taken by reference, so that the Ids set while writing stay in the batch.
    for (TInfEventoCollectionItem& item : Evento)
        WriteEvent(Gerador, item.InfEvento, Versao);
    Gerador.WriteGroupTag("/envEvento");
    return Gerador.ListaDeAlertas.empty();
}

bool TEventoNFe::LoadEventFile(const std::string& fileName) {
    return LoadEventText(ReadStoredText(fileName));
}

bool TEventoNFe::LoadEventText(const std::string& text) {
    // Tested before the text reaches the parser, so a refused text leaves the batch as it was.
    if (HasDoctype(text))
        throw EventoException("O evento contém um DOCTYPE e foi recusado.");
    TRetEventoNFe stored;
    stored.Leitor.SetArquivo(text);
    const bool hasResult = stored.ParseXml();

    // The item is added whatever ParseXml answered. Text with an event but no result gives an item
    // with InfEvento filled, and the call returns false; a caller cannot take false to mean that
    // Evento did not grow.
    TInfEventoCollectionItem& item = Evento.NewItem();
    item.InfEvento = stored.InfEvento;
    item.InfEvento.cOrgao = stored.InfEvento.OrgaoCode();
    // The copied value is replaced by the fixed version of the class, whatever the text said.
    item.InfEvento.versaoEvento = TInfEvento::EventVersion();
    item.InfEvento.detEvento.SetxCondUso(stored.InfEvento.detEvento.xCondUso());
    if (!stored.retEvento.empty()) {
        // Only the first result is taken, as one stored text makes one item.
        item.RetInfEvento = stored.retEvento.front().RetInfEvento;
        item.RetInfEvento.cOrgaoAutor = 0;
        item.RetInfEvento.chNFePend.clear();
        // With its XML emptied, a loaded item has nothing for AsRegistered to read back, which
        // then copies it as it stands.
        item.RetInfEvento.XML.clear();
    }
    return hasResult;
}

// Gives a new batch with the same number of items in the same order; this one is not changed.
// Gerador is not carried over, so the copy starts without text or alerts.
TEventoNFe TEventoNFe::AsRegistered() const {
    TEventoNFe printed;
    printed.idLote = idLote;
    printed.Versao = Versao;
    for (const TInfEventoCollectionItem& item : Evento) {
        const std::string& registered = item.RetInfEvento.XML;
        // FindElement is asked first so that an empty or foreign text is never loaded. The front
        // item is sure to exist, because the loader has just added it to an empty batch. When the
        // loader returns false, the original item is used.
        if (TEventoNFe read; FindElement(registered, "procEventoNFe") && read.LoadEventText(registered))
            printed.Evento.push_back(read.Evento.front());
        else
            printed.Evento.push_back(item);
    }
    return printed;
}

} // namespace emissor::sefaz
