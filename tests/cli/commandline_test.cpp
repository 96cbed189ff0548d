/*
 * Runs the command-line program through the fixture's RunCli and checks its exit codes, standard
 * output and error text, one table of cases per test. The tests cover three things: the help text
 * of each subcommand and the errors for a misspelled option or a missing value; the language of
 * the status word under --lang, --json and an English locale; and refused values, which exit 2 and
 * save no preset. SCOPED_TRACE in each loop makes a failure name the arguments that caused it.
 */
#include "support/testsupport.h"

#include <QProcess>
#include <QProcessEnvironment>

class CommandLineTest : public RunDirectoryFixture
{
};

// Each subcommand's --help lists its own options; a wrong option is named in the error.
TEST_F(CommandLineTest, EachSubcommandHasItsHelpAndErrorsNameTheOption)
{
    // Each case holds the arguments, the texts the help must show and the texts it must not. A
    // subcommand may appear in more than one case, so its checks can be grouped by theme.
    const struct
    {
        QStringList arguments;
        QStringList shown;
        QStringList notShown;
    } helps[] = {
        {{"convert", "--help"},
         {"lanying-cli convert", "--delete-source", "--beside-source"},
         {"--preview"}},
        {{"edit", "-h"},
         {"lanying-cli edit", "--preview", "--preset", "--single-pass", "--no-saved-options",
          "--grey", "--speed <FACTOR>", "0.25 to 4", "--watermark-at <WORD>", "left-bottom",
          "--json"},
         {"--delete-source"}},
        {{"convert", "--help"}, {"--threads <N>", "--gpu-decode"}, {"--grey"}},
        {{"merge", "--help"},
         {"lanying-cli merge", "--title-from", "--transition", "--orientation <WHICH>", "--second",
          "--threads", "fade"},
         {"--grey"}},
        {{"watch", "--help"}, {"lanying-cli watch convert|edit", "--settle", "--then"}, {}},
        {{"watch", "edit", "--help"}, {"--settle", "--speed <FACTOR>"}, {}},
        {{"presets", "--help"}, {"show NAME", "save NAME [OPTION...]", "delete NAME"}, {}},
    };
    for (const auto& help : helps) {
        SCOPED_TRACE(help.arguments.join(' ').toStdString());
        const CliRun run = RunCli(help.arguments);
        EXPECT_EQ(run.exitCode, 0);
        // Whatever the help's line breaks.
        for (const QString& text : help.shown)
            EXPECT_TRUE(run.out.simplified().contains(text)) << text.toStdString();
        for (const QString& text : help.notShown)
            EXPECT_FALSE(run.out.contains(text)) << text.toStdString();
    }
    // The misspelled "--fromat" must exit 2 and have its own spelling named in the error, not just
    // a general usage message.
    const CliRun unknown = RunCli({"convert", "--fromat", "mkv", "x.mp4"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("fromat")) << unknown.err.toStdString();
    // Here "--jobs" is the last argument and has no value after it, so the error must name the
    // option that is missing its value.
    const CliRun missing = RunCli({"merge", "a.mp4", "--second", "b.mp4", "--jobs"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("jobs")) << missing.err.toStdString();
}

// The status field of an entry's line stays the stored word that scripts parse, in English only
// when --lang en asks for it; --json carries both.
TEST_F(CommandLineTest, TheStatusWordIsInEnglishOnlyWhenAsked)
{
    ASSERT_TRUE(MakeClip(path("a.mp4"), 1));
    const struct
    {
        QStringList language;
        QString line;
    } cases[] = {
        {{}, "1 / 1\t任务完成\t"},
        {{"--lang", "zh"}, "1 / 1\t任务完成\t"},
        {{"--lang", "en"}, "1 / 1\tDone\t"},
        {{"--lang=en", "--json"}, "\"status\":\"任务完成\",\"status_en\":\"Done\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.language.join(' ').toStdString());
        // All four runs write a.mkv into the same out folder. "--existing rename" decides what
        // happens to the file an earlier run left there, so every run can still exit 0.
        const CliRun run = RunCli(QStringList{"convert", "--format", "mkv", "--existing", "rename",
                                              "--out", path("out")} +
                                  row.language + QStringList{path("a.mp4")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(row.line)) << run.out.toStdString();
    }
    // Under an English locale the reasons are English and the status stays the stored word.
    QProcess english;
    // The system environment is copied and only LC_ALL is overridden, so the locale is the one
    // thing that differs from the runs above.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    english.setProcessEnvironment(environment);
    // The source file does not exist, so the line's status must stay the stored Chinese word while
    // its reason follows the English locale.
    english.start(QStringLiteral(LANYING_CLI_PATH),
                  {"convert", "--format", "mkv", "--out", path("out"), "--json", path("无.mp4")});
    ASSERT_TRUE(english.waitForFinished(60000));
    const QString line = QString::fromUtf8(english.readAllStandardOutput());
    EXPECT_TRUE(line.contains("\"status\":\"文件不存在\"")) << line.toStdString();
    EXPECT_TRUE(line.contains("\"reason\":\"No such file")) << line.toStdString();
    // Only zh and en are accepted, so "fr" is a usage error with exit code 2.
    const CliRun wrong = RunCli({"convert", "--lang", "fr", path("a.mp4")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("--lang takes zh or en")) << wrong.err.toStdString();
}

// What cannot run is refused with the option named, never run as another value nor crashed on;
// a quality given with the "auto" encoder means the usual one, H.264.
TEST_F(CommandLineTest, ValuesAreCheckedOnceAndNeverRunAsOthers)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString said;
    } cases[] = {
        {{"--lang"}, 2, "--lang takes zh or en"},
        {{"convert", "--lang"}, 2, "--lang takes zh or en"},
        {{"presets", "save", "太快", "--no-saved-options", "--speed", "9"}, 2, "--speed"},
        {{"presets", "save", "太高", "--no-saved-options", "--video-codec", "h264", "--crf", "70"},
         2,
         "--crf"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arguments.join(' ').toStdString());
        const CliRun run = RunCli(each.arguments);
        EXPECT_EQ(run.exitCode, each.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(each.said)) << run.err.toStdString();
    }
    // Listing the presets afterwards shows that neither refused save left a preset behind.
    const QString sets = RunCli({"presets"}).out;
    EXPECT_FALSE(sets.contains("太快") || sets.contains("太高")) << sets.toStdString();
    // "--crf" is given without "--video-codec", so the encoder is "auto", and the probe must find
    // an h264 stream in the output.
    const CliRun crf = RunCli({"edit", "--no-saved-options", "--grey", "--crf", "30", "--format",
                               "mkv", "--out", path("out"), clip});
    ASSERT_EQ(crf.exitCode, 0) << crf.err.toStdString();
    EXPECT_TRUE(ProbeWithFfprobe(path("out/clip.mkv"), "stream=codec_name").contains("h264"));
}
