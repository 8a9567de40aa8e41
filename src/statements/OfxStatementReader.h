#pragma once

#include "statements/StatementReading.h"

#include <QByteArray>

namespace talvane::statements {

// Reads an OFX file as banks send it: OFX 1 in SGML, with or without its "OFXHEADER:100" block, leaf tags
// closed or not, several tags on a line, entities, 8-bit text whatever its CHARSET line claims (decode()
// decides); or OFX 2 in XML. The format is "OFX".
//
// A file is read only when it is whole: one cut before its </OFX> (a download that stopped) is refused,
// and says where it stops, rather than giving part of its operations as if they were all. An export with
// no operation is read: no line, and its balance.
//
// Each bank statement (STMTRS) gives its account's key, "BANKID ACCTID" (the bank's code, one space, the
// account number: "30004 00012345678"), or the account number alone when the file gives no bank code; no
// key when the file leaves the account number empty. Its closing balance is its LEDGERBAL at DTASOF; OFX
// states no opening balance. The operations of a card's section (CCSTMTRS) are only counted in `skipped`:
// a deferred card's spending reaches the checking account as one monthly line, which the bank's section
// already holds. A card section's account is not among `accountKeys`.
//
// Each operation: its line in the file is the line of its <STMTTRN>; the booking is the day DTPOSTED
// writes (its first eight digits, never shifted by a time zone); the card's day is DTUSER when it differs,
// else the day a "130722 CB****6516" name writes, else the label's (cardDateFromLabel); the value date is
// DTAVAIL; the label is NAME followed by MEMO when NAME is only a masked card, is empty, or MEMO says more
// ("." says nothing; a MEMO that starts with the whole NAME replaces it); the cheque number is CHECKNUM
// only on a cheque (TRNTYPE CHECK, or NAME starting with CHEQUE or CHQ) and when it is all digits, since
// some banks put their own references there on every line; else a "CHEQUE N° 1234567" in NAME. The
// currency is the statement's CURDEF. An operation whose date or amount does not read is rejected with its
// line and why.
StatementReading readOfxStatement(const QByteArray &bytes);

} // namespace talvane::statements
