#include "ui/widgets/ScreenParts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

namespace talvane {

QGroupBox *explanationPanel(QWidget *parent, const QString &groupName, const QStringList &lines,
                            int visibleLines)
{
    auto *group = new QGroupBox(parent);
    group->setObjectName(groupName);
    group->setStyleSheet(QStringLiteral("QGroupBox { background: transparent; border: none; }"));
    auto *memo = new QPlainTextEdit(group);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setAccessibleName(QStringLiteral("Mode d'emploi"));
    memo->setReadOnly(true);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * visibleLines + 12);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { color: black; background: #c0ffc0; }"));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    group->setEnabled(false);
    return group;
}

QStatusBar *helpLineBar(QWidget *window)
{
    auto *bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("StatusBar"));
    // A screen reader reads a status bar by its name: the name is the hint the line shows, whoever
    // changed it.
    QObject::connect(bar, &QStatusBar::messageChanged, bar,
                     [bar](const QString &message) { bar->setAccessibleName(message); });
    bar->setSizeGripEnabled(false);
    // The bar paints its own background over the window's bands.
    bar->setAutoFillBackground(true);
    return bar;
}

void keepReadableWhenDisabled(QWidget *box)
{
    QPalette palette = box->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    box->setPalette(palette);
}

void chainTabOrder(const QList<QWidget *> &widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets.at(i - 1), widgets.at(i));
}

QVBoxLayout *contentAboveStatusBar(QWidget *window, QStatusBar *statusBar)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *content = new QVBoxLayout;
    outer->addLayout(content, 1);
    outer->addWidget(statusBar);
    return content;
}

QLabel *bandLabel(QWidget *parent, const QString &name, const QString &text, const QString &style,
                  QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("background: transparent; ") + style);
    if (buddy)
        label->setBuddy(buddy);
    // Qt's lists and grids do not take their name from the label that is their buddy, as boxes do: a
    // screen reader would meet them without a name.
    if (auto *view = qobject_cast<QAbstractItemView *>(buddy); view && view->accessibleName().isEmpty())
        view->setAccessibleName(label->text().remove(QLatin1Char('&')));
    return label;
}

void showCaptionedFigure(QLabel *figure, const QString &text)
{
    figure->setText(text);
    QString caption;
    if (QWidget *parent = figure->parentWidget()) {
        const QList<QLabel *> labels = parent->findChildren<QLabel *>();
        for (const QLabel *label : labels) {
            if (label->buddy() == figure)
                caption = label->text().remove(QLatin1Char('&')).trimmed();
        }
    }
    figure->setAccessibleName(QStringList({caption, text}).join(QLatin1Char(' ')).trimmed());
}

QLabel *screenHeading(QWidget *parent, const QString &name, const QString &text, int pointSize)
{
    return bandLabel(parent, name, text,
                     QStringLiteral("color: yellow; font-family: 'Times New Roman', serif; font-size: %1pt; "
                                    "font-weight: bold; font-style: italic;")
                         .arg(pointSize));
}

QLabel *listHeading(QWidget *parent, const QString &name, const QString &text, QWidget *list)
{
    return bandLabel(parent, name, text, QStringLiteral("color: yellow; font-size: 14pt; font-weight: bold;"),
                     list);
}

void captionOverBands(QAbstractButton *button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    button->setPalette(palette);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
}

void setCheckedQuietly(QAbstractButton *button, bool checked)
{
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

void refillKeepingChoice(QComboBox *list, const QStringList &items)
{
    const QSignalBlocker quiet(list);
    const int current = list->currentIndex();
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(current);
}

namespace {

// Escape as a key that reaches the window only when no control took it. A window-wide shortcut would
// be dispatched before the control: Qt 6.4 matches it even while a list's popup is open, and the screen
// would close under the open list. An open list takes its Escape in its popup (a window of its own) and
// closes; boxes, closed lists, grids and buttons let it go on to the window.
class EscapeReturns final : public QObject
{
public:
    EscapeReturns(QWidget *window, std::function<void()> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_handler();
        return true;
    }

private:
    QWidget *m_window;
    std::function<void()> m_handler;
};

} // namespace

void returnOnEscape(QWidget *window, const std::function<void()> &handler)
{
    new EscapeReturns(window, handler);
}

QPushButton *screenButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setMinimumSize(140, 36);
    result->setAutoDefault(false);
    return result;
}

} // namespace talvane
