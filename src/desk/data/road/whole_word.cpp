#include "desk/data/road/whole_word.h"

#include "platform/text.h"

namespace emissor::desk {

bool IsWholeWord(std::string_view text, std::size_t start, std::size_t size, std::string_view delimiters) {
    const auto delimits = [&](std::size_t at) { return delimiters.find(text[at]) != delimiters.npos; };
    return (start == 0 || delimits(start - 1)) && (start + size == text.size() || delimits(start + size));
}

std::optional<std::size_t> FindWholeWord(std::string_view text, std::string_view word, unsigned flags,
                                         std::string_view delimiters) {
    if (flags & kIgnoreCase)
        return FindWholeWord(platform::ToLower(text), platform::ToLower(word), 0, delimiters);
    for (std::size_t at = text.find(word); !word.empty() && at != text.npos; at = text.find(word, at + 1))
        if (IsWholeWord(text, at, word.size(), delimiters))
            return at;
    return std::nullopt;
}

std::string ReplaceWholeWord(std::string_view text, std::string_view word, std::string_view replacement,
                             std::string_view delimiters, unsigned flags) {
    std::string result;
    while (const auto at = FindWholeWord(text, word, flags, delimiters)) {
        result.append(text.substr(0, *at)).append(replacement);
        text.remove_prefix(*at + word.size());
        if (!(flags & kReplaceAll))
            break;
    }
    return result.append(text);
}

} // namespace emissor::desk
