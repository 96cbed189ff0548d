#include "support/testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>

class CliTest : public RunDirectoryFixture
{
protected:
    // The support's run, with its two outputs where a check wants them.
    int runCli(const QStringList& arguments, QString* out = nullptr, QString* err = nullptr)
    {
        const CliRun run = RunCli(arguments);
        if (out)
            *out = run.out;
        if (err)
            *err = run.err;
        return run.exitCode;
    }
};

TEST_F(CliTest, ConvertPrintsOneLinePerEntryAndExitStatus)
{
    const QString clip = path("片 段.mp4");
    ASSERT_TRUE(MakeClip(clip));
    QString out;
    EXPECT_EQ(runCli({"convert", "--format", "mkv", "--out", path("出"), clip}, &out), 0);
    EXPECT_EQ(out, "1 / 1\t任务完成\t" + clip + "\t" + path("出/片 段.mkv") + "\n");
    EXPECT_TRUE(QFileInfo::exists(path("出/片 段.mkv")));

    EXPECT_EQ(runCli({"convert", "--out", path("出"), path("无.mp4"), clip}, &out), 1);
    EXPECT_EQ(out, "1 / 2\t文件不存在\t" + path("无.mp4") + "\t\n2 / 2\t任务完成\t" + clip + "\t" +
                       path("出/片 段.mp4") + "\n");
}

// A file given twice (by itself and through a link to its folder) is done once: with
// --delete-source a second entry would find it gone and fail the run.
TEST_F(CliTest, AFileGivenTwiceIsDoneOnce)
{
    QDir().mkpath(path("in"));
    const QString clip = path("in/a.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    ASSERT_TRUE(QFile::link(path("in"), path("link")));
    QString out;
    QString err;
    EXPECT_EQ(runCli({"convert", "--format", "mkv", "--delete-source", "--out", path("out"), clip,
                      path("link/a.mp4")},
                     &out, &err),
              0)
        << out.toStdString() << err.toStdString();
    EXPECT_EQ(out, "1 / 1\t任务完成\t" + clip + "\t" + path("out/a.mkv") + "\n");
    EXPECT_TRUE(err.contains("given before")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(clip));
}

// A name with a tab or a line break would break a plain line's fields: it is written quoted.
TEST_F(CliTest, ANameWithATabIsQuotedInAPlainLine)
{
    const QString clip = path("a\tb.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    QString out;
    EXPECT_EQ(runCli({"convert", "--format", "mkv", "--out", path("out"), clip}, &out), 0);
    EXPECT_EQ(out, "1 / 1\t任务完成\t\"" + path("a\\tb.mp4") + "\"\t\"" + path("out/a\\tb.mkv") +
                       "\"\n");
}

TEST_F(CliTest, DefaultsComeFromTheSettingsFile)
{
    ASSERT_TRUE(writeSettings("[批量转换视频]\n保存方式=a\n"));
    const QString clip = path("a.mp4");
    ASSERT_TRUE(MakeClip(clip));
    EXPECT_EQ(runCli({"convert", "--format", "mov", clip}), 0);
    EXPECT_TRUE(QFileInfo::exists(path("a_new.mov")));
}

TEST_F(CliTest, UsageErrorsExitTwo)
{
    QString err;
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"convert"}, QStringList{"convert", "--format", "avi", "x"},
          QStringList{"convert", "--out"},
          QStringList{"convert", "--beside-source", "--out", "d", "x"},
          QStringList{"convert", "--bogus", "x"}, QStringList{"shrink", "x"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(runCli(arguments, nullptr, &err), 2);
        // One line that says what is wrong and where the help is.
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("--help")) << err.toStdString();
    }
}

TEST_F(CliTest, SideBySideGivesTheSameFilesAndLinesAsOneByOne)
{
    QStringList sources;
    for (int i = 1; i <= 5; ++i) {
        sources << path(QString("源/%1 号.mp4").arg(i));
        QDir().mkpath(path("源"));
        ASSERT_TRUE(MakeClip(sources.last(), 1));
    }
    sources.insert(2, path("源/无.mp4")); // a failure among them keeps its place
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\nx6=y\n"));
    for (const QString& job : {QString("convert"), QString("edit")}) {
        SCOPED_TRACE(job.toStdString());
        QString one;
        QString two;
        EXPECT_EQ(runCli(QStringList{job, "--out", path(job + "1")} + sources, &one), 1);
        EXPECT_EQ(runCli(QStringList{job, "--jobs", "2", "--out", path(job + "2")} + sources, &two),
                  1);
        EXPECT_EQ(one.replace(job + "1/", job + "2/"), two);
        EXPECT_EQ(QDir(path(job + "1")).entryList(QDir::Files),
                  QDir(path(job + "2")).entryList(QDir::Files));
        EXPECT_EQ(QDir(path(job + "2")).entryList(QDir::Files).size(), 5);
    }
    EXPECT_EQ(runCli({"convert", "--jobs", "0", sources.first()}), 2);
}

namespace {

// Starts a conversion of a one-second clip into out/ with a tool that waits before it writes,
// and returns once the tool is at work: the temporary output it reserved, empty when none came.
QString StartWithItsToolAtWork(RunDirectoryFixture& test, QProcess& cli, const QString& clip)
{
    InstallToolWrapper(test.runDirectory(), ToolMisbehaviour::Slow);
    if (!MakeClip(clip, 1))
        return {};
    QDir().mkpath(test.path("out"));
    cli.start(LANYING_CLI_PATH, {"convert", "--format", "mkv", "--out", test.path("out"), clip});
    cli.waitForStarted();
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && FilesIn(test.path("out")).isEmpty())
        QThread::msleep(50);
    const QStringList reserved = FilesIn(test.path("out"));
    return reserved.size() == 1 ? test.path("out/") + reserved.first() : QString();
}

} // namespace

TEST_F(CliTest, AKilledRunLeavesNoToolBehindAndTheNextRunRemovesItsTemporaryFile)
{
    // The tool is at work (its temporary output reserved) when the program is killed.
    const QString clip = path("a.mp4");
    QProcess cli;
    const QString temporary = StartWithItsToolAtWork(*this, cli, clip);
    ASSERT_FALSE(temporary.isEmpty());
    ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
    cli.waitForFinished();
    QThread::msleep(500);
    QProcess find;
    find.start("pgrep", {"-f", temporary});
    find.waitForFinished();
    EXPECT_TRUE(find.readAllStandardOutput().trimmed().isEmpty()) << "the tool ended with it";

    // Any later run of the same run directory removes what the dead one left.
    QFile::remove(path("bin/ffmpeg"));
    const CliRun next = RunCli({"convert", "--format", "mkv", "--out", path("other"), clip});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_TRUE(FilesIn(path("out")).isEmpty()) << FilesIn(path("out")).join(',').toStdString();
}

// A dropped terminal or ssh session (SIGHUP) ends a run as SIGTERM does: 130, the tool ended and
// its partial file removed before the program exits.
TEST_F(CliTest, AHangUpEndsTheRunCleanly)
{
    const QString clip = path("a.mp4");
    QProcess cli;
    ASSERT_FALSE(StartWithItsToolAtWork(*this, cli, clip).isEmpty());
    ::kill(static_cast<pid_t>(cli.processId()), SIGHUP);
    ASSERT_TRUE(cli.waitForFinished(15000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 130);
    EXPECT_TRUE(FilesIn(path("out")).isEmpty()) << "no partial file is left";
    QProcess find;
    find.start("pgrep", {"-f", path("out/")});
    find.waitForFinished();
    EXPECT_TRUE(find.readAllStandardOutput().trimmed().isEmpty()) << "no tool is left";

    // Started to ignore hang-ups ("nohup"), it goes on.
    QProcess ignoring;
    ignoring.start("sh", {"-c", "trap '' HUP; exec \"$0\" \"$@\"", LANYING_CLI_PATH, "convert",
                          "--format", "mkv", "--out", path("out"), clip});
    ASSERT_TRUE(ignoring.waitForStarted());
    QThread::msleep(1000);
    ::kill(static_cast<pid_t>(ignoring.processId()), SIGHUP);
    ASSERT_TRUE(ignoring.waitForFinished(30000));
    EXPECT_EQ(ignoring.exitCode(), 0) << ignoring.readAllStandardError().toStdString();
    EXPECT_EQ(FilesIn(path("out")), QStringList{"a.mkv"});
}

// Without the tool, each row says the tool is missing, and its log where it was looked for.
TEST_F(CliTest, WithoutTheToolEachRowSaysSo)
{
    const QString clip = path("a.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", path("nothing"));
    environment.insert("LANYING_HOME", runDirectory());
    for (const QStringList& arguments :
         {QStringList{"edit", "--no-saved-options", "--grey", "--out", path("out"), clip},
          QStringList{"convert", "--out", path("out"), clip}}) {
        SCOPED_TRACE(arguments.first().toStdString());
        QProcess cli;
        cli.setProcessEnvironment(environment);
        cli.start(LANYING_CLI_PATH, arguments);
        ASSERT_TRUE(cli.waitForFinished(30000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        EXPECT_EQ(cli.exitCode(), 1) << err.toStdString();
        EXPECT_EQ(out.section('\t', 1, 1), "未找到 ffmpeg") << out.toStdString();
        EXPECT_TRUE(err.contains(path("bin/ffmpeg") + " 不存在")) << err.toStdString();
    }
}
