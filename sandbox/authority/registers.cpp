// The smaller books: voided numbers, taxpayers, CSC codes and DPEC declarations.
#include "sandbox/authority/services.h"

#include <fmt/core.h>

#include <algorithm>
#include <random>

namespace emissor::sandbox {
namespace {

// Gives the first objection found, or 102 if there is none. It changes nothing: AnswerVoiding
// records the range.
Status JudgeVoiding(const Call& call, const VoidedRange& range) {
    if (const auto fault = call.ledger.SignatureFault(call.message, range.cnpj))
        return *fault;
    if (range.first > range.last)
        return Status::Of(224);
    // Two ranges overlap when each begins no later than the other ends. Against a voided 10 to 20,
    // a request for 15 to 25 gets 256, the same 10 to 20 gets 563, and 21 to 30 passes.
    for (const auto& earlier : call.ledger.voided)
        if (earlier.cnpj == range.cnpj && earlier.model == range.model && earlier.series == range.series &&
            earlier.first <= range.last && range.first <= earlier.last)
            return Status::Of(earlier.first == range.first && earlier.last == range.last ? 563 : 256);
    // Builds the stretch of a key that runs from the CNPJ to the number: model 55, series 1,
    // number 7 gives the CNPJ followed by 55001000000007. The zero padding makes the order of the
    // strings the order of the numbers.
    const auto numbering = [&](int number) {
        return fmt::format("{}{:02}{:03}{:09}", range.cnpj, range.model, range.series, number);
    };
    // Skips the first six characters of the key and takes the 28 that numbering produces. The
    // state of the document is not asked, so a denied or cancelled one uses up its number too.
    for (const auto& document : call.ledger.documents)
        if (const auto used = document.key.substr(6, 28);
            numbering(range.first) <= used && used <= numbering(range.last))
            return Status::Of(241);
    return Status::Of(102);
}

// Each half is padded to eight hexadecimal digits, so the code keeps its length of 16 when a draw
// is small.
std::string NewCsc() {
    std::random_device random;
    return fmt::format("{:08X}{:08X}", random(), random());
}

} // namespace

std::string AnswerVoiding(const Call& call) {
    const Xml& request = call.message;
    VoidedRange range{request.Text("CNPJ"), request.Number("mod"), request.Number("serie"), request.Number("nNFIni"),
                      request.Number("nNFFin")};
    const Status status = call.refusal ? *call.refusal : JudgeVoiding(call, range);
    std::string echo;
    // Only an accepted request draws a protocol number and enters the ledger. The number is set
    // before push_back because the ledger keeps a copy of the range; on refusal nProt and the echo
    // stay empty.
    if (status.cStat == 102) {
        range.protocolNumber = call.ledger.NextNumber(call.cUF);
        call.ledger.voided.push_back(range);
        for (const char* name : {"ano", "CNPJ", "mod", "serie", "nNFIni", "nNFFin"})
            echo += Field(name, request.Text(name));
    }
    return call.Answer("retInutNFe",
                       Group("infInut", call.Origin() + status.Fields() + Field("cUF", call.cUF) + echo +
                                            Field("dhRecbto", call.Time()) + Field("nProt", range.protocolNumber)));
}

std::string AnswerRegister(const Call& call) {
    const Xml& request = call.message;
    std::string entries;
    int count = 0;
    // The state must match, and then either the IE or the CNPJ is enough, so one CNPJ with several
    // registrations in a state gives several entries.
    for (const auto& taxpayer : call.ledger.taxpayers)
        if (!call.refusal && taxpayer.uf == request.Text("UF") &&
            (taxpayer.ie == request.Text("IE") || taxpayer.cnpj == request.Text("CNPJ"))) {
            entries += Group("infCad", Field("IE", taxpayer.ie) + Field("CNPJ", taxpayer.cnpj) +
                                           Field("UF", taxpayer.uf) + Field("cSit", 1) + Field("indCredNFe", 1) +
                                           Field("indCredCTe", 4) + Field("xNome", taxpayer.name));
            ++count;
        }
    std::string echo;
    for (const char* name : {"UF", "IE", "CNPJ", "CPF"})
        echo += Field(name, request.Text(name));
    // 259 reports no entry, 111 exactly one and 112 more than one.
    const Status status = call.refusal.value_or(Status::Of(count == 0 ? 259 : count == 1 ? 111 : 112));
    return call.Answer("retConsCad", Group("infCons", call.Application() + status.Fields() + echo +
                                                          Field("dhCons", Now()) + Field("cUF", call.cUF) + entries));
}

std::string AnswerCsc(const Call& call) {
    // Held by reference, so that generating and revoking below change the ledger itself.
    auto& codes = call.ledger.cscs[call.message.Text("raizCNPJ")];
    const int operation = call.message.Number("indOp");
    std::map<int, std::string> shown;
    Status status;
    if (call.refusal) {
        status = *call.refusal;
    } else if (operation == 1) {
        shown = codes;
        status = codes.empty() ? Status{151, "Consulta CSC realizada, sem CSC ativo"}
                               : Status{150, "Consulta CSC realizada, com CSC ativo"};
    } else if (operation == 2) {
        // The new id is one above the highest in use, or 1 for the first: with ids 1 and 3 it is
        // 4. Only the new code is shown, not the older ones.
        shown.insert(*codes.emplace(codes.empty() ? 1 : codes.rbegin()->first + 1, NewCsc()).first);
        status = {152, "CSC gerado com sucesso"};
    } else {
        // Every other operation revokes. Id and code must both match the same entry, otherwise
        // nothing is erased and the answer is 804.
        const auto revoked = std::erase_if(codes, [&](const auto& code) {
            return code.first == call.message.Number("idCsc") && code.second == call.message.Text("codigoCsc");
        });
        status = revoked ? Status{153, "CSC revogado com sucesso"} : Status::Of(804);
    }
    std::string content = call.Environment() + Field("indOp", operation) + status.Fields();
    for (const auto& [id, code] : shown)
        content += Group("dadosCsc", Field("idCsc", fmt::format("{:06}", id)) + Field("codigoCsc", code));
    return call.Answer("retAdmCscNFCe", content);
}

std::string AnswerDpecSend(const Call& call) {
    Ledger& ledger = call.ledger;
    const std::string cnpj = call.message.TaxId("ideDec");
    const Status status =
        call.refusal ? *call.refusal : ledger.SignatureFault(call.message, cnpj).value_or(Status::Of(124));
    // The number doubles as the mark of success: it is empty after any refusal, and the two tests
    // below rely on that.
    const std::string number = status.cStat == 124 ? ledger.NextNumber("91") : "";
    std::string content = call.Origin() + status.Fields();
    if (!number.empty())
        content += Field("dhRegDPEC", Now()) + Field("nRegDPEC", number) + call.message.Source();
    // Refusals are signed as well. SignedBy throws unless the first child of the root has an Id,
    // which is why the group carries one.
    const std::string answer =
        SignedBy(ledger.IdentityOf("AMBIENTE NACIONAL SANDBOX", "99999999000191"),
                 call.Answer("retDPEC", Group(fmt::format(R"(infDPECReg Id="RETDPEC{}")", cnpj), content)));
    // The signed answer is kept whole, so that AnswerDpecQuery can return it later with its
    // signature intact.
    if (!number.empty())
        ledger.dpecs.push_back({number, call.message.Texts("chNFe"), answer});
    return answer;
}

std::string AnswerDpecQuery(const Call& call) {
    const std::string key = call.message.Text("chNFe");
    const auto& dpecs = call.ledger.dpecs;
    // Either the registration number or one of the declared note keys finds the declaration; the
    // first record that fits is taken.
    const auto dpec = std::ranges::find_if(dpecs, [&](const DpecRecord& record) {
        return record.number == call.message.Text("nRegDPEC") || std::ranges::count(record.keys, key) > 0;
    });
    const bool found = !call.refusal && dpec != dpecs.end();
    // When nothing is found, 126 answers a query without a note key and 127 one that gave a key.
    const Status status = call.refusal.value_or(Status::Of(found ? 125 : key.empty() ? 126 : 127));
    return call.Answer("retConsDPEC", call.Origin() + status.Fields() + (found ? dpec->answer : ""));
}

} // namespace emissor::sandbox
