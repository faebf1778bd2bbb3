#pragma once
// One open database file: SQLCipher's SQLite behind a small interface that
// keeps the rules the program relies on (no file is ever created by an open,
// the key is proven by a first read, every value is a bound parameter, every
// query is read to the end into a snapshot and its statement reset at once,
// so that no read lock outlives the call).
//
// A connection is used from one thread (the engine's per-call mutex is off)
// and keeps the statements it runs prepared: a query or write whose text was
// run before on the connection reuses its compiled statement (reset, its
// values cleared) instead of compiling it again. Only reads, row writes and
// transaction statements are kept; a statement that changes the schema (a
// table created, a column added, a table rebuilt) or any PRAGMA is compiled
// each time and drops the kept ones, and a kept statement that meets a schema
// changed by another connection is compiled afresh by the engine.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A query's rows, fetched completely at open (a "client cursor"): the
// statement is finished before the caller sees the first row.
class RecordSet {
public:
    bool ok = false;          // the statement ran to its end
    int rc = 0;               // SQLite result code of a failure
    QString error;            // the engine's message of a failure
    QStringList columns;      // column names in the table's order
    std::vector<QVariantList> rows;

    int count() const { return static_cast<int>(rows.size()); }
    bool empty() const { return rows.empty(); }
    int columnIndex(const QString& name) const;  // -1 when missing; ignores letter case
    // The value of a column of a row; a Null QVariant for a missing column.
    QVariant value(int row, const QString& column) const;
    // The value as text: Null gives the empty text.
    QString text(int row, const QString& column) const;
    QString text(int row, int column) const;
};

// A query's rows as texts in one buffer, for long lists whose cells are only
// shown: the cells' UTF-8 one after the other and where each ends, with no
// allocation per cell (about a hundred bytes a row of a register). Null and
// the empty text both give the empty text; numbers their decimal text, as
// RecordSet::text gives them.
class TextTable {
public:
    bool ok = false;
    int rc = 0;
    QString error;
    QStringList columns;

    int count() const { return static_cast<int>(rows_.size); }
    // The column's index, ignoring letter case; -1 when missing.
    int columnIndex(const QString& name) const;
    QString text(int row, int column) const;
    // The cell's UTF-8, valid while the table lives and is not added to.
    QByteArrayView utf8(int row, int column) const;

    // Tables the program fills itself: name the columns first, then add the
    // cells row by row (a row is complete after columns.size() cells). False
    // when the table cannot hold more text.
    bool append(QStringView text);
    bool append(QByteArrayView utf8) {
        const qsizetype n = utf8.size();
        if (data_.size + n + 5 > kMaxBytes || columns.isEmpty()) return false;
        if (cell_ == 0) {
            const quint32 start = static_cast<quint32>(data_.size);
            rows_.add(&start, 1);
        }
        if (++cell_ == columns.size()) cell_ = 0;
        // The length as a varint (one byte below 128), then the bytes.
        char len[5];
        int k = 0;
        for (quint32 v = static_cast<quint32>(n);; v >>= 7) {
            len[k++] = static_cast<char>((v & 0x7f) | (v > 0x7f ? 0x80 : 0));
            if (v <= 0x7f) break;
        }
        data_.add(len, k);
        data_.add(utf8.data(), n);
        return true;
    }

private:
    static constexpr qsizetype kMaxBytes = 0xffffffff;
    // A buffer that grows by doubling, in place where the system can.
    template <typename T>
    struct Store {
        T* p = nullptr;
        qsizetype size = 0, capacity = 0;
        Store() = default;
        Store(const Store& o) { add(o.p, o.size); }
        Store(Store&& o) noexcept : p(o.p), size(o.size), capacity(o.capacity) { o.p = nullptr, o.size = o.capacity = 0; }
        Store& operator=(Store o) noexcept {
            std::swap(p, o.p), std::swap(size, o.size), std::swap(capacity, o.capacity);
            return *this;
        }
        ~Store() { std::free(p); }
        void add(const T* from, qsizetype n) {
            if (n <= 0) return;
            if (size + n > capacity) grow(size + n);
            std::memcpy(p + size, from, static_cast<size_t>(n) * sizeof(T));
            size += n;
        }
        void grow(qsizetype need) {
            const qsizetype c = std::max({need, capacity * 2, static_cast<qsizetype>(16384 / sizeof(T))});
            T* q = static_cast<T*>(std::realloc(p, static_cast<size_t>(c) * sizeof(T)));
            if (!q) throw std::bad_alloc();
            p = q;
            capacity = c;
        }
    };
    // Each row's cells one after the other, each as its length (a varint)
    // and its UTF-8: about a byte more than the text per cell.
    Store<char> data_;
    Store<quint32> rows_;  // where each row begins in data_
    qsizetype cell_ = 0;   // the next cell's column
};

// The outcome of a statement that returns no rows.
struct ExecResult {
    int rc = 0;       // the engine's primary result code of a failure
    int code = 0;     // its extended result code (SQLITE_CONSTRAINT_CHECK, SQLITE_READONLY_DBMOVED, ...)
    QString error;
    int changes = 0;  // rows inserted, changed or deleted
    bool ok() const { return rc == 0; }
};

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file read-write. Never creates a file: a missing path,
    // a folder, an empty file, a file that is no database, one that needs
    // another key, one this process may not write, and one another process
    // holds locked beyond the busy timeout (5 s) fail here with a message in
    // *error; nothing is written to the file then.
    static std::shared_ptr<Database> open(const QString& path, const QByteArray& key, QString* error = nullptr);
    // The same, also giving the engine's result code of a failure
    // (SQLITE_NOTADB for a wrong key or no database, SQLITE_BUSY for a file
    // another station holds locked, SQLITE_READONLY, SQLITE_CANTOPEN).
    static std::shared_ptr<Database> open(const QString& path, const QByteArray& key, QString* error, int* rc);
    // Creates a new database file (the installer, tests); fails if it exists.
    // The file holds a database header (encrypted with `key`) at once.
    static std::shared_ptr<Database> create(const QString& path, const QByteArray& key, QString* error = nullptr);

    RecordSet query(const QString& sql, const QVariantList& params = {}) const;
    TextTable queryTexts(const QString& sql, const QVariantList& params = {}) const;
    // Runs one statement outside any unit of work: settings of the connection
    // (PRAGMA), tests and tools. The program's writes go through WriteUnit
    // (platform/WriteUnit.h), which uses this inside its transaction.
    ExecResult exec(const QString& sql, const QVariantList& params = {}) const;

    bool tableExists(const QString& table) const;
    QStringList tableColumns(const QString& table) const;  // in the table's order
    QStringList primaryKey(const QString& table) const;    // the key's columns
    // A cheap proof that the file is still there, is the file this
    // connection opened, and is readable.
    bool healthy() const;
    // True when the path no longer leads to the file this connection opened:
    // the file was deleted, or another file stands at its path (its device or
    // inode differ). One stat of the path.
    bool fileGone() const;
    // True inside a transaction: the engine is not in autocommit.
    bool inTransaction() const;

    // Rows of `table` changed or deleted through this connection since it
    // opened, rolled-back ones included.
    quint64 rowChanges(const QString& table) const;
    // The file's change stamp (the header's user version): raised by every
    // unit of work, at any station, that changes or removes rows of a table
    // whose rows are read on by what was added (WriteUnit::stampChangesOf).
    // -1 when the file cannot be read.
    qint64 changeStamp() const;

    QString path() const { return path_; }
    // The path as the file system names it, and the device and inode of the
    // file opened (0 when they could not be read).
    const QByteArray& nativePath() const { return nativePath_; }
    unsigned long long device() const { return device_; }
    unsigned long long inode() const { return inode_; }
    sqlite3* handle() const { return db_; }

    // The statements kept prepared (tests).
    int preparedStatements() const { return static_cast<int>(statements_.size()); }
    // Statements compiled since the connection opened, kept or not (tests).
    quint64 compilations() const { return compilations_; }

    // A compiled statement for one run, kept for the next run of the same
    // text when it may be; reset and its values cleared when the run ends.
    class Prepared {
    public:
        Prepared(const Database& db, const QString& sql);
        ~Prepared();
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
        sqlite3_stmt* get() const { return st_; }
        int rc() const { return rc_; }
        // The run failed in a way that may leave the statement unfit (not a
        // refused row, not a busy file): it is not kept.
        void failed(int rc);

    private:
        const Database& db_;
        sqlite3_stmt* st_ = nullptr;
        QString key_;          // the text it is kept under
        int rc_ = 0;
        bool schema_ = false;  // not a statement that is kept: it may change the schema
        bool kept_ = false;
        bool drop_ = false;
    };

private:
    Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
    struct Kept {
        sqlite3_stmt* st = nullptr;
        quint64 lastUse = 0;
        bool inUse = false;
    };
    static constexpr int kKeptStatements = 64;
    // Finalises every kept statement that is not running now.
    void dropKeptStatements() const;

    static std::shared_ptr<Database> openWith(const QString& path, const QByteArray& key, int flags, QString* error,
                                              int* rc);
    static void countRowChange(void* self, int op, const char* database, const char* table, long long rowid);

    sqlite3* db_ = nullptr;
    QString path_;
    QByteArray nativePath_;       // the path as the file system names it
    unsigned long long device_ = 0, inode_ = 0;  // the file opened
    std::vector<std::pair<QByteArray, quint64>> rowChanges_;  // by table name as the engine gives it
    mutable QHash<QString, Kept> statements_;  // by the statement's text
    mutable quint64 uses_ = 0;
    mutable quint64 compilations_ = 0;
};

// Binds a QVariant the way the program stores it: Null, integer, real or text.
// Booleans are stored as 0/1, dates and times as "yyyy-MM-dd HH:mm:ss"; a
// QByteArray is the text of exactly its bytes (a stored text as a query read
// it, TextTable::utf8, even where it is no valid UTF-8).
QString sqlDateTime(const class QDateTime& dt);
// For tests of a wait that must fail (another station holds the file the
// whole time): the busy wait shortened from 5 s to 100 ms, and back. The
// program never calls it.
void UseShortBusyWaitForTests(bool shortWait);
// For tests of how often a road waits for another station: the busy waits
// begun in this process so far (a statement that met a held file and waited).
quint64 BusyWaitsBegunForTests();
// Reads a Yes/No column: a non-zero integer or the text "1" is true, anything else false.
bool sqlBool(const QVariant& v);
// The same reading inside a statement: an SQL expression that is 1 where
// sqlBool reads the value of `column` as true, and 0 otherwise. `column` is
// the program's own text (a column name, qualified or not).
QString sqlBoolExpression(const QString& column);
// A table or column name that the program hands to a statement: letters, digits, underscore.
bool isPlainIdentifier(const QString& name);
