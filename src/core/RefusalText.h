#pragma once
// Why the database file did not take a write, in the words the messages use:
// one text for each kind of refusal of the unit of work (platform/WriteUnit).
#include <QString>

#include "platform/WriteUnit.h"

// "database sedang dipakai komputer lain", "disk penuh", ...; a refusal of
// no other kind gives "perubahan tidak dapat disimpan". Empty for None.
QString RefusalText(Refusal refusal);
