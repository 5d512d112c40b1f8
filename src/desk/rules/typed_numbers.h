// The numbers that a clerk types into a box, checked as each one is answered, so that what was typed is kept to be
// mended and nothing leaves the desk with a number that the layout or the authority refuses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emissor::desk {

struct NumberRange {
    /// As it stands in a sentence, with its article: "o Número da Ocorrência".
    std::string_view what;
    std::int64_t lowest;
    std::int64_t highest;
};

/// What the clerk is told of a typed text that is not a whole number of the range (the blanks around it do not count),
/// or the empty text when it is one.
std::string TypedNumberRefusal(std::string_view typed, const NumberRange& range);

/// The typed number, once TypedNumberRefusal has let it through.
std::int64_t TypedNumber(std::string_view typed);

/// What the clerk is told of a typed access key that is not 44 digits ending in their check digit (the blanks around
/// it do not count), or the empty text for one that is.
std::string TypedAccessKeyRefusal(std::string_view typed);

} // namespace emissor::desk
