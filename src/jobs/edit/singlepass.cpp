/*
 * Plans one encode that does every ticked filter option in the chain's order of edit steps, so a
 * source needs one tool run instead of one per option. PlanSinglePass walks the options once,
 * adding plain filters and multi-stream steps to a PictureGraph, sound filters or a mix, and extra
 * inputs. Along the way it tracks the picture size and the picture and sound lengths each step
 * leaves. When an option cannot be done this way, such as a rectangle outside the picture or a
 * video too short for the transition, the plan returns with possible still false and why set.
 */
#include "singlepass.h"

#include "jobs/edit/editcontrols.h"
#include "jobs/edit/overlaypasses.h"
#include "jobs/edit/passfilters.h"
#include "jobs/edit/picturepasses.h"
#include "jobs/edit/watermarkplace.h"
#include "jobs/merge/transitiontable.h"
#include "runner/textops.h"

#include <algorithm>
#include <cmath>

using namespace EditControl;

namespace {

// The graph as it grows: runs of plain filters on the picture, joined by the steps that need
// more than one stream; each step's result gets a label of its own.
class PictureGraph
{
public:
    // Filters gather in one run until a step or finish flushes them as a single comma-joined
    // chain.
    void add(const QString& filter) { m_filters << filter; }
    // A step that reads the current picture as `from` and writes `to`; its text is made from
    // the two labels.
    template <typename MakeStep> void step(MakeStep make)
    {
        // Pending filters are flushed first, so the step reads the picture after them and the
        // order of the options is kept.
        flush();
        const QString made = nextLabel();
        // Example: after add("hflip") and one step, the graph holds
        // [0:v]scale=trunc(iw/2)*2:trunc(ih/2)*2,hflip[v1] and then the step's text, made from
        // [v1] and [v2].
        m_graph << make(u'[' + m_label + u']', u'[' + made + u']');
        m_label = made;
    }
    // A label no other step uses, for the inner links of a step.
    QString nextLabel() { return QStringLiteral("v%1").arg(++m_labels); }
    // After the last flush, label() names the final picture for -map.
    QString finish()
    {
        flush();
        return m_graph.join(u';');
    }
    QString label() const { return u'[' + m_label + u']'; }

private:
    void flush()
    {
        if (m_filters.isEmpty())
            return;
        const QString made = nextLabel();
        m_graph << u'[' + m_label + u']' + m_filters.join(u',') + u'[' + made + u']';
        m_label = made;
        m_filters.clear();
    }

    // The first run always starts by rounding both sides down to even numbers; the planner's size
    // is rounded the same way.
    QStringList m_filters{QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2")};
    QStringList m_graph;
    QString m_label = QStringLiteral("0:v");
    // Counts the labels handed out, so they run v1, v2, … and none repeats.
    int m_labels = 0;
};

} // namespace

SinglePassPlan PlanSinglePass(const EditOptions& options, const SinglePassInput& source)
{
    SinglePassPlan plan;
    PictureGraph picture;
    int inputs = 1;
    const auto ticked = [&options](const QString& box) { return options.isTicked(box); };
    // Example: 1921x1081 becomes 1920x1080, matching the first scale filter.
    QSize size(source.pictureSize.width() / 2 * 2, source.pictureSize.height() / 2 * 2);
    // The picture and the sound may come to differ in length (the transition shortens the
    // picture); the output lasts as long as the longer.
    double pictureSeconds = source.seconds;
    double soundSeconds = source.seconds;
    bool keepsSound = source.hasSound;
    // Without sound, only the picture's length counts.
    const auto longest = [&] {
        return keepsSound ? std::max(pictureSeconds, soundSeconds) : pictureSeconds;
    };
    // The trailing ? lets the map match nothing when the source has no sound.
    QString soundInput = QStringLiteral("0:a:0?");
    QStringList sound;
    QString soundMix;
    QStringList output;
    // Used as the looping background picture's frame rate.
    const QString rate = RateOrDefault(source.frameRate);

    // 2: the trim, as the chain cuts it: from the input, before any filter.
    if (const Trim trim = TrimOf(options, source.seconds); trim.applies) {
        // Before the input, -ss and -t cut it while reading, so every later filter and length sees
        // only the kept part.
        plan.inputArguments << QStringLiteral("-ss") << NumberText(trim.start)
                            << QStringLiteral("-t") << NumberText(trim.kept);
        pictureSeconds = soundSeconds = trim.kept;
    }
    // The rate as the chain's save sets it, so the same pictures are kept.
    if (ticked(kFrameRateBox))
        output << QStringLiteral("-r") << RateText(options.value(kFrameRate));
    if (ticked(kSharpenBox))
        picture.add(PictureFilterOf(kSharpenBox));
    if (ticked(kGreyBox))
        picture.add(PictureFilterOf(kGreyBox));
    // Muting only clears keepsSound; every later sound filter, input and map tests it.
    if (ticked(kMuteBox))
        keepsSound = false;
    if (ticked(kFlickerBox))
        picture.add(PictureFilterOf(kFlickerBox));
    // The changes that read the picture twice take two copies of the stream.
    const auto twice = [&picture](const auto& graphOfCopies) {
        picture.step([&](const QString& from, const QString& to) {
            const QString a = picture.nextLabel(), b = picture.nextLabel();
            return from + QStringLiteral("split[%1][%2];").arg(a, b) + graphOfCopies(a, b) + to;
        });
    };
    bool landscape = false;
    // Only a picture taller than wide is turned, and the tracked size is transposed to match the
    // graph's output.
    if (ticked(kToLandscapeBox) && size.width() < size.height()) {
        twice([](const QString& a, const QString& b) { return LandscapeGraph(a, b); });
        size.transpose();
        landscape = true;
    }
    // The flag keeps a just-turned picture, now wider than tall, from being turned straight back.
    if (!landscape && ticked(kToPortraitBox) && size.height() < size.width()) {
        twice([size](const QString& a, const QString& b) { return PortraitGraph(size, a, b); });
        size.transpose();
    }
    if (ticked(kFlipLeftRightBox))
        picture.add(PictureFilterOf(kFlipLeftRightBox));
    if (ticked(kFlipUpDownBox))
        picture.add(PictureFilterOf(kFlipUpDownBox));
    // Each turn swaps the sides, so ticking both swaps them back.
    if (ticked(kTurnRightBox)) {
        picture.add(PictureFilterOf(kTurnRightBox));
        size.transpose();
    }
    if (ticked(kTurnLeftBox)) {
        picture.add(PictureFilterOf(kTurnLeftBox));
        size.transpose();
    }
    if (ticked(kRandomTransitionBox)) {
        // The picture cut exactly at the split, the second half faded in and laid over the
        // first's end; the sound runs on unchanged, as the chain puts it back whole.
        const int split = TransitionSplit(pictureSeconds);
        // A split below 1 leaves no room for the transition, so the plan ends here with possible
        // false.
        if (split < 1) {
            plan.why = QStringLiteral("视频太短，无法添加随机转场");
            return plan;
        }
        const CrossFade fade = RandomTransitionFade(split, pictureSeconds);
        const QString name = TransitionName(0);
        const int fadeFrames = FadeInFrames();
        picture.step([&](const QString& from, const QString& to) {
            const QString a = picture.nextLabel(), b = picture.nextLabel();
            const QString first = picture.nextLabel(), second = picture.nextLabel();
            return from + QStringLiteral("split[%1][%2];").arg(a, b) +
                   RandomTransitionGraph(a, b, first, second, to, split, fade, name, fadeFrames);
        });
    }
    // The piece's offset in the longer output, before speed, decides whether the fade in shows and
    // where the hue cycle resumes.
    const double offsetBeforeSpeed = OffsetBeforeSpeed(options, source.outputOffset);
    const QString outputRate = OutputRateOf(options, source.frameRate);
    if (ticked(kFadeInBox) && FadeInShows(offsetBeforeSpeed, outputRate))
        picture.add(PictureFilterOf(kFadeInBox));
    if (ticked(kHueCycleBox))
        picture.add(HueCycleFilter(offsetBeforeSpeed));
    if (ticked(kVignetteBox))
        picture.add(PictureFilterOf(kVignetteBox));
    // Example: factor 2 gives setpts=2*PTS, doubles both lengths and slows any kept sound with
    // atempo at 1/2 from TempoOf.
    if (ticked(kSpeedBox)) {
        const double factor = ParseNumber(options.value(kSpeedFactor));
        picture.add(QStringLiteral("setpts=%1*PTS").arg(NumberText(factor)));
        if (keepsSound)
            sound << QStringLiteral("atempo=") + TempoOf(NumberText(factor));
        pictureSeconds *= factor;
        soundSeconds *= factor;
        plan.speedFactor = factor;
    }
    // These output options are appended after the maps, and only while sound is kept.
    if (ticked(kSampleRateBox) && keepsSound)
        output << QStringLiteral("-ac") << QStringLiteral("1") << QStringLiteral("-ar")
               << SampleRateOf(options.value(kSampleRateKilohertz));
    if (ticked(kSubtitleBox))
        picture.add(DrawTextFilter(options, source.font, source.subtitleTextFile,
                                   PicturesIn(source.outputOffset, outputRate)));
    if (ticked(kAudioBox)) {
        const QString file = options.value(kAudioFile);
        // The next free input number: 1 when nothing was added before.
        const int index = inputs++;
        // The replacing song, seeked by SongSeek, is cut to the output's length. The source's
        // sound filters are dropped, and the song is mapped by its own input number.
        if (!keepsSound) {
            // Without sound of its own the new sound replaces it, as long as the video.
            soundSeconds = longest();
            plan.extraInputs << SongSeek(source.outputOffset).split(u' ', Qt::SkipEmptyParts)
                             << QStringLiteral("-t") << NumberText(soundSeconds)
                             << QStringLiteral("-i") << file;
            soundInput = QStringLiteral("%1:a:0").arg(index);
            sound.clear();
            keepsSound = true;
        } else {
            // With sound of its own, the source's filters run before the mix and the song joins at
            // -10 dB; the arguments below map [a] whenever a mix exists.
            plan.extraInputs << SongSeek(source.outputOffset).split(u' ', Qt::SkipEmptyParts)
                             << QStringLiteral("-i") << file;
            const QString own = sound.isEmpty() ? QString() : sound.join(u',') + u',';
            soundMix = SoundMixGraph(QStringLiteral("[0:a]") + own,
                                     QStringLiteral("[%1:a]volume=-10dB,").arg(index));
        }
    }
    if (ticked(kDelogoBox)) {
        const double x = options.number(kDelogoLeft), y = options.number(kDelogoTop);
        const double w = options.number(kDelogoWidth), h = options.number(kDelogoHeight);
        // The rectangle is checked against the size at this point: after any turn, before resize,
        // background or crop.
        if (!RectangleInside(x, y, w, h, size)) {
            plan.why = QStringLiteral("去水印区域超出画面");
            return plan;
        }
        picture.add(DelogoFilter(x, y, w, h, size));
    }
    if (ticked(kWatermarkBox)) {
        const QString file = options.value(kWatermarkFile);
        // A GIF is read looping without end, and shortest=1 then ends the overlay with the video.
        const bool animated = file.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
        if (animated)
            plan.extraInputs << QStringLiteral("-ignore_loop") << QStringLiteral("0");
        plan.extraInputs << QStringLiteral("-i") << file;
        const int index = inputs++;
        picture.step([&](const QString& from, const QString& to) {
            return from +
                   QStringLiteral("[%1:v]overlay=%2%3")
                       .arg(index)
                       .arg(OverlayPlace(WatermarkPlacementOf(options)),
                            animated ? QStringLiteral(":shortest=1") : QString()) +
                   to;
        });
    }
    if (ticked(kTopBottomBox)) {
        plan.extraInputs << QStringLiteral("-i") << options.value(kTopPicture)
                         << QStringLiteral("-i") << options.value(kBottomPicture);
        // The top picture takes the next input number and the bottom one the number after it, so
        // two inputs are counted.
        const int top = inputs;
        inputs += 2;
        picture.step([&](const QString& from, const QString& to) {
            // The top overlay writes an inner label that the bottom overlay reads.
            const QString between = picture.nextLabel();
            return from +
                   QStringLiteral("[%1:v]overlay=0:0[%2];[%2][%3:v]")
                       .arg(top)
                       .arg(between)
                       .arg(top + 1) +
                   BottomPictureOverlay() + to;
        });
    }
    if (ticked(kResizeBox)) {
        // The even sides become the size that later steps check against.
        size =
            QSize(EvenSide(options.number(kResizeWidth)), EvenSide(options.number(kResizeHeight)));
        picture.add(QStringLiteral("scale=%1:%2,setsar=1").arg(size.width()).arg(size.height()));
    }
    if (ticked(kBackgroundBox)) {
        // The picture, repeated at the video's rate for as long as the video lasts, is the
        // canvas: the result keeps every picture of the video, and lasts as the chain's does.
        const BackgroundLayout layout =
            BackgroundLayoutOf(options, size, source.backgroundPictureSize);
        // The canvas lasts as long as the longer of picture and sound, so a looping still picture
        // never cuts the output short.
        pictureSeconds = longest();
        plan.extraInputs << QStringLiteral("-f") << QStringLiteral("image2")
                         << QStringLiteral("-loop") << QStringLiteral("1")
                         << QStringLiteral("-framerate") << rate << QStringLiteral("-t")
                         << NumberText(pictureSeconds) << QStringLiteral("-i")
                         << options.value(kBackgroundPicture);
        const int index = inputs++;
        picture.step([&](const QString& from, const QString& to) {
            // The background input is scaled to the canvas, the video to layout.picture, and the
            // video is laid over the canvas at layout.at; the canvas becomes the new size.
            const QString canvas = picture.nextLabel(), shrunk = picture.nextLabel();
            return QStringLiteral("[%1:v]scale=%2:%3,setsar=1[%4];")
                       .arg(index)
                       .arg(layout.canvas.width())
                       .arg(layout.canvas.height())
                       .arg(canvas) +
                   from +
                   QStringLiteral("scale=%1x%2[%3];[%4][%3]overlay=x=%5:y=%6")
                       .arg(layout.picture.width())
                       .arg(layout.picture.height())
                       .arg(shrunk, canvas)
                       .arg(layout.at.x())
                       .arg(layout.at.y()) +
                   to;
        });
        size = layout.canvas;
    }
    if (ticked(kCropBox)) {
        const double w = options.number(kCropWidth), h = options.number(kCropHeight);
        const double x = options.number(kCropLeft), y = options.number(kCropTop);
        if (!RectangleInside(x, y, w, h, size)) {
            plan.why = QStringLiteral("裁切区域超出画面");
            return plan;
        }
        // Sides are rounded down to even and at least 2: a 101x1 crop becomes 100x2, with x and y
        // truncated.
        size = QSize(std::max(2, static_cast<int>(w) / 2 * 2),
                     std::max(2, static_cast<int>(h) / 2 * 2));
        picture.add(QStringLiteral("crop=%1:%2:%3:%4")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(static_cast<int>(x))
                        .arg(static_cast<int>(y)));
    }
    // Skipped when a side is zero, since the border graph is built from the size.
    if (ticked(kBlurredBorderBox) && size.width() > 0 && size.height() > 0) {
        twice([&](const QString& a, const QString& b) {
            return BlurredBorderGraph(size, options.number(kBlurredBorderPercent), a, b);
        });
    }
    QString graph = picture.finish();
    if (keepsSound && !soundMix.isEmpty())
        graph += u';' + soundMix;
    plan.arguments << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map")
                   << picture.label();
    // Three sound cases: none gives -an, a mix maps [a], and otherwise the source's or the song's
    // sound is mapped with any filters as -af.
    if (!keepsSound) {
        plan.arguments << QStringLiteral("-an");
    } else if (!soundMix.isEmpty()) {
        plan.arguments << QStringLiteral("-map") << QStringLiteral("[a]");
    } else {
        plan.arguments << QStringLiteral("-map") << soundInput;
        if (!sound.isEmpty())
            plan.arguments << QStringLiteral("-af") << sound.join(u',');
    }
    plan.arguments += output;
    plan.arguments << QStringLiteral("-vcodec") << QStringLiteral("h264");
    plan.possible = true;
    // The output must last as long as the longer stream, which is the picture alone when no sound
    // is kept.
    plan.expectedSeconds = longest();
    plan.keepsSound = keepsSound;
    plan.pictureSize = size;
    return plan;
}
