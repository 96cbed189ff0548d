/*
 * Runs the chain's passes on one entry, each built from a job.Pass template whose {opts}, {in} and
 * {out} the job fills, with the other placeholders set here from option values read by control
 * name. Most passes hand the job a primary and a fallback command through FallbackPass, or a
 * single command through GuardedPass. ComputeTrim must run before TrimApplies and TrimPass, which
 * read the seconds it stores on the entry. The turning passes swap the entry's width and height so
 * later passes see the turned picture.
 */
#include "picturepasses.h"

#include "jobs/edit/editjob.h"
#include "runner/fileops.h"
#include "runner/textops.h"

namespace {
QString Value(const EditJob& job, const char* control)
{
    return job.options().value(QString::fromUtf8(control));
}
bool Ticked(const EditJob& job, const char* control)
{
    return job.options().isTicked(QString::fromUtf8(control));
}
} // namespace

// Example: a 120 second source with 10 in 编辑框4 starts at SecondsToClock(10) and keeps 110 seconds,
// and 5 in 编辑框5 then leaves 105; the casts drop fractions.
void ComputeTrim(const EditJob& job, EditEntry& entry)
{
    if (Ticked(job, "选择框4")) {
        const double head = LeadingNumber(Value(job, "编辑框4"));
        entry.trimStartText = SecondsToClock(static_cast<qint64>(head));
        entry.keptSeconds = static_cast<qint64>(entry.sourceSeconds - head);
    } else {
        entry.trimStartText = QStringLiteral("00:00:00");
        entry.keptSeconds = entry.sourceSeconds;
    }
    if (Ticked(job, "选择框5"))
        entry.keptSeconds =
            static_cast<qint64>(entry.keptSeconds - LeadingNumber(Value(job, "编辑框5")));
}

// A trim that keeps nothing (a 30 second head on a 20 second source leaves -10) or keeps the whole
// source is not run.
bool TrimApplies(const EditJob& job, const EditEntry& entry)
{
    return (Ticked(job, "选择框4") || Ticked(job, "选择框5")) && entry.keptSeconds > 0 &&
           entry.keptSeconds < entry.sourceSeconds;
}

// -ss and -t come after the input here, so the kept part is encoded again; the two commands differ
// only in how the video codec is named.
QString TrimPass(EditJob& job, EditEntry& entry)
{
    const QString kept = QString::number(entry.keptSeconds);
    ToolCommand primary = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -ss {start} -t {kept} -vcodec h264 -y "{out}")"));
    ToolCommand fallback = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -ss {start} -t {kept} -c:v h264 -y "{out}")"));
    for (ToolCommand* command : {&primary, &fallback})
        command->set(QStringLiteral("start"), entry.trimStartText)
            .set(QStringLiteral("kept"), kept);
    job.FallbackPass(entry, primary, fallback);
    return {};
}

QString FrameRatePass(EditJob& job, EditEntry& entry)
{
    ToolCommand primary =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -r {rate} -vcodec h264 -y "{out}")"));
    ToolCommand fallback =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -r {rate} -c:v h264 -y "{out}")"));
    for (ToolCommand* command : {&primary, &fallback})
        command->set(QStringLiteral("rate"), Value(job, "编辑框12"));
    job.FallbackPass(entry, primary, fallback);
    return {};
}

QString MutePass(EditJob& job, EditEntry& entry)
{
    // The second command copies the video stream instead of encoding it, still dropping the sound.
    job.FallbackPass(
        entry, job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vcodec h264 -an -y "{out}")")),
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vcodec copy -an -y "{out}")")));
    return {};
}

namespace {
// The blurred background shared by both turning passes; the escaped commas keep the min()
// arguments from splitting the filter chain.
const QString kBlur = QStringLiteral(
    "boxblur=luma_radius=min(h\\,w)/10:luma_power=3:chroma_radius=min(cw\\,ch)/10:chroma_power=1");
}

QString LandscapePass(EditJob& job, EditEntry& entry)
{
    // A copy scaled to ih:iw, the picture's sides swapped, is blurred as the background, and the
    // original is centred over it, so a tall picture comes out wide.
    const QString graph =
        QStringLiteral("[0:v]scale=ih:iw,") + kBlur +
        QStringLiteral("[bg];[bg][0:v]overlay=(W-w)/2:(H-h)/2,setsar=1,crop=w=iw");
    ToolCommand primary = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -lavfi "{graph}" -vcodec h264 -y "{out}")"));
    ToolCommand fallback = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -lavfi "{graph}" -c:v h264 -y "{out}")"));
    for (ToolCommand* command : {&primary, &fallback})
        command->set(QStringLiteral("graph"), graph);
    job.FallbackPass(entry, primary, fallback);
    // The swap is unconditional, so the entry's sides follow the turned output.
    std::swap(entry.pictureWidth, entry.pictureHeight);
    entry.turnedLandscape = true;
    return {};
}

QString PortraitPass(EditJob& job, EditEntry& entry)
{
    // The background is the picture enlarged 256/81 times and blurred; the original is centred on
    // it, then the whole is cropped to 81/256 of the enlarged width.
    const QString graph = QStringLiteral("[0:v]scale=256/81*iw:256/81*ih,") + kBlur +
                          QStringLiteral("[bg];[bg][0:v]overlay=(W-w)/2:(H-h)/2,setsar=1,"
                                         "crop=w=iw*81/256");
    ToolCommand strip = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{in}" -lavfi "{graph}" -vcodec h264 -preset ultrafast -y "{out}")"));
    strip.set(QStringLiteral("graph"), graph);
    // Both runs go straight to the runner with the ultrafast preset, not through FallbackPass or
    // GuardedPass, so the output is checked here afterwards.
    job.runner().RunTool(strip.arguments());
    // The strip is scaled back over the current file.
    ToolCommand scaled = job.Pass(
        entry,
        QStringLiteral(
            R"({opts} -i "{out}" -vf scale={h}:{w},setsar=1 -vcodec h264 -preset ultrafast -y "{in}")"));
    // {h}:{w} puts the stored height as the width and the width as the height, so a 1920x1080
    // entry is scaled to 1080x1920.
    scaled.set(QStringLiteral("h"), QString::number(entry.pictureHeight))
        .set(QStringLiteral("w"), QString::number(entry.pictureWidth));
    job.runner().RunTool(scaled.arguments());
    if (!ValidOutput(entry.current()))
        entry.switchSlot();
    std::swap(entry.pictureWidth, entry.pictureHeight);
    return {};
}

QString TempoOf(const QString& factorText)
{
    const double factor = LeadingNumber(factorText);
    // A factor of 2 makes the picture twice as long, so the sound's tempo is 1/2; a factor of 0
    // gives "0" instead of dividing by zero.
    return factor == 0 ? QStringLiteral("0") : NumberText(1.0 / factor);
}

QString SpeedPass(EditJob& job, EditEntry& entry)
{
    ToolCommand command = job.Pass(
        entry, QStringLiteral(R"({opts} -i "{in}" -filter_complex "[0:v]setpts={factor}*PTS[v];)"
                              R"([0:a]atempo={tempo}[a]" -map "[v]" -map "[a]" -y "{out}")"));
    const QString factor = Value(job, "组合框12");
    command.set(QStringLiteral("factor"), factor).set(QStringLiteral("tempo"), TempoOf(factor));
    job.GuardedPass(entry, command);
    return {};
}

QString SampleRateOf(const QString& kilohertzText)
{
    double kilohertz = LeadingNumber(kilohertzText);
    // Below 1 kHz falls back to 48 kHz; 44.1 gives 44.1*1000, i.e. 44100 Hz.
    if (kilohertz < 1)
        kilohertz = 48;
    return NumberText(kilohertz * 1000);
}

QString SampleRatePass(EditJob& job, EditEntry& entry)
{
    ToolCommand command =
        job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -ac 1 -ar {rate} -y "{out}")"));
    command.set(QStringLiteral("rate"), SampleRateOf(Value(job, "编辑框35")));
    job.GuardedPass(entry, command);
    return {};
}

QString ResizePass(EditJob& job, EditEntry& entry)
{
    ToolCommand command = job.Pass(
        entry,
        QStringLiteral(R"({opts} -i "{in}" -vf scale={w}:{h},setsar=1 -vcodec h264 -y "{out}")"));
    command.set(QStringLiteral("w"), Value(job, "编辑框17"))
        .set(QStringLiteral("h"), Value(job, "编辑框18"));
    job.GuardedPass(entry, command);
    return {};
}
