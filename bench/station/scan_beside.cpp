// A scan station beside a benchmark's long write, as a process of its own
// (another computer of the school working the same file): a first scan of
// the day of another student every <interval> milliseconds, from the moment
// it starts until its standard input ends.
// Usage: bench_scan_station <database> <interval ms>
// The database's key comes from database.key beside it, as the program reads
// it. After each scan it prints "scan <began> <ms> <stored>": when the scan
// began (milliseconds since the epoch), how long the look-up and the
// recording took (the wait for the file included), and 1 when the scan was
// recorded (0: refused, the file held past the busy wait).
#include "attendance/ScanRecorder.h"
#include "core/Connection.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_scan_station <database> <interval ms>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int interval = QString::fromLocal8Bit(argv[2]).toInt();
    ProgramFolder::set(QFileInfo(path).absolutePath());
    QString err;
    const auto db = Database::open(path, KeyForPath(path, ReadDatabaseKeys()), &err);
    if (!db || interval <= 0) {
        std::fprintf(stderr, "open: %s\n", qPrintable(err));
        return 2;
    }
    // A Monday after the school's year: every scan is a student's first of the day.
    const QDateTime morning(QDate(2024, 5, 27), QTime(6, 0));
    QElapsedTimer clock;
    clock.start();
    qint64 next = 0;
    for (int i = 0;; ++i) {
        // Until the next scan is due, or the input ends.
        for (;;) {
            const qint64 wait = next - clock.elapsed();
            pollfd in{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&in, 1, wait > 0 ? static_cast<int>(wait) : 0);
            if (ready > 0) {
                char buffer[256];
                if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) return 0;
                continue;
            }
            if (wait <= 0) break;
        }
        const QString code = QStringLiteral("S%1").arg(i % 5000, 4, 10, QLatin1Char('0'));
        const qint64 began = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer took;
        took.start();
        const ScanRecorder::Scan scan = ScanRecorder::ScanCode(db, code, morning.addSecs(i));
        const double ms = static_cast<double>(took.nsecsElapsed()) / 1e6;
        std::printf("scan %lld %.3f %d\n", static_cast<long long>(began), ms, scan.recording.stored ? 1 : 0);
        std::fflush(stdout);
        // The next student comes `interval` after this one came, or at once
        // when this scan took longer.
        next = std::max(next + interval, clock.elapsed());
    }
}
