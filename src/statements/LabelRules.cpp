/*
 * Reduces bank labels to a comparable form and reads a card payment's day out of a label. Both
 * functions first strip accents and upper-case the text, so their patterns are written in
 * upper-case ASCII. normalisedLabel's result goes into fingerprint keys, so changing what it
 * removes changes every fingerprint.
 */
#include "statements/LabelRules.h"

#include <QRegularExpression>
#include <algorithm>

namespace talvane::statements {

namespace {

QString withoutAccents(const QString &text)
{
    // Most labels are plain ASCII: nothing to decompose.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    QString result;
    // Form D splits an accented letter into its base and a combining mark, and the marks are then
    // dropped: "é" becomes "e".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    }
    return result;
}

int yearOf(const QString &digits)
{
    const int year = digits.toInt();
    // Two-digit years pivot at 70: "69" gives 2069 and "70" gives 1970. Any other length is taken
    // as written.
    if (digits.size() == 2)
        return year >= 70 ? 1900 + year : 2000 + year;
    return year;
}

} // namespace

QString normalisedLabel(const QString &label)
{
    QString text = withoutAccents(label).toUpper();
    static const QRegularExpression removed[] = {
        // Masked card numbers.
        QRegularExpression(QStringLiteral("CB\\*+\\d{4}")),
        QRegularExpression(QStringLiteral("\\bX\\d{4}\\b")),
        QRegularExpression(QStringLiteral("\\b\\d{4}X+\\d{4}\\b")),
        QRegularExpression(QStringLiteral("\\bCARTE N(?:O|UMERO) *\\d+")),
        // Times and the card's day.
        QRegularExpression(QStringLiteral("\\b\\d{2}H\\d{2}\\b")),
        QRegularExpression(QStringLiteral("\\b\\d{2}[/.]\\d{2}(?:[/.]\\d{2,4})?\\b")),
        QRegularExpression(QStringLiteral("(?<=\\bFACTURE CARTE DU )\\d{6}\\b")),
        QRegularExpression(QStringLiteral("(?<=\\bFACT )\\d{6}\\b")),
        QRegularExpression(QStringLiteral("(?<=\\bPAIEMENT CB )\\d{4}\\b")),
    };
    // Every part removed holds a digit: a label without one is left as it is, and most are.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
        // Worked example: "Paiement CB 1203 Boulangerie" is upper-cased and loses the "1203" after
        // "PAIEMENT CB ". simplified() then collapses the double space, giving "PAIEMENT CB
        // BOULANGERIE".
        for (const QRegularExpression &pattern : removed)
            text.remove(pattern);
    }
    return text.simplified();
}

QDate cardDateFromLabel(const QString &label, QDate booking)
{
    const QString text = withoutAccents(label).toUpper();
    struct Pattern
    {
        QRegularExpression expression;
        bool yearGiven;
    };
    static const Pattern patterns[] = {
        {QRegularExpression(QStringLiteral("\\bFACTURE CARTE DU (\\d{2})(\\d{2})(\\d{2})\\b")), true},
        {QRegularExpression(QStringLiteral("\\bFACT (\\d{2})(\\d{2})(\\d{2})\\b")), true},
        {QRegularExpression(QStringLiteral("\\bPAIEMENT CB (\\d{2})(\\d{2})\\b")), false},
        {QRegularExpression(
             QStringLiteral("\\b(?:CARTE|CB)\\b.*?\\b(\\d{2})[/.](\\d{2})(?:[/.](\\d{2}|\\d{4}))?\\b")),
         false},
    };
    // The first pattern that matches wins, even when its numbers make an invalid date, which is
    // then returned as it is.
    for (const Pattern &pattern : patterns) {
        const QRegularExpressionMatch match = pattern.expression.match(text);
        if (!match.hasMatch())
            continue;
        const int day = match.captured(1).toInt();
        const int month = match.captured(2).toInt();
        const QString year = match.captured(3);
        // A year found in the label is used as written, whatever the booking day.
        if (!year.isEmpty())
            return QDate(yearOf(year), month, day);
        if (!booking.isValid())
            return {};
        // Without a year in the label, the booking's year is assumed. A card day later than the
        // booking, such as a December day on a January booking, is moved to the year before.
        QDate date(booking.year(), month, day);
        // A payment of late December booked in January.
        if (date.isValid() && date > booking)
            date = QDate(booking.year() - 1, month, day);
        return date;
    }
    return {};
}

} // namespace talvane::statements
