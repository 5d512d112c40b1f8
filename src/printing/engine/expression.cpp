/*
 * Parses by recursive descent, with precedence climbing for the operators. Operations reads a
 * chain of terms; Term reads one operand and goes back to Operations for what stands in
 * parentheses or after a "not", as Call does for arguments. The methods share rest_, the part not
 * read yet, which shrinks from the front and is never wound back, so the order in which Term tries
 * its alternatives matters. ParseExpression demands that the whole source is used up, while
 * ParseText collects fixed pieces and bracketed expressions in their order.
 */
#include "printing/engine/expression.h"

#include "platform/text.h"
#include "printing/engine/report_error.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace emissor::printing {
namespace {

using enum Expression::Kind;

// A higher precedence binds tighter: a + b = c reads as (a + b) = c.
struct Operator {
    std::string_view sign;
    Expression::Kind kind;
    int precedence;
};
constexpr int kComparison = 3;
constexpr Operator kOperators[] = {
    {"or", Or, 1},
    {"and", And, 2},
    {"=", Equal, kComparison},
    {"!=", Different, kComparison},
    {"<", Less, kComparison},
    {">", Greater, kComparison},
    {"+", Plus, 4},
    {"-", Minus, 4},
};

struct Function {
    std::string_view name;
    Expression::Kind kind;
    std::size_t arguments;
};
constexpr Function kFunctions[] = {
    {"If", If, 3},       {"Format", Format, 2}, {"Decimals", Decimals, 1}, {"Sum", Sum, 1},
    {"Count", Count, 1}, {"Join", Join, 3},     {"Rest", Rest, 1},
};

/// Parsing and evaluating recurse, and a damaged template must not exhaust the host's stack.
constexpr int kMaxTerms = 100;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain ASCII, so the first byte of an accented UTF-8 letter ends a name.
bool IsNameCharacter(char c) {
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Parser {
public:
    explicit Parser(std::string_view source) : source_(source), rest_(source) {}

    Expression Whole() {
        Expression expression = Operations();
        SkipBlanks();
        if (!rest_.empty())
            Fail("há texto após o fim da expressão");
        return expression;
    }

    // Blanks in the fixed pieces are kept, even right after a closing bracket, because Accept
    // skips them before a token and not after it. A literal opening bracket can be written as a
    // quoted constant: ['['].
    std::vector<Expression> Text() {
        std::vector<Expression> pieces;
        while (!rest_.empty()) {
            if (rest_.front() != '[') {
                pieces.push_back({.constant = TakeUpTo(rest_.find('['))});
                continue;
            }
            // The limit on terms holds for one bracketed expression, not for the whole text.
            terms_ = 0;
            Expect("[");
            pieces.push_back(Operations());
            Expect("]");
        }
        return pieces;
    }

private:
    // The right operand must bind tighter than the operator, which groups equal ones from the
    // left. In a - b + c the call for the right side asks for precedence 5, finds none and returns
    // b; the loop then takes the plus, giving (a - b) + c.
    Expression Operations(int lowestPrecedence = 0) {
        Expression left = Term();
        while (const Operator* found = TakeOperator(lowestPrecedence)) {
            Expression operation{.kind = found->kind};
            operation.operands.push_back(std::move(left));
            operation.operands.push_back(Operations(found->precedence + 1));
            left = std::move(operation);
        }
        return left;
    }

    const Operator* TakeOperator(int lowestPrecedence) {
        // An operator that binds too loosely stays unread, for an outer call to take.
        for (const Operator& candidate : kOperators)
            if (candidate.precedence >= lowestPrecedence && Accept(candidate.sign))
                return &candidate;
        return nullptr;
    }

    Expression Term() {
        // The recursion passes through here at each level, so counting terms bounds the depth as
        // well as the length.
        if (++terms_ > kMaxTerms)
            Fail("a expressão é longa demais");
        // Takes comparisons and sums into its operand but stops at "and" and "or": not a = b is
        // not (a = b), while not a and b is (not a) and b.
        if (Accept("not"))
            return {.kind = Not, .operands = {Operations(kComparison)}};
        if (Accept("(")) {
            Expression inner = Operations();
            Expect(")");
            return inner;
        }
        // The text is taken as it stands, blanks included. There is no escape, so it cannot hold a
        // quote; if the closing one is missing, the rest is taken and Expect fails.
        if (Accept("'")) {
            Expression text{.constant = TakeUpTo(rest_.find('\''))};
            Expect("'");
            return text;
        }
        // The failed Accept calls above have already skipped the blanks. A sign is not part of a
        // number: "-5" fails in TakeName, while "0 - 5" parses.
        if (!rest_.empty() && IsDigit(rest_.front()))
            return Number();

        std::string name = TakeName();
        if (Accept("("))
            return Call(name);
        if (Accept("."))
            return {.kind = Field, .dataSet = std::move(name), .name = TakeName()};
        if (name == "true" || name == "false")
            return {.constant = name == "true"};
        return {.kind = Name, .name = std::move(name)};
    }

    Expression Number() {
        double number = 0;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
        if (error != std::errc())
            Fail("número inválido");
        rest_.remove_prefix(end - rest_.data());
        return {.constant = number};
    }

    Expression Call(std::string_view name) {
        const auto* function = std::ranges::find(kFunctions, name, &Function::name);
        if (function == std::end(kFunctions))
            Fail(fmt::format("a função {} não existe", name));
        Expression call{.kind = function->kind};
        // Runs at least once, so a call with empty parentheses fails in TakeName, and
        // operands.front() below always exists.
        do
            call.operands.push_back(Operations());
        while (Accept(","));
        Expect(")");

        if (call.operands.size() != function->arguments)
            Fail(fmt::format("{} recebe {} argumento(s)", name, function->arguments));
        const Expression::Kind first = call.operands.front().kind;
        if (call.kind == Sum && first != Field)
            Fail("Sum recebe um campo");
        if ((call.kind == Count || call.kind == Join || call.kind == Rest) && first != Name)
            Fail(fmt::format("o primeiro argumento de {} é um nome", name));
        return call;
    }

    std::string TakeName() {
        std::string name = TakeUpTo(std::ranges::find_if_not(rest_, IsNameCharacter) - rest_.begin());
        if (name.empty())
            Fail("falta um valor");
        return name;
    }

    // An end of npos takes all that is left, so the result of a failed find can be passed straight
    // in.
    std::string TakeUpTo(std::size_t end) {
        std::string taken(rest_.substr(0, end));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    bool Accept(std::string_view token) {
        SkipBlanks();
        if (!rest_.starts_with(token))
            return false;
        // A word must end where the token ends, or "or" would be accepted at the start of "order".
        // Signs need no such gap, as in a+b.
        const std::string_view after = rest_.substr(token.size());
        if (IsNameCharacter(token.back()) && !after.empty() && IsNameCharacter(after.front()))
            return false;
        rest_ = after;
        return true;
    }

    void Expect(std::string_view token) {
        if (!Accept(token))
            Fail(fmt::format("falta {}", token));
    }

    void SkipBlanks() { TakeUpTo(rest_.find_first_not_of(" \n")); }

    [[noreturn]] void Fail(std::string_view reason) const {
        throw EReportError(fmt::format("{} em \"{}\"", reason, platform::SubChars(source_, 0, 120)));
    }

    // Both are views of the caller's text, which must outlive the parser; what is taken from them
    // is copied into strings.
    std::string_view source_;
    std::string_view rest_;
    int terms_ = 0;
};

} // namespace

Expression ParseExpression(std::string_view source) {
    return Parser(source).Whole();
}

std::vector<Expression> ParseText(std::string_view source) {
    return Parser(source).Text();
}

} // namespace emissor::printing
