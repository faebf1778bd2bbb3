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

template <class Form>
class ImportWindowTest : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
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
    int previewCount() { return control<QTreeView>("LV1")->model()->rowCount(); }
    QString previewCell(int row, int column) {
        auto* model = control<QTreeView>("LV1")->model();
        return model->data(model->index(row, column)).toString();
    }

    ScriptedFileDialogs dialogs;
    Form* form = nullptr;
};
