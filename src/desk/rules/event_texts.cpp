#include "desk/rules/event_texts.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

struct TextLimits {
    const char* missing;
    const char* what;
    std::size_t shortest;
    std::size_t longest;
};

std::string Refusal(std::string_view text, const TextLimits& limits) {
    const std::size_t count = platform::CharCount(platform::TrimmedView(text));
    if (count == 0)
        return limits.missing;
    if (count >= limits.shortest && count <= limits.longest)
        return {};
    return fmt::format("{} deve ter de {} a {} caracteres; o texto digitado tem {}.", limits.what, limits.shortest,
                       limits.longest, count);
}

} // namespace

std::string CancellationJustificationRefusal(std::string_view justification) {
    return Refusal(justification, {.missing = "Informe a justificativa do cancelamento da NF-e.",
                                   .what = "A justificativa do cancelamento da NF-e",
                                   .shortest = 15,
                                   .longest = 255});
}

std::string ManifestCancellationJustificationRefusal(std::string_view justification) {
    return Refusal(justification, {.missing = "Informe a justificativa do cancelamento do MDF-e.",
                                   .what = "A justificativa do cancelamento do MDF-e",
                                   .shortest = 15,
                                   .longest = 255});
}

std::string NotCarriedOutJustificationRefusal(std::string_view justification) {
    return Refusal(justification, {.missing = "Informe a justificativa da operação não realizada.",
                                   .what = "A justificativa da operação não realizada",
                                   .shortest = 15,
                                   .longest = 255});
}

std::string CorrectionTextRefusal(std::string_view correction) {
    return Refusal(
        correction,
        {.missing = "Informe o texto da correção.", .what = "O texto da correção", .shortest = 15, .longest = 1000});
}

} // namespace emissor::desk
