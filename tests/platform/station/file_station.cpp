// A station as a process of its own that writes a row or reads the file, for
// the tests of the batched writer and of the imports beside another station
// on one database file.
// Usage: file_station <database>
// It opens the file as the program does and takes one command a line on its
// standard input (support/StationProcess.h: each ends with "done 1|0"):
//   add <kode>   adds the student <kode> in a unit of work of its own; when
//                another station holds the file, it says "waiting" at the
//                first try and waits as the program does (a try every
//                millisecond, for the busy wait at most); "done 1" when the
//                row is in the file
//   read         begins a read of the file and keeps it open, so that no
//                other station can commit until "end"; says "reading <rows
//                of Siswa>"
//   end          ends the read
#include "core/Globals.h"
#include "platform/WriteUnit.h"
#include "support/StationProcess.h"

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <thread>

namespace {

// The program's wait for another station (platform/Database.cpp), which says
// when it begins.
int waitSaying(void*, int tries) {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point since;
    if (tries == 0) {
        since = Clock::now();
        StationProcess::say(QStringLiteral("waiting"));
    } else if (Clock::now() - since >= std::chrono::seconds(5)) {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

bool add(const QString& kode) {
    sqlite3_busy_handler(MainConnection->handle(), waitSaying, nullptr);
    WriteUnit unit(MainConnection);
    unit.run(QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)"), {kode, QStringLiteral("dari stasiun lain")});
    return unit.commit().stored();
}

}  // namespace

int main(int argc, char** argv) {
    return StationProcess::run(argc, argv, "file_station <database>", [](const QStringList& words) -> std::optional<bool> {
        if (words.size() == 2 && words[0] == QLatin1String("add")) return add(words[1]);
        if (words.size() == 1 && words[0] == QLatin1String("read")) {
            if (!MainConnection->exec(QStringLiteral("BEGIN")).ok()) return false;
            const RecordSet rs = MainConnection->query(QStringLiteral("SELECT count(*) FROM Siswa"));
            StationProcess::say(QStringLiteral("reading ") + rs.text(0, 0));
            return rs.ok;
        }
        if (words.size() == 1 && words[0] == QLatin1String("end")) return MainConnection->exec(QStringLiteral("ROLLBACK")).ok();
        return std::nullopt;
    });
}
