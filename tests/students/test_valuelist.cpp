// The student value-list editor AaSiswaKategori, opened from the small
// buttons beside the student dialog's combo boxes.
#include "test_list_support.h"

#include "core/Schema.h"
#include "families/CategoryTable.h"
#include "families/ValueListEditor.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSet>

class StudentValueList : public StudentWindowTest {
protected:
    void SetUp() override {
        StudentWindowTest::SetUp();
        openList();
        QTest::mouseClick(button("CmdTambah"), Qt::LeftButton);
        settle();
        d = dialog();
        ASSERT_NE(d, nullptr);
    }
    ValueListEditor* openEditor(const char* valueButton) {
        QTest::mouseClick(d->findChild<QPushButton*>(valueButton), Qt::LeftButton);
        settle();
        return d->findChild<ValueListEditor*>("AaSiswaKategori");
    }
    static QStringList values(ValueListEditor* e) {
        QStringList out;
        auto* lv1 = e->findChild<ReportList*>("LV1");
        for (int r = 0; r < lv1->rowCount(); ++r) out << lv1->text(r, 1);
        return out;
    }
    static void add(ValueListEditor* e, const QString& text) {
        auto* box = e->findChild<QLineEdit*>("TxtKode");
        box->clear();
        typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void select(ValueListEditor* e, int row) { e->findChild<ReportList*>("LV1")->selectRow(row); }
    static void minus(ValueListEditor* e) {
        QTest::mouseClick(e->findChild<QPushButton*>("CmdHapus"), Qt::LeftButton);
    }
    RecordInputForm* d = nullptr;
};

TEST_F(StudentValueList, TheFirstOpeningShowsAnEmptyListAndMakesTheTable) {
    ASSERT_FALSE(db().tableExists("SiswaKelas"));
    ValueListEditor* e = openEditor("CmdKelas");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "SiswaKelas");
    EXPECT_TRUE(values(e).isEmpty());
    EXPECT_EQ(db().tableColumns("SiswaKelas"), QStringList{"Kode"});
    EXPECT_TRUE(d->isEnabled());  // the dialog stays usable beside it

    add(e, "  X-1  ");
    EXPECT_EQ(values(e), QStringList{"X-1"});
    EXPECT_EQ(e->findChild<QLineEdit*>("TxtKode")->text(), "");
    EXPECT_EQ(column("SELECT Kode FROM SiswaKelas"), QStringList{"X-1"});
}

TEST_F(StudentValueList, ValuesAreAddedAsTypedRepeatedAndDeletedOneAtATime) {
    ValueListEditor* e = openEditor("CmdKelas");
    for (const QString v : {"X-1", "X-1", "Kelas 'Ü'; \"%\"", ""}) add(e, v);
    QTest::mouseClick(e->findChild<QPushButton*>("CmdTambah"), Qt::LeftButton);  // "+" as Enter
    EXPECT_EQ(values(e), (QStringList{"X-1", "X-1", "Kelas 'Ü'; \"%\"", "", ""}));

    // "-" with nothing selected asks nothing.
    minus(e);
    EXPECT_TRUE(messages.shown().empty());

    // Answered No: nothing changes.
    select(e, 1);
    messages.answer(MessageBox::Answer::No);
    minus(e);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Hapus X-1  ?");
    EXPECT_EQ(messages.shown()[0].defaultAnswer, MessageBox::Answer::Yes);
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Question);
    EXPECT_EQ(values(e).size(), 5);

    // Yes: one of the two rows goes.
    messages.answer(MessageBox::Answer::Yes);
    minus(e);
    EXPECT_EQ(values(e), (QStringList{"X-1", "Kelas 'Ü'; \"%\"", "", ""}));
    select(e, 1);
    messages.answer(MessageBox::Answer::Yes);
    minus(e);
    EXPECT_EQ(values(e), (QStringList{"X-1", "", ""}));

    // The dialog's combo offers each value once, the next time it takes the focus.
    QComboBox* kelas = d->findChild<QComboBox*>("TxtKelas");
    EXPECT_EQ(kelas->count(), 0);
    focus(kelas);
    EXPECT_EQ(kelas->count(), 2);
}

// The delete question has the program's title, shown whole: the box is as
// wide as that title needs, though its text is short and it carries an icon.
TEST_F(StudentValueList, TheDeleteQuestionIsAsWideAsItsTitleNeeds) {
    ValueListEditor* e = openEditor("CmdKelas");
    add(e, "X");
    select(e, 0);
    int width = 0;
    QString title;
    messages.withRealBox([&] { minus(e); },
                         [&](QMessageBox* box) {
                             QCoreApplication::processEvents();
                             width = box->width();
                             title = box->windowTitle();
                             box->button(QMessageBox::No)->click();
                         });
    EXPECT_EQ(title, ProductTitle);
    EXPECT_GE(width, MessageBox::TitleRoom(ProductTitle));
    EXPECT_EQ(values(e), QStringList{"X"});  // answered No
}

TEST_F(StudentValueList, AnotherButtonRetargetsTheOneEditor) {
    ValueListEditor* e = openEditor("CmdKelas");
    add(e, "X-1");
    ValueListEditor* again = openEditor("CmdJurusan");
    EXPECT_EQ(again, e);
    EXPECT_EQ(e->windowTitle(), "SiswaJurusan");
    EXPECT_TRUE(values(e).isEmpty());
    add(e, "IPA");
    EXPECT_EQ(column("SELECT Kode FROM SiswaJurusan"), QStringList{"IPA"});
    EXPECT_EQ(column("SELECT Kode FROM SiswaKelas"), QStringList{"X-1"});

    // Closing the editor leaves the dialog enabled; the next click makes a new one.
    e->close();
    settle();
    EXPECT_TRUE(d->isEnabled());
    ValueListEditor* fresh = openEditor("CmdNoAbsen");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->windowTitle(), "SiswaNoAbsen");
}

TEST_F(StudentValueList, AValueTheTableRefusesStaysInTheBoxWithAMessage) {
    ValueListEditor* e = openEditor("CmdTA");
    ASSERT_TRUE(db().exec("DROP TABLE SiswaTA").ok());
    add(e, "2024/2025");
    EXPECT_EQ(e->findChild<QLineEdit*>("TxtKode")->text(), "2024/2025");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("Data tidak tersimpan"));
}

TEST(CategoryTables, TwentyFiveFixedPlainNames) {
    QSet<QString> names;
    for (CategoryTable t : AllCategoryTables()) {
        const QString n = CategoryTableName(t);
        EXPECT_TRUE(isPlainIdentifier(n)) << qPrintable(n);
        EXPECT_EQ(CategoryTableNamed(n), t);
        names.insert(n);
    }
    EXPECT_EQ(names.size(), 25);
    EXPECT_EQ(CategoryTableNamed("SiswaKelas; DROP TABLE Siswa"), std::nullopt);
    EXPECT_EQ(CategoryTableNamed("siswakelas"), std::nullopt);
}

// Tables and indexes share one name space in the file: every value list can
// be made on a file that has all of the program's indexes, and no index
// carries the name of a table of the program.
class ValueListNames : public TandaraTest {};

TEST_F(ValueListNames, EveryValueListCanBeMadeBesideTheProgramsIndexes) {
    makeDatabase();
    QStringList tables{"MasterUser", "Siswa", "Libur", "Presensi", "PresensiBulan", "Pengaturan"};
    for (CategoryTable t : AllCategoryTables()) {
        EnsureCategoryTable(t);
        EXPECT_EQ(db().tableColumns(CategoryTableName(t)), QStringList{"Kode"}) << qPrintable(CategoryTableName(t));
        tables << CategoryTableName(t);
    }
    const QStringList indexes = column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    EXPECT_EQ(indexes.size(), static_cast<int>(ProgramIndexes().size()));
    for (const SchemaIndex& index : ProgramIndexes()) {
        EXPECT_TRUE(indexes.contains(index.name)) << qPrintable(index.name);
        EXPECT_FALSE(tables.contains(index.name, Qt::CaseInsensitive)) << qPrintable(index.name);
    }
}
