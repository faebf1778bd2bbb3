// The change of a password as a user meets it: the name preselected, the
// old password verified against the stored hash, the new one typed twice,
// stored as a hash in the row that was verified, and the Part's messages.
#include "admin_support.h"

#include "admin/FfRubahPassword.h"

#include <QComboBox>
#include <QRegularExpression>

class PasswordChange : public AdminWindowTest {
protected:
    FfRubahPassword* open() {
        window = qobject_cast<FfRubahPassword*>(WindowRegistry::find("rubahpassword")(host->window()));
        host->showChild(window);
        QApplication::setActiveWindow(window);
        window->activateWindow();
        settle();
        return window;
    }
    QComboBox* name() const { return window->findChild<QComboBox*>("TxtNama"); }
    QLineEdit* box(const char* n) const { return window->findChild<QLineEdit*>(n); }
    void change(const QString& nama, const QString& old, const QString& new1, const QString& new2) {
        name()->setEditText(nama);
        type(box("TxtPasswordLama"), old);
        type(box("TxtPasswordBaru1"), new1);
        type(box("TxtPasswordBaru2"), new2);
        click(window, "CmdRubah");
    }
    QString hashOf(const QString& kode) const { return stored(kode)->password; }

    QPointer<FfRubahPassword> window;
};

TEST_F(PasswordChange, TheLoggedInUsersPasswordChangesAndOnlyTheNewOneVerifies) {
    addAccount("Budi", "lama");
    addAccount("Ani", "ani");
    logInAs("Budi");
    open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QLabel*>("TxtJudul")->text(), "UBAH PASSWORD");
    EXPECT_EQ(name()->currentText(), "Budi");
    QStringList listed;
    for (int i = 0; i < name()->count(); ++i) listed << name()->itemText(i);
    EXPECT_EQ(listed, (QStringList{"Budi", "Ani"}));

    change("Budi", "lama", QString::fromUtf8("baru ñ €"), QString::fromUtf8("baru ñ €"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "  Password berhasil dirubah          ");
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Information);
    EXPECT_TRUE(VerifyPassword(QString::fromUtf8("baru ñ €"), hashOf("Budi")));
    EXPECT_FALSE(VerifyPassword("lama", hashOf("Budi")));
    EXPECT_TRUE(VerifyPassword("ani", hashOf("Ani")));
    EXPECT_EQ(box("TxtPasswordLama")->text(), "");
    EXPECT_EQ(box("TxtPasswordBaru1")->text(), "");
    EXPECT_EQ(host->homeShown, 1);
    EXPECT_EQ(CurrentUserName, "Budi");
}

TEST_F(PasswordChange, WrongInputGivesThePartsMessagesAndChangesNothing) {
    addAccount("Budi", "lama");
    addAccount("Kosong", "");
    addAccount("O'Hara", "oh");
    logInAs("Budi");
    open();
    const QString wrong = " Password Lama Salah !!!          ";
    const QString twice = "     Password baru harus diketik dua kali yang sama      ";
    const QString eksekusi = "Eksekusi tidak dapat dijalankan..";
    const struct {
        const char* nama;
        QString old, new1, new2;
        QString message;
        const char* changed;  // the account whose password changed, or null
    } cases[] = {
        {"Budi", "salah", "x", "x", wrong, nullptr},
        {"budi", "lama", "x", "x", wrong, nullptr},             // the name in another letter case
        {"Budi", "LAMA", "x", "x", wrong, nullptr},
        {"Budi", "lama", "Baru", "baru", twice, nullptr},       // letter case counts
        {"Siapa", "lama", "x", "x", eksekusi, nullptr},         // no such account
        {"", "", "x", "x", eksekusi, nullptr},
        {"Budi", "lama", QString(kPasswordMaxLength + 1, 'p'), QString(kPasswordMaxLength + 1, 'p'),
         "Password terlalu panjang", nullptr},
        {"Kosong", "", "", "", "  Password berhasil dirubah          ", "Kosong"},  // empty stays empty
        {"O'Hara", "oh", "%'\"", "%'\"", "  Password berhasil dirubah          ", "O'Hara"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nama);
        const QString budi = hashOf("Budi"), ohara = hashOf("O'Hara");
        messages.clear();
        change(QString::fromUtf8(c.nama), c.old, c.new1, c.new2);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(c.message)) << qPrintable(messages.shown()[0].text);
        if (c.message == wrong) {
            EXPECT_EQ(messages.shown()[0].title, "GAGAL");
            EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Warning);
        }
        if (!c.changed) {
            EXPECT_EQ(hashOf("Budi"), budi);
            EXPECT_EQ(hashOf("O'Hara"), ohara);
            EXPECT_EQ(box("TxtPasswordBaru1")->text(), c.new1);  // the boxes keep their text
        }
    }
    EXPECT_EQ(hashOf("Kosong"), "");
    EXPECT_TRUE(VerifyPassword("%'\"", hashOf("O'Hara")));
}

TEST_F(PasswordChange, TheRowThatWasVerifiedIsTheOneChanged) {
    addAccount("Budi", "lama");
    logInAs("Budi");
    open();
    // Another station changes the password between the check and the store:
    // the row found no longer holds the verified password, nothing is stored.
    Account found;
    ASSERT_TRUE(AccountStore::CheckPassword("Budi", "lama", &found).stored());
    db().exec("UPDATE MasterUser SET Password = ? WHERE Kode = 'Budi'", {EncodePassword("lain")});
    EXPECT_EQ(AccountStore::SetPassword(found, "baru").kind, AccountOutcome::Kind::NotFound);
    EXPECT_TRUE(VerifyPassword("lain", hashOf("Budi")));

    // Activation refills the names and resets the name to the logged-in user's.
    addAccount("Ani", "a");
    name()->setEditText("Ani");
    type(box("TxtPasswordLama"), "ketik");
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    settle();
    QApplication::setActiveWindow(window);
    settle();
    EXPECT_EQ(name()->currentText(), "Budi");
    EXPECT_EQ(name()->count(), 2);
    EXPECT_EQ(box("TxtPasswordLama")->text(), "ketik");

    // "Batal" brings the home screen forward and keeps the window.
    const int home = host->homeShown;
    click(window, "CmdBatal");
    EXPECT_EQ(host->homeShown, home + 1);
    EXPECT_TRUE(window);
    click(window, "CmdKeluar");
    EXPECT_EQ(window, nullptr);
}

// The number the "too long" message names is the limit the user dialog, the
// change of password and the password check keep: a password of that many
// characters is stored and checked, one more is refused with the same words.
TEST_F(PasswordChange, TheTooLongMessageNamesTheLimitThatIsKept) {
    addAccount("Budi", "lama", {"Pengaturan"});
    logInAs("Budi");
    openSettings();
    auto addWithPassword = [&](const QString& password) {
        messages.clear();
        click(settings, "CmdUserTambah");
        AaUserInput* d = userDialog();
        ASSERT_TRUE(d);
        type(d->findChild<QLineEdit*>("TxtNama"), "Ani");
        auto* box = d->findChild<QLineEdit*>("TxtPassword");
        box->setFocus();
        box->insert(password);  // pasted
        click(d, "CmdSimpan");
        if (userDialog()) {
            userDialog()->close();
            settle();
        }
    };
    addWithPassword(QString(1 << 20, QLatin1Char('p')));
    ASSERT_EQ(messages.texts().size(), 1);
    const QString tooLong = messages.texts()[0];
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("\\d+")).match(tooLong);
    ASSERT_TRUE(number.hasMatch()) << qPrintable(tooLong);
    const int limit = number.captured().toInt();
    ASSERT_GT(limit, 0);

    addWithPassword(QString(limit + 1, QLatin1Char('p')));
    EXPECT_EQ(messages.texts(), QStringList{tooLong});
    EXPECT_FALSE(stored("Ani"));
    addWithPassword(QString(limit, QLatin1Char('p')));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    ASSERT_TRUE(stored("Ani"));

    open();
    messages.clear();
    change("Ani", QString(limit, QLatin1Char('p')), QString(limit + 1, QLatin1Char('q')), QString(limit + 1, QLatin1Char('q')));
    EXPECT_EQ(messages.texts(), QStringList{tooLong});
    EXPECT_TRUE(VerifyPassword(QString(limit, QLatin1Char('p')), hashOf("Ani")));
    messages.clear();
    change("Ani", QString(limit, QLatin1Char('p')), QString(limit, QLatin1Char('q')), QString(limit, QLatin1Char('q')));
    EXPECT_EQ(messages.texts(), QStringList{"  Password berhasil dirubah          "});
    EXPECT_TRUE(VerifyPassword(QString(limit, QLatin1Char('q')), hashOf("Ani")));
}
