// The sound with which the desk refuses a key that a field does not take.
#pragma once

#include <functional>

namespace emissor::desk::ui {

/// The platform's own sound, or the listener's where one is set, as a host without a speaker may do.
void Bell();

using BellListener = std::function<void()>;
/// Hears every bell in place of the platform; an empty one gives the bell back to it. Gives the former listener.
BellListener ListenToBell(BellListener listener);

} // namespace emissor::desk::ui
