/*
 * Places the pages in a scene measured in millimetres and scrolls, zooms and searches over it. The
 * constructor records each sheet's rectangle in sheets_, in the order of pages_, and navigation
 * and search both work from those rectangles. Zoom changes the view's transform alone, so the
 * rectangles and the highlight stay valid at any scale.
 */
#include "printing/output/page_view.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QScrollBar>

#include <algorithm>

namespace emissor::printing {
namespace {

constexpr double kSpacing = 5;

class Sheet : public QGraphicsItem {
public:
    explicit Sheet(const Page& page) : page_(page) {}

    QRectF boundingRect() const override { return {{}, page_.size}; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->fillRect(boundingRect(), Qt::white);
        PaintPage(*painter, page_);
    }

private:
    // Refers to the caller's page, which is read again at each repaint.
    const Page& page_;
};

} // namespace

PageView::PageView(std::span<const Page> pages, QWidget* parent) : QGraphicsView(parent), pages_(pages) {
    setScene(new QGraphicsScene(this));
    setBackgroundBrush(QColor(128, 132, 138));
    setDragMode(ScrollHandDrag);

    QRectF all;
    for (const Page& page : pages) {
        // Sheets are centred on x = 0, each one gap below the last: with pages 297 high the first
        // runs from 5 to 302 and the second starts at 307.
        sheets_.emplace_back(QPointF(-page.size.width() / 2, all.bottom() + kSpacing), page.size);
        all |= sheets_.back();
        auto* sheet = new Sheet(page);
        sheet->setPos(sheets_.back().topLeft());
        scene()->addItem(sheet);
    }
    setSceneRect(all.adjusted(-kSpacing, -kSpacing, kSpacing, kSpacing));
    highlight_ = scene()->addRect({}, Qt::NoPen, QColor(255, 200, 0, 110));
    // Above the sheets, which stay at height 0, or their white ground could cover it.
    highlight_->setZValue(1);
    SetZoom(1);
}

void PageView::SetZoom(double zoom) {
    // At zoom 1 on a screen of 96 dots per inch this gives 96 / 25.4, about 3.78 pixels.
    const double pixelsPerMillimetre = zoom * logicalDpiX() / 25.4;
    setTransform(QTransform::fromScale(pixelsPerMillimetre, pixelsPerMillimetre));
}

void PageView::ShowPage(int page) {
    // The scroll bar counts in pixels, so the scene's position is multiplied by the vertical
    // scale. The gap above the sheet stays in view, and a page out of range is ignored.
    if (page >= 0 && page < std::ssize(sheets_))
        verticalScrollBar()->setValue(qRound((sheets_[page].top() - kSpacing) * transform().m22()));
}

int PageView::CurrentPage() const {
    const QScrollBar& bar = *verticalScrollBar();
    if (bar.value() == bar.minimum())
        return 0;
    // A short last page never reaches the top of the view.
    const int probe = bar.value() == bar.maximum() ? viewport()->height() : viewport()->height() / 4;
    const double y = mapToScene(0, probe).y();
    // Counts the sheets that start at or above the probe; the last of them is the current one, so
    // a gap belongs to the sheet before it. With no sheets the result is still 0.
    const auto begun = std::ranges::count_if(sheets_, [y](const QRectF& sheet) { return sheet.top() <= y; });
    return std::max(static_cast<int>(begun) - 1, 0);
}

bool PageView::FindNext(const QString& text) {
    std::vector<QRectF> matches;
    // FindText answers in the page's own coordinates, hence the shift to the sheet's place. An
    // empty text yields no match.
    for (std::size_t page = 0; page < pages_.size() && !text.isEmpty(); ++page)
        for (const QRectF& area : FindText(pages_[page], text))
            matches.push_back(area.translated(sheets_[page].topLeft()));
    // The same text moves on by one, another text starts at the first match. The remainder below
    // goes round: with 3 matches, index 3 becomes 0.
    match_ = text == searched_ ? match_ + 1 : 0;
    searched_ = text;
    highlight_->setVisible(!matches.empty());
    if (matches.empty())
        return false;
    highlight_->setRect(matches[match_ % matches.size()]);
    centerOn(highlight_);
    return true;
}

} // namespace emissor::printing
