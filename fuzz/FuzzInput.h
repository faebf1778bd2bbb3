#pragma once
// What every fuzz target shares: a Qt application object, and a file in a
// folder of this process's own that holds the input.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

inline void start(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    (void)folder();
}

// Writes the input to the file `name` in the folder and gives its path.
inline QString write(const QString& name, const uint8_t* data, size_t size) {
    const QString path = folder().filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        f.close();
    }
    return path;
}

}  // namespace fuzz
