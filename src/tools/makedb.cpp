// Lays an empty school database: the tables of "Repair Table" and the
// completed Pengaturan table. Used by the installer; never overwrites a file.
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: tandara-makedb <new database file>\n"
    "Lays an empty school database in a new file, encrypted with the key for its\n"
    "extension from database.key in this program's folder; never over an existing\n"
    "file. Without a database.key (or with an empty one) the file is not encrypted;\n"
    "a database.key that cannot be read or has no key for the extension lays no\n"
    "file. A file whose name begins with '-' is given as ./-name.\n";

// The installation's key for the new file, or why none may be taken. A
// school is laid in the clear only where the installation has no keys at
// all; a key file this run cannot use lays nothing. No key is ever written out.
struct KeyChoice {
    bool ok = false;
    QByteArray key;
    QString said;  // ok: how the school is laid; else why it is not
};
KeyChoice chooseKey(const QString& path) {
    const DatabaseKeyFile file = ReadDatabaseKeyFile();
    const QString keyFile = QDir::toNativeSeparators(file.path);
    const QByteArray line = KeyLineForPath(path);
    switch (file.state) {
    case DatabaseKeyFile::State::Missing:
        return {true, QByteArray(), QStringLiteral("not encrypted: there is no ") + keyFile};
    case DatabaseKeyFile::State::Empty:
        return {true, QByteArray(), QStringLiteral("not encrypted: ") + keyFile + QStringLiteral(" is empty")};
    case DatabaseKeyFile::State::Unreadable:
        return {false, QByteArray(), QStringLiteral("cannot read ") + keyFile + QStringLiteral(" (") + file.why + QLatin1Char(')')};
    case DatabaseKeyFile::State::Read:
        break;
    }
    const QByteArray key = KeyForPath(path, file.keys);
    if (key.isEmpty())
        return {false, QByteArray(),
                keyFile + QStringLiteral(" has no key line \"") + QString::fromLatin1(line) + QStringLiteral("=...\" for ") +
                    QFileInfo(path).fileName()};
    return {true, key,
            QStringLiteral("encrypted with the installation's ") + QString::fromLatin1(line) + QStringLiteral(" key from ") + keyFile};
}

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
    // The new file takes the installation's key for its extension, from
    // database.key in the program folder (the folder of this tool and of
    // tandara, which reads its keys only there), wherever the new file lies.
    const KeyChoice key = chooseKey(path);
    if (!key.ok) {
        std::fprintf(stderr, "tandara-makedb: %s; %s not laid: without the installation's key it would lie unencrypted\n",
                     qPrintable(key.said), argv[1]);
        return 1;
    }
    QString err;
    if (!Database::create(path, key.key, &err)) {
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
    std::printf("laid %s, %s\n", qPrintable(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())), qPrintable(key.said));
    return 0;
}
