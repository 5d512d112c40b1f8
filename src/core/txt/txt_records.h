// The records of a document's TXT form while they are being filled.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::core {

/// In a layout line, what marks an item as a field to fill, and the item that stands for the document's Id.
inline constexpr std::string_view kTxtPlaceholderMark = "¨";
inline constexpr std::string_view kTxtIdentifierMarker = "^ID^";

class TxtRecords {
public:
    /// Adds a fresh copy of the group's layout lines, such as "<C01> C02|CNPJ¨".
    void Enter(const std::string& group, const std::vector<std::string>& layout);
    /// Only the group's latest copy is filled, so that one item's values never land in an earlier item's gaps.
    void Fill(const std::string& group, std::string_view tag, std::string_view value);
    /// A record with fields, none of which was filled, is left out. Each line ends with CR LF.
    std::string ToText(std::string_view identifier) const;

private:
    struct Item {
        enum class State { literal, identifier, unfilled, filled } state;
        /// The field's name until it is filled.
        std::string text;
    };
    struct Record {
        std::string segment;
        std::vector<Item> items;
    };
    struct Span {
        std::size_t first = 0;
        std::size_t end = 0;
    };

    static Record ParseLine(std::string_view line);
    static bool WasLeftUnfilled(const Record& record);

    std::vector<Record> records_;
    std::map<std::string, Span> latest_;
};

} // namespace emissor::core
