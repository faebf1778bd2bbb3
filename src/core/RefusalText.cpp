#include "core/RefusalText.h"

QString RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::None: return QString();
    case Refusal::Busy: return QStringLiteral("database sedang dipakai komputer lain");
    case Refusal::DiskFull: return QStringLiteral("disk penuh");
    case Refusal::ReadOnly: return QStringLiteral("database tidak dapat ditulis");
    case Refusal::FileGone: return QStringLiteral("file database sudah dihapus atau diganti");
    default: return QStringLiteral("perubahan tidak dapat disimpan");
    }
}
