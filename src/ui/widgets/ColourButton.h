#pragma once

#include <QColor>
#include <QPushButton>

namespace talvane {

// A push button painted in one colour, with a raised border and a bold caption.
class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourButton(const QString &caption, QColor colour = QColor(192, 192, 192),
                          QWidget *parent = nullptr);
    void setColour(QColor colour);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

} // namespace talvane
