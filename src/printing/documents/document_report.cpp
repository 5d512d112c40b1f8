/*
 * Guards the template's path, loads the template and sends the prepared pages to the preview, the
 * printer or a PDF file. The printer's settings are read at each call, so a change to them counts
 * from the next call on. A template must be loaded and its pages prepared before they are
 * exported, since the export takes the report's pages as they stand.
 */
#include "printing/documents/document_report.h"

#include "core/dfe_util.h"
#include "platform/files.h"
#include "platform/text.h"

#include <fmt/core.h>

namespace emissor::printing {
namespace {

constexpr char kDefaultSystemName[] = "Emissor";

} // namespace

void DocumentReport::RequireTemplate(const std::string& setting, std::string_view document) const {
    if (core::DFeUtil::IsBlank(setting))
        raise_(fmt::format("Caminho do arquivo de impressão do {} não assinalado.", document));
}

void DocumentReport::LoadTemplateFile(const std::string& path, std::string_view document) {
    RequireTemplate(path, document);
    if (!platform::FileExists(path))
        raise_(fmt::format("Caminho do arquivo de impressão do {} \"{}\" inválido.", document, path));
    frxReport.LoadFromFile(path);
}

void DocumentReport::PreviewOrPrint(const std::string& title, const std::string& fileName) {
    // Done before the preview opens, because a PDF can be exported from there.
    DescribePdf(title);
    // Without a file name the output file is cleared, so that the name of an earlier job does not
    // stay behind.
    frxReport.PrintOptions.OutputFile = fileName.empty() ? std::string() : printer_.GetPathPDF() + fileName;
    if (printer_.MostrarPreview)
        frxReport.ShowPreview(frxPDFExport);
    else
        frxReport.Print();
}

void DocumentReport::ExportPdf(const std::string& fileName, const std::string& title) {
    DescribePdf(title);
    frxPDFExport.FileName = printer_.GetPathPDF() + fileName;
    frxPDFExport.Export(frxReport.Pages());
}

std::string DocumentReport::SystemName() const {
    return printer_.Sistema.empty() ? kDefaultSystemName : printer_.Sistema;
}

std::string DocumentReport::UserSuffix() const {
    return printer_.Usuario.empty() ? "" : " - " + printer_.Usuario;
}

std::string DocumentReport::LogoBytes() const {
    const std::string& logo = printer_.Logo;
    // An image holds zero bytes and a path never does.
    if (platform::Contains(logo, std::string_view("\0", 1)))
        return logo;
    // Text that names no existing file is returned as it is, which lets through an image that
    // happens to hold no zero byte.
    try {
        return platform::FileExists(logo) ? platform::ReadFile(logo) : logo;
    } catch (const platform::EFileError&) {
        // The goods do not wait for a logo: the page goes without it.
        return {};
    }
}

void DocumentReport::DescribePdf(const std::string& title) {
    frxPDFExport.Author = frxPDFExport.Creator = frxPDFExport.Producer = printer_.Sistema;
    frxPDFExport.Title = frxPDFExport.Subject = frxPDFExport.Keywords = title;
}

} // namespace emissor::printing
