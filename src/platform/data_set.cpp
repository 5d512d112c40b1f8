#include "platform/data_set.h"

#include "platform/cell_value.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace emissor::platform {
namespace {

constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

// Field names are ASCII, and are looked up too often to be converted first.
bool SameFieldName(std::string_view a, std::string_view b) {
    const auto upper = [](char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; };
    return a.size() == b.size() && std::ranges::equal(a, b, {}, upper, upper);
}

using SortKey = std::variant<std::monostate, std::string, std::int64_t, double>;

SortKey SortKeyOf(const CellValue& value) {
    if (const auto* text = std::get_if<std::string_view>(&value))
        return ToUpper(WithoutAccents(*text));
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    return {};
}

} // namespace

CellValue DataSet::Row::Value(FieldRef field) const {
    return owner_->ValueAt(slot_, owner_->FieldIndex(field));
}

bool DataSet::Row::IsNull(FieldRef field) const {
    return std::holds_alternative<std::monostate>(Value(field));
}

std::string DataSet::Row::AsString(FieldRef field) const {
    const int index = owner_->FieldIndex(field);
    return CellToText(owner_->ValueAt(slot_, index), owner_->fields_[index].kind);
}

std::int64_t DataSet::Row::AsInteger(FieldRef field) const {
    return CellToInteger(Value(field));
}

double DataSet::Row::AsFloat(FieldRef field) const {
    return CellToFloat(Value(field), FieldKind::Float);
}

DataSet::DataSet(std::vector<Field> fields) : fields_(std::move(fields)) {}

void DataSet::RequireOpen() const {
    if (!IsOpen())
        throw EDataSetError("Operação impossível em um conjunto de dados fechado");
}

std::optional<int> DataSet::FindField(std::string_view name) const {
    const auto found = std::ranges::find_if(fields_, [&](const Field& f) { return SameFieldName(f.name, name); });
    return found == fields_.end() ? std::nullopt : std::optional(static_cast<int>(found - fields_.begin()));
}

int DataSet::FieldIndex(FieldRef field) const {
    RequireOpen();
    if (const auto* name = std::get_if<std::string_view>(&field)) {
        if (const auto index = FindField(*name))
            return *index;
        throw EDataSetError(fmt::format("Campo '{}' não encontrado", *name));
    }
    const int index = std::get<int>(field);
    if (index < 0 || index >= std::ssize(fields_))
        throw EDataSetError(fmt::format("Campo {} não encontrado", index));
    return index;
}

CellValue DataSet::ValueAt(std::size_t slot, int field) const {
    const std::size_t at = slot * fields_.size() + field;
    if (slot >= order_.size() || !filled_[at])
        return {};
    const Cell& cell = cells_[at];
    switch (fields_[field].kind) {
    case FieldKind::Text:
        return std::string_view(texts_).substr(cell.text.offset, cell.text.size);
    case FieldKind::Integer:
        return cell.integer;
    default:
        return cell.real;
    }
}

DataSet::Row DataSet::RowAt(int position) const {
    RequireOpen();
    if (position < 0 || position >= RecordCount())
        throw EDataSetError(fmt::format("Registro {} não encontrado", position + 1));
    return {*this, order_[position]};
}

DataSet::Iterator DataSet::begin() const {
    RequireOpen();
    return {this, 0};
}

int DataSet::Append(std::initializer_list<std::pair<std::string_view, CellValue>> values) {
    RequireOpen();
    const int position = RecordCount();
    cells_.resize(cells_.size() + fields_.size());
    filled_.resize(cells_.size());
    order_.push_back(position);
    for (const auto& [name, value] : values)
        Set(position, name, value);
    return position;
}

void DataSet::Set(int position, FieldRef field, const CellValue& value) {
    const int index = FieldIndex(field);
    const std::size_t at = RowAt(position).slot_ * fields_.size() + index;
    const FieldKind kind = fields_[index].kind;
    if (kind == FieldKind::Text) {
        const std::size_t offset = texts_.size();
        if (const auto* text = std::get_if<std::string_view>(&value))
            texts_ += *text;
        else
            texts_ += CellToText(value, kind);
        if (texts_.size() > std::numeric_limits<std::uint32_t>::max())
            throw EDataSetError("Conjunto de dados grande demais");
        cells_[at].text = {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(texts_.size() - offset)};
    } else if (kind == FieldKind::Integer) {
        cells_[at].integer = CellToInteger(value);
    } else {
        cells_[at].real = CellToFloat(value, kind);
    }
    filled_[at] = !std::holds_alternative<std::monostate>(value);
}

DataSet::Row DataSet::Current() const {
    RequireOpen();
    return {*this, IsEmpty() ? kNoSlot : order_[position_]};
}

void DataSet::MoveTo(int position) {
    RequireOpen();
    position_ = std::max(0, std::min(position, RecordCount() - 1));
}

std::optional<int> DataSet::Find(FieldRef field, const CellValue& value) const {
    const int index = FieldIndex(field);
    DataSet converted({fields_[index]});
    converted.Set(converted.Append(), 0, value);
    const CellValue wanted = converted.ValueAt(0, 0);
    for (int position = 0; position < RecordCount(); ++position)
        if (ValueAt(order_[position], index) == wanted)
            return position;
    return std::nullopt;
}

bool DataSet::Locate(FieldRef field, const CellValue& value) {
    const auto found = Find(field, value);
    position_ = found.value_or(position_);
    return found.has_value();
}

void DataSet::SortBy(const std::vector<std::string>& fields, bool descending) {
    std::vector<std::uint32_t> order(order_.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable passes from the last field to the first leave the first as the major key.
    for (auto name = fields.rbegin(); name != fields.rend(); ++name) {
        const int index = FieldIndex(*name);
        std::vector<SortKey> keys;
        keys.reserve(order.size());
        for (std::size_t slot = 0; slot < order.size(); ++slot)
            keys.push_back(SortKeyOf(ValueAt(slot, index)));
        std::ranges::stable_sort(order,
                                 [&](auto a, auto b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    }
    order_ = std::move(order);
    First();
}

} // namespace emissor::platform
