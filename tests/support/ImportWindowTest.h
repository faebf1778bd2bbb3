#pragma once
// The world of an import window's tests: a fresh database, the import window
// `Form` (an ExcelImportForm member) shown, scripted file dialogs, and the
// controls a user reaches: the file button, the sheet box, the mode box, the
// preview and the buttons.
#include "support/Fixture.h"

#include "platform/FileDialog.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>

template <class Form>
class ImportWindowTest : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
        RunWithoutLogin = true;  // every right, as on a first run; a rights test logs in
        // The file dialog is open while the window's posted work runs, as
        // the real one is: what a click on "Cari File Excel" started runs
        // before the choice comes back.
        dialogs.takeEventsWhileOpen();
        form = new Form;
        form->resize(1200, 800);
        form->show();
        settle();
    }
    void TearDown() override {
        delete form;
        TandaraTest::TearDown();
    }

    template <class T> T* control(const char* name) {
        T* w = form->template findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    void chooseFile(const QString& path) {
        dialogs.choose(path);
        click("CmdCari");
    }
    // A click into the file box of the active window: the cursor is in it.
    void clickIntoPathBox() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QLineEdit* box = control<QLineEdit>("txtExcelFile");
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
    }
    // Types `path` over the file box's text as a user does: a click into the
    // box of the active window, Ctrl+A, Backspace, the keys. Nothing is
    // confirmed yet.
    void typePath(const QString& path) {
        clickIntoPathBox();
        QLineEdit* box = control<QLineEdit>("txtExcelFile");
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        typeText(box, path);
        ASSERT_EQ(box->text(), path);
    }
    // Confirms what the file box holds: Enter in it, or leaving it with Tab.
    enum class Confirm { Enter, Leave };
    void confirmPath(Confirm how) {
        QLineEdit* box = control<QLineEdit>("txtExcelFile");
        QTest::keyClick(box, how == Confirm::Enter ? Qt::Key_Return : Qt::Key_Tab);
        settle();
    }
    // A path typed halfway (the first half of `chosen`), then "Cari File
    // Excel" choosing `chosen`: the chosen workbook is opened and its sheets
    // `itsSheets` listed, and the typed path never was (nothing is said of
    // it). Leaving the box for that button confirms nothing.
    void expectTheFileDialogToTakeThePlaceOfATypedPath(const QString& chosen, const QStringList& itsSheets) {
        typePath(chosen.left(chosen.size() / 2));
        messages.clear();
        chooseFile(chosen);
        EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
        EXPECT_EQ(control<QLineEdit>("txtExcelFile")->text(), chosen);
        EXPECT_EQ(sheets(), itsSheets);
    }
    QStringList sheets() {
        QStringList s;
        QComboBox* c = control<QComboBox>("cmbSheets");
        for (int i = 0; i < c->count(); ++i) s << c->itemText(i);
        return s;
    }
    // Picks a sheet in the drop-down list with the keyboard, as a user does.
    void pickSheet(const QString& name) {
        QComboBox* c = control<QComboBox>("cmbSheets");
        const int i = c->findText(name);
        ASSERT_GE(i, 0) << qPrintable(name);
        c->setFocus();
        c->setCurrentIndex(i - 1);
        QTest::keyClick(c, i == 0 ? Qt::Key_Home : Qt::Key_Down);
        ASSERT_EQ(c->currentText(), name);
    }
    void setMode(const QString& text) {
        QComboBox* m = control<QComboBox>("TxtMode");
        m->lineEdit()->selectAll();
        QTest::keyClicks(m->lineEdit(), text);
    }
    // The import's rule of rights, run by a logged-in user once per case with
    // the preview on screen: a new row needs the area's add right (<area>A), a
    // change of a stored row its edit right (<area>B), both read again at every
    // PROSES. The preview holds one row that changes the row `reset` stores
    // (sheet row 2) and one new row (sheet row 3); `changed` and `added` read
    // what the run did. A row the user may not write is left out whole, counted
    // once as refused in the closing message and named there with the reason.
    void expectRowsWrittenAsRightsAllow(const QString& area, const std::function<void()>& reset,
                                        const std::function<bool()>& changed, const std::function<bool()>& added) {
        const struct {
            const char* what;
            int add, edit;
        } cases[] = {{"add and change", 1, 1}, {"add only", 1, 0}, {"change only", 0, 1}, {"neither", 0, 0}};
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama, %1) VALUES ('guru', 'guru', 1)").arg(area)).ok());
        RunWithoutLogin = false;
        CurrentUserName = CurrentUserKode = QStringLiteral("guru");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE MasterUser SET %1A = ?, %1B = ?").arg(area), {c.add, c.edit}).ok());
            reset();
            messages.clear();
            messages.answer(MessageBox::Answer::Yes);
            click("CmdProses");
            const int written = c.add + c.edit;
            QString expected = QStringLiteral("Import sudah dilakukan    \r\n%1 baris tersimpan, %2 baris ditolak.")
                                   .arg(written)
                                   .arg(2 - written);
            if (written < 2) expected += QStringLiteral("\r\nBaris yang ditolak (nomor baris di sheet):");
            if (!c.edit) expected += QStringLiteral("\r\nbaris 2: anda tidak berhak mengubah data yang sudah ada");
            if (!c.add) expected += QStringLiteral("\r\nbaris 3: anda tidak berhak menambah data baru");
            EXPECT_EQ(messages.texts().value(1), expected);
            EXPECT_EQ(changed(), c.edit == 1);
            EXPECT_EQ(added(), c.add == 1);
        }
    }

    int previewCount() { return control<QTreeView>("LV1")->model()->rowCount(); }
    QString previewCell(int row, int column) {
        auto* model = control<QTreeView>("LV1")->model();
        return model->data(model->index(row, column)).toString();
    }

    ScriptedFileDialogs dialogs;
    Form* form = nullptr;
};
