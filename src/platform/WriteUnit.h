#pragma once
// The one way the program writes to its database file.
//
// A WriteUnit is one transaction (BEGIN IMMEDIATE ... COMMIT) on a connection
// it holds for its whole life. Statements are handed to the call that runs
// them, each with its bound values:
//
//     WriteUnit unit(MainConnection);
//     unit.run(insertDaily, {key, day, ...});
//     unit.run(markDay, {mark, monthKey});
//     const WriteResult r = unit.commit();
//     if (r.stored()) ...   // the writes are in the file
//
// Its rules:
//  - Before it begins, it checks that the file at the connection's path is
//    still the file the connection opened (one stat): a file deleted or
//    replaced under an open connection refuses the unit as FileGone, and
//    nothing is written to the old file.
//  - It stops at the first refused statement: later runs are not executed and
//    give back that first refusal; commit() then rolls back and gives it too.
//  - It commits only when every statement was stored and the engine is still
//    inside the unit's transaction (the engine ends a transaction on its own
//    after some failures, e.g. a full disk; what followed would otherwise be
//    committed statement by statement).
//  - A unit left without commit() rolls back.
//  - A unit begun while its connection is inside another unit's transaction
//    is a savepoint of that one: its commit keeps its steps in the outer
//    transaction (written to the file with the outer commit), a refusal
//    undoes only its own steps.
//  - The kind of a refusal comes from the engine's extended result code,
//    never from its message text.
//
// Reads that a write depends on (the row to change, a counter's value) go
// through query() so that they see the unit's own writes; a failed read does
// not stop the unit by itself.
#include <QString>
#include <QVariantList>
#include <memory>

#include "platform/Database.h"

enum class Refusal {
    None,          // stored
    DuplicateKey,  // another row has the key (unique or primary key constraint)
    TooLong,       // a value breaks a CHECK of its column: every CHECK of the schema is a length limit
    MissingValue,  // Null in a column that needs a value
    Busy,          // another station holds the file past the busy wait
    DiskFull,      // the disk or the database's page limit is full
    ReadOnly,      // the file or its folder cannot be written
    FileGone,      // the file was deleted or replaced under the open connection
    NotAllowed,    // the user's rights do not allow the row (decided by the caller, never by the engine)
    Other,         // no connection, a statement the engine refused, an I/O fault, ...
};

struct WriteResult {
    Refusal refusal = Refusal::None;
    int code = 0;     // the engine's extended result code of a refusal; 0 when stored or refused before the engine
    int changes = 0;  // rows inserted, changed or deleted: by the statement (run), by the whole unit (commit)

    bool stored() const { return refusal == Refusal::None; }
    // The refusal that an extended result code stands for (SQLITE_OK: None).
    static WriteResult fromCode(int extendedCode);
    static WriteResult refused(Refusal r, int code = 0) { return WriteResult{r, code, 0}; }
    // DuplicateKey, TooLong, MissingValue and NotAllowed: the row was refused, the file is fine.
    bool rowRefused() const;
};

class WriteUnit {
public:
    // Begins the unit on `db` (null: every call is refused as Other). Waits
    // for other stations up to the connection's busy wait.
    explicit WriteUnit(std::shared_ptr<Database> db);
    ~WriteUnit();
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;

    // Runs one statement with its bound values. A refusal stops the unit.
    WriteResult run(const QString& sql, const QVariantList& params = {});
    // The same, for a statement whose row may be refused on its own (an
    // import's row): a row refusal (rowRefused()) that the engine undid
    // alone, leaving the unit's transaction open, is given back and the unit
    // goes on. Every other refusal stops the unit as run() does.
    WriteResult tryRun(const QString& sql, const QVariantList& params = {});
    // A read inside the unit's transaction.
    RecordSet query(const QString& sql, const QVariantList& params = {}) const;

    // Ends the unit. Stored when every run was stored (or given back by
    // tryRun) and the commit reached the file; `changes` counts the unit's
    // stored rows. Refused otherwise, with nothing of the unit left.
    WriteResult commit();

    // Tables whose rows are read on by what was added since a reader last
    // read them (rowid greater than the last it saw), at any station: a unit
    // that changes or removes rows of such a table also raises the file's
    // change stamp (Database::changeStamp) before it commits, in the same
    // transaction, so such a reader knows when to read its rows whole again.
    // Process-wide; the program names its tables when it opens its connection.
    static void stampChangesOf(const QString& table);
    // The engine's last refusal of a statement or commit of a unit in this
    // thread (stored: none yet): why a caller that goes on past refused
    // units (the schema's repair, which skips what it cannot lay) fell short.
    static WriteResult lastEngineRefusal();

    // Still going: begun, no refusal that stopped it, not yet ended.
    bool ok() const { return state_.stored() && !ended_; }
    // The refusal that stopped the unit (None while it goes on).
    const WriteResult& state() const { return state_; }
    const std::shared_ptr<Database>& database() const { return db_; }

private:
    WriteResult stop(const WriteResult& r);
    WriteResult execute(const QString& sql, const QVariantList& params, bool rowMayFail);
    void rollback();
    quint64 stampedChanges() const;

    std::shared_ptr<Database> db_;
    WriteResult state_;
    bool nested_ = false;
    bool begun_ = false;
    bool ended_ = false;
    int changes_ = 0;
    quint64 stampedChangesAtBegin_ = 0;
};
