// A station as a process of its own that deletes and scans, for the tests of
// "Hapus Data" beside another station on one database file.
// Usage: delete_station <database>
// It opens the file as the program does (OpenConnection) and takes one
// command a line on its standard input:
//   pass <table>            empties the register as "Hapus Data" does; after
//                           each batch it says "batch <done> <total>" and goes
//                           on after the next line; at the end it says
//                           "passed <deleted> <remaining> <indexes laid 0|1>"
//   delete-newest <n>       deletes the n newest daily rows one by one as the
//                           daily register's "Hapus" does (answered Yes);
//                           says "deleted <rows deleted>"
//   scan <code> <yyyy-MM-dd> <HH:mm:ss>
//                           scans the student's card at that moment; says
//                           "scan <recorded 0|1> <daily row added 0|1>"
//   lock-marks              write-locks the bytes of every pass's mark on the
//                           file (platform/RunMark), as another program's
//                           lock over them would, until it ends; says
//                           "locked <1|0>"
//   say-waits               from then on, each wait for the file another
//                           station holds is said as "waiting" when it
//                           begins (the wait is the program's)
//   token <hex>             the next pass takes that token for its mark and
//                           its guard's name instead of a random one (once);
//                           says "token <the token, 8 hexadecimal digits>"
// Every other box it shows is said as "message <text>".
#include "admin/MassDelete.h"
#include "attendance/ScanRecorder.h"
#include "core/PassGuards.h"
#include "core/RecordServices.h"
#include "platform/RunMark.h"
#include "support/StationProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <fcntl.h>

namespace {

bool lockMarks(const QString& database) {
    const int fd = ::open(database.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);  // held until the end
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(RunMark::kFirstByte);
    lock.l_len = static_cast<off_t>(RunMark::kMarks);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

int deleteNewest(int n) {
    const TextTable newest = MainConnection->queryTexts(
        QStringLiteral("SELECT Faktur FROM Presensi ORDER BY rowid DESC LIMIT ?"), {n});
    int deleted = 0;
    for (int r = 0; r < newest.count(); ++r)
        if (ConfirmAndDeleteRecord(QStringLiteral("Presensi"), newest.utf8(r, 0).toByteArray(), 3,
                                   QStringLiteral("Faktur")))
            ++deleted;
    return deleted;
}

}  // namespace

using StationProcess::nextLine;
using StationProcess::say;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: delete_station <database>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    if (!StationProcess::open(QString::fromLocal8Bit(argv[1]), [] { return MessageBox::Answer::Yes; })) return 2;
    say(QStringLiteral("ready"));
    for (;;) {
        const QStringList words = nextLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 2 && words[0] == QLatin1String("pass")) {
            const MassDelete::Result r = MassDelete::DeleteAll(words[1], [](long long done, long long total) {
                say(QStringLiteral("batch %1 %2").arg(done).arg(total));
                nextLine();
            });
            say(QStringLiteral("passed %1 %2 %3")
                    .arg(r.deleted)
                    .arg(r.remaining.value_or(-1))
                    .arg(r.indexesLaidAgain ? 1 : 0));
        } else if (words.size() == 2 && words[0] == QLatin1String("delete-newest")) {
            say(QStringLiteral("deleted %1").arg(deleteNewest(words[1].toInt())));
        } else if (words.size() == 4 && words[0] == QLatin1String("scan")) {
            const QDateTime moment = QDateTime::fromString(words[2] + QLatin1Char(' ') + words[3],
                                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const ScanRecorder::Scan s = ScanRecorder::ScanCode(MainConnection, words[1], moment);
            say(QStringLiteral("scan %1 %2").arg(s.recording.stored ? 1 : 0).arg(s.recording.dailyAdded ? 1 : 0));
        } else if (words.size() == 1 && words[0] == QLatin1String("lock-marks")) {
            say(QStringLiteral("locked %1").arg(lockMarks(QString::fromLocal8Bit(argv[1])) ? 1 : 0));
        } else if (words.size() == 1 && words[0] == QLatin1String("say-waits")) {
            StationProcess::sayWaits(*MainConnection);
        } else if (words.size() == 2 && words[0] == QLatin1String("token")) {
            bool hex = false;
            const quint32 token = words[1].toUInt(&hex, 16);
            if (!hex) break;
            PassGuards::UseTokenForTests(token);
            say(QStringLiteral("token %1").arg(token, 8, 16, QLatin1Char('0')));
        } else {
            break;
        }
    }
    return 0;
}
