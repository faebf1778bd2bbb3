// The student import and the workbook export on a register of 5,000 students:
// reading an .xlsx and importing it in the mode NORMAL into an empty register
// and again over the same register (budget: under 5 s each), and exporting
// the 5,000 students to a new workbook (budget: under 2 s).
#include <benchmark/benchmark.h>

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "families/ExcelImport.h"
#include "families/ListExport.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "platform/WorkbookWriter.h"

#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int kStudents = 5000;

// The title, target table Siswa and seven columns of the import; the same column names serve as
// the sheet's header captions and as the export's columns.
ExcelImportDescription Students() {
    ExcelImportDescription d;
    d.title = QStringLiteral("IMPORT SISWA");
    d.table = QStringLiteral("Siswa");
    d.columns = {QStringLiteral("Kode"),    QStringLiteral("Nama"), QStringLiteral("Kelas"),
                 QStringLiteral("Jurusan"), QStringLiteral("Jenjang"), QStringLiteral("TA"),
                 QStringLiteral("NoAbsen")};
    return d;
}

// A program folder with an empty register and a filled-in import sheet.
struct School {
    // A temporary folder holding both the database and the generated sheet.
    QTemporaryDir dir;
    QString sheetPath;

    // The order matters: the program folder and DatabasePath are set before the empty file is
    // created, and RepairAllTables runs on an open connection before the sheet is written.
    School() {
        ProgramFolder::set(dir.path());
        Shell::setRecording(true);  // the export's workbook is not opened on this machine
        DatabasePath = dir.filePath(QStringLiteral("data.accdb"));
        Database::create(DatabasePath, QByteArray());
        OpenConnection();
        RepairAllTables();
        OpenConnection();

        sheetPath = dir.filePath(QStringLiteral("siswa.xlsx"));
        WorkbookWriter wb;
        const QStringList captions = Students().columns;
        for (int c = 0; c < captions.size(); ++c) wb.setText(1, c + 1, captions[c]);
        // Student i goes on row i + 2, under the captions. For example, i = 7 gives "S00007",
        // "X-8" (7 % 8 + 1), "IPA" (7 is odd) and NoAbsen "08" (7 % 40 + 1, padded to two digits).
        for (int i = 0; i < kStudents; ++i) {
            const int r = i + 2;
            wb.setText(r, 1, QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')));
            wb.setText(r, 2, QStringLiteral("Siswa Nomor %1").arg(i));
            wb.setText(r, 3, QStringLiteral("X-%1").arg(i % 8 + 1));
            wb.setText(r, 4, i % 2 ? QStringLiteral("IPA") : QStringLiteral("IPS"));
            wb.setText(r, 5, QStringLiteral("SMA"));
            wb.setText(r, 6, QStringLiteral("2024/2025"));
            wb.setText(r, 7, QStringLiteral("%1").arg(i % 40 + 1, 2, 10, QLatin1Char('0')));
        }
        wb.save(sheetPath);
    }
    // The connection is dropped in the body, so it closes before the member dir is destroyed.
    ~School() {
        MainConnection.reset();
        ProgramFolder::set(QString());
    }

    // What the window does from the chosen sheet to the closing message.
    ExcelImport::Result importSheet() const {
        std::unique_ptr<SheetReader::Workbook> book = SheetReader::open(sheetPath);
        SheetReader::Sheet sheet;
        std::vector<QStringList> rows;
        // Any failure to open the file, read Sheet1 or build the preview rows returns a
        // default-built Result.
        if (!book || !book->readSheet(QStringLiteral("Sheet1"), &sheet, nullptr) ||
            !ExcelImport::PreviewRows(Students(), sheet, &rows))
            return {};
        return ExcelImport::ImportRows(Students(), ExcelImport::Mode::Normal, rows);
    }
};

void report(benchmark::State& state, const ExcelImport::Result& r) {
    state.counters["stored"] = r.stored;
    state.counters["refused"] = r.refused;
    // Only the result of the last iteration is checked.
    if (r.stored != kStudents) state.SkipWithError("not every student was stored");
}

void BM_ImportIntoEmptyRegister(benchmark::State& state) {
    School school;
    ExcelImport::Result r;
    for (auto _ : state) {
        state.PauseTiming();
        // The register is emptied outside the timing, so each timed import starts from an empty
        // Siswa table.
        MainConnection->exec(QStringLiteral("DELETE FROM Siswa"));
        state.ResumeTiming();
        r = school.importSheet();
    }
    report(state, r);
}

void BM_ImportOverTheSameRegister(benchmark::State& state) {
    School school;
    // An untimed first import fills the register, so every timed import lands on the same 5,000
    // existing students.
    school.importSheet();
    ExcelImport::Result r;
    for (auto _ : state) r = school.importSheet();
    report(state, r);
}

void BM_ExportRegisterToWorkbook(benchmark::State& state) {
    School school;
    school.importSheet();
    const QStringList columns = Students().columns;
    for (auto _ : state) {
        // The query runs inside the loop, so each timed export includes reading the register; rows
        // with an empty Kode are left out.
        const RecordSet rs = MainConnection->query(QStringLiteral("SELECT * FROM Siswa WHERE Kode <> '' ORDER BY Kode"));
        if (ListExport::ExportSelection(QStringLiteral("Siswa"), columns, rs, columns).isEmpty())
            state.SkipWithError("the workbook was not written");
    }
}

}  // namespace

// Three fixed iterations each, because a single import or export runs for seconds.
BENCHMARK(BM_ImportIntoEmptyRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportOverTheSameRegister)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportRegisterToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
