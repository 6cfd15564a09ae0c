#pragma once

// Wrong logins in a row, kept in the database (table LoginFailure) so that
// neither a restart nor another PC starts the count afresh. After
// freeRefusals refusals in a row for one typed login name, each further try
// waits: 1, 2, 4 ... up to longestWait seconds after the last refusal. Names
// that no employee has are counted alike, so that the table tells nobody
// which logins exist. A login that succeeds clears its count.

#include <QDateTime>
#include <QString>

namespace dalvoria::data::loginfailures {

inline constexpr int freeRefusals = 3;
inline constexpr int longestWait = 60; // seconds
// The table keeps at most this many names (the most recently refused), and
// forgets a name refused last more than a day ago.
inline constexpr int keptNames = 1000;

// The wait after refusals refusals in a row (0 below freeRefusals).
int waitAfter(int refusals);
// Seconds before login may be tried again at now (0: it may be tried now).
// Never more than longestWait, whatever another PC's clock wrote.
int secondsToWait(const QString& login, const QDateTime& now);
// Counts a refusal of login at now, in one write transaction.
void recordRefusal(const QString& login, const QDateTime& now);
// Forgets login's refusals.
void clearRefusals(const QString& login);
// The stored count of refusals in a row (0 when none).
int refusalsInARow(const QString& login);

} // namespace dalvoria::data::loginfailures
