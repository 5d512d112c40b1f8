/*
 * Looks up and changes single values of a settings file by working on its lines of text. Each call
 * loads and decodes the file again, so it sees what other programs have written since.
 * VisitSection finds the lines of a section for reading and writing alike. A write changes or adds
 * an entry among the lines and then replaces the whole file.
 */
#include "platform/ini_file.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <utility>

namespace emissor::platform {
namespace {

// Both are empty when the section is missing. When only the key is missing, lastLineOfSection
// tells where to insert it.
struct Place {
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> lastLineOfSection;
};

std::string BytesOf(const std::string& path) {
    // A missing file reads as an empty one, so lookups end at their default and a write starts a
    // new file.
    return FileExists(path) ? ReadFile(path) : "";
}

/// Calls `visit(index, line)` for the heading of the section and for each line under it that is not blank.
void VisitSection(const std::vector<std::string>& lines, std::string_view section, const auto& visit) {
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = TrimmedView(lines[i]);
        // "[Mail]" has its bracket at index 5, so four characters from index 1 are compared.
        // Without a closing bracket the rest of the line is the name. A section that appears twice
        // is visited in both places.
        if (line.starts_with('['))
            inside = EqualsNoCase(TrimmedView(line.substr(1, line.find(']') - 1)), section);
        if (inside && !line.empty())
            visit(i, line);
    }
}

/// Empty for a line that holds no value.
std::string_view KeyOf(std::string_view line) {
    return line.starts_with('[') || !Contains(line, "=") ? "" : TrimmedView(line.substr(0, line.find('=')));
}

std::string ValueOf(std::string_view line) {
    // Only the first "=" separates, so "Url=a?b=c" has the value "a?b=c".
    const auto value = Trim(line.substr(line.find('=') + 1));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    // Blanks inside the quotes survive, since trimming came before.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return quoted ? value.substr(1, value.size() - 2) : value;
}

Place Find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    Place place;
    VisitSection(lines, section, [&](std::size_t index, std::string_view line) {
        // The first match wins. An empty key is excluded because KeyOf gives an empty text for
        // headings, which would match it.
        if (!place.keyLine && !key.empty() && EqualsNoCase(KeyOf(line), key))
            place.keyLine = index;
        place.lastLineOfSection = index;
    });
    return place;
}

} // namespace

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    const auto lines = SplitLines(DecodeStoredText(BytesOf(path_)));
    const auto at = Find(lines, section, key).keyLine;
    return at ? ValueOf(lines[*at]) : std::string(fallback);
}

std::map<std::string, std::string> IniFile::ReadSection(std::string_view section) const {
    std::map<std::string, std::string> values;
    VisitSection(SplitLines(DecodeStoredText(BytesOf(path_))), section, [&](std::size_t, std::string_view line) {
        // KeyOf gives ";Host" for ";Host=x", so entries that are commented out are dropped here.
        // emplace keeps the first of repeated keys, in agreement with Find.
        if (const auto key = KeyOf(line); !key.empty() && !key.starts_with(';'))
            values.emplace(ToUpper(key), ValueOf(line));
    });
    return values;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const auto value = ParseInteger(ReadString(section, key));
    // A number outside the range of int, such as 3000000000, gives the default instead of being
    // cut.
    return value && std::in_range<int>(*value) ? static_cast<int>(*value) : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
    // The raw bytes are kept beside the decoded lines, because the choice of encoding below
    // depends on them.
    const std::string bytes = BytesOf(path_);
    auto lines = SplitLines(DecodeStoredText(bytes));
    const auto entry = fmt::format("{}={}", key, Join(SplitLines(value), " "));
    // A new key goes after the last line of its section that is not blank, so blank lines before
    // the next heading stay there. With the heading at 0, a key at 1 and a blank line at 2, it is
    // inserted at 2. A missing section is added at the end.
    if (const auto place = Find(lines, section, key); place.keyLine)
        lines[*place.keyLine] = entry;
    else if (place.lastLineOfSection)
        lines.insert(lines.begin() + *place.lastLineOfSection + 1, entry);
    else
        lines.insert(lines.end(), {fmt::format("[{}]", section), entry});

    const std::string text = Join(lines, "\r\n") + "\r\n";
    // A file that an editor has saved as UTF-8 stays so: it may hold characters that the code page lacks.
    const bool utf8 = IsValidUtf8(bytes) && CharCount(bytes) != bytes.size();
    // WriteFileWhole first writes beside the target, so the folder has to exist by now.
    CreateFolders(FolderOf(path_) + ".");
    // Plain ASCII is valid UTF-8 too, but has as many characters as bytes, so such a file, like a
    // new one, is written in Windows-1252.
    WriteFileWhole(path_, utf8 ? text : Utf8ToWindows1252(text));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) const {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace emissor::platform
