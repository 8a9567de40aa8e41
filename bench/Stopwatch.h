#pragma once

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace talvane::bench {

// Median wall time of `repeats` runs after one warm-up run, in milliseconds.
inline double medianMs(int repeats, const std::function<void()> &run)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void printLine(const char *name, double oursMs, double rawMs)
{
    std::printf("%s %.3f %.3f %.2f\n", name, oursMs, rawMs, oursMs / rawMs);
    std::fflush(stdout);
}

inline void printLine(const char *name, double oursMs)
{
    std::printf("%s %.3f - -\n", name, oursMs);
    std::fflush(stdout);
}

} // namespace talvane::bench
