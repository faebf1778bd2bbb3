// Lays an empty school database: the tables of "Repair Table" and the
// completed Pengaturan table. Used by the installer; never overwrites a file.
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: tandara-makedb <new database file>\n"
    "Lays an empty school database in a new file, encrypted with the key for its\n"
    "extension from database.key in this program's folder; never over an existing\n"
    "file. A file whose name begins with '-' is given as ./-name.\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // An argument that begins with '-' is an option, never a file to lay.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') continue;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "tandara-makedb: unknown option %s\n%s", argv[i], kUsage);
        return 2;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "%s exists already; left as it is\n", argv[1]);
        return 1;
    }
    QString err;
    // The new file takes the installation's key for its extension, from
    // database.key in the program folder (the folder of this tool and of
    // tandara, which reads its keys only there), wherever the new file lies.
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
