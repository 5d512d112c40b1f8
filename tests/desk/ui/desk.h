// The desk window in a host of its own, off screen, against the sandbox's databases, with someone at the keyboard
// who answers the message boxes.
#pragma once

#include "desk/data/host.h"
#include "desk/ui/form_principal.h"
#include "desk/ui/grid.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace emissor::desk::ui {

/// Whether the input box shows the whole of what it holds, as Qt lays it out: the text within the line, or the wrapped
/// lines within the box with nothing to scroll to.
bool ShowsWhole(QInputDialog& input);

/// The texts of the column with that title that the grid cuts short, as its own delegate measures what each needs.
std::vector<std::string> CutCells(const QTableView& grid, const std::string& title);

/// Created before any widget, gone after the last.
struct OffScreen {
    OffScreen();
    std::unique_ptr<QApplication> application;
};

/// Answers every message box and input box as soon as it opens, and remembers what each said. Any other dialog is
/// noted by its name in angle brackets and closed, and a menu by its entries in square brackets.
class User {
public:
    User();
    ~User();

    /// Each box takes the next answer; once they are used up, message boxes get OK or Yes and input boxes Cancel.
    void WillAnswer(QMessageBox::StandardButton button) { answers_.push_back(button); }
    void WillType(std::string text) { typed_.push_back(std::move(text)); }

    /// What the boxes said since the last call, in order.
    std::vector<std::string> Told();
    /// The texts of the boxes since the last call that were drawn as markup, where the user should read them as
    /// they stand.
    std::vector<std::string> DrawnAsMarkup() { return std::exchange(markup_, {}); }
    /// The texts typed since the last call that the input box could not show whole, so that the user could not read
    /// them over before OK.
    std::vector<std::string> CutOff() { return std::exchange(cut_, {}); }
    /// The buttons of the last message box, as they read, from left to right.
    const std::vector<std::string>& Buttons() const { return buttons_; }

    /// Another hand, which looks first at each of the user's looks, whichever event loop runs them. When it returns
    /// true, the user leaves the windows alone this once.
    std::function<bool()> meanwhile;

private:
    void Look();

    QTimer timer_;
    std::vector<std::string> told_;
    std::vector<std::string> buttons_;
    std::vector<std::string> markup_;
    std::vector<std::string> cut_;
    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<std::string> typed_;
};

class DeskTest : public testing::Test {
protected:
    explicit DeskTest(Road road = Road::Direct);
    ~DeskTest() override;

    /// Writes the host's lists and opens the desk as the host does.
    void Open();

    template <typename Widget = QWidget>
    Widget& Find(const char* name) const {
        auto* found = form->findChild<Widget*>(name);
        if (!found)
            throw std::runtime_error(std::string("no widget ") + name);
        return *found;
    }
    TGrid& Grid(const char* name) const { return Find<TGrid>(name); }
    /// Clicks a button by its name, or a menu entry by its text.
    void Click(const char* name) const;
    void Trigger(const char* button, const char* entry) const;
    std::string Text(const char* label) const;
    /// A column of a grid as shown.
    std::vector<std::string> Column(const char* grid, const char* title) const;

    OffScreen screen;
    Host host;
    std::unique_ptr<QWidget> hostWindow;
    TFormPrincipal* form;
    User user;
};

} // namespace emissor::desk::ui
