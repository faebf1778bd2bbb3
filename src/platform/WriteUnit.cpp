#include "platform/WriteUnit.h"

#include <sqlcipher/sqlite3.h>

namespace {
const QString kBegin = QStringLiteral("BEGIN IMMEDIATE");
const QString kCommit = QStringLiteral("COMMIT");
const QString kRollback = QStringLiteral("ROLLBACK");
const QString kSavepoint = QStringLiteral("SAVEPOINT tandara_unit");
const QString kRelease = QStringLiteral("RELEASE tandara_unit");
const QString kRollbackTo = QStringLiteral("ROLLBACK TO tandara_unit");
const QString kStamp = QStringLiteral("PRAGMA user_version");

// A function-local static shared by every unit in the process: stampChangesOf adds names to it
// (ignoring case, with no duplicates), and stampedChanges sums over it.
QStringList& stampedTables() {
    static QStringList tables;
    return tables;
}

// Per thread, so a caller only sees refusals from units run on its own thread. Only refusalOf sets
// it.
thread_local WriteResult lastRefused;

// A failed ExecResult as a refusal; never None, even for a code the engine left at 0.
WriteResult refusalOf(const ExecResult& e) {
    // The extended code is preferred, and rc is the fallback when code is 0.
    WriteResult r = WriteResult::fromCode(e.code ? e.code : e.rc);
    // A failure whose code maps to stored (0 or SQLITE_DONE) is reported as Other carrying rc, so
    // a failed ExecResult can never look stored.
    if (r.stored()) r = WriteResult::refused(Refusal::Other, e.rc);
    lastRefused = r;
    return r;
}
}  // namespace

WriteResult WriteUnit::lastEngineRefusal() { return lastRefused; }

WriteResult WriteResult::fromCode(int code) {
    switch (code) {
    case SQLITE_OK:
    case SQLITE_DONE:
        return {};
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return refused(Refusal::DuplicateKey, code);
    case SQLITE_CONSTRAINT_CHECK:
        return refused(Refusal::TooLong, code);
    case SQLITE_CONSTRAINT_NOTNULL:
        return refused(Refusal::MissingValue, code);
    case SQLITE_READONLY_DBMOVED:
        return refused(Refusal::FileGone, code);
    default:
        break;
    }
    // Extended codes are matched first because every constraint subcode masks to
    // SQLITE_CONSTRAINT, which would land in Other here. For example, SQLITE_BUSY_SNAPSHOT masks
    // to SQLITE_BUSY and gives Busy.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return refused(Refusal::Busy, code);
    case SQLITE_FULL:
        return refused(Refusal::DiskFull, code);
    case SQLITE_READONLY:
        return refused(Refusal::ReadOnly, code);
    default:
        return refused(Refusal::Other, code);
    }
}

bool WriteResult::rowRefused() const {
    return refusal == Refusal::DuplicateKey || refusal == Refusal::TooLong || refusal == Refusal::MissingValue ||
           refusal == Refusal::NotAllowed;
}

WriteUnit::WriteUnit(std::shared_ptr<Database> db) : db_(std::move(db)) {
    if (!db_) {
        state_ = WriteResult::refused(Refusal::Other);
        return;
    }
    // Decided once at begin: it picks SAVEPOINT or BEGIN here, and RELEASE or COMMIT and the
    // rollback form later.
    nested_ = db_->inTransaction();
    // Writing on would land in a file nobody will read again (deleted) or
    // beside the file everyone else uses (replaced).
    if (!nested_ && db_->fileGone()) {
        state_ = WriteResult::refused(Refusal::FileGone);
        return;
    }
    const ExecResult e = db_->exec(nested_ ? kSavepoint : kBegin);
    if (!e.ok()) {
        state_ = refusalOf(e);
        return;
    }
    begun_ = true;
    // Only an outer unit takes the snapshot. A nested unit's changes land inside the outer one's
    // window and are counted by the outer commit.
    if (!nested_) stampedChangesAtBegin_ = stampedChanges();
}

void WriteUnit::stampChangesOf(const QString& table) {
    if (!stampedTables().contains(table, Qt::CaseInsensitive)) stampedTables() << table;
}

quint64 WriteUnit::stampedChanges() const {
    quint64 n = 0;
    for (const QString& t : std::as_const(stampedTables())) n += db_->rowChanges(t);
    return n;
}

// After a successful commit begun_ is false, so this does nothing; otherwise the unit's steps are
// undone.
WriteUnit::~WriteUnit() { rollback(); }

WriteResult WriteUnit::run(const QString& sql, const QVariantList& params) { return execute(sql, params, false); }

WriteResult WriteUnit::tryRun(const QString& sql, const QVariantList& params) { return execute(sql, params, true); }

RecordSet WriteUnit::query(const QString& sql, const QVariantList& params) const {
    if (!db_) return {};
    return db_->query(sql, params);
}

WriteResult WriteUnit::execute(const QString& sql, const QVariantList& params, bool rowMayFail) {
    // Once stopped, every later run gives back the first refusal unchanged.
    if (!state_.stored()) return state_;
    if (ended_) return WriteResult::refused(Refusal::Other);
    // The engine may have ended the transaction on its own (a full disk in a
    // unit this one is part of): a statement now would commit by itself.
    if (!db_->inTransaction()) return stop(WriteResult::refused(Refusal::Other, SQLITE_ABORT_ROLLBACK));
    const ExecResult e = db_->exec(sql, params);
    if (e.ok()) {
        changes_ += e.changes;
        return WriteResult{Refusal::None, 0, e.changes};
    }
    const WriteResult r = refusalOf(e);
    // A row refusal is given back only while the engine's transaction is still open; if the engine
    // ended it, the unit stops like run().
    if (rowMayFail && r.rowRefused() && db_->inTransaction()) return r;
    return stop(r);
}

WriteResult WriteUnit::stop(const WriteResult& r) {
    state_ = r;
    rollback();
    return r;
}

void WriteUnit::rollback() {
    if (!begun_) return;
    begun_ = false;
    // begun_ is cleared before this check, so a second call (from the destructor after stop) does
    // nothing.
    if (!db_->inTransaction()) return;  // the engine rolled it back already
    if (nested_) {
        // ROLLBACK TO undoes the savepoint's steps but keeps it open; RELEASE then removes it,
        // leaving the outer transaction running.
        db_->exec(kRollbackTo);
        db_->exec(kRelease);
    } else {
        db_->exec(kRollback);
    }
}

WriteResult WriteUnit::commit() {
    if (ended_) return WriteResult::refused(Refusal::Other);
    ended_ = true;
    // A stopped unit was already rolled back by stop, so commit only reports its refusal.
    if (!state_.stored()) return state_;
    if (!db_->inTransaction()) {
        begun_ = false;
        state_ = WriteResult::refused(Refusal::Other, SQLITE_ABORT_ROLLBACK);
        return state_;
    }
    // Only the outer unit raises the stamp, and only when the summed row changes of the stamped
    // tables differ from the snapshot taken at begin.
    if (!nested_ && stampedChanges() != stampedChangesAtBegin_) {
        // The stamp is a 31-bit count that wraps; a reader compares it for equality.
        const RecordSet stamp = db_->query(kStamp);
        // For example, 41 becomes 42, and 0x7fffffff becomes 0. If the read fails or returns no
        // row, a failing result is built from rc, or from SQLITE_ERROR when rc is 0.
        const ExecResult raised = stamp.ok && !stamp.empty()
                                      ? db_->exec(kStamp + QStringLiteral(" = %1").arg(
                                                               (stamp.rows[0][0].toLongLong() + 1) & 0x7fffffff))
                                      : ExecResult{stamp.rc ? stamp.rc : SQLITE_ERROR, stamp.rc, stamp.error};
        if (!raised.ok()) {
            state_ = refusalOf(raised);
            rollback();
            return state_;
        }
    }
    const ExecResult e = db_->exec(nested_ ? kRelease : kCommit);
    if (!e.ok()) {
        state_ = refusalOf(e);
        rollback();  // a commit that waited in vain leaves the transaction open
        return state_;
    }
    begun_ = false;
    // changes_ sums the rows of every stored statement from run and tryRun; tryRun row refusals
    // add nothing.
    return WriteResult{Refusal::None, 0, changes_};
}
