/*
 * Tests ReportPrinter, which runs a page-drawing callback through an output while holding the
 * calling screen in a print frame: the button disabled, a notice widget shown and an override
 * cursor set. A RecordingOutput replaces the real printer and can be told to fail or to draw
 * several times. Errors reach RecordingPrompts through the bound error function. The callback from
 * watching samples the frame from inside the drawing, and expectPutBack checks that print undid
 * all of it afterwards, after success, cancellation or failure alike.
 */
#include "ui/print/ReportPrinter.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "support/RecordingOutput.h"
#include "support/RecordingPrompts.h"
#include "ui/print/PrintCanvas.h"

#include <QApplication>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace talvane {
namespace {

class ReportPrinterTest : public ::testing::Test
{
protected:
    // The notice is registered before any print, so print has a widget to show and hide.
    ReportPrinterTest() { printer.setNotice(&notice); }

    // What the print frame looks like while the pages are drawn.
    struct During
    {
        bool buttonEnabled = true;
        bool noticeVisible = false;
        bool busy = false;
    };
    // The returned callback holds during by reference, so during must outlive the print call; then
    // runs after the sample, so an exception it throws still leaves the frame recorded.
    ReportPrinter::Pages watching(During &during, const std::function<void()> &then = {})
    {
        return [&during, then, this](PrintCanvas &) {
            during.buttonEnabled = button.isEnabled();
            during.noticeVisible = notice.isVisible();
            // Any override cursor counts as busy.
            during.busy = QApplication::overrideCursor() != nullptr;
            if (then)
                then();
        };
    }
    void expectPutBack()
    {
        EXPECT_TRUE(button.isEnabled());
        EXPECT_FALSE(notice.isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    RecordingPrompts prompts;
    RecordingOutput output;
    // Errors go through a bound function rather than the prompts object; prompts and output are
    // declared above, so they exist when the printer is built.
    ReportPrinter printer{std::bind_front(&RecordingPrompts::error, &prompts), output};
    QPushButton button{QStringLiteral("Impression")};
    QWidget notice;
};

TEST_F(ReportPrinterTest, TheFrameHoldsWhileThePagesAreDrawnAndIsPutBackAfter)
{
    During during;
    EXPECT_TRUE(printer.print(&button, QStringLiteral("Impression du Relevé Mensuel"), watching(during)));
    EXPECT_FALSE(during.buttonEnabled);
    EXPECT_TRUE(during.noticeVisible);
    EXPECT_TRUE(during.busy);
    expectPutBack();
    EXPECT_EQ(output.title(), QStringLiteral("Impression du Relevé Mensuel"));
    EXPECT_TRUE(prompts.isEmpty());
}

// The notice stood behind the preview for as long as the user looked at it.
TEST_F(ReportPrinterTest, TheNoticeShowsOnlyWhileThePagesGoToAPrinterOrAFile)
{
    // The preview draws its pages, draws them again after a change of page setup, then the user prints.
    output.setDestinations({PageDestination::Preview, PageDestination::Preview, PageDestination::Device});
    QStringList steps;
    // Records a name, with ": avis" appended when the notice is visible at that moment.
    const auto step = [&](const char *name) {
        steps << QString::fromUtf8(name) + (notice.isVisible() ? QStringLiteral(": avis") : QString());
    };
    // The output calls this after each drawing, with the destination it drew for, which is why
    // every "dessin" comes before its destination below.
    output.whileDrawing = [&](PageDestination destination) {
        step(destination == PageDestination::Preview ? "aperçu" : "impression");
    };
    EXPECT_TRUE(printer.print(&button, QString(), [&](PrintCanvas &canvas) {
        step("dessin");
        canvas.textOut(0, 0, QStringLiteral("page"));
    }));
    step("fin");
    // The notice appears only for the third drawing, the one bound for the device, and is gone
    // again at "fin".
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("dessin"), QStringLiteral("aperçu"), QStringLiteral("dessin"),
                           QStringLiteral("aperçu"), QStringLiteral("dessin: avis"),
                           QStringLiteral("impression: avis"), QStringLiteral("fin")}));
    expectPutBack();
}

TEST_F(ReportPrinterTest, ADrawingStoppedByTheUserIsNoFailureAndPutsEverythingBack)
{
    During during;
    // PrintCancelled makes print return false with no prompt: a stop by the user is not reported
    // as an error.
    EXPECT_FALSE(printer.print(&button, QString(), watching(during, [] { throw PrintCancelled(); })));
    EXPECT_TRUE(during.noticeVisible);
    expectPutBack();
    EXPECT_TRUE(prompts.isEmpty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportPrinterTest, AFailureWhileDrawingIsToldAndPutsEverythingBack)
{
    During during;
    EXPECT_FALSE(printer.print(&button, QString(), watching(during, [] {
        // A UserError thrown while drawing makes print return false and gives exactly one error
        // prompt.
        throw UserError(QStringLiteral("Le papier est coincé."));
    })));
    expectPutBack();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_EQ(prompts.last().caption, shell::applicationTitle());
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Problème au cours de l'impression !")));
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Le papier est coincé.")));

    // The next print goes through as if nothing had happened.
    prompts.clear();
    // The failed print leaves nothing behind: the next one succeeds with no prompt.
    EXPECT_TRUE(printer.print(&button, QString(), watching(during)));
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(ReportPrinterTest, AnOutputThatCannotStartIsAFailureToo)
{
    // The output cannot start; print must still restore the frame and report the message, which
    // carries the file name.
    output.failNext(QStringLiteral("Impossible d'écrire le fichier « /lecture-seule/releve.pdf »."));
    During during;
    EXPECT_FALSE(printer.print(&button, QString(), watching(during)));
    expectPutBack();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("releve.pdf")));
}

} // namespace
} // namespace talvane
