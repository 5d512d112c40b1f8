// The look that the desk's edit, combo and memo share: a flat frame that darkens under the mouse and while focused,
// and a background that follows focus and the enabled state.
#pragma once

#include <QColor>

#include <functional>

class QWidget;

namespace emissor::desk::ui {

class FlatLook {
public:
    QColor ColorOnFocus;
    QColor ColorOnNotFocus;
    QColor ColorNotEnabled;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    /// White, the tooltip background and the button face.
    FlatLook();

    bool Hot() const { return hot_; }

protected:
    /// The colour for the control's present state, as it is created.
    void TakeInitialColour(QWidget& control);
    void TakeColour(QWidget& control, const QColor& colour);
    void EnabledChanged(QWidget& control);
    void SetHot(QWidget& control, bool hot);
    /// Over the whole control, after it has painted itself.
    void DrawFlatFrame(QWidget& control) const;

private:
    bool hot_ = false;
};

} // namespace emissor::desk::ui
