#include "core/Password.h"

#include "platform/MessageBox.h"

#include <sodium.h>

namespace {
constexpr int kMaxLength = kPasswordMaxLength;

bool tooLong(const QString& s) {
    if (s.size() <= kMaxLength) return false;
    MessageBox::show(QStringLiteral("Error# = 6\r\nDescription = Overflow\r\nSource = modEncrypt"),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Critical, QStringLiteral("Program Error!"));
    return true;
}
}  // namespace

QString EncodePassword(const QString& plain) {
    if (tooLong(plain) || sodium_init() < 0) return {};
    const QByteArray p = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& plain, const QString& stored) {
    if (stored.isEmpty() || plain.size() > kMaxLength || sodium_init() < 0) return false;
    const QByteArray s = stored.toLatin1();
    if (s.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray p = plain.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
}
