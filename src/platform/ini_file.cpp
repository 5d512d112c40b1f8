#include "platform/ini_file.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <utility>

namespace emissor::platform {
namespace {

struct Place {
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> lastLineOfSection;
};

std::string BytesOf(const std::string& path) {
    return FileExists(path) ? ReadFile(path) : "";
}

Place Find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    Place place;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size() && !place.keyLine; ++i) {
        const auto line = TrimmedView(lines[i]);
        if (line.starts_with('['))
            inside = EqualsNoCase(TrimmedView(line.substr(1, line.find(']') - 1)), section);
        else if (inside && Contains(line, "=") && EqualsNoCase(TrimmedView(line.substr(0, line.find('='))), key))
            place.keyLine = i;
        if (inside && !line.empty())
            place.lastLineOfSection = i;
    }
    return place;
}

} // namespace

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    const auto lines = SplitLines(DecodeStoredText(BytesOf(path_)));
    const auto at = Find(lines, section, key).keyLine;
    if (!at)
        return std::string(fallback);
    const auto value = Trim(lines[*at].substr(lines[*at].find('=') + 1));
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return quoted ? value.substr(1, value.size() - 2) : value;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const auto value = ParseInteger(ReadString(section, key));
    return value && std::in_range<int>(*value) ? static_cast<int>(*value) : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
    const std::string bytes = BytesOf(path_);
    auto lines = SplitLines(DecodeStoredText(bytes));
    const auto entry = fmt::format("{}={}", key, Join(SplitLines(value), " "));
    if (const auto place = Find(lines, section, key); place.keyLine)
        lines[*place.keyLine] = entry;
    else if (place.lastLineOfSection)
        lines.insert(lines.begin() + *place.lastLineOfSection + 1, entry);
    else
        lines.insert(lines.end(), {fmt::format("[{}]", section), entry});

    const std::string text = Join(lines, "\r\n") + "\r\n";
    // A file that an editor has saved as UTF-8 stays so: it may hold characters that the code page lacks.
    const bool utf8 = IsValidUtf8(bytes) && CharCount(bytes) != bytes.size();
    CreateFolders(FolderOf(path_) + ".");
    WriteFileWhole(path_, utf8 ? text : Utf8ToWindows1252(text));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) const {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace emissor::platform
