// The shared reader of the files kept beside the program (platform/TextFile)
// gives back every descriptor it opens, whatever it meets: a station left
// running for months reads database.key on its last day as on its first.
#include "support/Fixture.h"

#include "platform/TextFile.h"
#include "support/FifoWatch.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <sys/resource.h>

namespace {

// The descriptors open in this process now.
rlim_t descriptorsOpen() {
    const QDir open(QStringLiteral("/proc/self/fd"));
    return static_cast<rlim_t>(open.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// While it lives, this process's new descriptors must be numbered below
// `most` (those open stay open, whatever their numbers); then its limit is as
// it was.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t most) {
        if (::getrlimit(RLIMIT_NOFILE, &before_) != 0) return;
        const struct rlimit lowered = {std::min(most, before_.rlim_max), before_.rlim_max};
        lowered_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() {
        if (lowered_) ::setrlimit(RLIMIT_NOFILE, &before_);
    }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    bool lowered() const { return lowered_; }

private:
    struct rlimit before_ {};
    bool lowered_ = false;
};

bool same(const TextFile::Bytes& a, const TextFile::Bytes& b) {
    return a.status == b.status && a.bytes == b.bytes && a.cut == b.cut && a.why == b.why;
}

class TextFileReader : public TandaraTest {};

}  // namespace

// With a few descriptors to spare, each form the reader meets is read a few
// hundred times, and gives the same answer each time: a road that kept its
// descriptor would run out of them within a few reads.
TEST_F(TextFileReader, GivesBackEveryDescriptorItOpens) {
    using Status = TextFile::Bytes::Status;
    const QByteArray keys = "mdb=dua kata\r\naccdb=kunci panjang\r\n";
    {
        QFile small(file(QStringLiteral("database.key")));
        ASSERT_TRUE(small.open(QIODevice::WriteOnly));
        ASSERT_EQ(small.write(keys), keys.size());
        QFile large(file(QStringLiteral("large.key")));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(TextFile::kMostBytes + 1));
    }
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("folder.key"))));
    FifoWatch fifo(file(QStringLiteral("fifo.key")));  // no one writes it
    ASSERT_TRUE(fifo.made());

    struct Form {
        const char* what;
        QString path;
        Status status;
        QByteArray bytes;  // Read: the whole file
        TextFile::Bytes first{};
        int differing = 0;
        TextFile::Bytes other{};  // the first answer that differed
    };
    Form forms[] = {
        {"a small file", file(QStringLiteral("database.key")), Status::Read, keys},
        {"a file over the bound", file(QStringLiteral("large.key")), Status::TooLarge, {}},
        {"a folder", file(QStringLiteral("folder.key")), Status::NotAFile, {}},
        {"a FIFO", file(QStringLiteral("fifo.key")), Status::NotAFile, {}},
        {"a missing file", file(QStringLiteral("missing.key")), Status::CannotOpen, {}},
    };
    for (Form& f : forms) f.first = TextFile::readBytes(f.path, TextFile::kMostBytes);
    {
        // Free below the limit: 8, and one for each open descriptor numbered above it.
        const DescriptorLimit limit(descriptorsOpen() + 8);
        ASSERT_TRUE(limit.lowered());
        for (int round = 0; round < 300; ++round) {
            for (Form& f : forms) {
                const TextFile::Bytes again = TextFile::readBytes(f.path, TextFile::kMostBytes);
                if (same(again, f.first)) continue;
                if (f.differing++ == 0) f.other = again;
            }
        }
    }
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(f.first.status, f.status) << qPrintable(f.first.why);
        EXPECT_EQ(f.first.bytes, f.bytes);
        EXPECT_EQ(f.differing, 0) << "read otherwise: " << qPrintable(f.other.why);
    }
    EXPECT_FALSE(fifo.fired()) << "a read waited on the FIFO";
}
