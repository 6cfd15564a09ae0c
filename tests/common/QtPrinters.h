#pragma once

// Lets GoogleTest print Qt values in assertions and messages. Strings and
// byte arrays are containers to GoogleTest, which would print them element
// by element, so they get a PrintTo of their own; the rest print through
// operator<<. The one place these are defined: every test folder includes
// this header (TempDataDir.h and TestData.h do).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QStringList& l) {
    return os << "[" << l.join(", ").toStdString() << "]";
}
inline std::ostream& operator<<(std::ostream& os, const QDate& d) {
    return os << d.toString(Qt::ISODate).toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QTime& t) {
    return os << t.toString("HH:mm:ss").toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QDateTime& t) {
    return os << t.toString(Qt::ISODate).toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QVariant& v) {
    return os << v.toString().toStdString();
}

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "[";
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", " : "") << '"' << l[i].toStdString() << '"';
    *os << "]";
}
// Text (a program's output) as text, anything else (a digest) as hex.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    for (const char c : b)
        if ((unsigned char)c < 0x20 && c != '\n' && c != '\r' && c != '\t') {
            *os << "0x" << b.toHex().toStdString();
            return;
        }
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << d;
}
inline void PrintTo(const QTime& t, std::ostream* os) {
    *os << t;
}
inline void PrintTo(const QDateTime& t, std::ostream* os) {
    *os << t;
}
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << (v.isValid() ? v.typeName() : "invalid") << "(" << v.toString().toStdString() << ")";
}
