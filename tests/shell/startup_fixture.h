#pragma once
// The start-up windows' tests: a test world (TandaraTest) plus the program
// folder as current directory, a settings store and locale of the test's
// own, and hooks in place of ending or restarting the process.
#include "support/Fixture.h"

#include "core/Connection.h"
#include "core/Password.h"
#include "core/ProgramEnd.h"
#include "platform/Registry.h"
#include "platform/Ribbon.h"
#include "platform/Shell.h"
#include "shell/FrmLogin.h"
#include "shell/FrmLokasiDatabase.h"
#include "shell/FrmUtama.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class StartupTest : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        oldCurrent_ = QDir::currentPath();
        QDir::setCurrent(folder());
        Registry::setStorePath(file("config/registry.ini"));
        Registry::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ends = 0;
        // A failed database choice restarts and then ends at once: it counts as both.
        SetEndProgramHook([this] {
            ++ends;
            ++exitCount();
        });
        SetRestartHook(&countRestart);
        restartCount() = exitCount() = 0;
    }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        settle();
        SetEndProgramHook(nullptr);
        SetRestartHook(nullptr);
        Registry::resetUserLocale();
        Registry::setStorePath(QString());
        QDir::setCurrent(oldCurrent_);
        TandaraTest::TearDown();
    }

    // A MasterUser row; `rights` names the flags granted.
    void addUser(const QString& nama, const QVariant& password, const QStringList& rights = {}) {
        QStringList cols{"Kode", "Nama", "Password"};
        QVariantList values{nama, nama, password};
        for (const QString& r : rights) {
            cols << r;
            values << 1;
        }
        const QString marks = QString("?,").repeated(values.size()).chopped(1);
        const auto r = db().exec(QString("INSERT INTO MasterUser (%1) VALUES (%2)").arg(cols.join(','), marks), values);
        ASSERT_TRUE(r.ok()) << qPrintable(r.error);
    }
    void addUser(const QString& nama, const char* password, const QStringList& rights = {}) {
        // Hashing is slow on purpose: each password is hashed once per run.
        static QHash<QString, QString> hashes;
        const QString plain = QString::fromUtf8(password);
        if (!hashes.contains(plain)) hashes.insert(plain, EncodePassword(plain));
        addUser(nama, QVariant(hashes.value(plain)), rights);
    }

    // Types into the login window's boxes and presses Enter in the password box.
    void login(const QString& name, const QString& password) {
        FrmLogin* w = FrmLogin::loaded();
        ASSERT_TRUE(w);
        auto* nama = w->findChild<QComboBox*>("TxtNama");
        auto* pass = w->findChild<QLineEdit*>("TxtPassword");
        nama->lineEdit()->clear();
        typeText(nama->lineEdit(), name);
        pass->clear();
        typeText(pass, password);
        QTest::keyClick(pass, Qt::Key_Return);
        settle();
    }

    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& relative, const QByteArray& content, bool executable = false) {
        QFile f(file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    QStringList started() const {
        QStringList out;
        for (const auto& r : Shell::recorded())
            if (r.kind == "start") out << QFileInfo(r.target).fileName();
        return out;
    }

    int ends = 0;
    static int& restartCount() {
        static int n = 0;
        return n;
    }
    static int& exitCount() {
        static int n = 0;
        return n;
    }
    static void countRestart() { ++restartCount(); }

private:
    QString oldCurrent_;
};
