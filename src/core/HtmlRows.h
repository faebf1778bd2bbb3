#pragma once
// The rows of the HTML reports and the escaping of their text.
#include <QString>
#include <QStringList>

// Escapes & < > " for HTML text.
QString HtmlEscape(const QString& s);
// One table row: CR LF "  <tr>", per value CR LF "    <td>" value "</td>",
// CR LF "  </tr>" CR LF. Values are escaped, and an empty value keeps its
// cell as <td></td> so the columns stay in place.
QString BuildHtmlTableRow(const QStringList& values);
