#pragma once
// The world of the settings window tests: a database with its tables, a
// stand-in main window, accounts put straight into MasterUser, and the
// settings window opened as the ribbon opens it.
#include "support/TestHost.h"

#include "admin/AaUserInput.h"
#include "admin/AdminWindows.h"
#include "admin/FfPengaturan.h"
#include "core/AccountStore.h"
#include "core/MainHost.h"
#include "core/Password.h"
#include "core/Schema.h"
#include "platform/CandyButton.h"
#include "core/Connection.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <vector>

class AdminWindowTest : public HostedWindowTest {
protected:
    void SetUp() override {
        HostedWindowTest::SetUp();
        locationOpened = 0;
        RegisterAdminWindows([this] { ++locationOpened; });
    }
    int locationOpened = 0;

    // A MasterUser row; `rights` names the flags granted. The password is
    // stored hashed (an empty one as the empty text).
    void addAccount(const QString& nama, const QString& password, const QStringList& rights = {},
                    const QString& kode = QString()) {
        QString columns = QStringLiteral("Kode, Nama, Password");
        QString marks = QStringLiteral("?, ?, ?");
        QVariantList values{kode.isNull() ? nama.trimmed() : kode, nama,
                            password.isEmpty() ? QString() : EncodePassword(password)};
        for (const QString& r : rights) {
            columns += QStringLiteral(", ") + r;
            marks += QStringLiteral(", 1");
        }
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO MasterUser (%1) VALUES (%2)").arg(columns, marks), values).ok());
    }
    // The session of a logged-in account (as the login resolves it).
    void logInAs(const QString& nama) {
        const std::optional<Account> a = AccountStore::FindByName(nama);
        ASSERT_TRUE(a.has_value()) << qPrintable(nama);
        RunWithoutLogin = false;
        CurrentUserName = a->nama;
        CurrentUserKode = a->kode;
    }

    // Opens the settings window as the ribbon does (null when refused).
    FfPengaturan* openSettings() {
        QWidget* w = WindowRegistry::find(QStringLiteral("pengaturan"))(host->window());
        settings = qobject_cast<FfPengaturan*>(w);
        if (settings) {
            host->showChild(settings);
            settle();
        }
        return settings;
    }
    ReportList* users() const { return settings->list(); }
    QStringList shownColumn(int column) const {
        QStringList out;
        for (int r = 0; r < users()->rowCount(); ++r) out << users()->text(r, column);
        return out;
    }
    void clickRow(int row) const {
        const QRect r = users()->visualRect(users()->model()->index(row, 1));
        QTest::mouseClick(users()->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void click(QWidget* parent, const char* name) {
        auto* b = parent->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    static void type(QWidget* box, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(box);
        ASSERT_TRUE(e);
        e->setFocus();
        e->clear();
        if (text.size() > 200) e->insert(text);  // a long text is pasted
        else typeText(e, text);
    }
    AaUserInput* userDialog() const { return host->find<AaUserInput>("AaUserInput"); }
    // The stored account, or nothing.
    std::optional<Account> stored(const QString& kode) const { return AccountStore::FindByKode(kode); }
    int accounts() const { return scalar("SELECT count(*) FROM MasterUser").toInt(); }

    QPointer<FfPengaturan> settings;
};

// The delete-all window's count timer: it ticks once, 500 ms after the window
// loads, fills the captions with the counts and stops. A test that reads the
// captions, or runs a pass whose captions it reads after, awaits that tick
// (AwaitStopped): a tick in the middle of the pass would fill them anew.
inline QTimer* CountTimer(QWidget* window) { return window ? window->findChild<QTimer*>("TimerHitung") : nullptr; }

// Lays on `table` (a register keyed by Faktur) the guards that passes over
// rows up to `ceiling`, killed in their middle, left behind: one for each of
// `tokens`, each as a pass lays its own (admin/MassDelete.cpp).
inline void layKilledPassGuards(const QString& table, long long ceiling, const std::vector<quint32>& tokens) {
    WriteUnit unit(MainConnection);
    for (const quint32 token : tokens) {
        const QString name =
            QStringLiteral("tandara_hapus_%1_%2_%3").arg(table).arg(ceiling).arg(token, 8, 16, QLatin1Char('0'));
        unit.run(QStringLiteral("CREATE TRIGGER \"%1\" AFTER INSERT ON \"%2\" WHEN NEW.rowid <= %3 BEGIN "
                                "UPDATE \"%2\" SET rowid = max(%3, (SELECT max(rowid) FROM \"%2\")) + 1 "
                                "WHERE rowid = NEW.rowid OR Faktur = NEW.Faktur; END")
                     .arg(name, table)
                     .arg(ceiling));
    }
    ASSERT_TRUE(unit.commit().stored());
}
