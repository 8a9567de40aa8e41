#pragma once

#include <QByteArray>
#include <vector>

namespace talvane::statements::samples {

// Small OFX files made up after the layouts French banks send, read by the reader's tests and by the
// comparison with another OFX reader.
struct OfxSample
{
    const char *name;
    QByteArray bytes;
};

// A Banque Populaire export: the header block, CRLF, cp1252 bytes under "CHARSET:1252", leaf tags closed
// and not, a bank reference in CHECKNUM on every line, card lines named by the masked card with the
// merchant in MEMO, a cheque, a cheque deposit, the ledger and available balances.
QByteArray banquePopulaire();
// A Crédit Agricole export with no header at all: two accounts, then a deferred card's section.
QByteArray creditAgricole();
// A Banque Postale export: an indented header, several tags on each line.
QByteArray banquePostale();
// Cheque numbers written in NAME, a cheque with its CHECKNUM, a card's day in DTUSER or in the label.
QByteArray chequesAndCards();
// OFX 2 in XML, UTF-8.
QByteArray ofx2Xml();
// Entities in SGML text.
QByteArray entities();
// An export with no operation, stating its balance.
QByteArray emptyExport();
// An export with no operation whose bank leaves even the account number and the balance empty.
QByteArray emptyExportLeftBlank();

// The files above, which are whole and whose every operation reads.
std::vector<OfxSample> wholeOfxSamples();

} // namespace talvane::statements::samples
