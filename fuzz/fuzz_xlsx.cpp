// The .xlsx reader on any bytes: it reads, or refuses with a message; never
// a crash, a hang or unbounded memory.
#include "FuzzInput.h"
#include "platform/SheetReader.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A zip's first bytes, so that every input takes the .xlsx road.
    if (size < 4 || data[0] != 'P' || data[1] != 'K') return -1;
    const QString path = fuzz::write(QStringLiteral("in.xlsx"), data, size);
    QString error;
    auto book = SheetReader::open(path, &error);
    if (!book) {
        if (error.isEmpty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const QStringList names = book->sheetNames();
    for (int i = 0; i < names.size() && i < 4; ++i) {
        for (const bool asked : {true, false}) {
            SheetReader::ReadRequest request;
            if (asked) request.columns = QStringList{"Kode", "Nama", "Kelas"};
            SheetReader::Sheet sheet;
            error.clear();
            if (!book->readSheet(names[i], &sheet, &error, request) && error.isEmpty()) __builtin_trap();
            if (asked)
                for (const QStringList& row : sheet.rows)
                    if (row.size() != 3) __builtin_trap();  // exactly the asked columns
        }
    }
    return 0;
}
