/*
 * Sends each bell to one replaceable listener, or to Qt while there is none.
 */
#include "desk/ui/bell.h"

#include <QApplication>

#include <utility>

namespace emissor::desk::ui {
namespace {

BellListener& Listener() {
    // Built at first use and shared by both functions below.
    static BellListener listener;
    return listener;
}

} // namespace

void Bell() {
    if (Listener())
        Listener()();
    else
        QApplication::beep();
}

BellListener ListenToBell(BellListener listener) {
    return std::exchange(Listener(), std::move(listener));
}

} // namespace emissor::desk::ui
