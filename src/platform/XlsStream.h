#pragma once
// What the .xls helper (src/tools/xlsreader.cpp) writes to its standard
// output for the program that started it. Plain C++, shared by both sides.
//
// The stream begins with the five bytes "TXLS1", then records, each
//   kind (1 byte) | length of the body (4 bytes, little endian) | body
// and ends with the record End. Kinds:
//   Name   the body is a sheet name (UTF-8), one record per sheet in order
//   Cell   row (4 bytes LE, from 0), column (2 bytes LE, from 0), value
//          kind (1 byte), then the value as UTF-8 text: a whole number,
//          a number ("%.17g"), a text, or FreeXL's date texts
//          "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss", "hh:mm:ss"
//   Error  the body says why the helper could not go on, as one of the codes
//          below (ASCII); the program says the reason in its own words
//   End    no body; nothing follows it
// Cells come row by row, left to right. The reader checks every length and
// place against the limits below and takes anything else as no workbook.
#include <cstdint>

namespace XlsStream {

inline constexpr char kMagic[] = "TXLS1";
inline constexpr int kMagicSize = 5;

enum Kind : unsigned char { Name = 'N', Cell = 'C', Error = 'E', End = 'Z' };
enum Value : unsigned char { Integer = 1, Number = 2, Text = 3, Date = 4, DateTime = 5, Time = 6 };

// The reasons of an Error record.
inline constexpr char kNoSuchSheet[] = "no-such-sheet";
inline constexpr char kSheetUnreadable[] = "sheet-unreadable";
inline constexpr char kPassword[] = "password";
inline constexpr char kNotXls[] = "not-xls";  // followed by a blank and FreeXL's error code

inline constexpr std::uint32_t kMaxRows = 65536;  // the .xls format's sheet
inline constexpr std::uint32_t kMaxColumns = 256;
inline constexpr int kCellHead = 7;  // row, column, value kind
// A cell of 32,767 characters takes at most four bytes for each in UTF-8.
inline constexpr std::uint32_t kMaxBody = kCellHead + 4 * 32767;

}  // namespace XlsStream
