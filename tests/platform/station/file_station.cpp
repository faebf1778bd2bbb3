// A station as a process of its own that writes a row or reads the file, for
// the tests of the batched writer, of the imports and of "Hapus Data" beside
// another station on one database file.
// Usage: file_station <database>
// It opens the file as the program does and takes one command a line on its
// standard input (support/StationProcess.h: each ends with "done 1|0"):
//   add <kode>     adds the student <kode> in a unit of work of its own; when
//                  another station holds the file, it says "waiting" at the
//                  first try and waits as the program does (a try every
//                  millisecond, for the busy wait at most); "done 1" when the
//                  row is in the file
//   delete <kode>  deletes the student <kode> in a unit of work of its own,
//                  waiting as add does; "done 1" when a row was deleted
//   read           begins a read of the file and keeps it open, so that no
//                  other station can commit until "end"; says "reading <rows
//                  of Siswa>"
//   end            ends the read
//   lay-indexes    the upkeep of an open of the file (core/Schema:
//                  LayMissingIndexes, as OpenConnection runs it): lays the
//                  indexes of the program's schema the file lacks. When
//                  another station holds the file, it says "waiting" at the
//                  first try and tries again only after the next line, then
//                  waits as add does; says "laid <names of the indexes made>"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/WriteUnit.h"
#include "support/StationProcess.h"

namespace {

// One statement in a unit of work of its own; true when it changed a row.
bool writeOne(const QString& sql, const QVariantList& values) {
    StationProcess::sayWaits(*MainConnection);
    WriteUnit unit(MainConnection);
    const WriteResult written = unit.run(sql, values);
    return unit.commit().stored() && written.changes == 1;
}

QStringList layIndexes() {
    StationProcess::sayWaits(*MainConnection, StationProcess::Waits::SaidAndHeld);
    const QStringList made = LayMissingIndexes(MainConnection);
    StationProcess::sayWaits(*MainConnection);
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    return StationProcess::run(argc, argv, "file_station <database>", [](const QStringList& words) -> std::optional<bool> {
        if (words.size() == 2 && words[0] == QLatin1String("add"))
            return writeOne(QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)"),
                            {words[1], QStringLiteral("dari stasiun lain")});
        if (words.size() == 2 && words[0] == QLatin1String("delete"))
            return writeOne(QStringLiteral("DELETE FROM Siswa WHERE Kode = ?"), {words[1]});
        if (words.size() == 1 && words[0] == QLatin1String("read")) {
            if (!MainConnection->exec(QStringLiteral("BEGIN")).ok()) return false;
            const RecordSet rs = MainConnection->query(QStringLiteral("SELECT count(*) FROM Siswa"));
            StationProcess::say(QStringLiteral("reading ") + rs.text(0, 0));
            return rs.ok;
        }
        if (words.size() == 1 && words[0] == QLatin1String("end")) return MainConnection->exec(QStringLiteral("ROLLBACK")).ok();
        if (words.size() == 1 && words[0] == QLatin1String("lay-indexes")) {
            StationProcess::say(QStringLiteral("laid ") + layIndexes().join(QLatin1Char(' ')));
            return true;
        }
        return std::nullopt;
    });
}
