#include "core/Connection.h"

#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <cerrno>
#include <sys/stat.h>

namespace {
// What the open connection was made with. The keys are kept only as a
// digest, enough to notice that database.key changed.
struct OpenState {
    QString path;
    QByteArray keysDigest;
};
QByteArray digest(const DatabaseKeys& k) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray(k.keyed ? "keyed:" : "plain:") + QByteArray::number(k.mdb.size()) + ':' + k.mdb +
              QByteArray::number(k.accdb.size()) + ':' + k.accdb);
    return h.result();
}
OpenState& lastOpen() {
    static OpenState s;
    return s;
}
// The keys this process keeps, read once (KeepDatabaseKeys).
std::optional<DatabaseKeys>& keptKeys() {
    static std::optional<DatabaseKeys> k;
    return k;
}

// database.key's bytes, or false and why they cannot be read. It is read as
// every file beside the program is: never waited on (a FIFO is not a key
// file) and never larger than 1 MiB (a file of many gigabytes would fill the
// memory).
bool readKeyFile(const QString& path, QByteArray* bytes, QString* why) {
    TextFile::Bytes read = TextFile::readBytes(path, TextFile::kMostBytes);
    if (read.status == TextFile::Bytes::Status::TooLarge)
        read.why = QStringLiteral("it is larger than 1 MiB, which no key file is");
    *why = read.why;
    *bytes = read.bytes;
    return read.ok();
}

// database.key's text without the byte-order mark an editor may save it with.
QByteArray keyText(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return bytes;
}
// The keys the lines "mdb=..." and "accdb=..." of keyText give; other lines
// are ignored. `names` gets the names of the key lines it has, in lower case.
DatabaseKeys parseKeys(const QByteArray& text, QByteArrayList* names = nullptr) {
    DatabaseKeys k;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        const int eq = line.indexOf('=');
        if (eq < 0) continue;
        const QByteArray name = line.left(eq).trimmed().toLower();
        const QByteArray value = line.mid(eq + 1);
        if (name == "mdb") k.mdb = value;
        else if (name == "accdb") k.accdb = value;
        else continue;
        if (names && !names->contains(name)) names->append(name);
    }
    return k;
}
}  // namespace

DatabaseKeys ReadDatabaseKeys() {
    if (keptKeys()) return *keptKeys();
    return ReadDatabaseKeyFile().keys;
}

void KeepDatabaseKeys(const DatabaseKeys& keys) { keptKeys() = keys; }

DatabaseKeyFile ReadDatabaseKeyFile() {
    DatabaseKeyFile file;
    file.path = ProgramFolder::file(QStringLiteral("database.key"));
    // Only a name that is not there leaves the installation unkeyed: a
    // folder that may not be searched, a link to nothing and every other
    // file that cannot be read are keyed ones whose keys cannot be had.
    struct stat st {};
    if (::lstat(QFile::encodeName(file.path).constData(), &st) != 0 && errno == ENOENT) return file;  // Missing
    file.state = DatabaseKeyFile::State::Unreadable;
    file.keys.keyed = true;
    if (S_ISLNK(st.st_mode) && !QFileInfo::exists(file.path)) {
        file.why = QStringLiteral("it is a link to nothing");
        return file;
    }
    // What cannot be looked at, and what is not a regular file (a folder, a
    // FIFO), the reading refuses, on the file it opened: "it is not a file".
    QByteArray bytes;
    if (!readKeyFile(file.path, &bytes, &file.why)) return file;
    const QByteArray text = keyText(bytes);
    file.keys = parseKeys(text, &file.lines);
    file.keys.keyed = !text.trimmed().isEmpty();
    file.state = file.keys.keyed ? DatabaseKeyFile::State::Read : DatabaseKeyFile::State::Empty;
    return file;
}

QByteArray KeyLineForPath(const QString& path) {
    const QString ext = Vb::LCase(Vb::Right(Vb::Trim(path), 3));
    return ext == QLatin1String("mdb") ? QByteArrayLiteral("mdb") : QByteArrayLiteral("accdb");
}

QByteArray KeyForPath(const QString& path, const DatabaseKeys& keys) {
    return KeyLineForPath(path) == "mdb" ? keys.mdb : keys.accdb;
}

bool OpenConnection(QString* error) {
    // A scan station reads today's daily rows on by what other stations
    // added: whoever changes or removes a daily row says so in the file.
    WriteUnit::stampChangesOf(QStringLiteral("Presensi"));
    const DatabaseKeys keys = ReadDatabaseKeys();
    OpenState& last = lastOpen();
    if (MainConnection && last.path == DatabasePath && last.keysDigest == digest(keys) && MainConnection->healthy())
        return true;

    MainConnection.reset();
    QString err;
    int rc = 0;
    const QByteArray firstKey = KeyForPath(DatabasePath, keys);
    // A school the installation keys is never opened without a key, whatever
    // its file holds: where the extension's key is not set, the first
    // attempt is not made, and counts as refused.
    std::shared_ptr<Database> db;
    if (!keys.keyed || !firstKey.isEmpty()) {
        db = Database::open(DatabasePath, firstKey, &err, &rc);
    } else {
        rc = SQLITE_NOTADB;
        err = QStringLiteral("database.key gives no key for this file (its line ") +
              QString::fromLatin1(KeyLineForPath(DatabasePath)) + QStringLiteral("=...)");
    }
    // The second attempt, with the mdb key, can only help where the first
    // key was refused; a missing or locked file would only fail (or wait) again.
    if (!db && rc == SQLITE_NOTADB && !keys.mdb.isEmpty() && keys.mdb != firstKey)
        db = Database::open(DatabasePath, keys.mdb, &err);
    if (!db) {
        last = OpenState{};
        if (error) *error = err;
        return false;
    }
    MainConnection = db;
    last = OpenState{DatabasePath, digest(keys)};
    // A file never lacks an index of the program's schema for longer than
    // until a station opens it: one left out by a pass that was ended
    // before it laid it again (a killed program, a station that held the
    // file), or one laid under its former name. When the file refuses the
    // write now, the next open tries again.
    LayMissingIndexes(db);
    return true;
}

void ReadDatabaseIni() {
    QString text;
    if (!TextFile::read(ProgramFolder::file(QStringLiteral("database.ini")), &text)) return;
    if (text.isEmpty()) return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The path is the last line that holds anything; a file of empty lines
    // names the empty path. The whole line is the path: commas belong to it.
    QString path;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString t = Vb::Trim(line);
        if (!t.isEmpty()) path = t;
    }
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    DatabasePath = path;
}

void WriteDatabaseIni() {
    TextFile::write(ProgramFolder::file(QStringLiteral("database.ini")), DatabasePath + QStringLiteral("\r\n"));
}
