// A scan station as a process of its own, for the tests of several stations
// on one database file.
// Usage: scan_station <database> <plan> [<began> <awaited> [<pause ms>]]
// The plan holds one scan a line: "yyyy-MM-dd HH:mm:ss<TAB>code". Each scan
// runs the whole road (look up, record, refill today's list). Prints
// "stored <n> first <ms> last <ms>" (the wall clock before the first scan and
// after the last one) and exits 0 only when every scan was recorded.
//
// With <began> and <awaited>, the station's run certainly overlaps another's,
// however fast or slow either is: after its first scan it writes the file
// <began> holding its "first"; before its last scan it waits until the file
// <awaited> exists and the clock has passed the time written in it (the other
// station's "first", or the moment a test's own work ended). A plan then holds
// two scans or more.
//
// With <pause ms>, the station waits that long between two scans, as a station
// whose scanner types the next code: a station that scans without any pause
// leaves the file free to another station only for the moments between its
// commits, which on a slow disk a station waiting for it can miss for seconds.
#include "attendance/ScanRecorder.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool writeMoment(const QString& path, qint64 ms) {
    QSaveFile f(path);  // whole or not at all: the other side never reads half
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(ms)) > 0 && f.commit();
}

// Waits until `path` holds a moment and the clock is past it and past `own`.
bool awaitMoment(const QString& path, qint64 own) {
    for (int waited = 0; waited < 120000; waited += 2) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 moment = f.readAll().trimmed().toLongLong(&ok);
            if (ok && QDateTime::currentMSecsSinceEpoch() > std::max(moment, own)) return true;
        }
        QThread::msleep(2);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: scan_station <database> <plan> [<began> <awaited> [<pause ms>]]\n");
        return 2;
    }
    const QString began = argc >= 5 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString awaited = argc >= 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    const unsigned long pauseMs = argc == 6 ? std::strtoul(argv[5], nullptr, 10) : 0;
    QString err;
    const auto db = Database::open(QString::fromLocal8Bit(argv[1]), QByteArray(), &err);
    if (!db) {
        std::fprintf(stderr, "open: %s\n", qPrintable(err));
        return 2;
    }
    QFile plan(QString::fromLocal8Bit(argv[2]));
    if (!plan.open(QIODevice::ReadOnly | QIODevice::Text)) return 2;
    std::vector<QStringList> scansPlanned;
    QTextStream in(&plan);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('\t'));
        if (parts.size() == 2) scansPlanned.push_back(parts);
    }
    int stored = 0, scans = 0;
    qint64 first = 0, last = 0;
    for (const QStringList& parts : scansPlanned) {
        const QDateTime moment = QDateTime::fromString(parts[0], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!first) first = QDateTime::currentMSecsSinceEpoch();
        else if (pauseMs) QThread::msleep(pauseMs);
        if (!awaited.isEmpty() && scans == static_cast<int>(scansPlanned.size()) - 1 && !awaitMoment(awaited, first)) {
            std::fprintf(stderr, "%s never came\n", qPrintable(awaited));
            return 3;
        }
        const ScanRecorder::Scan s = ScanRecorder::ScanCode(db, parts[1], moment);
        const TextTable today = ScanRecorder::TodayList(db.get(), moment.date());
        ++scans;
        if (s.lookup.found == ScanRecorder::Found::Student && s.recording.stored && s.recording.dayMarked && today.ok)
            ++stored;
        else
            std::fprintf(stderr, "scan %d (%s) not recorded: found %d stored %d marked %d list %d %s\n", scans,
                         qPrintable(parts[1]), static_cast<int>(s.lookup.found), s.recording.stored,
                         s.recording.dayMarked, today.ok, qPrintable(today.error));
        if (scans == 1 && !began.isEmpty() && !writeMoment(began, first)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(began));
            return 3;
        }
        last = QDateTime::currentMSecsSinceEpoch();
    }
    std::printf("stored %d first %lld last %lld\n", stored, static_cast<long long>(first), static_cast<long long>(last));
    return stored == scans ? 0 : 1;
}
