#include "ui/widgets/MessageBoxPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace talvane {
namespace {

// A question that writes (an import into another account's file, a cancel of an import) must not be
// answered OK by a slip of Enter: Enter takes the default button, which is "Annuler".
TEST(MessageBoxPromptsTest, EnterOnAConfirmationAnswersCancel)
{
    MessageBoxPrompts prompts;
    QString cancelCaption;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        cancelCaption = box->button(QMessageBox::Cancel)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(
        prompts.confirm(QStringLiteral("Import de relevé"), QStringLiteral("Importer quand même ?")));
    EXPECT_TRUE(seen);
    EXPECT_EQ(cancelCaption, QStringLiteral("Annuler"));
}

} // namespace
} // namespace talvane
