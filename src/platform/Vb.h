#pragma once
// The few runtime rules of the original language that the program's
// behaviour depends on (PORTING: Trim strips blanks only, Val reads a
// leading number, banker's rounding, per-character upper case).
#include <QColor>
#include <QString>

namespace Vb {
QString Trim(const QString& s);   // removes U+0020 only, both ends
QString LTrim(const QString& s);
QString RTrim(const QString& s);
double Val(const QString& s);     // leading number; "12abc" -> 12, "1 2" -> 12, "" -> 0
long long CLng(double d);         // banker's rounding
QString UCase(const QString& s);  // per character: "ß" stays one character
QString LCase(const QString& s);
QString Right(const QString& s, int n);
QString Left(const QString& s, int n);
// Right$("0000" & n, 4)
inline QString Last4Digits(const QString& n) { return Right(QStringLiteral("0000") + n, 4); }
}  // namespace Vb

namespace Units {
// 1440 twips per inch, 15 per pixel at 96 dpi.
constexpr int px(int twips) { return (twips + 7) / 15; }
constexpr int twips(int px) { return px * 15; }
// A colour given as a decimal &H00BBGGRR number: red + 256*green + 65536*blue.
QColor bgr(long long decimal);
QColor bgr(const QString& decimalText);  // invalid colour when the text is no number
long long toBgr(const QColor& c);
}  // namespace Units
