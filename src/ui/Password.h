#pragma once

// Employee passwords (Employee.eWord). A password is typed in upper case (the
// login and employee windows upper-case every typed letter; normalised()
// makes pasted text alike, and drops outer blanks, for both) and stored as a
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
    // A password box's text as both windows use it: leading and trailing
    // blanks removed, every letter upper-cased (pasted text too). A box of
    // blanks holds no password.
    static QString normalised(const QString& boxText);
    // The stored form of a password (callers pass normalised() text).
    // Throws std::runtime_error when libsodium cannot work (no memory).
    static QString hash(const QString& typed);
    // A stored value in hash form, which an upper-case typed password of
    // at most 20 characters cannot be.
    static bool isHash(const QString& stored);
    // The login's rule: accepted when eWord is empty and typed is empty, or
    // eWord is a hash of typed, or eWord is plain text equal to typed.
    // typed is the box's text with leading and trailing blanks removed.
    static bool accepts(const QVariant& eWord, const QString& typed);
    // The login's check of a password box's text: accepts() of its
    // normalised() text; failing that, a hash that an earlier employee
    // window made of the text as it was pasted (lower case, outer blanks) is
    // still taken, and *remake is set: the stored form should become the
    // hash of the normalised text.
    static bool acceptsBox(const QVariant& eWord, const QString& boxText, bool* remake = nullptr);
    // True for plain text and for hashes made with weaker limits than
    // today's; false for an empty eWord (there is nothing to rehash).
    static bool needsRehash(const QVariant& eWord);
};

// Removes leading and trailing blanks (spaces only), as the login compares
// names and passwords.
QString trimBlanks(const QString& s);

// A login name as the login window compares it and the employee window
// stores it: outer blanks removed, upper case. The login matches it against
// eLogin without regard to case, so names stored otherwise still match.
QString normalisedLogin(const QString& boxText);

} // namespace dalvoria::ui
