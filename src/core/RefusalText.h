#pragma once
// Why the database file did not take a write, in the words the messages use:
// one text for each kind of refusal of the unit of work (platform/WriteUnit).
#include <QString>

#include "platform/WriteUnit.h"

// "database sedang dipakai komputer lain", "disk penuh", "file database tidak
// dapat ditulis", "file database sudah dihapus atau diganti", "isian terlalu
// panjang"; empty for a kind without words of its own (None, a refused row,
// Other): the caller then says what failed in its own words.
QString RefusalText(Refusal refusal);
