#pragma once
// Now, Date and Time of the program. Read it once per action. Tests set it.
#include <QDateTime>

namespace Clock {
QDateTime now();               // local date and time, to the second
inline QDate today() { return now().date(); }
void set(const QDateTime& dt);  // test seam: a fixed moment
void advance(qint64 msecs);     // test seam: move the fixed moment on
// test seam: every now() moves the fixed moment on by msecs after reading it
// (0: never), so that an action reading the clock twice is seen to.
void advanceOnEachRead(qint64 msecs);
void reset();                   // back to the system clock
bool isSet();
}
