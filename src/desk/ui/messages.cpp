#include "desk/ui/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocument>
#include <QTranslator>

#include <utility>

namespace emissor::desk::ui {
namespace {

QString Caption(QWidget* parent) {
    return parent ? parent->window()->windowTitle() : QString();
}

// The kinds of entry that the file dialogs list, which Qt's own Portuguese texts lack.
constexpr std::pair<const char*, const char*> kEntryKinds[] = {
    {"Folder", "Pasta"},    {"File Folder", "Pasta de arquivos"}, {"Drive", "Unidade"}, {"Alias", "Atalho"},
    {"Shortcut", "Atalho"}, {"Unknown", "Desconhecido"},
};

class EntryKinds final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            for (const auto& [english, portuguese] : kEntryKinds)
                if (qstrcmp(source, english) == 0)
                    return QString::fromUtf8(portuguese);
        return {};
    }
};

/// Every box of the desk shows its text as it stands: an authority's reason, a server's page or a registry's answer
/// that looks like markup must not draw a heading, a link or a picture of its own.
int Ask(QWidget* parent, QMessageBox::Icon icon, std::string_view text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, Caption(parent), QString::fromUtf8(text.data(), qsizetype(text.size())), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec();
}

/// Up to this many characters are asked for on one line; a longer text would make the box wider than a screen.
constexpr int kLongestLine = 64;

/// As wide as that many of the widest capitals, which the desk's texts are mostly written in.
int WidthOf(const QFontMetrics& metrics, int characters) {
    return metrics.horizontalAdvance(QString(characters, QChar('M')));
}

/// Enter answers a wrapped box as it does a one-line one, since the text it holds has no lines of its own.
class EnterAnswers final : public QObject {
public:
    explicit EnterAnswers(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                dialog_.accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog& dialog_;
};

void FitTextBox(QInputDialog& dialog, int longest, bool wrapped) {
    if (!wrapped) {
        if (auto* line = dialog.findChild<QLineEdit*>()) {
            // The frame and the text's own margins come on top of the text.
            const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
            line->setMinimumWidth(WidthOf(line->fontMetrics(), longest) + 2 * frame + 8);
        }
        return;
    }
    auto* box = dialog.findChild<QPlainTextEdit*>();
    if (!box)
        return;
    box->setTabChangesFocus(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->installEventFilter(new EnterAnswers(dialog));
    const QFontMetrics metrics = box->fontMetrics();
    const int lineWidth = WidthOf(metrics, kLongestLine);
    // Words wrap before the line is full, so one line more than the characters alone would need.
    const int lines = (WidthOf(metrics, longest) + lineWidth - 1) / lineWidth + 1;
    const int margins = 2 * (box->frameWidth() + int(box->document()->documentMargin()));
    box->setFixedSize(lineWidth + margins, lines * metrics.lineSpacing() + margins);
}

} // namespace

void ShowInformation(QWidget* parent, std::string_view text) {
    Ask(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void ShowError(QWidget* parent, std::string_view text) {
    Ask(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool AskConfirmation(QWidget* parent, std::string_view text) {
    return Ask(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool AskText(QWidget* parent, std::string_view caption, std::string_view prompt, std::string& value, int longest) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    dialog.setLabelText(QString::fromUtf8(prompt.data(), qsizetype(prompt.size())));
    const bool wrapped = longest > kLongestLine;
    if (wrapped)
        dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setTextValue(QString::fromStdString(value));
    if (longest > 0)
        FitTextBox(dialog, longest, wrapped);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString answer = dialog.textValue();
    if (wrapped)
        answer.replace(QRegularExpression("\\r\\n|[\\r\\n]"), " ");
    value = answer.toStdString();
    return true;
}

void SpeakPortuguese() {
    auto* application = QCoreApplication::instance();
    // The application may outlive one desk and see another.
    if (!application || application->findChild<QTranslator*>("emissor-qtbase"))
        return;
    auto* translator = new QTranslator(application);
    translator->setObjectName("emissor-qtbase");
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new EntryKinds(application));
}

} // namespace emissor::desk::ui
