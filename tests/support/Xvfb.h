#pragma once
// An X server of a process's own: Xvfb on a display number it picks itself
// and says through -displayfd (two processes never share one), reachable only
// with a cookie of its own in an Xauthority file of its own, its files in a
// temporary folder. It ends with the object, or with the process however
// that ends. The RealX tests run on one (support/RealX.h), and so do the
// benchmarks measured on a real screen (bench/OnScreen.h).
#include <QByteArray>
#include <QString>
#include <memory>

#include <sys/types.h>

class QTemporaryDir;

class Xvfb {
public:
    // Starts the server with one screen of `screen` ("1920x1080x24") and
    // waits until it accepts connections; running() says whether it does,
    // error() why not.
    explicit Xvfb(const char* screen);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return running_; }
    QString error() const { return error_; }
    QByteArray display() const { return display_; }      // ":N"
    QByteArray authority() const { return authority_; }  // the Xauthority file
    QByteArray cookie() const { return cookie_; }        // its MIT-MAGIC-COOKIE-1

private:
    void stop();

    std::unique_ptr<QTemporaryDir> dir_;
    pid_t pid_ = -1;
    bool running_ = false;
    QString error_;
    QByteArray display_, authority_, cookie_;
};
