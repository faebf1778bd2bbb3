#include "platform/Clock.h"

namespace Clock {
namespace {
QDateTime& fixed() {
    static QDateTime d;
    return d;
}
}  // namespace

QDateTime now() {
    if (fixed().isValid()) return fixed();
    QDateTime d = QDateTime::currentDateTime();
    d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
    return d;
}
void set(const QDateTime& dt) { fixed() = dt; }
void advance(qint64 msecs) {
    if (fixed().isValid()) fixed() = fixed().addMSecs(msecs);
}
void reset() { fixed() = QDateTime(); }
bool isSet() { return fixed().isValid(); }
}  // namespace Clock
