/*
 * Settles the PDF folder each time it is asked for: a non-blank folder taken from the component is
 * kept, so later calls no longer ask for it.
 */
#include "sefaz/documents/printer_base.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace emissor::sefaz {

std::string PrinterBase::GetPathPDF() {
    if (platform::TrimmedView(PathPDF).empty())
        PathPDF = ComponentSaveFolder();
    const std::string folder = platform::Trim(PathPDF);
    if (!folder.empty())
        platform::CreateFolders(folder);
    return platform::WithTrailingSeparator(folder);
}

} // namespace emissor::sefaz
