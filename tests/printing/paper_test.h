// The setting of every printing test: a Qt application off screen, and a folder in place of the printer.
#pragma once

#include "platform/files.h"
#include "printing/report.h"
#include "support/pdf.h"

#include <gmock/gmock.h>

#include <functional>

class QApplication;
class QDialog;

namespace emissor::test {

class PaperTest : public testing::Test {
protected:
    PaperTest();
    ~PaperTest() override;

    Pdf Exported(const printing::Report& report) const;
    std::vector<std::string> PrintJobs() const { return platform::ListFiles(folder_.Path("printed")); }
    Pdf Printed(const std::string& job) const { return Pdf(folder_.Path("printed/" + job)); }

    /// Acts on the next modal dialog once it is open, then closes it if the action has not.
    static void OnNextDialog(std::function<void(QDialog&)> action);

    platform::TemporaryFolder folder_;

private:
    std::unique_ptr<QApplication> application_;
};

/// Matches a call that raises that kind of error with that text in its message.
template <typename Error>
auto Raises(const std::string& text) {
    return testing::ThrowsMessage<Error>(testing::HasSubstr(text));
}

} // namespace emissor::test
