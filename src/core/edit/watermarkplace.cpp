/*
 * Turns the watermark settings into a placement and works out where the logo lands. It can give
 * that spot as the overlay filter's x/y expressions, which the tool works out for each video, or
 * as pixel points when the picture and logo sizes are known. SidesOf maps the anchor's place in
 * WatermarkAnchors() to a start, end or centre side on each axis. Axis builds the expression for
 * that side, AxisAt the matching pixel, and AxisValue turns a pixel back into a left/top value.
 * LogoPlaceOn pulls a logo that would overrun the right or bottom edge back inside, and the
 * LogoSize functions scale the logo to a share of the picture's width.
 */
#include "watermarkplace.h"

#include <QCoreApplication>

#include "editcontrols.h"
#include "editoptions.h"
#include "tool/textops.h"

#include <algorithm>
#include <cmath>

using namespace EditControl;

namespace {

// Along one axis: the margin counts from the left/top (Start) or from the right/bottom (End), or
// the logo is centred and the margin is ignored.
enum class Side { Start, End, Centre };

struct Sides
{
    Side horizontal;
    Side vertical;
};

// Goes by the anchor's place in WatermarkAnchors(), so reordering that list changes the corners.
// Index 0, index 1 and an anchor not in the list (-1) all fall to the default start/start.
Sides SidesOf(const QString& anchor)
{
    const int index = WatermarkAnchors().indexOf(anchor);
    switch (index) {
    case 2:
        return {Side::End, Side::Start};
    case 3:
        return {Side::Start, Side::End};
    case 4:
        return {Side::End, Side::End};
    case 5:
        return {Side::Centre, Side::Centre};
    default:
        return {Side::Start, Side::Start};
    }
}

// Only entries after the first count as anchored. The first entry and an empty or unknown anchor
// (-1) mean raw pixel left/top.
bool Anchored(const WatermarkPlacement& placement)
{
    return WatermarkAnchors().indexOf(placement.anchor) > 0;
}

// The margin as the tool's expression: pixels, or a share of the main picture's side.
QString MarginText(double value, bool percent, const QString& side)
{
    // Pixels are rounded to the nearest whole number. A percent becomes an expression, e.g. 5 on
    // main_w gives "main_w*5/100".
    if (!percent)
        return QString::number(static_cast<long>(std::lround(value)));
    return QStringLiteral("%1*%2/100").arg(side, NumberText(value));
}

QString Axis(Side side, double value, bool percent, const QString& main, const QString& logo)
{
    const QString margin = MarginText(value, percent, main);
    switch (side) {
    case Side::Start:
        return margin;
    case Side::End:
        // E.g. "main_w-overlay_w-(20)" puts the logo's right edge 20 pixels from the picture's
        // right. The brackets matter because a percent margin is itself an expression.
        return QStringLiteral("%1-%2-(%3)").arg(main, logo, margin);
    case Side::Centre:
        return QStringLiteral("(%1-%2)/2").arg(main, logo);
    }
    // Reached only for a value outside the enum.
    return margin;
}

int AxisAt(Side side, double value, bool percent, int main, int logo)
{
    // Mirrors Axis with numbers. E.g. End, 5%, main 1920, logo 200: the margin is 96, so
    // 1920-200-96 = 1624.
    const double margin = percent ? main * value / 100.0 : value;
    switch (side) {
    case Side::Start:
        return static_cast<int>(std::lround(margin));
    case Side::End:
        return static_cast<int>(std::lround(main - logo - margin));
    case Side::Centre:
        // Integer division truncates, e.g. (1921-200)/2 = 860.
        return (main - logo) / 2;
    }
    return 0;
}

double AxisValue(Side side, double current, int at, bool percent, int main, int logo)
{
    // A centred logo stays centred, whatever its values say.
    if (side == Side::Centre)
        return current;
    // Inverts AxisAt. E.g. End, at 1624, main 1920, logo 200 gives a margin of 96; in percent that
    // is round(96*1000/1920)/10 = 5.0.
    const double margin = side == Side::End ? main - logo - at : at;
    if (!percent)
        return margin;
    // Tenths of a percent: finer than a pixel on any picture of a sensible size.
    return main > 0 ? std::round(margin * 1000.0 / main) / 10.0 : 0;
}

} // namespace

const QStringList& WatermarkAnchors()
{
    // QT_TRANSLATE_NOOP only marks the strings. The list holds, and callers compare, the source
    // strings. SidesOf and Anchored depend on this order.
    static const QStringList anchors{QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "按左距顶距")),
                                     QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "左上角")),
                                     QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "右上角")),
                                     QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "左下角")),
                                     QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "右下角")),
                                     QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "居中"))};
    return anchors;
}

const QStringList& WatermarkMarginUnits()
{
    // Entry 1 is the percent unit, as WatermarkPlacementOf compares it.
    static const QStringList units{QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "像素")),
                                   QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "画面%"))};
    return units;
}

WatermarkPlacement WatermarkPlacementOf(const EditOptions& options)
{
    WatermarkPlacement placement;
    placement.anchor = options.value(kWatermarkAnchor);
    // Unanchored left/top stay pixels even when the unit setting says percent.
    placement.percent = Anchored(placement) &&
                        options.value(kWatermarkMarginUnit) == WatermarkMarginUnits().value(1);
    placement.left = options.number(kWatermarkLeft);
    placement.top = options.number(kWatermarkTop);
    return placement;
}

QString OverlayPlace(const WatermarkPlacement& placement)
{
    // Unanchored values are truncated toward zero, e.g. 12.7 gives 12; PlacedAt truncates the same
    // way.
    if (!Anchored(placement)) {
        return QStringLiteral("x=%1:y=%2")
            .arg(static_cast<long>(placement.left))
            .arg(static_cast<long>(placement.top));
    }
    const Sides sides = SidesOf(placement.anchor);
    // E.g. bottom-right with pixel margins 20 and 10 gives
    // "x=main_w-overlay_w-(20):y=main_h-overlay_h-(10)".
    return QStringLiteral("x=%1:y=%2")
        .arg(Axis(sides.horizontal, placement.left, placement.percent, QStringLiteral("main_w"),
                  QStringLiteral("overlay_w")),
             Axis(sides.vertical, placement.top, placement.percent, QStringLiteral("main_h"),
                  QStringLiteral("overlay_h")));
}

// Follows the same cases as OverlayPlace, but with the sizes given as numbers.
QPoint PlacedAt(const WatermarkPlacement& placement, QSize picture, QSize logo)
{
    if (!Anchored(placement))
        return QPoint(static_cast<int>(placement.left), static_cast<int>(placement.top));
    const Sides sides = SidesOf(placement.anchor);
    return QPoint(
        AxisAt(sides.horizontal, placement.left, placement.percent, picture.width(), logo.width()),
        AxisAt(sides.vertical, placement.top, placement.percent, picture.height(), logo.height()));
}

// An unanchored point is returned as it is. On an anchored axis AxisValue turns it back into a
// margin, and a centred axis keeps its current value.
QPointF ValuesPlacing(const WatermarkPlacement& placement, QPoint at, QSize picture, QSize logo)
{
    if (!Anchored(placement))
        return QPointF(at);
    const Sides sides = SidesOf(placement.anchor);
    return QPointF(AxisValue(sides.horizontal, placement.left, at.x(), placement.percent,
                             picture.width(), logo.width()),
                   AxisValue(sides.vertical, placement.top, at.y(), placement.percent,
                             picture.height(), logo.height()));
}

LogoPlace LogoPlaceOn(const WatermarkPlacement& placement, QSize picture, QSize logo)
{
    // Starts from the symbolic expression with an empty note. Unknown sizes therefore keep the
    // tool's own calculation for each video.
    LogoPlace place{OverlayPlace(placement), {}};
    if (picture.isEmpty() || logo.isEmpty())
        return place;
    const QPoint at = PlacedAt(placement, picture, logo);
    QPoint inside = at;
    // Only right and bottom overruns move. A logo larger than the picture goes to 0. E.g. picture
    // 1280×720 and logo 200×100 at 1624,960 give inside = 1080,620.
    if (at.x() + logo.width() > picture.width())
        inside.setX(std::max(0, picture.width() - logo.width()));
    if (at.y() + logo.height() > picture.height())
        inside.setY(std::max(0, picture.height() - logo.height()));
    if (inside == at)
        return place;
    // Fixed pixels for this picture replace the expression, and the note gives both positions.
    place.overlay = QStringLiteral("x=%1:y=%2").arg(inside.x()).arg(inside.y());
    place.note = QCoreApplication::translate(
                     "EditJob", "水印超出画面（画面 %1×%2，水印 %3×%4 放在 %5,%6），已移到 %7,%8")
                     .arg(picture.width())
                     .arg(picture.height())
                     .arg(logo.width())
                     .arg(logo.height())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(inside.x())
                     .arg(inside.y());
    return place;
}

double LogoShareOf(const QString& scale)
{
    // Every '%' is stripped before parsing, so "20%" gives 20. Unparseable text (NaN) or a value
    // of 0 or below gives 0, which means the logo's own size.
    const double share = ParseNumber(QString(scale).remove(u'%'));
    return std::isnan(share) || share <= 0 ? 0 : share;
}

QSize LogoSizeOn(const EditOptions& options, QSize picture, QSize logo)
{
    const double share = LogoShareOf(options.value(kWatermarkScale));
    if (share <= 0 || picture.isEmpty() || logo.isEmpty())
        return logo;
    // E.g. a 1920-wide picture at 20 gives width 384. A 500×250 logo then gets height
    // round(250*384/500) = 192. Each side is at least 1 pixel.
    const int width = std::max(1, static_cast<int>(std::lround(picture.width() * share / 100)));
    const int height =
        std::max(1, static_cast<int>(std::lround(double(logo.height()) * width / logo.width())));
    return QSize(width, height);
}

QString LogoScaleFilter(QSize logo, QSize sized)
{
    // No filter when the size is unchanged or unknown.
    if (sized == logo || sized.isEmpty())
        return {};
    return QStringLiteral("scale=%1:%2").arg(sized.width()).arg(sized.height());
}

QString LogoSizeNote(const EditOptions& options, QSize logo)
{
    // Speaks only when a share was asked but the logo's size is empty, the same case in which
    // LogoSizeOn hands back the logo's own size.
    if (LogoShareOf(options.value(kWatermarkScale)) <= 0 || !logo.isEmpty())
        return {};
    return QCoreApplication::translate("EditJob", "无法读取水印图片的尺寸，水印按原图大小添加");
}
