#include "platform/SheetReader.h"

#include <freexl.h>
#include <zip.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QTime>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <utility>

namespace SheetReader {

int Sheet::column(const QString& name) const {
    const QString want = name.trimmed();
    for (int i = 0; i < header.size(); ++i)
        if (header[i].trimmed().compare(want, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Sheet::cell(int row, const QString& name) const {
    const int c = column(name);
    if (c < 0 || row < 0 || row >= static_cast<int>(rows.size()) || c >= rows[row].size()) return {};
    return rows[row][c];
}

namespace {

constexpr int kMaxRows = 1048576;  // the largest sheet a spreadsheet program makes
constexpr int kMaxCols = 16384;

// ---------------------------------------------------------------- values

// A number as the spreadsheet's text conversion gives it: up to 15 significant
// digits, no needless ".0", "1E-05" for small and large magnitudes.
QString numberText(double v) {
    if (!std::isfinite(v)) return {};
    if (v == 0) return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

// A serial date (days since the epoch, the fraction is the time of day).
QString serialDateText(double v, bool date1904) {
    if (!std::isfinite(v) || v < -693593.0 || v > 2958466.0) return numberText(v);  // outside 0001..9999
    double days = std::floor(v);
    qint64 secs = std::llround((v - days) * 86400.0);
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(secs));
    if (days == 0 && secs != 0) return time.toString(QStringLiteral("HH:mm:ss"));
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QString date = base.addDays(static_cast<qint64>(days)).toString(QStringLiteral("yyyy-MM-dd"));
    if (secs == 0) return date;
    return date + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

// True when a number format shows a date or a time: a day, month, year, hour
// or second letter outside quoted texts, escaped characters and [colour]
// sections ([h], [mm], [ss] of elapsed times count).
bool isDateFormatCode(const QString& code) {
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            const int end = code.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) return false;
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) return false;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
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

bool isBuiltInDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

// Texts in the package escape characters that XML cannot hold as "_xHHHH_"
// ("_x005F_" is the underscore itself).
QString decodeEscapes(const QString& s) {
    if (!s.contains(QLatin1String("_x"))) return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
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

// "B12" -> column 1, row 11 (both from 0). False when it is no cell reference.
bool parseCellRef(QStringView ref, int* row, int* col) {
    int i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > kMaxCols) return false;
        ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kMaxRows) return false;
    *row = r - 1;
    *col = c - 1;
    return true;
}

// ---------------------------------------------------------------- the sheet

// The sheet of that name, its letter case ignored when no name matches exactly;
// -1 with a message when the workbook has none.
int findSheet(const QStringList& names, const QString& name, QString* error) {
    int index = names.indexOf(name);
    for (int i = 0; index < 0 && i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) *error = QStringLiteral("the workbook has no sheet named %1").arg(name);
    return index;
}

// Collects the non-empty cells of a sheet and gives the Sheet of the contract.
class SheetBuilder {
public:
    void set(int row, int col, const QString& text) {
        if (text.isEmpty()) return;
        rows_[row][col] = text;
    }
    Sheet take() {
        Sheet sheet;
        bool first = true;
        int width = 0;
        for (auto& [r, cells] : rows_) {
            const int own = cells.rbegin()->first + 1;
            QStringList line;
            const int n = first ? own : std::max(width, own);
            line.reserve(n);
            for (int c = 0; c < n; ++c) line.append(QString());
            for (auto& [c, text] : cells) line[c] = std::move(text);
            if (first) {
                sheet.header = std::move(line);
                width = own;
                first = false;
            } else {
                sheet.rows.push_back(std::move(line));
            }
        }
        rows_.clear();
        return sheet;
    }
private:
    std::map<int, std::map<int, QString>> rows_;
};

// ---------------------------------------------------------------- .xlsx

// One part of the package, read as it is parsed (a sheet is never held whole).
class ZipPart : public QIODevice {
public:
    explicit ZipPart(zip_file_t* f) : f_(f) { open(QIODevice::ReadOnly); }
    ~ZipPart() override {
        if (f_) zip_fclose(f_);
    }
    bool isSequential() const override { return true; }
protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const zip_int64_t n = zip_fread(f_, data, static_cast<zip_uint64_t>(maxSize));
        return n < 0 ? -1 : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
private:
    zip_file_t* f_;
};

// The text of a string item (<si> or <is>): its <t> texts, rich-text runs
// joined, phonetic hints (<rPh>) left out. The reader stands on the item's start.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    int skipDepth = 0;
    while (depth > 0 && !xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (skipDepth == 0 && xml.name() == QLatin1String("rPh")) skipDepth = depth;
            else if (skipDepth == 0 && xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::SkipChildElements);
                --depth;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (depth == skipDepth) skipDepth = 0;
            --depth;
        }
    }
    return decodeEscapes(text);
}

class XlsxWorkbook : public Workbook {
public:
    ~XlsxWorkbook() override {
        if (zip_) zip_close(zip_);
    }

    bool load(QByteArray data, QString* error) {
        data_ = std::move(data);
        zip_error_t ze;
        zip_error_init(&ze);
        zip_source_t* src = zip_source_buffer_create(data_.constData(), static_cast<zip_uint64_t>(data_.size()), 0, &ze);
        if (src) {
            zip_ = zip_open_from_source(src, ZIP_RDONLY, &ze);
            if (!zip_) zip_source_free(src);
        }
        if (!zip_) {
            *error = QStringLiteral("not a readable zip package: %1").arg(QString::fromUtf8(zip_error_strerror(&ze)));
            zip_error_fini(&ze);
            return false;
        }
        zip_error_fini(&ze);

        // The package's main part, normally xl/workbook.xml.
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        for (const Rel& r : readRels(QStringLiteral("_rels/.rels"), QString()))
            if (r.type.endsWith(QLatin1String("/officeDocument"))) workbookPart = r.target;
        if (!hasPart(workbookPart)) {
            *error = QStringLiteral("no workbook part in the package");
            return false;
        }
        const QString base = workbookPart.section(QLatin1Char('/'), 0, -2);
        const QString relsPart = (base.isEmpty() ? QString() : base + QLatin1Char('/')) + QStringLiteral("_rels/") +
                                 workbookPart.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
        QHash<QString, QString> targets;
        QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
        QString stylesPart = QStringLiteral("xl/styles.xml");
        for (const Rel& r : readRels(relsPart, base)) {
            targets.insert(r.id, r.target);
            if (r.type.endsWith(QLatin1String("/sharedStrings"))) sharedStringsPart = r.target;
            else if (r.type.endsWith(QLatin1String("/styles"))) stylesPart = r.target;
        }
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

    bool readSheet(const QString& name, Sheet* out, QString* error) const override {
        QString dummy;
        if (!error) error = &dummy;
        const int index = findSheet(sheetNames(), name, error);
        if (index < 0) return false;
        const QString* part = &sheets_[static_cast<size_t>(index)].second;
        SheetBuilder builder;
        int row = -1;
        const bool ok = parsePart(*part, "sheet", error, [&](QXmlStreamReader& xml) {
            if (!starts(xml, "row")) return;
            bool numbered = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&numbered);
            row = (numbered && r >= 1) ? r - 1 : row + 1;
            readRow(xml, row, builder);
        });
        if (!ok) {
            *error = QStringLiteral("%1 (sheet %2)").arg(*error, name);
            return false;
        }
        *out = builder.take();
        return true;
    }

private:
    struct Rel {
        QString id, type, target;
    };

    bool hasPart(const QString& part) const {
        return !part.isEmpty() && zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    std::unique_ptr<ZipPart> openPart(const QString& part) const {
        const zip_int64_t idx = zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE);
        if (idx < 0) return nullptr;
        zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(idx), 0);
        if (!f) return nullptr;
        return std::make_unique<ZipPart>(f);
    }

    // A relationship target as a part name: absolute ("/xl/...") or relative
    // to the folder of the part that names it.
    static QString resolve(const QString& base, const QString& target) {
        if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
        const QString joined = base.isEmpty() ? target : base + QLatin1Char('/') + target;
        QString clean = QDir::cleanPath(joined);
        while (clean.startsWith(QLatin1String("../"))) clean = clean.mid(3);
        return clean;
    }

    // Parses a part, handing every token to `each`; false with a message
    // when the part is missing or no well-formed XML.
    template <typename Each>
    bool parsePart(const QString& part, const char* what, QString* error, Each&& each) const {
        std::unique_ptr<ZipPart> dev = openPart(part);
        if (!dev) {
            *error = QStringLiteral("the %1 part cannot be opened").arg(QLatin1String(what));
            return false;
        }
        QXmlStreamReader xml(dev.get());
        while (!xml.atEnd()) {
            xml.readNext();
            each(xml);
        }
        if (xml.hasError()) {
            *error = QStringLiteral("the %1 part cannot be read: %2").arg(QLatin1String(what), xml.errorString());
            return false;
        }
        return true;
    }

    static bool starts(const QXmlStreamReader& xml, const char* name) {
        return xml.tokenType() == QXmlStreamReader::StartElement && xml.name() == QLatin1String(name);
    }

    // The relationships of a part; none when it has no readable list.
    std::vector<Rel> readRels(const QString& part, const QString& base) const {
        std::vector<Rel> rels;
        QString ignored;
        parsePart(part, "relationships", &ignored, [&](QXmlStreamReader& xml) {
            if (!starts(xml, "Relationship")) return;
            const auto a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) return;
            rels.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                            resolve(base, a.value(QLatin1String("Target")).toString())});
        });
        return rels;
    }

    bool readWorkbook(const QString& part, const QHash<QString, QString>& targets, QString* error) {
        return parsePart(part, "workbook", error, [&](QXmlStreamReader& xml) {
            const auto a = xml.attributes();
            if (starts(xml, "workbookPr")) {
                const auto v = a.value(QLatin1String("date1904"));
                date1904_ = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (starts(xml, "sheet")) {
                QString id;  // r:id, in whichever namespace prefix
                for (const auto& attr : a)
                    if (attr.name() == QLatin1String("id") && !attr.namespaceUri().isEmpty()) id = attr.value().toString();
                sheets_.emplace_back(a.value(QLatin1String("name")).toString(), targets.value(id));
            }
        });
    }

    bool readSharedStrings(const QString& part, QString* error) {
        return parsePart(part, "shared strings", error, [&](QXmlStreamReader& xml) {
            if (starts(xml, "si")) strings_.push_back(readStringItem(xml));
        });
    }

    bool readStyles(const QString& part, QString* error) {
        QHash<int, QString> customFormats;
        std::vector<int> xfFormats;
        bool inCellXfs = false;
        const bool ok = parsePart(part, "styles", error, [&](QXmlStreamReader& xml) {
            const auto a = xml.attributes();
            if (starts(xml, "numFmt"))
                customFormats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                     a.value(QLatin1String("formatCode")).toString());
            else if (starts(xml, "cellXfs")) inCellXfs = true;
            else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) inCellXfs = false;
            else if (inCellXfs && starts(xml, "xf")) xfFormats.push_back(a.value(QLatin1String("numFmtId")).toInt());
        });
        if (!ok) return false;
        dateStyles_.reserve(xfFormats.size());
        for (int id : xfFormats)
            dateStyles_.push_back(customFormats.contains(id) ? isDateFormatCode(customFormats.value(id))
                                                             : isBuiltInDateFormat(id));
        return true;
    }

    // The cells of one <row>; the reader stands on its start.
    void readRow(QXmlStreamReader& xml, int row, SheetBuilder& builder) const {
        int col = -1;
        while (!xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) return;
            if (t != QXmlStreamReader::StartElement || xml.name() != QLatin1String("c")) continue;
            const auto a = xml.attributes();
            int refRow = 0;  // a cell belongs to the row it stands in, whatever its reference says
            int refCol = 0;
            col = parseCellRef(a.value(QLatin1String("r")), &refRow, &refCol) ? refCol : col + 1;
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            QString inlineText;
            bool hasInline = false;
            while (!xml.atEnd()) {
                const auto ct = xml.readNext();
                if (ct == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) break;
                if (ct != QXmlStreamReader::StartElement) continue;
                if (xml.name() == QLatin1String("v")) value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else if (xml.name() == QLatin1String("is")) {
                    inlineText = readStringItem(xml);
                    hasInline = true;
                } else xml.skipCurrentElement();  // <f>, extensions
            }
            if (col >= kMaxCols || row >= kMaxRows) continue;
            builder.set(row, col, cellText(type, value, hasInline, inlineText, style));
        }
    }

    QString cellText(const QString& type, const QString& value, bool hasInline, const QString& inlineText,
                     int style) const {
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qsizetype i = value.trimmed().toLongLong(&ok);
            return ok && i >= 0 && i < static_cast<qsizetype>(strings_.size()) ? strings_[i] : QString();
        }
        if (type == QLatin1String("inlineStr")) return hasInline ? inlineText : decodeEscapes(value);
        if (type == QLatin1String("str")) return decodeEscapes(value);
        if (type == QLatin1String("b")) {
            if (value.isEmpty()) return {};
            return value.trimmed() == QLatin1String("0") ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
        }
        if (type == QLatin1String("e")) return {};
        if (type == QLatin1String("d")) {  // an ISO 8601 date written as text
            QDateTime dt = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            if (!dt.isValid()) return value;
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        if (value.isEmpty()) return {};
        bool ok = false;
        const double v = value.trimmed().toDouble(&ok);
        if (!ok) return value;
        if (style >= 0 && style < static_cast<int>(dateStyles_.size()) && dateStyles_[style])
            return serialDateText(v, date1904_);
        return numberText(v);
    }

    QByteArray data_;  // the whole file: later changes to it do not tear a read
    zip_t* zip_ = nullptr;
    std::vector<std::pair<QString, QString>> sheets_;  // name, part
    std::vector<QString> strings_;
    std::vector<bool> dateStyles_;  // per cell style: shows a date
    bool date1904_ = false;
};

// ---------------------------------------------------------------- .xls

class XlsWorkbook : public Workbook {
public:
    ~XlsWorkbook() override {
        if (handle_) freexl_close(handle_);
    }

    bool load(const QString& path, QString* error) {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
        if (rc != FREEXL_OK) {
            *error = QStringLiteral("not a readable .xls workbook (code %1)").arg(rc);
            return false;
        }
        unsigned int info = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
            *error = QStringLiteral("the workbook is protected by a password");
            return false;
        }
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
        for (unsigned int i = 0; i < count && i < 65536; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
                names_ << QString::fromUtf8(name);
            else
                names_ << QString();
        }
        return true;
    }

    QStringList sheetNames() const override { return names_; }

    bool readSheet(const QString& name, Sheet* out, QString* error) const override {
        QString dummy;
        if (!error) error = &dummy;
        const int index = findSheet(names_, name, error);
        if (index < 0) return false;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK) {
            *error = QStringLiteral("the sheet %1 cannot be read").arg(name);
            return false;
        }
        SheetBuilder builder;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle_, r, c, &v) != FREEXL_OK) continue;
                builder.set(static_cast<int>(r), c, cellText(v));
            }
        }
        *out = builder.take();
        return true;
    }

private:
    static QString cellText(const FreeXL_CellValue& v) {
        switch (v.type) {
        case FREEXL_CELL_INT: return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE: return numberText(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_TIME:
            return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        case FREEXL_CELL_DATETIME: {
            QString s = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
            if (s.endsWith(QLatin1String(" 00:00:00"))) s.chop(9);
            return s;
        }
        default: return {};
        }
    }

    const void* handle_ = nullptr;
    QStringList names_;
};

}  // namespace

std::unique_ptr<Workbook> open(const QString& path, QString* error) {
    QString dummy;
    if (!error) error = &dummy;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open the workbook file: %1").arg(path);
        return nullptr;
    }
    const QByteArray magic = file.peek(8);
    static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (magic == ole) {
        file.close();
        auto wb = std::make_unique<XlsWorkbook>();
        if (!wb->load(path, error)) return nullptr;
        return wb;
    }
    if (magic.startsWith("PK\x03\x04") || magic.startsWith("PK\x05\x06")) {
        QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("cannot read the workbook file: %1").arg(path);
            return nullptr;
        }
        auto wb = std::make_unique<XlsxWorkbook>();
        if (!wb->load(std::move(data), error)) return nullptr;
        return wb;
    }
    *error = QStringLiteral("the file is not an Excel workbook: %1").arg(path);
    return nullptr;
}

}  // namespace SheetReader
