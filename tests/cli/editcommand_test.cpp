/*
 * Runs the built command-line program as a child process and checks its edit command against the
 * window's saved settings. A parameterised suite takes one table row at a time and makes two
 * outputs: one from command-line arguments and one from the matching settings section. The two
 * runs must give the same exit code and printed line, and the same or nearly the same decoded
 * streams. Table tests check that every declared edit option has a row, that some option reaches
 * every panel box, and that the README carries the generated table. Fixture tests cover refused
 * arguments, flags over saved settings, preset round trips through a shell, script lines, speed
 * limits and web-ready box order.
 */
#include "edit/optionline.h"
#include "support/testsupport.h"
#include "text/fontcatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace {

// One option on the command line and the same choice as the window saves it.
struct OptionCase
{
    // Passed after the clip; any argument equal to a name in kFiles is rewritten to its
    // run-directory path before the run.
    QStringList arguments;
    // Values are rewritten the same way as the arguments: the test body replaces "=" followed by a
    // kFiles name, so only file names that start a value become absolute paths.
    QByteArray settings; // lines of the edit section of config.ini
    // When false, both runs would have to exit with 1 and make no output; every row in the table
    // keeps the default true.
    bool succeeds = true;
    // Decoded frames equal, or within close encoding noise; else (the transition's graph encodes
    // a little differently from run to run on a loaded machine) within wider noise.
    bool exact = true;
};

// gtest finds this overload by argument-dependent lookup when it prints a failing parameter, so a
// failure shows the joined arguments instead of a byte dump of the struct.
void PrintTo(const OptionCase& option, std::ostream* out)
{
    *out << option.arguments.join(' ').toStdString();
}

// The font for Chinese this machine has: its face name and the item the window saves.
std::pair<QString, QString> ChineseFont()
{
    // Scans the installed fonts on each call; the table below calls this four times while it is
    // built, so the scan runs four times once.
    const QList<FontEntry> fonts = ScanFonts(FontFolders());
    // QList::value returns a default-constructed entry when the index from FontSelection is out of
    // range, so a machine without a match gives empty names rather than a crash.
    const FontEntry font = fonts.value(FontSelection(fonts, QStringLiteral("黑体")));
    return {font.faceName, font.item};
}

// Files the options need, in the run directory.
const QStringList kFiles{"logo.png", "top.png", "bottom.png", "bg.png", "song.mp3", "lines.srt"};

// The static local is built on first use, and the parameter generator and the coverage test both
// read this one list.
const QList<OptionCase>& Cases()
{
    // Each row pairs the flags with the settings lines the window saves for the same choice; the
    // key-to-flag pairing here is what the two-run comparison relies on, so a mismatched key makes
    // the saved run produce a different file.
    static const QList<OptionCase> cases{
        {{"--trim-start", "1"}, "x4=y\ny4=1"},
        {{"--trim-end", "1"}, "x5=y\ny5=1"},
        {{"--frame-rate", "12"}, "x20=y\ny12=12"},
        {{"--sharpen"}, "x14=y"},
        {{"--grey"}, "x15=y"},
        {{"--mute"}, "x10=y"},
        {{"--flicker"}, "x11=y"},
        {{"--flip-horizontal"}, "x6=y"},
        {{"--flip-vertical"}, "x7=y"},
        {{"--turn-right"}, "x8=y"},
        {{"--turn-left"}, "x9=y"},
        {{"--fade-in"}, "x12=y"},
        {{"--hue-cycle"}, "x13=y"},
        {{"--vignette"}, "x19=y"},
        {{"--subtitle-text", "你好世界", "--subtitle-bottom", "10", "--subtitle-size", "40",
          "--subtitle-colour", "#FF0000", "--subtitle-direction", "right", "--subtitle-shadow", "2",
          "--subtitle-speed", "5", "--subtitle-font", ChineseFont().first},
         "x16=y\ny6=你好世界\ny11=10\nz2=40\nys=255\nz3=向右\nz4=2\nz5=5\nz1=" +
             ChineseFont().second.toUtf8()},
        {{"--audio", "song.mp3"}, "x17=y\ny7=song.mp3"},
        {{"--audio", "song.mp3", "--song-level", "-20"}, "x17=y\ny7=song.mp3\ny38=-20"},
        {{"--watermark", "logo.png", "--watermark-margin", "5,6", "--watermark-at", "right-bottom",
          "--watermark-unit", "percent"},
         "x18=y\ny8=logo.png\ny9=5\ny10=6\nz13=右下角\nz14=画面%"},
        {{"--watermark", "logo.png", "--watermark-size", "25"}, "x18=y\ny8=logo.png\nz46=25%"},
        {{"--delogo", "10,12,40,20"}, "x21=y\ny13=10\ny14=12\ny15=40\ny16=20"},
        {{"--resize", "200,100"}, "x22=y\ny17=200\ny18=100"},
        {{"--blurred-border", "80"}, "x23=y\nz8=80%"},
        {{"--top-picture", "top.png", "--bottom-picture", "bottom.png"},
         "x24=y\ny25=top.png\ny26=bottom.png"},
        {{"--to-landscape"}, "x25=y"},
        {{"--to-portrait"}, "x26=y"},
        {{"--background", "bg.png", "--background-offset", "5,7", "--background-canvas", "video",
          "--background-scale", "80", "--background-at", "custom"},
         "x27=y\ny27=bg.png\ny28=5\ny29=7\nz10=原视频\nz6=80%\nz9=自定义"},
        {{"--crop", "8,4,100,80"}, "x28=y\ny32=8\ny33=4\ny30=100\ny31=80"},
        {{"--compress", "1", "--compress-strength", "15"}, "x29=y\nz11=模式一\nh1=15"},
        {{"--speed", "0.8"}, "x30=y\nz12=0.8"},
        {{"--threads", "1", "--grey"}, "x31=y\ny34=1\nx15=y"},
        {{"--gpu-decode", "--grey"}, "x32=y\nx15=y"},
        {{"--custom-commands", "--custom-commands-at", "before"}, "x33=y\ndd33=a"},
        {{"--sample-rate", "44.1"}, "x34=y\ny35=44.1"},
        {{"--random-transition"}, "x36=y", true, false},
        {{"--video-codec", "h264", "--crf", "30", "--encode-speed", "fast", "--audio-bitrate", "96",
          "--grey"},
         "ocodec=H.264\nocrf=30\nospeed=快\noaudio=96\nx15=y"},
        {{"--video-codec", "h265", "--video-bitrate", "300", "--grey"},
         "ocodec=H.265\noquality=目标码率\nobitrate=300\nx15=y"},
        {{"--video-codec", "h264", "--target-size", "1", "--grey"},
         "ocodec=H.264\noquality=目标大小\nosize=1\nx15=y"},
        {{"--loudness", "-16"}, "x37=y\ny37=-16"},
        {{"--fixed-text", "标题", "--fixed-text-at", "right-bottom", "--fixed-text-size", "40",
          "--fixed-text-colour", "#FF0000", "--fixed-text-time", "1,2"},
         "x41=y\ny41=标题\nz44=右下角\nz45=40\nys3=255\ny42=1\ny43=2"},
        {{"--subtitles", "auto", "--subs-font", ChineseFont().first, "--subs-size", "60",
          "--subs-colour", "#00FF00", "--subs-outline", "2", "--subs-margin", "40",
          "--subs-restyle"},
         "x39=y\ny39=自动匹配\nz41=" + ChineseFont().second.toUtf8() +
             "\nz42=60\nys2=65280\nz43=2\ny40=40\nx40=y"},
        {{"--subtitles", "lines.srt", "--subtitle-mode", "keep", "--subtitle-missing", "continue"},
         "x39=y\ny39=lines.srt\nz39=保留为字幕轨\nz40=不加字幕继续"},
    };
    return cases;
}

} // namespace

// Joins the fixture that gives each test its own run directory (path, writeSettings, runDirectory)
// with one table row as the parameter.
class OptionOnTheCommandLine : public RunDirectoryFixture,
                               public ::testing::WithParamInterface<OptionCase>
{
};

// The option given on the command line, with no settings file, makes the same file as the
// window's saved choice.
TEST_P(OptionOnTheCommandLine, MakesTheSameFileAsTheSavedChoice)
{
    // The same inputs are made for every row, so any option that reads a picture, the song, a
    // subtitle file or the custom command list finds it whatever the row asks for.
    const OptionCase& option = GetParam();
    const QString clip = path("clip.mp4");
    // The speed test below expects 2 × factor seconds from MakeClip(clip, 2), so the second
    // argument acts as the clip's length in seconds; here it is 3.
    ASSERT_TRUE(MakeClip(clip, 3));
    // mid(0, 4) takes the four pictures of kFiles: logo, top, bottom and bg. The lavfi test source
    // writes one 64x48 frame into each.
    for (const QString& picture : kFiles.mid(0, 4))
        ASSERT_EQ(RunFfmpeg({"-v", "error", "-f", "lavfi", "-i", "testsrc=s=64x48", "-frames:v",
                             "1", path(picture)}),
                  0);
    // A two-second 880 Hz sine is encoded as song.mp3 for the --audio rows.
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-f", "lavfi", "-i", "sine=f=880:d=2", path("song.mp3")}),
              0);
    // The clip's own subtitle file, and one chosen for every video.
    for (const QString& name : {"clip.srt", "lines.srt"}) {
        // Both files get the same single cue from 0.5 s to 2 s, inside the 3-second clip, so the
        // "auto" row and the named-file row each have a cue to place.
        QFile lines(path(name));
        ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
        lines.write("1\n00:00:00,500 --> 00:00:02,000\n字幕\n");
    }
    // The custom-commands row reads data/ffmpeg.txt from the run directory; its one line keeps the
    // [input] and [output] placeholders as written.
    QDir().mkpath(path("data"));
    QFile commands(path("data/ffmpeg.txt"));
    ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
    commands.write("-i [input] -vf hflip [output]\n");
    // Closing before the runs flushes the line to disk, so the program finds the whole command.
    commands.close();
    // Relative file names are those of the run directory, where the test runs the program.
    QStringList arguments = option.arguments;
    // Only whole-argument matches are rewritten, so values such as "5,6" or Chinese text are left
    // alone.
    for (QString& argument : arguments) {
        if (kFiles.contains(argument))
            argument = path(argument);
    }
    QByteArray settings = option.settings;
    // For example, y7=song.mp3 becomes y7=<run directory>/song.mp3; keys never follow "=", so they
    // stay as they are.
    for (const QString& file : kFiles)
        settings.replace("=" + file.toUtf8(), "=" + path(file).toUtf8());

    // --no-saved-options makes the command line the only source of choices; this run writes into
    // given/.
    const CliRun given =
        RunCli(QStringList{"edit", "--no-saved-options", "--out", path("given"), clip} + arguments);
    // Settings are written only after the first run, so they cannot leak into it; the second run
    // then uses them with no edit flags at all.
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\n" + settings + "\n"));
    const CliRun saved = RunCli({"edit", "--out", path("saved"), clip});
    EXPECT_EQ(given.exitCode, option.succeeds ? 0 : 1) << given.err.toStdString();
    EXPECT_EQ(saved.exitCode, given.exitCode) << saved.err.toStdString();
    // The printed lines differ only by the output folder name, so replacing given with saved in
    // the first must give the second exactly.
    EXPECT_EQ(QString(given.out).replace("given", "saved"), saved.out);
    // Decoded frames equal as a rule; on a loaded machine the encoder now and then rounds some
    // pictures differently, so those are compared within encoding noise (another option, or
    // none, is far outside it).
    if (option.succeeds &&
        HashOfStreams(path("given/clip.mp4")) != HashOfStreams(path("saved/clip.mp4"))) {
        QString log;
        // PSNR is measured only when the stream hashes differ. The psnr filter compares the first
        // video stream of each file frame by frame and writes a summary containing "average:" to
        // the captured log, while the null muxer discards the frames.
        RunFfmpeg({"-i", path("given/clip.mp4"), "-i", path("saved/clip.mp4"), "-lavfi",
                   "[0:v:0][1:v:0]psnr", "-f", "null", "-"},
                  &log);
        const QString average = log.section("average:", 1).section(' ', 0, 0);
        // Rows whose exact is false are allowed 35 dB instead of 40 dB.
        EXPECT_TRUE(average == "inf" || average.toDouble() > (option.exact ? 40 : 35))
            << log.toStdString();
    }
    // given/clip.mp4 must exist exactly when the row is meant to succeed, which catches a zero
    // exit that made no file.
    EXPECT_EQ(QFileInfo::exists(path("given/clip.mp4")), option.succeeds);
}

// Builds the test name from the row's options. For example, --audio --song-level joins to
// "--audio--song-level", mid(2) drops the leading dashes, "--" becomes "_", then each remaining
// '-' does too, giving audio_song_level. gtest refuses duplicate names, so rows must not repeat
// the same option list.
INSTANTIATE_TEST_SUITE_P(EveryOption, OptionOnTheCommandLine, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             // The options of the case by name: unique across the table.
                             return info.param.arguments.filter(QRegularExpression("^--"))
                                 .join(QString())
                                 .mid(2)
                                 .replace("--", "_")
                                 .replace('-', '_')
                                 .toStdString();
                         });

// No option of the table is left out of the walk above.
TEST(OptionTable, EveryOptionHasACase)
{
    // Collects only the arguments that start with "--", leaving their values out, from every row.
    QStringList covered;
    for (const OptionCase& option : Cases())
        covered += option.arguments.filter(QRegularExpression("^--"));
    // Each edit option the program declares must appear with its "--" prefix in some row; a
    // failure prints the missing option's name.
    for (const OptionLine::Option& option : OptionLine::Options(OptionLine::Job::Edit))
        EXPECT_TRUE(covered.contains("--" + option.name)) << option.name.toStdString();
    // Every box of the panel is given by an option, and every option says what it does.
    for (const EditOptions::OptionBox& box : EditOptions::OptionBoxes()) {
        // A box counts as reached when some saved-control row has a non-empty option name and
        // turns on that box; the caption is printed for each box that no option reaches.
        const bool reached =
            std::any_of(EditOptions::SavedControls().cbegin(), EditOptions::SavedControls().cend(),
                        [&](const EditOptions::SavedControl& row) {
                            return !row.option.isEmpty() && row.turnsOn == box.box;
                        });
        EXPECT_TRUE(reached) << box.caption.toStdString();
    }
    // Both the help and the label of every edit option must be non-empty, checked per option so
    // each failure names it.
    for (const OptionLine::Option& option : OptionLine::Options(OptionLine::Job::Edit)) {
        EXPECT_FALSE(option.row.help.isEmpty()) << option.name.toStdString();
        EXPECT_FALSE(option.row.label.isEmpty()) << option.name.toStdString();
    }
}

// The README's table of options is the one the program has.
TEST(OptionTable, TheReadmeHasTheTable)
{
    // LANYING_SOURCE_DIR is a string macro pasted next to the literal, so the path is fixed when
    // the test is compiled.
    QFile readme(QStringLiteral(LANYING_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // The generated table must appear in the README as one unbroken substring, so any difference
    // fails; the message prints the exact text to paste.
    EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains(OptionLine::MarkdownTable()))
        << "README.md needs this table:\n"
        << OptionLine::MarkdownTable().toStdString();
}

class EditCommandTest : public RunDirectoryFixture
{
};

// Wrong values, unknown options and missing files are one line naming the option; nothing runs.
TEST_F(EditCommandTest, AWrongOptionIsNamedAndNothingRuns)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    // Each row gives bad arguments and a fragment the error must contain; --grey is added where
    // the rest of the line would otherwise be refused for having no edit option, so the error
    // comes from the bad value itself.
    const struct
    {
        QStringList arguments;
        QString named;
    } wrong[] = {
        {{"--speed", "9"}, "--speed: “播放倍速”的值“9”不在 0.25 到 4 之间"},
        {{"--subtitle-direction", "up", "--grey"},
         "--subtitle-direction: up is not one of left|right"},
        {{"--crop", "1,2,3"}, "--crop needs X,Y,W,H"},
        {{"--crop", "1,2,a,4"}, "--crop: a is not a number"},
        {{"--watermark", path("无.png")}, "--watermark: no file " + path("无.png")},
        {{"--grey", "--no-grey"}, "--grey and --no-grey contradict each other"},
        {{"--compress-strength", "30", "--grey"}, "--compress-strength: 30 is not a whole number"},
        {{"--subtitle-colour", "red", "--grey"}, "--subtitle-colour: red is not a colour"},
        {{"--subtitle-text", "x", "--subtitle-font", "没有这个字体"}, "--subtitle-font: no font"},
        {{"--subtitles", "auto", "--subs-font", "NoSuchFont"}, "--subs-font: no font named"},
        {{"--trim-start", "-1"}, "--trim-start: "},
        {{"--video-codec", "copy", "--crf", "20", "--grey"}, "--crf needs an encode"},
        {{"--video-codec", "h264", "--crf", "20", "--target-size", "5"},
         "--crf and --target-size exclude each other"},
        {{"--video-codec", "h264", "--crf", "99"}, "--crf: “恒定质量”的值“99”不在 0 到 51 之间"},
        {{"--loudness", "3"}, "--loudness: “目标响度”的值“3”不在 -70 到 -5 之间"},
        // A file no player could read would read done.
        {{"--video-codec", "h265", "--grey", "--format", "wmv"},
         "--video-codec: WMV 格式不能保存 H.265 画面"},
        {{"--greyish"}, "greyish"},
        {{"--to-landscape", "--to-portrait"}, "--to-landscape and --to-portrait exclude"},
        {{"--grey", "--root", "/nonexistent"}, "--root: /nonexistent is not a folder"},
        {{}, "no edit option"},
    };
    // Every row must exit with 2, print one line and leave no out folder, so refusal happens
    // before any output folder is made.
    for (const auto& each : wrong) {
        SCOPED_TRACE(each.arguments.join(' ').toStdString());
        const CliRun run = RunCli(
            QStringList{"edit", "--no-saved-options", "--out", path("out"), clip} + each.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(each.named)) << run.err.toStdString();
        // A count of exactly one newline means a single terminated line, so an extra warning or a
        // second message fails.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("out")));
    }
}

// Flags change the saved options: one more ticked, one cleared, the rest as saved.
TEST_F(EditCommandTest, FlagsChangeTheSavedOptions)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    // By the table, x6 is --flip-horizontal and x15 is --grey; the run below clears grey and adds
    // vertical flipping on top of them.
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\nx6=y\nx15=y\n"));
    const CliRun changed =
        RunCli({"edit", "--no-grey", "--flip-vertical", "--out", path("changed"), clip});
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    // Either order of the two names is accepted, so the order in which the program lists them is
    // not pinned down here.
    EXPECT_TRUE(changed.err.contains("选项：垂直翻转、水平翻转") ||
                changed.err.contains("选项：水平翻转、垂直翻转"))
        << changed.err.toStdString();
    // The same final set, stated only on the command line with saved options ignored, must hash
    // the same as the changed run.
    const CliRun same = RunCli({"edit", "--no-saved-options", "--flip-horizontal",
                                "--flip-vertical", "--out", path("same"), clip});
    ASSERT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_EQ(HashOfStreams(path("changed/clip.mp4")), HashOfStreams(path("same/clip.mp4")));
}

// A set shown as options and saved from them is the same set; the options run as a command make
// what the set makes.
TEST_F(EditCommandTest, ASetShownAsOptionsIsSavedBackTheSame)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 2));
    // The picture's name has a space and non-ASCII characters, so the shown preset has to quote
    // it.
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-f", "lavfi", "-i", "color=red:s=40x20", "-frames:v", "1",
                         path("标 志.png")}),
              0);
    // The subtitle text holds an apostrophe, which a single-quoted shell word cannot contain
    // directly.
    const CliRun saved =
        RunCli({"presets", "save", "发布", "--no-saved-options", "--grey", "--speed", "0.8",
                "--watermark", path("标 志.png"), "--watermark-at", "right-bottom",
                "--subtitle-text", "它's 好", "--subtitle-colour", "#00FF80", "--single-pass"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const CliRun shown = RunCli({"presets", "show", "发布"});
    ASSERT_EQ(shown.exitCode, 0);
    // The options come back in the program's own order, not the order given, and are single-quoted
    // only where needed; the C++ text '它'\\''s 好' is the shell text '它'\''s 好', which closes the
    // quote, adds an escaped quote and reopens.
    EXPECT_EQ(shown.out, "--no-saved-options --grey --subtitle-text '它'\\''s 好' "
                         "--subtitle-colour '#00FF80' --watermark '" +
                             path("标 志.png") +
                             "' --watermark-at right-bottom --speed 0.8 --single-pass\n");
    // Through a shell, as a person pastes it.
    const QString line = "\"$CLI\" presets save 再存 " + shown.out.trimmed();
    QProcess shell;
    // The shell expands $CLI to the program, and LANYING_HOME points it at this run directory, so
    // the pasted save lands beside the first preset.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CLI", LANYING_CLI_PATH);
    environment.insert("LANYING_HOME", runDirectory());
    shell.setProcessEnvironment(environment);
    shell.start("sh", {"-c", line});
    // Thirty seconds covers saving a preset; the edit below waits 60 seconds because it encodes
    // video.
    ASSERT_TRUE(shell.waitForFinished(30000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // Showing the preset saved from the pasted line must give back the same line, so the round
    // trip is lossless.
    EXPECT_EQ(RunCli({"presets", "show", "再存"}).out, shown.out);

    // One output comes from the stored preset and one from pasting its options as an edit command;
    // their stream hashes must match.
    ASSERT_EQ(RunCli({"edit", "--preset", "发布", "--out", path("set"), clip}).exitCode, 0);
    // The paths are wrapped in single quotes because they may contain spaces; shown.out is already
    // quoted by the program.
    shell.start("sh", {"-c", "\"$CLI\" edit " + shown.out.trimmed() + " --out '" + path("command") +
                                 "' '" + clip + "'"});
    ASSERT_TRUE(shell.waitForFinished(60000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(HashOfStreams(path("set/clip.mp4")), HashOfStreams(path("command/clip.mp4")));
}

// --json: one object per entry that a script reads; --version; the fourth field is the output.
TEST_F(EditCommandTest, LinesForScripts)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    QDir().mkpath(path("out"));
    // The copy takes the plain name, so --existing rename must choose "clip (2).mp4" for the new
    // output.
    QFile(clip).copy(path("out/clip.mp4")); // an output from before: the new one is renamed
    // The second source does not exist, so the batch exits with 1 while still writing one JSON
    // line for each entry.
    const CliRun json = RunCli({"edit", "--no-saved-options", "--grey", "--json", "--existing",
                                "rename", "--out", path("out"), clip, path("无.mp4")});
    EXPECT_EQ(json.exitCode, 1);
    // SkipEmptyParts drops the empty piece after the final newline, leaving exactly the two entry
    // lines.
    const QStringList lines = json.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
    const QJsonObject done = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(done["index"].toInt(), 1);
    EXPECT_EQ(done["source"].toString(), clip);
    EXPECT_EQ(done["outcome"].toString(), "done");
    EXPECT_EQ(done["output"].toString(), path("out/clip (2).mp4"));
    EXPECT_TRUE(QFileInfo::exists(done["output"].toString()));
    EXPECT_GT(done["seconds"].toDouble(), 0);
    const QJsonObject failed = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(failed["outcome"].toString(), "failed");
    EXPECT_EQ(failed["status"].toString(), "文件不存在");
    EXPECT_FALSE(failed["reason"].toString().isEmpty());
    EXPECT_TRUE(failed["output"].toString().isEmpty());

    // clip.mp4 and clip (2).mp4 are now both taken, so this rename gives clip (3).mp4.
    const CliRun plain = RunCli({"edit", "--no-saved-options", "--grey", "--existing", "rename",
                                 "--out", path("out"), clip});
    // section('\t', 1) drops the first tab-separated field and keeps the rest, so the check covers
    // status, source and output but not what comes before the first tab.
    EXPECT_EQ(plain.out.section('\t', 1),
              ">任务完成<\t" + clip + "\t" + path("out/clip (3).mp4") + "\n");
    EXPECT_TRUE(plain.err.contains("选项：视频去色"));

    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("lanying-cli ")) << version.out.toStdString();
}

// A typed speed runs as typed, picture and sound: 1.25 and the ends of the range.
TEST_F(EditCommandTest, ATypedSpeedRunsAsTyped)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 2));
    // Each factor writes to its own folder (x1.25, x4, x0.25), so the runs do not overwrite each
    // other.
    for (const QString& factor : {QString("1.25"), QString("4"), QString("0.25")}) {
        SCOPED_TRACE(factor.toStdString());
        const QString out = path("x" + factor);
        const CliRun run =
            RunCli({"edit", "--no-saved-options", "--speed", factor, "--out", out, clip});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A 2-second clip at 1.25 must last 2.5 s, at 4 last 8 s and at 0.25 last 0.5 s, each
        // within 0.1 s, for picture and sound alike.
        EXPECT_NEAR(PictureSecondsOf(out + "/clip.mp4"), 2 * factor.toDouble(), 0.1);
        EXPECT_NEAR(SoundSecondsOf(out + "/clip.mp4"), 2 * factor.toDouble(), 0.1);
    }
}

namespace {

// The top-level boxes of an mp4 or mov, in file order.
QStringList BoxesOf(const QString& path)
{
    // Reads the whole file and walks ISO base media boxes, each starting with a 4-byte big-endian
    // size and a 4-byte type; a file that cannot be opened gives an empty list.
    QFile file(path);
    QStringList boxes;
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    const QByteArray bytes = file.readAll();
    // A box header needs 8 bytes, so a shorter tail ends the walk without reading past the end.
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        // For example, bytes 00 00 00 20 give a size of 32, which moves the cursor 32 bytes on to
        // the next box.
        const quint32 size = (quint32(uchar(bytes[at])) << 24) |
                             (quint32(uchar(bytes[at + 1])) << 16) |
                             (quint32(uchar(bytes[at + 2])) << 8) | quint32(uchar(bytes[at + 3]));
        boxes << QString::fromLatin1(bytes.mid(at + 4, 4));
        // Sizes 0 (box runs to the end of the file) and 1 (a 64-bit size follows) are under 8; the
        // type is recorded and the walk stops, which also avoids looping forever on 0.
        if (size < 8)
            break;
        at += size;
    }
    return boxes;
}

} // namespace

// mp4 and mov made for the web and chat apps play while they load (the index before the
// pictures), and every H.265 in them carries the tag Apple's players look for.
TEST_F(EditCommandTest, FilesForTheWebPutTheirIndexFirst)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    // Covers convert to mp4, edit to mov and edit with --compress 2 to mp4; only the last file is
    // probed for its codec tag afterwards.
    const struct
    {
        QStringList arguments;
        QString made;
    } cases[] = {
        {{"convert", "--format", "mp4", "--out", path("c"), clip}, path("c/clip.mp4")},
        {{"edit", "--no-saved-options", "--grey", "--format", "mov", "--out", path("e"), clip},
         path("e/clip.mov")},
        {{"edit", "--no-saved-options", "--compress", "2", "--format", "mp4", "--out", path("h"),
          clip},
         path("h/clip.mp4")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arguments.join(' ').toStdString());
        const CliRun run = RunCli(each.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList boxes = BoxesOf(each.made);
        // Both boxes must be present before their positions are compared, because indexOf returns
        // -1 for a missing box and would pass the less-than check.
        ASSERT_TRUE(boxes.contains("moov") && boxes.contains("mdat"))
            << boxes.join(',').toStdString();
        EXPECT_LT(boxes.indexOf("moov"), boxes.indexOf("mdat")) << boxes.join(',').toStdString();
    }
    // codec_tag_string is the stream's four-character tag as ffprobe reports it; --compress 2 is
    // the case expected to give H.265 here.
    EXPECT_TRUE(ProbeWithFfprobe(path("h/clip.mp4"), "stream=codec_tag_string").contains("hvc1"));
}
