#pragma once

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <type_traits>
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
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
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

// A step of a measure, called with the round's number (0 is the warm-up round) or without it.
class RoundStep
{
public:
    RoundStep() : m_step([](int) {}) {}
    template <typename Step> RoundStep(Step step) // NOLINT: any callable is a step
    {
        if constexpr (std::is_invocable_v<Step, int>)
            m_step = std::move(step);
        else
            m_step = [step = std::move(step)](int) { step(); };
    }
    void operator()(int round) const { m_step(round); }

private:
    std::function<void(int)> m_step;
};

// One side of a paired measure: an untimed preparation, the timed work, an untimed check of its result.
struct Side
{
    RoundStep prepare = {};
    RoundStep run = {};
    RoundStep check = {};
};

struct PairedMedians
{
    double oursMs;
    double rawMs;
};

// Median of each side over `rounds` rounds after one warm-up round of each. Every round runs both sides,
// ours first in even rounds and raw first in odd ones, so that a change of load on a shared machine moves
// both sides alike.
inline PairedMedians pairedMediansMs(int rounds, const Side &ours, const Side &raw)
{
    const auto timed = [](const Side &side, int round) {
        side.prepare(round);
        const auto start = std::chrono::steady_clock::now();
        side.run(round);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        side.check(round);
        return ms;
    };
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    for (int round = 0; round <= rounds; ++round) {
        double oursMs = 0;
        double rawMs = 0;
        if (round % 2 == 0) {
            oursMs = timed(ours, round);
            rawMs = timed(raw, round);
        } else {
            rawMs = timed(raw, round);
            oursMs = timed(ours, round);
        }
        if (round > 0) {
            oursTimes.push_back(oursMs);
            rawTimes.push_back(rawMs);
        }
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(rawTimes.begin(), rawTimes.end());
    return {oursTimes[oursTimes.size() / 2], rawTimes[rawTimes.size() / 2]};
}

inline void printLine(const char *name, const PairedMedians &medians)
{
    printLine(name, medians.oursMs, medians.rawMs);
}

} // namespace talvane::bench
