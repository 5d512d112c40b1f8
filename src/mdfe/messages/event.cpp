/*
 * Builds the XML of a manifest event and reads the service's answer to one. The table kEvents ties
 * each event type to its code and texts, and TInfEvento looks them up there for
 * TEventoMDFe::BuildXml, which writes the envelope and leaves the part specific to the type to
 * WriteDetail. Bad field values become alerts, while an unknown type or an unreadable state code
 * raises. TRetEventoMDFe::ParseXml goes the other way, filling the event that was sent, if the
 * text holds it, and then one item per result.
 */
#include "mdfe/messages/event.h"

#include "core/access_key.h"
#include "core/digits.h"
#include "core/errors.h"
#include "core/identifiers.h"
#include "mdfe/proc_mdfe.h"
#include "sefaz/messages/event_fields.h"

#include <fmt/format.h>

namespace emissor::mdfe {
namespace {

using core::fkDate;
using core::fkInteger;
using core::fkText;

// The code goes into the event's Id and tpEvento, and the description into descEvento. The caption
// is handed out by EventCaption.
struct EventName {
    core::TTpEvento type;
    std::string_view code;
    std::string_view description;
    std::string_view caption;
};

// BuildXml passes the code to std::stoi, so it has to be all digits. It is also part of the Id,
// whose expected length of 54 counts on six of them.
constexpr EventName kEvents[] = {
    {core::teCancelamento, "110111", "Cancelamento", "CANCELAMENTO"},
    {core::teEncerramento, "110112", "Encerramento", "ENCERRAMENTO"},
    {core::teInclusaoCondutor, "110114", "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {core::teRegistroPassagem, "310620", "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {core::teRegistroPassagemBRId, "510620", "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
};

// Returns null for a type without a row, and each caller decides what that means: EventCode and
// EventDescription raise, while EventCaption falls back to a fixed text.
const EventName* Find(core::TTpEvento type) {
    for (const EventName& event : kEvents)
        if (event.type == type)
            return &event;
    return nullptr;
}

// Writes the group inside detEvento, whose name and fields depend on the type. ValidateDetailGroup
// seeks these same group names in the finished text.
void WriteDetail(core::TGerador& writer, const TInfEvento& event) {
    const TDetEvento& detail = event.detEvento;
    const auto field = [&writer](core::TXmlFieldKind kind, std::string_view id, std::string_view tag, int minimum,
                                 int maximum, const core::FieldValue& value, std::string_view description = {}) {
        writer.WriteField(kind, id, tag, minimum, maximum, 1, value, description);
    };
    switch (event.tpEvento) {
    case core::teCancelamento:
        writer.WriteGroupTag("evCancMDFe");
        field(fkText, "EP02", "descEvento", 5, 12, event.EventDescription());
        field(fkText, "EP03", "nProt", 15, 15, detail.nProt);
        field(fkText, "EP04", "xJust", 15, 255, detail.xJust);
        writer.WriteGroupTag("/evCancMDFe");
        break;
    case core::teEncerramento:
        writer.WriteGroupTag("evEncMDFe");
        field(fkText, "EP02", "descEvento", 5, 12, event.EventDescription());
        field(fkText, "EP03", "nProt", 15, 15, detail.nProt);
        field(fkDate, "EP04", "dtEnc", 10, 10, detail.dtEnc);
        field(fkInteger, "EP05", "cUF", 2, 2, detail.cUF);
        field(fkInteger, "EP06", "cMun", 7, 7, detail.cMun);
        writer.WriteGroupTag("/evEncMDFe");
        break;
    case core::teInclusaoCondutor:
        writer.WriteGroupTag("evIncCondutorMDFe");
        // The maximum is 60 here because "Inclusao Condutor" has 17 characters. "Cancelamento" and
        // "Encerramento" have exactly the 12 allowed in the cases above.
        field(fkText, "EP02", "descEvento", 5, 60, event.EventDescription());
        writer.WriteGroupTag("condutor");
        field(fkText, "EP04", "xNome", 1, 60, detail.xNome);
        field(fkText, "EP05", "CPF", 11, 11, detail.CPF);
        writer.WriteGroupTag("/condutor");
        writer.WriteGroupTag("/evIncCondutorMDFe");
        break;
    default:
        break;
    }
}

} // namespace

// Takes the state from the first two characters of the key as it stands, so a key starting 3524
// gives 35. Nothing is stripped first: a key with letters in front raises core::EConvertError.
int TInfEvento::OrgaoCode() const {
    const auto state = core::DigitsAt(chMDFe, 0, 2);
    if (!state)
        throw core::EConvertError(fmt::format("'{}' não é um valor inteiro válido", chMDFe.substr(0, 2)));
    return *state;
}

std::string TInfEvento::EventCode() const {
    if (const EventName* event = Find(tpEvento))
        return std::string(event->code);
    throw EventoException("Tipo do Evento não Implementado!");
}

std::string TInfEvento::EventDescription() const {
    if (const EventName* event = Find(tpEvento))
        return std::string(event->description);
    throw EventoException("Descrição do Evento não Implementado!");
}

std::string TInfEvento::EventCaption(core::TTpEvento type) {
    const EventName* event = Find(type);
    return event ? std::string(event->caption) : "Não Definido";
}

// Writes only the first event of the list, and stores the Id it builds in that event. An alert
// does not stop the writing, but an exception from EventCode or OrgaoCode does, and it leaves the
// text half written.
bool TEventoMDFe::BuildXml() {
    TInfEvento& event = Evento.ItemAt(0).InfEvento;
    Gerador.ArquivoFormatoXML.clear();
    Gerador.OpenTagPath.clear();
    Gerador.PathSkipList = "|eventoMDFe xmlns|infEvento Id|detEvento versaoEvento|";
    Gerador.WriteGroupTag(fmt::format(R"(eventoMDFe xmlns="{}" versao="{}")", kMDFeNamespace, event.EventVersion()));
    // ID, the six-digit code, the 44 digits of the key and the sequence padded to two places make
    // 2 + 6 + 44 + 2 = 54 characters; sequence 1 ends as 01. The test below therefore catches a
    // key with digits missing.
    event.Id = fmt::format("ID{}{}{:02}", event.EventCode(), core::KeepDigits(event.chMDFe), event.nSeqEvento);
    Gerador.WriteGroupTag(fmt::format(R"(infEvento Id="{}")", event.Id));
    if (event.Id.size() < 54)
        Gerador.AddAlert("EP04", "ID", "", "ID de Evento inválido");

    Gerador.WriteField(fkInteger, "EP05", "cOrgao", 1, 2, 1, event.OrgaoCode());
    Gerador.WriteField(fkText, "EP06", "tpAmb", 1, 1, 1, core::TipoAmbienteToCode(event.tpAmb),
                       "Identificação do Ambiente");
    // The author may be a company or a person, and the number of digits left after stripping
    // punctuation tells which: 14 give a CNPJ tag, 11 a CPF tag. The check digits are judged after
    // the tag is written, so an invalid number still appears in the text, with an alert.
    const std::string author = core::KeepDigits(event.CNPJ);
    if (author.size() == 11) {
        Gerador.WriteField(fkText, "EP07", "CPF", 11, 11, 1, author, "CPF");
        if (!core::IsValidCPF(author))
            Gerador.AddAlert("HP11", "CPF", "CPF", core::kAlertInvalid);
    } else if (author.size() == 14) {
        Gerador.WriteField(fkText, "EP07", "CNPJ", 14, 14, 1, author, "CNPJ(MF)");
        if (!core::IsValidCNPJ(author))
            Gerador.AddAlert("HP10", "CNPJ", "CNPJ(MF)", core::kAlertInvalid);
    }
    Gerador.WriteField(fkText, "EP08", "chMDFe", 44, 44, 1, event.chMDFe);
    if (!core::IsValidAccessKey(core::KeepDigits(event.chMDFe)))
        Gerador.AddAlert("EP08", "chMDFe", "", "Chave de MDFe inválida");
    // In this pattern nn stands for the minutes, since mm is the month. No time zone offset is
    // written.
    Gerador.WriteField(fkText, "EP09", "dhEvento", 1, 27, 1, event.dhEvento.Format("yyyy-mm-ddThh:nn:ss"));
    Gerador.WriteField(fkInteger, "EP10", "tpEvento", 6, 6, 1, std::stoi(event.EventCode()));
    Gerador.WriteField(fkInteger, "EP11", "nSeqEvento", 1, 2, 1, event.nSeqEvento);

    Gerador.WriteGroupTag(fmt::format(R"(detEvento versaoEvento="{}")", event.EventVersion()));
    WriteDetail(Gerador, event);
    Gerador.WriteGroupTag("/detEvento");
    Gerador.WriteGroupTag("/infEvento");
    Gerador.WriteGroupTag("/eventoMDFe");
    return Gerador.ListaDeAlertas.empty();
}

// Every std::exception, whether from the text or from a conversion, becomes false. Whatever was
// read before it stays in the object.
bool TRetEventoMDFe::ParseXml() {
    try {
        const core::XmlGroup& text = Leitor.Document();
        // The sent event is optional: an answer on its own skips this block and leaves InfEvento
        // as it was.
        if (const core::XmlGroup sent = text.Find("eventoMDFe").Find("infEvento")) {
            InfEvento.ReadFields(sent, "chMDFe");
            InfEvento.chMDFe = sent.ReadText("chMDFe");
            InfEvento.tpEvento = core::CodeToTpEvento(sent.ReadText("tpEvento"));
            if (const core::XmlGroup detail = sent.Find("detEvento")) {
                InfEvento.versaoEvento = detail.ReadAttribute("versaoEvento");
                TDetEvento& into = InfEvento.detEvento;
                into.descEvento = detail.ReadText("descEvento");
                into.nProt = detail.ReadText("nProt");
                into.dtEnc = detail.ReadDate("dtEnc");
                into.cUF = detail.ReadInteger("cUF");
                into.cMun = detail.ReadInteger("cMun");
                into.xJust = detail.ReadText("xJust");
                into.xNome = detail.ReadText("xNome");
                into.CPF = detail.ReadText("CPF");
            }
        }

        // retEnvEvento is preferred when both are there. With neither the result is false,
        // although InfEvento may already have been filled from the event that was sent.
        core::XmlGroup answer = text.Find("retEnvEvento");
        if (!answer)
            answer = text.Find("retEventoMDFe");
        if (!answer)
            return false;
        ReadHeader(answer);
        cOrgao = answer.ReadInteger("cOrgao");
        // Each result is appended as a new item, so parsing again with the same object adds to the
        // earlier results.
        for (const core::XmlGroup& result : answer.FindAll("infEvento")) {
            TRetInfEvento& into = retEvento.NewItem().RetInfEvento;
            into.ReadFields(result);
            into.chMDFe = result.ReadText("chMDFe");
            into.tpEvento = core::CodeToTpEvento(result.ReadText("tpEvento"));
        }
        // Guarantees at least one item after success, so a caller can take the first without
        // testing for an empty list.
        if (retEvento.empty())
            retEvento.NewItem();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace emissor::mdfe
