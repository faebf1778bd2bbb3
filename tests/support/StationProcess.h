#pragma once
// What every station program (a window of the program open in a process of
// its own, for the tests of two stations on one database file) has in
// common: it opens the database named by its one argument as the program
// does, runs its windows offscreen, and talks a line at a time on its
// standard input and output: one command a line, its words handed to the
// station, each command ended with "done 1" (it did what it was told) or
// "done 0"; a line that is no command of the station ends it.
// Each box it is shown is said: a Yes/No question as "asked", answered with
// the next line read ("yes" or anything else); every other box as
// "message <text>" (line ends as "|").
#include "core/Connection.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <sqlcipher/sqlite3.h>

namespace StationProcess {

inline void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The next line of the standard input, trimmed; "quit" at its end.
inline QString nextLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return QStringLiteral("quit");
    return QString::fromStdString(line).trimmed();
}

namespace detail {
// The program's wait for another station (platform/Database.cpp: a try every
// millisecond, for the busy wait at most), saying "waiting" when it begins;
// a held wait (`held` set) reads the next line before its second try.
inline int waitSaying(void* held, int tries) {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point since;
    if (tries == 0) {
        say(QStringLiteral("waiting"));
        if (held) nextLine();
        since = Clock::now();
    } else if (Clock::now() - since >= std::chrono::seconds(5)) {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}
}  // namespace detail

// How the station's waits for the file another station holds go from now
// on: said as "waiting" when each begins, the wait otherwise the program's;
// or also held there until the next line is read, so that a test lets other
// stations take the file first, whatever the machine's speed.
enum class Waits { Said, SaidAndHeld };
inline void sayWaits(const Database& db, Waits waits = Waits::Said) {
    static int held;
    sqlite3_busy_handler(db.handle(), detail::waitSaying, waits == Waits::SaidAndHeld ? &held : nullptr);
}

// Opens `database` as the program does (its folder the program folder) and
// says the boxes as above; a station that answers its questions itself gives
// `ask`, and its questions are then not said. False, said on the standard
// error, when it cannot.
inline bool open(const QString& database, std::function<MessageBox::Answer()> ask = {}) {
    ResetGlobals();
    DatabasePath = database;
    ProgramFolder::set(QFileInfo(DatabasePath).absolutePath());
    InitGlobals();
    QString error;
    if (!OpenConnection(&error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return false;
    }
    MessageBox::setHandler([ask = std::move(ask)](const MessageBox::Shown& s) {
        if (s.buttons == MessageBox::Buttons::YesNo) {
            if (ask) return ask();
            say(QStringLiteral("asked"));
            return nextLine() == QLatin1String("yes") ? MessageBox::Answer::Yes : MessageBox::Answer::No;
        }
        say(QStringLiteral("message ") + QString(s.text).replace(QLatin1String("\r\n"), QLatin1String("|")));
        return MessageBox::Answer::Ok;
    });
    return true;
}

// Selects the row of `list` whose column 1 shows `key` and runs `press` (the
// window's "Hapus"): true when the row left the list. A list without such a
// row is said as "message no row <key>".
inline bool deleteShownRow(ReportList* list, const QString& key, const std::function<void()>& press) {
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->text(r, 1) != key) continue;
        list->selectRow(r);
        const int before = list->rowCount();
        press();
        return list->rowCount() < before;
    }
    say(QStringLiteral("message no row %1").arg(key));
    return false;
}

// The station's main: `usage` names its arguments; `command` does one
// command (true: done), or gives nothing for a line that is no command.
inline int run(int argc, char** argv, const char* usage,
               const std::function<std::optional<bool>(const QStringList& words)>& command) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!open(QString::fromLocal8Bit(argv[1]))) return 2;
    for (;;) {
        const std::optional<bool> done = command(nextLine().split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!done) return 0;
        say(QStringLiteral("done %1").arg(*done ? 1 : 0));
    }
}

}  // namespace StationProcess
