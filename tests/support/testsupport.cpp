/*
 * Helpers the tests share: they make small media with the real ffmpeg, measure results with
 * ffprobe, ffmpeg and tesseract, run the command-line program, and put a misbehaving script in
 * place of the tool. RunDirectoryFixture points LANYING_HOME at a temporary folder from SetUp to
 * TearDown. RunCli and InstallToolWrapper belong inside such a test, so that the program sees that
 * folder. The Corpus makers share one private step that returns the path only on success.
 */
#include "testsupport.h"

#include "tool/mediaprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>

// The tool is looked up on PATH, and the result is empty when no ffmpeg is found.
QString TestToolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// Standard error is merged into the captured output, and standard input is the null device, so the
// tool never waits on a terminal. There is no time limit, and a crash gives -1 rather than an exit
// code.
int RunFfmpeg(const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(TestToolPath(), arguments);
    process.waitForFinished(-1);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Both test sources last the given seconds, and -shortest ends the output with the shorter one.
// Extra arguments replace the codec choice whole; otherwise the lowercased suffix picks it, so
// "a.MP3" gets MP3 sound only. Success needs exit code 0 and a non-empty file.
bool MakeClip(const QString& path, int seconds, const QStringList& extraOutputArguments)
{
    const QString duration = QString::number(seconds);
    QStringList arguments{
        "-hide_banner", "-loglevel", "error", "-y",
        "-f",           "lavfi",     "-i",    "testsrc2=size=320x240:rate=25:duration=" + duration,
        "-f",           "lavfi",     "-i",    "sine=frequency=440:duration=" + duration};
    const QString extension = QFileInfo(path).suffix().toLower();
    if (!extraOutputArguments.isEmpty())
        arguments += extraOutputArguments;
    else if (extension == u"mp3")
        arguments += {"-vn", "-c:a", "libmp3lame"};
    else if (extension == u"avi")
        arguments += {"-c:v", "mpeg4", "-c:a", "mp3"};
    else
        arguments +=
            {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"};
    arguments << "-shortest" << path;
    return RunFfmpeg(arguments) == 0 && QFileInfo(path).size() > 0;
}

QString RunFfprobe(const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")), arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString ProbeWithFfprobe(const QString& path, const QString& entries)
{
    return RunFfprobe(
        {"-v", "error", "-show_entries", entries, "-of", "default=noprint_wrappers=1", path});
}

// A line such as "duration=2.000000" gives 2.0, and no output or a non-number gives 0.
double SecondsOf(const QString& path)
{
    return ProbeWithFfprobe(path, "format=duration").trimmed().section('=', 1).toDouble();
}

// The white box is on for t within [at, at+0.039], which is one frame at 25 fps. With flashAt 1,
// the frame at 1.00 is white and the frames at 0.96 and 1.04 are not. A soundSeconds of 0 or less
// makes the sound as long as the picture.
bool MakeFlashAndBeep(const QString& path, double seconds, double flashAt, const QString& size,
                      double soundSeconds)
{
    const QString at = QString::number(flashAt);
    return RunFfmpeg({"-v",
                      "error",
                      "-y",
                      "-f",
                      "lavfi",
                      "-i",
                      QString("color=c=black:s=%1:r=25:d=%2,drawbox=c=white:t=fill:enable='between("
                              "t,%3,%3+0.039)'")
                          .arg(size)
                          .arg(seconds)
                          .arg(at),
                      "-f",
                      "lavfi",
                      "-i",
                      QString("aevalsrc='if(between(t,%1,%1+0.04),0.8*sin(2*PI*1000*t),0)':s=44100:"
                              "d=%2")
                          .arg(at)
                          .arg(soundSeconds > 0 ? soundSeconds : seconds),
                      "-c:v",
                      "libx264",
                      "-pix_fmt",
                      "yuv420p",
                      "-c:a",
                      "aac",
                      "-ac",
                      "2",
                      path}) == 0;
}

namespace {
// The time stamp of the first frame whose tag passes `above`, as ffprobe reads the file through
// a filter (time stamps as players use them, not counted from each stream's start).
double FirstFrameAbove(const QString& reader, const QString& path, const QString& filters,
                       const QString& tag, double above, double from)
{
    // The temporary folders the tests use need no quoting beyond the quotes themselves.
    const QString lines =
        RunFfprobe({"-v", "error", "-f", "lavfi", reader + "='" + path + "'," + filters,
                    "-show_entries", "frame=pts_time:frame_tags=" + tag, "-of", "csv=p=0"});
    // Each line is "time,value", and lines with no number in the second field, such as the empty
    // last one, are skipped. With above at 100 and from at 0, "1.000000,235.1" returns 1.0.
    for (const QString& line : lines.split('\n')) {
        const QStringList fields = line.trimmed().split(',');
        bool ok = false;
        const double value = fields.value(1).toDouble(&ok);
        if (ok && value > above && fields.value(0).toDouble() >= from)
            return fields.value(0).toDouble();
    }
    return -1;
}
} // namespace

double FlashSecondsOf(const QString& path, double from)
{
    // This is average luma on the 0 to 255 scale: a black frame falls well under 100 and the full
    // white frame well over it.
    return FirstFrameAbove("movie", path, "signalstats", "lavfi.signalstats.YAVG", 100, from);
}

double BeepSecondsOf(const QString& path, double from)
{
    // Stats are taken per 64-sample block and reset each block, so each block has its own peak in
    // dB. Silence never passes -10, while the 0.8 beep peaks near -2 dB. At 44100 Hz a block lasts
    // about 1.5 ms.
    return FirstFrameAbove("amovie", path, "asetnsamples=n=64,astats=metadata=1:reset=1",
                           "lavfi.astats.Overall.Peak_level", -10, from);
}

double PictureSecondsOf(const QString& path)
{
    return ProbeStreamEnds(QStandardPaths::findExecutable("ffprobe"), path).video;
}

double SoundSecondsOf(const QString& path)
{
    return ProbeStreamEnds(QStandardPaths::findExecutable("ffprobe"), path).audio;
}

// The data folder is made first because opening the file does not create folders. Success needs
// every byte written.
bool RunDirectoryFixture::writeSettings(const QByteArray& text) const
{
    QDir().mkpath(path("data"));
    QFile settings(path("data/config.ini"));
    return settings.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           settings.write(text) == text.size();
}

// The previous value is kept for TearDown, where an unset and an empty previous value both end
// unset.
void RunDirectoryFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_previousHome = qgetenv("LANYING_HOME");
    qputenv("LANYING_HOME", m_dir.path().toUtf8());
}

void RunDirectoryFixture::TearDown()
{
    if (m_previousHome.isEmpty())
        qunsetenv("LANYING_HOME");
    else
        qputenv("LANYING_HOME", m_previousHome);
}

namespace Corpus {
namespace {
// "-y" overwrites the output, and an empty return stands for any failure, so callers test isEmpty.
QString Made(const QString& path, const QStringList& arguments)
{
    QStringList all{"-hide_banner", "-loglevel", "error", "-y"};
    all += arguments;
    all << path;
    return RunFfmpeg(all) == 0 && QFileInfo(path).size() > 0 ? path : QString();
}
const QStringList kPicture{"-f", "lavfi", "-i", "testsrc2=size=320x176:rate=25:duration=2"};
const QStringList kTone{"-f", "lavfi", "-i", "sine=frequency=440:duration=2"};
} // namespace

// The rotation flag is added by a stream copy of a plainly encoded clip, and that clip is then
// removed.
QString PhoneClip(const QString& path)
{
    const QString plain = path + ".plain.mp4";
    if (Made(plain, kPicture + kTone +
                        QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                    "yuv420p", "-c:a", "aac"})
            .isEmpty())
        return {};
    const QString made = Made(path, {"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    QFile::remove(plain);
    return made;
}

QString Vp9Webm(const QString& path)
{
    return Made(path,
                kPicture + kTone +
                    QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus"});
}

QString Hevc10(const QString& path)
{
    return Made(path, kPicture + kTone +
                          QStringList{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                                      "log-level=error", "-pix_fmt", "yuv420p10le", "-c:a", "aac"});
}

QString OddSize(const QString& path)
{
    return Made(path, QStringList{"-f", "lavfi", "-i", "testsrc2=size=321x241:rate=25:duration=2"} +
                          kTone +
                          QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
}

QString Silent(const QString& path)
{
    return Made(path, kPicture + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                             "yuv420p"});
}

// The whole file is cut by byte count: a 200000-byte file keeps its first 100000 bytes, and the
// whole one is then removed.
QString Truncated(const QString& path)
{
    const QString whole = path + ".whole.mkv";
    if (Made(whole,
             {"-f", "lavfi", "-i", "testsrc2=size=320x176:rate=25:duration=4", "-f", "lavfi", "-i",
              "sine=duration=4", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"})
            .isEmpty())
        return {};
    QFile in(whole);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    out.write(in.read(in.size() / 2));
    out.close();
    in.remove();
    return path;
}

// A keyframe at least every 50 frames (2 s at 25 fps) lets decoding start again after the damaged
// span.
QString MidDamaged(const QString& path)
{
    const QString whole = path + ".whole.mp4";
    if (Made(whole,
             {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=8", "-f", "lavfi", "-i",
              "sine=duration=8", "-c:v", "libx264", "-g", "50", "-c:a", "aac", "-shortest"})
            .isEmpty())
        return {};
    QFile in(whole);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    QByteArray bytes = in.readAll();
    // The same noise every time: a damage that the tool reads past with errors.
    quint32 noise = 12345;
    // 6000 bytes around the middle are overwritten; for a 100000-byte file that is indices 47000
    // to 52999. Bits 16 to 23 of each state become the byte.
    for (qsizetype i = bytes.size() / 2 - 3000; i < bytes.size() / 2 + 3000; ++i) {
        noise = noise * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(noise >> 16);
    }
    out.write(bytes);
    out.close();
    in.remove();
    return path;
}

// A one-frame 64x64 PNG is made first, then mapped beside the MP3 tone as a second stream marked
// as the attached picture, and removed afterwards.
QString SongWithCover(const QString& path)
{
    const QString cover = path + ".cover.png";
    if (Made(cover, {"-f", "lavfi", "-i", "testsrc2=size=64x64", "-frames:v", "1"}).isEmpty())
        return {};
    const QString made =
        Made(path, kTone + QStringList{"-i", cover, "-map", "0", "-map", "1", "-c:a", "libmp3lame",
                                       "-c:v", "png", "-disposition:v", "attached_pic"});
    QFile::remove(cover);
    return made;
}
} // namespace Corpus

// LANYING_CLI_PATH is fixed at build time. When terminateAfterMs is 0 or more, the program gets
// that long, then a terminate request, then as long as it needs; -1 stands for an exit that was
// not normal. Output is read only after the program ends.
CliRun RunCli(const QStringList& arguments, int terminateAfterMs)
{
    CliRun run;
    QProcess cli;
    cli.start(QStringLiteral(LANYING_CLI_PATH), arguments);
    cli.waitForStarted(-1);
    if (terminateAfterMs >= 0 && !cli.waitForFinished(terminateAfterMs))
        cli.terminate();
    cli.waitForFinished(-1);
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

// The script's first line stores the real tool's path, and each body matches the output runs by a
// ".lanying-" argument. DiskFull returns the real exit code except on those runs, where it prints
// the error and exits 0. Killed starts the tool and after 0.3 s sends signal 9 to the tool and
// then to the script itself.
void InstallToolWrapper(const QString& runDirectory, ToolMisbehaviour misbehaviour)
{
    QDir().mkpath(runDirectory + "/bin");
    const QString tool = TestToolPath();
    QString body;
    switch (misbehaviour) {
    case ToolMisbehaviour::DiskFull:
        body = "\"$tool\" \"$@\"; rc=$?\n"
               "case \"$*\" in *.lanying-*) echo '[mp4 @ 0x1] Error writing trailer of out: "
               "No space left on device' >&2; exit 0;; esac\nexit $rc\n";
        break;
    case ToolMisbehaviour::Killed:
        body = "case \"$*\" in *.lanying-*) \"$tool\" \"$@\" & sleep 0.3; kill -9 $!; "
               "kill -9 $$;; esac\nexec \"$tool\" \"$@\"\n";
        break;
    case ToolMisbehaviour::Slow:
        // The sleep writes to /dev/null, so it holds none of the caller's pipes if the script is
        // stopped while it waits.
        body = "case \"$*\" in *.lanying-*) sleep 5 >/dev/null 2>&1 & wait $!;; esac\n"
               "exec \"$tool\" \"$@\"\n";
        break;
    case ToolMisbehaviour::SlowToEnd:
        body = "\"$tool\" \"$@\"; rc=$?\n"
               "case \"$*\" in *.lanying-*) sleep 5 >/dev/null 2>&1 & wait $!;; esac\nexit $rc\n";
        break;
    }
    QFile wrapper(runDirectory + "/bin/ffmpeg");
    wrapper.open(QIODevice::WriteOnly);
    wrapper.write(("#!/bin/sh\ntool='" + tool + "'\n" + body).toUtf8());
    wrapper.close();
    wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool HaveChineseOcr()
{
    if (QStandardPaths::findExecutable("tesseract").isEmpty())
        return false;
    QProcess langs;
    langs.start("tesseract", {"--list-langs"});
    langs.waitForFinished(10000);
    return langs.readAllStandardOutput().contains("chi_sim");
}

QString ChineseTextAt(const QString& video, double seconds, const QString& crop)
{
    // The filter keeps the crop, turns the picture gray, makes pixels over 160 black and the rest
    // white (200 becomes 0, 100 becomes 255), and doubles the size. The commas inside lut are
    // escaped so the filter chain does not split there. Page mode 7 reads a single line.
    const QString picture = video + QStringLiteral(".ocr.png");
    // Bright text black on white, twice the size: what the OCR reads best.
    RunFfmpeg({"-v", "error", "-ss", QString::number(seconds), "-i", video, "-frames:v", "1", "-vf",
               crop + ",format=gray,lut=y='if(gt(val\\,160)\\,0\\,255)',scale=iw*2:-1", "-y",
               picture});
    QProcess ocr;
    ocr.start("tesseract", {picture, "stdout", "-l", "chi_sim", "--psm", "7"});
    ocr.waitForFinished(60000);
    QFile::remove(picture);
    return QString::fromUtf8(ocr.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

int CountPixels(const QString& video, double seconds,
                const std::function<bool(int, int, int)>& like, const QString& crop)
{
    QProcess tool;
    QStringList arguments{"-v", "error", "-ss",       QString::number(seconds),
                          "-i", video,   "-frames:v", "1"};
    if (!crop.isEmpty())
        arguments << "-vf" << crop;
    tool.start(TestToolPath(), arguments + QStringList{"-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    tool.waitForFinished(60000);
    const QByteArray pixels = tool.readAllStandardOutput();
    int count = 0;
    // Raw RGB uses three bytes per pixel, so a 320x240 picture gives 230400 bytes and 76800 calls,
    // and each true result adds one. An incomplete trailing triple is ignored.
    for (qsizetype i = 0; i + 2 < pixels.size(); i += 3) {
        count +=
            like(static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
                 static_cast<unsigned char>(pixels[i + 2]));
    }
    return count;
}

QString HashOfStreams(const QString& file)
{
    // A missing file returns empty without running ffmpeg. With -map 0, every stream goes into the
    // per-frame hashes.
    if (!QFileInfo::exists(file))
        return {};
    QString out;
    RunFfmpeg({"-v", "error", "-i", file, "-map", "0", "-f", "framemd5", "-"}, &out);
    return out.section('\n', 1); // the header names the file
}
