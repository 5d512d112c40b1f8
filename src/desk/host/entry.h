// What the exports do, whichever calling contract brought the host's call to them.
#pragma once

#include <cstdint>
#include <string_view>

namespace emissor::desk::host {

/// CallProc's arguments as the host gave them: texts in its code page, Windows-1252.
struct HostCall {
    std::string_view caption;
    std::uintptr_t hostWindow = 0;
    std::int32_t instance = 0;
    std::string_view databaseLocation;
    std::string_view user;
    std::string_view password;
};

/// Opens the desk in the host's window. Never raises: a failure is shown to the user.
void CallProc(const HostCall& call);
/// Whether the desk was visible just before it was shown again; false when there is none.
bool NewPosition();

std::u16string_view Description();
std::u16string_view Category();
std::int32_t SelectIcon();
std::int32_t CategoryIcon();

} // namespace emissor::desk::host
