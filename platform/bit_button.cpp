#include "platform/bit_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform {

namespace {

constexpr int pictureSize = 18;

void drawTick(QPainter& p)
{
    QPen pen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QPointF tick[] = {{3.5, 9.5}, {7.5, 13.5}, {14.5, 4.5}};
    p.drawPolyline(tick, 3);
}

void drawCross(QPainter& p)
{
    p.setPen(QPen(QColor(192, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
    p.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
}

// One arrow along a half circle around the picture's centre, with its head at the end.
void drawBentArrow(QPainter& p, int startAngle)
{
    const QRectF circle(3.5, 3.5, 11, 11);
    QPainterPath arc;
    arc.arcMoveTo(circle, startAngle);
    arc.arcTo(circle, startAngle, 140);
    p.strokePath(arc, QPen(QColor(0, 128, 0), 2, Qt::SolidLine, Qt::FlatCap));

    QPainterPath tip;
    tip.arcMoveTo(circle, startAngle + 150);
    const QPointF end = tip.currentPosition();
    const QPointF centre = circle.center();
    const QPointF radial = (end - centre) / 5.5;
    const QPointF tangent(-radial.y(), radial.x()); // points against the arc's direction
    QPolygonF head;
    head << end - tangent * 1.0 << end + radial * 3.0 + tangent * 3.0
         << end - radial * 3.0 + tangent * 3.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(head);
}

void drawDoor(QPainter& p)
{
    // Frame of the doorway, its dark opening and the leaf standing ajar towards the viewer.
    p.setPen(QColor(64, 32, 0));
    p.setBrush(QColor(32, 32, 32));
    p.drawRect(5, 2, 8, 14);
    QPolygon leaf;
    leaf << QPoint(5, 2) << QPoint(10, 4) << QPoint(10, 17) << QPoint(5, 16);
    p.setBrush(QColor(176, 112, 32));
    p.drawPolygon(leaf);
    p.setPen(QColor(255, 224, 0));
    p.drawPoint(9, 10);
    p.setPen(QColor(64, 32, 0));
    p.drawLine(2, 16, 15, 16);
}

} // namespace

BitButton::BitButton(Kind kind, QWidget* parent)
    : QPushButton(kindCaption(kind), parent), m_kind(kind)
{
    setIcon(QIcon(kindPicture(kind)));
    setIconSize(QSize(pictureSize, pictureSize));
    // Enter on a focused button presses it, as in a dialog.
    setAutoDefault(true);
    if (kind == Kind::Close)
        connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

QString BitButton::kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::Ok:
        return QStringLiteral("OK");
    case Kind::Abort:
        return QStringLiteral("Abbrechen");
    case Kind::Retry:
        return QStringLiteral("&Wiederholen");
    case Kind::Close:
        return QStringLiteral("S&chließen");
    }
    return {};
}

QPixmap BitButton::kindPicture(Kind kind)
{
    // Drawn straight on a transparent ground, which is what the olive background colour of the
    // classic pictures stands for.
    QPixmap picture(pictureSize, pictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Kind::Ok:
        drawTick(painter);
        break;
    case Kind::Abort:
        drawCross(painter);
        break;
    case Kind::Retry:
        drawBentArrow(painter, 20);
        drawBentArrow(painter, 200);
        break;
    case Kind::Close:
        painter.setRenderHint(QPainter::Antialiasing, false);
        drawDoor(painter);
        break;
    }
    return picture;
}

} // namespace platform
