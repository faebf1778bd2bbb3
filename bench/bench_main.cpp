// Benchmarks on a generated school; bench/README.md says how to run them.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "School.h"
#include "platform/SheetReader.h"

int main(int argc, char** argv) {
    // Windows are measured too: an offscreen application when no display is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SheetReader::setXlsHelper(QStringLiteral(TANDARA_XLS_HELPER));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    BenchSchool::runAtEnd();
    benchmark::Shutdown();
    return 0;
}
