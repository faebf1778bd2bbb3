#pragma once
// The shared connection and the database.ini setting.
#include <QByteArray>
#include <QString>

// Opens MainConnection on DatabasePath. The first attempt uses the key chosen
// by the file's extension ("mdb" -> the mdb key, else the accdb key), the
// second the mdb key. Keeps the open connection while the path and keys are
// unchanged and it is healthy. On failure MainConnection is null, the second
// attempt's error is in *error, and false is returned. A connection opened
// afresh first gives the file the program's indexes it lacks
// (LayMissingIndexes, core/Schema.h).
bool OpenConnection(QString* error = nullptr);

// database.ini in the program's folder: one line, the path, CR LF.
void ReadDatabaseIni();   // a missing or empty file leaves DatabasePath as it is
void WriteDatabaseIni();  // failures are ignored

// The two database keys, installation settings in database.key beside the
// program (lines "mdb=..." and "accdb=..."). Missing or empty: no encryption.
struct DatabaseKeys {
    QByteArray mdb;
    QByteArray accdb;
};
DatabaseKeys ReadDatabaseKeys();
// Which key the first attempt uses for a path.
QByteArray KeyForPath(const QString& path, const DatabaseKeys& keys);
