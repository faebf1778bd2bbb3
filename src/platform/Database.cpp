#include "platform/Database.h"

#include "platform/RunMark.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <limits>
#include <sys/stat.h>
#include <thread>

namespace {

// How long a statement waits for another station: 5 s; a test of a wait
// that must fail may shorten it (UseShortBusyWaitForTests).
std::atomic<int> busyWaitMillis{5000};
// The busy waits begun in this process (tests).
std::atomic<quint64> busyWaitsBegun{0};

// Another station holds the file: try again every millisecond, for the busy
// wait at most. (The engine's own busy timeout sleeps up to 100 ms between
// tries, so a station that writes without pause can starve one that waits.)
int waitForOtherStation(void*, int tries) {
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point since;
    if (tries == 0) {
        since = Clock::now();
        busyWaitsBegun.fetch_add(1, std::memory_order_relaxed);
    }
    else if (Clock::now() - since >= std::chrono::milliseconds(busyWaitMillis.load(std::memory_order_relaxed)))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

void bindAll(sqlite3_stmt* st, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int idx = i + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(st, idx);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(st, idx, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st, idx, v.toDouble());
            break;
        case QMetaType::QDateTime:
            {
                const QByteArray b = sqlDateTime(v.toDateTime()).toUtf8();
                sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
            break;
        case QMetaType::QDate:
            {
                const QByteArray b = sqlDateTime(QDateTime(v.toDate(), QTime(0, 0))).toUtf8();
                sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
            break;
        case QMetaType::QByteArray:
            {
                // A text exactly as stored: the bytes a query read, valid
                // UTF-8 or not (a QString would have replaced what is not).
                const QByteArray b = v.toByteArray();
                sqlite3_bind_text(st, idx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            }
            break;
        default:
            {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
        }
    }
}

QVariant columnValue(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(st, c)));
    }
    }
}

}  // namespace

int RecordSet::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant RecordSet::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= count()) return {};
    return rows[row][c];
}

QString RecordSet::text(int row, const QString& column) const {
    const QVariant v = value(row, column);
    return v.isNull() ? QString() : v.toString();
}

QString RecordSet::text(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column >= rows[row].size()) return {};
    const QVariant& v = rows[row][column];
    return v.isNull() ? QString() : v.toString();
}

Database::~Database() {
    for (const Kept& k : std::as_const(statements_)) sqlite3_finalize(k.st);
    if (db_) sqlite3_close_v2(db_);
    RunMark::connectionClosed(device_, inode_);
}

namespace {
// Statements worth keeping compiled: reads, row writes and the transaction
// statements. Their compiled form checks the schema's version when it runs
// and is compiled afresh by the engine after a change. PRAGMAs (some give
// rows fixed when compiled, e.g. table_info) and schema statements are not.
bool keepable(const QString& sql) {
    // Two PRAGMAs read the file's header when they run.
    if (sql == QLatin1String("PRAGMA user_version") || sql == QLatin1String("PRAGMA schema_version")) return true;
    static const char* const kinds[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH",
                                        "BEGIN",  "COMMIT", "END",    "ROLLBACK", "SAVEPOINT", "RELEASE"};
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    qsizetype j = i;
    while (j < sql.size() && sql[j].isLetter()) ++j;
    const QStringView word = QStringView(sql).mid(i, j - i);
    for (const char* k : kinds)
        if (word.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace

Database::Prepared::Prepared(const Database& db, const QString& sql) : db_(db) {
    schema_ = !keepable(sql);
    if (!schema_) {
        auto it = db.statements_.find(sql);
        if (it != db.statements_.end() && !it->inUse) {
            it->inUse = true;
            it->lastUse = ++db.uses_;
            st_ = it->st;
            kept_ = true;
            key_ = sql;
            return;
        }
        // Running already (a read inside a read's row): compiled apart.
        if (it == db.statements_.end()) kept_ = true;
    }
    const QByteArray s = sql.toUtf8();
    rc_ = sqlite3_prepare_v2(db.db_, s.constData(), static_cast<int>(s.size()), &st_, nullptr);
    ++db.compilations_;
    if (rc_ != SQLITE_OK || !st_) {
        // A failed compilation (or an empty text) keeps nothing.
        sqlite3_finalize(st_);
        st_ = nullptr;
        kept_ = false;
        if (rc_ == SQLITE_OK) rc_ = SQLITE_MISUSE;
        return;
    }
    if (!kept_) return;
    if (db.statements_.size() >= kKeptStatements) {
        // The one used longest ago makes room.
        auto oldest = db.statements_.end();
        for (auto k = db.statements_.begin(); k != db.statements_.end(); ++k)
            if (!k->inUse && (oldest == db.statements_.end() || k->lastUse < oldest->lastUse)) oldest = k;
        if (oldest == db.statements_.end()) {
            kept_ = false;
            return;
        }
        sqlite3_finalize(oldest->st);
        db.statements_.erase(oldest);
    }
    db.statements_.insert(sql, Kept{st_, ++db.uses_, true});
    key_ = sql;
}

void Database::Prepared::failed(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:  // a refused row: the statement is fine
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return;
    default:
        drop_ = true;
    }
}

Database::Prepared::~Prepared() {
    if (!st_) return;
    if (!kept_) {
        const bool changedSchema = schema_ && !sqlite3_stmt_readonly(st_);
        sqlite3_finalize(st_);
        // A table created, altered or dropped (or a PRAGMA that writes): no
        // kept statement outlives it.
        if (changedSchema) db_.dropKeptStatements();
        return;
    }
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    const auto it = db_.statements_.find(key_);
    if (it == db_.statements_.end() || it->st != st_) {
        sqlite3_finalize(st_);  // no longer kept
        return;
    }
    if (drop_) {
        sqlite3_finalize(st_);
        db_.statements_.erase(it);
    } else {
        it->inUse = false;
    }
}

void Database::dropKeptStatements() const {
    for (auto it = statements_.begin(); it != statements_.end();) {
        if (it->inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->st);
        it = statements_.erase(it);
    }
}

void Database::countRowChange(void* self, int op, const char*, const char* table, long long) {
    if (op == SQLITE_INSERT) return;
    auto& changes = static_cast<Database*>(self)->rowChanges_;
    for (auto& [name, n] : changes)
        if (name == table) {
            ++n;
            return;
        }
    changes.emplace_back(QByteArray(table), 1);
}

quint64 Database::rowChanges(const QString& table) const {
    for (const auto& [name, n] : rowChanges_)
        if (QString::fromUtf8(name).compare(table, Qt::CaseInsensitive) == 0) return n;
    return 0;
}

qint64 Database::changeStamp() const {
    const RecordSet rs = query(QStringLiteral("PRAGMA user_version"));
    return rs.ok && !rs.empty() ? rs.rows[0][0].toLongLong() : -1;
}

std::shared_ptr<Database> Database::openWith(const QString& path, const QByteArray& key, int flags, QString* error,
                                             int* rcOut) {
    auto fail = [&](sqlite3* db, int rc, const QString& msg) -> std::shared_ptr<Database> {
        if (error) *error = msg;
        if (rcOut) *rcOut = rc;
        if (db) sqlite3_close_v2(db);
        return nullptr;
    };
    if (rcOut) *rcOut = SQLITE_OK;
    if (path.trimmed().isEmpty()) return fail(nullptr, SQLITE_CANTOPEN, QStringLiteral("no database file named"));
    const bool creating = flags & SQLITE_OPEN_CREATE;
    const QFileInfo fi(path);
    if (!creating) {
        if (!fi.exists()) return fail(nullptr, SQLITE_CANTOPEN, QStringLiteral("database file not found: %1").arg(path));
        if (!fi.isFile()) return fail(nullptr, SQLITE_CANTOPEN, QStringLiteral("not a database file: %1").arg(path));
        // The engine takes an empty file for an empty database; the program
        // must not (it would look like a first run).
        if (fi.size() == 0) return fail(nullptr, SQLITE_NOTADB, QStringLiteral("empty file, no database: %1").arg(path));
    } else if (fi.exists() || fi.isSymLink()) {
        return fail(nullptr, SQLITE_CANTOPEN, QStringLiteral("file exists already: %1").arg(path));
    }
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    if (!key.isEmpty()) {
        rc = sqlite3_key(db, key.constData(), key.size());
        if (rc != SQLITE_OK) return fail(db, rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_busy_handler(db, waitForOtherStation, nullptr);
    // The first read proves the key: a wrong key or a file that is no
    // database fails here, and so does a file another station holds locked.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fail(db, rc, QString::fromUtf8(sqlite3_errmsg(db)));
    // A file this process may not write (the engine would quietly open it
    // read-only) is refused: every save would fail later.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(db, SQLITE_READONLY, QStringLiteral("database file is read-only: %1").arg(path));
    auto d = std::shared_ptr<Database>(new Database(db, path));
    sqlite3_update_hook(db, &Database::countRowChange, d.get());
    // Which file was opened, to notice later that another file (or none)
    // stands at the path.
    d->nativePath_ = QFile::encodeName(path);
    struct stat file {};
    if (::stat(d->nativePath_.constData(), &file) == 0) {
        d->device_ = static_cast<unsigned long long>(file.st_dev);
        d->inode_ = static_cast<unsigned long long>(file.st_ino);
        RunMark::connectionOpened(d->device_, d->inode_);
    }
    // A rollback journal works on a network share, where WAL does not.
    d->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    d->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // A page cache that holds a school's working set (today's rows, the
    // indexes' upper levels) instead of the engine's 2 MB default.
    d->exec(QStringLiteral("PRAGMA cache_size=-32768"));
    if (creating) {
        // Write the header now, so that the new file is a database (with its
        // key) even before the first table.
        const ExecResult r = d->exec(QStringLiteral("PRAGMA user_version = 0"));
        if (!r.ok()) {
            d.reset();
            QFile::remove(path);
            return fail(nullptr, r.rc, r.error);
        }
    }
    return d;
}

std::shared_ptr<Database> Database::open(const QString& path, const QByteArray& key, QString* error) {
    return openWith(path, key, SQLITE_OPEN_READWRITE, error, nullptr);
}

std::shared_ptr<Database> Database::open(const QString& path, const QByteArray& key, QString* error, int* rc) {
    return openWith(path, key, SQLITE_OPEN_READWRITE, error, rc);
}

std::shared_ptr<Database> Database::create(const QString& path, const QByteArray& key, QString* error) {
    return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error, nullptr);
}

// Binds and steps a query to its end, handing each row to `onRow`; the
// statement is reset before returning. Fills the outcome fields of `out`.
template <typename Result, typename OnRow>
static void runQuery(const Database& db, const QString& sql, const QVariantList& params, Result& out, OnRow onRow) {
    Database::Prepared p(db, sql);
    sqlite3_stmt* st = p.get();
    if (!st) {
        out.rc = p.rc();
        out.error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
        return;
    }
    bindAll(st, params);
    // The columns after the first step: a kept statement compiled afresh
    // for a changed schema may have others than before.
    int rc = sqlite3_step(st);
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) out.columns << QString::fromUtf8(sqlite3_column_name(st, c));
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) onRow(st, n);
    if (rc != SQLITE_DONE) {
        out.rc = rc;
        out.error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
        p.failed(rc);
    } else {
        out.ok = true;
    }
}

RecordSet Database::query(const QString& sql, const QVariantList& params) const {
    RecordSet rs;
    runQuery(*this, sql, params, rs, [&rs](sqlite3_stmt* st, int n) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) row << columnValue(st, c);
        rs.rows.push_back(std::move(row));
    });
    if (!rs.ok) rs.rows.clear();
    return rs;
}

TextTable Database::queryTexts(const QString& sql, const QVariantList& params) const {
    TextTable t;
    bool full = false;
    runQuery(*this, sql, params, t, [&t, &full](sqlite3_stmt* st, int n) {
        for (int c = 0; c < n && !full; ++c) {
            // The row's value itself (one call into the engine, not three);
            // it is read at once, on this thread, before the next step.
            sqlite3_value* v = sqlite3_column_value(st, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                full = !t.append(QByteArrayView());
                break;
            case SQLITE_FLOAT:
                // The text a QVariant gives, as RecordSet::text shows it.
                full = !t.append(QVariant(sqlite3_value_double(v)).toString());
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                full = !t.append(QByteArrayView(text, sqlite3_value_bytes(v)));
            }
            }
        }
    });
    if (full) {
        t.ok = false;
        t.error = QStringLiteral("too many rows to show");
    }
    if (t.ok) return t;
    TextTable failed;  // no rows of a failed query
    failed.rc = t.rc;
    failed.error = t.error;
    failed.columns = t.columns;
    return failed;
}

int TextTable::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QByteArrayView TextTable::utf8(int row, int column) const {
    if (row < 0 || column < 0 || column >= columns.size() || row >= count()) return {};
    const char* at = data_.p + rows_.p[row];
    const char* end = data_.p + data_.size;
    for (int c = 0;; ++c) {
        quint32 n = 0;
        for (int shift = 0; at < end; shift += 7) {
            const auto b = static_cast<unsigned char>(*at++);
            n |= static_cast<quint32>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (c == column) return QByteArrayView(at, n);
        at += n;
    }
}

QString TextTable::text(int row, int column) const { return QString::fromUtf8(utf8(row, column)); }

bool TextTable::append(QStringView text) { return append(QByteArrayView(text.toUtf8())); }

ExecResult Database::exec(const QString& sql, const QVariantList& params) const {
    ExecResult r;
    Prepared p(*this, sql);
    sqlite3_stmt* st = p.get();
    int rc = p.rc();
    if (st) {
        bindAll(st, params);
        do {
            rc = sqlite3_step(st);
        } while (rc == SQLITE_ROW);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        r.rc = rc;
        r.code = sqlite3_extended_errcode(db_);
        if ((r.code & 0xff) != (rc & 0xff)) r.code = rc;
        r.error = QString::fromUtf8(sqlite3_errmsg(db_));
        p.failed(rc);
    } else {
        r.changes = sqlite3_changes(db_);
    }
    return r;
}

bool Database::tableExists(const QString& table) const {
    RecordSet rs = query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"), {table});
    return rs.ok && !rs.empty();
}

QStringList Database::tableColumns(const QString& table) const {
    QStringList cols;
    if (!isPlainIdentifier(table)) return cols;
    RecordSet rs = query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    for (int i = 0; i < rs.count(); ++i) cols << rs.text(i, QStringLiteral("name"));
    return cols;
}

QStringList Database::primaryKey(const QString& table) const {
    QStringList cols;
    if (!isPlainIdentifier(table)) return cols;
    RecordSet rs = query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    for (int i = 0; i < rs.count(); ++i)
        if (rs.text(i, QStringLiteral("pk")) != QLatin1String("0")) cols << rs.text(i, QStringLiteral("name"));
    return cols;
}

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Database::fileGone() const {
    struct stat st {};
    if (::stat(nativePath_.constData(), &st) != 0) return true;
    return static_cast<unsigned long long>(st.st_dev) != device_ ||
           static_cast<unsigned long long>(st.st_ino) != inode_;
}

bool Database::healthy() const {
    if (fileGone()) return false;
    return query(QStringLiteral("PRAGMA schema_version")).ok;
}

QString sqlDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool sqlBool(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong() != 0;
    if (v.typeId() == QMetaType::Double) return v.toDouble() != 0.0;
    const QString t = v.toString();
    return t == QLatin1String("1");
}

QString sqlBoolExpression(const QString& column) {
    // Blobs are read as text, as columnValue reads them.
    return QStringLiteral("(CASE typeof(%1) WHEN 'integer' THEN %1 <> 0 WHEN 'real' THEN %1 <> 0 "
                          "WHEN 'null' THEN 0 ELSE CAST(%1 AS TEXT) = '1' END)")
        .arg(column);
}

bool isPlainIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 64) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    return true;
}

void UseShortBusyWaitForTests(bool shortWait) {
    busyWaitMillis.store(shortWait ? 100 : 5000, std::memory_order_relaxed);
}

quint64 BusyWaitsBegunForTests() { return busyWaitsBegun.load(std::memory_order_relaxed); }
