/*
 * Maps each refusal kind of a unit of work to the Indonesian phrase the messages use.
 */
#include "core/RefusalText.h"

QString RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::Busy: return QStringLiteral("database sedang dipakai komputer lain");
    case Refusal::DiskFull: return QStringLiteral("disk penuh");
    case Refusal::ReadOnly: return QStringLiteral("file database tidak dapat ditulis");
    case Refusal::FileGone: return QStringLiteral("file database sudah dihapus atau diganti");
    case Refusal::TooLong: return QStringLiteral("isian terlalu panjang");
    // Every kind not listed gets empty text, including None and Other, so the caller supplies its
    // own words.
    default: return QString();
    }
}
