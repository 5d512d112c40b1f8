// A table held in memory: query results, the host's cached lists and the data of reports.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace emissor::platform {

struct EDataSetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Dates and times are held as a count of days from 30 December 1899, whose fraction is the time of day.
enum class FieldKind : std::uint8_t { Text, Integer, Float, Date, Time, DateTime };

struct Field {
    std::string name;
    FieldKind kind = FieldKind::Text;

    bool operator==(const Field&) const = default;
};

/// What a cell is given or compared with; `{}` is null. It is converted to the kind of the cell's field.
using CellValue = std::variant<std::monostate, std::string_view, std::int64_t, double>;

/// A field, by its position or by its name in any letter case. Of two fields with one name the first is meant.
using FieldRef = std::variant<int, std::string_view>;

/// A cell takes eight bytes and all texts share one buffer, so that a year of notes fits in a few megabytes.
/// A data set without fields is closed: it has no rows, and moving through it is an error.
class DataSet {
public:
    /// A view of one row, good until the data set is refilled or moved. Null reads as 0 or as the empty text, and so
    /// does every field of the current row of an empty data set.
    class Row {
    public:
        bool IsNull(FieldRef field) const;
        /// Numbers are written with a point, dates as "2015-03-09 14:30:00".
        std::string AsString(FieldRef field) const;
        /// A text that is neither blank nor a number is an error. A fraction is rounded, halves to even.
        std::int64_t AsInteger(FieldRef field) const;
        double AsFloat(FieldRef field) const;
        /// A text points into the data set, and is good until the next change to it.
        CellValue Value(FieldRef field) const;

    private:
        friend class DataSet;
        Row(const DataSet& owner, std::size_t slot) : owner_(&owner), slot_(slot) {}

        const DataSet* owner_;
        std::size_t slot_;
    };

    struct Iterator {
        const DataSet* owner;
        int position;

        Row operator*() const { return owner->RowAt(position); }
        void operator++() { ++position; }
        bool operator==(const Iterator&) const = default;
    };

    DataSet() = default;
    explicit DataSet(std::vector<Field> fields);

    bool IsOpen() const { return !fields_.empty(); }
    /// Drops the fields and the rows.
    void Close() { *this = DataSet(); }

    const std::vector<Field>& Fields() const { return fields_; }
    std::optional<int> FindField(std::string_view name) const;
    /// A missing field is an error. Worth asking once before a loop over many rows.
    int FieldIndex(FieldRef field) const;

    int RecordCount() const { return static_cast<int>(order_.size()); }
    bool IsEmpty() const { return order_.empty(); }
    /// Positions count from 0, in the present order. Neither this nor iterating moves the current row.
    Row RowAt(int position) const;
    Iterator begin() const;
    Iterator end() const { return {this, RecordCount()}; }

    /// Adds a row of nulls, or of the given values by field name, and returns its position. The current row stays.
    int Append(std::initializer_list<std::pair<std::string_view, CellValue>> values = {});
    void Set(int position, FieldRef field, const CellValue& value);
    /// Drops the rows and keeps the fields.
    void Clear() { *this = DataSet(fields_); }

    /// The current row, which is the one a grid has selected. It starts as the first.
    Row Current() const;
    int Position() const { return position_; }
    /// A position outside the rows goes to the nearest end.
    void MoveTo(int position);
    void First() { MoveTo(0); }
    /// Moves to the first row whose field equals the value exactly; without one, stays and gives false.
    bool Locate(FieldRef field, const CellValue& value);
    std::optional<int> Find(FieldRef field, const CellValue& value) const;

    /// Nulls come first, texts compare without case or accents, and equal rows keep the order they were added in.
    /// Moves to the first row.
    void SortBy(const std::vector<std::string>& fields, bool descending = false);

private:
    struct TextSpan {
        std::uint32_t offset;
        std::uint32_t size;
    };
    union Cell {
        std::int64_t integer;
        double real;
        TextSpan text;
    };

    void RequireOpen() const;
    CellValue ValueAt(std::size_t slot, int field) const;

    std::vector<Field> fields_;
    std::vector<Cell> cells_;          ///< row after row, in the order added
    std::vector<std::uint8_t> filled_; ///< for each cell, 0 when it is null
    std::string texts_;
    std::vector<std::uint32_t> order_; ///< for each position, the row's slot in the order added
    int position_ = 0;
};

} // namespace emissor::platform
