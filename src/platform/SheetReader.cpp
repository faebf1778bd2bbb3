/*
 * Reads one sheet of an Excel workbook into a header and rows of texts, each cell shown as the
 * spreadsheet's text conversion would show it. open() looks at the file's first bytes. A zip
 * package is read whole into memory and parsed part by part with libzip and a streaming XML
 * reader. An .xls file is handed by path to a separate helper program run under resource limits,
 * whose record stream XlsDecoder checks record by record. Both ways feed cells to SheetBuilder row
 * by row: it keeps the first non-empty row as the header and, when columns were asked for, only
 * those columns of later rows, counting text against fixed bounds. Every failure, running out of
 * memory included, comes back as a message in the error string.
 */
#include "platform/SheetReader.h"

#include "platform/XlsStream.h"

#include <sys/resource.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QProcess>
#include <QTime>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <utility>

namespace SheetReader {

// Compares trimmed names without letter case, so " Name " finds a header "name". The first match
// wins, and -1 comes back when none matches.
int Sheet::column(const QString& name) const {
    const QString want = name.trimmed();
    for (int i = 0; i < header.size(); ++i)
        if (header[i].trimmed().compare(want, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// When the read asked for columns, each row holds only those, in the order asked. The name is then
// looked up among the asked names, not the header. A short row or a position outside the rows
// gives the empty text.
QString Sheet::cell(int row, const QString& name) const {
    int c = -1;
    if (asked.isEmpty()) {
        c = column(name);
    } else {
        const QString want = name.trimmed();
        for (int i = 0; i < asked.size() && c < 0; ++i)
            if (asked[i].trimmed().compare(want, Qt::CaseInsensitive) == 0) c = i;
    }
    if (c < 0 || row < 0 || row >= static_cast<int>(rows.size()) || c >= rows[row].size()) return {};
    return rows[row][c];
}

// Day 0 of the 1900 system stands for a time with no date. An invalid time counts as midnight, and
// a date at midnight is shown without its time. The "AP" format gives AM or PM.
QString generalDateText(const QDate& date, const QTime& time) {
    const QTime t = time.isValid() ? time : QTime(0, 0);
    if (date == QDate(1899, 12, 30)) return t.toString(QStringLiteral("h:mm:ss AP"));  // a time alone
    if (t == QTime(0, 0)) return date.toString(QStringLiteral("M/d/yyyy"));
    return date.toString(QStringLiteral("M/d/yyyy")) + QLatin1Char(' ') + t.toString(QStringLiteral("h:mm:ss AP"));
}

namespace {

// Messages shared by several checks; the callers add the cell, item or sheet they concern.
const QString kTooLong = QStringLiteral("sebuah sel berisi lebih dari 32.767 karakter, lebih dari yang dapat ditampung sel sheet");
const QString kTooMuchText =
    QStringLiteral("sheet berisi teks lebih banyak daripada yang dapat dibaca sekaligus (lebih dari 100.000.000 karakter)");
const QString kNoMemory = QStringLiteral("memori tidak cukup untuk membaca sheet");

// Why libzip could not open a package, in the program's words.
QString zipErrorText(zip_error_t& ze) {
    // Codes that mean the same thing to a user share one message; any other code is shown by its
    // number.
    switch (zip_error_code_zip(&ze)) {
    case ZIP_ER_NOZIP: return QStringLiteral("isi file bukan arsip zip");
    case ZIP_ER_INCONS: return QStringLiteral("isi arsip zip tidak sesuai dengan daftar isinya");
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return QStringLiteral("arsip zip terpotong atau tidak dapat dibaca");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB: return QStringLiteral("data di dalam arsip zip rusak");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("cara pemampatan arsip zip tidak didukung");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("arsip zip dikunci dengan kata sandi");
    case ZIP_ER_MEMORY: return QStringLiteral("memori tidak cukup");
    default: return QStringLiteral("kesalahan zip nomor %1").arg(zip_error_code_zip(&ze));
    }
}

// Why an XML part could not be read, in the program's words, with its place.
QString xmlErrorText(const QXmlStreamReader& xml) {
    QString what;
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError: what = QStringLiteral("XML berakhir sebelum waktunya"); break;
    case QXmlStreamReader::NotWellFormedError: what = QStringLiteral("XML tidak tersusun dengan benar"); break;
    case QXmlStreamReader::UnexpectedElementError: what = QStringLiteral("XML berisi elemen yang tidak diharapkan"); break;
    default: what = QStringLiteral("XML rusak"); break;
    }
    // The line and column are where the XML reader stopped.
    return QStringLiteral("%1 (baris %2, kolom %3)").arg(what).arg(xml.lineNumber()).arg(xml.columnNumber());
}

// Catches a failed allocation at the reader's edge: a sheet too big for the
// memory there is is a refusal like any other.
template <typename F>
auto guarded(QString* error, F&& f) -> decltype(f()) {
    // Only std::bad_alloc is caught. The result after a failure is a value-initialised result of
    // f: false for bool, null for a pointer.
    try {
        return f();
    } catch (const std::bad_alloc&) {
        *error = kNoMemory;
        return {};
    }
}

// ---------------------------------------------------------------- values

// True when a text is no longer than a cell holds: 32,767 characters, a pair
// of surrogates counting as one, as the spreadsheet program counts them.
bool fitsCell(const QString& text) {
    // Two quick bounds come before any counting. Up to kMaxCellChars UTF-16 units always fits, and
    // more than twice that never can, since a character takes at most two units. In between, low
    // surrogates are not counted, so each pair counts once.
    if (text.size() <= kMaxCellChars) return true;
    if (text.size() > 2 * kMaxCellChars) return false;
    qsizetype points = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate()) ++points;
    return points <= kMaxCellChars;
}

// A number as the spreadsheet's text conversion gives it: up to 15 significant
// digits, no needless ".0", "1E-05" for small and large magnitudes.
QString numberText(double v) {
    // Non-finite values give the empty text. The 'g' form with 15 digits drops trailing zeros:
    // 2.50 gives "2.5", 0.00001 gives "1E-05" and 1e20 gives "1E+20".
    if (!std::isfinite(v)) return {};
    // Tested separately so that negative zero also gives "0".
    if (v == 0) return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

// A serial date (days since the epoch, the fraction is the time of day).
QString serialDateText(double v, bool date1904) {
    // Serials outside this range, and non-finite values, are shown as numbers.
    if (!std::isfinite(v) || v < -693593.0 || v > 2958466.0) return numberText(v);  // outside 0001..9999
    double days = std::floor(v);
    // The fraction is rounded to whole seconds, and rounding can reach a full day. For example,
    // 0.999999 of a day is 86399.91 s, which rounds to 86400 and so moves to midnight of the next
    // day.
    qint64 secs = std::llround((v - days) * 86400.0);
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    // For example, serial 45000.75 in the 1900 system is 45000 days after 30 Dec 1899, which is 15
    // Mar 2023, plus 64800 s. It gives "3/15/2023 6:00:00 PM".
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return generalDateText(base.addDays(static_cast<qint64>(days)), QTime(0, 0).addSecs(static_cast<int>(secs)));
}

// FreeXL's date texts: "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss", "hh:mm:ss"; any
// other text stays as it is.
QString isoDateText(const QString& text) {
    // The shape is chosen by length. Ten characters are a date alone, nineteen a date, a space and
    // a time, and eight a time alone, which goes through day 0 so no date is shown. For example,
    // "2024-02-29 07:05:00" gives "2/29/2024 7:05:00 AM".
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (t.size() == 10 && d.isValid()) return generalDateText(d, QTime(0, 0));
    if (t.size() == 19 && d.isValid() && t[10] == QLatin1Char(' ')) {
        const QTime time = QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"));
        if (time.isValid()) return generalDateText(d, time);
    }
    if (t.size() == 8) {
        const QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (time.isValid()) return generalDateText(QDate(1899, 12, 30), time);
    }
    // When no shape matches, the untrimmed input comes back unchanged.
    return text;
}

// True when a number format shows a date or a time: a day, month, year, hour
// or second letter outside quoted texts, escaped characters and [colour]
// sections ([h], [mm], [ss] of elapsed times count).
bool isDateFormatCode(const QString& code) {
    // For example, "0.00" and "General" contain none of these letters and are no dates, while
    // "yyyy-mm-dd" is a date. "[Red]0" is no date: the bracket is passed over because "red" is not
    // made only of h, m and s.
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            const int end = code.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote or bracket ends the scan with no date.
            if (end < 0) return false;
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // A backslash escapes the next character, and _ and * take it as a padding or fill
            // character; in each case the next character is passed over.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) return false;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            // An empty bracket is not elapsed time, while "[h]" or "[mm]" is.
            bool elapsed = !inside.isEmpty();
            for (QChar k : inside)
                if (k != QLatin1Char('h') && k != QLatin1Char('m') && k != QLatin1Char('s')) elapsed = false;
            if (elapsed) return true;
            i = end;
        } else {
            switch (c.toLower().unicode()) {
            case 'd': case 'm': case 'y': case 'h': case 's': return true;
            default: break;
            }
        }
    }
    return false;
}

// Built-in format numbers that show dates or times. readStyles uses this list only for ids the
// styles part gives no code of their own.
bool isBuiltInDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

// Texts in the package escape characters that XML cannot hold as "_xHHHH_"
// ("_x005F_" is the underscore itself).
QString decodeEscapes(const QString& s) {
    // Each "_x", four hex digits and "_" become that UTF-16 unit, so "_x0041_" gives "A". A group
    // whose four characters do not read as hex is copied as it stands.
    if (!s.contains(QLatin1String("_x"))) return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // Checking i + 6 < size makes sure all seven characters of the group exist before they are
        // looked at.
        if (s[i] == QLatin1Char('_') && i + 6 < s.size() && s[i + 1] == QLatin1Char('x') &&
            s[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A row number of the sheet (1 to kMaxRows) from its digits, checked digit by
// digit before any arithmetic could overflow; 0 when it is none.
int parseRowNumber(QStringView digits) {
    // With at most seven digits, r stays below 10,000,000, far inside int, until the range check.
    if (digits.isEmpty() || digits.size() > 7) return 0;
    int r = 0;
    for (QChar ch : digits) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return 0;
        r = r * 10 + (ch.unicode() - '0');
    }
    return r >= 1 && r <= kMaxRows ? r : 0;
}

// "B12" -> column 1 (from 0). -1 when it is no cell of a sheet.
int parseCellColumn(QStringView ref) {
    int i = 0;
    int c = 0;
    // Letters are read in base 26 with A = 1: "B12" gives 2, so column 1, and "AA1" gives 27, so
    // column 26. Only ASCII letters count, in either case. At most three are taken, so a fourth
    // letter is left to the row part, where it fails.
    while (i < ref.size() && i < 3 && ref[i].unicode() < 128 && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    // The row digits must form a valid row number, although only the column is returned.
    if (i == 0 || c > kMaxColumns || parseRowNumber(ref.mid(i)) == 0) return -1;
    return c - 1;
}

// A piece of outside text shown in a message: short, one line.
QString shown(QStringView text) {
    // At most 24 characters, with newlines turned into spaces and "..." added when the text was
    // cut.
    QString s = text.left(24).toString();
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.size() > 24 ? s + QStringLiteral("...") : s;
}

// The reverse of the column reading, in base 26 without a zero digit: 0 gives "A", 25 gives "Z",
// and 26 gives "AA" (c = 27 gives 'A', then c = 1 gives another 'A').
QString columnName(int col) {
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar(QLatin1Char('A').unicode() + (c - 1) % 26));
    return name;
}

// ---------------------------------------------------------------- the sheet

// The sheet of that name, its letter case ignored when no name matches exactly;
// -1 with a message when the workbook has none.
int findSheet(const QStringList& names, const QString& name, QString* error) {
    // An exact match wins over a case-blind one; among case-blind matches the first wins.
    int index = names.indexOf(name);
    for (int i = 0; index < 0 && i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) *error = QStringLiteral("workbook tidak memiliki sheet bernama %1").arg(name);
    return index;
}

// Takes the cells of a sheet row by row, top to bottom, and keeps only what
// the read asked for: the header row whole, then per data row the cells
// under the asked columns. Counts what it keeps against the bounds.
class SheetBuilder {
public:
    // The asked names are kept in the sheet too, so Sheet::cell can find each column's place in
    // the rows.
    explicit SheetBuilder(const QStringList& asked) : asked_(asked) { sheet_.asked = asked; }

    // Starts the next row (from 0); rows come in rising order.
    bool beginRow(int row, QString* error) {
        // Row numbers must rise strictly and count from 0 here. A repeated or earlier row is
        // refused, and so is one at or past kMaxRows.
        if (row <= lastRow_ || row >= kMaxRows) {
            *error = row >= kMaxRows ? QStringLiteral("baris %1 melewati baris terakhir sheet, baris %2").arg(row + 1).arg(kMaxRows)
                                     : QStringLiteral("baris %1 muncul sesudah baris %2: urutan baris salah").arg(row + 1).arg(lastRow_ + 1);
            return false;
        }
        lastRow_ = row;
        any_ = false;
        // Until the header is set, and in a read of every column, cells gather by column in a map.
        // After that, a row under asked columns starts with one empty slot per asked name.
        if (!haveHeader_ || asked_.isEmpty()) cells_.clear();
        else line_ = QStringList(asked_.size());
        return true;
    }

    bool add(int col, QString text, QString* error) {
        if (col < 0 || col >= kMaxColumns) {
            *error = QStringLiteral("sebuah sel di baris %1 melewati kolom terakhir sheet, kolom XFD").arg(lastRow_ + 1);
            return false;
        }
        if (!fitsCell(text)) {
            *error = kTooLong + QStringLiteral(" (sel %1%2)").arg(columnName(col)).arg(lastRow_ + 1);
            return false;
        }
        // Empty texts are neither stored nor counted, and they do not make the row count as
        // present.
        if (text.isEmpty()) return true;
        any_ = true;
        // In a row under asked columns, only columns mapped in slotOf_ are kept; the others are
        // dropped without being counted.
        if (haveHeader_ && !asked_.isEmpty()) {
            const int slot = slotOf_[static_cast<size_t>(col)];
            if (slot < 0) return true;  // a column the read passes over
            if (!charge(text.size(), error)) return false;
            line_[slot] = std::move(text);
            return true;
        }
        if (!charge(text.size(), error)) return false;
        cells_[col] = std::move(text);
        return true;
    }

    // A row with no non-empty cell is dropped: it becomes neither the header nor a data row. Blank
    // rows above the table are therefore skipped, and the first row with any text becomes the
    // header.
    bool endRow(QString* error) {
        if (!any_) return true;
        if (!haveHeader_) {
            if (!spread(&sheet_.header, error)) return false;
            haveHeader_ = true;
            sheet_.headerRow = lastRow_ + 1;
            // Each asked name maps to its first header column. When two asked names find the same
            // column, only the first gets it and the later one stays empty in every row; a name
            // missing from the header also stays empty.
            if (!asked_.isEmpty()) {
                slotOf_.assign(kMaxColumns, -1);
                for (int i = 0; i < asked_.size(); ++i) {
                    const int c = sheet_.column(asked_[i]);
                    if (c >= 0 && slotOf_[static_cast<size_t>(c)] < 0) slotOf_[static_cast<size_t>(c)] = i;
                }
            }
            return true;
        }
        if (asked_.isEmpty()) {
            QStringList line;
            if (!spread(&line, error)) return false;
            sheet_.rows.push_back(std::move(line));
        } else {
            sheet_.rows.push_back(std::move(line_));
        }
        // Row numbers count from 1, as the sheet shows them; dropped blank rows leave gaps.
        sheet_.rowNumbers.push_back(lastRow_ + 1);
        return true;
    }

    // Moves the sheet out; the builder is finished after this.
    Sheet take() { return std::move(sheet_); }

private:
    // Counts characters over the whole read, the header included, and fails the read once the
    // total passes kMaxTextChars.
    bool charge(qint64 chars, QString* error) {
        text_ += chars;
        if (text_ <= kMaxTextChars) return true;
        *error = kTooMuchText;
        return false;
    }

    // The row's cells from column A up to its last value.
    bool spread(QStringList* line, QString* error) {
        // A row spreads from column A to its last non-empty cell, so a header with a single value
        // in column XFD costs 16,384 cells. The total over all spread rows is held to
        // kMaxWholeCells.
        const int width = cells_.empty() ? 0 : cells_.rbegin()->first + 1;
        wholeCells_ += width;
        if (wholeCells_ > kMaxWholeCells) {
            *error = QStringLiteral("sheet terlalu besar untuk dibaca seluruhnya");
            return false;
        }
        *line = QStringList(width);
        for (auto& [c, text] : cells_) (*line)[c] = std::move(text);
        cells_.clear();
        return true;
    }

    QStringList asked_;
    Sheet sheet_;
    bool haveHeader_ = false;
    int lastRow_ = -1;
    bool any_ = false;
    std::map<int, QString> cells_;  // the header row, or a row of a read of every column
    QStringList line_;              // a data row under the asked columns
    std::vector<int> slotOf_;       // per sheet column: its place among the asked ones, or -1
    qint64 text_ = 0;
    qint64 wholeCells_ = 0;
};

// ---------------------------------------------------------------- .xlsx

// One part of the package, read as it is parsed (a part is never held whole).
// The parser takes its data from here; whoever parses calls tokenSeen() after
// each token, so a token that would need more than kMaxTokenBytes (a value of
// a gigabyte, an endless comment) stops the read instead of filling memory.
class ZipPart : public QIODevice {
public:
    // This bounds the bytes read with no token completing, not the size of one value.
    static constexpr qint64 kMaxTokenBytes = 1 << 20;  // a cell of 32,767 characters needs at most ~260 KB
    static constexpr qint64 kMaxPartBytes = 4LL << 30;

    ZipPart(zip_file_t* f, qint64 declared) : f_(f), declared_(declared) { open(QIODevice::ReadOnly); }
    ~ZipPart() override {
        if (f_) zip_fclose(f_);
    }
    bool isSequential() const override { return true; }
    // PartReader calls this after each token, so the count measures only what the current token
    // has needed.
    void tokenSeen() { sinceToken_ = 0; }
    bool overlong() const { return overlong_; }
    bool oversized() const { return oversized_; }
    // How far the part is read, 0 to 1000 (by its declared size).
    int permille() const {
        // With an unknown or too-large declared size, declared_ is 0 and progress stays at 0.
        // Otherwise 300,000 of 1,200,000 bytes gives 250.
        if (declared_ <= 0) return 0;
        return static_cast<int>(std::min<qint64>(1000, delivered_ * 1000 / declared_));
    }

protected:
    // The limits are checked before each read. Once the bytes since the last token, or the part's
    // total, pass their bound, the device reports an error, which stops the XML reader, and the
    // flags tell parsePart why. Each read takes at most 64 KiB, so the counts are checked often.
    qint64 readData(char* data, qint64 maxSize) override {
        if (sinceToken_ > kMaxTokenBytes) {
            overlong_ = true;
            return -1;
        }
        if (delivered_ > kMaxPartBytes) {
            oversized_ = true;
            return -1;
        }
        const zip_int64_t n = zip_fread(f_, data, static_cast<zip_uint64_t>(std::min<qint64>(maxSize, 1 << 16)));
        if (n > 0) {
            sinceToken_ += n;
            delivered_ += n;
        }
        return n < 0 ? -1 : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* f_;
    qint64 declared_;
    qint64 sinceToken_ = 0;
    qint64 delivered_ = 0;
    bool overlong_ = false;
    bool oversized_ = false;
};

// A parser over one part that tells the part of every token it reads.
class PartReader {
public:
    explicit PartReader(ZipPart* dev) : dev_(dev), xml_(dev) {}
    QXmlStreamReader& xml() { return xml_; }
    // Every token read resets the part's count, so only the bytes of a single token count against
    // kMaxTokenBytes.
    QXmlStreamReader::TokenType next() {
        const auto t = xml_.readNext();
        dev_->tokenSeen();
        return t;
    }
    bool atEnd() const { return xml_.atEnd(); }
    bool starts(const char* name) const {
        return xml_.tokenType() == QXmlStreamReader::StartElement && xml_.name() == QLatin1String(name);
    }
    bool ends(const char* name) const {
        return xml_.tokenType() == QXmlStreamReader::EndElement && xml_.name() == QLatin1String(name);
    }
    // The text inside the element the reader stands on, its child elements
    // passed over; false when it goes beyond a cell's characters.
    bool elementText(QString* out) {
        // Depth counts from the element the reader stands on, so only text directly inside it is
        // gathered. Gathering stops at twice the cell limit, which still holds a full cell of
        // surrogate pairs for fitsCell to judge.
        int depth = 1;
        while (depth > 0 && !atEnd()) {
            const auto t = next();
            if (t == QXmlStreamReader::StartElement) ++depth;
            else if (t == QXmlStreamReader::EndElement) --depth;
            else if (depth == 1 && (t == QXmlStreamReader::Characters || t == QXmlStreamReader::EntityReference)) {
                *out += xml_.text();
                if (out->size() > 2 * kMaxCellChars) return false;
            }
        }
        return true;
    }
    // The text of a string item (<si> or <is>): its <t> texts, rich-text runs
    // joined, phonetic hints (<rPh>) left out. False when it goes beyond a
    // cell's characters.
    bool stringItem(QString* text) {
        // Texts of <t> elements outside any <rPh> are joined. elementText reads the <t>'s end tag,
        // which is why depth drops again at once. For example,
        // <si><r><t>ab</t></r><r><t>c</t></r></si> gives "abc".
        int depth = 1;
        int skipDepth = 0;
        while (depth > 0 && !atEnd()) {
            const auto t = next();
            if (t == QXmlStreamReader::StartElement) {
                ++depth;
                // skipDepth marks the depth of an <rPh>, and <t> texts under it are ignored until
                // its end tag brings the depth back.
                if (skipDepth == 0 && xml_.name() == QLatin1String("rPh")) skipDepth = depth;
                else if (skipDepth == 0 && xml_.name() == QLatin1String("t")) {
                    if (!elementText(text)) return false;
                    --depth;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (depth == skipDepth) skipDepth = 0;
                --depth;
            }
        }
        *text = decodeEscapes(*text);
        // Escapes are decoded before the length check, since decoding shortens the text.
        return fitsCell(*text);
    }

private:
    ZipPart* dev_;
    QXmlStreamReader xml_;
};

class XlsxWorkbook : public Workbook {
public:
    ~XlsxWorkbook() override {
        if (zip_) zip_close(zip_);
    }

    // The bytes stay in data_ as long as the archive does, because a buffer source created with
    // freep 0 reads from them without taking them over.
    bool load(QByteArray data, QString* error) {
        data_ = std::move(data);
        zip_error_t ze;
        zip_error_init(&ze);
        zip_source_t* src = zip_source_buffer_create(data_.constData(), static_cast<zip_uint64_t>(data_.size()), 0, &ze);
        if (src) {
            zip_ = zip_open_from_source(src, ZIP_RDONLY, &ze);
            // When opening fails the source still belongs to this code and is freed; once opened,
            // the archive owns it.
            if (!zip_) zip_source_free(src);
        }
        if (!zip_) {
            *error = QStringLiteral("paket zip tidak dapat dibuka: %1").arg(zipErrorText(ze));
            zip_error_fini(&ze);
            return false;
        }
        zip_error_fini(&ze);

        // The package's main part, normally xl/workbook.xml.
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        // The package's root relationships may name another main part. The last officeDocument
        // relationship wins, and a missing list keeps the default name.
        for (const Rel& r : readRels(QStringLiteral("_rels/.rels"), QString()))
            if (r.type.endsWith(QLatin1String("/officeDocument"))) workbookPart = r.target;
        if (!hasPart(workbookPart)) {
            *error = QStringLiteral("paket tidak berisi bagian workbook");
            return false;
        }
        // For example, "xl/workbook.xml" gives base "xl" and relationships part
        // "xl/_rels/workbook.xml.rels".
        const QString base = workbookPart.section(QLatin1Char('/'), 0, -2);
        const QString relsPart = (base.isEmpty() ? QString() : base + QLatin1Char('/')) + QStringLiteral("_rels/") +
                                 workbookPart.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
        QHash<QString, QString> targets;
        QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
        QString stylesPart = QStringLiteral("xl/styles.xml");
        // Relationship ids map to parts so that each <sheet>'s id finds its worksheet part. A
        // shared strings or styles part that the package lacks is simply not read.
        for (const Rel& r : readRels(relsPart, base)) {
            targets.insert(r.id, r.target);
            if (r.type.endsWith(QLatin1String("/sharedStrings"))) sharedStringsPart = r.target;
            else if (r.type.endsWith(QLatin1String("/styles"))) stylesPart = r.target;
        }
        // The workbook part gives the sheet names and the date system. Shared strings and styles
        // must be loaded here, before any sheet is read, because cells refer to them by index.
        if (!readWorkbook(workbookPart, targets, error)) return false;
        if (hasPart(sharedStringsPart) && !readSharedStrings(sharedStringsPart, error)) return false;
        if (hasPart(stylesPart) && !readStyles(stylesPart, error)) return false;
        return true;
    }

    QStringList sheetNames() const override {
        QStringList names;
        for (const auto& s : sheets_) names << s.first;
        return names;
    }

    bool readSheet(const QString& name, Sheet* out, QString* error, const ReadRequest& request) const override {
        QString dummy;
        if (!error) error = &dummy;
        QMutexLocker lock(&reading_);  // the package is read by one thread at a time
        return guarded(error, [&] { return read(name, out, error, request); });
    }

private:
    bool read(const QString& name, Sheet* out, QString* error, const ReadRequest& request) const {
        const int index = findSheet(sheetNames(), name, error);
        if (index < 0) return false;
        SheetBuilder builder(request.columns);
        int row = -1;
        int rowsSinceProgress = 0;
        QString why;
        ZipPart* part = nullptr;
        const bool ok = parsePart(sheets_[static_cast<size_t>(index)].second, "sheet", error, &part,
                                  [&](PartReader& reader) {
            if (!reader.starts("row")) return true;
            // A row without an r attribute takes the number after the previous row's; the first
            // such row is row 0.
            const auto r = reader.xml().attributes().value(QLatin1String("r"));
            if (r.isNull()) {
                row = row + 1;  // a row without its number follows the one before
            } else {
                const int number = parseRowNumber(r);
                if (number == 0) {
                    why = QStringLiteral("nomor baris \"%1\" bukan baris sheet (1 sampai %2)").arg(shown(r)).arg(kMaxRows);
                    return false;
                }
                row = number - 1;
            }
            // All three steps write into why, which parsePart reports as the error once this
            // callback answers false.
            if (!builder.beginRow(row, &why) || !readRow(reader, builder, &why) || !builder.endRow(&why)) return false;
            // Progress is reported every 1024 rows as the share of the part's declared bytes read
            // so far, in thousandths.
            if (request.progress && ++rowsSinceProgress >= 1024) {
                rowsSinceProgress = 0;
                request.progress(part->permille());
            }
            return true;
        }, &why);
        // The sheet's name is added to every message of a failed read.
        if (!ok) {
            *error = QStringLiteral("%1 (sheet %2)").arg(*error, name);
            return false;
        }
        *out = builder.take();
        if (request.progress) request.progress(1000);
        return true;
    }

    struct Rel {
        QString id, type, target;
    };

    bool hasPart(const QString& part) const {
        // Part names are looked up without letter case, and an empty name is never a part.
        return !part.isEmpty() && zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    std::unique_ptr<ZipPart> openPart(const QString& part) const {
        const zip_int64_t idx = zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE);
        if (idx < 0) return nullptr;
        zip_stat_t st;
        zip_stat_init(&st);
        qint64 declared = 0;
        // A size the archive does not state, or one at or past the part limit, is left as 0, which
        // only turns progress off.
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(idx), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size < static_cast<zip_uint64_t>(ZipPart::kMaxPartBytes))
            declared = static_cast<qint64>(st.size);
        zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(idx), 0);
        if (!f) return nullptr;
        return std::make_unique<ZipPart>(f, declared);
    }

    // A relationship target as a part name: absolute ("/xl/...") or relative
    // to the folder of the part that names it.
    static QString resolve(const QString& base, const QString& target) {
        // For example, base "xl" and target "worksheets/sheet1.xml" give
        // "xl/worksheets/sheet1.xml", and "/xl/styles.xml" gives "xl/styles.xml". Leading "../"
        // left after cleaning is dropped, so a name cannot climb above the package's root.
        if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
        const QString joined = base.isEmpty() ? target : base + QLatin1Char('/') + target;
        QString clean = QDir::cleanPath(joined);
        while (clean.startsWith(QLatin1String("../"))) clean = clean.mid(3);
        return clean;
    }

    // Parses a part, handing every token to `each` until it answers false
    // (with its reason in *why); false with a message when the part is
    // missing, no well-formed XML, beyond the bounds, or `each` stopped.
    template <typename Each>
    bool parsePart(const QString& part, const char* what, QString* error, ZipPart** device, Each&& each,
                   QString* why = nullptr) const {
        std::unique_ptr<ZipPart> dev = openPart(part);
        if (!dev) {
            *error = QStringLiteral("bagian %1 tidak dapat dibuka").arg(QLatin1String(what));
            return false;
        }
        if (device) *device = dev.get();
        PartReader reader(dev.get());
        bool stopped = false;
        // The callback sees every token with the reader already on it. It may read further tokens
        // itself, as readRow does for a whole row.
        while (!reader.atEnd()) {
            reader.next();
            if (!each(reader)) {
                stopped = true;
                break;
            }
        }
        // The device's limits are checked first, because reaching them also leaves the XML reader
        // in an error. Then comes a callback's stop, then any other XML error.
        if (dev->overlong()) {
            *error = kTooLong;
        } else if (dev->oversized()) {
            *error = QStringLiteral("bagian %1 terlalu besar untuk dibaca").arg(QLatin1String(what));
        } else if (stopped) {
            *error = why && !why->isEmpty() ? *why : QStringLiteral("bagian %1 tidak dapat dibaca").arg(QLatin1String(what));
        } else if (reader.xml().hasError()) {
            *error = QStringLiteral("bagian %1 tidak dapat dibaca: %2").arg(QLatin1String(what), xmlErrorText(reader.xml()));
        } else {
            return true;
        }
        return false;
    }

    // The relationships of a part; none when it has no readable list.
    std::vector<Rel> readRels(const QString& part, const QString& base) const {
        std::vector<Rel> rels;
        QString ignored;
        // Errors are dropped: a missing or broken list gives the relationships read so far,
        // possibly none, and load then keeps its default part names.
        parsePart(part, "relasi", &ignored, nullptr, [&](PartReader& reader) {
            if (!reader.starts("Relationship")) return true;
            const auto a = reader.xml().attributes();
            // Relationships to targets outside the package are skipped.
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) return true;
            rels.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                            resolve(base, a.value(QLatin1String("Target")).toString())});
            // Answering false after 100,000 relationships stops the list there.
            return rels.size() < 100000;
        });
        return rels;
    }

    bool readWorkbook(const QString& part, const QHash<QString, QString>& targets, QString* error) {
        return parsePart(part, "workbook", error, nullptr, [&](PartReader& reader) {
            const auto a = reader.xml().attributes();
            if (reader.starts("workbookPr")) {
                const auto v = a.value(QLatin1String("date1904"));
                // Both "1" and "true" switch the workbook to the 1904 date system.
                date1904_ = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (reader.starts("sheet")) {
                // The first sheet attribute named id that carries a namespace gives the
                // relationship id.
                QString id;  // r:id, in whichever namespace prefix
                for (const auto& attr : a)
                    if (attr.name() == QLatin1String("id") && !attr.namespaceUri().isEmpty()) id = attr.value().toString();
                // A sheet whose id names no relationship gets an empty part name, so reading it
                // fails to open the part.
                sheets_.emplace_back(a.value(QLatin1String("name")).toString(), targets.value(id));
            }
            // Past 100,000 sheets the callback answers false, and the whole load fails.
            return sheets_.size() < 100000;
        });
    }

    // Each item is charged its characters plus 16 for its own place; for example, 1,000,000 items
    // of 10 characters count 26,000,000 against kMaxTextChars.
    bool readSharedStrings(const QString& part, QString* error) {
        qint64 chars = 0;
        QString why;
        return parsePart(part, "teks bersama", error, nullptr, [&](PartReader& reader) {
            if (!reader.starts("si")) return true;
            QString text;
            if (!reader.stringItem(&text)) {
                // The item's place counts from 0.
                why = kTooLong + QStringLiteral(" (teks bersama ke-%1)").arg(strings_.size());
                return false;
            }
            chars += text.size() + 16;  // each item costs its text and its place
            if (chars > kMaxTextChars) {
                why = kTooMuchText;
                return false;
            }
            strings_.push_back(std::move(text));
            return true;
        }, &why);
    }

    // A cell's s attribute indexes the cellXfs list. Each xf's numFmtId decides whether that style
    // shows dates, through the styles part's own code for that id when one exists, else the
    // built-in list. An xf with numFmtId 14 and no custom format 14 is a date style.
    bool readStyles(const QString& part, QString* error) {
        QHash<int, QString> customFormats;
        std::vector<int> xfFormats;
        bool inCellXfs = false;
        const bool ok = parsePart(part, "gaya sel", error, nullptr, [&](PartReader& reader) {
            const auto a = reader.xml().attributes();
            if (reader.starts("numFmt"))
                customFormats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                     a.value(QLatin1String("formatCode")).toString());
            else if (reader.starts("cellXfs")) inCellXfs = true;
            else if (reader.ends("cellXfs")) inCellXfs = false;
            else if (inCellXfs && reader.starts("xf")) xfFormats.push_back(a.value(QLatin1String("numFmtId")).toInt());
            // Both bounds fail the load once reached.
            return xfFormats.size() < 1000000 && customFormats.size() < 100000;
        });
        if (!ok) return false;
        dateStyles_.reserve(xfFormats.size());
        for (int id : xfFormats)
            dateStyles_.push_back(customFormats.contains(id) ? isDateFormatCode(customFormats.value(id))
                                                             : isBuiltInDateFormat(id));
        return true;
    }

    // The cells of one <row>; the reader stands on its start.
    bool readRow(PartReader& reader, SheetBuilder& builder, QString* why) const {
        // A cell without r follows the previous cell of the row; the first such cell is column A.
        // A reference's row digits are checked but not used.
        int col = -1;
        while (!reader.atEnd()) {
            const auto t = reader.next();
            if (t == QXmlStreamReader::EndElement && reader.xml().name() == QLatin1String("row")) return true;
            if (t != QXmlStreamReader::StartElement || reader.xml().name() != QLatin1String("c")) continue;
            const auto a = reader.xml().attributes();
            // A cell belongs to the row it stands in, whatever its reference says.
            const auto ref = a.value(QLatin1String("r"));
            if (ref.isNull()) {
                col = col + 1;
            } else {
                col = parseCellColumn(ref);
                if (col < 0) {
                    *why = QStringLiteral("referensi sel \"%1\" bukan sel sheet (A1 sampai XFD%2)")
                               .arg(shown(ref)).arg(kMaxRows);
                    return false;
                }
            }
            // A missing s attribute reads as 0, the first cell style.
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            QString inlineText;
            bool hasInline = false;
            // The cell's children are read up to its end tag. The last <v> or <is> wins, and
            // anything else, such as a formula, is skipped whole.
            while (!reader.atEnd()) {
                const auto ct = reader.next();
                if (ct == QXmlStreamReader::EndElement && reader.xml().name() == QLatin1String("c")) break;
                if (ct != QXmlStreamReader::StartElement) continue;
                bool fits = true;
                if (reader.xml().name() == QLatin1String("v")) {
                    value.clear();
                    fits = reader.elementText(&value);
                } else if (reader.xml().name() == QLatin1String("is")) {
                    inlineText.clear();
                    fits = reader.stringItem(&inlineText);
                    hasInline = true;
                } else {
                    reader.xml().skipCurrentElement();  // <f>, extensions
                }
                if (!fits) {
                    *why = kTooLong + QStringLiteral(" (sel %1)").arg(columnName(std::max(col, 0)));
                    return false;
                }
            }
            QString text;
            // The text is worked out first; the builder then keeps it, drops it, or refuses it by
            // its bounds.
            if (!cellText(type, value, hasInline, inlineText, style, &text, why)) return false;
            if (!builder.add(col, std::move(text), why)) return false;
        }
        return true;
    }

    bool cellText(const QString& type, const QString& value, bool hasInline, const QString& inlineText, int style,
                  QString* text, QString* why) const {
        // The t attribute picks the conversion: shared string index, inline text, formula string,
        // boolean, error, ISO date, or by default a number, which a date style turns into a date.
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 i = value.trimmed().toLongLong(&ok);
            // An index outside the loaded strings fails the read, for example index 5 when 5
            // strings were loaded.
            if (!ok || i < 0 || i >= static_cast<qint64>(strings_.size())) {
                *why = QStringLiteral("sebuah sel merujuk ke teks bersama \"%1\", padahal workbook hanya memiliki %2")
                           .arg(shown(value)).arg(strings_.size());
                return false;
            }
            *text = strings_[static_cast<size_t>(i)];
        } else if (type == QLatin1String("inlineStr")) {
            *text = hasInline ? inlineText : decodeEscapes(value);
        } else if (type == QLatin1String("str")) {
            *text = decodeEscapes(value);
        } else if (type == QLatin1String("b")) {
            // "0" gives FALSE and any other non-empty value TRUE; an empty value gives the empty
            // text.
            if (!value.isEmpty()) *text = value.trimmed() == QLatin1String("0") ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
        } else if (type == QLatin1String("e")) {
            // an error cell is empty
        } else if (type == QLatin1String("d")) {  // an ISO 8601 date written as text
            const QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            *text = dt.isValid() ? generalDateText(dt.date(), dt.time()) : value;
        } else if (!value.isEmpty()) {
            // A value that does not read as a number is kept as written. A style index outside the
            // styles list counts as no date.
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (!ok) *text = value;
            else if (style >= 0 && style < static_cast<int>(dateStyles_.size()) && dateStyles_[static_cast<size_t>(style)])
                *text = serialDateText(v, date1904_);
            else *text = numberText(v);
        }
        return true;
    }

    QByteArray data_;  // the whole file: later changes to it do not tear a read
    mutable QMutex reading_;
    zip_t* zip_ = nullptr;
    std::vector<std::pair<QString, QString>> sheets_;  // name, part
    std::vector<QString> strings_;
    std::vector<bool> dateStyles_;  // per cell style: shows a date
    bool date1904_ = false;
};

// ---------------------------------------------------------------- .xls

struct HelperSettings {
    // The path and limits shared by every read. runHelper copies them under the mutex at each
    // start, so a change takes effect at the next helper run.
    QMutex mutex;
    QString path;
    XlsLimits limits;
};
HelperSettings& helperSettings() {
    static HelperSettings s;
    return s;
}

// Why the helper could not go on, said in the program's words: the helper
// names its reason by a code (platform/XlsStream.h); anything else it writes
// is said as a file the reader could not read.
QString helperReason(const unsigned char* body, quint32 length) {
    // Only the first 200 bytes are compared with the helper's reason codes. A "not xls" code
    // followed by a space and a number gives a message with that number; anything not recognised
    // gets a general message.
    const QByteArray code(reinterpret_cast<const char*>(body), static_cast<qsizetype>(std::min<quint32>(length, 200)));
    if (code == XlsStream::kNoSuchSheet) return QStringLiteral("workbook tidak memiliki sheet itu");
    if (code == XlsStream::kSheetUnreadable) return QStringLiteral("sheet tidak dapat dibaca");
    if (code == XlsStream::kPassword) return QStringLiteral("workbook dilindungi kata sandi");
    const QByteArray notXls = QByteArray(XlsStream::kNotXls) + ' ';
    if (code.startsWith(notXls)) {
        bool ok = false;
        const int number = code.mid(notXls.size()).toInt(&ok);
        if (ok) return QStringLiteral("pembaca .xls menolak file ini (kode %1)").arg(number);
    }
    return QStringLiteral("pembaca .xls tidak dapat membaca file ini");
}

// Reads the stream the helper writes, record by record as it arrives, and
// checks every length and place before it is used.
class XlsDecoder {
public:
    XlsDecoder(SheetBuilder* builder, QStringList* names) : builder_(builder), names_(names) {}

    // Bytes are appended, then whole records are taken from the front; a record split between
    // calls waits in buffer_ for the rest. A record is one kind byte, a 32-bit little-endian
    // length and that many body bytes, so length bytes 10 00 00 00 announce a 16-byte body.
    bool feed(const char* data, qint64 size, QString* error) {
        buffer_.append(data, size);
        qint64 at = 0;
        if (!magicSeen_) {
            // Nothing is checked until all of the magic's bytes have arrived.
            if (buffer_.size() < XlsStream::kMagicSize) return true;
            if (std::memcmp(buffer_.constData(), XlsStream::kMagic, XlsStream::kMagicSize) != 0)
                return fail(error, QStringLiteral("pembaca .xls memberi jawaban yang tidak dapat dipakai"));
            magicSeen_ = true;
            at = XlsStream::kMagicSize;
        }
        while (true) {
            const qint64 left = buffer_.size() - at;
            // Any byte after the End record is refused.
            if (ended_ && left > 0) return fail(error, QStringLiteral("pembaca .xls menulis melewati akhir jawabannya"));
            if (left < 5) break;
            const auto* p = reinterpret_cast<const unsigned char*>(buffer_.constData() + at);
            const quint32 length = quint32(p[1]) | quint32(p[2]) << 8 | quint32(p[3]) << 16 | quint32(p[4]) << 24;
            // The length is checked before waiting for the body, so a huge length cannot make
            // buffer_ grow to hold it.
            if (length > XlsStream::kMaxBody) return fail(error, QStringLiteral("pembaca .xls menulis catatan yang terlalu panjang"));
            if (left < 5 + static_cast<qint64>(length)) break;
            if (!record(p[0], p + 5, length, error)) return false;
            at += 5 + length;
        }
        // Only whole records are removed; an incomplete tail stays for the next call.
        buffer_.remove(0, at);
        return true;
    }

    // The stream must have ended with End and left nothing over. The last row is closed here,
    // because a row otherwise closes only when the next one begins.
    bool finish(QString* error) {
        if (!ended_ || !buffer_.isEmpty())
            return fail(error, QStringLiteral("pembaca .xls berhenti sebelum selesai"));
        if (builder_ && row_ >= 0 && !builder_->endRow(error)) return false;
        return true;
    }

    const QString& helperError() const { return helperError_; }

private:
    // The first reason recorded stays, and later failures do not overwrite it.
    bool fail(QString* error, const QString& why) {
        if (error->isEmpty()) *error = why;
        return false;
    }

    bool record(unsigned char kind, const unsigned char* body, quint32 length, QString* error) {
        switch (kind) {
        case XlsStream::End:
            if (length != 0) return fail(error, QStringLiteral("pembaca .xls menulis akhir jawaban yang rusak"));
            ended_ = true;
            return true;
        // The helper's own reason is also kept in helperError_ for the caller.
        case XlsStream::Error: {
            const QString why = helperReason(body, length);
            helperError_ = why;
            return fail(error, why);
        }
        case XlsStream::Name: {
            // Names are accepted only in a names read (names_ set), and cells only in a sheet read
            // (builder_ set).
            if (!names_) return fail(error, QStringLiteral("pembaca .xls menulis nama sheet di tempat yang salah"));
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(body), static_cast<qsizetype>(length));
            // Names longer than 255 characters, or more than 65,535 sheets, are refused.
            if (name.size() > 255 || names_->size() >= 65535)
                return fail(error, QStringLiteral("pembaca .xls menulis nama sheet di luar batas format .xls"));
            names_->append(name);
            return true;
        }
        case XlsStream::Cell:
            return cell(body, length, error);
        default:
            return fail(error, QStringLiteral("pembaca .xls menulis sesuatu yang tidak dikenal"));
        }
    }

    bool cell(const unsigned char* body, quint32 length, QString* error) {
        if (!builder_ || length < static_cast<quint32>(XlsStream::kCellHead))
            return fail(error, QStringLiteral("pembaca .xls menulis sel yang rusak"));
        // The cell's head holds the row as a 32-bit little-endian number, the column as 16 bits
        // and then the value kind; the value's text follows the head.
        const quint32 row = quint32(body[0]) | quint32(body[1]) << 8 | quint32(body[2]) << 16 | quint32(body[3]) << 24;
        const quint32 col = quint32(body[4]) | quint32(body[5]) << 8;
        const unsigned char kind = body[6];
        if (row >= XlsStream::kMaxRows || col >= XlsStream::kMaxColumns)
            return fail(error, QStringLiteral("pembaca .xls menulis sel di luar sheet"));
        // Cells must come in row order: a later row, or a later column in the same row.
        if (static_cast<qint64>(row) < row_ || (static_cast<qint64>(row) == row_ && static_cast<qint64>(col) <= col_))
            return fail(error, QStringLiteral("pembaca .xls menulis sel dengan urutan yang salah"));
        // Body bytes are counted against three times the text bound before any decoding, so a
        // flood of cells stops early.
        bytes_ += length;
        if (bytes_ > 3 * kMaxTextChars) return fail(error, kTooMuchText);
        const QString raw = QString::fromUtf8(reinterpret_cast<const char*>(body + XlsStream::kCellHead),
                                              static_cast<qsizetype>(length - XlsStream::kCellHead));
        QString text;
        bool ok = true;
        // Integers are printed again from a qint64, numbers go through numberText and dates
        // through isoDateText. A value that does not parse, or an unknown kind, fails the read.
        switch (kind) {
        case XlsStream::Integer: {
            const qint64 v = raw.toLongLong(&ok);
            if (ok) text = QString::number(v);
            break;
        }
        case XlsStream::Number: {
            const double v = raw.toDouble(&ok);
            if (ok) text = numberText(v);
            break;
        }
        case XlsStream::Text: text = raw; break;
        case XlsStream::Date:
        case XlsStream::DateTime:
        case XlsStream::Time: text = isoDateText(raw); break;
        default: ok = false;
        }
        if (!ok) return fail(error, QStringLiteral("pembaca .xls menulis nilai yang rusak"));
        // A new row closes the previous one first; row_ starts at -1, so the first cell only
        // begins its row.
        if (static_cast<qint64>(row) != row_) {
            if (row_ >= 0 && !builder_->endRow(error)) return false;
            if (!builder_->beginRow(static_cast<int>(row), error)) return false;
            row_ = row;
        }
        col_ = col;
        return builder_->add(static_cast<int>(col), std::move(text), error);
    }

    SheetBuilder* builder_;
    QStringList* names_;
    QByteArray buffer_;
    bool magicSeen_ = false;
    bool ended_ = false;
    qint64 row_ = -1;
    qint64 col_ = -1;
    qint64 bytes_ = 0;
    QString helperError_;
};

// Runs the helper on a workbook and hands what it writes to the decoder as it
// comes. False with a message when the helper is missing, crashes, runs past
// its limits, or writes anything the decoder refuses.
bool runHelper(const QStringList& args, XlsDecoder& decoder, const std::function<void()>& tick, QString* error) {
    QString helper;
    XlsLimits limits;
    {
        HelperSettings& s = helperSettings();
        QMutexLocker lock(&s.mutex);
        helper = s.path;
        limits = s.limits;
    }
    // Without a path that was set, the helper is looked for next to the application.
    if (helper.isEmpty()) helper = QCoreApplication::applicationDirPath() + QStringLiteral("/tandara-xls");
    if (!QFileInfo(helper).isExecutable()) {
        *error = QStringLiteral("pembaca .xls %1 tidak ditemukan").arg(helper);
        return false;
    }
    QProcess p;
    p.setProgram(helper);
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // Sets the child's limits: address space, CPU time with a hard limit one second above the soft
    // one so the soft limit's signal comes first, and no core files.
    p.setChildProcessModifier([limits] {
        // In the child, between fork and exec: only calls safe there.
        struct rlimit mem = {static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
        setrlimit(RLIMIT_AS, &mem);
        struct rlimit cpu = {static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
        struct rlimit core = {0, 0};
        setrlimit(RLIMIT_CORE, &core);
    });
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("pembaca .xls %1 tidak dapat dijalankan").arg(helper);
        return false;
    }
    const QDeadlineTimer deadline(static_cast<qint64>(limits.wallSeconds) * 1000);
    bool ok = true;
    bool late = false;
    while (ok) {
        // Waits at most 200 ms per turn, so tick runs and the deadline is checked even while the
        // helper writes nothing.
        const bool more = p.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 200)));
        const QByteArray chunk = p.readAllStandardOutput();
        // Once the decoder refuses a chunk, the loop ends and the helper is killed.
        if (!chunk.isEmpty()) ok = decoder.feed(chunk.constData(), chunk.size(), error);
        if (tick) tick();
        // The loop ends when nothing more arrived and the helper has exited.
        if (!more && p.state() == QProcess::NotRunning) break;
        if (deadline.hasExpired()) {
            late = true;
            break;
        }
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
    if (!ok) return false;
    // Output that arrived after the last wait is fed before any verdict, so an Error record the
    // helper wrote decides the message.
    const QByteArray rest = p.readAllStandardOutput();
    if (!rest.isEmpty() && !decoder.feed(rest.constData(), rest.size(), error)) return false;
    if (late) {
        *error = QStringLiteral("pembaca .xls berjalan lebih dari %1 detik dan dihentikan").arg(limits.wallSeconds);
        return false;
    }
    if (p.exitStatus() == QProcess::CrashExit) {
        *error = QStringLiteral("pembaca .xls berhenti mendadak (crash) pada file ini");
        return false;
    }
    // finish comes before the exit code, so a stream that stops short is reported as such.
    if (!decoder.finish(error)) return false;
    if (p.exitCode() != 0) {
        *error = QStringLiteral("pembaca .xls tidak dapat membaca file ini");
        return false;
    }
    return true;
}

class XlsWorkbook : public Workbook {
public:
    // Runs the helper once over the file to learn the sheet names; each run takes the helper's
    // path and limits as they are then.
    bool load(const QString& path, QString* error) {
        path_ = path;
        XlsDecoder decoder(nullptr, &names_);
        if (!runHelper({QStringLiteral("names"), path}, decoder, {}, error)) {
            names_.clear();
            *error = QStringLiteral("bukan workbook .xls yang dapat dibaca: %1").arg(*error);
            return false;
        }
        return true;
    }

    QStringList sheetNames() const override { return names_; }

    bool readSheet(const QString& name, Sheet* out, QString* error, const ReadRequest& request) const override {
        QString dummy;
        if (!error) error = &dummy;
        return guarded(error, [&] { return read(name, out, error, request); });
    }

private:
    bool read(const QString& name, Sheet* out, QString* error, const ReadRequest& request) const {
        const int index = findSheet(names_, name, error);
        if (index < 0) return false;
        SheetBuilder builder(request.columns);
        XlsDecoder decoder(&builder, nullptr);
        int ticks = 0;
        // Each tick adds 10 thousandths, up to 950: after 40 ticks the bar shows 400, and it stays
        // at 950 until a successful end reports 1000.
        auto tick = [&] {
            // The helper gives no share of its work: the bar creeps towards its end.
            if (request.progress) request.progress(std::min(950, ++ticks * 10));
        };
        // The helper is given the sheet by its index among the names read at load.
        if (!runHelper({QStringLiteral("sheet"), path_, QString::number(index)}, decoder, tick, error)) {
            *error = QStringLiteral("%1 (sheet %2)").arg(*error, name);
            return false;
        }
        *out = builder.take();
        if (request.progress) request.progress(1000);
        return true;
    }

    QString path_;
    QStringList names_;
};

}  // namespace

void setXlsHelper(const QString& path) {
    HelperSettings& s = helperSettings();
    QMutexLocker lock(&s.mutex);
    s.path = path;
}

// The same default that runHelper uses when no path was set.
QString xlsHelper() {
    HelperSettings& s = helperSettings();
    QMutexLocker lock(&s.mutex);
    return s.path.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/tandara-xls") : s.path;
}

void setXlsLimits(const XlsLimits& limits) {
    HelperSettings& s = helperSettings();
    QMutexLocker lock(&s.mutex);
    s.limits = limits;
}

// Decodes a complete helper stream given at once, with no helper run; it goes through the same
// checks as a live run.
bool decodeXlsSheet(const QByteArray& stream, const ReadRequest& request, Sheet* out, QString* error) {
    return guarded(error, [&] {
        SheetBuilder builder(request.columns);
        XlsDecoder decoder(&builder, nullptr);
        if (!decoder.feed(stream.constData(), stream.size(), error) || !decoder.finish(error)) return false;
        *out = builder.take();
        return true;
    });
}

bool decodeXlsNames(const QByteArray& stream, QStringList* names, QString* error) {
    return guarded(error, [&] {
        QStringList got;
        XlsDecoder decoder(nullptr, &got);
        if (!decoder.feed(stream.constData(), stream.size(), error) || !decoder.finish(error)) return false;
        *names = got;
        return true;
    });
}

// Picks the reader by the file's first eight bytes, not by its name.
std::unique_ptr<Workbook> open(const QString& path, QString* error) {
    QString dummy;
    if (!error) error = &dummy;
    error->clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("file tidak dapat dibuka");
        return nullptr;
    }
    const QByteArray magic = file.peek(8);
    // Files starting with these eight bytes go to the helper. The file is closed first, since the
    // helper opens it by path itself.
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return guarded(error, [&]() -> std::unique_ptr<Workbook> {
        if (magic == ole) {
            file.close();
            auto wb = std::make_unique<XlsWorkbook>();
            if (!wb->load(path, error)) return nullptr;
            return wb;
        }
        // Either zip signature marks a package.
        if (magic.startsWith("PK\x03\x04") || magic.startsWith("PK\x05\x06")) {
            // A package is read whole into memory; one beyond a sensible size is refused.
            if (file.size() > (1LL << 30)) {
                *error = QStringLiteral("file lebih besar dari 1 GB");
                return nullptr;
            }
            // The whole file is held in memory for as long as the workbook lives; a read error
            // gives no workbook.
            QByteArray data = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                *error = QStringLiteral("file tidak dapat dibaca");
                return nullptr;
            }
            auto wb = std::make_unique<XlsxWorkbook>();
            if (!wb->load(std::move(data), error)) return nullptr;
            return wb;
        }
        // peek gives nothing for an empty file.
        if (magic.isEmpty()) *error = QStringLiteral("file kosong, bukan workbook Excel");
        else *error = QStringLiteral("file ini bukan workbook Excel (.xls atau .xlsx)");
        return nullptr;
    });
}

}  // namespace SheetReader
