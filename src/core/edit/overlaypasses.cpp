#include "overlaypasses.h"

#include "subtitlefiles.h"

#include "editcontrols.h"
#include "editjob.h"
#include "passfilters.h"
#include "tool/fileops.h"
#include "tool/mediafacts.h"
#include "tool/textops.h"
#include "watermarkplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRectF>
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

// Whether the rectangle lies in the current picture; if not, the entry fails with the
// rectangle's description and the picture's size.
bool InsideOrFail(EditJob& job, const EditEntry& entry, const QRectF& rectangle,
                  const QString& described)
{
    if (RectangleInside(rectangle, QSize(entry.pictureWidth, entry.pictureHeight)))
        return true;
    job.FailWith(
        OutputFault::ExitCode,
        described +
            QStringLiteral("超出了画面 %1×%2").arg(entry.pictureWidth).arg(entry.pictureHeight));
    return false;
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

namespace {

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

bool FixedTextPass(EditJob& job, EditEntry& entry)
{
    const QString textFile = job.fixedTextFile(entry);
    if (!job.writeFixedText(textFile))
        return false;
    ToolCommand command =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vf "{filter}" -c:a copy -y "{out}")"));
    command.set(QStringLiteral("filter"),
                FixedTextFilter(job.options(), job.subtitleFont(), textFile, job.outputOffset()));
    return job.GuardedPass(entry, command);
}

bool SubtitlePass(EditJob& job, EditEntry& entry)
{
    // The text goes to the tool in a file and is drawn without expansion: every character the
    // user typed shows as typed, none can change the filter.
    const QString textFile =
        job.workFolder() + QString::number(entry.number) + QStringLiteral("subtitle.txt");
    QFile text(textFile);
    if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        text.write(job.options().value(kSubtitleText).toUtf8()) < 0) {
        job.FailWith(OutputFault::NoFile, QStringLiteral("无法写入字幕文字文件 ") + textFile);
        return false;
    }
    text.close();
    const QString filter = DrawTextFilter(
        job.options(), job.subtitleFont(), textFile,
        PicturesIn(job.outputOffset(), OutputRateOf(job.options(), entry.frameRate)));
    ToolCommand command =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vf "{filter}" -y "{out}")"));
    command.set(QStringLiteral("filter"), filter);
    return job.GuardedPass(entry, command);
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

bool AudioPass(EditJob& job, EditEntry& entry)
{
    // The sound is made on its own into a container of ours (any file the tool reads goes in,
    // whatever its name), losslessly, and then laid under the picture as it is: mixed in the
    // same run as a picture encode, the tool ends the mix early.
    const QString sound =
        job.workFolder() + QString::number(entry.number) + QStringLiteral("_sound.mka");
    ToolCommand make(QString{});
    // Without sound of its own (taken away, or never there) the new sound replaces it, as long
    // as the video (silence after a shorter one).
    if (job.options().isTicked(kMuteBox) || !entry.hasSound) {
        const double seconds =
            entry.currentSeconds >= 1 ? entry.currentSeconds : entry.sourceSeconds;
        make = ToolCommand(QStringLiteral(
            R"({opts} {seek} -i "{audio}" -vn -af apad -t {length} -c:a flac -y "{sound}")"));
        make.setOptions(QStringLiteral("opts"), job.options().GlobalToolOptions())
            .setOptions(QStringLiteral("seek"), SongSeek(job.outputOffset()))
            .set(QStringLiteral("length"), NumberText(seconds));
    } else {
        make = job.Pass(
            entry,
            QStringLiteral(
                R"({opts} -i "{in}" {seek} -i "{audio}" -filter_complex "{mix}" -map "[a]" -c:a flac -y "{sound}")"));
        make.setOptions(QStringLiteral("seek"), SongSeek(job.outputOffset()));
        make.set(QStringLiteral("mix"),
                 SoundMixGraph(QStringLiteral("[0:a]"),
                               QStringLiteral("[1:a]") + SongLevelFilter(job.options())));
    }
    make.set(QStringLiteral("audio"), job.options().value(kAudioFile))
        .set(QStringLiteral("sound"), sound);
    if (!job.RunChecked(make, sound, OutputExpectation{false, true, 0}))
        return false;
    ToolCommand join = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -i "{sound}" -map 0:v -map 1:a -c:v copy -c:a aac -y "{out}")"));
    join.set(QStringLiteral("sound"), sound);
    OutputExpectation expected = EditJob::Keeping(entry);
    expected.audio = true;
    return job.GuardedPass(entry, join, expected);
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

bool DelogoPass(EditJob& job, EditEntry& entry)
{
    const QRectF area = MosaicAreaOf(job.options());
    if (!InsideOrFail(job, entry, area,
                      QStringLiteral("去水印区域（左距 %1，顶距 %2，宽 %3，高 %4）")
                          .arg(NumberText(area.x()), NumberText(area.y()), NumberText(area.width()),
                               NumberText(area.height()))))
        return false;
    ToolCommand command = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -filter_complex "{filter}" -y "{out}")"));
    command.set(QStringLiteral("filter"),
                DelogoFilter(area, QSize(entry.pictureWidth, entry.pictureHeight)));
    return job.GuardedPass(entry, command);
}

bool WatermarkPass(EditJob& job, EditEntry& entry)
{
    const QString picture = job.options().value(kWatermarkFile);
    const QSize frame(entry.pictureWidth, entry.pictureHeight);
    const QSize sized = LogoSizeOn(job.options(), frame, job.WatermarkSize());
    const LogoPlace logo = LogoPlaceOn(WatermarkPlacementOf(job.options()), frame, sized);
    const QString& place = logo.overlay;
    if (!logo.note.isEmpty())
        job.Note(logo.note);
    if (const QString note = LogoSizeNote(job.options(), job.WatermarkSize()); !note.isEmpty())
        job.Note(note);
    // Scaled first where "水印大小" asks.
    const QString scale = LogoScaleFilter(job.WatermarkSize(), sized);
    const QString inputs = scale.isEmpty() ? QStringLiteral("[0:v][1:v]")
                                           : QStringLiteral("[1:v]%1[logo];[0:v][logo]").arg(scale);
    if (ExtensionOf(picture).toLower() == u".gif") {
        // The animation repeats for the whole video; the output ends with the video.
        ToolCommand animated = job.Pass(
            entry,
            QStringLiteral(
                R"({opts} -i "{in}" -ignore_loop 0 -i "{pic}" -filter_complex "{inputs}{overlay}" -y "{out}")"));
        animated.set(QStringLiteral("pic"), picture)
            .set(QStringLiteral("inputs"), inputs)
            .set(QStringLiteral("overlay"), WatermarkOverlay(place, true));
        if (job.GuardedPass(entry, animated))
            return true;
        // A gif the tool draws no picture from is laid on as a still picture.
    }
    ToolCommand still = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -i "{pic}" -filter_complex "{inputs}{overlay}" -y "{out}")"));
    still.set(QStringLiteral("pic"), picture)
        .set(QStringLiteral("inputs"), inputs)
        .set(QStringLiteral("overlay"), WatermarkOverlay(place, false));
    return job.GuardedPass(entry, still);
}

QString BottomPictureOverlay()
{
    // Flush with the bottom edge: every row of the picture shows.
    return QStringLiteral("overlay=0:main_h-overlay_h");
}

bool TopAndBottomPass(EditJob& job, EditEntry& entry)
{
    ToolCommand command = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -i "{top}" -i "{bottom}" -filter_complex "overlay=0:0,{place}" -y "{out}")"));
    command.set(QStringLiteral("place"), BottomPictureOverlay());
    command.set(QStringLiteral("top"), job.options().value(kTopPicture))
        .set(QStringLiteral("bottom"), job.options().value(kBottomPicture));
    return job.GuardedPass(entry, command);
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

bool BackgroundPass(EditJob& job, EditEntry& entry)
{
    const QString picture = job.options().value(kBackgroundPicture);
    const QSize pictureSize =
        job.options().value(kBackgroundCanvas) == u"背景图" ? job.PictureSizeOf(picture) : QSize();
    const BackgroundLayout layout = BackgroundLayoutOf(
        job.options(), QSize(entry.pictureWidth, entry.pictureHeight), pictureSize);

    const QString prefix = job.workFolder() + QString::number(entry.number);
    const QString sound = prefix + QStringLiteral("tmp.mp3");
    const QString still = prefix + QStringLiteral("tmp.mkv");
    const QString opts = job.options().GlobalToolOptions();
    const QString seconds = NumberText(entry.currentSeconds);
    if (entry.hasSound) {
        ToolCommand extract(QStringLiteral(R"({opts} -i "{in}" -f mp3 -y "{sound}")"));
        extract.setOptions(QStringLiteral("opts"), opts)
            .set(QStringLiteral("in"), entry.current())
            .set(QStringLiteral("sound"), sound);
        if (!job.RunChecked(extract, sound, OutputExpectation{false, true, 0}))
            return false;
    }
    ToolCommand background(
        entry.hasSound
            ? QStringLiteral(
                  R"({opts} -f image2 -loop 1 -i "{picture}" -i "{sound}" -vcodec h264 -b:v 200k -r 10 -t {seconds} -s {size} -acodec copy -y "{still}")")
            : QStringLiteral(
                  R"({opts} -f image2 -loop 1 -i "{picture}" -vcodec h264 -b:v 200k -r 10 -t {seconds} -s {size} -y "{still}")"));
    background.setOptions(QStringLiteral("opts"), opts)
        .set(QStringLiteral("picture"), picture)
        .set(QStringLiteral("sound"), sound)
        .set(QStringLiteral("seconds"), seconds)
        .set(QStringLiteral("size"),
             QStringLiteral("%1x%2").arg(layout.canvas.width()).arg(layout.canvas.height()))
        .set(QStringLiteral("still"), still);
    OutputExpectation stillExpected{true, entry.hasSound, 0};
    stillExpected.sourceGapSeconds = entry.sourceGapSeconds;
    if (!job.RunChecked(background, still, stillExpected))
        return false;
    // The video laid over the background, both read as ordinary inputs: no copy of the video
    // beside the tool, and no reading at playing speed (the result is the same frame for frame).
    // The result takes its frames from the background, made at 10 a second: brought to the
    // video's rate, or the video would lose most of its pictures.
    ToolCommand laid(QStringLiteral(
        R"({opts} -i "{still}" -i "{in}" -filter_complex "[0:v]fps={rate}[canvas];[1:v]{overlay}" -vcodec h264 -y "{out}")"));
    laid.setOptions(QStringLiteral("opts"), opts)
        .set(QStringLiteral("still"), still)
        .set(QStringLiteral("rate"), RateOrDefault(entry.frameRate))
        .set(QStringLiteral("in"), entry.current())
        .set(QStringLiteral("out"), entry.other())
        .set(QStringLiteral("overlay"),
             BackgroundOverlayGraph(layout, QStringLiteral("canvas"), QStringLiteral("shrunk")));
    const bool ok = job.GuardedPass(entry, laid);
    DeleteFileAt(sound);
    DeleteFileAt(still);
    return ok;
}

bool CropPass(EditJob& job, EditEntry& entry)
{
    const QRectF area = CropAreaTyped(job.options());
    if (!InsideOrFail(job, entry, area,
                      QStringLiteral("裁切区域（宽 %1，高 %2，左距 %3，顶距 %4）")
                          .arg(NumberText(area.width()), NumberText(area.height()),
                               NumberText(area.x()), NumberText(area.y()))))
        return false;
    ToolCommand command = job.Pass(
        entry,
        QStringLiteral(R"({opts} -i "{in}" -vf {crop} -preset ultrafast -vcodec h264 -y "{out}")"));
    command.set(QStringLiteral("crop"), CropAreaOf(area).filter);
    return job.GuardedPass(entry, command);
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

bool BlurredBorderPass(EditJob& job, EditEntry& entry)
{
    // A video without sound has no sound to pass through.
    const QString pattern =
        entry.hasSound
            ? QStringLiteral(
                  R"({opts} -i "{in}" -filter_complex "{graph} [outo];[0:a]atempo=1.0[outa]" -map "[outo]" -map "[outa]" -y "{out}")")
            : QStringLiteral(
                  R"({opts} -i "{in}" -filter_complex "{graph} [outo]" -map "[outo]" -y "{out}")");
    ToolCommand command = job.Pass(entry, pattern);
    command.set(QStringLiteral("graph"),
                BlurredBorderGraph(QSize(entry.pictureWidth, entry.pictureHeight),
                                   job.options().number(kBlurredBorderPercent),
                                   QStringLiteral("0:v"), QStringLiteral("0:v")));
    return job.GuardedPass(entry, command);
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
                QStringLiteral("视频只有 %1 秒，太短，无法添加随机转场").arg(NumberText(whole));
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
        place.why = QStringLiteral("预览片段只有转场的一部分");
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

bool RandomTransitionPass(EditJob& job, EditEntry& entry)
{
    const TransitionPlace place =
        RandomTransitionPlace(entry.source, entry.currentSeconds, job.wholePictureSeconds(),
                              OffsetBeforeSpeed(job.options(), job.outputOffset()));
    if (!place.why.isEmpty()) {
        job.FailWith(OutputFault::ExitCode, place.why);
        return false;
    }
    if (!place.shows)
        return true; // a piece before or after it: its picture as it is
    const QString graph =
        QStringLiteral("[0:v]split[a][b];") +
        RandomTransitionGraph(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("first"),
                              QStringLiteral("second"), QStringLiteral("[v]"), place.split,
                              place.fade, place.name, place.fadeFrames);
    ToolCommand command = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -filter_complex "{graph}" -map [v] -map 0:a? -c:a copy -y "{out}")"));
    command.set(QStringLiteral("graph"), graph);
    return job.GuardedPass(entry, command);
}

bool SubtitleFilePass(EditJob& job, EditEntry& entry)
{
    const QString script = job.subtitleScriptPath(entry);
    if (!job.writeSubtitleScript(entry, QSize(entry.pictureWidth, entry.pictureHeight), script))
        return false;
    ToolCommand pass =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vf "{filter}" -c:a copy -y "{out}")"));
    pass.set(QStringLiteral("filter"), SubtitlesFilter(script, job.subtitleFontsFolder()));
    return job.GuardedPass(entry, pass);
}
