#include "desk/ui/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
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

} // namespace

namespace {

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

bool AskText(QWidget* parent, std::string_view caption, std::string_view prompt, std::string& value) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    dialog.setLabelText(QString::fromUtf8(prompt.data(), qsizetype(prompt.size())));
    dialog.setTextValue(QString::fromStdString(value));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue().toStdString();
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
