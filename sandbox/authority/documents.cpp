// Authorising notes and manifests, and telling their situation.
#include "sandbox/authority/services.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::sandbox {
namespace {

// What differs between the two documents in code that serves both. The tag is also glued into
// other names: NFe gives infNFe, chNFe, protNFe, retEnviNFe and the start of the schema's file
// name.
struct Kind {
    std::string tag;
    std::string numberField;
    std::string authorised;
    std::string cancelled;
};

const Kind kNote = {"NFe", "nNF", "Autorizado o uso da NF-e", "Cancelamento de NF-e homologado"};
const Kind kManifest = {"MDFe", "nMDF", "Autorizado o uso do MDF-e", "Cancelamento de MDF-e homologado"};

bool IsManifest(const Call& call) {
    return call.message.Namespace() == kManifestNamespace;
}

const Kind& KindOf(const Call& call) {
    return IsManifest(call) ? kManifest : kNote;
}

bool IsDenial(int cStat) {
    return cStat == 110 || cStat == 301 || cStat == 302;
}

/// The issuer, model, series and number: what must not be used twice.
std::string NumberingOf(const std::string& key) {
    // Fourteen digits of CNPJ, two of model, three of series and nine of number, from offset 6. A
    // key shorter than 6 would make substr throw, so Judge checks the length first.
    return key.substr(6, 28);
}

Status Judge(const Call& call, const Xml& document, const std::string& key) {
    Ledger& ledger = call.ledger;
    const std::string cnpj = document.TaxId("emit");
    const int model = document.Number("ide/mod");
    const int series = document.Number("ide/serie");
    const int number = document.Number("ide/" + KindOf(call).numberField);

    if (!ledger.schemas.Accepts(document, fmt::format("{}_v{}.xsd", KindOf(call).tag, call.Version())) ||
        (IsManifest(call) && !GroupPassesItsSchema(ledger, document)))
        return Status::Of(225);
    if (const auto fault = ledger.SignatureFault(document, cnpj))
        return *fault;
    // The length test has to stay first, as it guards key[43]. The key must then repeat the
    // document's own fields: model 55, series 1 and number 123 must follow the CNPJ as
    // 55001000000123.
    if (key.size() != 44 || !key.starts_with(document.Text("ide/cUF")) || key[43] != CheckDigit(key.substr(0, 43)) ||
        NumberingOf(key) != fmt::format("{}{:02}{:03}{:09}", cnpj, model, series, number))
        return Status::Of(502);
    // Denied and cancelled documents are in this list as well, so their numbers stay taken. The
    // same key again gives 204; the same numbering under another key gives 539.
    for (const auto& earlier : ledger.documents)
        if (NumberingOf(earlier.key) == NumberingOf(key))
            return Status::Of(earlier.key == key ? 204 : 539);
    // Both ends belong to the range: voiding 10 to 12 blocks 10, 11 and 12.
    for (const auto& range : ledger.voided)
        if (range.cnpj == cnpj && range.model == model && range.series == series && range.first <= number &&
            number <= range.last)
            return Status::Of(206);
    // An injected verdict replaces the authorisation here and not earlier, so it cannot hide a
    // failed check.
    return call.verdict.value_or(Status{100, KindOf(call).authorised});
}

// The state goes first because a cancelled or closed document keeps the cStat it was authorised
// with. Otherwise the text is read back from the stored protocol, which keeps the wording of an
// injected verdict.
Status SituationOf(const DocumentRecord& document, const Kind& kind) {
    if (document.state == DocumentRecord::Cancelled)
        return {101, kind.cancelled};
    if (document.state == DocumentRecord::Closed)
        return Status::Of(132);
    return {document.cStat, Xml(document.protocol).Text("xMotivo")};
}

} // namespace

// Modulo 11 with weights 2 to 9 from the right, starting over at 2 after the eighth digit. For 43:
// 3*2 + 4*3 = 18, remainder 7, digit 4. Remainders 0 and 1 give 0, since 11 less either would have
// two digits.
char CheckDigit(const std::string& digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * static_cast<int>(2 + i % 8);
    return static_cast<char>('0' + (sum % 11 < 2 ? 0 : 11 - sum % 11));
}

std::string Authorise(const Call& call, const Xml& document) {
    const std::string& tag = KindOf(call).tag;
    const std::string id = document.Attribute("inf" + tag, "Id");
    // The Id is the tag and then the key. std::min keeps substr from throwing when the Id is
    // shorter than the tag; the key is then empty and Judge refuses it.
    DocumentRecord record{.key = id.substr(std::min(id.size(), tag.size())),
                          .digest = document.Text("DigestValue"),
                          .receivedAt = Now(),
                          .signedText = document.Source(),
                          .recipient = document.TaxId("dest")};
    const Status status = Judge(call, document, record.key);
    // Only these statuses enter the ledger. Any other gives a protocol element with no Id, uses no
    // serial and leaves the number free for another try.
    const bool recorded = status.cStat == 100 || status.cStat == 150 || IsDenial(status.cStat);
    record.cStat = status.cStat;
    record.state = IsDenial(status.cStat) ? DocumentRecord::Denied : DocumentRecord::Authorised;
    record.protocolNumber = recorded ? call.ledger.NextNumber(record.key) : "";
    record.protocol =
        Group(fmt::format(R"(prot{} versao="{}")", tag, call.Version()),
              Group(recorded ? fmt::format(R"(infProt Id="ID{}")", record.protocolNumber) : "infProt",
                    call.Origin() + Field("ch" + tag, record.key) + Field("dhRecbto", call.Time()) +
                        Field("nProt", record.protocolNumber) + Field("digVal", record.digest) + status.Fields()));
    if (recorded) {
        // Events that came before their document move into its record. Once the document is
        // listed, EventsOf looks only there, so this must happen before push_back copies the
        // record.
        if (auto waiting = call.ledger.unlinkedEvents.extract(record.key))
            record.events = std::move(waiting.mapped());
        call.ledger.documents.push_back(record);
    }
    return record.protocol;
}

std::string AnswerStatus(const Call& call) {
    return call.Answer(IsManifest(call) ? "retConsStatServMDFe" : "retConsStatServ",
                       call.Origin() + call.refusal.value_or(Status::Of(107)).Fields() + Field("cUF", call.cUF) +
                           Field("dhRecbto", call.Time()) + Field("tMed", 1));
}

std::string AnswerBatch(const Call& call) {
    const std::string& tag = KindOf(call).tag;
    const auto documents = call.message.Cut(tag);
    // indSinc is honoured for a single document; two or more get a receipt all the same.
    const bool synchronous = call.message.Text("indSinc") == "1" && documents.size() == 1;
    const Status status = call.refusal.value_or(Status::Of(synchronous ? 104 : 103));

    std::string result;
    if (!call.refusal) {
        // Documents are judged at once even when a receipt is given, and one after another, so a
        // number authorised earlier in the batch is refused the second time.
        for (const Xml& document : documents)
            result += Authorise(call, document);
        if (!synchronous) {
            const std::string receipt = call.ledger.NextNumber(call.cUF);
            call.ledger.receipts[receipt] = result;
            result = Group("infRec", Field("nRec", receipt) + (IsManifest(call) ? Field("dhRecbto", Now()) : "") +
                                         Field("tMed", 1));
        }
    }
    const std::string state = Field("cUF", call.cUF);
    return call.Answer("retEnvi" + tag,
                       IsManifest(call)
                           ? call.Environment() + state + call.Application() + status.Fields() + result
                           : call.Origin() + status.Fields() + state + Field("dhRecbto", call.Time()) + result);
}

std::string AnswerReceipt(const Call& call) {
    const std::string receipt = call.message.Text("nRec");
    const Status status = call.refusal.value_or(Status::Of(call.ledger.receipts.contains(receipt) ? 104 : 106));
    // A refused query brings no protocols, whatever its code. Otherwise 104 means that the receipt
    // exists, so operator[] below adds no entry.
    const bool processed = !call.refusal && status.cStat == 104;
    return call.Answer("retConsReci" + KindOf(call).tag, call.Origin() + Field("nRec", receipt) + status.Fields() +
                                                             Field("cUF", call.cUF) +
                                                             (call.IsLayout3() ? Field("dhRecbto", call.Time()) : "") +
                                                             (processed ? call.ledger.receipts[receipt] : ""));
}

std::string AnswerSituation(const Call& call) {
    const Kind& kind = KindOf(call);
    const std::string key = call.message.Text("ch" + kind.tag);
    const DocumentRecord* document = call.refusal ? nullptr : call.ledger.Find(key);
    const Status status = document ? SituationOf(*document, kind) : call.refusal.value_or(Status::Of(217));

    std::string content = call.Origin() + status.Fields() + Field("cUF", call.cUF) +
                          (call.IsLayout3() ? Field("dhRecbto", call.Time()) : "") +
                          (IsManifest(call) ? "" : Field("chNFe", key));
    if (document) {
        // The protocol stays as first issued even after a cancellation; what happened since shows
        // in the status and the events.
        content += document->protocol;
        for (const auto& event : document->events)
            content += Group("procEvento" + kind.tag + R"( versao="1.00")", event.signedText + event.answer);
    }
    return call.Answer("retConsSit" + kind.tag, content);
}

std::string AnswerNotClosed(const Call& call) {
    std::string open;
    // The ledger holds notes too; 58 right after the CNPJ picks out the manifests.
    for (const auto& document : call.ledger.documents)
        if (!call.refusal && document.state == DocumentRecord::Authorised &&
            NumberingOf(document.key).starts_with(call.message.Text("CNPJ") + "58"))
            open += Group("infMDFe", Field("chMDFe", document.key) + Field("nProt", document.protocolNumber));
    // Written out because Status::Of gives 111 and 112 the wording of the taxpayer query.
    const Status status = open.empty() ? Status{112, "Consulta nao encerrados nao localizou MDF-e nessa situacao"}
                                       : Status{111, "Consulta nao encerrados localizou MDF-e nessa situacao"};
    return call.Answer("retConsMDFeNaoEnc",
                       call.Origin() + call.refusal.value_or(status).Fields() + Field("cUF", call.cUF) + open);
}

} // namespace emissor::sandbox
