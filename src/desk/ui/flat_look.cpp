/*
 * Keeps a control's background in step with its focus and enabled state, and paints the flat frame
 * over it. The colour goes into the control's palette, from which DrawFlatFrame later takes its
 * inner ring; the hot flag is kept here and read at the next painting.
 */
#include "desk/ui/flat_look.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace emissor::desk::ui {
namespace {

const QColor kFrame(128, 128, 128);
const QColor kHotFrame(0, 56, 115);

} // namespace

FlatLook::FlatLook()
    : ColorOnFocus(Qt::white), ColorOnNotFocus(QApplication::palette().color(QPalette::ToolTipBase)),
      ColorNotEnabled(QApplication::palette().color(QPalette::Button)) {}

void FlatLook::TakeInitialColour(QWidget& control) {
    if (!control.isEnabled())
        return TakeColour(control, ColorNotEnabled);
    TakeColour(control, control.hasFocus() ? ColorOnFocus : ColorOnNotFocus);
}

void FlatLook::TakeColour(QWidget& control, const QColor& colour) {
    QPalette colours = control.palette();
    // Each group and role is set, so that the colour holds in an inactive window and whichever of
    // these roles the control paints its background with.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, colour);
        colours.setColor(group, QPalette::Button, colour);
        colours.setColor(group, QPalette::Window, colour);
    }
    control.setPalette(colours);
    control.update();
}

void FlatLook::EnabledChanged(QWidget& control) {
    TakeColour(control, control.isEnabled() ? ColorOnNotFocus : ColorNotEnabled);
}

void FlatLook::SetHot(QWidget& control, bool hot) {
    hot_ = hot;
    control.update();
}

void FlatLook::DrawFlatFrame(QWidget& control) const {
    QPainter painter(&control);
    const bool dark = hot_ || control.hasFocus();
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so a control of
    // 100 by 20 needs 99 by 19 to keep its right and bottom edges visible.
    const QRect outer = control.rect().adjusted(0, 0, -1, -1);
    painter.setPen(dark ? kHotFrame : kFrame);
    painter.drawRect(outer);
    // A dark frame is two pixels thick; otherwise the inner ring blends into the background.
    painter.setPen(dark ? kHotFrame : control.palette().color(QPalette::Base));
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

} // namespace emissor::desk::ui
