// A PDF file as outside programs see it: poppler, qpdf and a barcode reader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace emissor::test {

/// Pages count from 1. A file that the tools cannot read raises.
class Pdf {
public:
    explicit Pdf(std::string path) : path_(std::move(path)) {}

    /// Of one page or of all, in the order drawn, with every run of white space as one blank.
    std::string Text(int page = 0) const;
    /// A line of pdfinfo, such as "Author" or "Page size".
    std::string Property(const std::string& name) const;
    int PageCount() const { return std::stoi(Property("Pages")); }
    int PictureCount() const;
    /// The contents of the Code 128 and QR symbols on a page scanned at 200 dpi.
    std::vector<std::string> Barcodes(int page = 1) const;

    testing::AssertionResult IsWellFormed() const;
    /// No word lies over another or outside the paper. A watermark would, by design.
    testing::AssertionResult IsLegible() const;

private:
    std::string path_;
};

} // namespace emissor::test
