#pragma once
// User passwords are stored as Argon2id hashes; nothing stores or shows a
// reversible form.
#include <QString>

#include <cstddef>

// The longest password the login accepts, in characters.
constexpr int kPasswordMaxLength = 32766;

// What hashing one password costs: passes over a block of memory.
struct PasswordHashCost {
    unsigned long long passes;
    std::size_t memoryBytes;
};
// The cost of every password the program stores: 2 passes over 64 MiB.
inline constexpr PasswordHashCost kPasswordHashCost{2, std::size_t{64} * 1024 * 1024};

// The stored form of a password: an Argon2id hash string that names its own
// cost. Empty when the text is too long to process (the "Program Error!" box
// is shown).
QString EncodePassword(const QString& plain);
// True when `plain` is the password whose stored form is `stored`, whatever
// cost made it.
bool VerifyPassword(const QString& plain, const QString& stored);

// For test programs only, which store many passwords without testing the hash:
// from now on EncodePassword hashes at the cheapest cost the library allows
// (`cheapest`), or at kPasswordHashCost again. The program never calls it and
// reads no setting of its own for the cost, so what it stores always costs
// kPasswordHashCost.
void UseCheapestPasswordHashForTests(bool cheapest);
