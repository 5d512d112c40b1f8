// The six exports, on this platform's own calling contract. Nothing that goes wrong inside reaches the host.
#include "desk/host/exports.h"

#include "desk/host/entry.h"
#include "desk/host/host_texts.h"

namespace host = emissor::desk::host;

namespace {

// A string_view cannot be built from a null pointer, so null becomes the empty view; otherwise the
// text ends at its first zero.
std::string_view Text(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

} // namespace

extern "C" {

void CallProc(const char* caption, uintptr_t hostWindow, int32_t instance, int32_t /*unused*/,
              const char* databaseLocation, const char* databaseUser, const char* databasePassword,
              const char* /*unusedText*/) {
    // The views borrow the caller's characters, which must stay valid until this call returns.
    host::CallProc({.caption = Text(caption),
                    .hostWindow = hostWindow,
                    .instance = instance,
                    .databaseLocation = Text(databaseLocation),
                    .user = Text(databaseUser),
                    .password = Text(databasePassword)});
}

void Description(char16_t** text) {
    // The variable must hold null or an earlier wide text, because StoreWideText frees its old
    // value.
    host::StoreWideText(text, host::Description());
}

void Category(char16_t** text) {
    host::StoreWideText(text, host::Category());
}

int32_t SelectIcon(void) {
    return host::SelectIcon();
}

int32_t CategoryIcon(void) {
    return host::CategoryIcon();
}

int32_t NewPosition(void) {
    try {
        return host::NewPosition() ? 1 : 0;
    } catch (...) {
        // Also the answer for a missing or hidden desk, so the host cannot tell a failure from
        // those.
        return 0;
    }
}

} // extern "C"
