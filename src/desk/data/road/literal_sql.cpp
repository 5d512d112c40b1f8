/*
 * Writes parameter values into the text of a statement. The text is first put on one line and then
 * split again, and each whole-word marker gives way to what Render makes of its value.
 */
#include "desk/data/road/literal_sql.h"

#include "desk/data/road/whole_word.h"

#include <cmath>

namespace emissor::desk {
namespace {

// Null becomes an empty quoted text, and dates put the month first: 5 March 2024 gives 03/05/2024.
struct Render {
    std::string operator()(std::monostate) const { return QuotedSql(""); }
    std::string operator()(std::int64_t integer) const { return std::to_string(integer); }
    std::string operator()(core::Currency amount) const { return amount.ToText(4); }
    std::string operator()(core::TDateTime date) const { return QuotedSql(date.Format("mm/dd/yyyy")); }
    std::string operator()(TimeOfDay time) const { return QuotedSql(time.time.Format("hh:nn:ss")); }

    std::string operator()(double real) const {
        if (!std::isfinite(real))
            throw EDatabaseError("Valor numérico inválido em um parâmetro");
        return FloatToSqlText(real);
    }

    std::string operator()(const std::string& text) const {
        // The server would take the statement to end there.
        if (text.find('\0') != text.npos)
            throw EDatabaseError("Texto inválido em um parâmetro");
        return QuotedSql(text);
    }
};

/// Line breaks become blanks, and "=:" becomes "= :" so that the marker is a whole word.
std::string OnOneLine(std::string_view sql) {
    std::string line;
    for (const auto& [kind, text] : SplitSql(sql)) {
        if (kind == SqlPiece::Kind::Marker && line.ends_with('='))
            line += ' ';
        for (const char c : text)
            line += kind == SqlPiece::Kind::Plain && (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

} // namespace

std::string LiteralSql(std::string_view sql, const std::vector<Parameter>& parameters) {
    const std::string line = OnOneLine(sql);
    std::string literal;
    // Splits the joined line, not the original text, because the offset below is measured from the
    // start of that line. Values go into a separate string, so a text value such as ":x" is not
    // taken for a marker.
    for (const auto& [kind, text] : SplitSql(line)) {
        if (kind == SqlPiece::Kind::Marker &&
            IsWholeWord(line, text.data() - line.data(), text.size(), kSqlWordDelimiters))
            literal += std::visit(Render(), parameters[ParameterIndex(parameters, text.substr(1))].value);
        else
            literal += text;
    }
    return literal;
}

} // namespace emissor::desk
