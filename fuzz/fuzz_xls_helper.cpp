// .xls files through the whole road: the reader process (FreeXL inside it,
// with its limits) and the program's checks of what it writes. FreeXL may
// crash in there; this process must only ever see a sheet or a message.
#include "FuzzInput.h"
#include "platform/SheetReader.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv);
    SheetReader::setXlsHelper(QStringLiteral(TANDARA_XLS_HELPER));
    SheetReader::XlsLimits limits;
    limits.memoryBytes = 512LL * 1024 * 1024;
    limits.cpuSeconds = 5;
    limits.wallSeconds = 10;
    SheetReader::setXlsLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint8_t ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (size < 8 || memcmp(data, ole, 8) != 0) return -1;  // the .xls road only
    const QString path = fuzz::write(QStringLiteral("in.xls"), data, size);
    QString error;
    auto book = SheetReader::open(path, &error);
    if (!book) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    const QStringList names = book->sheetNames();
    for (int i = 0; i < names.size() && i < 2; ++i) {
        SheetReader::ReadRequest request;
        request.columns = QStringList{"Kode", "Nama"};
        SheetReader::Sheet sheet;
        error.clear();
        if (!book->readSheet(names[i], &sheet, &error, request) && error.isEmpty()) __builtin_trap();
    }
    return 0;
}
