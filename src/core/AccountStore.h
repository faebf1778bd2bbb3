#pragma once
// The user accounts: the MasterUser rows. Every read and write of an account
// goes through here (the login, the ribbon, the lists' rights, the user
// dialog, the settings window's user list, the change of password).
//
// An account is known by its Kode, the trimmed name it was added with, which
// never changes; the login resolves the account once and every right of the
// run is read from the row with that Kode. Names are unique, letter case
// ignored. Passwords are kept only as Argon2id hashes (core/Password.h); an
// empty password is kept as the empty text.
#include "platform/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The 17 right flags, in the table's order (MasterUserRightColumns()).
class AccountRights {
public:
    static constexpr int kCount = 17;
    // Every right (a run that began without a login).
    static AccountRights all();
    bool granted(const QString& flag) const;  // false for a name that is no flag
    void set(const QString& flag, bool on);
    bool operator==(const AccountRights&) const = default;

private:
    std::array<bool, kCount> flags_{};
};

struct Account {
    long long rowid = 0;   // the row in this file
    QString kode;          // as stored
    QString nama;          // as stored
    QString password;      // the stored form: an Argon2id hash, or empty
    AccountRights rights;
};

// What became of a write.
struct AccountOutcome {
    enum class Kind {
        Stored,
        EmptyName,          // no name (or only blanks)
        DuplicateName,      // another account has that name or code, letter case ignored
        PasswordTooLong,    // longer than the login accepts
        NotFound,           // the account is no longer there
        WrongPassword,      // the old password does not match
        LastSettingsHolder, // no other account would keep the settings right (a delete)
        LastSettingsRight,  // no account would hold the settings right (an edit or the first add)
        Failed,             // the database refused or could not be reached
    };
    Kind kind = Kind::Failed;
    QString detail;  // the engine's message of a failure
    bool stored() const { return kind == Kind::Stored; }
};

namespace AccountStore {

// Whether the user table can be read and holds accounts: the login takes the
// first-run path only on Missing or Empty.
enum class TableState { Unreadable, Missing, Empty, HasAccounts };
TableState State();

// Every account's Kode and Nama in table order; nothing when the table
// cannot be read.
struct Listed {
    QString kode, nama;
};
std::optional<std::vector<Listed>> List();
// The same as a table of texts (columns Kode and Nama) whose cells are the
// stored texts byte for byte (TextTable::utf8): the settings window's user
// list keeps each account's code as stored, for the delete. Not ok, and
// without rows, when the table cannot be read.
TextTable ListTexts();

// The first account whose Nama equals `nama` (letter case ignored by the
// database's comparison), and the one whose Kode equals `kode`.
std::optional<Account> FindByName(const QString& nama);
std::optional<Account> FindByKode(const QString& kode);

// The rights of the account with that Kode; nothing granted when there is
// no such row or it cannot be read. A flag column missing from the table
// denies only its own right.
AccountRights RightsOf(const QString& kode);
// The rights of the running session: every right on a run without login,
// else the rights of the account resolved at login (CurrentUserKode).
AccountRights SessionRights();

// Adds an account: Kode = the trimmed name, Nama as typed, the password
// hashed (empty stays empty), the flags. Refused on an empty or taken name,
// on a password the login would not accept, and when no account would hold
// the settings right.
AccountOutcome Add(const QString& nama, const QString& password, const AccountRights& rights);
// Stores the name and flags of the account `kode`; the password only when
// `password` holds one (an empty box keeps the stored one). Kode never changes.
// Refused when it takes the settings right from its last holder.
AccountOutcome Update(const QString& kode, const QString& nama, const std::optional<QString>& password,
                      const AccountRights& rights);
// The account found by `nama` whose stored Nama equals `nama` exactly and
// whose password is `password` (Stored, with the account in *found);
// NotFound when no account has that name, WrongPassword otherwise.
AccountOutcome CheckPassword(const QString& nama, const QString& password, Account* found);
// Stores `newPassword` in the row of `found`, the account CheckPassword
// found: NotFound when that row has gone or its password changed meanwhile.
AccountOutcome SetPassword(const Account& found, const QString& newPassword);
// True when `plain` is the password kept as `stored` (an empty stored
// password is the empty password).
bool PasswordMatches(const QString& plain, const QString& stored);
// Why the account found by `storedKode` (its code as the list read it, the
// bytes as stored; found as FindByKode finds) may not be deleted
// (LastSettingsHolder), or Stored when it may.
AccountOutcome DeleteAllowed(const QByteArray& storedKode);
// The same rule for the statement that deletes an account's row, so that it
// holds at the moment of the delete whatever another station did since
// DeleteAllowed: an SQL condition over the row, true when the row does not
// hold the settings right or another row does. Empty when the table has no
// settings right column (then nobody holds it).
QString DeleteKeepsSettingsHolder();

// True when `password` is no longer than the login accepts.
bool PasswordLengthAccepted(const QString& password);

}  // namespace AccountStore
