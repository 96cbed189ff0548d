#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

class CliTest : public RunDirectoryFixture
{
protected:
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

    EXPECT_EQ(runCli({"convert", "--out", path("出"), path("无.mp4"), clip}, &out), 1);
    EXPECT_EQ(out, "1 / 2\t文件不存在\t" + path("无.mp4") + "\n2 / 2\t任务完成\t" + clip + "\n");
}

TEST_F(CliTest, DefaultsComeFromTheSettingsFile)
{
    QDir().mkpath(path("data"));
    QFile settings(path("data/config.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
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
