#pragma once

#include "statements/StatementReading.h"

#include <QByteArray>

namespace talvane::statements {

// Reads a CFONB 120 account statement, the fixed-width records French banks send to businesses: "01" the
// balance a statement starts from, "04" an operation, "05" a complement of the operation before it (its
// "LIB" text is added to that operation's label; other complements are not read), "07" the new balance.
// Several statements (accounts or days) may follow each other.
//
// Records are 120 characters, one per line ("\r\n" or "\n"), or all in one run without line ends (then
// cut every 120 characters and numbered from 1 in that order). A line that some tool cut short of its
// trailing spaces is padded back, provided it still holds the record's last field that is never blank
// (the amount of 01, 04 and 07; the qualifier of 05); any other length is rejected, named by its line.
//
// Each line belongs to an account whose key is the bank code, the branch code and the account number
// separated by one space, as they stand in the record: "30002 00550 0000157841Z". Amounts honour the
// record's number of decimals (0 for the Pacific franc; 2 when left blank) and come out in hundredths of
// their currency; an amount whose decimals beyond the second are not zeros is rejected, never rounded. Dates
// are DDMMYY, a year from 70 on in the 1900s. An operation's type is its interbank operation code ("01"...),
// its bank id the reference at the end of the record, when stated.
//
// Each statement is checked: its opening balance plus its operations must give its closing balance; when
// they do not, the "07" record is rejected with the figures, so that the user sees it before importing
// (its balance is still reported). Unknown record codes are rejected with their line. A file in which
// no record has both a known code and a fitting length is refused as not being CFONB 120, and so is an
// empty file.
StatementReading readCfonbStatement(const QByteArray &bytes);

} // namespace talvane::statements
