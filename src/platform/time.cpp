#include "platform/time.h"

#include <thread>

namespace emissor::platform {

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void Sleep(std::chrono::milliseconds span) {
    std::this_thread::sleep_for(span);
}

} // namespace emissor::platform
