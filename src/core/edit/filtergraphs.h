#pragma once

#include "editoptions.h"
#include "merge/transitiontable.h"
#include "text/fontcatalogue.h"

#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

// The filter graphs of the edit options and what they are made from: pure functions of the
// options, the picture and the times, shared by the chain of passes and the single encode.

// The overlay that lays the bottom picture over the video.
QString BottomPictureOverlay();

// Where the video goes on the background picture: the canvas (the picture's own size, made
// even, or the video's), the video's shrunken size and its place on the canvas.
struct BackgroundLayout
{
    QSize canvas;
    QSize picture;
    QPoint at;
};
// From the options, the video's size as shown and the background picture's size (empty when
// not known).
BackgroundLayout BackgroundLayoutOf(const EditOptions& options, QSize picture,
                                    QSize backgroundPicture);
// The video shrunk and laid on the canvas labelled `canvas`, following the video's label; the
// shrunk picture is labelled `shrunk` on the way, the result is unlabelled.
QString BackgroundOverlayGraph(const BackgroundLayout& layout, const QString& canvas,
                               const QString& shrunk);
// The watermark laid over the picture at a place (an overlay's x=…:y=…), following the two
// labels; an animated one ends with the video.
QString WatermarkOverlay(const QString& place, bool animated);
// The mosaic's and the crop's areas as typed.
QRectF MosaicAreaOf(const EditOptions& options);
QRectF CropAreaTyped(const EditOptions& options);
// The crop of an area of the picture: H.264 takes only even sides, so an odd side loses its
// last row or column.
struct CropArea
{
    QSize size;
    QString filter;
};
CropArea CropAreaOf(const QRectF& area);
// A frame rate for a filter: the given one, or 25 when the tool named none.
QString RateOrDefault(const QString& rate);
// The added sound mixed under the video's own, each branch given as its input label with the
// filters it takes first ("[0:a]atempo=2,"); the result is labelled [a].
QString SoundMixGraph(const QString& own, const QString& added);
// The added song's level under the video's own sound ("volume=-10dB,"), as the options say.
QString SongLevelFilter(const EditOptions& options);

// The colour value (red in the lowest byte) as RRGGBB, upper case.
QString ColourHex(quint32 colour);
// The x expression of the scrolling text for a direction ("向左" or other) and a speed.
// frameOffset: the pictures of the whole output before the first one of this file.
QString ScrollExpression(const QString& direction, const QString& speed, qint64 frameOffset = 0);
// The scrolling text's filter, its text read from a file and drawn as typed.
QString DrawTextFilter(const EditOptions& options, const FontEntry& font, const QString& textFile,
                       qint64 frameOffset = 0);
// The song's own seek for a piece that starts later in the whole output ("" from the start).
QString SongSeek(double outputOffset);
// The picture rate after the frame-rate option (the source's rate otherwise).
QString OutputRateOf(const EditOptions& options, const QString& sourceRate);
// The pictures in so many seconds at a rate as a filter takes it ("25", "30000/1001"); 25 a
// second when the rate is not known.
qint64 PicturesIn(double seconds, const QString& rate);
double PicturesPerSecond(const QString& rate);
// How much longer the output lasts than its input with the speed option (1 without it).
double SpeedFactorOf(const EditOptions& options);
// The time offsets of a piece of a longer video, on the timeline before the speed change (the
// steps up to it) and after it.
double OffsetBeforeSpeed(const EditOptions& options, double outputOffset);
// Whether the fade in (its first 90 pictures) is still to come at a time.
bool FadeInShows(double secondsOffset, const QString& rate);
// Whether a rectangle lies in the picture: not empty, and an edge on the picture's edge is
// inside.
bool RectangleInside(const QRectF& area, QSize picture);
// The blurred border's graph, from the labels of the background's and the picture's input;
// the graph's result is unlabelled.
QString BlurredBorderGraph(QSize size, double percent, const QString& background,
                           const QString& picture);
// The mosaic's filter for a rectangle inside the picture.
QString DelogoFilter(const QRectF& area, QSize picture);
// A value put into a filter graph as one option value, escaped for both levels the tool reads
// (the option, then the graph), so that any character stands for itself.
QString FilterValue(const QString& value);

// The cross-fade of the random transition at a split of a picture of that length: two seconds
// (shorter where the first half is), ending at the split.
CrossFade RandomTransitionFade(double split, double length);
// The random transition's picture graph from two copies [a] and [b] of the picture, through
// [first] and [second], into `output`.
QString RandomTransitionGraph(const QString& a, const QString& b, const QString& first,
                              const QString& second, const QString& output, double split,
                              const CrossFade& fade, const QString& name, int fadeFrames);
// The split point of a length in whole seconds: half, made even.
int TransitionSplit(double seconds);

// Where and how the random transition of a video falls. It is drawn once per video (the same
// file always gets the same cross-fade and fade-in, so that a preview shows what the whole
// output shows) and placed at the middle of the whole video; a piece of it (a preview) gets
// the times of its own timeline.
struct TransitionPlace
{
    bool shows = false; // the picture has it (a piece may lie wholly before or after it)
    QString why;        // why it cannot be added; empty when it can, or when it does not show
    double split = 0;   // where the first half ends, in the picture's own timeline
    CrossFade fade;     // likewise
    QString name;
    int fadeFrames = 0; // the second half's fade in from black: 10, 12, … 20 pictures
};
// For the picture of `pictureSeconds` that the step finds; for a piece, `wholeSeconds` is the
// whole video's picture at that step and `offset` where the piece starts in it (both before the
// speed change). wholeSeconds 0: the picture is the whole video.
TransitionPlace RandomTransitionPlace(const QString& source, double pictureSeconds,
                                      double wholeSeconds = 0, double offset = 0);
// The fixed title: the text of its file, at its place, shown from–to seconds of the whole
// output (a preview's piece starts outputOffset seconds into it).
QString FixedTextFilter(const EditOptions& options, const FontEntry& font, const QString& textFile,
                        double outputOffset);
