/*
 * Lays out a band in two passes. Measuring goes down the boxes, leaves out the hidden ones, reads
 * the data and adds up heights from the innermost boxes outwards. Drawing then walks the measured
 * tree from the top and emits marks, handing spare height to the boxes that take it. All data is
 * read in the first pass, because a Repeat has moved its cursor on by the time its cells are
 * drawn. Decoded and scaled pictures are kept between calls.
 */
#include "printing/engine/composer.h"

#include "printing/engine/barcodes.h"

#include <algorithm>
#include <cmath>

namespace emissor::printing {
namespace {

/// A line shrinks down to the first size and then wraps; a word, or an amount, down to the second before it is broken.
constexpr double kSmallestLine = 6;
constexpr double kSmallestWord = 4;
// About 406 dots per inch.
constexpr double kPixelsPerMillimetre = 16;
// Light modules left free on each side of a barcode.
constexpr int kQuietModules = 10;
constexpr double kLeastBarHeight = 8;
constexpr QColor kWatermarkGrey(205, 205, 205);
constexpr double kWatermarkShare = 0.85;

double Offset(Alignment alignment, double spare) {
    return alignment == Alignment::Start ? 0 : alignment == Alignment::Centre ? spare / 2 : spare;
}

/// The size at which the longest line of the text fits that width, or the smallest one allowed.
double FittingSize(Typeface& face, const QString& text, double size, double smallest, double width) {
    const double natural = face.Width(text, size);
    if (natural <= std::max(width, 0.0))
        return size;
    // Rounded down to a whole unit, so that rounding cannot make the text too wide. At size 10, a
    // text 50 wide in a width of 40 gets size 8; in a width of 20 it would get 4 and is held at
    // the smallest size. The outer minimum keeps a text that starts below the smallest size from
    // growing.
    return std::min(size, std::max(std::floor(size * width / natural * kUnitsPerPoint) / kUnitsPerPoint, smallest));
}

/// Near the printer's resolution: a photograph would swell the PDF, and a QR code of one pixel to a module would be
/// blurred by whoever enlarged it.
QImage AtPrintResolution(const QImage& picture, QSizeF room) {
    // The tighter direction decides. A picture of 1600 by 800 pixels in a room of 50 by 50 gives
    // 50 / 1600 * 16 = 0.5 and is reduced to 800 by 400.
    const double factor =
        std::min(room.width() / picture.width(), room.height() / picture.height()) * kPixelsPerMillimetre;
    const QSize least(1, 1);
    // The least size keeps a very thin picture from being rounded to no pixels at all.
    if (factor < 1)
        return picture.scaled((picture.size() * factor).expandedTo(least), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
    // Enlarged by a whole factor and without smoothing, so that all modules of a QR code stay
    // equally large and sharp: 33 pixels in a room of 30 give 14.5, and each becomes 14 pixels
    // wide.
    return picture.scaled(picture.size() * static_cast<int>(factor));
}

} // namespace

// A text set in one typeface and size. The lines are positions within the text, so whoever changes
// the text must wrap it again. The typeface is borrowed.
struct Composer::Paragraph {
    Typeface* face = nullptr;
    double size = 0;
    QString text;
    std::vector<Typeface::Line> lines;

    // A paragraph that was never typeset has no typeface, and the test for lines keeps it from
    // being touched.
    double Height() const { return lines.empty() ? 0 : face->LineHeight(size) * static_cast<double>(lines.size()); }

    void Draw(const QRectF& area, Alignment align, std::vector<Mark>& marks) const {
        double top = area.top();
        for (const Typeface::Line& line : lines) {
            const QRectF place(area.left() + Offset(align, area.width() - line.width), top, line.width,
                               face->LineHeight(size));
            // An empty line takes up its height but leaves no mark.
            if (line.length > 0)
                marks.push_back({place, face->Set(text.mid(line.start, line.length), size)});
            top = place.bottom();
        }
    }
};

// What the first pass knows of a shown box: its size and its content, ready to draw. The box
// itself is borrowed, so the template must stay alive until drawing is done.
struct Composer::Measured {
    /// None for the lines and cells that a Repeat makes.
    const Box* box = nullptr;
    // Must be set before children are added, since Add depends on it.
    bool isRow = false;
    double width = 0;
    double height = 0;
    Paragraph caption;
    Paragraph content;
    QImage picture;
    Bars bars;
    std::vector<Measured> children;

    double Gap() const { return box ? box->gap : 0; }

    void Add(Measured child) {
        const double needed = child.Gap() + child.height;
        // A child of height 10 and one of height 6 with a gap of 2 make a row 10 high, or a column
        // 18 high.
        height = isRow ? std::max(height, needed) : height + needed;
        children.push_back(std::move(child));
    }
};

Drawing Composer::Compose(const Box& band, double width) {
    if (!IsShown(band))
        return {};
    const Measured measured = Measure(band, width);
    // The band has no parent to leave its gap, so the gap is added here and the drawing starts
    // below it.
    Drawing drawing{.height = band.gap + measured.height};
    Draw(measured, {0, band.gap, width, measured.height}, drawing.marks);
    return drawing;
}

Drawing Composer::ComposeWatermark(const Box& watermark, double width) {
    if (!IsShown(watermark))
        return {};
    Look look = watermark.look;
    look.shrink = true;
    // Fitted to less than the width: the stamp's large letters are drawn wider than the font's measure says, and a
    // stamp that runs off the page reads as a cut one.
    const Paragraph paragraph = Typeset(scope_.Text(watermark.content, look.mask), look, width * kWatermarkShare);
    Drawing drawing{.height = paragraph.Height()};
    // Centred over the full width, although fitted to less: on a width of 200 the text is fitted
    // to 170, which leaves at least 15 on each side by the font's measure.
    paragraph.Draw({0, 0, width, drawing.height}, Alignment::Centre, drawing.marks);
    // A paragraph draws nothing but text lines, so each mark holds one.
    for (Mark& mark : drawing.marks)
        std::get<TextLine>(mark.shape).colour = kWatermarkGrey;
    return drawing;
}

bool Composer::IsShown(const Box& box) {
    // The handler runs first because it may change the visibility or the picture, which are read
    // next. It is also called for boxes that turn out hidden.
    if (onBeforePrint_)
        onBeforePrint_(*box.object);
    return box.object->Visible && scope_.Allows(box.when) &&
           (box.kind != Box::Kind::Picture || !PictureOf(box).isNull());
}

Composer::Measured Composer::Measure(const Box& box, double width) {
    Measured measured{.box = &box, .isRow = box.kind == Box::Kind::Row, .width = width};
    switch (box.kind) {
    case Box::Kind::Text:
        MeasureText(measured);
        break;
    case Box::Kind::Picture:
        MeasurePicture(measured);
        break;
    case Box::Kind::Barcode:
        // An empty text gives no bars, but the box keeps its height.
        if (const std::string text = scope_.Text(box.content, box.look.mask); !text.empty())
            measured.bars = EncodeCode128(text);
        measured.height = kLeastBarHeight + 2 * box.look.paddingY;
        break;
    case Box::Kind::Row:
        MeasureRow(measured);
        break;
    case Box::Kind::Column:
        MeasureColumn(measured);
        break;
    case Box::Kind::Repeat:
        MeasureRepeat(measured);
        break;
    }
    // The template's height is a minimum: content that needs more makes the box grow.
    measured.height = std::max(measured.height, box.height);
    return measured;
}

void Composer::MeasureText(Measured& measured) {
    const Box& box = *measured.box;
    const double width = measured.width - 2 * box.look.paddingX;
    // The caption takes just the font from the box's look; it has its own size, may shrink, and
    // gets no mask.
    if (!box.caption.empty())
        measured.caption = Typeset(scope_.Text(box.caption, {}),
                                   {.font = box.look.font, .size = box.look.captionSize, .shrink = true}, width);
    measured.content = Typeset(scope_.Text(box.content, box.look.mask), box.look, width);

    const double around = measured.caption.Height() + 2 * box.look.paddingY;
    // The limit covers the whole box, so the caption and the padding come off it: 30 with a
    // caption of 3 and a padding of 1 leaves 25 for the content. This must precede the height
    // below, as it can shorten the content.
    if (box.maxHeight > 0)
        KeepRest(box, measured.content, box.maxHeight - around, width);
    measured.height = around + measured.content.Height();
}

void Composer::MeasurePicture(Measured& measured) {
    const Box& box = *measured.box;
    const QImage picture = PictureOf(box);
    // The picture's key is part of the entry, so a box whose picture changes gets a newly scaled
    // one. IsShown has already ruled out null pictures, whose size could not be divided by.
    QImage& scaled = scaled_[{&box, picture.cacheKey()}];
    if (scaled.isNull())
        scaled = AtPrintResolution(picture, {measured.width, box.height > 0 ? box.height : measured.width});
    // No height is derived from the picture; it is fitted into whatever the box or its row
    // provides.
    measured.picture = scaled;
}

void Composer::MeasureRow(Measured& measured) {
    std::vector<const Box*> shown;
    double shares = 0;
    double shared = measured.width;
    // Visibility is settled for all children before any is measured, because a hidden one gives up
    // its width. In a row of 200 with a fixed 50 and shares 1 and 2, the shares get 50 and 100;
    // with the second hidden, the first gets 150.
    for (const Box& child : measured.box->children)
        if (IsShown(child)) {
            shown.push_back(&child);
            shares += child.fixedWidth > 0 ? 0 : child.share;
            shared -= child.fixedWidth;
        }
    for (const Box* child : shown)
        measured.Add(Measure(*child, child->fixedWidth > 0 ? child->fixedWidth : shared * child->share / shares));
}

void Composer::MeasureColumn(Measured& measured) {
    // Here each child is measured before the next is asked whether it shows, so the rest of a long
    // text is already stored by then.
    for (const Box& child : measured.box->children)
        if (IsShown(child))
            measured.Add(Measure(child, measured.width));
}

void Composer::MeasureRepeat(Measured& measured) {
    const Box& box = *measured.box;
    Scope::Cursor cursor(scope_, box.dataSet);
    // Seven rows with three across make lines of 3, 3 and 1 cells. The last cell keeps a third of
    // the width.
    for (int first = 0; first < cursor.Count(); first += box.across) {
        Measured line{.isRow = true, .width = measured.width};
        for (int row = first; row < std::min(first + box.across, cursor.Count()); ++row) {
            cursor.MoveTo(row);
            // The cell borrows the Repeat's box so that MeasureColumn finds the children. It is
            // taken away again afterwards, or each cell would repeat the gap, the frame and the
            // stretching of the whole Repeat.
            Measured cell{.box = &box, .width = measured.width / box.across};
            MeasureColumn(cell);
            cell.box = nullptr;
            line.Add(std::move(cell));
        }
        measured.Add(std::move(line));
    }
}

Composer::Paragraph Composer::Typeset(const std::string& text, const Look& look, double width) {
    Paragraph paragraph{.face = &typefaces_.Get(look.font, look.bold), .size = look.size, .text = PrintableText(text)};
    if (look.shrink) {
        Typeface& face = *paragraph.face;
        paragraph.size = FittingSize(face, paragraph.text, look.size, kSmallestLine, width);
        // Once lines cannot shrink further, the words are measured one to a line, so the longest
        // word decides the size. The breaks go into a copy, and the text itself keeps its spaces
        // for wrapping.
        if (paragraph.size <= kSmallestLine)
            paragraph.size =
                FittingSize(face, QString(paragraph.text).replace(' ', '\n'), paragraph.size, kSmallestWord, width);
    }
    paragraph.lines = paragraph.face->Wrap(paragraph.text, paragraph.size, width);
    return paragraph;
}

void Composer::KeepRest(const Box& box, Paragraph& paragraph, double room, double width) {
    QString rest;
    if (!paragraph.lines.empty() && paragraph.Height() > room + kHair) {
        // The index of the first line that moves to the rest, with one line reserved for the
        // notice if there is one. A room of 25 and lines of 4 give 6.25 - 1, so five lines stay
        // and the notice is the sixth. Without any room everything moves. The index stays within
        // the lines because their total height exceeds the room.
        const double fitting = room / paragraph.face->LineHeight(paragraph.size) - (box.more.empty() ? 0 : 1);
        const qsizetype cut = paragraph.lines[static_cast<std::size_t>(std::max(fitting, 0.0))].start;
        rest = paragraph.text.mid(cut);
        const std::string kept = PrintableText(paragraph.text.left(cut).toStdString()).toStdString();
        paragraph.text = PrintableText(kept + '\n' + box.more);
        paragraph.lines = paragraph.face->Wrap(paragraph.text, paragraph.size, width);
    }
    // Stored even when empty, so that the rest of an earlier text is not printed again.
    scope_.SetRest(box.object->Name, rest.toStdString());
}

QImage Composer::PictureOf(const Box& box) {
    // A picture set on the object wins over the box's content.
    if (!box.object->Picture.isNull())
        return box.object->Picture;
    const auto [entry, isNew] = decoded_.try_emplace(scope_.Text(box.content, {}));
    // Bytes that do not decode leave a null picture in the cache, so they are tried once and the
    // box stays hidden.
    if (isNew && !entry->first.empty())
        entry->second = QImage::fromData(QByteArrayView(entry->first));
    return entry->second;
}

void Composer::Draw(const Measured& measured, const QRectF& area, std::vector<Mark>& marks) {
    const Box* box = measured.box;
    if (!box || box->kind == Box::Kind::Row || box->kind == Box::Kind::Column || box->kind == Box::Kind::Repeat) {
        // Children go first so that the frame lies over their edges. For the other boxes below,
        // the border and shading go first so that the content lies on top.
        DrawChildren(measured, area, marks);
        if (box && box->frame.Any())
            marks.push_back({area, Frame{box->frame, box->look.dashed}});
        return;
    }
    const Look& look = box->look;
    if (look.border.Any() || look.shaded)
        marks.push_back({area, Frame{look.border, look.dashed, look.shaded}});
    DrawContent(measured, area.adjusted(look.paddingX, look.paddingY, -look.paddingX, -look.paddingY), marks);
}

void Composer::DrawChildren(const Measured& measured, const QRectF& area, std::vector<Mark>& marks) {
    // The cells and lines of a Repeat have no box and do not stretch.
    const auto stretches = [](const Measured& child) { return child.box && child.box->stretch; };
    const auto stretching = std::ranges::count_if(measured.children, stretches);
    double spare = area.height();
    for (const Measured& child : measured.children)
        spare -= child.Gap() + child.height;

    QPointF corner = area.topLeft();
    for (const Measured& child : measured.children) {
        double height = child.height;
        // In a row each child reaches down to the bottom of the area. In a column the spare height
        // is split evenly among the stretching children, or goes to the last child if none
        // stretches: in an area of 50, children of 10 and 20 become 10 and 40, or 20 and 30 if
        // both stretch.
        if (measured.isRow)
            height = area.height() - child.Gap();
        else if (stretching > 0 ? stretches(child) : &child == &measured.children.back())
            height += spare / std::max(static_cast<double>(stretching), 1.0);
        Draw(child, {corner.x(), corner.y() + child.Gap(), child.width, height}, marks);
        corner += measured.isRow ? QPointF(child.width, 0) : QPointF(0, child.Gap() + height);
    }
}

void Composer::DrawContent(const Measured& measured, QRectF inside, std::vector<Mark>& marks) {
    const Look& look = measured.box->look;
    if (!measured.picture.isNull()) {
        const QSizeF size = QSizeF(measured.picture.size()).scaled(inside.size(), Qt::KeepAspectRatio);
        const QPointF offset(Offset(look.align, inside.width() - size.width()),
                             Offset(look.verticalAlign, inside.height() - size.height()));
        marks.push_back({{inside.topLeft() + offset, size}, measured.picture});
    }
    if (!measured.bars.empty()) {
        // The quiet modules count towards the width: 180 modules of bars share it with 20 light
        // ones.
        const double module = inside.width() / static_cast<double>(measured.bars.size() + 2 * kQuietModules);
        // The bars keep their height when a neighbour makes the box taller.
        const double spare = (inside.height() + 2 * look.paddingY - measured.height) / 2;
        marks.push_back(
            {inside.adjusted(kQuietModules * module, spare, -kQuietModules * module, -spare), measured.bars});
    }
    measured.caption.Draw(inside, Alignment::Start, marks);
    // The content is aligned within what the caption leaves free, not within the whole box.
    inside.setTop(inside.top() + measured.caption.Height());
    inside.translate(0, Offset(look.verticalAlign, inside.height() - measured.content.Height()));
    measured.content.Draw(inside, look.align, marks);
}

} // namespace emissor::printing
