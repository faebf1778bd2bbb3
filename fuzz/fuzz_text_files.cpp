// The small text files beside the program, read at start-up and by the
// windows: database.ini, database.key, a value file in ini/ and Judul.ini.
// The same bytes go into each; each reader takes them or leaves them.
#include "FuzzInput.h"
#include "core/Connection.h"
#include "core/TextFiles.h"
#include "core/Globals.h"
#include "platform/ProgramFolder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv);
    ProgramFolder::set(fuzz::folder().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write(QStringLiteral("database.ini"), data, size);
    fuzz::write(QStringLiteral("database.key"), data, size);
    fuzz::write(QStringLiteral("ini/KodeSiswa"), data, size);
    const QString judul = fuzz::write(QStringLiteral("Judul.ini"), data, size);

    DatabasePath = QStringLiteral("before");
    ReadDatabaseIni();
    if (DatabasePath.contains(QLatin1Char('\n'))) __builtin_trap();  // one line names the path

    const DatabaseKeys keys = ReadDatabaseKeys();
    if (keys.mdb.contains('\n') || keys.accdb.contains('\n')) __builtin_trap();
    // The new school's maker reads the same keys, and calls a file empty
    // only where it gives none.
    const DatabaseKeyFile keyFile = ReadDatabaseKeyFile();
    if (keyFile.state == DatabaseKeyFile::State::Read && (keyFile.keys.mdb != keys.mdb || keyFile.keys.accdb != keys.accdb))
        __builtin_trap();
    if (keyFile.state == DatabaseKeyFile::State::Empty && (!keys.mdb.isEmpty() || !keys.accdb.isEmpty())) __builtin_trap();
    if (keyFile.state == DatabaseKeyFile::State::Missing || keyFile.state == DatabaseKeyFile::State::Unreadable) __builtin_trap();

    const QString value = ReadIniValue(QStringLiteral("KodeSiswa"));
    if (value.contains(QLatin1Char('\n'))) __builtin_trap();

    QString title;
    if (ReadTextFile(judul, &title) && !title.isEmpty() && !title.endsWith(QStringLiteral("\r\n"))) __builtin_trap();
    return 0;
}
