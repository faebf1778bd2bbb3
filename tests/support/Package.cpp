/*
 * Reads single parts out of a written workbook's zip package with libzip, and derives the font
 * look of each cell of the first sheet. CellLooks first walks xl/styles.xml to build the list of
 * font looks in font order and the font index of each cell format. It then walks
 * xl/worksheets/sheet1.xml and maps each cell's style index through both lists. A package or part
 * that cannot be read gives empty XML, so the reader ends at once and the result is empty.
 */
#include "support/Package.h"

#include <zip.h>

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

QByteArray PackagePart(const QString& path, const char* part) {
    int err = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency on opening, so a damaged
    // package fails here and yields empty data.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(z, part, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, part, 0)) {
            data.resize(static_cast<qsizetype>(st.size));
            // A short read clears the data, so callers see the same empty result as for a missing
            // part.
            if (zip_fread(f, data.data(), st.size) != static_cast<zip_int64_t>(st.size)) data.clear();
            zip_fclose(f);
        }
    }
    // The archive is closed on every path once it was opened, including when the part is missing.
    zip_close(z);
    return data;
}

QHash<QString, QString> CellLooks(const QString& path) {
    QStringList fontLooks;
    QList<int> xfFonts;
    QXmlStreamReader styles(PackagePart(path, "xl/styles.xml"));
    // These flags limit font and xf handling to the fonts and cellXfs sections. The xf elements of
    // other sections, such as cellStyleXfs, are skipped.
    bool inFonts = false, inXfs = false;
    while (!styles.atEnd()) {
        const auto t = styles.readNext();
        const auto name = styles.name();
        // End elements are handled before the StartElement filter below would skip them.
        if (t == QXmlStreamReader::EndElement && name == QLatin1String("fonts")) inFonts = false;
        if (t == QXmlStreamReader::EndElement && name == QLatin1String("cellXfs")) inXfs = false;
        if (t != QXmlStreamReader::StartElement) continue;
        if (name == QLatin1String("fonts")) inFonts = true;
        else if (name == QLatin1String("cellXfs")) inXfs = true;
        else if (inFonts && name == QLatin1String("font")) fontLooks << QString();
        else if (inFonts && name == QLatin1String("b") && !fontLooks.isEmpty()) fontLooks.last() += QStringLiteral("bold ");
        else if (inFonts && name == QLatin1String("color") && !fontLooks.isEmpty() &&
                 styles.attributes().value(QLatin1String("rgb")) == QLatin1String("FF0000FF"))
            fontLooks.last() += QStringLiteral("blue");
        else if (inXfs && name == QLatin1String("xf"))
            xfFonts << styles.attributes().value(QLatin1String("fontId")).toInt();
    }
    QHash<QString, QString> looks;
    QXmlStreamReader sheet(PackagePart(path, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement || sheet.name() != QLatin1String("c")) continue;
        const auto a = sheet.attributes();
        // A cell without an s attribute uses format 0. An out-of-range index in either list yields
        // "" through value(). For example, s="2" with xfFonts[2] = 1 and fontLooks[1] = "bold "
        // gives "bold".
        looks.insert(a.value(QLatin1String("r")).toString(),
                     fontLooks.value(xfFonts.value(a.value(QLatin1String("s")).toInt())).trimmed());
    }
    return looks;
}
