/*
 * Names per-pass guards (SQLite triggers called prefix_table_ceiling_token) and ties each token to
 * a RunMark. PassMark holds the mark for as long as its pass lives and builds the guard names.
 * Read finds guards in sqlite_master, Ended and PassRuns judge them by the state of their mark,
 * and DropEnded removes the ended ones through a WriteUnit.
 */
#include "core/PassGuards.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/RunMark.h"
#include "platform/WriteUnit.h"

#include <QRandomGenerator>

#include <atomic>

namespace {

// A guard's name: the prefix, its table, the pass's ceiling and a token of
// eight hexadecimal digits.
const QString kPrefix = QStringLiteral("tandara_hapus_");
// Eight hex digits hold a full 32-bit token.
constexpr int kTokenDigits = 8;

// The token UseTokenForTests gave the next mark; -1: none.
std::atomic<qint64> tokenForTests{-1};

quint32 drawToken() {
    // exchange resets the test token to -1, so it is used for one mark only.
    const qint64 given = tokenForTests.exchange(-1);
    return given >= 0 ? static_cast<quint32>(given) : QRandomGenerator::global()->generate();
}

// The state of the mark of a guard's pass; Unknown for a name that carries
// no token (never taken for ended, nor for running).
RunMark::State markOf(const Database& db, const QString& guard) {
    const std::optional<quint32> token = PassGuards::TokenOf(guard);
    return token ? RunMark::state(db, *token) : RunMark::State::Unknown;
}

}  // namespace

namespace PassGuards {

std::optional<quint32> TokenOf(const QString& guard) {
    // The token follows the last underscore, so a table name that contains underscores still
    // parses. "tandara_hapus_Siswa_120_0000ab12" gives 0xab12.
    const int underscore = guard.lastIndexOf(QLatin1Char('_'));
    if (!guard.startsWith(kPrefix) || underscore < 0 || guard.size() - underscore - 1 != kTokenDigits)
        return std::nullopt;
    bool ok = false;
    const uint token = guard.mid(underscore + 1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return static_cast<quint32>(token);
}

std::vector<Guard> Read(const Database& db, const QString& table) {
    std::vector<Guard> guards;
    // "_" is a LIKE wildcard, so the underscores of the prefix are escaped with backslash: the
    // pattern is "tandara\_hapus\_%".
    QString sql = QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ? ESCAPE '\\'");
    QVariantList params{QString(kPrefix).replace(QLatin1Char('_'), QLatin1String("\\_")) + QLatin1Char('%')};
    if (!table.isEmpty()) {
        // The table is matched without regard to case.
        sql += QStringLiteral(" AND tbl_name = ? COLLATE NOCASE");
        params << table;
    }
    // The statement is recorded for diagnosis only.
    SqlText = sql;
    const RecordSet rs = db.query(sql, params);
    for (int i = 0; i < rs.count(); ++i) guards.push_back({rs.text(i, 0), rs.text(i, 1)});
    return guards;
}

bool Ended(const Database& db, const Guard& guard) {
    return markOf(db, guard.name) == RunMark::State::Free;
}

bool PassRuns(const Database& db, const QString& table) {
    for (const Guard& g : Read(db, table))
        if (markOf(db, g.name) == RunMark::State::Held) return true;
    return false;
}

int DropEnded(WriteUnit& unit, const QString& table) {
    int dropped = 0;
    // A unit that is not usable drops nothing and returns 0.
    if (!unit.ok()) return dropped;
    for (const Guard& g : Read(*unit.database(), table)) {
        // Guards whose pass still holds its mark, or whose name carries no token, are kept.
        if (!Ended(*unit.database(), g)) continue;
        // Double quotes in the name are doubled so the quoted identifier stays intact.
        SqlText = QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(QString(g.name).replace(QLatin1Char('"'), QLatin1String("\"\"")));
        // Stops at the first drop that is not stored. The count covers only the drops that were
        // stored.
        if (!unit.run(SqlText).stored()) break;
        ++dropped;
    }
    return dropped;
}

void UseTokenForTests(quint32 token) { tokenForTests.store(token); }

PassMark::PassMark(std::shared_ptr<Database> db) : db_(std::move(db)), token_(drawToken()) {
    // held_ is false when there is no database or the hold was refused; release then does nothing.
    held_ = db_ && RunMark::hold(*db_, token_);
}

PassMark::~PassMark() { release(); }

// Clearing held_ makes a second release, including the one in the destructor, do nothing.
void PassMark::release() {
    if (held_) RunMark::release(*db_, token_);
    held_ = false;
}

QString PassMark::guardName(const QString& table, long long ceiling) const {
    // The token is zero-padded to eight hex digits: for the table "Siswa", ceiling 120 and token
    // 0xab12, the name is "tandara_hapus_Siswa_120_0000ab12".
    return kPrefix + QStringLiteral("%1_%2_%3").arg(table).arg(ceiling).arg(token_, kTokenDigits, 16, QLatin1Char('0'));
}

}  // namespace PassGuards
