#pragma once

#include "ui/widgets/Help.h"

#include <QList>

namespace talvane {

// Help for tests: remembers the topics asked for.
class RecordingHelp final : public Help
{
public:
    void showTopic(int topic) override { m_topics.append(topic); }
    const QList<int> &topics() const { return m_topics; }
    void clear() { m_topics.clear(); }

private:
    QList<int> m_topics;
};

} // namespace talvane
