#pragma once

#include "core/AccountsForm.h"

#include <QList>
#include <QString>

namespace talvane::accountChecks {

// The checks the accounts screen makes on its boxes, before anything is removed or stored. Slots are
// numbered 1 to 10.

// A name the book can hold: not empty, and not the text the settings file reads for a missing key (the
// slot would be read back as free).
bool isUsableName(const QString &name);

// An opening balance the balance rules can read: a number in the program's number format.
bool isOpeningBalance(const QString &text);

// Every slot k left empty while slot k + 1 holds a name: no free slot may stand before a used one.
QList<int> gapsBeforeUsedSlots(const AccountsForm::Texts &names);

// Whether two slots hold the same non-empty name.
bool hasDuplicateNames(const AccountsForm::Texts &names);

} // namespace talvane::accountChecks
