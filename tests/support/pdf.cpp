/*
 * Runs command-line tools on the file at path_ and turns what they print into values or test
 * verdicts. Calls go through Output, which raises on a non-zero exit status, except where such a
 * status is itself a result: in IsWellFormed and in the zbarimg step of Barcodes.
 */
#include "support/pdf.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace emissor::test {
namespace {

std::string Output(const std::vector<std::string>& command) {
    const platform::ProcessResult result = platform::RunProgram(command);
    if (result.exitStatus != 0)
        throw std::runtime_error(command.front() + ": " + result.errors);
    return result.output;
}

struct Word {
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string line;

    bool Overlaps(const Word& other) const {
        constexpr double kTolerance = 0.5; // points; neighbouring lines touch
        // Both axes must overlap: a line that ends at 100.3 above one that starts at 100 shares
        // 0.3 points and passes.
        return std::min(right, other.right) - std::max(left, other.left) > kTolerance &&
               std::min(bottom, other.bottom) - std::max(top, other.top) > kTolerance;
    }
};

} // namespace

std::string Pdf::Text(int page) const {
    const std::string number = std::to_string(page);
    // Page 0 covers the whole file, since pdftotext reads 0 as "up to the last page".
    std::istringstream words(Output({"pdftotext", "-raw", "-f", number, "-l", number, path_, "-"}));
    std::string text;
    for (std::string word; words >> word;)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string Pdf::Property(const std::string& name) const {
    // The colon keeps "Page" from matching "Page size:". A missing property gives an empty text,
    // on which std::stoi in PageCount throws.
    for (const std::string& line : platform::SplitLines(Output({"pdfinfo", path_})))
        if (line.starts_with(name + ":"))
            return platform::Trim(line.substr(name.size() + 1));
    return {};
}

int Pdf::PictureCount() const {
    const auto lines = platform::SplitLines(Output({"pdfimages", "-list", path_}));
    // The blanks match the type column, so neither the heading nor "smask" rows count.
    return static_cast<int>(
        std::ranges::count_if(lines, [](const std::string& line) { return platform::Contains(line, " image "); }));
}

std::vector<std::string> Pdf::Barcodes(int page) const {
    const platform::TemporaryFolder folder;
    // With -singlefile the name gets no page number, so the result is scan.pgm.
    Output({"pdftoppm", "-r", "200", "-gray", "-singlefile", "-f", std::to_string(page), path_, folder.Path("scan")});
    // -Sdisable comes first, as it would also turn off symbologies enabled before it. zbarimg
    // exits non-zero when it finds no symbol.
    return platform::SplitLines(platform::RunProgram({"zbarimg", "--quiet", "--raw", "--nodbus", "-Sdisable",
                                                      "-Scode128.enable", "-Sqrcode.enable", folder.Path("scan.pgm")})
                                    .output);
}

testing::AssertionResult Pdf::IsWellFormed() const {
    const platform::ProcessResult result = platform::RunProgram({"qpdf", "--check", path_});
    // qpdf also exits non-zero on mere warnings, so these fail too.
    return testing::AssertionResult(result.exitStatus == 0) << result.output << result.errors;
}

testing::AssertionResult Pdf::IsLegible() const {
    double width = 0;
    double height = 0;
    std::vector<Word> onPage;
    for (const std::string& line : platform::SplitLines(Output({"pdftotext", "-bbox", path_, "-"}))) {
        // Words are compared within one page only; the page line comes before its words and sets
        // the limits for them.
        if (std::sscanf(line.c_str(), R"( <page width="%lf" height="%lf")", &width, &height) == 2)
            onPage.clear();
        Word word{.line = line};
        if (std::sscanf(line.c_str(), R"( <word xMin="%lf" yMin="%lf" xMax="%lf" yMax="%lf")", &word.left, &word.top,
                        &word.right, &word.bottom) != 4)
            continue;
        if (word.left < 0 || word.top < 0 || word.right > width || word.bottom > height)
            return testing::AssertionFailure() << "off the paper:" << line;
        for (const Word& other : onPage)
            if (word.Overlaps(other))
                return testing::AssertionFailure() << line << "\nlies over\n" << other.line;
        onPage.push_back(std::move(word));
    }
    return testing::AssertionSuccess();
}

} // namespace emissor::test
