#pragma once

// Employee passwords (Employee.eWord). A password is typed in upper case (the
// login and employee windows upper-case every typed letter) and stored as a
// libsodium Argon2id string with interactive limits: "$argon2id$v=19$...".
// An eWord that does not start with "$argon2id$" is plain text from an
// older database; it still logs in, and is replaced by a hash after a
// successful login (needsRehash). An empty eWord means "no password".
// Nothing here ever logs a password or a hash.

#include <QString>
#include <QVariant>

namespace dalvoria::ui {

class Password {
public:
    // The stored form of a typed password (typed as given: callers pass the
    // upper-case text the boxes hold). Throws std::runtime_error when
    // libsodium cannot work (no memory).
    static QString hash(const QString& typed);
    // A stored value in hash form, which an upper-case typed password of
    // at most 20 characters cannot be.
    static bool isHash(const QString& stored);
    // The login's rule: accepted when eWord is empty and typed is empty, or
    // eWord is a hash of typed, or eWord is plain text equal to typed.
    // typed is the box's text with leading and trailing blanks removed.
    static bool accepts(const QVariant& eWord, const QString& typed);
    // True for plain text and for hashes made with weaker limits than
    // today's; false for an empty eWord (there is nothing to rehash).
    static bool needsRehash(const QVariant& eWord);
};

// Removes leading and trailing blanks (spaces only), as the login compares
// names and passwords.
QString trimBlanks(const QString& s);

} // namespace dalvoria::ui
