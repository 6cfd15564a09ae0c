/*
 * Draws the program's pictures with QPainter from plain shapes and a small shared palette.
 * picture() prepares a transparent square pixmap, scales the painter so that 100 units span it,
 * and hands it to the one drawing function for the requested value; pictureIcon() repeats this for
 * several sizes. The drawing functions rely on that scaling and set their own pens and brushes.
 * Later shapes cover earlier ones, so the order of the calls is part of each picture.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace dalvoria::app {

namespace {

const QColor teal(0, 96, 96);
const QColor sand(236, 200, 120);
const QColor coral(222, 98, 72);
const QColor sky(120, 186, 222);
const QColor ink(40, 48, 56);
const QColor paper(250, 248, 240);

// Every picture is drawn on a 100 x 100 canvas and scaled.
void drawProgram(QPainter& p) {
    p.setBrush(sky);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 4, 92, 92));
    p.setBrush(sand);
    p.drawEllipse(QRectF(30, 18, 40, 40)); // the sun
    p.setBrush(teal);
    QPainterPath sea;
    sea.moveTo(4, 60);
    // Each step is a curve 23 wide that starts and ends at y 60, with its control point at 52 or
    // 66 in turn, giving a crest and then a trough. For i = 0 the control point is (15.5, 52) and
    // the end (27, 60). The last curve runs to x 119, beyond the disc, and is cut off below.
    for (int i = 0; i <= 4; ++i)
        sea.quadTo(4 + i * 23 + 11.5, 52 + (i % 2) * 14, 4 + (i + 1) * 23, 60);
    sea.lineTo(96, 100);
    sea.lineTo(4, 100);
    sea.closeSubpath();
    QPainterPath disc;
    // Must be the same ellipse as the sky, so that the sea ends exactly at its rim.
    disc.addEllipse(QRectF(4, 4, 92, 92));
    p.drawPath(sea.intersected(disc));
    p.setPen(QPen(paper, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 72), QPointF(44, 72));
    p.drawLine(QPointF(56, 82), QPointF(76, 82));
}

void drawAgency(QPainter& p) { // a shop front with an awning
    p.setPen(QPen(ink, 3));
    p.setBrush(paper);
    p.drawRect(QRectF(14, 40, 72, 50));
    // Six stripes of 13.3 span x 10 to 89.8, so the awning overhangs the front, which spans 14 to
    // 86, on both sides.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? paper : coral);
        QPainterPath stripe;
        stripe.moveTo(10 + i * 13.3, 22);
        stripe.lineTo(10 + (i + 1) * 13.3, 22);
        stripe.lineTo(10 + (i + 1) * 13.3, 40);
        // The negative sweep runs clockwise from the right end through the bottom at y 47 to the
        // left end, which gives the scalloped edge.
        stripe.arcTo(QRectF(10 + i * 13.3, 33, 13.3, 14), 0, -180);
        stripe.closeSubpath();
        p.drawPath(stripe);
    }
    p.setBrush(sky);
    p.drawRect(QRectF(22, 52, 26, 22));
    p.setBrush(teal);
    p.drawRect(QRectF(56, 52, 20, 38));
}

void drawCategory(QPainter& p) { // three stacked tags
    const QColor colours[] = {sand, sky, coral};
    for (int i = 0; i < 3; ++i) {
        QPainterPath tag;
        // The tops lie at 16, 38 and 60. Each tag is 30 high, so it covers the lowest 8 units of
        // the one before.
        const double y = 16 + i * 22;
        tag.moveTo(30, y);
        tag.lineTo(88, y);
        tag.lineTo(88, y + 30);
        tag.lineTo(30, y + 30);
        tag.lineTo(12, y + 15);
        tag.closeSubpath();
        p.setPen(QPen(ink, 3));
        p.setBrush(colours[i]);
        p.drawPath(tag);
        p.setBrush(paper);
        p.drawEllipse(QPointF(28, y + 15), 4, 4);
    }
}

void drawEmployee(QPainter& p) { // a person with a name badge
    p.setPen(QPen(ink, 3));
    p.setBrush(sand);
    p.drawEllipse(QRectF(32, 10, 36, 38));
    p.setBrush(teal);
    QPainterPath body;
    body.moveTo(14, 94);
    body.cubicTo(14, 60, 30, 52, 50, 52);
    // Mirrors the curve before it about x 50 (14 and 86, 30 and 70); change both together to keep
    // the shoulders even.
    body.cubicTo(70, 52, 86, 60, 86, 94);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(paper);
    p.drawRect(QRectF(56, 66, 18, 12));
}

void drawHotel(QPainter& p) { // a tall building with lit windows
    p.setPen(QPen(ink, 3));
    p.setBrush(paper);
    p.drawRect(QRectF(24, 10, 52, 82));
    p.setBrush(sand);
    // Columns start at x 31, 45 and 59 and rows at y 18 to 66, so the lowest windows end at 73,
    // above the door at 78.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(31 + col * 14, 18 + row * 12, 9, 7));
    p.setBrush(coral);
    p.drawRect(QRectF(42, 78, 16, 14));
    p.setPen(QPen(teal, 4));
    p.drawLine(QPointF(8, 92), QPointF(92, 92));
}

void drawTour(QPainter& p) { // a sightseeing bus
    p.setPen(QPen(ink, 3));
    p.setBrush(sand);
    p.drawRoundedRect(QRectF(6, 26, 88, 50), 10, 10);
    p.setBrush(sky);
    // The side windows start at x 14, 31, 48 and 65; the last ends at 77, leaving room for the
    // taller front window at 82.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(14 + i * 17, 34, 12, 16));
    p.drawRect(QRectF(82, 34, 8, 24));
    p.setBrush(coral);
    p.drawRect(QRectF(6, 58, 88, 6));
    p.setBrush(ink);
    p.drawEllipse(QPointF(26, 78), 9, 9);
    p.drawEllipse(QPointF(74, 78), 9, 9);
    p.setBrush(paper);
    p.drawEllipse(QPointF(26, 78), 3, 3);
    p.drawEllipse(QPointF(74, 78), 3, 3);
}

void drawReservations(QPainter& p) { // a ticket with a stub
    QPainterPath ticket;
    ticket.addRoundedRect(QRectF(8, 24, 84, 52), 6, 6);
    QPainterPath notches;
    notches.addEllipse(QPointF(66, 24), 6, 6);
    notches.addEllipse(QPointF(66, 76), 6, 6);
    p.setPen(QPen(ink, 3));
    p.setBrush(sand);
    // Subtracting the notches leaves real holes, so the background shows through and the outline
    // follows them. They sit on the ticket's edges at x 66, in line with the dashed tear line.
    p.drawPath(ticket.subtracted(notches));
    p.setPen(QPen(ink, 2, Qt::DashLine));
    p.drawLine(QPointF(66, 32), QPointF(66, 68));
    p.setPen(QPen(teal, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 40), QPointF(54, 40));
    p.drawLine(QPointF(18, 52), QPointF(46, 52));
    p.drawLine(QPointF(18, 64), QPointF(50, 64));
    p.setPen(QPen(coral, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(76, 42), QPointF(84, 58));
}

void drawPickups(QPainter& p) { // a map pin on a road
    p.setPen(QPen(ink, 3));
    p.setBrush(QColor(180, 180, 170));
    QPainterPath road;
    road.moveTo(6, 94);
    road.lineTo(40, 62);
    road.lineTo(60, 62);
    road.lineTo(94, 94);
    road.closeSubpath();
    p.drawPath(road);
    p.setPen(QPen(paper, 3, Qt::DashLine));
    p.drawLine(QPointF(50, 66), QPointF(50, 92));
    QPainterPath pin;
    pin.moveTo(50, 70);
    pin.cubicTo(30, 44, 26, 38, 26, 30);
    // Starts at the left end (26, 30), where the curve arrived, and sweeps clockwise over the top
    // to (74, 30), where the next curve begins.
    pin.arcTo(QRectF(26, 6, 48, 48), 180, -180);
    pin.cubicTo(74, 38, 70, 44, 50, 70);
    p.setPen(QPen(ink, 3));
    p.setBrush(coral);
    p.drawPath(pin);
    p.setBrush(paper);
    p.drawEllipse(QPointF(50, 30), 9, 9);
}

void drawHelp(QPainter& p) { // a question mark in a circle
    p.setPen(QPen(ink, 3));
    p.setBrush(sky);
    p.drawEllipse(QRectF(8, 8, 84, 84));
    QFont f("DejaVu Sans");
    // A pixel size counts in canvas units here and scales with the painter; a point size would
    // also depend on the screen's resolution.
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.setPen(paper);
    p.drawText(QRectF(8, 8, 84, 84), Qt::AlignCenter, "?");
}

} // namespace

QPixmap picture(Picture which, int size) {
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined, so it is cleared before painting begins.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // For size 16 the factor is 0.16, so a pen of width 3 comes out about half a pixel wide.
    p.scale(size / 100.0, size / 100.0);
    // There is no default: a Picture value without a case here would give an empty, transparent
    // pixmap.
    switch (which) {
    case Picture::Program:
        drawProgram(p);
        break;
    case Picture::Agency:
        drawAgency(p);
        break;
    case Picture::Category:
        drawCategory(p);
        break;
    case Picture::Employee:
        drawEmployee(p);
        break;
    case Picture::Hotel:
        drawHotel(p);
        break;
    case Picture::Tour:
        drawTour(p);
        break;
    case Picture::Reservations:
        drawReservations(p);
        break;
    case Picture::Pickups:
        drawPickups(p);
        break;
    case Picture::Help:
        drawHelp(p);
        break;
    }
    return pm;
}

QIcon pictureIcon(Picture which) {
    QIcon icon;
    // Each size is drawn afresh from the shapes, so small icons are not shrunken copies of a large
    // one.
    for (int s : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(picture(which, s));
    return icon;
}

} // namespace dalvoria::app
