#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

// A running "lanying-cli watch": its standard output as it comes.
class RunningWatch
{
public:
    explicit RunningWatch(const QStringList& arguments)
    {
        m_cli.start(QStringLiteral(LANYING_CLI_PATH), QStringList{"watch"} + arguments);
        m_cli.waitForStarted(-1);
    }
    ~RunningWatch()
    {
        if (m_cli.state() != QProcess::NotRunning) {
            m_cli.kill();
            m_cli.waitForFinished(-1);
        }
    }
    // Waits until the output holds this many lines; the lines so far.
    QStringList linesWhen(int count, int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (lines().size() < count && clock.elapsed() < timeoutMs)
            m_cli.waitForReadyRead(200);
        return lines();
    }
    int end()
    {
        m_cli.terminate();
        m_cli.waitForFinished(-1);
        m_out += QString::fromUtf8(m_cli.readAllStandardOutput());
        return m_cli.exitStatus() == QProcess::NormalExit ? m_cli.exitCode() : -1;
    }
    QStringList lines()
    {
        m_out += QString::fromUtf8(m_cli.readAllStandardOutput());
        return m_out.split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_cli;
    QString m_out;
};

} // namespace

class WatchTest : public RunDirectoryFixture
{
};

// Files there at the start and files that come later are each converted once, a file still
// being written only when complete; a restart does not redo them, a changed file is redone, and
// a signal ends the watch with 130.
TEST_F(WatchTest, EveryCompleteVideoIsDoneOnceAndARestartCarriesOn)
{
    const QString in = path("收 件");
    QDir().mkpath(in + "/子");
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 2));
    ASSERT_TRUE(QFile::copy(clip, in + "/早.mp4"));
    const QStringList arguments{"convert",     "--format", "mkv",      "--settle", "1",
                                "--keep-tree", "--out",    path("出"), in};
    {
        RunningWatch watch(arguments);
        ASSERT_EQ(watch.linesWhen(1).size(), 1);
        // A copy in two halves, a second apart: taken only once it is whole.
        QFile clipFile(clip);
        ASSERT_TRUE(clipFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = clipFile.readAll();
        QFile late(in + "/子/晚.mp4");
        ASSERT_TRUE(late.open(QIODevice::WriteOnly));
        late.write(bytes.left(bytes.size() / 2));
        late.flush();
        QThread::msleep(1500);
        late.write(bytes.mid(bytes.size() / 2));
        late.close();
        const QStringList lines = watch.linesWhen(2);
        ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains("\t任务完成\t" + in + "/早.mp4")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains("\t任务完成\t" + in + "/子/晚.mp4"))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[1].startsWith("2")) << "a time stamp first";
        QThread::msleep(2500);
        EXPECT_EQ(watch.lines().size(), 2) << "nothing is done twice";
        EXPECT_EQ(watch.end(), 130);
    }
    EXPECT_TRUE(QFileInfo::exists(path("出/早.mkv")));
    EXPECT_TRUE(QFileInfo::exists(path("出/子/晚.mkv"))) << "the tree is kept";
    EXPECT_NEAR(SecondsOf(path("出/子/晚.mkv")), 2.0, 0.2);

    // Started again: nothing to redo until a file changes.
    RunningWatch again(arguments);
    QThread::msleep(3000);
    EXPECT_TRUE(again.lines().isEmpty()) << again.lines().join('\n').toStdString();
    ASSERT_TRUE(MakeClip(path("new.mp4"), 3));
    QFile::remove(in + "/早.mp4");
    ASSERT_TRUE(QFile::copy(path("new.mp4"), in + "/早.mp4"));
    const QStringList redone = again.linesWhen(1);
    ASSERT_EQ(redone.size(), 1);
    EXPECT_TRUE(redone[0].contains("早.mp4"));
    EXPECT_EQ(again.end(), 130);
}

TEST_F(WatchTest, AWatchNeedsAnOutputFolderAndFolders)
{
    QDir().mkpath(path("in"));
    EXPECT_EQ(RunCli({"watch", "convert", path("in")}).exitCode, 2) << "no --out";
    EXPECT_EQ(RunCli({"watch", "convert", "--out", path("o")}).exitCode, 2) << "no folder";
    EXPECT_EQ(RunCli({"watch", "merge", "--out", path("o"), path("in")}).exitCode, 2);
    EXPECT_EQ(
        RunCli({"watch", "convert", "--then", "move", "--out", path("o"), path("in")}).exitCode, 2);
}
