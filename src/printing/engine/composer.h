// Lays one band out at a given width: its expressions are worked out, and its boxes grow to hold what they give.
#pragma once

#include "printing/engine/page.h"
#include "printing/engine/scope.h"
#include "printing/engine/typeface.h"

#include <functional>
#include <map>
#include <optional>

namespace emissor::printing {

using BeforePrintEvent = std::function<void(ReportObject&)>;

class Composer {
public:
    Composer(Scope& scope, Typefaces& typefaces, const BeforePrintEvent& onBeforePrint)
        : scope_(scope), typefaces_(typefaces), onBeforePrint_(onBeforePrint) {}

    /// A hidden band gives an empty drawing.
    Drawing Compose(const Box& band, double width);
    /// In grey, centred, and shrunk to that width.
    Drawing ComposeWatermark(const Box& watermark, double width);

private:
    struct Paragraph;
    struct Measured;

    bool IsShown(const Box& box);
    Measured Measure(const Box& box, double width);
    void MeasureText(Measured& measured);
    void MeasurePicture(Measured& measured);
    void MeasureRow(Measured& measured);
    void MeasureColumn(Measured& measured);
    void MeasureRepeat(Measured& measured);
    Paragraph Typeset(const std::string& text, const Look& look, double width);
    void KeepRest(const Box& box, Paragraph& paragraph, double room, double width);
    QImage PictureOf(const Box& box);

    static void Draw(const Measured& measured, const QRectF& area, std::vector<Mark>& marks);
    static void DrawChildren(const Measured& measured, const QRectF& area, std::vector<Mark>& marks);
    static void DrawContent(const Measured& measured, QRectF inside, std::vector<Mark>& marks);

    Scope& scope_;
    Typefaces& typefaces_;
    const BeforePrintEvent& onBeforePrint_;
    /// A logo is decoded, scaled and stored in a PDF once for all the pages.
    std::map<std::string, QImage> decoded_;
    std::map<std::pair<const Box*, qint64>, QImage> scaled_;
};

} // namespace emissor::printing
