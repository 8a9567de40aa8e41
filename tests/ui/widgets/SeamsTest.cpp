/*
 * Checks that HelpViewer reports an unavailable help topic through the prompts it is given, and
 * checks RecordingPrompts as a test double: it records every box, answers confirmations from a
 * queue, and calls a hook on each box before taking that box's answer.
 */
#include "support/RecordingPrompts.h"
#include "ui/widgets/HelpViewer.h"

#include <gtest/gtest.h>

using namespace talvane;

namespace {

using Kind = RecordingPrompts::Kind;

TEST(HelpViewer, SaysWhichTopicIsNotAvailable)
{
    RecordingPrompts prompts;
    HelpViewer help(prompts);
    // The topic number must appear in the single information box.
    help.showTopic(6);

    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last(), (RecordingPrompts::Prompt{
                                  Kind::Information, QStringLiteral("Aide"),
                                  QStringLiteral("L'aide en ligne (rubrique 6) n'est pas disponible.")}));
}

TEST(RecordingPrompts, ConfirmAnswersFromTheQueueThenCancel)
{
    RecordingPrompts prompts;
    // Answers are queued in the order given: the two from the list first, then the single one.
    prompts.answerNext({true, false});
    prompts.answerNext(true);

    EXPECT_TRUE(prompts.confirm(QStringLiteral("Confirmation"), QStringLiteral("un")));
    EXPECT_FALSE(prompts.confirm(QStringLiteral("Confirmation"), QStringLiteral("deux")));
    EXPECT_TRUE(prompts.confirm(QStringLiteral("Confirmation"), QStringLiteral("trois")));
    // An unexpected box is cancelled, as its default button would be.
    EXPECT_FALSE(prompts.confirm(QStringLiteral("Confirmation"), QStringLiteral("quatre")));
    EXPECT_EQ(prompts.texts(), (QStringList{"un", "deux", "trois", "quatre"}));
}

TEST(RecordingPrompts, HookSeesEachBoxBeforeTheAnswerIsTaken)
{
    RecordingPrompts prompts;
    QList<RecordingPrompts::Prompt> seen;
    // The hook runs before the answer is taken, so it can queue the answer for the very box it is
    // seeing.
    prompts.setHook([&](const RecordingPrompts::Prompt &prompt) {
        seen.append(prompt);
        if (prompt.kind == Kind::Confirm)
            prompts.answerNext(true);
    });

    prompts.warning(QStringLiteral("Avertissement"), QStringLiteral("Montant incorrect"));
    EXPECT_TRUE(prompts.confirm(QStringLiteral("Attention"), QStringLiteral("Supprimer ?")));
    EXPECT_EQ(seen, prompts.prompts());
    EXPECT_EQ(seen.first().kind, Kind::Warning);
    // The answer queued by the hook was used up by the confirmation.
    EXPECT_EQ(prompts.pendingAnswers(), 0);
}

} // namespace
