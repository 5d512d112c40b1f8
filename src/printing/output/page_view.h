// The scrolling area of the preview: the pages one under another, as sheets of paper.
#pragma once

#include "printing/engine/page.h"

#include <QGraphicsView>

#include <span>
#include <vector>

class QGraphicsRectItem;

namespace emissor::printing {

/// Pages count from 0. They must outlive the view.
class PageView : public QGraphicsView {
public:
    PageView(std::span<const Page> pages, QWidget* parent);

    /// At 1 the pages have their size on paper.
    void SetZoom(double zoom);
    void ShowPage(int page);
    int CurrentPage() const;

    /// Marks the next line that holds the text, going round after the last. False when none does.
    bool FindNext(const QString& text);

private:
    std::span<const Page> pages_;
    std::vector<QRectF> sheets_;
    QGraphicsRectItem* highlight_ = nullptr;
    QString searched_;
    std::size_t match_ = 0;
};

} // namespace emissor::printing
