// Paints prepared pages on a printer or a PDF writer, each on paper of its own size.
#pragma once

#include "printing/engine/page.h"
#include "printing/output/progress.h"

#include <span>

class QPagedPaintDevice;

namespace emissor::printing {

/// The copies are collated. Raises EReportError when the device refuses the job.
void PaintPages(QPagedPaintDevice& device, std::span<const Page> pages, int copies, Progress& progress);

} // namespace emissor::printing
