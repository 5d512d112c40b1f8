/*
 * Collects six answers one box at a time, then sends them in a single call. The questions form a
 * table in the order asked, and an answer's position there is its index in the typed array, which
 * both the check of the last number and the final call rely on. Cancelling at any box returns
 * before anything is sent. Because each answer has passed its own check, the call can convert them
 * to numbers without testing them again.
 */
#include "desk/operations/void_range.h"

#include "desk/rules/event_texts.h"
#include "desk/rules/text.h"
#include "desk/rules/typed_numbers.h"
#include "desk/ui/messages.h"
#include "platform/text.h"
#include "sefaz/nfe/messages/voiding.h"

#include <array>
#include <functional>

namespace emissor::desk {
namespace {

constexpr std::int64_t kLastNumber = 999999999; ///< nine digits, as the layout writes a note's number

/// One box of the voiding, with the rule that its answer must keep, given the answers before it.
struct Question {
    const char* prompt;
    // Gives the empty text to accept the answer, else the message to show. When it runs, `typed`
    // holds the accepted answers at the lower indexes; the higher ones are still empty.
    std::function<std::string(const std::array<std::string, 6>& typed, const std::string& answer)> refusal;
};

std::string ModelRefusal(const std::string& typed) {
    const std::int64_t model = TypedNumber(typed);
    // The range check refuses text that is no number in 55 to 65, and the second test drops the
    // values between: 60 passes the first and fails the second.
    if (TypedNumberRefusal(typed, {.what = "o modelo", .lowest = 55, .highest = 65}).empty() &&
        (model == 55 || model == 65))
        return {};
    return "O modelo deve ser 55 (NF-e) ou 65 (NFC-e); o texto digitado é \"" + platform::Trim(typed) + "\".";
}

std::string LastNumberRefusal(const std::string& first, const std::string& typed) {
    // The limits come first, so that the comparison below works on a valid number. The first
    // number needs no check here, having passed its own before this box was shown.
    if (std::string refusal =
            TypedNumberRefusal(typed, {.what = "o número final", .lowest = 1, .highest = kLastNumber});
        !refusal.empty())
        return refusal;
    // Equal numbers are accepted and void a single one: 10 and 10 pass, 10 and 9 are refused.
    if (TypedNumber(typed) < TypedNumber(first))
        return "O número final não pode ser menor que o inicial (" + platform::Trim(first) + ").";
    return {};
}

} // namespace

void VoidNFeRange(const NFeDesk& desk, const Row& emitter) {
    LinkPrinter(desk);
    using Typed = std::array<std::string, 6>;
    // Each answer is checked as it is given, and asked again as it was typed until it is right or the clerk gives up.
    const std::array<Question, 6> questions = {{
        {"Ano",
         [](const Typed&, const std::string& answer) {
             return TypedNumberRefusal(answer, {.what = "o ano", .lowest = 0, .highest = 9999});
         }},
        {"Modelo", [](const Typed&, const std::string& answer) { return ModelRefusal(answer); }},
        {"Serie",
         [](const Typed&, const std::string& answer) {
             return TypedNumberRefusal(answer, {.what = "a série", .lowest = 0, .highest = 999});
         }},
        {"Número Inicial",
         [](const Typed&, const std::string& answer) {
             return TypedNumberRefusal(answer, {.what = "o número inicial", .lowest = 1, .highest = kLastNumber});
         }},
        {"Número Final",
         [](const Typed& typed, const std::string& answer) { return LastNumberRefusal(typed[3], answer); }},
        {"Justificativa",
         [](const Typed&, const std::string& answer) {
             // Counted as it is sent: without accents and with each run of blanks made one.
             return VoidingJustificationRefusal(sefaz::NormalisedJustification(answer));
         }},
    }};
    Typed typed;
    // The order matters: the last number (index 4) is compared with the first (index 3), which
    // must be settled by then. A new question inserted in the table would shift these indexes and
    // those in the call below.
    for (std::size_t i = 0; i < questions.size(); ++i) {
        for (;;) {
            // The box edits typed[i] in place, which is why a refused answer comes back as it was
            // typed. Only the last box, the justification, is given kJustificationLength.
            if (!ui::AskText(desk.parent, "WebServices Inutilização ", questions[i].prompt, typed[i],
                             i + 1 == questions.size() ? ui::kJustificationLength : 0))
                return;
            const std::string refusal = questions[i].refusal(typed, typed[i]);
            if (refusal.empty())
                break;
            ui::ShowError(desk.parent, refusal);
        }
    }

    sefaz::TWebServices& services = desk.component.WebServices;
    DuringCall(desk.parent, [&] {
        // The CNPJ is reduced to its digits. The narrowing to int loses nothing, since the largest
        // number accepted, 999999999, is below the 2147483647 that a 32-bit int holds.
        services.VoidNumberRange(DigitsOnly(emitter.AsString("CNPJ")), typed[5],
                                 static_cast<int>(TypedNumber(typed[0])), static_cast<int>(TypedNumber(typed[1])),
                                 static_cast<int>(TypedNumber(typed[2])), static_cast<int>(TypedNumber(typed[3])),
                                 static_cast<int>(TypedNumber(typed[4])));
    });
    ui::ShowInformation(desk.parent, services.Inutilizacao.ResultMessage);
}

} // namespace emissor::desk
