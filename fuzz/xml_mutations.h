// The ways in which a signed note or manifest may be written anew and stay well formed: those that its canonical form
// undoes, so that its signature still holds, and those that change what a namespace-aware parser reads, which are
// free wherever no signature reaches (the protocol, the wrapper, the signature's KeyInfo, what stands between them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace emissor::fuzz {

struct FamilyNames {
    /// The family's namespace.
    std::string_view xmlns;
    /// The element that the signature covers, such as "infNFe".
    std::string_view signedElement;
    /// The authority's protocol, such as "protNFe".
    std::string_view protocol;
};

using Random = std::mt19937_64;

/// Leaves out the changes of those names, such as "redundantDefault,letterCase", to look past a disagreement that is
/// known. False, and nothing left out, for a name that no change has or when none would be left.
bool LeaveOut(std::string_view names);

/// One to three changes of the text, the result well formed and no longer than `maxSize`; the empty text when the
/// text is not well formed or no change was found that keeps it so.
std::string Relayout(std::string_view text, const FamilyNames& names, Random& random, std::size_t maxSize);

} // namespace emissor::fuzz
