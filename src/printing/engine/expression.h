// The expressions of a template. They are parsed once, when it is loaded: a field's text never comes this way.
#pragma once

#include "printing/engine/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::printing {

struct Expression {
    enum class Kind : std::uint8_t {
        Constant,
        Field,
        Name, ///< a variable; as an argument of Count, Join or Rest, a data set or a text box
        Or,
        And,
        Not,
        Equal,
        Different,
        Less,
        Greater,
        Plus,
        Minus,
        If,
        Format,
        Decimals,
        Sum,
        Count,
        Join,
        Rest,
    };

    Kind kind = Kind::Constant;
    Value constant;
    std::string dataSet;
    std::string name;
    std::vector<Expression> operands;
};

/// Both raise EReportError for a text that does not parse.
Expression ParseExpression(std::string_view source);
/// Splits "Nº [Identificacao.NNF]" into its fixed pieces and the expressions between brackets.
std::vector<Expression> ParseText(std::string_view source);

} // namespace emissor::printing
