#pragma once

#include <QColor>
#include <QPushButton>

namespace talvane {

// A push button filled with a vertical gradient between two colours.
class GradientButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GradientButton(const QString &caption, QColor top = QColor(255, 255, 160),
                            QColor bottom = QColor(200, 120, 0), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_top;
    QColor m_bottom;
};

} // namespace talvane
