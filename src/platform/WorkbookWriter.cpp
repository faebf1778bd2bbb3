#include "platform/WorkbookWriter.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr int kMaxCellChars = 32767;  // code points, as the sheet counts them
constexpr double kMaxWidth = 255;

// The widest line of a text, in characters (a pair of surrogates is one).
int shownLength(const QString& text) {
    int longest = 0;
    int n = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            longest = std::max(longest, n);
            n = 0;
        } else if (!c.isLowSurrogate()) {
            ++n;
        }
    }
    return std::max(longest, n);
}

// The characters (code points) of a text, as the sheet counts them.
qsizetype codePoints(const QString& text) {
    qsizetype points = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate()) ++points;
    return points;
}

QString cellName(int row, int col) {
    QString name;
    for (int c = col; c > 0; c = (c - 1) / 26) name.prepend(QChar(QLatin1Char('A').unicode() + (c - 1) % 26));
    return name + QString::number(row);
}

// A text that already reads like an escaped character ("_x0041_") keeps its
// underscore as "_x005F_", so a reader does not turn it into that character.
QString protectEscapes(const QString& text) {
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive)) return text;
    static const QRegularExpression pattern(QStringLiteral("_(?=[xX][0-9A-Fa-f]{4}_)"));
    QString out = text;
    return out.replace(pattern, QStringLiteral("_x005F_"));
}

}  // namespace

struct WorkbookWriter::Impl {
    struct Cell {
        QByteArray utf8;      // a text cell
        bool isDate = false;  // a date-time cell
        bool dateOnly = false;
        lxw_datetime dt{};
    };
    enum Kind { Text = 0, Date = 1, DateTime = 2 };

    QTemporaryDir tmp;
    QByteArray tmpDir;
    QString tmpFile;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    lxw_format* formats[2][3] = {};  // [caption][kind]
    QString failure;                 // why nothing can be written
    QString refused;                 // the first cell that could not be written: save() fails with it

    int row = 0;  // the row being written (from 1); 0 before the first
    std::map<int, Cell> cells;
    int captionRow = 0, captionFirst = 0, captionLast = 0;
    bool captionDone = false;
    bool fit = true;
    bool closed = false;
    std::vector<int> widths;  // per column (from 0): longest shown text

    explicit Impl(const QString& sheetName) {
        if (!tmp.isValid()) {
            failure = QStringLiteral("no temporary folder: %1").arg(tmp.errorString());
            return;
        }
        tmpDir = QFile::encodeName(tmp.path());
        tmpFile = tmp.filePath(QStringLiteral("workbook.xlsx"));
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpDir.data();
        wb = workbook_new_opt(QFile::encodeName(tmpFile).constData(), &options);
        if (!wb) {
            failure = QStringLiteral("the workbook cannot be made");
            return;
        }
        const QByteArray name = sheetName.toUtf8();
        const bool valid = !name.isEmpty() && workbook_validate_sheet_name(wb, name.constData()) == LXW_NO_ERROR;
        ws = workbook_add_worksheet(wb, valid ? name.constData() : nullptr);
        if (!ws) failure = QStringLiteral("the sheet cannot be made");
    }

    ~Impl() {
        if (wb && !closed) workbook_close(wb);  // into the temporary folder, removed with it
    }

    bool writable(int r, int c) const {
        return failure.isEmpty() && !closed && r >= 1 && r <= kMaxRows && c >= 1 && c <= kMaxCols && r >= row;
    }

    lxw_format* format(bool caption, Kind kind) {
        lxw_format*& f = formats[caption ? 1 : 0][kind];
        if (!f) {
            f = workbook_add_format(wb);
            if (caption) {
                format_set_bold(f);
                format_set_font_color(f, LXW_COLOR_BLUE);  // colour 5 of the default palette
            }
            if (kind == Date) format_set_num_format(f, "m/d/yyyy");
            if (kind == DateTime) format_set_num_format(f, "m/d/yyyy h:mm");
        }
        return f;
    }

    void note(int col, int length) {
        if (static_cast<int>(widths.size()) < col) widths.resize(col, 0);
        widths[col - 1] = std::max(widths[col - 1], length);
    }

    // Moves on to row r: the row being written goes to the sheet, and a
    // caption row passed over without cells gets its formatted blanks.
    void startRow(int r) {
        if (r == row) return;
        flush();
        if (!captionDone && captionRow > row && captionRow < r) writeCaptionBlanks(captionRow, {});
        row = r;
    }

    // Every cell's write is checked: the first that fails is kept, and
    // save() reports it instead of leaving the cell out in silence.
    void check(lxw_error rc, int r, int c) {
        if (rc != LXW_NO_ERROR && refused.isEmpty())
            refused = QStringLiteral("cell %1 cannot be written: %2").arg(cellName(r, c), QString::fromUtf8(lxw_strerror(rc)));
    }

    void flush() {
        if (row == 0) return;
        const bool captionHere = !captionDone && row == captionRow;
        for (const auto& [col, cell] : cells) {
            const bool caption = captionHere && col >= captionFirst && col <= captionLast;
            if (cell.isDate) {
                lxw_datetime dt = cell.dt;
                check(worksheet_write_datetime(ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1),
                                               &dt, format(caption, cell.dateOnly ? Date : DateTime)),
                      row, col);
            } else {
                check(worksheet_write_string(ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1),
                                             cell.utf8.constData(), caption ? format(true, Text) : nullptr),
                      row, col);
            }
        }
        if (captionHere) writeCaptionBlanks(row, cells);
        cells.clear();
    }

    void writeCaptionBlanks(int r, const std::map<int, Cell>& written) {
        for (int c = captionFirst; c <= captionLast; ++c)
            if (!written.count(c))
                check(worksheet_write_blank(ws, static_cast<lxw_row_t>(r - 1), static_cast<lxw_col_t>(c - 1),
                                            format(true, Text)),
                      r, c);
        captionDone = true;
    }
};

WorkbookWriter::WorkbookWriter(const QString& sheetName) : d_(std::make_unique<Impl>(sheetName)) {}

WorkbookWriter::~WorkbookWriter() = default;

bool WorkbookWriter::setText(int row, int col, const QString& text) {
    if (!d_->writable(row, col)) return false;
    d_->startRow(row);
    if (text.isEmpty()) {
        d_->cells.erase(col);
        return true;
    }
    if (codePoints(text) > kMaxCellChars) {
        // Never cut in silence: the cell is refused and save() says which.
        if (d_->refused.isEmpty())
            d_->refused = QStringLiteral("cell %1 holds %2 characters, more than the 32,767 a cell can hold")
                              .arg(cellName(row, col))
                              .arg(codePoints(text));
        d_->cells.erase(col);
        return false;
    }
    Impl::Cell cell;
    cell.utf8 = protectEscapes(text).toUtf8();
    d_->cells[col] = std::move(cell);
    d_->note(col, shownLength(text));
    return true;
}

bool WorkbookWriter::setDateTime(int row, int col, const QDateTime& value) {
    if (!d_->writable(row, col)) return false;
    d_->startRow(row);
    if (!value.isValid()) {
        d_->cells.erase(col);
        return true;
    }
    Impl::Cell cell;
    cell.isDate = true;
    const QDate date = value.date();
    const QTime time = value.time();
    cell.dateOnly = time == QTime(0, 0);
    cell.dt.year = date.year();
    cell.dt.month = static_cast<uint8_t>(date.month());
    cell.dt.day = static_cast<uint8_t>(date.day());
    cell.dt.hour = static_cast<uint8_t>(time.hour());
    cell.dt.min = static_cast<uint8_t>(time.minute());
    cell.dt.sec = time.second() + time.msec() / 1000.0;
    d_->cells[col] = cell;
    // "12/31/2024" or "12/31/2024 23:59" as the sheet shows it
    d_->note(col, cell.dateOnly ? 10 : 16);
    return true;
}

bool WorkbookWriter::setCaptionRow(int row, int firstCol, int lastCol) {
    if (!d_->writable(row, std::max(firstCol, 1)) || firstCol < 1 || lastCol < firstCol || lastCol > kMaxCols)
        return false;
    d_->captionRow = row;
    d_->captionFirst = firstCol;
    d_->captionLast = lastCol;
    d_->captionDone = false;
    return true;
}

void WorkbookWriter::setFitColumns(bool on) { d_->fit = on; }

bool WorkbookWriter::save(const QString& path, QString* error) {
    QString dummy;
    if (!error) error = &dummy;
    // A failed save leaves no empty file behind that NewExportPath claimed.
    auto fail = [&](const QString& why) {
        if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0) QFile::remove(path);
        *error = why;
        return false;
    };
    if (!d_->failure.isEmpty()) return fail(d_->failure);
    if (d_->closed) return fail(QStringLiteral("the workbook was saved already"));
    d_->flush();
    if (!d_->captionDone && d_->captionRow > d_->row) d_->writeCaptionBlanks(d_->captionRow, {});
    if (d_->fit) {
        for (int c = 0; c < static_cast<int>(d_->widths.size()); ++c) {
            if (d_->widths[c] == 0) continue;
            const double width = std::min(kMaxWidth, std::ceil(d_->widths[c] * 1.1) + 1);
            d_->check(worksheet_set_column(d_->ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr),
                      1, c + 1);
        }
    }
    if (!d_->refused.isEmpty()) {
        d_->closed = true;
        workbook_close(d_->wb);  // into the temporary folder, removed with it
        d_->wb = nullptr;
        return fail(d_->refused);
    }
    d_->closed = true;
    const lxw_error rc = workbook_close(d_->wb);
    d_->wb = nullptr;
    if (rc != LXW_NO_ERROR)
        return fail(QStringLiteral("the workbook cannot be written: %1").arg(QString::fromUtf8(lxw_strerror(rc))));
    if (QFile::exists(path) && !QFile::remove(path)) return fail(QStringLiteral("cannot replace %1").arg(path));
    if (!QFile::rename(d_->tmpFile, path) && !QFile::copy(d_->tmpFile, path))
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

QString NewExportPath(const QString& baseName) {
    const QString dir = ProgramFolder::file(QStringLiteral("xls"));
    QDir().mkpath(dir);
    const QString stem = dir + QLatin1Char('/') + baseName + QLatin1Char('-') +
                         Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QStringLiteral(".xlsx");
    for (int n = 2; n < 10000; ++n) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!f.exists()) return path;  // the folder cannot be written: save() says so
        path = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".xlsx");
    }
    return path;
}
