/*
 * Paints the whole run of pages once per copy, as one job with a single painter. Before each page
 * the device gets a layout of that page's size, and the painter is scaled from millimetres to the
 * device's dots, so PaintPage works in the same units on a printer and in a PDF.
 */
#include "printing/output/paged_device.h"

#include "printing/engine/report_error.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace emissor::printing {
namespace {

constexpr double kMillimetresPerInch = 25.4;

QPageLayout PaperFor(const Page& page) {
    // A standard sheet on its side is asked for as such; a short cut of a roll must not be turned.
    const QPageSize turned(page.size.transposed(), QPageSize::Millimeter);
    // A page of 297 by 210 turns into A4 and is landscape; a cut of 80 by 30 turns into no
    // standard size and keeps its own width and height as portrait.
    const bool isLandscape = page.size.width() > page.size.height() && turned.id() != QPageSize::Custom;
    QPageLayout layout(isLandscape ? turned : QPageSize(page.size, QPageSize::Millimeter),
                       isLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, {});
    // Puts the origin at the corner of the paper rather than inside the printer's margins.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace

void PaintPages(QPagedPaintDevice& device, std::span<const Page> pages, int copies, Progress& progress) {
    if (pages.empty())
        throw EReportError("O relatório não tem páginas para imprimir.");
    const EReportError refused("A impressora não aceitou o documento.");
    QPainter painter;
    for (int copy = 0; copy < copies; ++copy)
        for (const Page& page : pages) {
            progress.NextPage();
            // Must come before the page is begun, as a layout applies from the next page on. For
            // the same reason the painter begins inside the loop, after the first layout is set.
            device.setPageLayout(PaperFor(page));
            if (!(painter.isActive() ? device.newPage() : painter.begin(&device)))
                throw refused;
            painter.setWorldTransform(QTransform::fromScale(device.logicalDpiX() / kMillimetresPerInch,
                                                            device.logicalDpiY() / kMillimetresPerInch));
            PaintPage(painter, page);
        }
    // Ended here rather than by the destructor, which could not report a failure.
    if (!painter.end())
        throw refused;
}

} // namespace emissor::printing
