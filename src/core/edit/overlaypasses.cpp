/*
 * Builds the single tool passes that draw over the picture, replace its sound or cut it: fixed and
 * scrolling text, added sound, mosaic, watermark, top and bottom pictures, background, crop,
 * blurred border, random transition and subtitle files. Each pass takes the PassContext and the
 * entry being worked on, fills a ToolCommand pattern's {placeholders} with filter text from the
 * filter graph functions, and runs it through GuardedPass. A pass returns false once a step or
 * check fails, and the passes that use a typed area first check it against the entry's current
 * picture size. Work files are named by the entry's number in the job's work folder.
 */
#include "overlaypasses.h"

#include "editcontrols.h"
#include "filtergraphs.h"
#include "passcontext.h"
#include "passfilters.h"
#include "subtitlefiles.h"
#include "tool/fileops.h"
#include "tool/textops.h"
#include "watermarkplace.h"

#include <QCoreApplication>
#include <QRectF>

using namespace EditControl;

namespace {

// Whether the rectangle lies in the current picture; if not, the entry fails with the
// rectangle's description and the picture's size.
bool InsideOrFail(PassContext& job, const EditEntry& entry, const QRectF& rectangle,
                  const QString& described)
{
    // RectangleInside rejects an empty rectangle and counts an edge on the picture's edge as
    // inside; anything else fails the entry with the description and the current size.
    if (RectangleInside(rectangle, QSize(entry.pictureWidth, entry.pictureHeight)))
        return true;
    job.FailWith(OutputFault::ExitCode,
                 described + QCoreApplication::translate("EditJob", "超出了画面 %1×%2")
                                 .arg(entry.pictureWidth)
                                 .arg(entry.pictureHeight));
    return false;
}

} // namespace

bool FixedTextPass(PassContext& job, EditEntry& entry)
{
    // The text is written to its file first, and the pass stops if that fails; the filter reads
    // the text from the file, and the sound is copied unchanged.
    const QString textFile = job.fixedTextFile(entry);
    if (!job.writeFixedText(textFile))
        return false;
    ToolCommand command =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vf "{filter}" -c:a copy -y "{out}")"));
    command.set(QStringLiteral("filter"),
                FixedTextFilter(job.options(), job.subtitleFont(), textFile, job.outputOffset()));
    return job.GuardedPass(entry, command);
}

bool SubtitlePass(PassContext& job, EditEntry& entry)
{
    // The text goes to the tool in a file and is drawn without expansion: every character the
    // user typed shows as typed, none can change the filter.
    const QString textFile =
        job.workFolder() + QString::number(entry.number) + QStringLiteral("subtitle.txt");
    // Named by the entry's number, so entries sharing the work folder do not overwrite each
    // other's text.
    if (!job.WriteWorkFile(textFile, job.options().value(kSubtitleText),
                           QCoreApplication::translate("EditJob", "字幕文字文件")))
        return false;
    // The frame offset is the pictures that come before this piece in the whole output, at the
    // output rate, so a preview piece scrolls as that part of the whole output does: 10 seconds at
    // 25 a second give 250.
    const QString filter = DrawTextFilter(
        job.options(), job.subtitleFont(), textFile,
        PicturesIn(job.outputOffset(), OutputRateOf(job.options(), entry.frameRate)));
    ToolCommand command =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vf "{filter}" -y "{out}")"));
    command.set(QStringLiteral("filter"), filter);
    return job.GuardedPass(entry, command);
}

bool AudioPass(PassContext& job, EditEntry& entry)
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
        // The current length is used when it is at least a second, otherwise the source's; the
        // song is padded with silence by apad and cut to that length.
        const double seconds =
            entry.currentSeconds >= 1 ? entry.currentSeconds : entry.sourceSeconds;
        make = ToolCommand(QStringLiteral(
            R"({opts} {seek} -i "{audio}" -vn -af apad -t {length} -c:a flac -y "{sound}")"));
        make.setOptions(QStringLiteral("opts"), job.options().GlobalToolOptions())
            .setOptions(QStringLiteral("seek"), SongSeek(job.outputOffset()))
            .set(QStringLiteral("length"), NumberText(seconds));
    } else {
        // Otherwise the video's own sound [0:a] is mixed with the song [1:a] after its level
        // filter, and the mix comes out as [a]. SongSeek starts the song where this piece falls in
        // the whole output.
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
    // The picture is copied and the made sound encoded to AAC. The expectation keeps the entry's
    // own, but with sound forced on, since the result now always has sound even when the input had
    // none.
    ToolCommand join = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -i "{sound}" -map 0:v -map 1:a -c:v copy -c:a aac -y "{out}")"));
    join.set(QStringLiteral("sound"), sound);
    OutputExpectation expected = PassContext::Keeping(entry);
    expected.audio = true;
    return job.GuardedPass(entry, join, expected);
}

bool DelogoPass(PassContext& job, EditEntry& entry)
{
    // The mosaic's typed area must lie in the current picture before any command is built.
    const QRectF area = MosaicAreaOf(job.options());
    if (!InsideOrFail(
            job, entry, area,
            QCoreApplication::translate("EditJob", "去水印区域（左距 %1，顶距 %2，宽 %3，高 %4）")
                .arg(NumberText(area.x()), NumberText(area.y()), NumberText(area.width()),
                     NumberText(area.height()))))
        return false;
    ToolCommand command = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -filter_complex "{filter}" -y "{out}")"));
    command.set(QStringLiteral("filter"),
                DelogoFilter(area, QSize(entry.pictureWidth, entry.pictureHeight)));
    return job.GuardedPass(entry, command);
}

bool WatermarkPass(PassContext& job, EditEntry& entry)
{
    const QString picture = job.options().value(kWatermarkFile);
    const QSize frame(entry.pictureWidth, entry.pictureHeight);
    // The logo's size comes from the options, the frame and the picture's own size; its place
    // comes from that size, and any notes about place or size are passed to the job.
    const QSize sized = LogoSizeOn(job.options(), frame, job.WatermarkSize());
    const LogoPlace logo = LogoPlaceOn(WatermarkPlacementOf(job.options()), frame, sized);
    const QString& place = logo.overlay;
    if (!logo.note.isEmpty())
        job.Note(logo.note);
    if (const QString note = LogoSizeNote(job.options(), job.WatermarkSize()); !note.isEmpty())
        job.Note(note);
    // Scaled first where "水印大小" asks.
    const QString scale = LogoScaleFilter(job.WatermarkSize(), sized);
    // When a scale is needed, [1:v] is scaled into [logo] first, and the overlay takes
    // [0:v][logo]; otherwise it takes both inputs as they are.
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
        // A failed animated pass is not final: the code falls through and tries the still form
        // with the same inputs.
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

bool TopAndBottomPass(PassContext& job, EditEntry& entry)
{
    // The top picture goes at 0:0 over the video, then the bottom picture (the third input)
    // through BottomPictureOverlay.
    ToolCommand command = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -i "{top}" -i "{bottom}" -filter_complex "overlay=0:0,{place}" -y "{out}")"));
    command.set(QStringLiteral("place"), BottomPictureOverlay());
    command.set(QStringLiteral("top"), job.options().value(kTopPicture))
        .set(QStringLiteral("bottom"), job.options().value(kBottomPicture));
    return job.GuardedPass(entry, command);
}

bool BackgroundPass(PassContext& job, EditEntry& entry)
{
    const QString picture = job.options().value(kBackgroundPicture);
    // The picture's size is read only when the canvas option names the background picture;
    // otherwise an empty size lets the layout take the video's size.
    const QSize pictureSize =
        job.options().value(kBackgroundCanvas) == u"背景图" ? job.PictureSizeOf(picture) : QSize();
    const BackgroundLayout layout = BackgroundLayoutOf(
        job.options(), QSize(entry.pictureWidth, entry.pictureHeight), pictureSize);

    const QString prefix = job.workFolder() + QString::number(entry.number);
    const QString sound = prefix + QStringLiteral("tmp.mp3");
    const QString still = prefix + QStringLiteral("tmp.mkv");
    const QString opts = job.options().GlobalToolOptions();
    const QString seconds = NumberText(entry.currentSeconds);
    // The sound is extracted to MP3 first, only when the entry has any, so that the still video
    // can carry it.
    if (entry.hasSound) {
        ToolCommand extract(QStringLiteral(R"({opts} -i "{in}" -f mp3 -y "{sound}")"));
        extract.setOptions(QStringLiteral("opts"), opts)
            .set(QStringLiteral("in"), entry.current())
            .set(QStringLiteral("sound"), sound);
        if (!job.RunChecked(extract, sound, OutputExpectation{false, true, 0}))
            return false;
    }
    // The background is the picture looped for the entry's current length at 10 pictures a second
    // and scaled to the canvas size; the extracted sound is copied in.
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
    // The check allows the same gap the source had.
    stillExpected.sourceGapSeconds = entry.sourceGapSeconds;
    if (!job.RunChecked(background, still, stillExpected))
        return false;
    // The video laid over the background, both read as ordinary inputs: no copy of the video
    // beside the tool, and no reading at playing speed (the result is the same frame for frame).
    // The result takes its frames from the background, made at 10 a second: brought to the
    // video's rate, or the video would lose most of its pictures.
    ToolCommand laid(QStringLiteral(
        R"({opts} -i "{still}" -i "{in}" -filter_complex "[0:v]fps={rate}[canvas];[1:v]{overlay}" -vcodec h264 -y "{out}")"));
    // Here in and out are set directly: the current file is read and the other one written.
    laid.setOptions(QStringLiteral("opts"), opts)
        .set(QStringLiteral("still"), still)
        .set(QStringLiteral("rate"), RateOrDefault(entry.frameRate))
        .set(QStringLiteral("in"), entry.current())
        .set(QStringLiteral("out"), entry.other())
        .set(QStringLiteral("overlay"),
             BackgroundOverlayGraph(layout, QStringLiteral("canvas"), QStringLiteral("shrunk")));
    // Both temporary files are removed after the final pass, whether it worked or not.
    const bool ok = job.GuardedPass(entry, laid);
    DeleteFileAt(sound);
    DeleteFileAt(still);
    return ok;
}

bool CropPass(PassContext& job, EditEntry& entry)
{
    // The crop's typed area is checked against the current picture. CropAreaOf then drops an odd
    // side's last row or column: a width of 101 becomes 100.
    const QRectF area = CropAreaTyped(job.options());
    if (!InsideOrFail(
            job, entry, area,
            QCoreApplication::translate("EditJob", "裁切区域（宽 %1，高 %2，左距 %3，顶距 %4）")
                .arg(NumberText(area.width()), NumberText(area.height()), NumberText(area.x()),
                     NumberText(area.y()))))
        return false;
    ToolCommand command = job.Pass(
        entry,
        QStringLiteral(R"({opts} -i "{in}" -vf {crop} -preset ultrafast -vcodec h264 -y "{out}")"));
    command.set(QStringLiteral("crop"), CropAreaOf(area).filter);
    return job.GuardedPass(entry, command);
}

bool BlurredBorderPass(PassContext& job, EditEntry& entry)
{
    // A video without sound has no sound to pass through.
    const QString pattern =
        entry.hasSound
            ? QStringLiteral(
                  R"({opts} -i "{in}" -filter_complex "{graph} [outo];[0:a]atempo=1.0[outa]" -map "[outo]" -map "[outa]" -y "{out}")")
            : QStringLiteral(
                  R"({opts} -i "{in}" -filter_complex "{graph} [outo]" -map "[outo]" -y "{out}")");
    ToolCommand command = job.Pass(entry, pattern);
    // Both labels name 0:v, so the background and the picture are the same input.
    command.set(QStringLiteral("graph"),
                BlurredBorderGraph(QSize(entry.pictureWidth, entry.pictureHeight),
                                   job.options().number(kBlurredBorderPercent),
                                   QStringLiteral("0:v"), QStringLiteral("0:v")));
    return job.GuardedPass(entry, command);
}

bool RandomTransitionPass(PassContext& job, EditEntry& entry)
{
    // The place is worked out for the whole video, with the piece's offset before the speed
    // change, so a preview piece gets the same cross-fade and fade-in as the whole output.
    const TransitionPlace place =
        RandomTransitionPlace(entry.source, entry.currentSeconds, job.wholePictureSeconds(),
                              OffsetBeforeSpeed(job.options(), job.outputOffset()));
    if (!place.why.isEmpty()) {
        job.FailWith(OutputFault::ExitCode, place.why);
        return false;
    }
    if (!place.shows)
        return true; // a piece before or after it: its picture as it is
    // The picture is split into [a] and [b], the two copies the transition graph needs, and comes
    // out as [v]; "0:a?" maps sound only when there is some.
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

bool SubtitleFilePass(PassContext& job, EditEntry& entry)
{
    const QString script = job.subtitleScriptPath(entry);
    // The script is written for the current picture size before the pass; if that fails, nothing
    // runs.
    if (!job.writeSubtitleScript(entry, QSize(entry.pictureWidth, entry.pictureHeight), script))
        return false;
    ToolCommand pass =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vf "{filter}" -c:a copy -y "{out}")"));
    pass.set(QStringLiteral("filter"), SubtitlesFilter(script, job.subtitleFontsFolder()));
    return job.GuardedPass(entry, pass);
}
