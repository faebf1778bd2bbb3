// A scan station as a process of its own, for the test of several stations on
// one database file. Usage: scan_station <database> <plan>
// The plan holds one scan a line: "yyyy-MM-dd HH:mm:ss<TAB>code". Each scan
// runs the whole road (look up, record, refill today's list). Prints
// "stored <n> first <ms> last <ms>" (the wall clock of the first and the last
// scan) and exits 0 only when every scan was recorded.
#include "attendance/ScanRecorder.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scan_station <database> <plan>\n");
        return 2;
    }
    QString err;
    const auto db = Database::open(QString::fromLocal8Bit(argv[1]), QByteArray(), &err);
    if (!db) {
        std::fprintf(stderr, "open: %s\n", qPrintable(err));
        return 2;
    }
    QFile plan(QString::fromLocal8Bit(argv[2]));
    if (!plan.open(QIODevice::ReadOnly | QIODevice::Text)) return 2;
    int stored = 0, scans = 0;
    qint64 first = 0, last = 0;
    QTextStream in(&plan);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('\t'));
        if (parts.size() != 2) continue;
        const QDateTime moment = QDateTime::fromString(parts[0], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!first) first = QDateTime::currentMSecsSinceEpoch();
        const ScanRecorder::Scan s = ScanRecorder::ScanCode(db, parts[1], moment);
        const TextTable today = ScanRecorder::TodayList(db.get(), moment.date());
        ++scans;
        if (s.lookup.found == ScanRecorder::Found::Student && s.recording.stored && s.recording.dayMarked && today.ok)
            ++stored;
        else
            std::fprintf(stderr, "scan %d (%s) not recorded: found %d stored %d marked %d list %d %s\n", scans,
                         qPrintable(parts[1]), static_cast<int>(s.lookup.found), s.recording.stored,
                         s.recording.dayMarked, today.ok, qPrintable(today.error));
        last = QDateTime::currentMSecsSinceEpoch();
    }
    std::printf("stored %d first %lld last %lld\n", stored, static_cast<long long>(first), static_cast<long long>(last));
    return stored == scans ? 0 : 1;
}
