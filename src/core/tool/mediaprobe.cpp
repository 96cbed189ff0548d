/*
 * Turns the tool's and the prober's reports about a media file into times: the duration text the
 * tool prints for an input, and where the first moving picture and the first sound end.
 * ProbeStreamEnds makes up to two prober runs through RunProber. The first asks for each stream's
 * start and length as JSON. The second runs only when a length is still unknown, and reads the
 * last packets' time stamps as comma-separated lines. Any prober failure gives empty output, which
 * parses to no streams and leaves every end at -1.
 */
#include "mediaprobe.h"

#include "fileops.h"
#include "mediafacts.h"
#include "textops.h"
#include "toolcommand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

QString DurationFromConsole(const QString& consoleText)
{
    // Everything after "Duration: " up to the first period, so "Duration: 00:01:23.45" gives
    // "00:01:23" and the fractions are dropped.
    QString duration = TextBetween(consoleText, QStringLiteral("Duration: "), QStringLiteral("."));
    // A read boundary can fall inside the duration; the runner marked it with CR LF.
    duration.remove(QStringLiteral("\r\n"));
    // The tool writes "Duration: N/A, …" for inputs without a known length; that text would
    // otherwise pass as a time.
    if (duration.startsWith(QStringLiteral("N/A")))
        return {};
    return duration;
}

QString ProbeDuration(ToolRunner& runner, const QString& globalToolOptions, const QString& path,
                      QString* consoleText)
{
    // No output is named, so the tool only describes the input and stops; the description is what
    // is read.
    const QStringList arguments = ToolCommand(QStringLiteral("{opts} -i {src}"))
                                      .setOptions(QStringLiteral("opts"), globalToolOptions)
                                      .set(QStringLiteral("src"), path)
                                      .arguments();
    // The outcome and exit code are not looked at: a run that fails still prints the input's
    // description.
    const RunResult result = runner.RunTool(arguments);
    if (consoleText)
        *consoleText = result.outputText;
    return DurationFromConsole(result.outputText);
}

namespace {

// Returns the prober's standard output only for a normal exit with code 0, and an empty array for
// every other case: not started within 10 s, stopped, past 60 s, crashed or non-zero exit.
QByteArray RunProber(const QString& proberPath, const StopToken& stop, const QStringList& arguments)
{
    QProcess prober;
    prober.setProcessChannelMode(QProcess::SeparateChannels);
    prober.setStandardInputFile(QProcess::nullDevice());
    // Standard input is the null device, so a prober that asks for input cannot wait on it.
    prober.start(proberPath, arguments);
    // A minute at most, and not a moment longer than the work it serves is wanted.
    QElapsedTimer waited;
    waited.start();
    bool finished = prober.waitForStarted(10000);
    // Polls in 100 ms steps so that a stop request or the 60 s limit is noticed promptly rather
    // than after one long wait.
    while (finished && !prober.waitForFinished(100)) {
        if (prober.state() == QProcess::NotRunning)
            break;
        if (stop.endRequested() || waited.elapsed() > 60000) {
            finished = false;
            break;
        }
    }
    // A prober still running here is killed and given up to 2 s to go, so no process outlives the
    // call.
    if (!finished || prober.state() != QProcess::NotRunning) {
        prober.kill();
        prober.waitForFinished(2000);
        return {};
    }
    return prober.exitStatus() == QProcess::NormalExit && prober.exitCode() == 0
               ? prober.readAllStandardOutput()
               : QByteArray();
}

// The prober writes its numbers as JSON strings. A real JSON number, "N/A", a missing key or an
// infinite value all come out as -1.
double NumberOf(const QJsonValue& value)
{
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? number : -1;
}

// What is learned about one chosen stream: its prober index (-1 while none is chosen), its start
// (never below 0) and its length (-1 while unknown).
struct StreamTimes
{
    int index = -1;
    double start = 0;
    double length = -1;
};

} // namespace

// Only an absolute tool path is looked beside; a bare name or a relative path goes straight to the
// PATH search.
QString ProberBeside(const QString& toolPath)
{
    const QFileInfo tool(toolPath);
    if (tool.isAbsolute()) {
        const QString beside = tool.dir().filePath(QStringLiteral("ffprobe"));
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

// An empty prober path gives the default StreamEnds, with every field at -1.
StreamEnds ProbeStreamEnds(const QString& proberPath, const QString& path, const StopToken& stop)
{
    if (proberPath.isEmpty())
        return {};
    const QJsonObject facts =
        QJsonDocument::fromJson(
            RunProber(proberPath, stop,
                      {QStringLiteral("-v"), QStringLiteral("error"),
                       QStringLiteral("-show_entries"),
                       QStringLiteral("format=duration:stream=index,codec_type,start_time,"
                                      "duration:stream_tags=DURATION:stream_disposition="
                                      "attached_pic"),
                       QStringLiteral("-of"), QStringLiteral("json"),
                       QStringLiteral("file:") + QFileInfo(path).absoluteFilePath()}))
            .object();
    StreamTimes video;
    StreamTimes audio;
    for (const QJsonValue& value : facts.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        const bool cover = stream.value(QStringLiteral("disposition"))
                               .toObject()
                               .value(QStringLiteral("attached_pic"))
                               .toInt() != 0;
        StreamTimes* times = nullptr;
        // Only the first non-cover video stream and the first audio stream are kept; the index
        // checks let no later stream of the same kind replace them.
        if (type == u"video" && !cover && video.index < 0)
            times = &video;
        else if (type == u"audio" && audio.index < 0)
            times = &audio;
        if (!times)
            continue;
        times->index = stream.value(QStringLiteral("index")).toInt();
        // A missing or negative start counts as 0.
        times->start = std::max(0.0, NumberOf(stream.value(QStringLiteral("start_time"))));
        times->length = NumberOf(stream.value(QStringLiteral("duration")));
        if (times->length < 0) {
            // Matroska keeps where each stream ends as a tag.
            const double tagged = ClockTextToSeconds(stream.value(QStringLiteral("tags"))
                                                         .toObject()
                                                         .value(QStringLiteral("DURATION"))
                                                         .toString());
            // The tag gives an end time, so the start is taken off: a tag of 00:01:30.500 with a
            // start of 1.2 gives a length of 89.3.
            if (tagged >= 0)
                times->length = std::max(0.0, tagged - times->start);
        }
    }
    const auto needsPackets = [](const StreamTimes& times) {
        return times.index >= 0 && times.length < 0;
    };
    if (needsPackets(video) || needsPackets(audio)) {
        // The last packets tell where each stream ends; reading from a few seconds before the
        // end keeps this quick on long files.
        const double total = NumberOf(
            facts.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")));
        // An unknown format duration (-1) gives a start of 0 and the whole file is read. For 3600
        // s the interval is "3590.000%", the last ten seconds.
        const QString from = QString::number(std::max(0.0, total - 10), 'f', 3);
        const QByteArray packets = RunProber(
            proberPath, stop,
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-read_intervals"),
             from + u'%', QStringLiteral("-show_entries"),
             QStringLiteral("packet=stream_index,pts_time,duration_time"), QStringLiteral("-of"),
             QStringLiteral("csv=p=0"),
             QStringLiteral("file:") + QFileInfo(path).absoluteFilePath()});
        double videoEnd = -1;
        double audioEnd = -1;
        for (const QByteArray& line : packets.split('\n')) {
            // Each line reads "stream_index,pts_time,duration_time", and a packet ends at pts +
            // duration. A pts of N/A fails to parse and the packet is skipped; a missing or
            // negative duration counts as 0.
            const QList<QByteArray> fields = line.trimmed().split(',');
            if (fields.size() < 3)
                continue;
            const int index = fields[0].toInt();
            bool ok = false;
            const double end = fields[1].toDouble(&ok) + std::max(0.0, fields[2].toDouble());
            if (!ok)
                continue;
            if (index == video.index)
                videoEnd = std::max(videoEnd, end);
            else if (index == audio.index)
                audioEnd = std::max(audioEnd, end);
        }
        // Packet ends fill only lengths the first run left unknown, and are measured from the
        // stream's own start.
        if (needsPackets(video) && videoEnd >= 0)
            video.length = videoEnd - video.start;
        if (needsPackets(audio) && audioEnd >= 0)
            audio.length = audioEnd - audio.start;
    }
    // The earliest start among the streams that exist. With only one kind of stream, that stream's
    // ends are plain lengths.
    double origin = 0;
    if (video.index >= 0 && audio.index >= 0)
        origin = std::min(video.start, audio.start);
    else if (video.index >= 0)
        origin = video.start;
    else if (audio.index >= 0)
        origin = audio.start;
    StreamEnds ends;
    if (video.index >= 0 && video.length >= 0) {
        // With video starting at 0.5 s and lasting 10 s, and audio starting at 0 s and lasting
        // 10.2 s, the origin is 0, so video ends at 10.5 and audio at 10.2.
        ends.video = video.start - origin + video.length;
        ends.videoLength = video.length;
    }
    if (audio.index >= 0 && audio.length >= 0) {
        ends.audio = audio.start - origin + audio.length;
        ends.audioLength = audio.length;
    }
    return ends;
}
