#pragma once
// The report header and footer lines: the Pengaturan row whose Kode is
// "Header" (else the first whose Jenis is "Header"). Every read and write of
// that row goes through here; LoadReportHeader copies it into the globals.
#include <QString>
#include <array>
#include <optional>

struct ReportHeaderLines {
    std::array<QString, 5> header;  // Nilai01 .. Nilai05
    std::array<QString, 5> footer;  // Nilai11 .. Nilai15
};

// The stored row as read: a value that is Null (or a column the table
// lacks) gives no value.
struct StoredReportHeader {
    std::array<std::optional<QString>, 5> header;
    std::array<std::optional<QString>, 5> footer;
};

// What became of a save.
struct ReportHeaderOutcome {
    enum class Kind { Stored, NoTable, TooLong, Failed };
    Kind kind = Kind::Failed;
    QString detail;  // the engine's message of a failure
    bool stored() const { return kind == Kind::Stored; }
};

namespace ReportHeaderStore {

// The longest line a value column holds.
constexpr int kLineLimit = 250;

// The row, or nothing when there is none or it cannot be read.
std::optional<StoredReportHeader> Read();

// Writes the ten lines, exactly as given, into the row (found by Kode, else
// by Jenis, else added), and sets its Kode and Jenis to "Header". A value
// column the table lacks is left out; Nilai06 .. Nilai10 are not touched.
ReportHeaderOutcome Save(const ReportHeaderLines& lines);

}  // namespace ReportHeaderStore
