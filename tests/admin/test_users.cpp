// The user accounts as a user meets them in the settings window: the list,
// the user dialog (add, edit, the password never shown, unique names), the
// deletion with its last-administrator guard, and the settings right read
// afresh by the window and its handlers.
#include "admin_support.h"

#include "core/RecordServices.h"

class Users : public AdminWindowTest {
protected:
    AaUserInput* openAdd() {
        click(settings, "CmdUserTambah");
        return userDialog();
    }
    AaUserInput* openEdit(int row) {
        clickRow(row);
        click(settings, "CmdUserUbah");
        return userDialog();
    }
    static void check(AaUserInput* d, const QStringList& flags) {
        for (const QString& f : flags) QTest::mouseClick(d->findChild<QCheckBox*>(f), Qt::LeftButton,
                                                         {}, QPoint(4, 4));
    }
    static QStringList checked(AaUserInput* d) {
        QStringList out;
        for (const QString& f : MasterUserRightColumns())
            if (d->findChild<QCheckBox*>(f)->isChecked()) out << f;
        return out;
    }
    static QStringList granted(const Account& a) {
        QStringList out;
        for (const QString& f : MasterUserRightColumns())
            if (a.rights.granted(f)) out << f;
        return out;
    }
};

TEST_F(Users, TheListShowsEveryAccountNumberedWithTheTrimmedCode) {
    addAccount("Budi", "b", {"Pengaturan"});
    addAccount(" Ani ", "", {}, " Ani ");
    addAccount("O'Brien \"x\" %", "");
    openSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(shownColumn(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(shownColumn(1), (QStringList{"Budi", "Ani", "O'Brien \"x\" %"}));
    EXPECT_EQ(shownColumn(2), (QStringList{"Budi", " Ani ", "O'Brien \"x\" %"}));
    EXPECT_EQ(users()->selectedRow(), 0);
    EXPECT_EQ(users()->headers(), (QStringList{"NO", "Kode", "Nama"}));
    EXPECT_TRUE(users()->isColumnHidden(0) || users()->columnWidth(0) == 0);
}

TEST_F(Users, AddStoresTheAccountWithAHashedPasswordAndRefillsTheList) {
    openSettings();
    AaUserInput* d = openAdd();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->parentWidget(), host->window());
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(d->findChild<QWidget*>("CmdSimpan")->isHidden());
    EXPECT_TRUE(d->findChild<QWidget*>("CmdSimpanEdit")->isHidden());
    EXPECT_EQ(d->findChild<QLineEdit*>("TxtPassword")->echoMode(), QLineEdit::Password);
    type(d->findChild<QLineEdit*>("TxtNama"), "  Budi Santoso ");
    type(d->findChild<QLineEdit*>("TxtPassword"), "rahasia 1");
    check(d, {"Siswa", "SiswaA", "PresensiC", "Pengaturan"});
    click(d, "CmdSimpan");

    EXPECT_EQ(userDialog(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    const std::optional<Account> a = stored("Budi Santoso");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nama, "  Budi Santoso ");
    EXPECT_TRUE(a->password.startsWith("$argon2id$"));
    EXPECT_FALSE(a->password.contains("rahasia"));
    EXPECT_TRUE(VerifyPassword("rahasia 1", a->password));
    EXPECT_EQ(granted(*a), (QStringList{"Pengaturan", "Siswa", "SiswaA", "PresensiC"}));
    EXPECT_EQ(shownColumn(1), QStringList{"Budi Santoso"});
}

TEST_F(Users, BadNamesAndPasswordsAreRefusedWithAMessageAndKeepTheDialog) {
    addAccount("Budi", "b", {"Pengaturan"});
    addAccount("Ésa", "");
    openSettings();
    const QString megabyte(1 << 20, QLatin1Char('p'));
    const struct {
        QString name;
        QString password;
        QString message;   // empty: stored
        QString kode;      // the stored code when stored
    } cases[] = {
        {"", "x", "Isikan Kode", ""},
        {"    ", "x", "Isikan Kode", ""},
        {"budi", "x", "Nama tersebut sudah dipakai", ""},
        {" BUDI  ", "x", "Nama tersebut sudah dipakai", ""},
        {"ésa", "", "Nama tersebut sudah dipakai", ""},
        {"Ani", megabyte, "Password terlalu panjang", ""},
        {"Ani", QString(kPasswordMaxLength + 1, QLatin1Char('p')), "Password terlalu panjang", ""},
        {"O'Neil \"Si\" 100%", "", "", "O'Neil \"Si\" 100%"},
        {" Çelik ", QString::fromUtf8("pässwörd €"), "", "Çelik"},
        {"Panjang", QString(kPasswordMaxLength, QLatin1Char('p')), "", "Panjang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        messages.clear();
        const int before = accounts();
        AaUserInput* d = openAdd();
        ASSERT_TRUE(d);
        type(d->findChild<QLineEdit*>("TxtNama"), c.name);
        auto* password = d->findChild<QLineEdit*>("TxtPassword");
        password->setFocus();
        password->insert(c.password);  // pasted
        click(d, "CmdSimpan");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
            EXPECT_EQ(userDialog(), nullptr);
            const std::optional<Account> a = stored(c.kode);
            ASSERT_TRUE(a);
            EXPECT_EQ(a->nama, c.name);
            EXPECT_TRUE(AccountStore::PasswordMatches(c.password, a->password));
            EXPECT_EQ(a->password.isEmpty(), c.password.isEmpty());
        } else {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].startsWith(c.message)) << qPrintable(messages.texts()[0]);
            EXPECT_EQ(accounts(), before);
            ASSERT_EQ(userDialog(), d);  // kept open with what was typed
            EXPECT_EQ(d->findChild<QLineEdit*>("TxtNama")->text(), c.name);
            d->close();
            settle();
        }
    }
}

TEST_F(Users, EditShowsNoPasswordKeepsItWhenEmptyAndTheCodeNeverChanges) {
    addAccount("Budi", "lama", {"Pengaturan", "Siswa", "SiswaA"});
    addAccount("Ani", "ani", MasterUserRightColumns());
    openSettings();
    AaUserInput* d = openEdit(1);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->findChild<QWidget*>("CmdSimpan")->isHidden());
    EXPECT_FALSE(d->findChild<QWidget*>("CmdSimpanEdit")->isHidden());
    EXPECT_EQ(d->findChild<QLineEdit*>("TxtNama")->text(), "Ani");
    EXPECT_EQ(d->findChild<QLineEdit*>("TxtPassword")->text(), "");
    EXPECT_EQ(checked(d), MasterUserRightColumns());
    const QString hashBefore = stored("Ani")->password;
    click(d, "CmdSimpanEdit");
    EXPECT_EQ(userDialog(), nullptr);
    EXPECT_EQ(stored("Ani")->password, hashBefore);  // an empty box keeps it
    EXPECT_EQ(granted(*stored("Ani")), MasterUserRightColumns());

    // A rename keeps the code; a typed password replaces the old one.
    d = openEdit(0);
    type(d->findChild<QLineEdit*>("TxtNama"), "Budiman");
    type(d->findChild<QLineEdit*>("TxtPassword"), QString::fromUtf8("baru ñ"));
    check(d, {"SiswaA", "LiburB"});
    click(d, "CmdSimpanEdit");
    const std::optional<Account> budi = stored("Budi");
    ASSERT_TRUE(budi);
    EXPECT_EQ(budi->nama, "Budiman");
    EXPECT_TRUE(VerifyPassword(QString::fromUtf8("baru ñ"), budi->password));
    EXPECT_FALSE(VerifyPassword("lama", budi->password));
    EXPECT_EQ(granted(*budi), (QStringList{"Pengaturan", "Siswa", "LiburB"}));
    EXPECT_EQ(shownColumn(2), (QStringList{"Budiman", "Ani"}));

    // Renaming onto another account's name, in another letter case, is refused.
    d = openEdit(0);
    type(d->findChild<QLineEdit*>("TxtNama"), "ANI");
    click(d, "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("Nama tersebut sudah dipakai"));
    EXPECT_EQ(stored("Budi")->nama, "Budiman");
    EXPECT_EQ(userDialog(), d);
}

TEST_F(Users, ADoubleClickEditsTheRowAndAnEmptyListGivesAnEmptyEditDialog) {
    // An empty list: "Ubah" still opens the dialog, empty, and its save only asks for a code.
    openSettings();
    AaUserInput* d = nullptr;
    click(settings, "CmdUserUbah");
    d = userDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->findChild<QLineEdit*>("TxtNama")->text(), "");
    EXPECT_TRUE(checked(d).isEmpty());
    type(d->findChild<QLineEdit*>("TxtNama"), "Siapa");
    click(d, "CmdSimpanEdit");
    EXPECT_EQ(messages.texts(), QStringList{"Isikan Kode"});
    EXPECT_EQ(accounts(), 0);
    click(d, "CmdKeluar");
    EXPECT_EQ(userDialog(), nullptr);
    EXPECT_TRUE(host->window()->isEnabled());

    // A double-click on a row edits that account.
    addAccount("Budi", "b", {"Pengaturan"});
    addAccount("Ani", "a", {"Libur", "LiburC"});
    settings->IsiLV1();
    const QPoint at = users()->visualRect(users()->model()->index(1, 1)).center();
    clickRow(1);
    QTest::mouseDClick(users()->viewport(), Qt::LeftButton, {}, at);
    settle();
    d = userDialog();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->findChild<QWidget*>("CmdSimpanEdit")->isHidden());
    EXPECT_EQ(d->findChild<QLineEdit*>("TxtNama")->text(), "Ani");
    EXPECT_EQ(checked(d), (QStringList{"Libur", "LiburC"}));
}

TEST_F(Users, ARenamedAccountKeepsItsRightsInTheListsAndTheRibbon) {
    addAccount("Budi", "p", {"Pengaturan", "Siswa", "SiswaB"});
    logInAs("Budi");
    openSettings();
    AaUserInput* d = openEdit(0);
    type(d->findChild<QLineEdit*>("TxtNama"), "Pak Budi");
    click(d, "CmdSimpanEdit");
    ASSERT_EQ(stored("Budi")->nama, "Pak Budi");
    // The next login by the new name resolves the same account.
    logInAs("Pak Budi");
    EXPECT_EQ(CurrentUserKode, "Budi");
    const AreaRights siswa = ReadAreaRights("Siswa");
    EXPECT_FALSE(siswa.add);
    EXPECT_TRUE(siswa.edit);
    EXPECT_TRUE(AccountStore::SessionRights().granted("Pengaturan"));
}

TEST_F(Users, TheFirstAccountMustHoldTheSettingsRight) {
    // A run without login on an empty user table.
    openSettings();
    AaUserInput* d = openAdd();
    type(d->findChild<QLineEdit*>("TxtNama"), "guru");
    check(d, {"Siswa"});
    click(d, "CmdSimpan");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("Hak Pengaturan harus tetap dimiliki")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(accounts(), 0);
    ASSERT_EQ(userDialog(), d);

    messages.clear();
    check(d, {"Pengaturan"});
    click(d, "CmdSimpan");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(granted(*stored("guru")), (QStringList{"Pengaturan", "Siswa"}));
    // Once someone holds it, an account without it is taken.
    d = openAdd();
    type(d->findChild<QLineEdit*>("TxtNama"), "tamu");
    click(d, "CmdSimpan");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(accounts(), 2);
}

TEST_F(Users, DeleteAsksAndRemovesTheRowButNeverTheLastSettingsHolder) {
    addAccount("Budi", "b", {"Pengaturan"});
    addAccount("Ani", "a");
    addAccount("Cici", "c", {"Pengaturan"});
    openSettings();

    // No: nothing changes.
    clickRow(1);
    messages.answer(MessageBox::Answer::No);
    click(settings, "CmdUserHapus");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Hapus");
    EXPECT_EQ(messages.shown()[0].text,
              "Apakah anda yakin akan menghapus data berikut:\r\n\r\nAni\r\nAni\r\n\r\n\r\nJika yakin HAPUS silakan klik YES\r\n\r\n");
    EXPECT_EQ(accounts(), 3);

    // Yes: the row goes, the others keep their numbers.
    messages.answer(MessageBox::Answer::Yes);
    click(settings, "CmdUserHapus");
    EXPECT_EQ(column("SELECT Kode FROM MasterUser ORDER BY rowid"), (QStringList{"Budi", "Cici"}));
    EXPECT_EQ(shownColumn(0), (QStringList{"1", "3"}));

    // One of two administrators may go; the last one may not.
    messages.clear();
    clickRow(0);
    messages.answer(MessageBox::Answer::Yes);
    click(settings, "CmdUserHapus");
    EXPECT_EQ(column("SELECT Kode FROM MasterUser"), QStringList{"Cici"});
    messages.clear();
    clickRow(0);
    click(settings, "CmdUserHapus");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("Pengguna ini tidak dapat dihapus")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(column("SELECT Kode FROM MasterUser"), QStringList{"Cici"});
    EXPECT_EQ(shownColumn(1), QStringList{"Cici"});
}

// "Hapus" acts on the account the list read, named by its code as stored,
// whatever the list shows of it: trimmed (older files hold codes with blanks
// around them), or with a replacement character for bytes that are no
// UTF-8. The question shows the account's values, and Yes deletes it.
TEST_F(Users, DeleteActsOnTheCodeAsStoredWhateverTheListShowsOfIt) {
    const struct {
        const char* what;
        const char* kode;  // the stored code, as SQL
        QString shown;     // the code as the list shows it
        QString asked;     // the values the question shows
    } cases[] = {
        {"a code ending in a blank", "'guru '", "guru", "guru \r\nGuru\r\n"},
        {"a code starting with a blank", "' guru'", "guru", " guru\r\nGuru\r\n"},
        {"a code that is no valid UTF-8", "CAST(x'67757275ff' AS TEXT)", QStringLiteral(u"guru\uFFFD"),
         QStringLiteral(u"guru\uFFFD\r\nGuru\r\n")},
    };
    addAccount("Budi", "b", {"Pengaturan"});
    logInAs("Budi");
    openSettings();
    ASSERT_TRUE(settings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM MasterUser WHERE Kode <> 'Budi'").ok());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES (%1, 'Guru')").arg(c.kode)).ok());
        settings->IsiLV1();
        ASSERT_EQ(shownColumn(1), (QStringList{"Budi", c.shown}));
        messages.clear();
        clickRow(1);
        messages.answer(MessageBox::Answer::Yes);
        click(settings, "CmdUserHapus");
        ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('|'));
        EXPECT_EQ(messages.texts()[0], "Apakah anda yakin akan menghapus data berikut:\r\n\r\n" + c.asked +
                                           "\r\n\r\nJika yakin HAPUS silakan klik YES\r\n\r\n");
        EXPECT_EQ(column("SELECT Nama FROM MasterUser ORDER BY rowid"), QStringList{"Budi"});
        EXPECT_EQ(shownColumn(1), QStringList{"Budi"});
    }
}

// While one account alone holds the settings right, any account without it
// may still go: the guard keeps the holder and never counts the account
// being deleted as one, however its flag reads as not granted.
TEST_F(Users, AnAccountWithoutTheSettingsRightGoesWhileOnlyOneAccountHoldsIt) {
    const struct {
        const char* what;
        QVariant flag;  // the deleted account's settings flag
    } cases[] = {
        {"false", false},
        {"a text other than 1", "ya"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM MasterUser");
        addAccount("Budi", "b", {"Pengaturan"});
        addAccount("Ani", "a", {"Siswa", "SiswaC"});
        ASSERT_TRUE(db().exec("UPDATE MasterUser SET Pengaturan = ? WHERE Kode = 'Ani'", {c.flag}).ok());
        logInAs("Budi");
        if (!settings) openSettings();
        ASSERT_TRUE(settings);
        settings->IsiLV1();
        messages.clear();
        clickRow(1);
        messages.answer(MessageBox::Answer::Yes);
        click(settings, "CmdUserHapus");
        ASSERT_EQ(messages.shown().size(), 1u) << qPrintable(messages.texts().join('|'));
        EXPECT_EQ(messages.shown()[0].title, "Hapus");
        EXPECT_TRUE(messages.shown()[0].text.contains("Ani\r\nAni\r\n"));
        EXPECT_EQ(column("SELECT Kode FROM MasterUser"), QStringList{"Budi"});
        EXPECT_EQ(shownColumn(1), QStringList{"Budi"});
    }
}

TEST_F(Users, TheSettingsRightIsNeverTakenFromItsLastHolder) {
    addAccount("Budi", "b", {"Pengaturan", "Siswa"});
    addAccount("Ani", "a", {"Pengaturan", "Libur"});
    logInAs("Budi");
    openSettings();

    // One of two holders may lose it.
    AaUserInput* d = openEdit(1);
    check(d, {"Pengaturan"});
    click(d, "CmdSimpanEdit");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(granted(*stored("Ani")), QStringList{"Libur"});

    // The last one may not: the dialog says why and keeps what was typed;
    // nothing of the edit is stored.
    d = openEdit(0);
    type(d->findChild<QLineEdit*>("TxtNama"), "Pak Budi");
    check(d, {"Pengaturan", "SiswaC"});
    click(d, "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("Hak Pengaturan harus tetap dimiliki")) << qPrintable(messages.texts()[0]);
    ASSERT_EQ(userDialog(), d);
    EXPECT_EQ(checked(d), (QStringList{"Siswa", "SiswaC"}));
    EXPECT_EQ(stored("Budi")->nama, "Budi");
    EXPECT_EQ(granted(*stored("Budi")), (QStringList{"Pengaturan", "Siswa"}));

    // With the right ticked again the rest of the edit is stored.
    messages.clear();
    check(d, {"Pengaturan"});
    click(d, "CmdSimpanEdit");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(userDialog(), nullptr);
    EXPECT_EQ(stored("Budi")->nama, "Pak Budi");
    EXPECT_EQ(granted(*stored("Budi")), (QStringList{"Pengaturan", "Siswa", "SiswaC"}));
    EXPECT_TRUE(AccountStore::SessionRights().granted("Pengaturan"));
}

TEST_F(Users, TheSettingsRightIsReadWhenTheWindowOpensAndByEveryHandler) {
    addAccount("Budi", "b", {"Pengaturan"});
    addAccount("Tamu", "t", {"Siswa"});
    logInAs("Tamu");
    EXPECT_EQ(openSettings(), nullptr);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], "Anda tidak mempunyai hak akses Pengaturan");

    logInAs("Budi");
    ASSERT_TRUE(openSettings());
    // Another station takes the right away while the window is open.
    db().exec("UPDATE MasterUser SET Pengaturan = 0 WHERE Kode = 'Budi'");
    messages.clear();
    for (const char* button : {"CmdUserTambah", "CmdUserUbah", "CmdHeaderUbah", "CmdHapusData", "CmdLD", "CmdRepairTable"}) {
        SCOPED_TRACE(button);
        click(settings, button);
    }
    EXPECT_EQ(messages.texts().size(), 6);
    EXPECT_EQ(userDialog(), nullptr);
    EXPECT_EQ(locationOpened, 0);
    // A dialog opened before the right went cannot store either.
    db().exec("UPDATE MasterUser SET Pengaturan = 1 WHERE Kode = 'Budi'");
    AaUserInput* d = openAdd();
    db().exec("UPDATE MasterUser SET Pengaturan = 0 WHERE Kode = 'Budi'");
    type(d->findChild<QLineEdit*>("TxtNama"), "Baru");
    click(d, "CmdSimpan");
    EXPECT_FALSE(stored("Baru"));
}

// The right is read again when a dialog opened with it saves and when a user
// is deleted: taken away at another station meanwhile, nothing is stored or
// deleted (another account keeps the right, so nothing else refuses).
TEST_F(Users, ASettingsRightTakenAwayWhileTheWindowIsOpenStopsTheSavesAndTheDelete) {
    addAccount("Budi", "b", {"Pengaturan"});
    addAccount("Cici", "c", {"Pengaturan"});
    addAccount("Ani", "a", {"Siswa"});
    logInAs("Budi");
    openSettings();
    QPointer<AaUserInput> add = openAdd();
    ASSERT_TRUE(add);
    type(add->findChild<QLineEdit*>("TxtNama"), "Baru");
    check(add, {"Siswa"});
    db().exec("UPDATE MasterUser SET Pengaturan = 0 WHERE Kode = 'Budi'");
    click(add, "CmdSimpan");
    EXPECT_EQ(messages.texts(), QStringList{"Anda tidak mempunyai hak akses Pengaturan"});
    EXPECT_FALSE(stored("Baru"));
    if (add) add->close();
    settle();

    db().exec("UPDATE MasterUser SET Pengaturan = 1 WHERE Kode = 'Budi'");
    QPointer<AaUserInput> edit = openEdit(2);
    ASSERT_TRUE(edit);
    check(edit, {"SiswaA", "Libur"});
    db().exec("UPDATE MasterUser SET Pengaturan = 0 WHERE Kode = 'Budi'");
    messages.clear();
    click(edit, "CmdSimpanEdit");
    EXPECT_EQ(messages.texts(), QStringList{"Anda tidak mempunyai hak akses Pengaturan"});
    EXPECT_EQ(granted(*stored("Ani")), QStringList{"Siswa"});
    if (edit) edit->close();
    settle();

    messages.clear();
    clickRow(2);
    messages.answer(MessageBox::Answer::Yes);  // were the question asked
    click(settings, "CmdUserHapus");
    EXPECT_EQ(messages.texts(), QStringList{"Anda tidak mempunyai hak akses Pengaturan"});
    EXPECT_EQ(column("SELECT Kode FROM MasterUser ORDER BY rowid"), (QStringList{"Budi", "Cici", "Ani"}));
    EXPECT_EQ(shownColumn(1), (QStringList{"Budi", "Cici", "Ani"}));
}
