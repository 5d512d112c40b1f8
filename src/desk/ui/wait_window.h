// The small yellow window that tells the clerk that the host's web server is being asked.
#pragma once

#include <functional>

class QWidget;

namespace emissor::desk::ui {

/// Puts up (true) and takes down (false) the wait window over the screen of the given widget.
/// It never takes the focus, and it is painted at once, since the request blocks the desk until it ends.
std::function<void(bool)> WaitWindowFeedback(QWidget* owner);

} // namespace emissor::desk::ui
