/*
 * Paints the pages into a PDF held in memory, appends a second trailer that carries the document's
 * properties, and only then writes the file. The appended part refers to byte offsets in that
 * buffer, so nothing may be inserted ahead of it afterwards.
 */
#include "printing/output/pdf_export.h"

#include "core/date_time.h"
#include "platform/files.h"
#include "printing/engine/report_error.h"
#include "printing/output/paged_device.h"

#include <QBuffer>
#include <QPdfWriter>
#include <fmt/format.h>

#include <charconv>

namespace emissor::printing {
namespace {

constexpr int kDotsPerInch = 720;

/// In hexadecimal UTF-16, where no character of the text can end the string.
std::string PdfString(const std::string& text) {
    // FEFF is the byte order mark that announces UTF-16; "A" becomes <FEFF0041>. A character
    // outside the basic plane takes two units, and so eight digits.
    std::string digits = "<FEFF";
    for (const QChar unit : QString::fromStdString(text))
        digits += fmt::format("{:04X}", static_cast<unsigned>(unit.unicode()));
    return digits + ">";
}

/// The number that follows the last occurrence of a word in the file's trailer.
long TrailerNumber(std::string_view pdf, std::string_view word) {
    long number = 0;
    // The last occurrence is the one in the trailer that is in force. From "/Root 12 0 R" this
    // reads 12.
    if (const std::size_t at = pdf.rfind(word); at != std::string_view::npos) {
        const std::size_t digits = std::min(pdf.find_first_not_of(" \r\n", at + word.size()), pdf.size());
        std::from_chars(pdf.data() + digits, pdf.data() + pdf.size(), number);
    }
    // A missing word and a text that is no number both leave the zero, which is not a valid answer
    // for any of the three words asked for.
    if (number == 0)
        throw EReportError("Não foi possível gravar as propriedades do arquivo PDF.");
    return number;
}

/// Qt writes only a title and a creator, so a complete information object is added as an incremental update.
void AppendInformation(std::string& pdf, const PdfExport& fields) {
    // Size is one more than the highest object number, so it is itself the first free number: with
    // 12, the new object is 12 and the new size 13.
    const long object = TrailerNumber(pdf, "/Size");
    const long root = TrailerNumber(pdf, "/Root");
    const long previousTable = TrailerNumber(pdf, "startxref");

    // Taken before anything is appended, because the table below has to name the byte where the
    // object starts.
    const std::size_t objectAt = pdf.size();
    pdf += fmt::format("{} 0 obj\n<< /Title {} /Subject {} /Keywords {} /Author {} /Creator {} /Producer {} "
                       "/CreationDate (D:{}) >>\nendobj\n",
                       object, PdfString(fields.Title), PdfString(fields.Subject), PdfString(fields.Keywords),
                       PdfString(fields.Author), PdfString(fields.Creator), PdfString(fields.Producer),
                       core::TDateTime::Now().Format("yyyymmddhhnnss"));
    // Each table entry must be exactly 20 bytes long, hence the padded offset and the blank before
    // the line feed. The size passed last is read before the text is appended, so it is the
    // position of "xref" itself. Prev leads readers on to Qt's own table for all the other
    // objects.
    pdf += fmt::format("xref\n0 1\n0000000000 65535 f \n{0} 1\n{1:010} 00000 n \n"
                       "trailer\n<< /Size {2} /Root {3} 0 R /Info {0} 0 R /Prev {4} >>\nstartxref\n{5}\n%%EOF\n",
                       object, objectAt, object + 1, root, previousTable, pdf.size());
}

} // namespace

void PdfExport::Export(std::span<const Page> pages, int copies) const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Set before painting, since PaintPages takes its scale from the writer's resolution.
    writer.setResolution(kDotsPerInch);
    Progress progress(ShowProgress, "Exportando");
    PaintPages(writer, pages, copies, progress);

    std::string pdf = buffer.data().toStdString();
    // Needs the finished trailer, which is in the buffer only once PaintPages has ended its
    // painter.
    AppendInformation(pdf, *this);
    platform::WriteFileWhole(FileName, pdf);
}

} // namespace emissor::printing
