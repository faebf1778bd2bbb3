/*
 * Reads and writes the MasterUser rows. Lookups select the rowid with every column and turn the
 * first row into an Account, whose rights are a fixed array of flags indexed by each flag name's
 * position in MasterUserRightColumns(). Add and Update hold a WriteUnit, check through it that the
 * name is free and that some account keeps the Pengaturan right, and build their statement from
 * only the columns the table has. Add, Update and SetPassword commit only when exactly one row
 * changed. Each statement's text is put in the shared SqlText before it runs, and every entry
 * answers Failed, nothing or an empty result when MainConnection is unset.
 */
#include "core/AccountStore.h"

#include "core/Globals.h"
#include "core/Password.h"
#include "core/RefusalText.h"
#include "core/Schema.h"
#include "platform/Database.h"
#include "platform/WriteUnit.h"
#include "platform/Vb.h"

namespace {

const QString kTable = QStringLiteral("MasterUser");

// The position of `flag` in MasterUserRightColumns(), letter case ignored, or -1 for a name that
// is no flag; the list is read once, on the first call, and the position indexes AccountRights'
// array.
int flagIndex(const QString& flag) {
    static const QStringList names = MasterUserRightColumns();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(flag, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

AccountOutcome outcome(AccountOutcome::Kind kind, const QString& detail = QString()) {
    return AccountOutcome{kind, detail};
}

// The account of the first row of `rs` (which selected rowid and *).
Account accountOf(const RecordSet& rs) {
    Account a;
    // __rowid is the alias that findBy's statement gives the rowid.
    a.rowid = rs.value(0, QStringLiteral("__rowid")).toLongLong();
    a.kode = rs.text(0, QStringLiteral("Kode"));
    a.nama = rs.text(0, QStringLiteral("Nama"));
    a.password = rs.text(0, QStringLiteral("Password"));
    // One flag at a time: a column the table lacks denies only its own right.
    for (const QString& flag : MasterUserRightColumns()) a.rights.set(flag, sqlBool(rs.value(0, flag)));
    return a;
}

// `column` goes into the statement's text while `value` is bound; ORDER BY rowid with LIMIT 1
// makes the oldest matching row the answer when several rows match.
std::optional<Account> findBy(const QString& column, const QVariant& value) {
    if (!MainConnection) return std::nullopt;
    SqlText = QStringLiteral("SELECT rowid AS __rowid, * FROM MasterUser WHERE %1 = ? ORDER BY rowid LIMIT 1").arg(column);
    const RecordSet rs = MainConnection->query(SqlText, {value});
    if (!rs.ok || rs.empty()) return std::nullopt;
    return accountOf(rs);
}

// True when another account (not the row `self`) has `name` as its name or
// code, blanks around them and letter case ignored. Reads inside the
// caller's transaction.
std::optional<bool> nameTaken(const WriteUnit& unit, const QString& name, long long self) {
    // Every row is read and compared here, so trimming and case follow Vb::Trim and Qt rather than
    // the database's comparison.
    const RecordSet rs = unit.query(QStringLiteral("SELECT rowid, Kode, Nama FROM MasterUser"));
    if (!rs.ok) return std::nullopt;
    const QString wanted = Vb::Trim(name);
    for (int i = 0; i < rs.count(); ++i) {
        // Column 0 is the rowid; columns 1 and 2 are Kode and Nama, so " ani " is taken when
        // another row's code or name is "Ani".
        if (rs.rows[static_cast<size_t>(i)][0].toLongLong() == self) continue;
        for (int c : {1, 2})
            if (Vb::Trim(rs.text(i, c)).compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The stored form of a typed password: empty stays empty.
QString storedForm(const QString& password) { return password.isEmpty() ? QString() : EncodePassword(password); }

// Column = value pairs for the columns the table has (a column it lacks is
// left out, as the original did).
struct Assignments {
    QStringList columns;
    QVariantList values;
    // A column is kept only when the table has it, letter case ignored, and columns and values
    // stay paired index for index, which the INSERT's marks and the UPDATE's sets rely on.
    void add(const QStringList& have, const QString& column, const QVariant& value) {
        if (!have.contains(column, Qt::CaseInsensitive)) return;
        columns << column;
        values << value;
    }
};

// Flags are stored as 1 or 0; Kode and Password are left to the callers, since Add sets the Kode
// and Update never changes it.
Assignments rowValues(const QStringList& have, const QString& nama, const AccountRights& rights) {
    Assignments a;
    a.add(have, QStringLiteral("Nama"), nama);
    for (const QString& flag : MasterUserRightColumns()) a.add(have, flag, rights.granted(flag) ? 1 : 0);
    return a;
}

// Whether a row other than `self` holds the settings right, read from
// `rs` (rowid, Pengaturan of every account); nothing when it cannot be read.
std::optional<bool> otherSettingsHolder(const RecordSet& rs, long long self) {
    if (!rs.ok) return std::nullopt;
    for (int i = 0; i < rs.count(); ++i) {
        const auto& row = rs.rows[static_cast<size_t>(i)];
        // row[0] is the rowid and row[1] the Pengaturan value, read through sqlBool; the row
        // `self` never counts.
        if (row[0].toLongLong() != self && sqlBool(row[1])) return true;
    }
    return false;
}
// The columns in the order otherSettingsHolder reads them.
const QString kSettingsHolders = QStringLiteral("SELECT rowid, Pengaturan FROM MasterUser");

AccountOutcome failed(const WriteResult& r) { return outcome(AccountOutcome::Kind::Failed, RefusalText(r.refusal)); }

}  // namespace

AccountRights AccountRights::all() {
    AccountRights r;
    r.flags_.fill(true);
    return r;
}

bool AccountRights::granted(const QString& flag) const {
    const int i = flagIndex(flag);
    // An unknown name gives -1 and so is never granted.
    return i >= 0 && flags_[static_cast<size_t>(i)];
}

void AccountRights::set(const QString& flag, bool on) {
    const int i = flagIndex(flag);
    if (i >= 0) flags_[static_cast<size_t>(i)] = on;
}

namespace AccountStore {

TableState State() {
    if (!MainConnection) return TableState::Unreadable;
    const Database& db = *MainConnection;
    SqlText = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'MasterUser' COLLATE NOCASE");
    const RecordSet table = db.query(SqlText);
    // count(*) always answers one row, so no row at all means the query failed.
    if (!table.ok || table.empty()) return TableState::Unreadable;
    // COLLATE NOCASE finds the table however its name is cased.
    if (table.rows[0][0].toInt() == 0) return TableState::Missing;
    // A table whose names cannot be read is no empty table.
    SqlText = QStringLiteral("SELECT Nama FROM MasterUser LIMIT 1");
    // LIMIT 1: only whether any row exists matters.
    const RecordSet rows = db.query(SqlText);
    if (!rows.ok) return TableState::Unreadable;
    return rows.empty() ? TableState::Empty : TableState::HasAccounts;
}

TextTable ListTexts() {
    if (!MainConnection) return {};
    SqlText = QStringLiteral("SELECT Kode, Nama FROM MasterUser ORDER BY rowid");
    TextTable t = MainConnection->queryTexts(SqlText);
    if (!t.ok) {
        // A table made before its Kode column: the names alone.
        SqlText = QStringLiteral("SELECT NULL, Nama FROM MasterUser ORDER BY rowid");
        t = MainConnection->queryTexts(SqlText);
    }
    return t;
}

std::optional<std::vector<Listed>> List() {
    const TextTable t = ListTexts();
    // A table that cannot be read gives nothing, not an empty list.
    if (!t.ok) return std::nullopt;
    std::vector<Listed> out;
    out.reserve(static_cast<size_t>(t.count()));
    for (int i = 0; i < t.count(); ++i) out.push_back({t.text(i, 0), t.text(i, 1)});
    return out;
}

std::optional<Account> FindByName(const QString& nama) { return findBy(QStringLiteral("Nama"), nama); }
std::optional<Account> FindByKode(const QString& kode) { return findBy(QStringLiteral("Kode"), kode); }

AccountRights RightsOf(const QString& kode) {
    // A blank code gives no rights without querying the table.
    if (Vb::Trim(kode).isEmpty()) return {};
    const std::optional<Account> a = FindByKode(kode);
    return a ? a->rights : AccountRights();
}

AccountRights SessionRights() { return RunWithoutLogin ? AccountRights::all() : RightsOf(CurrentUserKode); }

bool PasswordLengthAccepted(const QString& password) { return password.size() <= kPasswordMaxLength; }

bool PasswordMatches(const QString& plain, const QString& stored) {
    // An empty stored password matches only an empty typed one; any other is checked against the
    // hash.
    return stored.isEmpty() ? plain.isEmpty() : VerifyPassword(plain, stored);
}

AccountOutcome Add(const QString& nama, const QString& password, const AccountRights& rights) {
    // The code is the trimmed name: "  Budi " is stored with Kode "Budi" and Nama "  Budi ".
    const QString kode = Vb::Trim(nama);
    if (kode.isEmpty()) return outcome(AccountOutcome::Kind::EmptyName);
    // The length is checked before hashing, so a password the login would refuse is never stored.
    if (!PasswordLengthAccepted(password)) return outcome(AccountOutcome::Kind::PasswordTooLong);
    if (!MainConnection) return outcome(AccountOutcome::Kind::Failed);
    // The hash is made before the table is held: it takes a moment.
    const QString stored = storedForm(password);
    // An empty stored form of a non-empty password means the hash could not be made; storing it
    // would leave an account whose password is empty.
    if (!password.isEmpty() && stored.isEmpty()) return outcome(AccountOutcome::Kind::Failed);
    const Database& db = *MainConnection;
    WriteUnit unit(MainConnection);
    if (!unit.ok()) return failed(unit.state());
    // -1 as self: a new account has no row of its own to skip.
    const std::optional<bool> taken = nameTaken(unit, nama, -1);
    if (!taken) return outcome(AccountOutcome::Kind::Failed);
    if (*taken) return outcome(AccountOutcome::Kind::DuplicateName);
    // The first account (added in a run without login) must hold the way
    // into the settings, or nobody could open them after the next start.
    if (!rights.granted(QStringLiteral("Pengaturan"))) {
        SqlText = kSettingsHolders;
        const std::optional<bool> holder = otherSettingsHolder(unit.query(SqlText), -1);
        if (!holder) return outcome(AccountOutcome::Kind::Failed);
        // No other account holds the right, and the new one would not: the add is refused.
        if (!*holder) return outcome(AccountOutcome::Kind::LastSettingsRight);
    }
    const QStringList have = db.tableColumns(kTable);
    Assignments a = rowValues(have, nama, rights);
    a.add(have, QStringLiteral("Kode"), kode);
    a.add(have, QStringLiteral("Password"), stored);
    QStringList marks;
    // One mark per kept column, so a table without a Kode column gets marks for Nama, the flags
    // and Password only.
    for (int i = 0; i < a.columns.size(); ++i) marks << QStringLiteral("?");
    SqlText = QStringLiteral("INSERT INTO MasterUser (%1) VALUES (%2)").arg(a.columns.join(QStringLiteral(", ")),
                                                                           marks.join(QStringLiteral(", ")));
    const WriteResult r = unit.run(SqlText, a.values);
    // Anything but exactly one inserted row counts as a failure and nothing is committed.
    if (!r.stored() || r.changes != 1) return failed(r);
    const WriteResult c = unit.commit();
    if (!c.stored()) return failed(c);
    return outcome(AccountOutcome::Kind::Stored);
}

AccountOutcome Update(const QString& kode, const QString& nama, const std::optional<QString>& password,
                      const AccountRights& rights) {
    if (Vb::Trim(nama).isEmpty()) return outcome(AccountOutcome::Kind::EmptyName);
    if (password && !PasswordLengthAccepted(*password)) return outcome(AccountOutcome::Kind::PasswordTooLong);
    if (!MainConnection) return outcome(AccountOutcome::Kind::Failed);
    // nullopt keeps the stored password; an empty string stores the empty password.
    const QString stored = password ? storedForm(*password) : QString();
    if (password && !password->isEmpty() && stored.isEmpty()) return outcome(AccountOutcome::Kind::Failed);
    const Database& db = *MainConnection;
    WriteUnit unit(MainConnection);
    if (!unit.ok()) return failed(unit.state());
    const std::optional<Account> found = FindByKode(kode);
    if (!found) return outcome(AccountOutcome::Kind::NotFound);
    // The account's own row is skipped, so keeping the same name, or changing only its case, is
    // allowed.
    const std::optional<bool> taken = nameTaken(unit, nama, found->rowid);
    if (!taken) return outcome(AccountOutcome::Kind::Failed);
    if (*taken) return outcome(AccountOutcome::Kind::DuplicateName);
    // Someone must keep the way into the settings: the right is not taken
    // from its last holder (read in this unit, so two stations cannot each
    // take it from one of the last two).
    const QString settings = QStringLiteral("Pengaturan");
    // Checked only when this edit takes the right from an account that held it.
    if (found->rights.granted(settings) && !rights.granted(settings)) {
        SqlText = kSettingsHolders;
        const std::optional<bool> other = otherSettingsHolder(unit.query(SqlText), found->rowid);
        if (!other) return outcome(AccountOutcome::Kind::Failed);
        if (!*other) return outcome(AccountOutcome::Kind::LastSettingsRight);
    }
    const QStringList have = db.tableColumns(kTable);
    Assignments a = rowValues(have, nama, rights);
    if (password) a.add(have, QStringLiteral("Password"), stored);
    QStringList sets;
    // Names are quoted and every value is bound; the rowid is appended last to match the WHERE
    // mark.
    for (const QString& c : a.columns) sets << QStringLiteral("\"%1\" = ?").arg(c);
    SqlText = QStringLiteral("UPDATE MasterUser SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", ")));
    a.values << found->rowid;
    const WriteResult r = unit.run(SqlText, a.values);
    if (!r.stored() || r.changes != 1) return failed(r);
    const WriteResult c = unit.commit();
    if (!c.stored()) return failed(c);
    return outcome(AccountOutcome::Kind::Stored);
}

AccountOutcome CheckPassword(const QString& nama, const QString& password, Account* found) {
    if (!MainConnection) return outcome(AccountOutcome::Kind::Failed);
    const std::optional<Account> a = FindByName(nama);
    // NotFound only when no row is found at all; a row found under a differently written name
    // answers WrongPassword below.
    if (!a) return outcome(AccountOutcome::Kind::NotFound);
    // The exact comparison of the stored name refuses a name typed in another case; the length
    // check keeps an overlong password from reaching VerifyPassword.
    if (a->nama != nama || !PasswordLengthAccepted(password) || !PasswordMatches(password, a->password))
        return outcome(AccountOutcome::Kind::WrongPassword);
    if (found) *found = *a;
    return outcome(AccountOutcome::Kind::Stored);
}

AccountOutcome SetPassword(const Account& found, const QString& newPassword) {
    if (!PasswordLengthAccepted(newPassword)) return outcome(AccountOutcome::Kind::PasswordTooLong);
    if (!MainConnection) return outcome(AccountOutcome::Kind::Failed);
    const QString stored = storedForm(newPassword);
    if (!newPassword.isEmpty() && stored.isEmpty()) return outcome(AccountOutcome::Kind::Failed);
    // The row that was checked, only while it still holds the password that
    // was checked.
    SqlText = QStringLiteral("UPDATE MasterUser SET Password = ? WHERE rowid = ? AND IFNULL(Password, '') = ?");
    WriteUnit unit(MainConnection);
    // IFNULL lets a row whose Password is NULL match the empty password the lookup read for it.
    const WriteResult r = unit.run(SqlText, {stored, found.rowid, found.password});
    if (!r.stored()) return failed(r);
    // No changed row means the row has gone or its password no longer matches, and nothing is
    // committed.
    if (r.changes != 1) return outcome(AccountOutcome::Kind::NotFound);
    const WriteResult c = unit.commit();
    if (!c.stored()) return failed(c);
    return outcome(AccountOutcome::Kind::Stored);
}

AccountOutcome DeleteAllowed(const QByteArray& storedKode) {
    if (!MainConnection) return outcome(AccountOutcome::Kind::Failed);
    const std::optional<Account> a = findBy(QStringLiteral("Kode"), storedKode);
    // An account that cannot be found, or does not hold the settings right, may be deleted.
    if (!a || !a->rights.granted(QStringLiteral("Pengaturan"))) return outcome(AccountOutcome::Kind::Stored);
    SqlText = kSettingsHolders;
    const RecordSet rs = MainConnection->query(SqlText);
    const std::optional<bool> other = otherSettingsHolder(rs, a->rowid);
    // The engine's message is passed on as the detail.
    if (!other) return outcome(AccountOutcome::Kind::Failed, rs.error);
    return outcome(*other ? AccountOutcome::Kind::Stored : AccountOutcome::Kind::LastSettingsHolder);
}

QString DeleteKeepsSettingsHolder() {
    const QString flag = QStringLiteral("Pengaturan");
    if (!MainConnection || !MainConnection->tableColumns(kTable).contains(flag, Qt::CaseInsensitive)) return {};
    // The row is counted among the holders, hence > 1: with two holders the count is 2 and the
    // delete goes on; with one holder it is 1 and the condition is false.
    return QStringLiteral("NOT %1 OR (SELECT count(*) FROM MasterUser AS holder WHERE %2) > 1")
        .arg(sqlBoolExpression(flag), sqlBoolExpression(QStringLiteral("holder.") + flag));
}

}  // namespace AccountStore
