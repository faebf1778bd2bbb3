#pragma once
// Checks of the look a user meets: a caption shown whole in its control, and
// the colours of a grab's pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

class QCalendarWidget;
class QWidget;

namespace Looks {

// The larger of the three channels' differences.
int Distance(const QColor& a, const QColor& b);
// How far the pixel of `image` (within `area`, the whole image when empty)
// nearest to `colour` is from it: 0 when the colour is shown exactly.
int Nearest(const QImage& image, const QColor& colour, const QRect& area = QRect());
// How many pixels lie within `tolerance` of `colour`.
int Count(const QImage& image, const QColor& colour, int tolerance, const QRect& area = QRect());
// Where two pictures first differ, pixel for pixel, and how ("" when they
// are the same).
std::string FirstDifference(const QImage& a, const QImage& b);

// The control shows its whole caption or text: a button's caption in the
// button's own font within its caption room, a check box's or a label's
// caption beside its box or within its width, a text box's (or an editable
// combo's) text from its first character without scrolling.
::testing::AssertionResult ShowsWhole(QWidget* w);

// A text box (or an editable combo) holds a text wider than the box: a box
// that showed it from another character than the first would hide its start.
::testing::AssertionResult Overflows(QWidget* w);
// The text box (or the editable combo's text) shows its text from its first
// character: its cursor stands before it, and painted, the box draws that
// character at the left of its text room, nothing scrolled out.
::testing::AssertionResult ShowsStart(QWidget* w);

// The head row of a calendar: the names of the week's days, from its first column.
QStringList CalendarHead(QCalendarWidget* calendar);

}  // namespace Looks
