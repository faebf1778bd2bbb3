#pragma once
// User passwords are stored as Argon2id hashes; nothing stores or shows a
// reversible form.
#include <QString>

// The longest password the login accepts, in characters.
constexpr int kPasswordMaxLength = 32766;

// The stored form of a password: an Argon2id hash string. Empty when the
// text is too long to process (the "Program Error!" box is shown).
QString EncodePassword(const QString& plain);
// True when `plain` is the password whose stored form is `stored`.
bool VerifyPassword(const QString& plain, const QString& stored);
