#pragma once

#include "core/UserError.h"
#include "session/Prompts.h"
#include "ui/print/ReportOutput.h"
#include "ui/widgets/Help.h"

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <vector>

namespace talvane::bench {

// Keeps the text of every box the screen would show. A box during a measure means that an entry was
// refused or an action failed, which would make its time meaningless: the measure stops then.
class KeptPrompts final : public Prompts
{
public:
    void warning(const QString &, const QString &text) override { m_texts << text; }
    void information(const QString &, const QString &text) override { m_texts << text; }
    void error(const QString &, const QString &text) override { m_texts << text; }
    bool confirm(const QString &, const QString &text) override
    {
        m_texts << text;
        return false;
    }

    void clear() { m_texts.clear(); }
    void expectNone(const char *measure) const
    {
        if (!m_texts.isEmpty())
            throw UserError(QStringLiteral("%1 : message inattendu « %2 »")
                                .arg(QLatin1String(measure), m_texts.join(QLatin1String(" / "))));
    }

private:
    QStringList m_texts;
};

class NoHelp final : public Help
{
public:
    void showTopic(int) override {}
};

// No report is printed through the screens here.
class NoOutput final : public ReportOutput
{
public:
    void show(const QString &, const Drawing &) override {}
};

inline void expect(bool condition, const char *measure, const QString &what)
{
    if (!condition)
        throw UserError(QStringLiteral("%1 : %2").arg(QLatin1String(measure), what));
}

// Median time of timed(round) over `rounds` rounds after one warm-up round; prepare(round) before it and
// check(round) after it are not timed.
template <typename Prepare, typename Timed, typename Check>
double medianOfRounds(int rounds, Prepare prepare, Timed timed, Check check)
{
    std::vector<double> times;
    for (int round = 0; round <= rounds; ++round) {
        prepare(round);
        const auto start = std::chrono::steady_clock::now();
        timed(round);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        check(round);
        if (round > 0)
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline const auto Untimed = [](int) {};

} // namespace talvane::bench
