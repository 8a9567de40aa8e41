/*
 * Shows the statistics chart as a fixed-size widget. The widget paints the white ground, the
 * percent scale, the axes and the month labels itself, while each month's bar is a ChartBar child
 * placed by setShares from the geometry that stats::MonthlyShares computes. Because each bar is
 * its own widget, it can carry an accessible name and description, and the accessibility factory
 * installed here makes screen readers announce it as a graphic. The constructor creates the twelve
 * bars and then applies default shares, so that every bar is placed before real figures arrive
 * through setShares.
 */
#include "ui/reports/StatisticsChart.h"

#include "core/Numbers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace talvane {

namespace {

const QColor BarColour(Qt::blue);
const QColor GridColour(192, 192, 192);

// A bar is a picture of a figure, not a panel: screen readers announce it as a graphic.
QAccessibleInterface *barAccessible(const QString &className, QObject *object)
{
    // Qt asks the factory about every object. It answers only for ChartBar widgets and returns
    // nullptr for everything else, so Qt's own interfaces still apply to other widgets.
    if (className == QLatin1String(ChartBar::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

void installBarAccessibility()
{
    // The function-local static runs the lambda only on the first call, so the factory is
    // installed once however many bars are built.
    static const bool installed = [] {
        QAccessible::installFactory(barAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace

const std::array<const char *, 12> StatisticsChart::BarNames = {"BarJan", "BarFev", "BarMar", "BarAvr",
                                                                "BarMai", "BarJui", "BarJul", "BarAou",
                                                                "BarSep", "BarOct", "BarNov", "BarDec"};

ChartBar::ChartBar(QWidget *parent) : QWidget(parent)
{
    installBarAccessibility();
}

void ChartBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BarColour);
}

StatisticsChart::StatisticsChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Histogramme"));
    setAccessibleName(QStringLiteral("Histogramme de la répartition mensuelle"));
    setFixedSize(stats::ChartWidth, stats::ChartHeight);
    for (int month = 1; month <= 12; ++month) {
        auto *bar = new ChartBar(this);
        // Bar names are taken from BarNames at index month - 1, so month 1 is "BarJan" and month
        // 12 is "BarDec".
        bar->setObjectName(QString::fromLatin1(BarNames.at(std::size_t(month - 1))));
        m_bars.at(std::size_t(month - 1)) = bar;
    }
    // Default-constructed shares give every bar a geometry and its accessible texts from the
    // start.
    setShares(stats::MonthlyShares());
}

void StatisticsChart::setShares(const stats::MonthlyShares &shares)
{
    m_shares = shares;
    for (int month = 1; month <= 12; ++month) {
        // The rectangle is used as given, in the chart's own pixels. No scaling is applied, which
        // relies on the fixed size set in the constructor.
        const stats::Bar geometry = m_shares.bar(month);
        ChartBar *shown = bar(month);
        shown->setGeometry(geometry.left, geometry.top, geometry.width, geometry.height);
        shown->setAccessibleName(stats::barAccessibleName(month, m_shares.percent(month)));
        shown->setAccessibleDescription(formatAmount(m_shares.sum(month)));
    }
    // The bars move and repaint themselves through setGeometry; update only repaints the chart
    // behind them.
    update();
}

void StatisticsChart::paintEvent(QPaintEvent *)
{
    using namespace stats;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);

    QFont small = font();
    small.setPointSize(8);
    painter.setFont(small);
    const int textHeight = painter.fontMetrics().height();

    // For each grid line, a light grey rule is drawn across the plot, and the black percent figure
    // is right-aligned 6 px left of the axis, centred vertically on the rule.
    for (const GridLine &grid : gridLines()) {
        painter.setPen(GridColour);
        painter.drawLine(AxisX, grid.y, AxisRight, grid.y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, grid.y - textHeight / 2, AxisX - 6, textHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(grid.percent));
    }
    // The "%" sign sits over the axis line, two text heights plus 8 px above the top of the axis.
    painter.drawText(QRect(AxisX - 20, AxisTop - 8 - textHeight * 2, 40, textHeight), Qt::AlignCenter,
                     QStringLiteral("%"));

    painter.setPen(Qt::black);
    painter.drawLine(AxisX, AxisTop, AxisX, AxisY);
    painter.drawLine(AxisX, AxisY, AxisRight, AxisY);
    painter.drawLine(RightBorderX, AxisTop, RightBorderX, AxisY);

    const QStringList labels = chartMonthLabels();
    // Each month label is 8 px wider than its bar on both sides and is centred under that bar.
    for (int month = 1; month <= 12; ++month)
        painter.drawText(QRect(barLeft(month) - 8, MonthLabelY, BarWidth + 16, textHeight),
                         Qt::AlignHCenter | Qt::AlignTop, labels.at(month - 1));
}

} // namespace talvane
