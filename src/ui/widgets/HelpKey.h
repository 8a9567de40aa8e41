#pragma once

#include <QObject>

class QWidget;

namespace talvane {

class Help;

// F1 on a window opens the help on that window's topic; the topic may change while the window lives.
class HelpKey : public QObject
{
    Q_OBJECT
public:
    HelpKey(QWidget *window, Help &help, int topic);

    int topic() const { return m_topic; }
    void setTopic(int topic) { m_topic = topic; }
    void open(); // what F1 and the help buttons do

private:
    Help &m_help;
    int m_topic;
};

} // namespace talvane
