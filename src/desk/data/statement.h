// A statement's text with the values of its parameters, which the text marks as ":name".
#pragma once

#include "core/currency.h"
#include "core/date_time.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace emissor::desk {

/// A failure of the desk's own database layer. Those of the Firebird and HTTP clients keep their classes.
struct EDatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Marks a value as a time without a date.
struct TimeOfDay {
    core::TDateTime time;
};

/// `{}` is null.
using SqlValue =
    std::variant<std::monostate, std::string, std::int64_t, double, core::Currency, core::TDateTime, TimeOfDay>;

struct Parameter {
    std::string name;
    SqlValue value;
};

/// As in `{"select * from nfe where chave =:xchave", {{"xchave", key}}}`.
struct Statement {
    std::string sql;
    std::vector<Parameter> parameters;
};

/// The insert of one row, given its values by column name. Each parameter is named "x" and its column.
Statement InsertStatement(std::string_view table, std::vector<Parameter> columns);

/// A stretch of a statement's text.
struct SqlPiece {
    enum class Kind : std::uint8_t { Plain, Quoted, Marker };

    Kind kind;
    std::string_view text; ///< with its quotes, or its colon
};

/// The pieces add up to the text. A colon inside quotes marks nothing.
std::vector<SqlPiece> SplitSql(std::string_view sql);

/// Names match without regard to case. One that the list lacks is an error.
std::size_t ParameterIndex(const std::vector<Parameter>& parameters, std::string_view name);

/// In single quotes, with those inside doubled.
std::string QuotedSql(std::string_view text);

/// With a point and exactly four decimals.
std::string FloatToSqlText(double value);

} // namespace emissor::desk
