/*
 * Escapes text for the HTML reports and builds one table row at a time, with CR LF between the
 * parts.
 */
#include "core/HtmlRows.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

QString HtmlEscape(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        default: r += c;
        }
    }
    return r;
}

QString BuildHtmlTableRow(const QStringList& values) {
    QString r = kCrLf + QStringLiteral("  <tr>");
    // {"a<b", ""} gives cells "a&lt;b" and an empty one. An empty list gives a row with no cells.
    for (const QString& v : values) r += kCrLf + QStringLiteral("    <td>") + HtmlEscape(v) + QStringLiteral("</td>");
    r += kCrLf + QStringLiteral("  </tr>") + kCrLf;
    return r;
}
