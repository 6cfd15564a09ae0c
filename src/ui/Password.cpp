/*
 * Hashes and checks employee passwords with libsodium's Argon2id. acceptsBox() normalises the
 * box's text and hands it to accepts(), which picks the comparison by the stored value: empty,
 * hash or plain text. needsRehash() and the remake flag only tell the caller that a new hash()
 * should be stored; nothing is written here.
 */
#include "Password.h"

#include <sodium.h>
#include <stdexcept>

namespace dalvoria::ui {

namespace {

constexpr char hashPrefix[] = "$argon2id$";

void ensureSodium() {
    // The static runs sodium_init() once; it returns 1 when the library was already started, so
    // only a negative result is a failure.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("The password library could not be started.");
}

} // namespace

QString Password::normalised(const QString& boxText) {
    return trimBlanks(boxText).toUpper();
}

QString Password::hash(const QString& typed) {
    ensureSodium();
    const QByteArray pw = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Not enough memory to store the password.");
    // The result is zero-terminated ASCII that carries its own salt and limits, so checking it
    // needs no other stored value.
    return QString::fromLatin1(out);
}

bool Password::isHash(const QString& stored) {
    return stored.startsWith(hashPrefix);
}

bool Password::accepts(const QVariant& eWord, const QString& typed) {
    const QString stored = eWord.isNull() ? QString() : eWord.toString();
    if (stored.isEmpty())
        return typed.isEmpty();
    if (isHash(stored)) {
        ensureSodium();
        const QByteArray h = stored.toLatin1();
        const QByteArray pw = typed.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
    }
    return stored == typed;
}

bool Password::acceptsBox(const QVariant& eWord, const QString& boxText, bool* remake) {
    if (remake)
        *remake = false;
    const QString typed = normalised(boxText);
    if (accepts(eWord, typed))
        return true;
    const QString stored = eWord.isNull() ? QString() : eWord.toString();
    if (!isHash(stored))
        return false;
    // For a box holding " Abc " the normalised text is "ABC"; the hash may instead match " Abc "
    // or "Abc", tried in that order.
    for (const QString& asPasted : {boxText, trimBlanks(boxText)}) {
        if (asPasted != typed && !asPasted.isEmpty() && accepts(eWord, asPasted)) {
            if (remake)
                *remake = true;
            return true;
        }
    }
    return false;
}

bool Password::needsRehash(const QVariant& eWord) {
    const QString stored = eWord.isNull() ? QString() : eWord.toString();
    if (stored.isEmpty())
        return false;
    if (!isHash(stored))
        return true;
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    // Nonzero for limits that differ in either direction, and for a string libsodium cannot parse.
    return crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    // In a text of blanks only, b moves up to e and the result is empty.
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.mid(b, e - b);
}

QString normalisedLogin(const QString& boxText) {
    return trimBlanks(boxText).toUpper();
}

} // namespace dalvoria::ui
