// Prepared pages: what is drawn where, in millimetres. The preview, the printer and the PDF all paint the same pages.
#pragma once

#include "printing/engine/template.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <variant>
#include <vector>

class QPainter;

namespace emissor::printing {

/// Pages are painted in tenths of a point, because a font's size in such units must be a whole number.
inline constexpr double kUnitsPerPoint = 10;
inline constexpr double kMillimetresPerPoint = 25.4 / 72;
/// Lengths that differ by less are the same length.
inline constexpr double kHair = 0.001;

struct TextLine {
    QString text;
    QFont font;
    double ascent = 0;
    QColor colour = Qt::black;
};

struct Frame {
    Sides sides;
    bool dashed = false;
    bool shaded = false;
};

/// A barcode's modules from left to right, true for the dark ones.
using Bars = std::vector<bool>;

struct Mark {
    QRectF area;
    std::variant<TextLine, Frame, QImage, Bars> shape;
};

/// A band that has been laid out, with its top left corner at the origin.
struct Drawing {
    double height = 0;
    std::vector<Mark> marks;

    /// Takes off the top what fits in that height. No line of text, picture or barcode is cut; frames are closed at
    /// the cut and go on in the remainder. Gives nothing, and takes nothing, when not even one line fits.
    Drawing SplitOff(double room);
    /// Empty frames of that height which carry on those that reach this drawing's foot.
    Drawing ContinuedFrames(double room) const;
};

struct Page {
    struct Layer {
        QTransform position;
        Drawing drawing;
    };

    QSizeF size;
    std::vector<Layer> layers;
};

/// The painter's unit must be the millimetre.
void PaintPage(QPainter& painter, const Page& page);

/// The areas of the lines that hold the text, whatever its case.
std::vector<QRectF> FindText(const Page& page, const QString& text);

} // namespace emissor::printing
