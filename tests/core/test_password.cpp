#include "support/Fixture.h"

#include "core/Password.h"

#include <QRegularExpression>
#include <sodium.h>

namespace {

// The hash itself, at the program's cost (every other test hashes cheaply).
class Password : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        UseCheapestPasswordHashForTests(false);
    }
    void TearDown() override {
        UseCheapestPasswordHashForTests(true);
        TandaraTest::TearDown();
    }
};

// The algorithm and cost a stored form names: "argon2id m=65536 t=2 p=1".
QString namedCost(const QString& stored) {
    static const QRegularExpression form(QStringLiteral(R"(^\$(argon2id)\$v=19\$m=(\d+),t=(\d+),p=(\d+)\$[^$]+\$[^$]+$)"));
    const QRegularExpressionMatch m = form.match(stored);
    if (!m.hasMatch()) return QStringLiteral("no Argon2id form: ") + stored;
    return QStringLiteral("%1 m=%2 t=%3 p=%4").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
}

TEST_F(Password, TheProgramStoresArgon2idAt64MiBAnd2PassesAndEveryCostVerifies) {
    EXPECT_EQ(kPasswordHashCost.passes, 2u);
    EXPECT_EQ(kPasswordHashCost.memoryBytes, 64u * 1024 * 1024);
    const QString plain = QString::fromUtf8("rahasia ñ €");
    const QString program = EncodePassword(plain);
    EXPECT_EQ(namedCost(program), QString("argon2id m=65536 t=2 p=1"));
    // What the test programs store costs the least the library allows, and
    // says so; a form verifies by the cost it names, whichever is in use.
    UseCheapestPasswordHashForTests(true);
    const QString cheapest = EncodePassword(plain);
    EXPECT_EQ(namedCost(cheapest), QStringLiteral("argon2id m=%1 t=%2 p=1")
                                       .arg(crypto_pwhash_MEMLIMIT_MIN / 1024)
                                       .arg(crypto_pwhash_OPSLIMIT_MIN));
    EXPECT_TRUE(VerifyPassword(plain, program));
    EXPECT_FALSE(VerifyPassword(plain.chopped(1), program));
    UseCheapestPasswordHashForTests(false);
    EXPECT_TRUE(VerifyPassword(plain, cheapest));
    EXPECT_FALSE(VerifyPassword(plain.chopped(1), cheapest));
    // A form whose named cost was changed is another form: it does not verify.
    for (const auto& [from, to] : {std::pair{"m=65536,", "m=8192,"}, std::pair{",t=2,", ",t=1,"}}) {
        QString altered = program;
        altered.replace(QLatin1String(from), QLatin1String(to));
        ASSERT_NE(altered, program);
        EXPECT_FALSE(VerifyPassword(plain, altered)) << qPrintable(altered);
    }
    EXPECT_TRUE(messages.shown().empty());
}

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
