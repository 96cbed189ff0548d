#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

class EditOptions;

// Where the watermark picture goes. By default its left and top are pixels of the picture (as
// settings have always stored them); with a corner or the centre chosen, they are margins from
// that corner, in pixels or in % of the picture, so one setting puts the logo in the same place
// on a 1080-wide and on a 720-wide video.
struct WatermarkPlacement
{
    QString anchor;       // one of WatermarkAnchors()
    bool percent = false; // margins in % of the picture's width and height
    double left = 0;      // the left box: left, or the margin from the anchored side
    double top = 0;       // the top box: top, or the margin from the anchored side
};

// "按左距顶距" first (the default), then the four corners and the centre.
const QStringList& WatermarkAnchors();
const QStringList& WatermarkMarginUnits();
WatermarkPlacement WatermarkPlacementOf(const EditOptions& options);

// The overlay filter's "x=…:y=…" for the placement, worked out by the tool for each video.
QString OverlayPlace(const WatermarkPlacement& placement);
// Where the logo's top-left corner lands on a picture, in video pixels.
QPoint PlacedAt(const WatermarkPlacement& placement, QSize picture, QSize logo);
// The left and top values that put the logo's top-left corner at a point.
QPointF ValuesPlacing(const WatermarkPlacement& placement, QPoint at, QSize picture, QSize logo);

// The overlay's "x=…:y=…" for a logo of this size on this picture: as placed, or, where it
// would stick out past the right or the bottom edge (a logo placed on a wider video of the same
// batch), pulled inside, with a note that says so. A logo placed partly above or left of the
// picture (negative values) is where the user put it. Unknown sizes: as placed.
struct LogoPlace
{
    QString overlay;
    QString note; // empty when the logo is where it was placed
};
LogoPlace LogoPlaceOn(const WatermarkPlacement& placement, QSize picture, QSize logo);

// The share of the picture's width a "水印大小" item ("20%") asks for; 0 for "原图大小".
double LogoShareOf(const QString& scale);
// The logo's size on a picture: its own, or scaled to the share of the picture's width that
// "水印大小" asks (its shape kept).
QSize LogoSizeOn(const EditOptions& options, QSize picture, QSize logo);
// What the log says when "水印大小" asks for a share but the logo's size could not be read (it
// is then laid on at its own pixels); empty otherwise.
QString LogoSizeNote(const EditOptions& options, QSize logo);
// The filter that makes the logo that size; empty when it keeps its own.
QString LogoScaleFilter(QSize logo, QSize sized);
