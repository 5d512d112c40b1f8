// The desk's setting for an issue: the host's Firebird databases and cached lists, the sandbox authority, the firm's
// certificate, the DANFE printer with the project's templates, and a folder in place of the printer.
#pragma once

#include "desk/data/host.h"
#include "desk/rules/rows.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/fixture/authority_test.h"
#include "sefaz/nfe/component.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QApplication;
class QMessageBox;

namespace emissor::desk {

/// Acts on the modal windows as they come to the front, in turn: each step takes the next one that is not the one
/// before and that takes input. A window that no step is left for is refused, and noted, so that a test never waits for
/// a hand that does not come.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();

    void Then(std::function<void(QWidget&)> step);
    /// Notes the message box's text and presses the button with that text.
    void Press(const std::string& button);

    /// The texts of the message boxes, in order.
    std::vector<std::string> told;
    /// Windows that came when no step was left.
    std::vector<std::string> unexpected;

private:
    void Poll();

    std::vector<std::function<void(QWidget&)>> steps_;
    std::size_t next_ = 0;
    QPointer<QWidget> last_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Saves a picture of the window when EMISSOR_SCREENS names a folder, for a person to look at.
void Picture(QWidget& window);

class DeskTest : public test::AuthorityTest {
protected:
    explicit DeskTest(Road road = Road::Direct);
    ~DeskTest() override;

    /// The stored document of a note, as the authority's save folder keeps it.
    std::string StoredNote(const std::string& key) const;
    /// The row of NFE with that key, column by column, as another connection reads it.
    DataSet RecordedNote(const std::string& key) const;
    std::string Committed(const std::string& sql) const;

    std::unique_ptr<QApplication> application;
    Host host;
    std::string supportFile = host.folder.Path("suporte.fdb");
    TQorIBDatabase support;
    sandbox::Identity atlantico = issuer.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj);
    sandbox::Identity serido = issuer.IssueFirm(sandbox::kSimplesEmitter.legalName, sandbox::kSimplesEmitter.cnpj);
    std::string saveFolder = host.folder.Path("documentos/");
    std::string printFolder = host.folder.Path("impressos");

    DataSet emitters;
    sefaz::TNFeComponent deskComponent{World()};
    printing::TDANFEReportPrinter printer;
    std::unique_ptr<QWidget> window;
    ModalScript script;
};

} // namespace emissor::desk
