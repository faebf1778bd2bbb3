#include "support/Fixture.h"

#include "core/Password.h"

namespace {

class Password : public TandaraTest {};

TEST_F(Password, StoredFormIsAnArgon2idHashThatOnlyVerifies) {
    for (const QString& plain : {QString(), QString::fromUtf8("Pa ss,'\";-- ñ €")}) {
        const QString stored = EncodePassword(plain);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << qPrintable(stored);
        EXPECT_LE(stored.size(), 250);  // fits MasterUser.Password
        EXPECT_TRUE(plain.isEmpty() || !stored.contains(plain));
        EXPECT_TRUE(VerifyPassword(plain, stored)) << qPrintable(plain);
        EXPECT_FALSE(VerifyPassword(plain + QLatin1Char('x'), stored));
    }
    const QString a = EncodePassword(QStringLiteral("admin"));
    EXPECT_NE(a, EncodePassword(QStringLiteral("admin")));  // salted
    EXPECT_FALSE(VerifyPassword(QStringLiteral("ADMIN"), a));
    // Nothing but a stored hash verifies: an empty field, a plain or an old scrambled text.
    for (const char* stored : {"", "admin", "x7Yq2Lp0a", "$argon2id$garbage"})
        EXPECT_FALSE(VerifyPassword(QString::fromLatin1(stored), QString::fromLatin1(stored))) << stored;
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Password, ATextTooLongToProcessShowsTheProgramErrorBox) {
    EXPECT_EQ(EncodePassword(QString(32767, QLatin1Char('a'))), QString());
    ASSERT_EQ(messages.shown().size(), 1u);
    const MessageBox::Shown& s = messages.shown()[0];
    EXPECT_EQ(s.title, "Program Error!");
    EXPECT_EQ(s.icon, MessageBox::Icon::Critical);
    EXPECT_EQ(s.buttons, MessageBox::Buttons::Ok);
    const QStringList lines = s.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Error# = "));
    EXPECT_TRUE(lines[1].startsWith("Description = "));
    EXPECT_TRUE(lines[2].startsWith("Source = "));

    const QString longest(32766, QLatin1Char('a'));
    EXPECT_TRUE(VerifyPassword(longest, EncodePassword(longest)));
    EXPECT_EQ(messages.shown().size(), 1u);
}

}  // namespace
