#include "families/ListExport.h"

#include "core/Globals.h"
#include "core/HtmlRows.h"
#include "core/IndonesianDate.h"
#include "core/OpenWithShell.h"
#include "core/TextFiles.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Vb.h"
#include "platform/WorkbookWriter.h"

#include <QDir>

namespace ListExport {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Said once per export that could not write its file; nothing is opened then.
void reportNotWritten(const QString& path, const QString& reason) {
    QString text = QStringLiteral("Eksport gagal, file tidak dapat ditulis:") + kCrLf + path;
    if (!reason.isEmpty()) text += kCrLf + reason;
    MessageBox::show(text, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
}

// Columns A to Z carry the caption row's format, as far as the sheet has them.
constexpr int kCaptionLastColumn = 26;
}  // namespace

QString ExportWorkbook(const Workbook& workbook) {
    WorkbookWriter wb;
    int row = 1;
    for (const QString& line : workbook.leadRows) wb.setText(row++, 1, line);
    const int captionRow = row;
    wb.setCaptionRow(captionRow, 1, kCaptionLastColumn);
    for (int c = 0; c < workbook.captions.size(); ++c) wb.setText(captionRow, c + 1, workbook.captions[c]);
    for (const QVariantList& values : workbook.rows) {
        ++row;
        for (int c = 0; c < values.size(); ++c) {
            const QVariant& v = values[c];
            if (v.isNull()) continue;
            switch (v.typeId()) {
            case QMetaType::QDateTime: wb.setDateTime(row, c + 1, v.toDateTime()); break;
            case QMetaType::QDate: wb.setDateTime(row, c + 1, v.toDate().startOfDay()); break;
            default: wb.setText(row, c + 1, v.toString()); break;
            }
        }
    }
    wb.setFitColumns(workbook.fitColumns);

    const QString path = NewExportPath(workbook.name);
    QString error;
    if (path.isEmpty() || !wb.save(path, &error)) {
        reportNotWritten(path.isEmpty() ? ProgramFolder::file(QStringLiteral("xls")) : path, error);
        return {};
    }
    OpenWrittenFile(path);
    return path;
}

std::vector<QVariantList> RowsOf(const RecordSet& records, const QStringList& columns) {
    std::vector<int> index;
    index.reserve(columns.size());
    for (const QString& c : columns) index.push_back(records.columnIndex(c));
    std::vector<QVariantList> rows;
    rows.reserve(records.rows.size());
    for (const QVariantList& r : records.rows) {
        QVariantList out;
        out.reserve(columns.size());
        for (int i : index) out << (i >= 0 && i < r.size() ? r[i] : QVariant());
        rows.push_back(std::move(out));
    }
    return rows;
}

QString StampAndFilters(const std::vector<Filter>& filters) {
    QString s = FormatIndonesianDateTime(Clock::now());
    for (const Filter& f : filters) s += QStringLiteral("   ") + f.label + QLatin1Char(':') + f.text;
    return s;
}

QString AttendanceStamp(const QString& lineStart, const std::vector<Filter>& filters) {
    QString s = QStringLiteral("Tanggal Cetak: ") + FormatIndonesianDateTime(Clock::now()) + kCrLf + lineStart;
    for (const Filter& f : filters) s += QStringLiteral("  ") + f.label + QLatin1Char(':') + f.text;
    return s;
}

QString ReportText(const HtmlReport& report) {
    QString t;
    t += kCrLf + QStringLiteral("<strong>") + HtmlEscape(Vb::UCase(ReportHeader1)) + QStringLiteral("</strong>");
    t += kCrLf + QStringLiteral("<br>") + HtmlEscape(ReportHeader2);
    t += kCrLf + QStringLiteral("<br>") + HtmlEscape(ReportHeader3);
    t += kCrLf + QStringLiteral("<br>");
    t += kCrLf + QStringLiteral("<br>");
    t += kCrLf + QStringLiteral("<strong>") + HtmlEscape(report.title) + QStringLiteral("</strong>");
    t += kCrLf + QStringLiteral("<br>");
    t += kCrLf + QStringLiteral("<pre>");
    t += kCrLf + HtmlEscape(report.info);
    t += kCrLf + QStringLiteral("</pre>");
    if (report.emptyPreBlock) {
        t += kCrLf + QStringLiteral("<pre>");
        t += kCrLf;
        t += kCrLf + QStringLiteral("</pre>");
    }
    t += kCrLf + QStringLiteral("<hr>");
    t += kCrLf + QStringLiteral("<table>");
    for (const QStringList& row : report.rows) t += kCrLf + BuildHtmlTableRow(row);
    t += kCrLf + QStringLiteral("</table>");
    t += kCrLf + QStringLiteral("<hr>");
    return t;
}

QString ExportHtml(const HtmlReport& report) {
    const QString text = ReportText(report);
    const QString folder = ProgramFolder::file(QStringLiteral("htm"));
    const QString path = folder + QLatin1Char('/') + report.name + QStringLiteral(".htm");
    if (!QDir().mkpath(folder) || !WriteTextFile(path, text, /*byteOrderMark=*/true)) {
        reportNotWritten(path, QString());
        return {};
    }
    OpenWrittenFile(path);
    return path;
}

QString ExportSelection(const QString& name, const QStringList& captions, const RecordSet& selection,
                        const QStringList& columns) {
    Workbook wb;
    wb.name = name;
    wb.captions = captions;
    wb.rows = RowsOf(selection, columns);
    return ExportWorkbook(wb);
}

QString ExportShownRows(const QString& name, const QString& title, const std::vector<Filter>& filters,
                        std::vector<QStringList> rows) {
    HtmlReport report;
    report.name = name;
    report.title = title;
    report.info = StampAndFilters(filters);
    report.rows = std::move(rows);
    return ExportHtml(report);
}

}  // namespace ListExport
