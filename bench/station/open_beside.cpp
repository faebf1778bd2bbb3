// A station that opens the school's file beside a benchmark's long write, as
// a process of its own (another computer of the school: a teacher logging
// in, a scan station started, the program started on the same file).
// Usage: bench_open_station <database>
// The database's key comes from database.key beside it, as the program reads
// it. For each line "open" on its standard input it opens the file afresh as
// the program does at its start (OpenConnection, with its upkeep of the
// file's indexes) and prints "opened <ms> <ok>": how long the open took, and
// 1 when it opened. It ends with its standard input.
#include "core/Connection.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_open_station <database>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    ProgramFolder::set(QFileInfo(path).absolutePath());
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line != "open") continue;
        MainConnection.reset();
        DatabasePath = path;
        QElapsedTimer took;
        took.start();
        const bool ok = OpenConnection();
        std::printf("opened %.3f %d\n", static_cast<double>(took.nsecsElapsed()) / 1e6, ok ? 1 : 0);
        std::fflush(stdout);
    }
    return 0;
}
