/*
 * Runs the built command-line tool as a child process and checks what it prints, its exit codes
 * and the files it writes. Each processed entry prints a line "index / total", tab, status, tab,
 * source path. The exit code is 0 when every entry succeeds, 1 when any entry fails and 2 for
 * usage errors, which also print usage text to stderr. The tests also check that defaults come
 * from data/config.ini in the run directory, and that --jobs 2 produces the same lines and files
 * as a one-by-one run.
 */
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

class CliTest : public RunDirectoryFixture
{
protected:
    // Blocks with no timeout until the tool exits. Stdout and stderr are decoded as UTF-8 only
    // when a destination is given, and the exit code is returned.
    int runCli(const QStringList& arguments, QString* out = nullptr, QString* err = nullptr)
    {
        QProcess cli;
        cli.start(LANYING_CLI_PATH, arguments);
        cli.waitForFinished(-1);
        if (out)
            *out = QString::fromUtf8(cli.readAllStandardOutput());
        if (err)
            *err = QString::fromUtf8(cli.readAllStandardError());
        return cli.exitCode();
    }
};

TEST_F(CliTest, ConvertPrintsOneLinePerEntryAndExitStatus)
{
    const QString clip = path("片 段.mp4");
    ASSERT_TRUE(MakeClip(clip));
    QString out;
    EXPECT_EQ(runCli({"convert", "--format", "mkv", "--out", path("出"), clip}, &out), 0);
    EXPECT_EQ(out, "1 / 1\t任务完成\t" + clip + "\n");
    EXPECT_TRUE(QFileInfo::exists(path("出/片 段.mkv")));

    // A missing first file is reported in its own line as 1 / 2, and the second file is still
    // converted. The mixed result makes the exit code 1.
    EXPECT_EQ(runCli({"convert", "--out", path("出"), path("无.mp4"), clip}, &out), 1);
    EXPECT_EQ(out, "1 / 2\t文件不存在\t" + path("无.mp4") + "\n2 / 2\t任务完成\t" + clip + "\n");
}

TEST_F(CliTest, DefaultsComeFromTheSettingsFile)
{
    QDir().mkpath(path("data"));
    QFile settings(path("data/config.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Only the save mode is stored here. With no --out given, the output lands beside the source
    // as a_new.mov.
    settings.write("[批量转换视频]\n保存方式=a\n");
    settings.close();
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
        EXPECT_TRUE(err.contains("usage: lanying-cli")) << err.toStdString();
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
    // The missing file sits at index 2, so the parallel run must still report it third and keep
    // the other lines in input order.
    sources.insert(2, path("源/无.mp4")); // a failure among them keeps its place
    QDir().mkpath(path("data"));
    QFile settings(path("data/config.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The edit job reads its options from this section, so both jobs run with a stored setting in
    // place.
    settings.write("[批量剪辑视频]\nx6=y\n");
    settings.close();
    for (const QString& job : {QString("convert"), QString("edit")}) {
        SCOPED_TRACE(job.toStdString());
        QString one;
        QString two;
        // Exit code 1 comes from the one missing entry among six.
        EXPECT_EQ(runCli(QStringList{job, "--out", path(job + "1")} + sources, &one), 1);
        EXPECT_EQ(runCli(QStringList{job, "--jobs", "2", "--out", path(job + "2")} + sources, &two),
                  1);
        EXPECT_EQ(one, two);
        EXPECT_EQ(QDir(path(job + "1")).entryList(QDir::Files),
                  QDir(path(job + "2")).entryList(QDir::Files));
        // Five real sources give five files, and the missing one leaves nothing behind.
        EXPECT_EQ(QDir(path(job + "2")).entryList(QDir::Files).size(), 5);
    }
    // --jobs 0 is a usage error.
    EXPECT_EQ(runCli({"convert", "--jobs", "0", sources.first()}), 2);
}
