/*
 * Checks the texts that a clerk types against a shortest and a longest length and words the
 * refusal. The public checks differ only in their wording and limits, and all go through one
 * helper, which gives the empty text for a text that fits. DocumentName makes the optional part
 * that tells the clerk which document a refusal is about.
 */
#include "desk/rules/event_texts.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

struct TextLimits {
    // Must end with a one-byte full stop, because Refusal puts the document's name just before the
    // last byte.
    const char* missing;
    const char* what;
    std::size_t shortest;
    std::size_t longest;
};

std::string Refusal(std::string_view text, const TextLimits& limits, std::string_view document = {}) {
    // The trimmed text is what counts, so one made only of blanks is told as missing and not as
    // too short.
    const std::size_t count = platform::CharCount(platform::TrimmedView(text));
    // Carries its own leading space, so that it can be joined to either message; without a
    // document it is empty and changes nothing.
    const std::string named = document.empty() ? std::string() : " " + std::string(document);
    if (count == 0) {
        std::string missing = limits.missing;
        // With the document "nº 12", "Informe a justificativa do cancelamento da NF-e." becomes
        // "Informe a justificativa do cancelamento da NF-e nº 12."
        return named.empty() ? missing : missing.insert(missing.size() - 1, named);
    }
    // Both limits are included: for 15 to 255, a text of 15 or 255 characters passes, and one of
    // 14 is refused with its count in the message.
    if (count >= limits.shortest && count <= limits.longest)
        return {};
    return fmt::format("{}{} deve ter de {} a {} caracteres; o texto digitado tem {}.", limits.what, named,
                       limits.shortest, limits.longest, count);
}

} // namespace

std::string CancellationJustificationRefusal(std::string_view justification, std::string_view document) {
    return Refusal(justification,
                   {.missing = "Informe a justificativa do cancelamento da NF-e.",
                    .what = "A justificativa do cancelamento da NF-e",
                    .shortest = 15,
                    .longest = 255},
                   document);
}

std::string ManifestCancellationJustificationRefusal(std::string_view justification, std::string_view document) {
    return Refusal(justification,
                   {.missing = "Informe a justificativa do cancelamento do MDF-e.",
                    .what = "A justificativa do cancelamento do MDF-e",
                    .shortest = 15,
                    .longest = 255},
                   document);
}

std::string NotCarriedOutJustificationRefusal(std::string_view justification, std::string_view document) {
    return Refusal(justification,
                   {.missing = "Informe a justificativa da operação não realizada.",
                    .what = "A justificativa da operação não realizada",
                    .shortest = 15,
                    .longest = 255},
                   document);
}

std::string VoidingJustificationRefusal(std::string_view justification) {
    // Names no document, since a range of numbers has none to name.
    return Refusal(justification, {.missing = "Informe a justificativa da inutilização.",
                                   .what = "A justificativa da inutilização",
                                   .shortest = 15,
                                   .longest = 255});
}

std::string DocumentName(std::string_view number, std::string_view key) {
    // A key made only of blanks counts as no key, which keeps empty brackets out of the name.
    const std::string_view trimmed = platform::TrimmedView(key);
    return trimmed.empty() ? fmt::format("nº {}", number) : fmt::format("nº {} (chave {})", number, trimmed);
}

std::string CorrectionTextRefusal(std::string_view correction) {
    return Refusal(
        correction,
        {.missing = "Informe o texto da correção.", .what = "O texto da correção", .shortest = 15, .longest = 1000});
}

} // namespace emissor::desk
