// Lays an empty school database: the tables of "Repair Table" and the
// completed Pengaturan table. Used by the installer; never overwrites a file.
//
// The school is laid under a temporary name in the folder of the new file,
// checked whole there (every table, column and index "Repair Table" lays),
// and only then given its name, never over a file that appeared meanwhile.
// A run that fails, or is stopped, leaves nothing under the asked name.
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/NoCoreFile.h"
#include "platform/WriteUnit.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUsage[] =
    "usage: tandara-makedb <new database file>\n"
    "Lays an empty school database in a new file, encrypted with the key for its\n"
    "extension from database.key in this program's folder; never over an existing\n"
    "file. Without a database.key (or with an empty one) the file is not encrypted;\n"
    "a database.key that cannot be read or has no key for the extension lays no\n"
    "file. The file appears under its name only when the school is whole; a run\n"
    "that fails lays nothing. A file whose name begins with '-' is given as ./-name.\n";

// The installation's key for the new file, or why none may be taken. A
// school is laid in the clear only where the installation has no keys at
// all; a key file this run cannot use lays nothing. No key is ever written out.
struct KeyChoice {
    bool ok = false;
    QByteArray key;
    QString said;  // ok: how the school is laid; else why it is not
};
// Reads database.key once: the run lays its school with what it read here.
KeyChoice chooseKey(const QString& path) {
    const DatabaseKeyFile file = ReadDatabaseKeyFile();
    KeepDatabaseKeys(file.keys);
    const QString keyFile = QDir::toNativeSeparators(file.path);
    const QByteArray line = KeyLineForPath(path);
    switch (file.state) {
    case DatabaseKeyFile::State::Missing:
        return {true, QByteArray(), QStringLiteral("not encrypted: there is no ") + keyFile};
    case DatabaseKeyFile::State::Empty:
        return {true, QByteArray(), QStringLiteral("not encrypted: ") + keyFile + QStringLiteral(" is empty")};
    case DatabaseKeyFile::State::Unreadable:
        return {false, QByteArray(), QStringLiteral("cannot read ") + keyFile + QStringLiteral(" (") + file.why + QLatin1Char(')')};
    case DatabaseKeyFile::State::Read:
        break;
    }
    const QByteArray key = KeyForPath(path, file.keys);
    const QString lineText = QString::fromLatin1(line);
    const QString name = QFileInfo(path).fileName();
    if (key.isEmpty() && file.lines.contains(line))
        return {false, QByteArray(),
                keyFile + QStringLiteral(": its line \"") + lineText + QStringLiteral("=\" gives no key for ") + name};
    if (key.isEmpty())
        return {false, QByteArray(),
                keyFile + QStringLiteral(" has no key line \"") + lineText + QStringLiteral("=...\" for ") + name};
    return {true, key, QStringLiteral("encrypted with the installation's ") + lineText + QStringLiteral(" key from ") + keyFile};
}

// What the engine said went wrong: the failures of weight it logged (not an
// SQL statement's own error, a notice or a warning), with the system's reason
// where it gave one ("os_unix.c:...: (5) write(...) - Input/output error").
// A full disk or a failed read or write is the cause of what follows it (a
// file that reads back malformed), whichever was logged first.
struct EngineTrouble {
    int code = SQLITE_OK;
    QByteArray system;
    // Why no file could be made in the school's folder when the engine could
    // not make one (its journal): it tells the errno of its last try,
    // read-only, not the cause.
    QString noFile;
    void note(int logged) {
        auto rank = [](int c) {
            switch (c & 0xff) {
            case SQLITE_FULL: return 0;
            case SQLITE_IOERR: return 1;
            case SQLITE_CANTOPEN: return 2;
            case SQLITE_OK: return 9;
            default: return 3;
            }
        };
        if (rank(logged) < rank(code)) code = logged;
    }
};
EngineTrouble& trouble() {
    static EngineTrouble t;
    return t;
}
// The folder the school is laid in.
QByteArray& layingFolder() {
    static QByteArray folder;
    return folder;
}
QString whyNoFileIn(const QByteArray& folder);
void noteEngineLog(void*, int code, const char* message) {
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_CONSTRAINT:
    case SQLITE_NOTICE:
    case SQLITE_WARNING:
        return;
    default:
        break;
    }
    EngineTrouble& t = trouble();
    const QByteArray text(message ? message : "");
    if (t.system.isEmpty() && text.startsWith("os_unix.c:")) {
        // The system's text, or where the engine gives none, its errno's.
        const int dash = text.lastIndexOf(" - ");
        if (dash > 0) t.system = text.mid(dash + 3).trimmed();
        const int open = text.indexOf(": (");
        const int close = text.indexOf(')', open);
        bool number = false;
        const int err = open > 0 && close > open ? text.mid(open + 3, close - open - 3).toInt(&number) : 0;
        if (t.system.isEmpty() && number && err > 0) t.system = std::strerror(err);
    }
    // Asked now, while the engine's files stand as they stood when it failed.
    if ((code & 0xff) == SQLITE_CANTOPEN && t.noFile.isEmpty()) t.noFile = whyNoFileIn(layingFolder());
    t.note(code);
}
// The engine's reason, as "database or disk is full" or "disk I/O error (No
// space left on device)"; `fallback` where it logged none.
QString engineReason(const QString& fallback) {
    const EngineTrouble& t = trouble();
    QString reason = t.code != SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(t.code)) : fallback;
    if (reason.isEmpty()) reason = QStringLiteral("the engine gave no reason");
    QString system = QString::fromLocal8Bit(t.system);
    if (!t.noFile.isEmpty() && ((t.code & 0xff) == SQLITE_CANTOPEN || t.code == SQLITE_OK)) system = t.noFile;
    if (!system.isEmpty() && !reason.contains(system)) reason += QStringLiteral(" (") + system + QLatin1Char(')');
    return reason;
}

// The files of this run that a failure or a stop takes away: the temporary
// school with the engine's journal beside it, and the asked name while this run
// holds it empty (only where the folder can neither rename without replacing
// nor link). Plain buffers: a signal's handler reads them.
constexpr size_t kPathBytes = 4096 + 64;
struct Leftovers {
    std::array<std::array<char, kPathBytes>, 2> temporary{};  // the school and its -journal
    std::array<char, kPathBytes> claimed{};
};
Leftovers& leftovers() {
    static Leftovers l;
    return l;
}
void setPath(std::array<char, kPathBytes>& slot, const QByteArray& path) {
    slot.fill(0);
    if (path.size() < static_cast<int>(kPathBytes)) std::memcpy(slot.data(), path.constData(), static_cast<size_t>(path.size()));
}
void removeLeftovers() {
    Leftovers& l = leftovers();
    for (auto& slot : l.temporary)
        if (slot[0]) ::unlink(slot.data());
    if (l.claimed[0]) ::unlink(l.claimed.data());
}
void forgetLeftovers() {
    Leftovers& l = leftovers();
    for (auto& slot : l.temporary) slot[0] = 0;
    l.claimed[0] = 0;
}
extern "C" void stopped(int sig) {
    removeLeftovers();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kStops) sigaddset(&set, sig);
    return set;
}
// A signal the run was started with ignored (nohup) stays ignored.
void removeLeftoversWhenStopped() {
    struct sigaction sa {};
    sa.sa_handler = stopped;
    sa.sa_mask = stopSignals();
    for (int sig : kStops) {
        struct sigaction was {};
        if (::sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &sa, nullptr);
    }
}

// A temporary name of fixed length in `folder`, ending in the extension
// whose key the school takes.
QByteArray temporaryName(const QByteArray& folder, const QByteArray& keyLine) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + "/.tandara-makedb-";
    for (int i = 0; i < 8; ++i) name += letters[QRandomGenerator::system()->bounded(36)];
    return name + '.' + keyLine;
}

// Gives the laid school its name; never replaces a file that stands there.
// 0, or the system's errno.
int placeUnderName(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system that cannot rename without replacing: a second link.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    // Nor link: the name is taken for this run first, then the school renamed over it.
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    setPath(leftovers().claimed, to);
    if (::rename(from.constData(), to.constData()) != 0) return errno;
    leftovers().claimed[0] = 0;
    return 0;
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Why no file can be made in `folder` now, as the system says it (a folder
// it may not write, no inode left); empty where one can. Tried with a file
// of this run's own, taken away at once.
QString whyNoFileIn(const QByteArray& folder) {
    if (folder.isEmpty()) return QString();
    const QByteArray probe = temporaryName(folder, "probe");
    const sigset_t stops = stopSignals();  // a stop waits until it is gone again
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &stops, &before);
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return err == 0 || err == EEXIST ? QString() : QString::fromLocal8Bit(std::strerror(err));
}

// Why the engine could not create the school: the system's reason why no
// file can be made in its folder (the engine tells the errno of its last
// try, read-only, which is not the cause); else the engine's.
QString whyNotCreated(const QString& engine) {
    const QString why = whyNoFileIn(layingFolder());
    return why.isEmpty() ? engineReason(engine) : why;
}

// Writes all of `text` to `fd`; false where the file takes it not whole.
bool writeWhole(int fd, const QByteArray& text) {
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}
// Tells that the school is laid: on standard output, or where that has no
// reader or no room, on standard error. The school has its name already, so
// the run ends with 0 whatever becomes of the line.
void sayLaid(const QByteArray& line) {
    ::signal(SIGPIPE, SIG_IGN);  // a reader that has gone is a failed write, not the run's end
    if (!writeWhole(STDOUT_FILENO, line)) writeWhole(STDERR_FILENO, line);
}

int refuse(const char* asked, const QString& why) {
    removeLeftovers();
    forgetLeftovers();
    std::fprintf(stderr, "tandara-makedb: cannot lay %s: %s\n", asked, qPrintable(why));
    return 1;
}

// The longest name the engine gives a file beside the school ("-journal").
constexpr int kEngineSuffixBytes = 8;

}  // namespace

int main(int argc, char** argv) {
    TurnOffCoreFiles();  // the school's key is read into memory
    // Before the engine starts: what it logs tells why a school was not laid.
    sqlite3_config(SQLITE_CONFIG_LOG, noteEngineLog, nullptr);
    QCoreApplication app(argc, argv);
    // An argument that begins with '-' is an option, never a file to lay.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') continue;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "tandara-makedb: unknown option %s\n%s", argv[i], kUsage);
        return 2;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QByteArray asked(argv[1]);
    if (asked.isEmpty()) {
        std::fputs("tandara-makedb: cannot lay \"\": the name is empty\n", stderr);
        return 1;
    }
    const QString path = QFile::decodeName(asked);
    // The program names its files in UTF-8: a name that is not would be laid
    // (and later sought) under another name.
    if (QFile::encodeName(path) != asked)
        return refuse(argv[1], QStringLiteral("the name is not UTF-8 text, in which Tandara names its files"));
    struct stat st {};
    if (::lstat(asked.constData(), &st) == 0) {
        std::fprintf(stderr, "tandara-makedb: %s exists already; left as it is\n", argv[1]);
        return 1;
    }
    if (errno != ENOENT) return refuse(argv[1], QString::fromLocal8Bit(std::strerror(errno)));
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::stat(folder.constData(), &st) != 0)
        return refuse(argv[1], QStringLiteral("its folder: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // The engine keeps its journal beside the school under the school's name
    // and "-journal": a name without room for it would take no write.
    const int nameBytes = static_cast<int>(QFile::encodeName(info.fileName()).size());
    long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    if (nameBytes + kEngineSuffixBytes > nameMax)
        return refuse(argv[1], QStringLiteral("the name is %1 bytes long; the engine keeps its journal beside the file "
                                              "under the name and \"-journal\", and this file system takes names of at "
                                              "most %2 bytes")
                                   .arg(nameBytes)
                                   .arg(nameMax));

    // The new file takes the installation's key for its extension, from
    // database.key in the program folder (the folder of this tool and of
    // tandara, which reads its keys only there), wherever the new file lies.
    const KeyChoice key = chooseKey(path);
    if (!key.ok) {
        std::fprintf(stderr, "tandara-makedb: %s; %s not laid: without the installation's key it would lie unencrypted\n",
                     qPrintable(key.said), argv[1]);
        return 1;
    }

    removeLeftoversWhenStopped();
    layingFolder() = folder;
    const QByteArray keyLine = KeyLineForPath(path);
    QByteArray temporary;
    QString err;
    std::shared_ptr<Database> laid;
    for (int attempt = 0; attempt < 8 && !laid; ++attempt) {
        temporary = temporaryName(folder, keyLine);
        if (::lstat(temporary.constData(), &st) == 0) continue;  // another run's
        Leftovers& l = leftovers();
        setPath(l.temporary[0], temporary);
        setPath(l.temporary[1], temporary + "-journal");
        laid = Database::create(QFile::decodeName(temporary), key.key, &err);
        if (!laid) return refuse(argv[1], QStringLiteral("cannot create a file in its folder: ") + whyNotCreated(err));
    }
    if (!laid) return refuse(argv[1], QStringLiteral("no free temporary name in its folder"));
    laid.reset();

    DatabasePath = QFile::decodeName(temporary);
    RepairAllTables();
    CompletePengaturanTable();
    MainConnection.reset();
    // A refused commit is not in the engine's log.
    trouble().note(WriteUnit::lastEngineRefusal().code);

    // Read back afresh: what the file holds, not what the engine kept in memory.
    auto check = Database::open(DatabasePath, key.key, &err);
    if (!check) {
        const QString reason = engineReason(err);
        return refuse(argv[1], reason + (reason.contains(err) ? QStringLiteral("; the laid file does not open")
                                                              : QStringLiteral("; the laid file does not open: ") + err));
    }
    const QStringList missing = MissingFromSchema(*check);
    const RecordSet whole = check->query(QStringLiteral("PRAGMA quick_check"));
    check.reset();
    if (!missing.isEmpty())
        return refuse(argv[1], engineReason(QString()) + QStringLiteral("; the school would lack ") +
                                   missing.join(QStringLiteral(", ")));
    if (!whole.ok || whole.text(0, 0) != QLatin1String("ok"))
        return refuse(argv[1], engineReason(whole.error) + QStringLiteral("; the laid file does not read back whole"));
    // A journal left beside it belongs to the temporary name: the school
    // would lose it with its name.
    if (::lstat((temporary + "-journal").constData(), &st) == 0)
        return refuse(argv[1], engineReason(QString()) + QStringLiteral("; the engine left its journal beside the file"));

    // From just before the naming until the line that says the school is
    // laid is out, a stop waits: the run ends with nothing and the stop's
    // status, or with the whole school, its line and 0; never with a school
    // under its name that the run did not report.
    const sigset_t stops = stopSignals();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &stops, &before);
    const int placed = placeUnderName(temporary, asked);
    if (placed != 0) {
        const int status = refuse(argv[1], placed == EEXIST ? QStringLiteral("a file of that name appeared while it was laid; left as it is")
                                                            : QStringLiteral("cannot give the school its name: ") +
                                                                  QString::fromLocal8Bit(std::strerror(placed)));
        ::sigprocmask(SIG_SETMASK, &before, nullptr);  // a stop that waited ends the run now
        return status;
    }
    forgetLeftovers();
    syncFolder(folder);
    sayLaid(QStringLiteral("laid %1, %2\n").arg(QDir::toNativeSeparators(info.absoluteFilePath()), key.said).toLocal8Bit());
    return 0;  // a stop that came since is let go with the run
}
