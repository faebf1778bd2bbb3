// The student list's look under a real X server: every caption whole, the
// small buttons' too, each in its button's own font.
#include "test_list_support.h"

#include "families/ValueListEditor.h"
#include "platform/CandyButton.h"
#include "support/Looks.h"
#include "support/RealX.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

class StudentLooksRealX : public OnRealX<StudentWindowTest> {
protected:
    // The student dialog's value-list editor of "Kelas", opened with the mouse.
    ValueListEditor* openClassEditor() {
        openList();
        EXPECT_TRUE(RealX::show(list));
        QTest::mouseClick(button("CmdTambah"), Qt::LeftButton);
        settle();
        RecordInputForm* d = dialog();
        if (!d) return nullptr;
        EXPECT_TRUE(RealX::show(d));
        EXPECT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdKelas")));
        ValueListEditor* e = nullptr;
        EXPECT_EVENTUALLY_TRUE((e = d->findChild<ValueListEditor*>("AaSiswaKategori")) != nullptr && e->isVisible());
        return e;
    }
};

TEST_F(StudentLooksRealX, EveryCaptionShowsWholeInItsButtonsOwnFont) {
    addStudent("S1", "Ani");
    openList();
    list->resize(1300, 500);
    ASSERT_TRUE(RealX::show(list));
    for (const char* name : {"CmdTambah", "CmdRubah", "CmdHapus", "CmdKeluar", "CmdRefresh", "CmdKartuAnggota",
                             "CmdEksport", "CmdImport", "CmdEksportHTML", "CmdAssigment"})
        EXPECT_TRUE(Looks::ShowsWhole(list->findChild<CandyButton*>(name)));
    for (const char* name : {"LblKelas", "LblJurusan", "LblJenjang", "LblNoAbsen", "TxtJudul"})
        EXPECT_TRUE(Looks::ShowsWhole(list->findChild<QLabel*>(name)));
    EXPECT_TRUE(Looks::ShowsWhole(list->findChild<QLineEdit*>("TxtCari")));
}

// The value-list editor of every dialog: its values and the new value in MS
// Sans Serif 10, "+" and "-" in Verdana 8.5, shown whole.
TEST_F(StudentLooksRealX, TheValueListEditorTakesTheDesignsFonts) {
    ValueListEditor* e = openClassEditor();
    ASSERT_NE(e, nullptr);
    auto font = [e](const char* name) {
        const QFont f = e->findChild<QWidget*>(name)->font();
        return f.families().value(0) + " " + QString::number(f.pointSizeF());
    };
    EXPECT_EQ(font("LV1"), "MS Sans Serif 10");
    EXPECT_EQ(font("TxtKode"), "MS Sans Serif 10");
    EXPECT_EQ(font("CmdTambah"), "Verdana 8.5");
    EXPECT_EQ(font("CmdHapus"), "Verdana 8.5");
    for (const char* name : {"CmdTambah", "CmdHapus"}) EXPECT_TRUE(Looks::ShowsWhole(e->findChild<CandyButton*>(name)));
    auto* kode = e->findChild<QLineEdit*>("TxtKode");
    ASSERT_TRUE(RealX::click(kode));
    ASSERT_TRUE(RealX::type("XII IPA 1"));
    EXPECT_EVENTUALLY_EQ(kode->text(), QString("XII IPA 1"));
    EXPECT_TRUE(Looks::ShowsWhole(kode));
}

// The editor's delete question, "Hapus X  ?" under the program's title: the
// box the X server shows is as wide as the title needs in a window frame.
TEST_F(StudentLooksRealX, TheValueListEditorsDeleteQuestionShowsItsWholeTitle) {
    ValueListEditor* e = openClassEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(RealX::show(e));
    ASSERT_TRUE(RealX::click(e->findChild<QLineEdit*>("TxtKode")));
    ASSERT_TRUE(RealX::type("X"));
    ASSERT_TRUE(RealX::key("Return"));
    auto* lv1 = e->findChild<ReportList*>("LV1");
    EXPECT_EVENTUALLY_EQ(lv1->rowCount(), 1);
    ASSERT_TRUE(RealX::click(lv1->viewport(), lv1->visualRect(lv1->model()->index(0, 1)).center()));
    EXPECT_EVENTUALLY_EQ(lv1->selectedRow(), 0);

    int width = 0;
    QString title;
    messages.withRealBox([&] { ASSERT_TRUE(RealX::click(e->findChild<QPushButton*>("CmdHapus"))); },
                         [&](QMessageBox* box) {
                             (void)QTest::qWaitForWindowExposed(box);
                             settle(100);
                             width = RealX::geometry(box).width();
                             title = box->windowTitle();
                             box->button(QMessageBox::No)->click();
                         });
    EXPECT_EQ(title, ProductTitle);
    EXPECT_GE(width, MessageBox::TitleRoom(ProductTitle));
    EXPECT_EQ(lv1->rowCount(), 1);  // answered No
}
