// Each state has its own shapes of registration and its own check digits.
#include "core/identifiers.h"

#include "core/digits.h"
#include "core/states.h"
#include "platform/text.h"

#include <algorithm>
#include <array>

namespace emissor::core {
namespace {

/// Every registration is checked right-aligned in a field of this many digits, with zeros on the left.
constexpr std::size_t kFieldSize = 14;

/// How many digits a registration has, and where in the field (from 1) its check digits stand.
struct Mask {
    // The most digits a number may have; Satisfies pads a shorter one with zeros.
    std::size_t digits;
    int firstCheckAt;
    // 0 means that there is no second digit. A scheme with a second check needs a mask that sets
    // this, or Satisfies would index before the field.
    int secondCheckAt = 0;
};
constexpr Mask kMaskA{9, 14};
// Thirteen digits fill positions 2 to 14, so the two check digits are the last two.
constexpr Mask kMaskB{13, 13, 14};
constexpr Mask kMaskC{11, 14};
constexpr Mask kMaskD{14, 14};
// The digit worked out first stands last, and the second stands before it. That is why kWeightsC
// has 0 at position 13 and 2 at position 14: the second sum includes the first digit but not
// itself.
constexpr Mask kMaskE{8, 14, 13};
constexpr Mask kMaskF{10, 13, 14};
constexpr Mask kMaskG{10, 14};
// Twelve digits fill positions 3 to 14, so position 11 is the ninth digit of the number and
// position 14 its last.
constexpr Mask kMaskH{12, 11, 14};
constexpr Mask kMaskI{12, 11};
constexpr Mask kMaskJ{9, 13, 14};

using Weights = std::array<int, kFieldSize>;
// The weights line up with the field, not with the number. For nine digits the first five
// positions hold padding zeros, so their weights do not matter and one row serves several lengths.
// A check digit has weight 0 in its own sum.
constexpr Weights kWeightsA = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsB = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0, 0};
constexpr Weights kWeightsC = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 0, 2};
constexpr Weights kWeightsD = {0, 0, 0, 0, 0, 0, 0, 0, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsE = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0};
constexpr Weights kWeightsG = {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsH = {8, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsI = {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0, 0};
constexpr Weights kWeightsJ = {0, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2, 0, 0};
constexpr Weights kWeightsK = {0, 3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsL = {0, 0, 1, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0, 0};
constexpr Weights kWeightsM = {0, 0, 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsN = {0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsO = {0, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 0, 0};
constexpr Weights kWeightsP = {0, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 0};
constexpr Weights kWeightsQ = {0, 0, 0, 0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0};

// How the weighted sum becomes a digit: complement takes the modulus less the rest, and plainRest
// the rest itself. tenfold takes the rest of ten times the sum, shifted adds a constant before the
// complement, and digitSum adds up the digits of each product before it.
enum class Rule { complement, plainRest, tenfold, shifted, digitSum };
using enum Rule;

struct Check {
    // Null stands for no check, which Satisfies counts as passed; schemes with one check digit
    // leave their second Check like this.
    const Weights* weights = nullptr;
    Rule rule = complement;
    int modulus = 11;
};

struct Scheme {
    std::string_view state;
    Mask mask;
    /// The check digit where the rule gives 11.
    int forEleven;
    Check first;
    Check second;
};

/// "A1" and "A2" are the lowest and the highest range of numbers in Amapá.
constexpr Scheme kSchemes[] = {
    {"A1", kMaskA, 0, {&kWeightsA, shifted, 11}},
    {"A2", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"AC", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"AC", kMaskB, 0, {&kWeightsB, complement, 11}, {&kWeightsA, complement, 11}},
    {"AL", kMaskA, 0, {&kWeightsA, tenfold, 11}},
    {"AM", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"AP", kMaskA, 1, {&kWeightsA, shifted, 11}},
    {"BA", kMaskE, 0, {&kWeightsB, complement, 10}, {&kWeightsC, complement, 10}},
    {"BA", kMaskE, 0, {&kWeightsB, complement, 11}, {&kWeightsC, complement, 11}},
    {"CE", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"DF", kMaskB, 0, {&kWeightsB, complement, 11}, {&kWeightsA, complement, 11}},
    {"ES", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"GO", kMaskA, 1, {&kWeightsA, complement, 11}},
    {"GO", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"MA", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"MG", kMaskB, 0, {&kWeightsJ, digitSum, 10}, {&kWeightsK, complement, 11}},
    {"MS", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"MT", kMaskC, 0, {&kWeightsA, complement, 11}},
    {"PA", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"PB", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"PE", kMaskD, 1, {&kWeightsG, complement, 11}},
    {"PE", kMaskJ, 0, {&kWeightsO, complement, 11}, {&kWeightsP, complement, 11}},
    {"PI", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"PR", kMaskF, 0, {&kWeightsI, complement, 11}, {&kWeightsH, complement, 11}},
    {"RJ", kMaskE, 0, {&kWeightsH, complement, 11}},
    {"RN", kMaskA, 0, {&kWeightsA, tenfold, 11}},
    {"RN", kMaskG, 0, {&kWeightsQ, tenfold, 11}},
    {"RO", kMaskA, 1, {&kWeightsD, complement, 11}},
    {"RO", kMaskD, 1, {&kWeightsA, complement, 11}},
    {"RR", kMaskA, 0, {&kWeightsE, plainRest, 9}},
    {"RS", kMaskG, 0, {&kWeightsA, complement, 11}},
    {"SC", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"SE", kMaskA, 0, {&kWeightsA, complement, 11}},
    {"SP", kMaskH, 0, {&kWeightsL, plainRest, 11}, {&kWeightsM, plainRest, 11}},
    {"SP", kMaskI, 0, {&kWeightsL, plainRest, 11}},
    {"TO", kMaskA, 0, {&kWeightsN, complement, 11}},
};

// Gives the digit that ought to stand at the check position. For 12345678 with kWeightsA and
// complement, the sum is 9 + 16 + 21 + 24 + 25 + 24 + 21 + 16 = 156, the rest by 11 is 2 and the
// digit is 9, so 123456789 passes.
int CheckDigit(std::string_view field, const Check& check, int forEleven) {
    int sum = 0;
    for (std::size_t i = 0; i < kFieldSize; ++i) {
        const int product = (field[i] - '0') * (*check.weights)[i];
        // For a product from 10 to 18, taking away 9 equals adding its digits: 7 * 2 = 14 gives 5.
        // This holds only for weights up to 2, as in kWeightsJ.
        sum += check.rule == digitSum && product >= 10 ? product - 9 : product;
    }
    if (check.rule == tenfold)
        sum *= 10;
    else if (check.rule == shifted)
        sum += 4 * forEleven + 5;

    const int rest = sum % check.modulus;
    const int digit = check.rule == plainRest || check.rule == tenfold ? rest : check.modulus - rest;
    // With modulus 11 a rest of 0 gives 11 in the complement and is replaced by forEleven, while
    // 10 becomes 0 under every rule.
    return digit == 11 ? forEleven : digit % 10;
}

bool Satisfies(const std::string& digits, const Scheme& scheme) {
    // Longer numbers are turned away first, which also keeps the subtraction below from wrapping
    // around. Shorter ones pass on, as if their leading zeros had been left out.
    if (digits.size() > scheme.mask.digits)
        return false;
    const std::string field = std::string(kFieldSize - digits.size(), '0') + digits;
    const auto holds = [&](const Check& check, int position) {
        return !check.weights || field[position - 1] - '0' == CheckDigit(field, check, scheme.forEleven);
    };
    return holds(scheme.first, scheme.mask.firstCheckAt) && holds(scheme.second, scheme.mask.secondCheckAt);
}

std::string_view AmapaRange(std::string_view digits) {
    // The whole number counts, check digit included: 030100009 is 30100009 and falls in A1, where
    // 24 + 6 + 5 = 35 leaves 2 and so gives 9. Text that does not parse counts as 0 and also lands
    // in A1, where the length test still applies.
    const std::int64_t number = platform::ParseInteger(digits).value_or(0);
    if (number <= 30170009)
        return "A1";
    return number >= 30190230 ? "A2" : "AP";
}

} // namespace

bool IsValidStateRegistration(std::string_view registration, std::string_view sigla) {
    const std::string text = platform::ToUpper(platform::TrimmedView(registration));
    // Both words are accepted in any case and before the state is looked at, so they hold for
    // every sigla.
    if (text == "ISENTO" || text == "EM ANDAMENTO")
        return true;
    if (sigla == "EX")
        return text.empty() || text == "00000000000000";

    const std::string digits = KeepDigits(platform::SubChars(text, 0, 30));
    // An empty registration is not valid for a state; callers for whom it is optional have to test
    // that first, as WriteTransporta does.
    if (digits.empty() || !IsValidUFSigla(sigla))
        return false;
    const std::string_view state = sigla == "AP" ? AmapaRange(digits) : sigla;
    // One matching row is enough, so states with several shapes have several rows. The two for GO
    // differ only in forEleven: where the rule gives 11, both 0 and 1 are accepted.
    return std::ranges::any_of(
        kSchemes, [&](const Scheme& scheme) { return scheme.state == state && Satisfies(digits, scheme); });
}

} // namespace emissor::core
