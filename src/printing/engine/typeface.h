// Measures text and breaks it into lines, in the font's own proportions, so that no device changes the layout.
#pragma once

#include "printing/engine/page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace emissor::printing {

/// Sizes are in points, lengths in millimetres.
class Typeface {
public:
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        double width = 0;
    };

    Typeface(const std::string& family, bool bold);

    double LineHeight(double size) const;
    /// Breaks at line feeds and blanks, and inside a word only when the word alone is too wide.
    std::vector<Line> Wrap(const QString& text, double size, double width);
    /// The width of the longest line when nothing is wrapped.
    double Width(const QString& text, double size);
    TextLine Set(const QString& text, double size);

private:
    /// As a fraction of the size.
    double Advance(QChar character);

    QFont font_;
    QFontMetricsF metrics_;
    std::array<double, 256> latinAdvances_{};
    std::map<int, QFont> sized_;
};

class Typefaces {
public:
    Typeface& Get(const std::string& family, bool bold);

private:
    std::map<std::pair<std::string, bool>, Typeface> faces_;
};

/// CR, LF and either pair of the two become one line feed, other control characters a blank. Blanks and line breaks at
/// the end are dropped.
QString PrintableText(const std::string& text);

} // namespace emissor::printing
