#include "platform/Vb.h"

#include <cmath>

namespace Vb {

// Only spaces are stripped; tabs and other whitespace stay.
QString LTrim(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

double Val(const QString& in) {
    QString s;
    s.reserve(in.size());
    // Spaces, tabs, CR and LF are dropped anywhere, so "- 3" reads as -3.
    for (QChar c : in)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    int i = 0;
    const int n = s.size();
    auto digit = [&](int k) { return k < n && s[k].unicode() >= '0' && s[k].unicode() <= '9'; };
    QString num;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) num += s[i++];
    while (digit(i)) num += s[i++];
    if (i < n && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (digit(i)) num += s[i++];
    }
    bool hasDigits = false;
    for (QChar c : num)
        if (c.isDigit()) hasDigits = true;
    // A sign or point without digits, as in "-." or "abc", gives 0.
    if (!hasDigits) return 0.0;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) exp += s[j++];
        // The exponent counts only with a digit after it: "2e" gives 2, "2e3" gives 2000.
        if (digit(j)) {
            while (digit(j)) exp += s[j++];
            num += exp;
        }
    }
    return num.toDouble();
}

// Under the default rounding mode ties go to even: 2.5 gives 2, 3.5 gives 4.
long long CLng(double d) { return static_cast<long long>(std::nearbyint(d)); }

QString UCase(const QString& s) {
    QString r = s;
    // Each QChar on its own, so the length never changes.
    for (auto& c : r) c = c.toUpper();
    return r;
}

QString LCase(const QString& s) {
    QString r = s;
    for (auto& c : r) c = c.toLower();
    return r;
}

QString Right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }
QString Left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }

}  // namespace Vb

namespace Units {
QColor bgr(long long d) {
    // Low byte red, next green, third blue; higher bits are ignored, so 65280 is pure green.
    return QColor(static_cast<int>(d & 0xFF), static_cast<int>((d >> 8) & 0xFF), static_cast<int>((d >> 16) & 0xFF));
}
QColor bgr(const QString& text) {
    bool ok = false;
    // Trims all whitespace, unlike Vb::Trim.
    const long long d = text.trimmed().toLongLong(&ok);
    if (!ok) return QColor();
    return bgr(d);
}
// QColor(0, 128, 255) gives 32768 + 16711680 = 16744448.
long long toBgr(const QColor& c) { return c.red() + 256LL * c.green() + 65536LL * c.blue(); }
}  // namespace Units
