/*
 * The passes that change the current work file using only the file itself: trim, frame rate, mute,
 * the landscape and portrait turns, speed and sample rate, with the filter texts they are built
 * from. Each pass fills a command pattern through job.Pass, sets its placeholders and hands it to
 * GuardedPass or FallbackPass, which write the other slot and make it current only when its output
 * counts. Most fallbacks differ from their primary only in how the video codec is named.
 * ComputeTrim stores the trim values on the entry for the steps that run after it.
 */
#include "picturepasses.h"

#include "editcontrols.h"
#include "filtergraphs.h"
#include "passcontext.h"
#include "tool/fileops.h"
#include "tool/textops.h"

#include <algorithm>
#include <cmath>

using namespace EditControl;

// Example: 10 s, head 2 and tail 3 ticked give start 2 and kept 10 − 2 − 3 = 5, which applies.
// Head plus tail of 10 s or more leaves kept at 0 or below, so it does not apply.
Trim TrimOf(const EditOptions& options, double seconds)
{
    Trim trim;
    trim.kept = seconds;
    // Fractions of a second are kept: a head of 0.5 s cuts half a second.
    if (options.isTicked(kTrimHeadBox)) {
        // A negative typed value counts as 0, here and for the tail.
        trim.start = std::max(0.0, options.number(kTrimHeadSeconds));
        trim.kept = seconds - trim.start;
    }
    if (options.isTicked(kTrimTailBox))
        trim.kept -= std::max(0.0, options.number(kTrimTailSeconds));
    // Ticked boxes with 0 seconds keep the whole length, so the trim does not apply and no pass
    // runs.
    trim.applies = (options.isTicked(kTrimHeadBox) || options.isTicked(kTrimTailBox)) &&
                   trim.kept > 0 && trim.kept < seconds;
    return trim;
}

void ComputeTrim(const PassContext& job, EditEntry& entry)
{
    // Stored even when the trim does not apply; with nothing ticked that is start 0 and the whole
    // length.
    const Trim trim = TrimOf(job.options(), entry.currentSeconds);
    entry.trimStartSeconds = trim.start;
    entry.keptSeconds = trim.kept;
}

bool TrimApplies(const PassContext& job, const EditEntry& entry)
{
    return TrimOf(job.options(), entry.currentSeconds).applies;
}

bool TrimPass(PassContext& job, EditEntry& entry)
{
    const QString kept = NumberText(entry.keptSeconds);
    ToolCommand primary = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -ss {start} -t {kept} -vcodec h264 -y "{out}")"));
    ToolCommand fallback = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -ss {start} -t {kept} -c:v h264 -y "{out}")"));
    // Both commands get the same start and length, so a fallback cuts exactly what the primary
    // would.
    for (ToolCommand* command : {&primary, &fallback})
        command->set(QStringLiteral("start"), NumberText(entry.trimStartSeconds))
            .set(QStringLiteral("kept"), kept);
    OutputExpectation expected = PassContext::Keeping(entry);
    // The output is judged against the kept length, not the entry's current length.
    expected.durationSeconds = entry.keptSeconds;
    return job.FallbackPass(entry, primary, fallback, expected);
}

bool FrameRatePass(PassContext& job, EditEntry& entry)
{
    ToolCommand primary =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -r {rate} -vcodec h264 -y "{out}")"));
    ToolCommand fallback =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -r {rate} -c:v h264 -y "{out}")"));
    for (ToolCommand* command : {&primary, &fallback})
        command->set(QStringLiteral("rate"), RateText(job.options().value(kFrameRate)));
    return job.FallbackPass(entry, primary, fallback);
}

bool MutePass(PassContext& job, EditEntry& entry)
{
    OutputExpectation expected = PassContext::Keeping(entry);
    expected.audio = false;
    // The fallback copies the video stream instead of re-encoding it; either way the sound is
    // dropped, so no sound is expected.
    return job.FallbackPass(
        entry, job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vcodec h264 -an -y "{out}")")),
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vcodec copy -an -y "{out}")")),
        expected);
}

namespace {
// The commas inside min() are escaped so the tool does not read them as separators between
// filters. Each radius is a tenth of the smaller side.
const QString kBlur = QStringLiteral(
    "boxblur=luma_radius=min(h\\,w)/10:luma_power=3:chroma_radius=min(cw\\,ch)/10:chroma_power=1");
}

// Example for 720x1280: the background becomes 1280x720. The picture becomes
// trunc(720·720/1280/2)·2 = 404 wide and 720 high, and it is placed at x = (1280 − 404)/2 = 438.
QString LandscapeGraph(const QString& background, const QString& picture)
{
    // The whole portrait picture, fitted to the landscape height, over a blurred copy of itself
    // that fills the turned size: nothing of the picture (a title at its top) is cut away.
    return u'[' + background + QStringLiteral("]scale=ih:iw,") + kBlur + QStringLiteral("[bg];[") +
           picture + QStringLiteral("]scale=w=trunc(iw*iw/ih/2)*2:h=trunc(iw/2)*2[fg];") +
           QStringLiteral("[bg][fg]overlay=(W-w)/2:(H-h)/2,setsar=1,crop=w=iw");
}

QString PortraitGraph(QSize size, const QString& background, const QString& picture)
{
    // The portrait picture: the video over a blurred copy of itself that fills the turned
    // size, the copy scaled down before it is blurred (the same look at a fraction of the work)
    // and the video scaled to the middle strip.
    const int width = size.width();
    const int height = size.height();
    const double k = 256.0 / 81.0;
    // Example for 1280x720: stripWidth 1279, stripHeight 2275, turned size 720x1280, sx ≈ 0.5629
    // and sy ≈ 0.5626. The picture is min(720, 721) = 720 by 405, at x 0 and y lround(777 · sy) =
    // 437. The truncations can push the width one past the turned width, which the min holds back.
    const int stripWidth = static_cast<int>(static_cast<int>(k * width) * 81.0 / 256.0);
    const int stripHeight = static_cast<int>(k * height);
    const int turnedWidth = height;
    const int turnedHeight = width;
    const double sx = static_cast<double>(turnedWidth) / stripWidth;
    const double sy = static_cast<double>(turnedHeight) / stripHeight;
    const int pictureWidth = std::min(turnedWidth, static_cast<int>(std::lround(width * sx)));
    const int pictureHeight = static_cast<int>(std::lround(height * sy));
    const int x = (turnedWidth - pictureWidth) / 2;
    const int y = static_cast<int>(std::lround(((stripHeight - height) / 2) * sy));
    // Scaling up to cover the turned size and then cropping fills it whatever the aspect ratio.
    return QStringLiteral("[%1]scale=%2:%3:force_original_aspect_ratio=increase,")
               .arg(background)
               .arg(turnedWidth)
               .arg(turnedHeight) +
           kBlur +
           QStringLiteral(",crop=%1:%2[bg];[%3]scale=%4:%5[fg];[bg][fg]overlay=%6:%7,setsar=1")
               .arg(turnedWidth)
               .arg(turnedHeight)
               .arg(picture)
               .arg(pictureWidth)
               .arg(pictureHeight)
               .arg(x)
               .arg(y);
}

bool LandscapePass(PassContext& job, EditEntry& entry)
{
    // One input stream serves as both the background and the picture.
    const QString graph = LandscapeGraph(QStringLiteral("0:v"), QStringLiteral("0:v"));
    ToolCommand primary = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -lavfi "{graph}" -vcodec h264 -y "{out}")"));
    ToolCommand fallback = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -lavfi "{graph}" -c:v h264 -y "{out}")"));
    for (ToolCommand* command : {&primary, &fallback})
        command->set(QStringLiteral("graph"), graph);
    if (!job.FallbackPass(entry, primary, fallback))
        return false;
    // Set only once the output counts, so a failed turn leaves the flag as it was.
    entry.turnedLandscape = true;
    return true;
}

bool PortraitPass(PassContext& job, EditEntry& entry)
{
    // Run without a fallback or an expectation, with the fastest preset.
    ToolCommand turned = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -lavfi "{graph}" -vcodec h264 -preset ultrafast -y "{out}")"));
    turned.set(QStringLiteral("graph"),
               PortraitGraph(QSize(entry.pictureWidth, entry.pictureHeight), QStringLiteral("0:v"),
                             QStringLiteral("0:v")));
    return job.GuardedPass(entry, turned);
}

QString TempoOf(const QString& factorText)
{
    const double factor = LeadingNumber(factorText);
    // Example: factor "2" gives "0.5". A zero factor, or a text that does not start with a number,
    // gives "0" instead of dividing by zero.
    return factor == 0 ? QStringLiteral("0") : NumberText(1.0 / factor);
}

QString SpeedPictureFilter(const QString& factorText, const QString& rate)
{
    const QString speed = QStringLiteral("setpts=%1*PTS").arg(factorText);
    // The factor text goes into setpts as it is. With no known rate, no fps filter is added.
    return rate.isEmpty() ? speed : speed + QStringLiteral(",fps=") + rate;
}

QString SpeedSoundFilter(const QString& factorText)
{
    // One atempo slows down to half at most: a slower sound takes several in a row.
    const double factor = LeadingNumber(factorText);
    double tempo = factor == 0 ? 0 : 1.0 / factor;
    QStringList stages;
    // Example: factor 5 gives tempo 0.2, then 0.4, then 0.8, so the result is
    // "atempo=0.5,atempo=0.5,atempo=0.8" (0.5·0.5·0.8 = 0.2). Faster tempos, such as 4 for factor
    // 0.25, stay a single atempo.
    while (tempo > 0 && tempo < 0.5) {
        stages << QStringLiteral("atempo=0.5");
        tempo /= 0.5;
    }
    if (stages.isEmpty())
        return QStringLiteral("atempo=") + TempoOf(factorText);
    stages << QStringLiteral("atempo=") + NumberText(tempo);
    return stages.join(u',');
}

bool SpeedPass(PassContext& job, EditEntry& entry)
{
    // A video without sound has no sound to stretch, and a sound file (a cover picture is no
    // video) no picture.
    QString pattern;
    if (entry.hasVideo && entry.hasSound)
        pattern = QStringLiteral(R"({opts} -i "{in}" -filter_complex "[0:v]{picture}[v];)"
                                 R"([0:a]{sound}[a]" -map "[v]" -map "[a]" -y "{out}")");
    else if (entry.hasVideo)
        pattern = QStringLiteral(R"({opts} -i "{in}" -filter_complex "[0:v]{picture}[v]")"
                                 R"( -map "[v]" -y "{out}")");
    else
        pattern = QStringLiteral(R"({opts} -i "{in}" -map 0:a:0 -af {sound} -y "{out}")");
    ToolCommand command = job.Pass(entry, pattern);
    // The factor is parsed and written once, so setpts, atempo and the expectation all use the
    // same number.
    const QString factor = NumberText(ParseNumber(job.options().value(kSpeedFactor)));
    command
        .set(QStringLiteral("picture"),
             SpeedPictureFilter(factor, OutputRateOf(job.options(), entry.frameRate)))
        .set(QStringLiteral("sound"), SpeedSoundFilter(factor));
    OutputExpectation expected = PassContext::Keeping(entry);
    // Example: 10 s at factor 2 should last 20 s. The gap to the source is scaled the same way.
    expected.durationSeconds = entry.currentSeconds * ParseNumber(factor);
    expected.sourceGapSeconds = entry.sourceGapSeconds * ParseNumber(factor);
    return job.GuardedPass(entry, command, expected);
}

QString SampleRateOf(const QString& kilohertzText)
{
    double kilohertz = LeadingNumber(kilohertzText);
    // Example: "44.1" gives 44100. "0.5", or a text that does not start with a number, gives
    // 48000.
    if (kilohertz < 1)
        kilohertz = 48;
    return NumberText(kilohertz * 1000);
}

bool SampleRatePass(PassContext& job, EditEntry& entry)
{
    // -ac 1 also mixes the sound down to one channel.
    ToolCommand command =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -ac 1 -ar {rate} -y "{out}")"));
    command.set(QStringLiteral("rate"), SampleRateOf(job.options().value(kSampleRateKilohertz)));
    return job.GuardedPass(entry, command);
}

int EvenSide(double typed)
{
    // Example: 1279 gives lround(639.5)·2 = 1280, and 1 gives 2. Zero or negative input gives the
    // minimum, 2.
    return std::max(2, static_cast<int>(std::lround(typed / 2)) * 2);
}
