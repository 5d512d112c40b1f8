// Finding and replacing a word where it stands whole between delimiters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emissor::desk {

inline constexpr std::string_view kSqlWordDelimiters = "\t\n\r !(),.?";

enum WordFlags : unsigned { kReplaceAll = 1, kIgnoreCase = 2 };

/// Whether the characters on both sides of that stretch are delimiters, or the ends of the text.
bool IsWholeWord(std::string_view text, std::size_t start, std::size_t size, std::string_view delimiters);

/// Where the first whole occurrence starts, counting bytes from 0.
std::optional<std::size_t> FindWholeWord(std::string_view text, std::string_view word, unsigned flags,
                                         std::string_view delimiters);

/// Never searches what it has put in.
std::string ReplaceWholeWord(std::string_view text, std::string_view word, std::string_view replacement,
                             std::string_view delimiters, unsigned flags);

} // namespace emissor::desk
