#include "desk/ui/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace emissor::desk::ui {
namespace {

QString Caption(QWidget* parent) {
    return parent ? parent->window()->windowTitle() : QString();
}

} // namespace

void ShowInformation(QWidget* parent, std::string_view text) {
    QMessageBox box(QMessageBox::Information, Caption(parent), QString::fromUtf8(text.data(), qsizetype(text.size())),
                    QMessageBox::Ok, parent);
    box.exec();
}

void ShowError(QWidget* parent, std::string_view text) {
    QMessageBox box(QMessageBox::Critical, Caption(parent), QString::fromUtf8(text.data(), qsizetype(text.size())),
                    QMessageBox::Ok, parent);
    box.exec();
}

bool AskConfirmation(QWidget* parent, std::string_view text) {
    QMessageBox box(QMessageBox::Question, Caption(parent), QString::fromUtf8(text.data(), qsizetype(text.size())),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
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
}

} // namespace emissor::desk::ui
