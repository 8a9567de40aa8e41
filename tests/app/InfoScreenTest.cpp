/*
 * Checks the information screen of a freshly built program: the exact text of each label, the
 * window title, the return button and the status line, then the three number boxes. Each box
 * carries a capitals validator with a typing limit of fourteen and is the buddy of its caption
 * label. Typed text is upper-cased, capped and passed on to the session model. Text that the model
 * puts in is shown whole and can only be shortened.
 */
#include "app/Program.h"
#include "core/ShellTexts.h"
#include "session/EnvironmentModels.h"
#include "support/Controls.h"
#include "support/ProgramFixture.h"
#include "ui/shell/TInfos.h"
#include "ui/widgets/CapitalsValidator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace talvane {
namespace {

class InfoScreenTest : public ::testing::Test
{
protected:
    // Taken from the program the fixture built, so each test sees the screen as it stands right
    // after construction.
    TInfos &screen() { return m_program.infoScreen(); }
    QLineEdit *box(const char *name) { return control<QLineEdit>(screen(), name); }

    // Declared before m_program so that the fixture already exists when build() runs, since
    // members are initialised in declaration order.
    ProgramFixture m_fixture;
    Program &m_program = m_fixture.build();
};

TEST_F(InfoScreenTest, ShowsItsTextsExactly)
{
    // Object name of each label and its exact text; the texts hold accented letters, so they are
    // compared after UTF-8 decoding.
    const std::pair<const char *, const char *> texts[] = {
        {"LabEuro", "L'EURO en question..."},
        {"LabEuroFixee", "La valeur de l'Euro a été fixée le 01 Janvier 1999: "},
        {"LabEuroValeur", " 1 EURO = 6,55957 FRANCS "},
        {"LabFranc", "Le Franc reste utilisable jusqu'au 01 Janvier 2002."},
        {"LabCheques", "Tout Savoir sur les Chèques"},
        {"LabValidite1", "Les chèques bancaires sont valables pendant"},
        {"LabDuree1", "1 An et 8 Jours"},
        {"LabValidite2", "sauf les lettres chèques qui ne le sont que pendant"},
        {"LabDuree2", "2 Mois"},
        {"LabValidite3", ", et seulement"},
        {"LabDuree3", "8 Jours"},
        {"LabValidite4", "pour les chèques certifiés."},
        {"LabCertifie",
         " Vous pouvez obtenir un CHEQUE CERTIFIE auprès de votre banque qui bloquera le montant "
         "de ce chèque sur votre compte pendant 8 jours."},
        {"LabTelephones", "Numéros de Téléphone Utiles"},
        {"LabCarte",
         "Perte de carte bancaire: Appelez ce numéro et donnez les 16 chiffres de votre carte..."},
        {"LabChequier",
         "Perte de chéquier: L'Inter Départemental Chèque Assistance (IDCA) peut prendre le relais "
         "jusqu'à l'ouverture de votre agence..."},
    };
    for (const auto &[name, text] : texts) {
        auto *label = control<QLabel>(screen(), name);
        // Streaming the name makes a failure say which label differs.
        EXPECT_EQ(label->text(), QString::fromUtf8(text)) << name;
    }
    EXPECT_EQ(screen().windowTitle(), QStringLiteral("Infos"));
    EXPECT_EQ(control<QPushButton>(screen(), "BtRetour")->text(), QStringLiteral("Retour"));
    // Before any pointer or focus movement, the status line shows the shared title line.
    EXPECT_EQ(control<QStatusBar>(screen(), "StatusBar")->currentMessage(), shell::titleLine());
}

TEST_F(InfoScreenTest, NumberBoxesAreCaptionedAndShowTheDefaultsBeforeTheStart)
{
    // Box name, the label expected to have it as buddy, and the text the box shows straight after
    // build.
    const std::tuple<const char *, const char *, const char *> boxes[] = {
        {"EdNum1", "LabParis", "01 42 77 11 90"},
        {"EdNum2", "LabProvince", "02 54 42 12 12"},
        {"EdNum3", "LabParisProvince", "01 42 41 22 22"}};
    for (const auto &[name, labelName, number] : boxes) {
        QLineEdit *numberBox = box(name);
        EXPECT_EQ(numberBox->text(), QString::fromLatin1(number));
        // qobject_cast yields null when the box has no validator or one of another type; the
        // ASSERT ends the test before the pointer is used.
        auto *validator = qobject_cast<const CapitalsValidator *>(numberBox->validator());
        ASSERT_NE(validator, nullptr) << name;
        EXPECT_EQ(validator->typingLimit(), 14);
        EXPECT_EQ(control<QLabel>(screen(), labelName)->buddy(), numberBox);
    }
    EXPECT_EQ(control<QLabel>(screen(), "LabParisProvince")->text(), QStringLiteral("Paris ou Province"));
}

TEST_F(InfoScreenTest, TypingForcesCapitalsAndReachesTheModel)
{
    QLineEdit *number = box("EdNum2");
    // Emptied first so that the fourteen-character limit counts from nothing.
    number->clear();
    QTest::keyClicks(number, QStringLiteral("sos amitie 0800 123 456"));
    // Trace: of the 23 typed characters each one is upper-cased, and every key from the fifteenth
    // on is refused.
    EXPECT_EQ(number->text(), QStringLiteral("SOS AMITIE 080")); // fourteen characters at most
    // EdNum2 is read back from slot 1 of the model; the next test shows EdNum1 at slot 0 and
    // EdNum3 at slot 2.
    EXPECT_EQ(m_program.models().sosNumber(1), QStringLiteral("SOS AMITIE 080"));
}

TEST_F(InfoScreenTest, NumbersLoadedIntoTheModelAreShownUncut)
{
    // Text put there by the program is never cut to the typing limit.
    m_program.models().setSosNumbers(
        {QStringLiteral("0800 000 000 000 000"), QStringLiteral("112"), QStringLiteral("17")});
    // Twenty characters, over the typing limit, are shown whole.
    EXPECT_EQ(box("EdNum1")->text(), QStringLiteral("0800 000 000 000 000"));
    EXPECT_EQ(box("EdNum3")->text(), QStringLiteral("17"));

    // Such a text can be shortened, not lengthened.
    QLineEdit *number = box("EdNum1");
    // Puts the cursor after the last character without selecting anything, so Backspace removes
    // only that character.
    number->end(false);
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), QStringLiteral("0800 000 000 000 00"));
    // At nineteen characters the text is still over fourteen, so the validator refuses the added
    // digit.
    QTest::keyClicks(number, QStringLiteral("9"));
    EXPECT_EQ(number->text(), QStringLiteral("0800 000 000 000 00"));
    // The shortened text still reaches the model in slot 0.
    EXPECT_EQ(m_program.models().sosNumber(0), QStringLiteral("0800 000 000 000 00"));
}

} // namespace
} // namespace talvane
