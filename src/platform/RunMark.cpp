#include "platform/RunMark.h"

#include "platform/Database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

static_assert(sizeof(off_t) >= 8, "the marks lie past 4 GiB");

using FileId = std::pair<unsigned long long, unsigned long long>;  // device, inode

struct MarkedFile {
    int connections = 0;  // this process's open connections to the file
    int fd = -1;          // the descriptor the marks are held and asked on
    std::map<quint32, int> holds;  // this process's holds of each mark it holds
};

// Never destroyed: connections held by globals close after the statics of
// this file would be gone.
std::map<FileId, MarkedFile>& files() {
    static auto* f = new std::map<FileId, MarkedFile>;
    return *f;
}
std::mutex& filesMutex() {
    static auto* m = new std::mutex;
    return *m;
}

FileId idOf(const Database& db) { return {db.device(), db.inode()}; }

// The file's descriptor for marks, opened at the first need. A descriptor
// that turns out to lead to another file (the path was given another file
// meanwhile) is never closed here: that file may be open in this process,
// and closing it would drop the engine's locks on it.
int descriptor(const Database& db) {
    const FileId id = idOf(db);
    if (id.second == 0) return -1;
    MarkedFile& file = files()[id];
    if (file.fd >= 0) return file.fd;
    const int fd = ::open(db.nativePath().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<unsigned long long>(st.st_dev) != id.first ||
        static_cast<unsigned long long>(st.st_ino) != id.second) {
        static std::vector<int> strays;
        strays.push_back(fd);
        return -1;
    }
    file.fd = fd;
    return fd;
}

int lockByte(int fd, quint32 mark, short type, int command) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(RunMark::kFirstByte + mark);
    lock.l_len = 1;
    if (::fcntl(fd, command, &lock) != 0) return -1;
    return lock.l_type;
}

}  // namespace

namespace RunMark {

bool hold(const Database& db, quint32 mark) {
    const std::lock_guard<std::mutex> lock(filesMutex());
    const int fd = descriptor(db);
    if (fd < 0) return false;
    MarkedFile& file = files()[idOf(db)];
    const auto held = file.holds.find(mark);
    if (held != file.holds.end()) {
        ++held->second;
        return true;
    }
    if (lockByte(fd, mark, F_RDLCK, F_OFD_SETLK) < 0) return false;
    file.holds[mark] = 1;
    return true;
}

void release(const Database& db, quint32 mark) {
    const std::lock_guard<std::mutex> lock(filesMutex());
    const auto it = files().find(idOf(db));
    if (it == files().end()) return;
    const auto held = it->second.holds.find(mark);
    if (held == it->second.holds.end()) return;
    if (--held->second > 0) return;
    it->second.holds.erase(held);
    if (it->second.fd >= 0) lockByte(it->second.fd, mark, F_UNLCK, F_OFD_SETLK);
}

State state(const Database& db, quint32 mark) {
    const std::lock_guard<std::mutex> lock(filesMutex());
    const int fd = descriptor(db);
    if (fd < 0) return State::Unknown;
    // A mark of this process is on its own descriptor, which the question
    // below does not see.
    if (files()[idOf(db)].holds.count(mark) > 0) return State::Held;
    const int type = lockByte(fd, mark, F_WRLCK, F_OFD_GETLK);
    if (type < 0) return State::Unknown;
    return type == F_UNLCK ? State::Free : State::Held;
}

void connectionOpened(unsigned long long device, unsigned long long inode) {
    const std::lock_guard<std::mutex> lock(filesMutex());
    if (inode != 0) ++files()[{device, inode}].connections;
}

void connectionClosed(unsigned long long device, unsigned long long inode) {
    const std::lock_guard<std::mutex> lock(filesMutex());
    const auto it = files().find({device, inode});
    if (it == files().end() || --it->second.connections > 0) return;
    // The process's last connection to the file is closed: no lock of the
    // engine's is left to lose, nor a mark to keep.
    if (it->second.fd >= 0) ::close(it->second.fd);
    files().erase(it);
}

}  // namespace RunMark
