// Subtitle files: found beside each video, read in every encoding they come in, timed through
// the trim and the speed, burned in (read back by OCR) or kept as a track.
#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "edit/editpreview.h"
#include "edit/subtitlefiles.h"
#include "support/testsupport.h"
#include "tool/toolrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace EditControl;

namespace {

// Lines the Chinese OCR reads without doubt at this size.
const QString kSpring = QStringLiteral("春天来了");
const QString kAutumn = QStringLiteral("秋天的风");
const QString kHello = QStringLiteral("你好世界");

QString Srt(const QString& first, const QString& second)
{
    return QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,500\r\n%1\r\n\r\n"
                          "2\r\n00:00:03,000 --> 00:00:04,500\r\n%2\r\n\r\n")
        .arg(first, second);
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A grey picture with a tone: burned white lines stand out for the OCR.
bool MakePlainClip(const QString& path, int seconds = 6)
{
    const QString length = QString::number(seconds);
    return RunFfmpeg({"-v", "error", "-f", "lavfi", "-i",
                      "color=c=gray:size=640x360:rate=25:duration=" + length, "-f", "lavfi", "-i",
                      "sine=duration=" + length, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a",
                      "aac", "-shortest", "-y", path}) == 0;
}

// What the Chinese OCR reads in the lower part of the picture at a moment.
QString TextAt(const QString& video, double seconds)
{
    return ChineseTextAt(video, seconds, "crop=iw:ih*0.4:0:ih*0.6");
}

// How many pixels of the lower part of the picture are yellow at a moment.
int YellowPixelsAt(const QString& video, double seconds)
{
    return CountPixels(
        video, seconds, [](int r, int g, int b) { return r > 200 && g > 200 && b < 80; },
        "crop=iw:ih*0.3:0:ih*0.7");
}

// The lines of a file's first subtitle track, as SubRip (or, copied, as they are kept).
QString TrackOf(const QString& video, const QString& format)
{
    QProcess tool;
    tool.start(TestToolPath(), {"-v", "error", "-i", video, "-map", "0:s:0", "-c:s",
                                format == "srt" ? "srt" : "copy", "-f", format, "-"});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput()).remove('\r');
}

// The status word of each entry line of lanying-cli, in order.
QStringList Statuses(const CliRun& run)
{
    QStringList words;
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts))
        words << line.section('\t', 1, 1);
    return words;
}

} // namespace

TEST(SubtitleText, EveryEncodingReadsTheSame)
{
    // 一 is U+4E00: a zero byte on the other side of UTF-16 too.
    const QString text = Srt(kSpring + QStringLiteral("一一"), kAutumn);
    QStringEncoder utf16le(QStringEncoder::Utf16LE);
    QStringEncoder utf16be(QStringEncoder::Utf16BE);
    const QByteArray le = utf16le.encode(text);
    const QByteArray be = utf16be.encode(text);
    // 春天来了 and 秋天的风 in GBK.
    const QByteArray gbk = QByteArray("1\r\n00:00:01,000 --> 00:00:02,500\r\n"
                                      "\xB4\xBA\xCC\xEC\xC0\xB4\xC1\xCB\r\n\r\n"
                                      "2\r\n00:00:03,000 --> 00:00:04,500\r\n"
                                      "\xC7\xEF\xCC\xEC\xB5\xC4\xB7\xE7\r\n\r\n");
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16LE with its mark", "\xFF\xFE" + le},
        {"UTF-16BE with its mark", "\xFE\xFF" + be},
        {"UTF-16LE without", le},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeSubtitleText(c.bytes), text);
    }
    EXPECT_EQ(DecodeSubtitleText(gbk), Srt(kSpring, kAutumn));
}

TEST(SubtitleTiming, LinesFollowTheTrimAndTheSpeed)
{
    const QList<SubtitleCue> cues{{1.0, 2.5, "a", {}}, {3.0, 4.5, "b", {}}, {5.0, 6.0, "c", {}}};
    const struct
    {
        const char* name;
        SubtitleTiming timing;
        QList<std::pair<double, double>> shown;
    } cases[] = {
        {"unchanged", {}, {{1.0, 2.5}, {3.0, 4.5}, {5.0, 6.0}}},
        {"a line cut in half keeps its rest", {2.0, -1, 1}, {{0, 0.5}, {1.0, 2.5}, {3.0, 4.0}}},
        {"lines cut away at either end are dropped", {2.6, 2.0, 1}, {{0.4, 1.9}}},
        {"slower", {0, -1, 2}, {{2.0, 5.0}, {6.0, 9.0}, {10.0, 12.0}}},
        {"trimmed, then faster", {2.0, 3.0, 0.5}, {{0, 0.25}, {0.5, 1.25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SubtitleCue> shown = Retimed(cues, c.timing);
        ASSERT_EQ(shown.size(), c.shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i].start, c.shown[i].first, 1e-9);
            EXPECT_NEAR(shown[i].end, c.shown[i].second, 1e-9);
        }
    }
}

TEST(SubtitleMatching, TheNamesAreTriedInOrder)
{
    QTemporaryDir dir;
    const QString video = dir.filePath("clip.mp4");
    const QStringList names{"clip.简体.srt", "clip.chs.srt", "clip.zh.srt", "clip.VTT", "clip.ass"};
    for (const QString& name : names)
        ASSERT_TRUE(WriteBytes(dir.filePath(name), Srt(kSpring, kAutumn).toUtf8()));
    ASSERT_TRUE(WriteBytes(dir.filePath("other.srt"), "x"));
    // Each removal shows the next in the order; the extension's case does not count.
    for (const QString expected :
         {"clip.ass", "clip.VTT", "clip.zh.srt", "clip.chs.srt", "clip.简体.srt"}) {
        EXPECT_EQ(MatchingSubtitleFile(video), dir.filePath(expected));
        QFile::remove(dir.filePath(expected));
    }
    EXPECT_EQ(MatchingSubtitleFile(video), QString());
}

class SubtitleFilesTest : public RunDirectoryFixture
{
public:
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        QDir().mkpath(path("in"));
    }
    QString in(const QString& name) const { return path("in/" + name); }
    QString out(const QString& name) const { return path("out/" + name); }
    CliRun edit(const QStringList& options, const QStringList& sources)
    {
        QDir(path("out")).removeRecursively();
        return RunCli(
            QStringList{"edit", "--no-saved-options", "--subs-size", "108", "--out", path("out")} +
            options + sources);
    }
};

TEST_F(SubtitleFilesTest, BurnedLinesShowOverTheirOwnPictures)
{
    if (!HaveChineseOcr())
        GTEST_SKIP() << "tesseract with chi_sim is not installed";
    ASSERT_TRUE(MakePlainClip(in("clip.mp4")));
    ASSERT_TRUE(WriteBytes(in("clip.srt"), Srt(kSpring, kAutumn).toUtf8()));
    const struct
    {
        const char* name;
        QStringList options;
        double at;
        QString shown;
        QString notShown;
    } cases[] = {
        {"the first line in its time", {}, 1.7, kSpring, kAutumn},
        {"the second line in its time", {}, 3.7, kAutumn, kSpring},
        // From 2 s on at double pace: the second line (3–4.5 s) shows from 0.5 to 1.25 s.
        {"after a trim and a faster speed",
         {"--trim-start", "2", "--speed", "0.5"},
         0.9,
         kAutumn,
         kSpring},
        {"and in the single encode",
         {"--trim-start", "2", "--speed", "0.5", "--single-pass"},
         0.9,
         kAutumn,
         kSpring},
        {"slower: the first line's rest",
         {"--trim-start", "2", "--speed", "2"},
         0.5,
         kSpring,
         kAutumn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = edit(QStringList{"--subtitles", "auto"} + c.options, {in("clip.mp4")});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(Statuses(run), QStringList{">任务完成<"});
        EXPECT_TRUE(run.err.contains("字幕：clip.srt")) << run.err.toStdString();
        const QString text = TextAt(out("clip.mp4"), c.at);
        EXPECT_TRUE(text.contains(c.shown)) << text.toStdString();
        EXPECT_FALSE(text.contains(c.notShown)) << text.toStdString();
    }
}

TEST_F(SubtitleFilesTest, EachVideoOfAFolderTakesItsOwnFile)
{
    if (!HaveChineseOcr())
        GTEST_SKIP() << "tesseract with chi_sim is not installed";
    QStringList videos;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4"}) {
        ASSERT_TRUE(MakePlainClip(in(name), 3));
        videos << in(name);
    }
    // a: GBK; b: UTF-16 with its mark, by a language name; c: .ass with a yellow style of its
    // own; d: none.
    ASSERT_TRUE(WriteBytes(in("a.srt"), "1\r\n00:00:01,000 --> 00:00:02,500\r\n"
                                        "\xB4\xBA\xCC\xEC\xC0\xB4\xC1\xCB\r\n\r\n"));
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    ASSERT_TRUE(WriteBytes(
        in("b.zh.srt"), "\xFF\xFE" + QByteArray(utf16.encode("1\n00:00:01,000 --> 00:00:02,500\n" +
                                                             kAutumn + "\n"))));
    const QString ass =
        "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
        "Style: Gold,Noto Sans CJK SC,40,&H0000FFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,"
        "100,100,0,0,1,2,0,2,10,10,20,1\n\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: 0,0:00:01.00,0:00:02.50,Gold,,0,0,0,,"
        "{\\fad(0,0)}" +
        kHello + "\n";
    ASSERT_TRUE(WriteBytes(in("c.ass"), ass.toUtf8()));

    // By default a video without its file is skipped, as the choice "跳过该视频" says (not
    // counted as failed), with what was looked for; the others are done.
    CliRun run = edit({"--subtitles", "auto"}, videos);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Statuses(run),
              (QStringList{">任务完成<", ">任务完成<", ">任务完成<", "缺少字幕文件"}));
    EXPECT_TRUE(run.err.contains("d.srt")) << "the reason names what was looked for";
    EXPECT_FALSE(QFileInfo::exists(out("d.mp4")));
    EXPECT_TRUE(TextAt(out("a.mp4"), 1.7).contains(kSpring));
    EXPECT_TRUE(TextAt(out("b.mp4"), 1.7).contains(kAutumn));
    EXPECT_TRUE(TextAt(out("c.mp4"), 1.7).contains(kHello));
    // The .ass file's own colour.
    EXPECT_GT(YellowPixelsAt(out("c.mp4"), 1.7), 200);
    EXPECT_EQ(YellowPixelsAt(out("a.mp4"), 1.7), 0);

    // As the user chose: without subtitles, and said so.
    run = edit({"--subtitles", "auto", "--subtitle-missing", "continue"}, videos);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Statuses(run).value(3), ">任务完成<");
    EXPECT_TRUE(run.err.contains("没有同名的字幕文件，未加字幕")) << run.err.toStdString();
    EXPECT_TRUE(TextAt(out("d.mp4"), 1.7).isEmpty());
}

TEST_F(SubtitleFilesTest, KeptLinesAreATrackTimedToTheEdit)
{
    ASSERT_TRUE(MakePlainClip(in("clip.mp4")));
    ASSERT_TRUE(WriteBytes(in("clip.srt"), Srt(kSpring, kAutumn).toUtf8()));
    ASSERT_TRUE(MakePlainClip(in("styled.mp4")));
    ASSERT_TRUE(WriteBytes(in("styled.ass"), ("[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                                              "Format: Name, Fontname, Fontsize, PrimaryColour\n"
                                              "Style: Default,Sans,20,&H00FFFFFF\n\n[Events]\n"
                                              "Format: Layer, Start, End, Style, Text\n"
                                              "Dialogue: 0,0:00:03.00,0:00:04.50,Default," +
                                              kHello + "\n")
                                                 .toUtf8()));
    const struct
    {
        const char* name;
        QString source;
        QString format;
        QString codec;
        QString trackFormat;
        QString track;
    } cases[] = {
        // From 2 s at double pace: the first line's last half second, the second whole.
        {"an mp4 holds a text track", "clip.mp4", "mp4", "mov_text", "srt",
         "1\n00:00:00,000 --> 00:00:00,250\n" + kSpring +
             "\n\n2\n00:00:00,500 --> "
             "00:00:01,250\n" +
             kAutumn + "\n\n"},
        {"an mkv keeps the .ass file's own lines and styles", "styled.mp4", "mkv", "ass", "ass",
         "Style: Default,Sans,20,&H00FFFFFF\n\n[Events]\nFormat: Layer, Start, End, Style, "
         "Name, MarginL, MarginR, MarginV, Effect, Text\nDialogue: 0,0:00:00.50,0:00:01.25,"
         "Default,,0,0,0,," +
             kHello + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = edit({"--subtitles", "auto", "--subtitle-mode", "keep", "--trim-start",
                                 "2", "--speed", "0.5", "--format", c.format},
                                {in(c.source)});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        const QString output = out(QFileInfo(c.source).completeBaseName() + "." + c.format);
        EXPECT_TRUE(ProbeWithFfprobe(output, "stream=codec_name").contains("codec_name=" + c.codec))
            << ProbeWithFfprobe(output, "stream=codec_name").toStdString();
        const QString track = TrackOf(output, c.trackFormat);
        EXPECT_TRUE(track.endsWith(c.track)) << track.toStdString();
        EXPECT_NEAR(SecondsOf(output), 2.0, 0.1);
    }
    // A kept track is the one players show (its default flag) and says its language, taken
    // from the file's name.
    ASSERT_TRUE(MakePlainClip(in("named.mp4")));
    ASSERT_TRUE(WriteBytes(in("named.zh.srt"), Srt(kSpring, kAutumn).toUtf8()));
    const CliRun named = edit({"--subtitles", "auto", "--subtitle-mode", "keep", "--format", "mkv"},
                              {in("named.mp4")});
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    const QString flags =
        RunFfprobe({"-v", "error", "-select_streams", "s", "-show_entries",
                    "stream_disposition=default:stream_tags=language", out("named.mkv")});
    EXPECT_TRUE(flags.contains("default=1")) << flags.toStdString();
    EXPECT_TRUE(flags.contains("language=chi")) << flags.toStdString();
    // A container without text tracks is refused at the start, not silently left without.
    const CliRun avi = edit({"--subtitles", "auto", "--subtitle-mode", "keep", "--format", "flv"},
                            {in("clip.mp4")});
    EXPECT_EQ(avi.exitCode, 2);
    EXPECT_TRUE(avi.err.contains("FLV 格式不能保存字幕轨")) << avi.err.toStdString();
}

TEST_F(SubtitleFilesTest, AFileThatCannotBeUsedIsANamedFailure)
{
    ASSERT_TRUE(MakePlainClip(in("clip.mp4"), 3));
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"no timings", "just some words\nand more\n", "没有字幕行"},
        {"times it cannot read", "1\n00:00:xx,000 --> 00:00:02,000\n春\n", "时间格式无法识别"},
        {"binary bytes", QByteArray("\x00\x01\x02\x03garbage", 11), "不是文本文件"},
        {"every line after the video's end", "1\n00:01:00,000 --> 00:01:02,000\n春\n",
         "都不在新视频的时间内"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(in("clip.srt"), c.bytes));
        const CliRun run = edit({"--subtitles", "auto"}, {in("clip.mp4")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(Statuses(run), QStringList{"字幕文件无法读取"});
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_TRUE(FilesIn(path("out")).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(in("clip.mp4")));
    }
}

TEST_F(SubtitleFilesTest, ThePreviewShowsTheLineOfItsMoment)
{
    if (!HaveChineseOcr())
        GTEST_SKIP() << "tesseract with chi_sim is not installed";
    ASSERT_TRUE(MakePlainClip(in("clip.mp4")));
    ASSERT_TRUE(WriteBytes(in("clip.srt"), Srt(kSpring, kAutumn).toUtf8()));
    PreviewRequest request;
    request.source = in("clip.mp4");
    request.settings.options.setTicked(kSubtitleFileBox, true);
    request.settings.options.setValue(kSubtitleFileSize, "108");
    request.start = 3.0;
    request.seconds = 1.5;
    request.folder = path("preview");
    QDir().mkpath(request.folder);
    ProcessToolRunner runner(TestToolPath(), path("preview"));
    const PreviewPiece piece = RenderPreview(runner, request, StopToken());
    ASSERT_TRUE(piece.ok) << piece.log.reason.toStdString();
    const QString text = TextAt(piece.path, 0.7);
    EXPECT_TRUE(text.contains(kAutumn)) << text.toStdString();
}

// What a downloaded .srt holds reaches the burn as written: its tags as styles (not a stray
// "{\ …i%2}"), braces and backslashes as text, and a cue number that lost its blank line
// before it as the start of its cue, not a last line of the one before.
TEST(SubtitleScript, TheTextIsBurnedAsWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.srt");
    QFile srt(path);
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:01,000 --> 00:00:02,000\n第一句：窗含西岭\n2\n"
              "00:00:03,000 --> 00:00:04,000\n<i>斜</i><b>粗</b> {注} a\\nb\n\n"
              "3\n00:00:0x,000 --> 00:00:05,000\n时间坏了\n");
    srt.close();
    SubtitleFile file;
    ASSERT_EQ(ReadSubtitleFile(path, &file), "");
    ASSERT_EQ(file.cues.size(), 2);
    EXPECT_EQ(file.cues[0].text, "第一句：窗含西岭");
    EXPECT_EQ(file.notes, QStringList{"字幕文件第 9 行字幕的时间无法识别，已跳过"})
        << "a cue left out is named by its line";
    const QString script = AssScript(file, file.cues, QSize(640, 360), SubtitleStyle());
    EXPECT_TRUE(script.contains("{\\i1}斜{\\i0}{\\b1}粗{\\b0}")) << script.toStdString();
    EXPECT_TRUE(script.contains("\\{注\\}")) << "braces shown, not taken for tags";
    EXPECT_TRUE(script.contains(QString("a\\") + QChar(0x2060) + "nb"))
        << "a backslash is not a line break";
    EXPECT_FALSE(script.contains("%2"));
}

// Downloaded files in the encodings people meet: one stray byte does not make a UTF-8 file GBK
// (the line is named instead), a Big5 file reads as Big5, and bytes no reading makes sense of
// are said to be so rather than burned as garbage.
TEST(SubtitleText, TheEncodingIsTheOneThatReadsAsText)
{
    QTemporaryDir folder;
    const QByteArray utf8 = QString("1\n00:00:01,000 --> 00:00:02,000\n第一句：窗含西岭千秋雪\n\n"
                                    "2\n00:00:03,000 --> 00:00:04,000\nCaf")
                                .toUtf8() +
                            "\xE9\n";
    const QByteArray big5 =
        "1\n00:00:01,000 --> 00:00:02,000\n"
        "\xac\x4b\xa4\xd1\xa8\xd3\xa4\x46\xa1\x41\xa7\xda\xad\xcc\xbb\xa1\xb8\xdc\n";
    QByteArray noise("1\n00:00:01,000 --> 00:00:02,000\n");
    for (int i = 0; i < 64; ++i)
        noise += char(0x80 + (i * 37) % 0x7F) + QByteArray("\xFF");
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString problem;
        QString firstLine;
        QString note;
    } cases[] = {
        {"UTF-8 with a stray Latin-1 byte", utf8, "", "第一句：窗含西岭千秋雪", "第 7 行"},
        {"Big5", big5, "", "春天來了，我們說話", ""},
        {"no encoding reads it", noise, "字幕文件编码无法识别", "", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString path = folder.filePath(QString(each.name) + ".srt");
        QFile srt(path);
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        srt.write(each.bytes);
        srt.close();
        SubtitleFile file;
        EXPECT_EQ(ReadSubtitleFile(path, &file), each.problem);
        if (each.problem.isEmpty()) {
            ASSERT_FALSE(file.cues.isEmpty());
            EXPECT_EQ(file.cues[0].text, each.firstLine);
            EXPECT_EQ(file.notes.join(' ').contains(each.note), true)
                << file.notes.join(' ').toStdString();
            EXPECT_EQ(file.notes.isEmpty(), QString(each.note).isEmpty());
        }
    }
}
