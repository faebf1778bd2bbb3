// tandara-xls: reads one .xls workbook for the program, in a process of its
// own. The library that reads .xls files can crash or run away on a damaged
// or crafted file; here that costs only this process, which the program
// starts with limits on its memory and time and whose output it checks.
//
//   tandara-xls names <file>           the sheet names
//   tandara-xls sheet <file> <index>   the cells of one sheet (from 0)
//
// It writes the stream of platform/XlsStream.h to its standard output and
// ends with 0 after a whole answer, 1 after a refusal, 2 on wrong arguments.
#include "platform/XlsStream.h"

#include <freexl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::FILE* out = stdout;

void record(unsigned char kind, const void* body, std::uint32_t length) {
    unsigned char head[5] = {kind, static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                             static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    std::fwrite(head, 1, sizeof head, out);
    if (length) std::fwrite(body, 1, length, out);
}

int refuse(const std::string& why) {
    record(XlsStream::Error, why.data(), static_cast<std::uint32_t>(why.size()));
    record(XlsStream::End, nullptr, 0);
    std::fflush(out);
    return 1;
}

// The cell as the stream carries it; false for an empty cell.
bool cellValue(const FreeXL_CellValue& v, unsigned char* kind, std::string* text) {
    char buf[64];
    switch (v.type) {
    case FREEXL_CELL_INT:
        std::snprintf(buf, sizeof buf, "%d", v.value.int_value);
        *kind = XlsStream::Integer;
        *text = buf;
        return true;
    case FREEXL_CELL_DOUBLE:
        std::snprintf(buf, sizeof buf, "%.17g", v.value.double_value);
        *kind = XlsStream::Number;
        *text = buf;
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: *kind = XlsStream::Text; break;
    case FREEXL_CELL_DATE: *kind = XlsStream::Date; break;
    case FREEXL_CELL_DATETIME: *kind = XlsStream::DateTime; break;
    case FREEXL_CELL_TIME: *kind = XlsStream::Time; break;
    default: return false;
    }
    if (!v.value.text_value) return false;
    // A text longer than a cell holds is cut at the stream's bound; the
    // program counts characters and refuses it there.
    const std::size_t n = strnlen(v.value.text_value, XlsStream::kMaxBody - XlsStream::kCellHead + 1);
    text->assign(v.value.text_value, std::min<std::size_t>(n, XlsStream::kMaxBody - XlsStream::kCellHead));
    return !text->empty();
}

int names(const void* handle) {
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) name = "";
        record(XlsStream::Name, name, static_cast<std::uint32_t>(strnlen(name, 1024)));
    }
    record(XlsStream::End, nullptr, 0);
    return 0;
}

int sheet(const void* handle, unsigned long index) {
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || index >= count)
        return refuse(XlsStream::kNoSuchSheet);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        return refuse(XlsStream::kSheetUnreadable);
    if (rows > XlsStream::kMaxRows) rows = XlsStream::kMaxRows;
    if (cols > XlsStream::kMaxColumns) cols = XlsStream::kMaxColumns;
    std::string body;
    std::string text;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            unsigned char kind = 0;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK || !cellValue(v, &kind, &text)) continue;
            body.assign({static_cast<char>(r), static_cast<char>(r >> 8), static_cast<char>(r >> 16),
                         static_cast<char>(r >> 24), static_cast<char>(c), static_cast<char>(c >> 8),
                         static_cast<char>(kind)});
            body += text;
            record(XlsStream::Cell, body.data(), static_cast<std::uint32_t>(body.size()));
        }
    }
    record(XlsStream::End, nullptr, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool wantNames = argc == 3 && std::strcmp(argv[1], "names") == 0;
    const bool wantSheet = argc == 4 && std::strcmp(argv[1], "sheet") == 0;
    if (!wantNames && !wantSheet) {
        std::fprintf(stderr, "usage: tandara-xls names <file> | sheet <file> <index>\n");
        return 2;
    }
    unsigned long index = 0;
    if (wantSheet) {
        char* end = nullptr;
        index = std::strtoul(argv[3], &end, 10);
        if (!*argv[3] || *end || index > 65535) {
            std::fprintf(stderr, "tandara-xls: no sheet index: %s\n", argv[3]);
            return 2;
        }
    }
    static char buffer[1 << 16];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    std::fwrite(XlsStream::kMagic, 1, XlsStream::kMagicSize, out);

    const void* handle = nullptr;
    const int rc = freexl_open(argv[2], &handle);
    if (rc != FREEXL_OK) {
        if (handle) freexl_close(handle);
        return refuse(std::string(XlsStream::kNotXls) + " " + std::to_string(rc));
    }
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(handle);
        return refuse(XlsStream::kPassword);
    }
    const int result = wantNames ? names(handle) : sheet(handle, index);
    std::fflush(out);
    freexl_close(handle);
    return result;
}
