/*
 * Builds the parts that the dialogs for an event's text have in common, on widgets that the
 * calling dialog passes in. The counter is set once here, so the dialog must set it again through
 * RemainingCharacters whenever its text changes.
 */
#include "desk/ui/event_text.h"

#include "desk/ui/combo_box_xp.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace emissor::desk::ui {

// Counts UTF-16 units, as QString does, and goes below zero past the limit: 1003 characters
// against 1000 read "-3".
QString RemainingCharacters(int limit, const QString& text) {
    return QString("Mínimo 15 - Restam: %1").arg(limit - static_cast<int>(text.size()));
}

void SetUpEventText(TMemoXP& text, QLabel& remaining, int limit, int minimumHeight) {
    text.CharCase = TEditCharCase::ecUpperCase;
    text.setTabChangesFocus(true);
    text.setMinimumHeight(minimumHeight);
    remaining.setObjectName("LCaracteres");
    remaining.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remaining.setText(RemainingCharacters(limit, {}));
}

void AddCaptionedRow(QFormLayout& fields, const char* caption, QWidget* field) {
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(field);
    fields.addRow(label, field);
}

// The returned layout has no parent yet; adding it to the dialog's own layout gives the buttons
// their parent.
QLayout* SendAndCloseButtons(QDialog& dialog, QPushButton& send, QPushButton& close) {
    send.setObjectName("BtEnviar");
    close.setObjectName("BtFechar");
    QObject::connect(&send, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(&close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&send);
    buttons->addWidget(&close);
    return buttons;
}

} // namespace emissor::desk::ui
