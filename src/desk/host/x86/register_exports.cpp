// The exports under the host's own calling contract on 32-bit x86, for a host that was built for it.
//
// The first three arguments travel in EAX, EDX and ECX; the host pushes the others in their order, so the last lies
// nearest, and the called function removes them. That is regparm(3) with stdcall, and the stack arguments declared
// from the last to the fourth. Texts arrive as the host's reference-counted 8-bit texts, of which each call holds a
// reference while it runs, and leave as wide texts of the system's allocator.
#include "desk/host/entry.h"
#include "desk/host/host_texts.h"

#if !defined(__i386__)
#error "The host's register contract exists only on 32-bit x86."
#endif

#define EMISSOR_HOST_CALL __attribute__((regparm(3), stdcall, visibility("default")))

namespace host = emissor::desk::host;

extern "C" {

EMISSOR_HOST_CALL void CallProc(const char* caption, std::uint32_t hostWindow, std::int32_t instance,
                                const char* unusedText, const char* password, const char* user, const char* location,
                                std::int32_t /*unused*/) {
    using host::HostTextReference;
    const HostTextReference texts[] = {HostTextReference(caption), HostTextReference(location), HostTextReference(user),
                                       HostTextReference(password), HostTextReference(unusedText)};
    host::CallProc({.caption = texts[0].View(),
                    .hostWindow = hostWindow,
                    .instance = instance,
                    .databaseLocation = texts[1].View(),
                    .user = texts[2].View(),
                    .password = texts[3].View()});
}

EMISSOR_HOST_CALL void Description(char16_t** text) {
    host::StoreWideText(text, host::Description());
}

EMISSOR_HOST_CALL void Category(char16_t** text) {
    host::StoreWideText(text, host::Category());
}

EMISSOR_HOST_CALL std::int32_t SelectIcon() {
    return host::SelectIcon();
}

EMISSOR_HOST_CALL std::int32_t CategoryIcon() {
    return host::CategoryIcon();
}

EMISSOR_HOST_CALL std::int32_t NewPosition() {
    try {
        return host::NewPosition() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // extern "C"
