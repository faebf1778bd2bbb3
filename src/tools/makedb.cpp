// Lays an empty school database: the tables of "Repair Table" and the
// completed Pengaturan table. Used by the installer; never overwrites a file.
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tandara-makedb <new database file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "%s exists already; left as it is\n", argv[1]);
        return 1;
    }
    QString err;
    // The new file takes the installation's key for its extension, from
    // database.key beside it (none there: an unencrypted file).
    ProgramFolder::set(QFileInfo(path).absolutePath());
    if (!Database::create(path, KeyForPath(path, ReadDatabaseKeys()), &err)) {
        std::fprintf(stderr, "cannot create %s: %s\n", argv[1], qPrintable(err));
        return 1;
    }
    DatabasePath = path;
    RepairAllTables();
    CompletePengaturanTable();
    bool complete = OpenConnection(&err);
    for (const char* table : {"MasterUser", "Siswa", "Libur", "Presensi", "PresensiBulan", "Pengaturan"})
        complete = complete && MainConnection->tableExists(QString::fromLatin1(table));
    if (!complete) {
        // A half-made school is no school: the file this run created goes.
        MainConnection.reset();
        QFile::remove(path);
        std::fprintf(stderr, "cannot lay the tables in %s: %s\n", argv[1], qPrintable(err));
        return 1;
    }
    return 0;
}
