#pragma once
// The shared connection and the database.ini setting.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// Opens MainConnection on DatabasePath. Where the installation is not keyed
// (DatabaseKeys::keyed), the one attempt goes without a key. Where it is, no
// attempt goes without one: the first uses the key chosen by the file's
// extension ("mdb" -> the mdb key, else the accdb key) where that is set;
// where it is refused or not set, a second uses the mdb key, only if that is
// set and differs from the first. Keeps the open connection while
// the path and keys are unchanged and it is healthy. On failure
// MainConnection is null, the last attempt's error is in *error, and false
// is returned. A connection opened
// afresh first gives the file the program's indexes it lacks
// (LayMissingIndexes, core/Schema.h).
bool OpenConnection(QString* error = nullptr);

// database.ini in the program's folder: one line, the path, CR LF.
// A missing or empty file, one that is not a regular file (never waited on)
// and one over 1 MiB leave DatabasePath as it is.
void ReadDatabaseIni();
void WriteDatabaseIni();  // failures are ignored

// The two database keys, installation settings in database.key beside the
// program (lines "mdb=..." and "accdb=..."). The installation is keyed by
// every database.key but a missing one and one holding nothing but blanks:
// also by one whose lines give no key (a mistyped name, "accdb=") and by one
// that cannot be read. A keyed installation opens no school and lays none
// without a key: a key that cannot be had fails closed.
struct DatabaseKeys {
    QByteArray mdb;
    QByteArray accdb;
    bool keyed = false;
};
// The keys as ReadDatabaseKeyFile reads them: one rule for the program and
// the school's maker. A database.key that cannot be read (not a regular file,
// read without waiting; over 1 MiB; a link to nothing; no permission) gives
// no keys, keyed.
DatabaseKeys ReadDatabaseKeys();
// From now on ReadDatabaseKeys gives `keys` and reads database.key no more:
// for a tool that read the file once and lays one school with what it read.
void KeepDatabaseKeys(const DatabaseKeys& keys);
// Which key the first attempt uses for a path, and the name of its line
// ("mdb" or "accdb").
QByteArray KeyForPath(const QString& path, const DatabaseKeys& keys);
QByteArray KeyLineForPath(const QString& path);

// database.key as the program and a new school's maker read it, telling a
// file that is missing or holds nothing (no encryption) from one that cannot
// be read: where the installation has keys, a school laid or opened without
// them would lie in the clear. Read: `keys` holds what its lines give,
// perhaps nothing for a path. `keys.keyed` is set but where Missing or Empty.
struct DatabaseKeyFile {
    enum class State { Missing, Empty, Unreadable, Read };
    State state = State::Missing;
    QString path;  // database.key in the program's folder
    QString why;   // Unreadable: why, as the system says it (or that it is over 1 MiB)
    DatabaseKeys keys;
    QByteArrayList lines;  // Read: the names of its key lines ("mdb", "accdb"), an empty key's too
};
DatabaseKeyFile ReadDatabaseKeyFile();
