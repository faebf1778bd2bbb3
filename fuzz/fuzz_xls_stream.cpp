// The program's side of the .xls reader process: whatever that process
// writes (a broken or hostile reader), the stream is checked before use.
#include "FuzzInput.h"
#include "platform/SheetReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray stream(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    QStringList names;
    if (!SheetReader::decodeXlsNames(stream, &names, &error) && error.isEmpty()) __builtin_trap();
    for (const bool asked : {true, false}) {
        SheetReader::ReadRequest request;
        if (asked) request.columns = QStringList{"Kode", "Nama"};
        SheetReader::Sheet sheet;
        error.clear();
        if (!SheetReader::decodeXlsSheet(stream, request, &sheet, &error) && error.isEmpty()) __builtin_trap();
        for (const QStringList& row : sheet.rows)
            for (const QString& cell : row)
                if (cell.size() > 2 * SheetReader::kMaxCellChars) __builtin_trap();
    }
    return 0;
}
