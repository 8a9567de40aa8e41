/*
 * Drives the password screen (TMotPasse) through ProgramFixture. Answers are queued in order with
 * answerPassword and feed the screen's successive showings, and start() then runs start-up. Each
 * test checks how many times the screen was shown, which prompts were recorded and what the
 * settings file holds. The tests cover the screen's controls, refusals and their messages,
 * changing the password (stored as an argon2id hash), upgrading a password kept in the legacy
 * encoding, unreadable settings and the ways of giving up.
 */
#include "app/Program.h"
#include "store/IniFile.h"
#include "store/Password.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/shell/TMotPasse.h"
#include "ui/shell/TPrincipale.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

namespace talvane {
namespace {

using Button = ProgramFixture::Button;
using Answer = ProgramFixture::PasswordAnswer;

// A minimal settings file with one payment mode; tests that write it can compare iniBytes against
// it to show nothing else was written.
const QByteArray Modes = "[Modes de paiement]\n1=CHEQUE\n";
const QString Empty = QStringLiteral("");

// The password lives under key Passe of section Code in the fixture's ini file.
QString storedPassword(const ProgramFixture &f)
{
    return IniFile(f.iniPath()).readString(QStringLiteral("Code"), QStringLiteral("Passe"));
}

TEST(PasswordScreenTest, ScreenHasItsControls)
{
    ProgramFixture f;
    // build() constructs the program without starting it, so the screen can be inspected before
    // any answer is consumed.
    TMotPasse &screen = f.build().passwordScreen();
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Saisie du mot de passe"));
    // Each label must be the buddy of its box, so the label's mnemonic moves focus there; every
    // box takes at most 10 characters and masks them with '*'.
    const std::pair<const char *, const char *> labels[] = {
        {"Label1", "Saisie_Passe"}, {"Label2", "Saisie_New"}, {"Label3", "Saisie_Verif"}};
    for (const auto &[labelName, boxName] : labels) {
        auto *label = control<QLabel>(screen, labelName);
        auto *box = control<QLineEdit>(screen, boxName);
        EXPECT_EQ(label->buddy(), box);
        EXPECT_EQ(box->maxLength(), 10);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');
    }
    EXPECT_EQ(control<QLabel>(screen, "Label1")->text(), QStringLiteral("Entrez votre mot de passe:"));
    EXPECT_EQ(control<QLabel>(screen, "Label2")->text(), QStringLiteral("Nouveau mot de passe:"));
    EXPECT_EQ(control<QLabel>(screen, "Label3")->text(), QStringLiteral("Retapez le nouveau mot:"));
    const std::pair<const char *, const char *> buttons[] = {
        {"BtValid", "VALIDATION"}, {"BtAnnul", "ANNULATION"}, {"BtModif", "MODIFICATION"}, {"BtAide", "?"}};
    for (const auto &[name, caption] : buttons) {
        auto *button = control<QPushButton>(screen, name);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    }
    // VALIDATION is the default button, so Enter in any box validates.
    EXPECT_TRUE(control<QPushButton>(screen, "BtValid")->isDefault());
    auto *aide = control<QPushButton>(screen, "BtAide");
    EXPECT_EQ(aide->toolTip(), QStringLiteral("Aide"));
    EXPECT_EQ(aide->accessibleName(), QStringLiteral("Aide"));
    // The help button reports help topic 6 to the fixture's help recorder.
    aide->click();
    EXPECT_EQ(f.help.topics(), QList<int>{6});
}

// A wrong entry shows one Information prompt and reshows the screen; the second answer succeeds,
// giving two showings and exactly one prompt.
TEST(PasswordScreenTest, WrongPasswordIsRefusedUntilTheRightOne)
{
    ProgramFixture f;
    f.answerPassword(QStringLiteral("FAUX"));
    f.answerPassword(QStringLiteral("quelvo")); // typed letters become capitals
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.started());
    EXPECT_EQ(f.passwordShowings(), 2);
    EXPECT_EQ(f.prompts.texts(), QStringList{QStringLiteral("Mot de passe incorrect !")});
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Information);
}

// Pressing VALIDATION with the new-password boxes filled only shows a hint; the screen comes back
// and nothing is stored.
TEST(PasswordScreenTest, RightPasswordWithNewBoxesFilledAsksForModification)
{
    ProgramFixture f;
    f.answerPassword(
        Answer{QStringLiteral("QUELVO"), QStringLiteral("ABC"), QStringLiteral("ABC"), Button::Valid});
    f.answerPassword(QStringLiteral("QUELVO"));
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.started());
    EXPECT_EQ(f.passwordShowings(), 2);
    EXPECT_EQ(f.prompts.texts(), QStringList{QStringLiteral(
                                     "Pour changer de mot de passe, il faut cliquer sur MODIFICATION !")});
    // storedPassword gives ERROR here, so the VALIDATION press wrote no password.
    EXPECT_EQ(storedPassword(f), QStringLiteral("ERROR"));
}

// The new and check boxes differ only in case and are still accepted, because typed letters become
// capitals; ten letters fill the boxes' maximum length.
TEST(PasswordScreenTest, ChangedPasswordIsStoredAsAHashAndAppliesFromTheNextStart)
{
    ProgramFixture f;
    f.writeIni(Modes);
    f.answerPassword(Answer{QStringLiteral("QUELVO"), QStringLiteral("zzzzzzzzzz"),
                            QStringLiteral("ZZZZZZZZZZ"), Button::Modif});
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.started()); // a saved change lets the start-up go on
    // The change is saved and start-up goes on after a single showing, with no prompt.
    EXPECT_EQ(f.passwordShowings(), 1);
    EXPECT_TRUE(f.prompts.isEmpty()) << f.prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(storedPassword(f).startsWith(QStringLiteral("$argon2id$")))
        << storedPassword(f).toStdString();
    EXPECT_FALSE(f.iniBytes().contains("90909090"));
    f.quit();
    ASSERT_TRUE(f.ended());

    // The same fixture starts a second time: the old default password is now refused once and the
    // new one accepted.
    f.answerPassword(QStringLiteral("QUELVO"));
    f.answerPassword(QStringLiteral("ZZZZZZZZZZ"));
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.started());
    EXPECT_EQ(f.prompts.texts(), QStringList{QStringLiteral("Mot de passe incorrect !")});
}

// A password saved in the legacy encoding is still accepted, and a successful entry rewrites it in
// the argon2id form.
TEST(PasswordScreenTest, OldFormIsReplacedByAHashAfterASuccessfulEntry)
{
    ProgramFixture f;
    f.writeIni(Modes + "[Code]\nPasse=" + PasswordKeeper::encodeLegacy(QStringLiteral("ABC")).toLatin1() +
               "\n");
    f.answerPassword(QStringLiteral("ABC"));
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.started());
    EXPECT_TRUE(f.prompts.isEmpty());
    EXPECT_TRUE(storedPassword(f).startsWith(QStringLiteral("$argon2id$")));
}

// A Passe value with the argon2id prefix but a malformed body refuses even the default password.
// One Error prompt names Talvane.INI, Cancel then ends the program, and the file keeps its exact
// bytes.
TEST(PasswordScreenTest, UnreadableStoredPasswordAcceptsNothingAndSaysWhy)
{
    ProgramFixture f;
    const QByteArray content = Modes + "[Code]\nPasse=$argon2id$abime\n";
    f.writeIni(content);
    f.answerPassword(QStringLiteral("QUELVO"));
    f.answerPassword(Answer{{}, {}, {}, Button::Cancel});
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.ended());
    ASSERT_EQ(f.prompts.prompts().size(), 1);
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_TRUE(f.prompts.last().text.contains(QStringLiteral("Talvane.INI")))
        << f.prompts.last().text.toStdString();
    EXPECT_EQ(f.iniBytes(), content);
}

// With a folder in the place of Talvane.INI, every attempt at the password screen showed the same error
// again, and only ANNULATION left it.
TEST(SettingsFolderRepeatsTheMessageRegression, SaysItOnceNamingTheFileAndEndsWithoutWriting)
{
    // A directory takes the settings file's place. The three queued answers are never used because
    // the screen is not shown at all.
    ProgramFixture f;
    ASSERT_TRUE(QDir(f.dataDirectory()).mkdir(QStringLiteral("Talvane.INI")));
    f.answerPassword(QStringLiteral("QUELVO"));
    f.answerPassword(QStringLiteral("QUELVO"));
    f.answerPassword(Answer{{}, {}, {}, Button::Cancel});
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(f.started());
    // Ending on this error gives a non-zero exit code, unlike giving up at the screen.
    EXPECT_NE(f.program().exitCode(), 0);
    EXPECT_EQ(f.passwordShowings(), 0) << "no attempt can succeed: the screen is not shown";
    ASSERT_EQ(f.prompts.prompts().size(), 1) << f.prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(f.prompts.last().kind, RecordingPrompts::Kind::Error);
    EXPECT_TRUE(f.prompts.last().text.contains(QDir::toNativeSeparators(f.iniPath())))
        << f.prompts.last().text.toStdString();
    // Hidden entries are listed too, so no temporary or side file may be left next to the folder.
    EXPECT_EQ(QDir(f.dataDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Talvane.INI")});
    EXPECT_TRUE(QDir(f.iniPath()).isEmpty());
    EXPECT_FALSE(f.program().mainWindow().isVisible());
}

// One refused MODIFICATION attempt: the answer given, the only prompt text expected, and whether
// the refusal clears the new-password boxes.
struct RefusedChangeCase
{
    const char *name;
    Answer answer;
    QString message;
    bool newBoxesEmptied;
};

class RefusedChangeTest : public ::testing::TestWithParam<RefusedChangeCase>
{
};

// The first answer is refused and the queued Cancel ends the program, so there are exactly two
// showings and the file still holds only Modes.
TEST_P(RefusedChangeTest, ShowsWhyAndChangesNothing)
{
    ProgramFixture f;
    f.writeIni(Modes);
    f.answerPassword(GetParam().answer);
    // Then give up, leaving the boxes as the refusal left them.
    f.answerPassword(Answer{{}, {}, {}, Button::Cancel});
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.ended());
    EXPECT_EQ(f.passwordShowings(), 2);
    EXPECT_EQ(f.prompts.texts(), QStringList{GetParam().message});
    EXPECT_EQ(f.iniBytes(), Modes);

    // The screen object outlives the end of the program, so the boxes can be read after the
    // refusal.
    TMotPasse &screen = f.program().passwordScreen();
    const QString newBox = control<QLineEdit>(screen, "Saisie_New")->text();
    const QString verifBox = control<QLineEdit>(screen, "Saisie_Verif")->text();
    if (GetParam().newBoxesEmptied) {
        EXPECT_TRUE(newBox.isEmpty());
        EXPECT_TRUE(verifBox.isEmpty());
    } else {
        // When the boxes are kept, the new box holds the typed text in capitals; only the new box
        // is checked in that case.
        EXPECT_EQ(newBox, GetParam().answer.newPassword.toUpper());
    }
    // The old-password box keeps its text in every case; it is compared without toUpper because
    // every case already types capitals.
    EXPECT_EQ(control<QLineEdit>(screen, "Saisie_Passe")->text(), GetParam().answer.password);
}

// One message serves four refusals: a digit, the text ERROR, accented letters, and a check box
// that does not match.
const QString Forbidden = QStringLiteral("Erreur de saisie ou mot de passe interdit; recommencez !");

// The lambda names each generated test after its case, such as Cases/RefusedChangeTest.Digit/0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedChangeTest,
    ::testing::Values(
        RefusedChangeCase{
            "Digit",
            {QStringLiteral("QUELVO"), QStringLiteral("ABC1"), QStringLiteral("ABC1"), Button::Modif},
            Forbidden,
            true},
        RefusedChangeCase{
            "ErrorText",
            {QStringLiteral("QUELVO"), QStringLiteral("ERROR"), QStringLiteral("ERROR"), Button::Modif},
            Forbidden,
            true},
        RefusedChangeCase{
            "Accent",
            {QStringLiteral("QUELVO"), QStringLiteral("ÉTÉ"), QStringLiteral("ÉTÉ"), Button::Modif},
            Forbidden,
            true},
        RefusedChangeCase{
            "Mismatch",
            {QStringLiteral("QUELVO"), QStringLiteral("ABC"), QStringLiteral("ABD"), Button::Modif},
            Forbidden,
            true},
        RefusedChangeCase{
            "WrongOldPassword",
            {QStringLiteral("FAUX"), QStringLiteral("ABC"), QStringLiteral("ABC"), Button::Modif},
            QStringLiteral("Pour modifier un mot de passe, il faut connaître l'ancien !"),
            false},
        RefusedChangeCase{"NewTypedOnce",
                          {QStringLiteral("QUELVO"), QStringLiteral("ABC"), Empty, Button::Modif},
                          QStringLiteral("Vous devez saisir le nouveau mot de passe deux fois"),
                          false}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// One way of closing the password screen other than VALIDATION.
struct GivingUpCase
{
    const char *name;
    Button button;
};

class GivingUpTest : public ::testing::TestWithParam<GivingUpCase>
{
};

// Giving up exits with code 0, and before that no ini file or BANQUE.DB is created and only the
// BONJOUR sound plays.
TEST_P(GivingUpTest, EndsTheProgramWithoutWritingAnything)
{
    ProgramFixture f;
    // The right password typed, but the screen closed another way than VALIDATION.
    f.answerPassword(Answer{QStringLiteral("QUELVO"), Empty, Empty, GetParam().button});
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(f.started());
    EXPECT_EQ(f.program().exitCode(), 0);
    EXPECT_FALSE(f.iniExists());
    EXPECT_FALSE(QFile::exists(f.dataDirectory() + QStringLiteral("/BANQUE.DB")));
    EXPECT_EQ(f.sounds.names(), QStringList{QStringLiteral("BONJOUR")});
    EXPECT_TRUE(f.prompts.isEmpty());
}

// Covers the ANNULATION button, the Escape key and closing from the window manager.
INSTANTIATE_TEST_SUITE_P(Ways, GivingUpTest,
                         ::testing::Values(GivingUpCase{"Annulation", Button::Cancel},
                                           GivingUpCase{"Escape", Button::Escape},
                                           GivingUpCase{"WindowManager", Button::CloseWindow}),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace talvane
