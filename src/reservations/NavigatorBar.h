#pragma once

// The navigator bar of a record cursor: first, previous, next and last
// buttons around a caption ("Reservation Records").

#include <QFrame>

class QLabel;
class QPushButton;

namespace dalvoria::reservations {

class NavigatorBar : public QFrame {
    Q_OBJECT
public:
    explicit NavigatorBar(const QString& caption, QWidget* parent = nullptr);

    QPushButton* bFirst;
    QPushButton* bPrevious;
    QPushButton* bNext;
    QPushButton* bLast;
    QLabel* caption;

signals:
    void first();
    void previous();
    void next();
    void last();
};

} // namespace dalvoria::reservations
