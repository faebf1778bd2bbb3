// Writes the student sheet of every row a sheet can hold: a caption row
// (Kode, Nama, Kelas) and 1,048,575 students below it, three text cells each,
// through the program's own workbook writer. The build makes it once, for
// the student import's test of a million rows read aside.
//   million_rows <file.xlsx>
#include "platform/WorkbookWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: million_rows <file.xlsx>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString partial = path + QStringLiteral(".part");
    WorkbookWriter wb;
    wb.setFitColumns(false);
    bool ok = wb.setText(1, 1, QStringLiteral("Kode")) && wb.setText(1, 2, QStringLiteral("Nama")) &&
              wb.setText(1, 3, QStringLiteral("Kelas"));
    for (int r = 2; ok && r <= 1048576; ++r)
        ok = wb.setText(r, 1, QStringLiteral("K%1").arg(r, 7, 10, QLatin1Char('0'))) &&
             wb.setText(r, 2, QStringLiteral("Siswa %1").arg(r)) && wb.setText(r, 3, QStringLiteral("X-%1").arg(r % 9));
    QString err;
    if (!ok || !wb.save(partial, &err)) {
        QFile::remove(partial);
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], ok ? qPrintable(err) : "a cell was refused");
        return 1;
    }
    // Whole or not at all: a build stopped midway leaves no half-written sheet.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
