// The client library's status objects and reference-counted handles, as this folder uses them.
#pragma once

#include <firebird/Interface.h>

#include <memory>

namespace emissor::platform::firebird {

inline Firebird::IMaster& Master() {
    return *Firebird::fb_get_master_interface();
}

/// Every call that is given this raises Firebird::FbException when it fails.
using Status = Firebird::ThrowStatusWrapper;

struct OwnedStatus {
    OwnedStatus() = default;
    ~OwnedStatus() { status.dispose(); }
    OwnedStatus(const OwnedStatus&) = delete;
    OwnedStatus& operator=(const OwnedStatus&) = delete;

    Status status{Master().getStatus()};
};

struct ReleaseReference {
    void operator()(Firebird::IReferenceCounted* handle) const { handle->release(); }
};

template <typename Interface>
using Reference = std::unique_ptr<Interface, ReleaseReference>;

/// The server counts days from 17 November 1858, and the time of day in ten-thousandths of a second.
inline constexpr int kServerDayOfDayZero = 15018;
inline constexpr double kTicksPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

} // namespace emissor::platform::firebird
