#pragma once
// The guards of the delete-all passes ("Hapus Data") in a database file.
//
// A pass lays a trigger on its table, its guard, that keeps the rows other
// stations add during the pass out of it, and lays the table's indexes
// across its rows aside until its end. While it runs, it holds a mark on the
// file (platform/RunMark): the mark of the token its guard's name carries,
// its own and no other pass's; every
// station sharing the file can ask for that mark, and the system releases it
// with the pass's program, however that ends. So a guard whose mark is free
// belongs to a pass that ended without its last step (its program was
// killed, or the file refused that step): the next open of the file, the
// next pass over its table and "Repair Table" remove it and lay the indexes
// it left out. While a pass runs, no station lays them under it (each batch
// would write them again).
//
// A guard whose mark cannot be asked (a file system without byte-range locks)
// is never taken for ended, and does not keep the indexes out.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Database;
class WriteUnit;

namespace PassGuards {

struct Guard {
    QString name;
    QString table;
};

// The token of the mark a guard's pass holds; nothing for a name that
// carries none.
std::optional<quint32> TokenOf(const QString& guard);

// The guards on `table` (on every table when empty) that the file holds, as
// `db` reads it now (inside a unit of work on it: with the unit's writes).
std::vector<Guard> Read(const Database& db, const QString& table = QString());
// The guard's pass has ended: its mark is free.
bool Ended(const Database& db, const Guard& guard);
// A pass over `table` runs now and keeps its indexes across rows out: a
// guard on it whose mark a station holds.
bool PassRuns(const Database& db, const QString& table);
// Drops, inside `unit`, the guards of ended passes on `table` (every table
// when empty); gives their number. A refused statement stops the unit.
int DropEnded(WriteUnit& unit, const QString& table = QString());

// For tests that lay other passes' guards around a pass's own: the next
// PassMark made in this process takes `token` instead of a random one, once.
// The program never calls it.
void UseTokenForTests(quint32 token);

// A pass's own mark: a random token, and that token's mark held on the file
// from before the pass lays its guard until after it dropped it.
class PassMark {
public:
    explicit PassMark(std::shared_ptr<Database> db);
    ~PassMark();
    PassMark(const PassMark&) = delete;
    PassMark& operator=(const PassMark&) = delete;
    // False when the file's locks cannot be taken: no other station could
    // tell the pass from one that ended.
    bool held() const { return held_; }
    // Releases the mark (at the latest when the mark goes).
    void release();
    // The name of the pass's guard over `table` up to rowid `ceiling`: no
    // table of the program can take it, and it carries the mark's token.
    QString guardName(const QString& table, long long ceiling) const;

private:
    std::shared_ptr<Database> db_;
    quint32 token_ = 0;
    bool held_ = false;
};

}  // namespace PassGuards
