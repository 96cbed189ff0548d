#include "filtergraphs.h"

#include "editcontrols.h"
#include "passfilters.h"
#include "tool/fileops.h"
#include "tool/textops.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cmath>

using namespace EditControl;

namespace {

QString Whole(double value)
{
    return QString::number(static_cast<qint64>(value));
}

// One side of the bounds test: a rectangle that ends on the picture's edge is inside.
bool Inside(double start, double length, int side)
{
    return start >= 0 && length > 0 && start + length <= side + 1e-7;
}

// The drawtext option that names the font.
QString FaceOption(const FontEntry& font)
{
    if (font.filePath.isEmpty())
        return QStringLiteral("font=") + FilterValue(QStringLiteral("Sans"));
    if (font.faceIndex == 0)
        return QStringLiteral("fontfile=") + FilterValue(font.filePath);
    // A later face of a collection is found by its name.
    return QStringLiteral("font=") + FilterValue(font.faceName);
}

} // namespace

QString ColourHex(quint32 colour)
{
    const auto part = [colour](int shift) {
        return QStringLiteral("%1")
            .arg((colour >> shift) & 0xFF, 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    return part(0) + part(8) + part(16);
}

QString ScrollExpression(const QString& direction, const QString& speed, qint64 frameOffset)
{
    const QString frame =
        frameOffset == 0 ? QStringLiteral("n") : QStringLiteral("(n+%1)").arg(frameOffset);
    if (direction == u"向左")
        return QStringLiteral("x=(w-mod(%1*%2\\,w+tw))").arg(speed, frame);
    return QStringLiteral("x=(mod(%1*%2\\,w+tw)-tw)").arg(speed, frame);
}

double PicturesPerSecond(const QString& rate)
{
    const double numerator = ParseNumber(rate.section(u'/', 0, 0));
    const double denominator = rate.contains(u'/') ? ParseNumber(rate.section(u'/', 1)) : 1;
    return numerator > 0 && denominator > 0 ? numerator / denominator : 25;
}

qint64 PicturesIn(double seconds, const QString& rate)
{
    return static_cast<qint64>(std::llround(seconds * PicturesPerSecond(rate)));
}

QString SongSeek(double outputOffset)
{
    return outputOffset > 0 ? QStringLiteral("-ss ") + NumberText(outputOffset) : QString();
}

QString OutputRateOf(const EditOptions& options, const QString& sourceRate)
{
    return options.isTicked(kFrameRateBox) ? options.value(kFrameRate) : sourceRate;
}

double SpeedFactorOf(const EditOptions& options)
{
    const double factor =
        options.isTicked(kSpeedBox) ? ParseNumber(options.value(kSpeedFactor)) : 1.0;
    return factor > 0 ? factor : 1.0;
}

double OffsetBeforeSpeed(const EditOptions& options, double outputOffset)
{
    return outputOffset / SpeedFactorOf(options);
}

bool FadeInShows(double secondsOffset, const QString& rate)
{
    return PicturesIn(secondsOffset, rate) < 90;
}

QString FilterValue(const QString& value)
{
    const auto escape = [](const QString& text, const QString& special) {
        QString escaped;
        for (const QChar c : text) {
            if (special.contains(c))
                escaped += u'\\';
            escaped += c;
        }
        return escaped;
    };
    // First as an option value, then as a part of the graph.
    return escape(escape(value, QStringLiteral("\\':")), QStringLiteral("\\'[],;"));
}

QString DrawTextFilter(const EditOptions& options, const FontEntry& font, const QString& textFile,
                       qint64 frameOffset)
{
    const auto number = [&options](const QString& control) {
        return NumberText(options.number(control));
    };
    const QString face = FaceOption(font);
    return QStringLiteral("drawtext=%1: textfile=%2: expansion=none: y=h-line_h-%3:%4:fontsize=%5:"
                          "fontcolor=#%6:shadowy=%7")
        .arg(face, FilterValue(textFile), number(kSubtitleBottom),
             ScrollExpression(options.value(kSubtitleDirection), number(kSubtitleSpeed),
                              frameOffset),
             number(kSubtitleSize),
             ColourHex(static_cast<quint32>(options.value(kSubtitleColour).toLongLong())),
             number(kSubtitleShadow));
}

bool RectangleInside(const QRectF& area, QSize picture)
{
    return Inside(area.x(), area.width(), picture.width()) &&
           Inside(area.y(), area.height(), picture.height());
}

QString DelogoFilter(const QRectF& area, QSize picture)
{
    // The filter blends the rectangle's border with the pixels around it and refuses a
    // rectangle that touches the picture's edge: it is kept one pixel inside.
    const int left = std::max(1, static_cast<int>(area.x()));
    const int top = std::max(1, static_cast<int>(area.y()));
    const int right = std::min(static_cast<int>(area.x() + area.width()), picture.width() - 1);
    const int bottom = std::min(static_cast<int>(area.y() + area.height()), picture.height() - 1);
    return QStringLiteral("delogo=x=%1:y=%2:w=%3:h=%4:show=0")
        .arg(left)
        .arg(top)
        .arg(std::max(1, right - left))
        .arg(std::max(1, bottom - top));
}

QString FixedTextFilter(const EditOptions& options, const FontEntry& font, const QString& textFile,
                        double outputOffset)
{
    // Margins of a share of the picture, so the title sits alike on every size.
    static const QStringList xs{"(w-text_w)/2", "w*0.04", "w-text_w-w*0.04", "(w-text_w)/2",
                                "(w-text_w)/2", "w*0.04", "w-text_w-w*0.04"};
    static const QStringList ys{"h*0.05",         "h*0.05",          "h*0.05",
                                "(h-text_h)/2",   "h-text_h-h*0.08", "h-text_h-h*0.08",
                                "h-text_h-h*0.08"};
    const qsizetype place = std::max<qsizetype>(
        0, EditOptions::ChoiceItems(kFixedTextPlace).indexOf(options.value(kFixedTextPlace)));
    const double from = std::max(0.0, options.number(kFixedTextFrom));
    const double to = options.number(kFixedTextTo);
    const QString now = QStringLiteral("t+") + NumberText(outputOffset);
    const QString shown =
        to > 0 ? QStringLiteral("between(%1,%2,%3)").arg(now, NumberText(from), NumberText(to))
               : QStringLiteral("gte(%1,%2)").arg(now, NumberText(from));
    return QStringLiteral("drawtext=%1:textfile=%2:expansion=none:fontsize=%3:fontcolor=#%4:"
                          "borderw=2:bordercolor=black@0.6:x=%5:y=%6:enable=%7")
        .arg(FaceOption(font), FilterValue(textFile),
             NumberText(std::max(1.0, options.number(kFixedTextSize))),
             ColourHex(static_cast<quint32>(options.value(kFixedTextColour).toLongLong())),
             xs.value(place), ys.value(place), FilterValue(shown));
}

QString SongLevelFilter(const EditOptions& options)
{
    // Typed values were checked at the start; a text that is none keeps the old level.
    const double level = ParseNumber(options.value(kSongLevel));
    return QStringLiteral("volume=%1dB,").arg(NumberText(std::isnan(level) ? -10 : level));
}

QString SoundMixGraph(const QString& own, const QString& added)
{
    // Both at one sample format and in stereo; the own sound keeps its level (no halving by
    // the number of inputs) and sets the length.
    return own + QStringLiteral("aformat=sample_fmts=fltp:channel_layouts=stereo[a1];") + added +
           QStringLiteral("aformat=sample_fmts=fltp:channel_layouts=stereo[a2];[a1][a2]amix="
                          "inputs=2:duration=first:dropout_transition=0:normalize=0[a]");
}

QRectF MosaicAreaOf(const EditOptions& options)
{
    return {options.number(kDelogoLeft), options.number(kDelogoTop), options.number(kDelogoWidth),
            options.number(kDelogoHeight)};
}

QRectF CropAreaTyped(const EditOptions& options)
{
    return {options.number(kCropLeft), options.number(kCropTop), options.number(kCropWidth),
            options.number(kCropHeight)};
}

QString BottomPictureOverlay()
{
    // Flush with the bottom edge: every row of the picture shows.
    return QStringLiteral("overlay=0:main_h-overlay_h");
}

BackgroundLayout BackgroundLayoutOf(const EditOptions& options, QSize picture,
                                    QSize backgroundPicture)
{
    BackgroundLayout layout;
    layout.canvas = picture;
    if (options.value(kBackgroundCanvas) == u"背景图" && !backgroundPicture.isEmpty())
        layout.canvas =
            QSize(backgroundPicture.width() / 2 * 2, backgroundPicture.height() / 2 * 2);
    const double percent = options.number(kBackgroundPercent);
    // The shrunken picture keeps even sides, as H.264 wants them.
    layout.picture = QSize(static_cast<int>(picture.width() * percent / 100) / 2 * 2,
                           static_cast<int>(picture.height() * percent / 100) / 2 * 2);
    if (options.value(kBackgroundPlace) == u"居中") {
        layout.at = QPoint((layout.canvas.width() - layout.picture.width()) / 2,
                           (layout.canvas.height() - layout.picture.height()) / 2);
    } else {
        layout.at = QPoint(static_cast<int>(options.number(kBackgroundLeft)),
                           static_cast<int>(options.number(kBackgroundTop)));
    }
    return layout;
}

QString BackgroundOverlayGraph(const BackgroundLayout& layout, const QString& canvas,
                               const QString& shrunk)
{
    return QStringLiteral("scale=%1x%2[%3];[%4][%3]overlay=x=%5:y=%6")
        .arg(layout.picture.width())
        .arg(layout.picture.height())
        .arg(shrunk, canvas)
        .arg(layout.at.x())
        .arg(layout.at.y());
}

QString WatermarkOverlay(const QString& place, bool animated)
{
    return QStringLiteral("overlay=") + place +
           (animated ? QStringLiteral(":shortest=1") : QString());
}

CropArea CropAreaOf(const QRectF& area)
{
    const QSize size(std::max(2, static_cast<int>(area.width()) / 2 * 2),
                     std::max(2, static_cast<int>(area.height()) / 2 * 2));
    return {size, QStringLiteral("crop=%1:%2:%3:%4")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(Whole(area.x()), Whole(area.y()))};
}

QString RateOrDefault(const QString& rate)
{
    return rate.isEmpty() ? QStringLiteral("25") : rate;
}

QString BlurredBorderGraph(QSize size, double percent, const QString& background,
                           const QString& picture)
{
    const int shrunkWidth = static_cast<int>(size.width() * percent / 100);
    const int shrunkHeight = static_cast<int>(size.height() * percent / 100);
    return QStringLiteral("[%1]avgblur=sizeX=64:sizeY=0,scale=%2x%3[out1];[%4]scale=%5x%6[out2];"
                          "[out1][out2]overlay=x=%7:y=%8")
        .arg(background)
        .arg(size.width())
        .arg(size.height())
        .arg(picture)
        .arg(shrunkWidth)
        .arg(shrunkHeight)
        .arg(NumberText((size.width() - shrunkWidth) / 2.0),
             NumberText((size.height() - shrunkHeight) / 2.0));
}

int TransitionSplit(double seconds)
{
    int split = static_cast<int>(std::floor(seconds / 2));
    // Made even, unless that leaves the second half without a second of its own.
    if (split % 2 != 0 && split + 1 < seconds - 1)
        split += 1;
    return split;
}

TransitionPlace RandomTransitionPlace(const QString& source, double pictureSeconds,
                                      double wholeSeconds, double offset)
{
    TransitionPlace place;
    const bool piece = wholeSeconds > 0;
    const double whole = piece ? wholeSeconds : pictureSeconds;
    const int split = TransitionSplit(whole);
    if (split < 1) {
        if (!piece)
            place.why =
                QCoreApplication::translate("EditJob", "视频只有 %1 秒，太短，无法添加随机转场")
                    .arg(NumberText(whole));
        return place;
    }
    // Drawn from the file itself: the same video, the same transition, in every run.
    const QFileInfo file(source);
    // A hash that is the same on every machine and Qt version, so the same file gets the same
    // transition wherever it is edited.
    const QByteArray key = (ResolvedPath(source) + u'|' + QString::number(file.size())).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    QRandomGenerator draw(qFromBigEndian<quint32>(digest.constData()));
    const QList<Transition>& table = TransitionTable();
    place.name = table[draw.bounded(static_cast<int>(table.size()))].name;
    const int frames = draw.bounded(10, 21);
    place.fadeFrames = frames % 2 == 0 ? frames : frames + 1;
    place.fade = RandomTransitionFade(split, whole);
    place.split = split - offset;
    place.fade.offset -= offset;
    // A thousandth of a second is the rounding of the times, not a place.
    if (std::abs(place.fade.offset) < 0.001)
        place.fade.offset = 0;
    if (place.split <= 0 || place.fade.offset >= pictureSeconds)
        return place; // wholly after or wholly before it
    if (place.fade.offset < 0 || place.split > pictureSeconds + 0.001) {
        place.why = QCoreApplication::translate("EditJob", "预览片段只有转场的一部分");
        return place;
    }
    place.shows = true;
    return place;
}

CrossFade RandomTransitionFade(double split, double length)
{
    return CrossFadeOf(split, length, 2.0);
}

QString RandomTransitionGraph(const QString& a, const QString& b, const QString& first,
                              const QString& second, const QString& output, double split,
                              const CrossFade& fade, const QString& name, int fadeFrames)
{
    // The second half starts where the overlap starts, so that every picture after the
    // transition keeps its own time: the entry's sound, kept whole, stays in step, and the
    // length stays the entry's.
    return QStringLiteral("[%1]trim=end=%2,setpts=PTS-STARTPTS,settb=AVTB[%3];")
               .arg(a, FilterSeconds(split), first) +
           QStringLiteral("[%1]trim=start=%2,setpts=PTS-STARTPTS,%3,settb=AVTB[%4];")
               .arg(b, FilterSeconds(fade.offset), FadeInFilter(fadeFrames), second) +
           CrossFadeGraph(first, second, name, fade, output);
}
