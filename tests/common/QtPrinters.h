#pragma once

// Lets GoogleTest print Qt values in assertions and messages.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
inline std::ostream& operator<<(std::ostream& os, const QStringList& l) {
    return os << "[" << l.join(", ").toStdString() << "]";
}
inline std::ostream& operator<<(std::ostream& os, const QDate& d) { return os << d.toString(Qt::ISODate).toStdString(); }
inline std::ostream& operator<<(std::ostream& os, const QTime& t) { return os << t.toString("HH:mm:ss").toStdString(); }
inline std::ostream& operator<<(std::ostream& os, const QVariant& v) { return os << v.toString().toStdString(); }
