/*
 * Turns a template's XML into a tree of elements, then hands out an element's attributes by type.
 * ParseElements walks the stream and calls ReadElement, which calls itself for child elements and
 * leaves the reader on the end tag of the element it has read. Attributes works on a copy of the
 * element's map, and taking a value removes it there; so defaults go in first, the reads follow,
 * and RefuseOthers comes last to report what is left. Errors are raised as EReportError with a
 * line of the XML.
 */
#include "printing/engine/element.h"

#include "platform/text.h"
#include "printing/engine/report_error.h"

#include <QXmlStreamReader>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace emissor::printing {
namespace {

constexpr double kLargestNumber = 5000;

[[noreturn]] void FailAt(long long line, std::string_view reason) {
    throw EReportError(fmt::format("Modelo de relatório inválido, linha {}: {}.", line, reason));
}

// A line break, with the blanks, tabs and further breaks after it, becomes one blank: "a\n\n    b"
// gives "a b".
std::string Unindented(std::string_view source) {
    std::string text;
    for (std::size_t end; (end = source.find('\n')) != std::string_view::npos;) {
        text.append(source.substr(0, end)).push_back(' ');
        source.remove_prefix(std::min(source.find_first_not_of(" \t\n", end), source.size()));
    }
    return text.append(source);
}

Element ReadElement(QXmlStreamReader& reader, int depth) {
    Element element{.tag = reader.name().toString().toStdString(), .line = reader.lineNumber()};
    // Checked before any child is read, so this also ends the recursion. The root has depth 0.
    if (depth > kMaxTemplateDepth)
        element.Fail("elementos aninhados demais");
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element.attributes[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();

    std::vector<std::string> lines(1);
    // Children and br consume their own end tags, so the first one seen here closes this element.
    // On malformed XML the loop stops with a partial element, which ParseElements then refuses.
    while (reader.readNext() != QXmlStreamReader::EndElement && !reader.hasError()) {
        if (reader.isCharacters()) {
            lines.back() += reader.text().toString().toStdString();
        } else if (reader.isStartElement() && reader.name() == u"br") {
            lines.emplace_back();
            reader.skipCurrentElement();
        } else if (reader.isStartElement()) {
            element.children.push_back(ReadElement(reader, depth + 1));
        }
    }
    // Trimmed line by line, so indentation next to a br leaves no blank at either end of a line.
    for (std::string& line : lines)
        line = Unindented(platform::TrimmedView(line));
    element.text = platform::Join(lines, "\n");
    return element;
}

} // namespace

void Element::Fail(std::string_view reason) const {
    FailAt(line, reason);
}

Element ParseElements(std::string_view xml) {
    QXmlStreamReader reader(QString::fromUtf8(xml.data(), static_cast<qsizetype>(xml.size())));
    Element root;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::DTD)
            FailAt(reader.lineNumber(), "DOCTYPE não é aceito");
        if (reader.isStartElement())
            root = ReadElement(reader, 0);
    }
    if (reader.hasError())
        FailAt(reader.lineNumber(), "o XML está malformado");
    return root;
}

// Names already present keep their value. A default added after its name was taken would put that
// name back.
void Attributes::AddDefaults(const std::map<std::string, std::string>& defaults) {
    values_.insert(defaults.begin(), defaults.end());
}

std::optional<std::string> Attributes::Text(const std::string& name) {
    auto entry = values_.extract(name);
    return entry ? std::optional(std::move(entry.mapped())) : std::nullopt;
}

std::string Attributes::Required(const std::string& name) {
    const auto text = Text(name);
    if (!text)
        Fail(fmt::format("falta o atributo {} em <{}>", name, element_.tag));
    return *text;
}

double Attributes::Number(const std::string& name, double fallback) {
    const auto text = Text(name);
    return text ? ToNumber(*text) : fallback;
}

// The order of the list makes the position the value: "false" is 0 and "true" is 1.
bool Attributes::Flag(const std::string& name, bool fallback) {
    return Choice(name, {"false", "true"}).value_or(fallback) != 0;
}

std::optional<int> Attributes::Choice(const std::string& name, std::initializer_list<std::string_view> choices) {
    const auto text = Text(name);
    if (!text)
        return std::nullopt;
    const auto* found = std::ranges::find(choices, *text);
    if (found == choices.end())
        Fail(fmt::format("{} aceita apenas {}", name, fmt::join(choices, ", ")));
    return static_cast<int>(found - choices.begin());
}

std::optional<Expression> Attributes::Formula(const std::string& name) {
    const auto text = Text(name);
    // The parser knows nothing of the XML, so its message is raised again with the element's line.
    try {
        return text ? std::optional(ParseExpression(*text)) : std::nullopt;
    } catch (const EReportError& error) {
        Fail(error.what());
    }
}

void Attributes::RefuseOthers() const {
    if (!values_.empty())
        Fail(fmt::format("<{}> não tem o atributo {}", element_.tag, values_.begin()->first));
}

double Attributes::ToNumber(std::string_view text) const {
    // The -1 is out of range and stays when from_chars stores nothing. That refuses an empty text
    // and "1e999", where the end pointer alone would pass. "12mm" fails at the pointer, and "nan"
    // at the negated range test.
    double number = -1;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, number).ptr != end || !(number >= 0 && number <= kLargestNumber))
        Fail(fmt::format("\"{}\" não é um número de 0 a {}", text, kLargestNumber));
    return number;
}

std::vector<Expression> Attributes::ToPieces(std::string_view text) const {
    try {
        return ParseText(text);
    } catch (const EReportError& error) {
        Fail(error.what());
    }
}

} // namespace emissor::printing
