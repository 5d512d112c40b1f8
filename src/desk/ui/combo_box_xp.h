// The desk's combo box and memo, with the flat look of its edit.
#pragma once

#include "desk/ui/flat_look.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace emissor::desk::ui {

class TComboBoxXP : public QComboBox, public FlatLook {
public:
    /// Adopts its present background as the colour when it is not focused.
    explicit TComboBoxXP(const char* name, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

enum class TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

class TMemoXP : public QPlainTextEdit, public FlatLook {
public:
    TEditCharCase CharCase = TEditCharCase::ecNormal;

    explicit TMemoXP(const char* name, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString InCase(const QString& text) const;
};

} // namespace emissor::desk::ui
