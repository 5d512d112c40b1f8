// The ways in which a signed note or manifest may be written anew: those that its canonical form undoes, so that its
// signature still holds; those that change what a namespace-aware parser reads, which are free wherever no signature
// reaches (the protocol, the wrapper, the signature's KeyInfo, what stands between them); those that make the file
// something else than one document of the layout; and other bytes for the same text, or for another.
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
    /// The signed document, such as "NFe", and the wrapper that joins it with its protocol, such as "nfeProc".
    std::string_view document;
    std::string_view wrapper;
    /// The element that the signature covers, such as "infNFe".
    std::string_view signedElement;
    /// The authority's protocol, such as "protNFe".
    std::string_view protocol;
};

using Random = std::mt19937_64;

/// Leaves out the changes of those names, such as "redundantDefault,letterCase", to look past a disagreement that is
/// known. False, and nothing left out, for a name that no change has or when none would be left.
bool LeaveOut(std::string_view names);

/// The certificate, in base 64, of another firm that the same root certified: what a forger puts beside the firm's in
/// a signature, or in a signature of its own.
void SetStrangerCertificate(std::string base64);

/// One to three changes of the text, no longer than `maxSize`, and perhaps a change of its bytes. The result is well
/// formed, unless one of the changes is meant to make it otherwise; the empty text when the text is not well formed or
/// no change was found.
std::string Relayout(std::string_view text, const FamilyNames& names, Random& random, std::size_t maxSize);

} // namespace emissor::fuzz
