#include "desk/ui/desk_work.h"

namespace emissor::desk::ui {
namespace {

// Only the user-interface thread counts.
int running = 0;

} // namespace

DeskWorkScope::DeskWorkScope() {
    ++running;
}

DeskWorkScope::~DeskWorkScope() {
    --running;
}

bool DeskWorkRunning() {
    return running > 0;
}

} // namespace emissor::desk::ui
