#pragma once

#include <QWidget>

namespace talvane {

// The small "Impression" window that stays in front while a report is being printed.
class TSpleen : public QWidget
{
    Q_OBJECT
public:
    explicit TSpleen(QWidget *parent = nullptr);
};

} // namespace talvane
