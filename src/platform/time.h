// The machine's clock, and waiting.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

namespace emissor::platform {

std::tm LocalTimeNow();

/// Whoever must wait takes one of these, by default `Sleep`.
using Sleeper = std::function<void(std::chrono::milliseconds)>;
void Sleep(std::chrono::milliseconds span);

} // namespace emissor::platform
