/*
 * Works out the expressions of a template against the current row, the current page and the
 * variables. Evaluate walks the expression tree and calls itself for the operands, while fields,
 * sums and counts go through the place kept for their data set. A place holds both the current row
 * and the span of rows that Sum and Count take in, and a Cursor moves it and later restores it.
 * The paginator therefore changes what the same expression yields simply by moving a cursor or
 * setting the page.
 */
#include "printing/engine/scope.h"

#include "platform/text.h"
#include "printing/engine/report_error.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::printing {
namespace {

// Counts declared variables that are being worked out inside one another: the ninth level raises
// the error, which is how a loop is found.
constexpr int kMaxVariableDepth = 8;
constexpr double kMaxDecimals = 10;

Value Add(const Value& a, const Value& b) {
    if (std::holds_alternative<std::string>(a) || std::holds_alternative<std::string>(b))
        return TextOf(a) + TextOf(b);
    return NumberOf(a) + NumberOf(b);
}

std::string DecimalsMask(double places) {
    // Clamped before the cast, since a negative number cannot be turned into a size. 2 gives
    // ",0.00", while 0 and -3 both give ",0".
    const auto zeros = static_cast<std::size_t>(std::clamp(places, 0.0, kMaxDecimals));
    return zeros == 0 ? ",0" : ",0." + std::string(zeros, '0');
}

} // namespace

Scope::Scope(const Template& source, const DataSets& dataSets, const GetValueEvent& onGetValue, int totalPages)
    : source_(source), onGetValue_(onGetValue), totalPages_(totalPages) {
    // Until a Cursor narrows it, the span is the whole data set. No place is added after this, so
    // the pointers in columns_ and the references in cursors stay valid.
    for (const auto& [name, table] : dataSets)
        places_[name] = {.table = table, .end = table->RecordCount()};
}

Value Scope::Evaluate(const Expression& expression) {
    const std::vector<Expression>& operands = expression.operands;
    const auto operand = [&](int index) { return Evaluate(operands[index]); };
    switch (expression.kind) {
        using enum Expression::Kind;
    case Constant:
        break;
    case Field:
        return FieldValue(expression);
    case Name:
        return VariableValue(expression.name);
    case Or:
        // The right side is not evaluated when the left one settles the answer, so a variable in
        // it does not reach onGetValue_. The same goes for And, and for the branch that If does
        // not take.
        return Holds(operand(0)) || Holds(operand(1));
    case And:
        return Holds(operand(0)) && Holds(operand(1));
    case Not:
        return !Holds(operand(0));
    case Equal:
        return Compare(operand(0), operand(1)) == 0;
    case Different:
        return Compare(operand(0), operand(1)) != 0;
    case Less:
        return Compare(operand(0), operand(1)) < 0;
    case Greater:
        return Compare(operand(0), operand(1)) > 0;
    case Plus:
        return Add(operand(0), operand(1));
    case Minus:
        return NumberOf(operand(0)) - NumberOf(operand(1));
    case If:
        return operand(Holds(operand(0)) ? 1 : 2);
    case Format:
        return TextOf(operand(0), TextOf(operand(1)));
    case Decimals:
        return DecimalsMask(NumberOf(operand(0)));
    case Sum:
        return SumOf(operands[0]);
    case Count: {
        // The operand is only a name here and is not evaluated; rows are counted whatever their
        // fields hold.
        const Place& place = PlaceIn(operands[0].name);
        return static_cast<double>(place.end - place.first);
    }
    case Join:
        return Joined(operands[0].name, operands[1], TextOf(operand(2)));
    case Rest:
        // Empty for a box that has left nothing over. The name has to match that given to SetRest,
        // letter case included.
        return rests_[operands[0].name];
    }
    return expression.constant;
}

std::string Scope::Text(const std::vector<Expression>& pieces, std::string_view mask) {
    std::string text;
    for (const Expression& piece : pieces)
        text += TextOf(Evaluate(piece), mask);
    return text;
}

Scope::Place& Scope::PlaceIn(const std::string& dataSet) {
    const auto place = places_.find(platform::ToLower(dataSet));
    if (place == places_.end())
        throw EReportError(fmt::format("O modelo do relatório usa o conjunto de dados {}, que não existe.", dataSet));
    return place->second;
}

// Found columns are remembered by the address of their expression, so the template must neither
// move nor change while the scope is in use.
Scope::Column Scope::ColumnOf(const Expression& field) {
    if (const auto known = columns_.find(&field); known != columns_.end())
        return known->second;
    Place& place = PlaceIn(field.dataSet);
    const auto index = place.table->FindField(field.name);
    // A closed data set has no fields and no rows: whatever is asked of it is null.
    if (!index && place.table->IsOpen())
        throw EReportError(
            fmt::format("O modelo do relatório usa o campo {}.{}, que não existe.", field.dataSet, field.name));
    return columns_[&field] = {&place, index.value_or(0)};
}

Value Scope::FieldValue(const Expression& field) {
    const auto [place, index] = ColumnOf(field);
    // Has to come before RowAt: an empty data set has no row 0, and a closed one has only a
    // placeholder index.
    if (place->table->IsEmpty())
        return {};
    const platform::DataSet::Row row = place->table->RowAt(place->row);
    if (row.IsNull(index))
        return {};
    switch (place->table->Fields()[index].kind) {
    case platform::FieldKind::Text:
        return row.AsString(index);
    case platform::FieldKind::Integer:
    case platform::FieldKind::Float:
        return row.AsFloat(index);
    default:
        return core::TDateTime::FromDays(row.AsFloat(index));
    }
}

// Page and TotalPages are answered first, so a declaration under either name has no effect. For
// other names the declared value is worked out afresh each time and then offered to onGetValue_,
// which may replace it. Null is accepted for a declared variable, but is an error for one that is
// not.
Value Scope::VariableValue(const std::string& name) {
    const std::string key = platform::ToLower(name);
    if (key == "page")
        return static_cast<double>(page_);
    if (key == "totalpages") {
        wasTotalPagesRead_ = true;
        return static_cast<double>(totalPages_);
    }

    Value value;
    const auto declared = source_.variables.find(key);
    if (declared != source_.variables.end()) {
        if (++variableDepth_ > kMaxVariableDepth)
            throw EReportError(fmt::format("A variável {} do relatório depende de si mesma.", name));
        value = Evaluate(declared->second);
        --variableDepth_;
    }
    if (onGetValue_)
        onGetValue_(name, value);
    if (declared == source_.variables.end() && std::holds_alternative<std::monostate>(value))
        throw EReportError(fmt::format("O modelo do relatório usa a variável {}, que não existe.", name));
    return value;
}

double Scope::SumOf(const Expression& field) {
    const auto [place, index] = ColumnOf(field);
    // The wider type keeps the sum of a year of amounts right to the cent.
    long double sum = 0;
    // Goes over the span and leaves the current row alone, so a group footer gets the sum of its
    // group and the data footer that of all rows.
    for (int row = place->first; row < place->end; ++row)
        sum += place->table->RowAt(row).AsFloat(index);
    return static_cast<double>(sum);
}

// Takes in every row of the data set, not just the current group, and the cursor puts the row back
// at the end.
std::string Scope::Joined(const std::string& dataSet, const Expression& each, const std::string& separator) {
    std::vector<std::string> texts;
    Cursor cursor(*this, dataSet);
    for (int row = 0; row < cursor.Count(); ++row) {
        cursor.MoveTo(row);
        texts.push_back(TextOf(Evaluate(each)));
    }
    return platform::Join(texts, separator);
}

} // namespace emissor::printing
