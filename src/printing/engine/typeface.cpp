/*
 * Measures text and breaks it into lines, in millimetres for a type size in points. Characters are
 * measured once at a large size and scaled down, so wrapping at one size costs no new font.
 * PrintableText tidies raw text into the form that Wrap expects, with a bare line feed as the only
 * line break.
 */
#include "printing/engine/typeface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace emissor::printing {
namespace {

// In pixels. A character 500 wide at this size has an advance of 0.5, which makes 4.5 points at
// size 9.
constexpr int kMeasuringSize = 1000;

QFont MeasuringFont(const std::string& family, bool bold) {
    QFont font(QString::fromStdString(family));
    font.setPixelSize(kMeasuringSize);
    font.setBold(bold);
    // Without hints, kerning or ligatures a line is as wide as its characters, and a PDF gives each of them back.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

Typeface::Typeface(const std::string& family, bool bold) : font_(MeasuringFont(family, bold)), metrics_(font_) {}

double Typeface::LineHeight(double size) const {
    return metrics_.height() / kMeasuringSize * size * kMillimetresPerPoint;
}

// With room for five equal characters, "aaa bbb" overflows at the second b, goes back to the blank
// and gives "aaa" and "bbb". A word too long for a line is cut where it overflows. Blanks at a
// break are dropped, two line feeds in a row give an empty line, and empty text gives no lines.
std::vector<Typeface::Line> Typeface::Wrap(const QString& text, double size, double width) {
    std::vector<Line> lines;
    for (qsizetype start = 0; start < text.size();) {
        Line line{.start = start};
        Line upToBlank;
        for (qsizetype at = start; at < text.size() && text[at] != u'\n'; ++at) {
            if (text[at] == u' ')
                upToBlank = line;
            const double widened = line.width + Advance(text[at]) * size * kMillimetresPerPoint;
            // The first character is accepted however narrow the width, or start would never
            // advance. A low surrogate stays with its other half.
            if (widened > width + kHair && line.length > 0 && !text[at].isLowSurrogate()) {
                line = upToBlank.length > 0 ? upToBlank : line;
                break;
            }
            line.width = widened;
            ++line.length;
        }
        lines.push_back(line);
        start += line.length;
        while (start < text.size() && text[start] == u' ')
            ++start;
        if (start < text.size() && text[start] == u'\n')
            ++start;
    }
    return lines;
}

double Typeface::Width(const QString& text, double size) {
    double widest = 0;
    for (const Line& line : Wrap(text, size, std::numeric_limits<double>::infinity()))
        widest = std::max(widest, line.width);
    return widest;
}

TextLine Typeface::Set(const QString& text, double size) {
    const int units = static_cast<int>(std::lround(size * kUnitsPerPoint));
    // Fonts are kept by their size in whole units, so sizes that round alike share one.
    const auto [entry, isNew] = sized_.try_emplace(units, font_);
    if (isNew)
        entry->second.setPixelSize(units);
    return {text, entry->second, metrics_.ascent() / kMeasuringSize * size * kMillimetresPerPoint};
}

double Typeface::Advance(QChar character) {
    // Half of a pair cannot be measured; such characters come from symbol fonts and are a little over a square.
    if (character.isSurrogate())
        return 0.65;
    if (character.unicode() >= latinAdvances_.size())
        return metrics_.horizontalAdvance(character) / kMeasuringSize;
    double& advance = latinAdvances_[character.unicode()];
    // Zero marks a character not measured yet.
    if (advance == 0)
        advance = metrics_.horizontalAdvance(character) / kMeasuringSize;
    return advance;
}

Typeface& Typefaces::Get(const std::string& family, bool bold) {
    return faces_.try_emplace({family, bold}, family, bold).first->second;
}

QString PrintableText(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char byte = text[at];
        if (byte != '\r' && byte != '\n') {
            // Without the cast, bytes of accented letters could be negative and turn into blanks.
            plain += static_cast<unsigned char>(byte) < ' ' ? ' ' : byte;
            continue;
        }
        plain += '\n';
        // CR LF and LF CR count as one break, but two equal ones as two. After the last character
        // this reads the terminating zero, which matches neither.
        if (text[at + 1] == (byte == '\r' ? '\n' : '\r'))
            ++at;
    }
    // Text of nothing but blanks and breaks becomes empty, because npos + 1 is 0.
    plain.erase(plain.find_last_not_of(" \n") + 1);
    return QString::fromStdString(plain);
}

} // namespace emissor::printing
