// Timing and reporting for the benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace emissor::bench {

/// "--short" asks for one small round: it shows that the benchmark works, not how fast the code is.
inline bool IsShortPass(int argc, char** argv) {
    return argc > 1 && std::string_view(argv[1]) == "--short";
}

/// The median time of each job, in seconds. The jobs take turns, so a busy machine slows them all alike.
inline std::vector<double> MedianSeconds(int rounds, const std::vector<std::function<void()>>& jobs) {
    std::vector<std::vector<double>> times(jobs.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t job = 0; job < jobs.size(); ++job) {
            const auto start = std::chrono::steady_clock::now();
            jobs[job]();
            times[job].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    std::vector<double> medians;
    for (auto& samples : times) {
        std::ranges::sort(samples);
        medians.push_back(samples[samples.size() / 2]);
    }
    return medians;
}

inline void Report(const char* name, double value) {
    std::printf("%s %.2f\n", name, value);
}

} // namespace emissor::bench
