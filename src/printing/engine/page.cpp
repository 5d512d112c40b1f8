/*
 * Cuts drawings at a given height, paints finished pages and searches their text. SplitOff moves
 * marks into the part it returns and leaves the remainder in the drawing, so it can be called
 * again on what is left; ContinuedFrames changes nothing. PaintPage makes two passes, first the
 * shading of all layers and then their marks, which MarkPainter draws according to their shape.
 * Marks are kept in millimetres and scaled to painting units just before they are drawn.
 */
#include "printing/engine/page.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace emissor::printing {
namespace {

// About 28.35, from 10 units to the point and 72 points to 25.4 mm.
constexpr double kUnitsPerMillimetre = kUnitsPerPoint / kMillimetresPerPoint;
constexpr double kLineWidth = 0.5 * kUnitsPerPoint;
// In millimetres, left above the topmost mark that moves to the remainder.
constexpr double kSpaceAfterSplit = 0.5;
constexpr QColor kShade(232, 232, 232);

bool IsFrame(const Mark& mark) {
    return std::holds_alternative<Frame>(mark.shape);
}

class MarkPainter {
public:
    explicit MarkPainter(QPainter& painter) : painter_(painter) {}

    void Paint(const Mark& mark) {
        const QRectF area(mark.area.topLeft() * kUnitsPerMillimetre, mark.area.size() * kUnitsPerMillimetre);
        std::visit([&](const auto& shape) { Paint(area, shape); }, mark.shape);
    }

private:
    void Paint(const QRectF& area, const TextLine& line) {
        UsePen(line.colour, Qt::SolidLine);
        painter_.setFont(line.font);
        // drawText wants the baseline, so the ascent is scaled like the area and added to its top.
        painter_.drawText(QPointF(area.left(), area.top() + line.ascent * kUnitsPerMillimetre), line.text);
    }

    void Paint(const QRectF& area, const Frame& frame) {
        UsePen(Qt::black, frame.dashed ? Qt::DashLine : Qt::SolidLine);
        const auto [left, top, right, bottom] = frame.sides;
        if (left && top && right && bottom) {
            painter_.drawRect(area);
            return;
        }
        if (left)
            painter_.drawLine(area.topLeft(), area.bottomLeft());
        if (top)
            painter_.drawLine(area.topLeft(), area.topRight());
        if (right)
            painter_.drawLine(area.topRight(), area.bottomRight());
        if (bottom)
            painter_.drawLine(area.bottomLeft(), area.bottomRight());
    }

    void Paint(const QRectF& area, const QImage& picture) { painter_.drawImage(area, picture); }

    // Neighbouring dark modules are joined into one rectangle, so no light seam shows between
    // them. With modules 1, 1, 0, 1 on a width of 8, the rectangles start at 0 and 6 and are 4 and
    // 2 wide.
    void Paint(const QRectF& area, const Bars& bars) {
        const double module = area.width() / static_cast<double>(bars.size());
        QPainterPath path;
        for (auto bar = bars.begin(); (bar = std::find(bar, bars.end(), true)) != bars.end();) {
            const auto end = std::find(bar, bars.end(), false);
            path.addRect(area.left() + module * static_cast<double>(bar - bars.begin()), area.top(),
                         module * static_cast<double>(end - bar), area.height());
            bar = end;
        }
        painter_.fillPath(path, Qt::black);
    }

    /// Every change of pen is written into a PDF, so it changes only when it must.
    void UsePen(const QColor& colour, Qt::PenStyle style) {
        // The cap follows from the style and needs no comparison of its own. Square caps let sides
        // drawn one by one fill their corners; flat ones keep the dashes at their length.
        const QPen& pen = painter_.pen();
        if (pen.color() != colour || pen.style() != style || pen.widthF() != kLineWidth)
            painter_.setPen(
                QPen(colour, kLineWidth, style, style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin));
    }

    QPainter& painter_;
};

} // namespace

// The first pass finds where the remainder resumes: just above the topmost line, picture or
// barcode that does not fit. With room 50 and a line from 48 to 52, it resumes at 47.5, and the
// line lands at 0.5 in the remainder. Frames do not count, since they can be cut.
Drawing Drawing::SplitOff(double room) {
    const auto fits = [room](const Mark& mark) { return mark.area.bottom() <= room + kHair; };
    double resume = room;
    bool anyFits = false;
    for (const Mark& mark : marks)
        if (!IsFrame(mark) && fits(mark))
            anyFits = true;
        else if (!IsFrame(mark))
            resume = std::min(resume, mark.area.top() - kSpaceAfterSplit);
    // No mark has been moved yet, so the drawing stays whole. A resume at or above the top would
    // leave a remainder no shorter than before.
    if (!anyFits || resume <= 0)
        return {};

    Drawing head{.height = room};
    Drawing rest{.height = height - resume};
    for (Mark& mark : marks) {
        if (fits(mark)) {
            head.marks.push_back(std::move(mark));
            continue;
        }
        // With room 50 and resume 47.5, a frame from 10 to 80 becomes 10 to 50 in the head and 0
        // to 32.5 in the remainder. One that starts at or below resume moves over whole.
        if (IsFrame(mark) && mark.area.top() < resume) {
            head.marks.push_back(mark);
            head.marks.back().area.setBottom(room);
            mark.area.setTop(resume);
        }
        mark.area.translate(0, -resume);
        rest.marks.push_back(std::move(mark));
    }
    *this = std::move(rest);
    return head;
}

// Copies just the sides, so the continued frames are neither dashed nor shaded.
Drawing Drawing::ContinuedFrames(double room) const {
    Drawing continued{.height = room};
    for (const Mark& mark : marks)
        if (const auto* frame = std::get_if<Frame>(&mark.shape); frame && mark.area.bottom() > height - kHair)
            continued.marks.push_back({{mark.area.left(), 0, mark.area.width(), room}, Frame{frame->sides}});
    return continued;
}

void PaintPage(QPainter& painter, const Page& page) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    // drawRect would otherwise fill the frames and cover what lies beneath.
    painter.setBrush(Qt::NoBrush);
    const QTransform sheet = painter.worldTransform();
    // Shading goes under everything, or it would hide a part of the watermark.
    for (const Page::Layer& layer : page.layers)
        for (const Mark& mark : layer.drawing.marks)
            if (IsFrame(mark) && std::get<Frame>(mark.shape).shaded)
                painter.fillRect(layer.position.mapRect(mark.area), kShade);

    // Qt applies the leftmost matrix first: units to millimetres, then the layer's place on the
    // page, then the transform the painter came with.
    const QTransform units = QTransform::fromScale(1 / kUnitsPerMillimetre, 1 / kUnitsPerMillimetre);
    MarkPainter marks(painter);
    for (const Page::Layer& layer : page.layers) {
        painter.setWorldTransform(units * layer.position * sheet);
        for (const Mark& mark : layer.drawing.marks)
            marks.Paint(mark);
    }
    painter.restore();
}

// Gives the area of the whole line, in page millimetres, once per line even if the text occurs
// there twice. A text that was broken over two lines is not found, and an empty one matches each
// line.
std::vector<QRectF> FindText(const Page& page, const QString& text) {
    std::vector<QRectF> areas;
    for (const Page::Layer& layer : page.layers)
        for (const Mark& mark : layer.drawing.marks) {
            const auto* line = std::get_if<TextLine>(&mark.shape);
            if (line && line->text.contains(text, Qt::CaseInsensitive))
                areas.push_back(layer.position.mapRect(mark.area));
        }
    return areas;
}

} // namespace emissor::printing
