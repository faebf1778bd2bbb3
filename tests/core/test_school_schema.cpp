// A new school's schema, compared with the one kept in the test data
// (data/school-schema.txt, read from a school tandara-makedb laid), not with
// the program's description of its tables (ProgramTables), which the tool,
// "Repair Table" and MissingFromSchema all read: a column left out of it
// would be laid by none of them and missed by none.
#include "support/Fixture.h"
#include "support/SchoolSchema.h"

#include "core/Schema.h"
#include "platform/Database.h"

#include <QProcess>

#include <functional>
#include <utility>
#include <vector>

class SchoolSchemaCheck : public TandaraTest {};

TEST_F(SchoolSchemaCheck, TheToolAndRepairTableLayTheKeptSchema) {
    // The installer's tool, on a new file (no database.key beside the build's
    // tool: the school is not encrypted).
    const QString laid = file(QStringLiteral("laid.accdb"));
    QProcess tool;
    tool.start(QStringLiteral(TANDARA_MAKEDB), {laid});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    QString err;
    const auto school = Database::open(laid, QByteArray(), &err);
    ASSERT_TRUE(school) << qPrintable(err);
    EXPECT_EQ(DifferencesFromSchoolFixture(*school), QStringList());

    // "Repair Table" on an empty file.
    makeDatabase();
    EXPECT_EQ(DifferencesFromSchoolFixture(db()), QStringList());
}

// Each table, column and index of the kept schema taken out of a school in
// turn, and put back: MissingFromSchema names that one and nothing else.
TEST_F(SchoolSchemaCheck, MissingFromSchemaNamesEachTableColumnAndIndexASchoolLacks) {
    makeDatabase();
    ASSERT_EQ(DifferencesFromSchoolFixture(db()), QStringList());
    const SchoolSchema kept = SchoolSchemaFixture();
    auto drop = [this](const QString& type, const QString& name) {
        return [this, sql = QStringLiteral("DROP %1 \"%2\"").arg(type.toUpper(), name)] { return db().exec(sql).ok(); };
    };
    std::vector<std::pair<QString, std::function<bool()>>> lacking;  // what MissingFromSchema names; how to take it out
    for (const SchoolTable& t : kept.tables) {
        lacking.emplace_back(t.name, drop(QStringLiteral("table"), t.name));
        for (const SchoolColumn& c : t.columns)
            lacking.emplace_back(t.name + QLatin1Char('.') + c.name,
                                 [this, t = t.name, c = c.name] { return LeaveOutColumn(db(), t, c); });
    }
    for (const SchoolObject& o : kept.objects) lacking.emplace_back(o.name, drop(o.type, o.name));

    for (const auto& [name, takeOut] : lacking) {
        SCOPED_TRACE(qPrintable(name));
        ASSERT_TRUE(db().exec(QStringLiteral("BEGIN")).ok());
        EXPECT_TRUE(takeOut());
        EXPECT_EQ(MissingFromSchema(db()), QStringList{name});
        ASSERT_TRUE(db().exec(QStringLiteral("ROLLBACK")).ok());
    }
    EXPECT_EQ(DifferencesFromSchoolFixture(db()), QStringList());
}
