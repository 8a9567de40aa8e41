/*
 * Tests the exchange-rate screen built over EnvironmentModels, which each test loads with the
 * first-run rates. It checks the captions and hints of each currency row, that the boxes show the
 * model's rates and write typed text back into it at once, that the fixed euro row can be neither
 * changed nor stored, and that the euro text still stands out enough from its grey background.
 * Hints are tested by sending enter events straight to a widget.
 */
#include "ui/environment/TChange.h"

#include "core/Currency.h"
#include "core/ShellTexts.h"
#include "session/EnvironmentModels.h"
#include "store/Settings.h"
#include "support/Controls.h"
#include "support/RecordingPrompts.h"
#include "ui/widgets/CapitalsValidator.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// Foreign codes in rate-list order: Codes[n] names the box "Ed" plus the code and matches
// m_models.rate(n).
const char *const Codes[] = {"AUD", "BEF", "CAD", "CHF", "DEM", "DKK", "ESP", "FIM", "GBP",
                             "GRD", "IEP", "ITL", "JPY", "NLG", "NOK", "PTE", "USD"};

class TChangeTest : public ::testing::Test
{
protected:
    // Runs after every member, the screen included, is built, so the boxes must follow rates set
    // after construction.
    TChangeTest() { m_models.setRates(currency::firstRunRates()); }

    template <typename T> T *child(const QString &name) { return control<T>(m_screen, name); }
    QLineEdit *box(const QString &code) { return child<QLineEdit>(QStringLiteral("Ed") + code); }
    QString statusLine() { return child<QStatusBar>(QStringLiteral("StatusBar"))->currentMessage(); }

    static void enter(QWidget *widget)
    {
        // The local and window positions are 2,2 inside the widget; the global one is mapped so
        // that all three agree.
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &event);
    }

    // Declared before the screen, which is built from them, so both exist when it is constructed.
    EnvironmentModels m_models;
    RecordingPrompts m_prompts;
    TChange m_screen{m_models, m_prompts};
};

TEST_F(TChangeTest, ShowsItsTitleAndColumnHeadsOverBothHalves)
{
    EXPECT_EQ(m_screen.windowTitle(), QStringLiteral("Taux de Change"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabTitre"))->text(),
              QStringLiteral("TAUX DE CHANGE DE DIFFERENTES MONNAIES"));
    // Both halves of the table repeat the same three column heads, named with the suffix 1 or 2.
    for (const QString &half : {QStringLiteral("1"), QStringLiteral("2")}) {
        EXPECT_EQ(child<QLabel>(QStringLiteral("LabPays") + half)->text(), QStringLiteral("PAYS"));
        EXPECT_EQ(child<QLabel>(QStringLiteral("LabDevises") + half)->text(), QStringLiteral("DEVISES"));
        EXPECT_EQ(child<QLabel>(QStringLiteral("LabFrancs") + half)->text(), QStringLiteral("FRANCS"));
    }
    EXPECT_EQ(statusLine(), shell::titleLine());
}

TEST_F(TChangeTest, EachRowShowsCountryQuantityAndCodeCaptioningItsRateBox)
{
    const char *const quantities[] = {"1 AUD",   "100 BEF", "1 CAD",   "100 CHF", "100 DEM", "100 DKK",
                                      "100 ESP", "100 FIM", "1 GBP",   "100 GRD", "1 IEP",   "10000 ITL",
                                      "100 JPY", "100 NLG", "100 NOK", "100 PTE", "1 USD",   "1 EURO"};
    // Rows come from the currency table from id 1 upward; quantities[id − 1] holds each row's
    // expected caption, the euro's last.
    for (int id = 1; id <= currency::Count - 1; ++id) {
        const currency::Info &info = currency::table()[std::size_t(id)];
        const QString code = QLatin1String(info.code);
        QLineEdit *rate = box(code);
        auto *country = child<QLabel>(QStringLiteral("LabPays") + code);
        auto *quantity = child<QLabel>(QStringLiteral("Lab") + code);
        EXPECT_EQ(country->text(), QString::fromUtf8(info.country));
        EXPECT_EQ(quantity->text(), QString::fromLatin1(quantities[id - 1]));
        // The code alone says little: the full name is the label's hint.
        EXPECT_EQ(quantity->toolTip(), QString::fromUtf8(info.listItem));
        // Both labels name the rate box, so a screen reader can tie the country and the unit to
        // it.
        EXPECT_EQ(country->buddy(), rate);
        EXPECT_EQ(quantity->buddy(), rate);
        EXPECT_FALSE(rate->accessibleName().isEmpty()) << info.code;
    }
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabNLG"))->toolTip(), QStringLiteral("Florin Néerlandais"));
}

TEST_F(TChangeTest, PointingAtACodeShowsTheCurrencyNameOnTheStatusLine)
{
    enter(child<QLabel>(QStringLiteral("LabNOK")));
    EXPECT_EQ(statusLine(), QStringLiteral("Couronne Norvégienne"));
    enter(child<QLabel>(QStringLiteral("LabITL")));
    EXPECT_EQ(statusLine(), QStringLiteral("Lire Italienne"));
    enter(child<QPushButton>(QStringLiteral("BtRetour")));
    EXPECT_EQ(statusLine(), QStringLiteral("Retour au menu principal"));
}

TEST_F(TChangeTest, BoxesShowTheModelsRatesAsLoaded)
{
    // Each box starts with the rate at its own index of the loaded list.
    for (int row = 0; row < currency::ForeignCount; ++row)
        EXPECT_EQ(box(QLatin1String(Codes[row]))->text(), currency::firstRunRates()[row]) << Codes[row];

    // A missing key reads "ERROR"; any text, however long, is shown whole.
    QStringList loaded = currency::firstRunRates();
    // By Codes, index 0 is AUD, 11 ITL and 16 USD; the untouched BEF at 1 shows that only the
    // edited rows changed.
    loaded[0] = QStringLiteral("ERROR");
    loaded[11] = QString(300, u'7');
    loaded[16] = QString();
    m_models.setRates(loaded);
    EXPECT_EQ(box(QStringLiteral("AUD"))->text(), QStringLiteral("ERROR"));
    EXPECT_EQ(box(QStringLiteral("ITL"))->text(), QString(300, u'7'));
    EXPECT_EQ(box(QStringLiteral("USD"))->text(), QString());
    EXPECT_EQ(box(QStringLiteral("BEF"))->text(), QStringLiteral("16.83"));

    // A single rate set later reaches its box too; index 2 is CAD.
    m_models.setRate(2, QStringLiteral("4.75"));
    EXPECT_EQ(box(QStringLiteral("CAD"))->text(), QStringLiteral("4.75"));
}

TEST_F(TChangeTest, TypingGoesIntoTheModelAtOnceAsTyped)
{
    QLineEdit *bef = box(QStringLiteral("BEF"));
    // Selecting all first makes the typed text replace the rate instead of adding to it.
    bef->selectAll();
    QTest::keyClicks(bef, QStringLiteral("17.2"));
    EXPECT_EQ(m_models.rate(1), QStringLiteral("17.2"));

    // The boxes are not checked: letters (in capitals) and a comma go in as they are.
    QLineEdit *gbp = box(QStringLiteral("GBP"));
    gbp->selectAll();
    // Letters are turned into capitals but let through with the comma, so the model gets "ABC,5".
    QTest::keyClicks(gbp, QStringLiteral("abc,5"));
    EXPECT_EQ(gbp->text(), QStringLiteral("ABC,5"));
    EXPECT_EQ(m_models.rate(8), QStringLiteral("ABC,5"));

    gbp->selectAll();
    // Deleting everything stores an empty rate, not the previous one.
    QTest::keyClick(gbp, Qt::Key_Delete);
    EXPECT_EQ(m_models.rate(8), QString());

    // Rows not typed in keep their first-run rate, and the list keeps exactly one entry per
    // foreign currency.
    EXPECT_EQ(m_models.rate(0), QStringLiteral("4.59"));
    EXPECT_EQ(m_models.rateList().size(), currency::ForeignCount);
}

TEST_F(TChangeTest, RateBoxesHaveNoTypingLimit)
{
    QLineEdit *usd = box(QStringLiteral("USD"));
    auto *validator = qobject_cast<const CapitalsValidator *>(usd->validator());
    ASSERT_NE(validator, nullptr);
    // With a limit of 0, forty digits typed after the existing text all reach the model.
    EXPECT_EQ(validator->typingLimit(), 0);
    // Moves the cursor after the current rate without selecting it, so the digits are appended.
    usd->end(false);
    const QString digits = QStringLiteral("0123456789012345678901234567890123456789");
    QTest::keyClicks(usd, digits);
    EXPECT_EQ(m_models.rate(16), QStringLiteral("6.20") + digits);
}

TEST_F(TChangeTest, EuroRateIsFixedAndNeverStored)
{
    QLineEdit *euro = box(QStringLiteral("EURO"));
    EXPECT_EQ(euro->text(), QStringLiteral("6.55957"));
    EXPECT_TRUE(euro->isReadOnly());
    EXPECT_FALSE(euro->isEnabled());
    auto *panel = child<QFrame>(QStringLiteral("PanelEuro"));
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(panel->isAncestorOf(euro));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabPaysEURO"))->text(), QStringLiteral("EUROPE"));

    // Keys sent to the disabled box change nothing, and replacing every model rate leaves it alone
    // too.
    QTest::keyClicks(euro, QStringLiteral("7"));
    EXPECT_EQ(euro->text(), QStringLiteral("6.55957"));
    m_models.setRates(QStringList(currency::ForeignCount, QStringLiteral("1")));
    EXPECT_EQ(euro->text(), QStringLiteral("6.55957"));
    EXPECT_FALSE(m_models.rateList().contains(QStringLiteral("6.55957")));
}

// WCAG's relative luminance and contrast ratio: 4.5 is the least that reads as body text.
double luminance(QColor colour)
{
    // Linearises one sRGB channel, given from 0 to 1, before the channels are weighted.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    // Order does not matter: the lighter luminance goes on top, so the ratio runs from 1 for equal
    // colours to 1.05 / 0.05 = 21 for black on white.
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

TEST_F(TChangeTest, FixedEuroRateDrawnGreyOnGrey)
{
    QLineEdit *euro = box(QStringLiteral("EURO"));
    m_screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_screen));
    // Inside the frame, whose outline is not the text.
    const QImage drawn = euro->grab().toImage().copy(euro->rect().adjusted(4, 4, -4, -4));

    // The background is the colour most of the box is drawn in; the text, the one farthest from it.
    QHash<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ++counts[drawn.pixel(x, y)];
    // Starts from any colour and keeps the one counted most; on a tie the first met in hash order
    // stays.
    QRgb background = counts.constBegin().key();
    for (auto count = counts.constBegin(); count != counts.constEnd(); ++count)
        if (count.value() > counts.value(background))
            background = count.key();
    // Starts at 1, a colour's ratio with itself, so a box drawn in one flat colour cannot reach
    // 4.5.
    double strongest = 1;
    for (auto count = counts.constBegin(); count != counts.constEnd(); ++count)
        strongest = std::max(strongest, contrast(QColor(background), QColor(count.key())));
    // Names the background colour in the failure message.
    EXPECT_GE(strongest, 4.5) << "background " << QColor(background).name().toStdString();
}

TEST_F(TChangeTest, ReturnButtonHidesTheScreen)
{
    auto *retour = child<QPushButton>(QStringLiteral("BtRetour"));
    EXPECT_EQ(retour->accessibleName(), QStringLiteral("Retour"));
    EXPECT_EQ(retour->toolTip(), QStringLiteral("Retour au menu principal"));
    EXPECT_FALSE(retour->text().isEmpty());

    m_screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_screen));
    QTest::mouseClick(retour, Qt::LeftButton);
    EXPECT_FALSE(m_screen.isVisible());
    // Leaving shows no box of any kind.
    EXPECT_TRUE(m_prompts.isEmpty());
}

} // namespace
} // namespace talvane
