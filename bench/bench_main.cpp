// Benchmarks on a generated school; bench/README.md says how to run them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include "OnScreen.h"
#include "School.h"
#include "platform/SheetReader.h"

int main(int argc, char** argv) {
    // Windows are measured too: an offscreen application when no display is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A window process of a benchmark measured on a real screen (OnScreen.h).
    if (argc == 3 && qstrcmp(argv[1], OnScreen::kScanWindowProcess) == 0)
        return OnScreen::scanWindowProcess(QFile::decodeName(argv[2]));
    SheetReader::setXlsHelper(QStringLiteral(TANDARA_XLS_HELPER));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    BenchSchool::runAtEnd();
    benchmark::Shutdown();
    return 0;
}
