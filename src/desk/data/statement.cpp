#include "desk/data/statement.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::desk {
namespace {

constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

SqlPiece FirstPiece(std::string_view sql) {
    using enum SqlPiece::Kind;
    // A doubled quote reads as two quoted pieces in a row, which comes to the same.
    if (sql.front() == '\'' || sql.front() == '"') {
        const std::size_t closing = sql.find(sql.front(), 1);
        return {Quoted, closing == sql.npos ? sql : sql.substr(0, closing + 1)};
    }
    if (const auto marker = sql.front() == ':' ? sql.substr(0, sql.find_first_not_of(kNameCharacters, 1)) : "";
        marker.size() > 1)
        return {Marker, marker};
    return {Plain, sql.substr(0, sql.find_first_of("'\":", 1))};
}

} // namespace

Statement InsertStatement(std::string_view table, std::vector<Parameter> columns) {
    std::vector<std::string> names;
    for (Parameter& column : columns) {
        names.push_back(column.name);
        column.name.insert(0, "x");
    }
    return {fmt::format("INSERT INTO {} ({}) VALUES (:x{})", table, platform::Join(names, ", "),
                        platform::Join(names, ", :x")),
            std::move(columns)};
}

std::vector<SqlPiece> SplitSql(std::string_view sql) {
    std::vector<SqlPiece> pieces;
    while (!sql.empty())
        sql.remove_prefix(pieces.emplace_back(FirstPiece(sql)).text.size());
    return pieces;
}

std::size_t ParameterIndex(const std::vector<Parameter>& parameters, std::string_view name) {
    const auto found =
        std::ranges::find_if(parameters, [&](const Parameter& one) { return platform::EqualsNoCase(one.name, name); });
    if (found == parameters.end())
        throw EDatabaseError(fmt::format("Parâmetro '{}' não encontrado", name));
    return found - parameters.begin();
}

std::string QuotedSql(std::string_view text) {
    return "'" + platform::ReplaceAll(text, "'", "''") + "'";
}

std::string FloatToSqlText(double value) {
    return fmt::format("{:.4f}", value);
}

} // namespace emissor::desk
