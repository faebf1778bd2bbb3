#pragma once
// A FIFO standing where the program reads a file, and a watch that lets go a
// reader waiting on it: a program that opened or read the FIFO waiting for a
// writer would hang its test for ever. After the bound the watch opens the
// FIFO's writing end and closes it again, for as long as it lives, which ends
// each such wait (the reader sees an empty file); fired() tells that it had to.
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoWatch {
public:
    // Makes the FIFO at `path` (false on failure: see made()).
    explicit FifoWatch(const QString& path, std::chrono::seconds bound = std::chrono::seconds(20))
        : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_) thread_ = std::thread([this, bound] { watch(bound); });
    }
    ~FifoWatch() { stop(); }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool made() const { return made_; }
    // Ends the watch; true when a reader had to be let go.
    bool fired() {
        stop();
        return fired_;
    }

private:
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void watch(std::chrono::seconds bound) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, bound, [this] { return stopped_; })) return;
        // Past the bound, every reader that waits is let go, until the watch
        // ends (ENXIO: no one has the FIFO open for reading now).
        while (!stopped_) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                fired_ = true;
            } else if (errno != ENXIO) {
                return;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopped_; });
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};
