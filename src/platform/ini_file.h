// A settings file of sections and keys, in Windows-1252, that other programs read and write too.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace emissor::platform {

/// Reads the file anew for every value. Sections and keys match without regard to case; a missing file, section or
/// key gives the default.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    int ReadInteger(std::string_view section, std::string_view key, int fallback = 0) const;
    /// A boolean is stored as an integer, and any but zero is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback = false) const;
    /// Every value of a section, by its key in upper case.
    std::map<std::string, std::string> ReadSection(std::string_view section) const;

    /// Leaves every other line as it is. A line break in the value becomes a blank.
    void WriteString(std::string_view section, std::string_view key, std::string_view value) const;
    void WriteBool(std::string_view section, std::string_view key, bool value) const;

private:
    std::string path_;
};

} // namespace emissor::platform
