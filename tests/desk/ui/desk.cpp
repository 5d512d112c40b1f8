/*
 * Drives the desk's main window without a screen and without a person. DeskTest builds the form in
 * a host window, opens it on a test database, and presses buttons or reads labels and grids by
 * name. User plays the person: a timer looks at whatever menu or dialog is open, notes its text
 * and answers it, so a call that waits on a modal dialog can return. Tests queue answers and typed
 * texts beforehand and afterwards read what was told. ShowsWhole and CutCells tell whether texts
 * fit the space they are drawn in.
 */
#include "desk.h"

#include "sandbox/database/databases.h"

#include <QAbstractButton>
#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QToolButton>

namespace emissor::desk {
// The data layer's fixture comes with its two roads, which these tests choose for themselves.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OnBothRoads);
} // namespace emissor::desk

namespace emissor::desk::ui {

// QApplication keeps referring to the argument count and array for as long as it lives, so they
// are static and outlast this constructor. The platform variable must be set first, because Qt
// picks its platform plugin while the application is being constructed.
OffScreen::OffScreen() {
    static int argumentCount = 1;
    static char name[] = "desk_ui_tests";
    static char* arguments[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QApplication>(argumentCount, arguments);
}

bool ShowsWhole(QInputDialog& input) {
    // Only the layout's own requests: a timer run from here would act on the box before its turn.
    QCoreApplication::sendPostedEvents();
    // A scroll bar whose maximum is 0 has nothing to scroll to, so the whole text is in view.
    if (const auto* box = input.findChild<QPlainTextEdit*>(); box && box->isVisible())
        return box->verticalScrollBar()->maximum() == 0 && box->horizontalScrollBar()->maximum() == 0;
    const auto* line = input.findChild<QLineEdit*>();
    // The line edit keeps a margin of two pixels on either side of the text.
    return line && line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width() - 4;
}

// Returns the texts of the cells in the titled column that need more width than the column has. An
// unknown title throws, so that a misspelt one cannot pass for a column without cut cells.
std::vector<std::string> CutCells(const QTableView& grid, const std::string& title) {
    const QAbstractItemModel& model = *grid.model();
    int column = 0;
    while (column < model.columnCount() && model.headerData(column, Qt::Horizontal).toString().toStdString() != title)
        ++column;
    if (column == model.columnCount())
        throw std::runtime_error("no column " + title);
    std::vector<std::string> cut;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex cell = model.index(row, column);
        // The option takes the grid's font and style, on which the width that the delegate asks
        // for depends.
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        if (grid.itemDelegateForIndex(cell)->sizeHint(option, cell).width() > grid.columnWidth(column))
            cut.push_back(cell.data().toString().toStdString());
    }
    return cut;
}

// A timer with interval 0 fires whenever the event loop has dealt with its waiting events. That
// includes the nested loop of a modal dialog, which is how Look gets its turn while the test's own
// call is still blocked.
User::User() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
}

User::~User() = default;

// Hands over the texts and empties the list, so each call returns only what was told since the
// last one.
std::vector<std::string> User::Told() {
    return std::exchange(told_, {});
}

// Deals with at most one popup or dialog a turn. A menu goes before a modal dialog, and with
// neither open nothing happens.
void User::Look() {
    // The test's own hook comes first; when it returns true, the open dialog is left alone for
    // this turn.
    if (meanwhile && meanwhile())
        return;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        std::string entries;
        // Separators are left out: entries A and B with a separator between them are told as
        // "[A|B]".
        for (const QAction* entry : menu->actions())
            if (!entry->isSeparator())
                entries += (entries.empty() ? "" : "|") + entry->text().toStdString();
        told_.push_back("[" + entries + "]");
        menu->close();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        told_.push_back(box->text().toStdString());
        // The label that draws the text decides as Qt does: automatic format and something like a tag is markup.
        if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            !label || (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text())))
            markup_.push_back(box->text().toStdString());
        // Holds the buttons of the latest box only, sorted by position so that they read from left
        // to right as on the screen.
        buttons_.clear();
        auto buttons = box->buttons();
        std::ranges::sort(buttons, {}, [](const QAbstractButton* button) { return button->x(); });
        for (const QAbstractButton* button : buttons)
            buttons_.push_back(button->text().remove('&').toStdString());
        // Without a queued answer the user agrees: Yes where the box offers it, otherwise Ok. A
        // queued answer must be one of the box's own buttons, as button() returns null for any
        // other.
        QMessageBox::StandardButton answer =
            box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        if (!answers_.empty())
            answer = answers_.front(), answers_.pop_front();
        box->button(answer)->click();
    } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        told_.push_back(input->windowTitle().toStdString() + " / " + input->labelText().toStdString());
        // With nothing queued to type, the user cancels the input.
        if (typed_.empty())
            return input->reject();
        // The text has to be in the box before ShowsWhole measures it, and it stays in the queue
        // until it has been noted as cut.
        input->setTextValue(QString::fromStdString(typed_.front()));
        if (!ShowsWhole(*input))
            cut_.push_back(typed_.front());
        typed_.pop_front();
        input->accept();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        // Another of the desk's dialogs: noted, and closed as the user would.
        told_.push_back("<" + dialog->objectName().toStdString() + ">");
        dialog->reject();
    }
}

// The form is a child of the host window, which deletes it; nothing here may delete it as well.
DeskTest::DeskTest(Road road) : host(road), hostWindow(std::make_unique<QWidget>()) {
    hostWindow->resize(1024, 768);
    form = new TFormPrincipal(hostWindow.get());
}

DeskTest::~DeskTest() = default;

// The host's lists are written before the form opens, since the form is given the same host file.
void DeskTest::Open() {
    sandbox::WriteHostLists(host.folder.Path(), host.file);
    form->Open({"Emissão NF-e", host.file, host.database.User(), host.database.Password()});
    form->resize(hostWindow->size());
    hostWindow->show();
}

void DeskTest::Click(const char* name) const {
    Find<QAbstractButton>(name).click();
}

// Triggers the entry without popping the menu up, so User neither sees nor tells it. The text must
// match exactly, and the first match wins.
void DeskTest::Trigger(const char* button, const char* entry) const {
    QMenu* menu = Find<QToolButton>(button).menu();
    for (QAction* action : menu->findChildren<QAction*>())
        if (action->text() == QString::fromUtf8(entry))
            return action->trigger();
    throw std::runtime_error(std::string("no entry ") + entry);
}

std::string DeskTest::Text(const char* label) const {
    return Find<QLabel>(label).text().toStdString();
}

// Reads the texts from the model, so cells scrolled out of view or cut by the column's width come
// back whole. An unknown title throws, while a grid without rows gives an empty list.
std::vector<std::string> DeskTest::Column(const char* grid, const char* title) const {
    const DataSetModel& model = Grid(grid).Model();
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.Columns()[column].title != title)
            continue;
        std::vector<std::string> texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(model.Text(row, column).toStdString());
        return texts;
    }
    throw std::runtime_error(std::string("no column ") + title);
}

} // namespace emissor::desk::ui
