/*
 * Turns a password into a self-describing Argon2id hash string through libsodium, and checks a
 * password against such a string. Both refuse text longer than kPasswordMaxLength characters. The
 * hashing cost is kPasswordHashCost unless a test has switched to the library's minimum.
 */
#include "core/Password.h"

#include "platform/MessageBox.h"

#include <sodium.h>

#include <atomic>

namespace {
constexpr int kMaxLength = kPasswordMaxLength;

// The flag is atomic so a test may set it from one thread while another hashes; no other data
// depends on it, so relaxed ordering is used.
std::atomic<bool> cheapestForTests{false};

PasswordHashCost cost() {
    if (cheapestForTests.load(std::memory_order_relaxed))
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return kPasswordHashCost;
}

bool tooLong(const QString& s) {
    // The limit counts the QString's UTF-16 units, not bytes: 32766 units pass, while 32767 show
    // the error box and give true.
    if (s.size() <= kMaxLength) return false;
    MessageBox::show(QStringLiteral("Error# = 6\r\nDescription = Overflow\r\nSource = modEncrypt"),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Critical, QStringLiteral("Program Error!"));
    return true;
}
}  // namespace

void UseCheapestPasswordHashForTests(bool cheapest) { cheapestForTests.store(cheapest, std::memory_order_relaxed); }

QString EncodePassword(const QString& plain) {
    // Text that is too long and a library that cannot start both give the empty string, the stored
    // form's sign of failure.
    if (tooLong(plain) || sodium_init() < 0) return {};
    const QByteArray p = plain.toUtf8();
    const PasswordHashCost c = cost();
    char out[crypto_pwhash_STRBYTES];
    // The output is a NUL-terminated string that carries the algorithm, cost and salt; a nonzero
    // return leaves nothing usable in out.
    if (crypto_pwhash_str_alg(out, p.constData(), static_cast<unsigned long long>(p.size()), c.passes, c.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& plain, const QString& stored) {
    // Unlike encoding, overlong text here just fails, with no box.
    if (stored.isEmpty() || plain.size() > kMaxLength || sodium_init() < 0) return false;
    const QByteArray s = stored.toLatin1();
    // A stored form that is STRBYTES long or longer cannot fit the buffer EncodePassword writes,
    // so it never matches.
    if (s.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray p = plain.toUtf8();
    // The cost and salt are read back from the stored string itself, so hashes made at the cheap
    // test cost still verify.
    return crypto_pwhash_str_verify(s.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
}
