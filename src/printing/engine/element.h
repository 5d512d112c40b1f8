// A template's XML as a plain tree, with attributes that are read by type and errors that name their line.
#pragma once

#include "printing/engine/expression.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::printing {

/// No sound template nests deeper, and a part that uses itself is stopped here.
inline constexpr int kMaxTemplateDepth = 32;

struct Element {
    std::string tag;
    long long line = 0;
    std::map<std::string, std::string> attributes;
    /// The source's line breaks and indentation read as one blank; <br/> reads as a line break.
    std::string text;
    std::vector<Element> children;

    [[noreturn]] void Fail(std::string_view reason) const;
};

Element ParseElements(std::string_view xml);

/// The attributes of one element. Each can be taken once, and one that nobody takes is a mistake in the template.
class Attributes {
public:
    explicit Attributes(const Element& element) : element_(element), values_(element.attributes) {}

    /// For those not set yet.
    void AddDefaults(const std::map<std::string, std::string>& defaults);

    std::optional<std::string> Text(const std::string& name);
    std::string Required(const std::string& name);
    double Number(const std::string& name, double fallback);
    bool Flag(const std::string& name, bool fallback = false);
    /// The position of the value among the choices.
    std::optional<int> Choice(const std::string& name, std::initializer_list<std::string_view> choices);
    std::optional<Expression> Formula(const std::string& name);
    void RefuseOthers() const;

    double ToNumber(std::string_view text) const;
    std::vector<Expression> ToPieces(std::string_view text) const;
    [[noreturn]] void Fail(std::string_view reason) const { element_.Fail(reason); }

private:
    const Element& element_;
    std::map<std::string, std::string> values_;
};

} // namespace emissor::printing
