/*
 * now() gives the fixed moment when one is set, moving it on by the step after each read;
 * otherwise the system time cut to whole seconds. The fixed moment and step live in function
 * statics.
 */
#include "platform/Clock.h"

namespace Clock {
namespace {
QDateTime& fixed() {
    static QDateTime d;
    return d;
}
qint64& step() {
    static qint64 s = 0;
    return s;
}
}  // namespace

QDateTime now() {
    if (fixed().isValid()) {
        const QDateTime d = fixed();
        fixed() = d.addMSecs(step());
        return d;
    }
    QDateTime d = QDateTime::currentDateTime();
    d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
    return d;
}
void set(const QDateTime& dt) { fixed() = dt; }
void advance(qint64 msecs) {
    if (fixed().isValid()) fixed() = fixed().addMSecs(msecs);
}
void advanceOnEachRead(qint64 msecs) { step() = msecs; }
void reset() {
    fixed() = QDateTime();
    step() = 0;
}
bool isSet() { return fixed().isValid(); }
}  // namespace Clock
