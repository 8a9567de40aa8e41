/*
 * Tests the ReportPrinter of ui/reports, which takes the prompts object itself and a
 * ReportOutput::Drawing callback. The fixture has a recording output, recording prompts, a button
 * and a notice widget. The callback from watching samples the button, notice and override cursor
 * while drawing, and expectPutBack checks that all three are restored once print returns. Cases
 * cover success, a UserError thrown while drawing and an output that cannot start.
 */
#include "ui/reports/ReportPrinter.h"

#include "core/ShellTexts.h"
#include "core/UserError.h"
#include "support/RecordingOutput.h"
#include "support/RecordingPrompts.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace talvane {
namespace {

class ReportPrinterTest : public ::testing::Test
{
protected:
    // The notice is registered before any print, so print can show and hide it.
    ReportPrinterTest() { printer.setNotice(&notice); }

    // What the print frame looks like while the pages are drawn.
    struct During
    {
        bool buttonEnabled = true;
        bool noticeVisible = false;
        bool busy = false;
    };
    // The callback keeps during by reference; then runs after the sample, so a throw from it still
    // leaves the frame recorded.
    ReportOutput::Drawing watching(During &during, const std::function<void()> &then = {})
    {
        return [&during, then, this](PrintCanvas &) {
            during.buttonEnabled = button.isEnabled();
            during.noticeVisible = notice.isVisible();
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
    // Built from the prompts object and the output, both declared above and so constructed first.
    ReportPrinter printer{prompts, output};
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

TEST_F(ReportPrinterTest, AFailureWhileDrawingIsToldAndPutsEverythingBack)
{
    During during;
    // A UserError while drawing makes print return false and gives exactly one error prompt,
    // captioned with the application title.
    EXPECT_FALSE(printer.print(&button, QString(), watching(during, [] {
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
    // Nothing is left over from the failed print: this one succeeds with no prompt.
    EXPECT_TRUE(printer.print(&button, QString(), watching(during)));
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(ReportPrinterTest, AnOutputThatCannotStartIsAFailureToo)
{
    // The next output start fails with this message, which must reach the prompt.
    output.failNext(QStringLiteral("Impossible d'écrire le fichier « /lecture-seule/releve.pdf »."));
    During during;
    EXPECT_FALSE(printer.print(&button, QString(), watching(during)));
    expectPutBack();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("releve.pdf")));
}

} // namespace
} // namespace talvane
