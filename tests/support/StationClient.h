#pragma once
// A station program (support/StationProcess.h) started on a test's database
// file: the test sends it commands a line at a time and reads what it says.
#include <QProcess>
#include <QString>
#include <QStringList>

class StationClient {
public:
    StationClient(const QString& program, const QString& database) {
        p_.setProgram(program);
        p_.setArguments({database});
        p_.start();
    }
    ~StationClient() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.closeWriteChannel();
        if (!p_.waitForFinished(30000)) p_.kill();
    }
    StationClient(const StationClient&) = delete;
    StationClient& operator=(const StationClient&) = delete;

    bool started() { return p_.waitForStarted(30000); }
    void send(const QString& line) {
        p_.write((line + QLatin1Char('\n')).toUtf8());
        p_.waitForBytesWritten(30000);
    }
    // The lines it says until one that starts with `last` (included).
    QStringList until(const QString& last) {
        QStringList lines;
        for (;;) {
            while (!p_.canReadLine())
                if (!p_.waitForReadyRead(60000)) {
                    lines << QStringLiteral("<no answer: %1>").arg(QString::fromUtf8(p_.readAllStandardError()));
                    return lines;
                }
            const QString line = QString::fromUtf8(p_.readLine()).trimmed();
            lines << line;
            if (line.startsWith(last)) return lines;
        }
    }

    // Ends it as a killed program ends (SIGKILL): at once, nothing of its own done after.
    void kill() {
        p_.kill();
        p_.waitForFinished(30000);
    }

private:
    QProcess p_;
};
