#include "support/testsupport.h"

#include "tool/fileops.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A running "lanying-cli watch": its standard output as it comes.
class RunningWatch
{
public:
    // runAs: a program and its arguments that start the watch (another user's, say).
    explicit RunningWatch(const QStringList& arguments, const QStringList& runAs = {})
    {
        const QStringList command =
            runAs + QStringList{QStringLiteral(LANYING_CLI_PATH), "watch"} + arguments;
        m_cli.start(command.first(), command.mid(1));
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
    // Waits until a line says this (or the watch ends); whether one did.
    bool lineSays(const QString& text, int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!lines().join(u'\n').contains(text) && clock.elapsed() < timeoutMs &&
               m_cli.state() == QProcess::Running)
            m_cli.waitForReadyRead(200);
        return lines().join(u'\n').contains(text);
    }
    // Waits until standard error says this; whether it did.
    bool errorsSay(const QString& text, int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!errors().contains(text) && clock.elapsed() < timeoutMs &&
               m_cli.state() == QProcess::Running) {
            m_cli.waitForReadyRead(200);
            lines();
        }
        return errors().contains(text);
    }
    // Waits for the watch to end by itself; its exit code, -1 when it did not.
    int exitCodeWithin(int timeoutMs)
    {
        if (!m_cli.waitForFinished(timeoutMs))
            return -1;
        lines();
        return m_cli.exitStatus() == QProcess::NormalExit ? m_cli.exitCode() : -1;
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
    QString errors()
    {
        m_err += QString::fromUtf8(m_cli.readAllStandardError());
        return m_err;
    }
    void killHard()
    {
        m_cli.kill();
        m_cli.waitForFinished(-1);
    }
    bool running() const { return m_cli.state() == QProcess::Running; }

private:
    QProcess m_cli;
    QString m_out;
    QString m_err;
};

// Every line of the watch journals of a run directory.
QStringList JournalLines(const QString& runDirectory)
{
    QStringList lines;
    const QString folder = runDirectory + "/data/watch";
    for (const QString& name : QDir(folder).entryList({"*.tsv"}, QDir::Files)) {
        QFile journal(folder + u'/' + name);
        if (journal.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(journal.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    return lines;
}

QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
        // A file that comes later is taken once it settles; by then the first two, settled long
        // before, would have come again had they been taken twice.
        ASSERT_TRUE(QFile::copy(clip, in + "/再.mp4"));
        const QStringList more = watch.linesWhen(3);
        ASSERT_EQ(more.size(), 3) << more.join('\n').toStdString();
        EXPECT_TRUE(more[2].contains(in + "/再.mp4"
                                          "\t"))
            << "nothing is done twice";
        EXPECT_EQ(watch.end(), 130);
    }
    EXPECT_TRUE(QFileInfo::exists(path("出/早.mkv")));
    EXPECT_TRUE(QFileInfo::exists(path("出/子/晚.mkv"))) << "the tree is kept";
    EXPECT_NEAR(SecondsOf(path("出/子/晚.mkv")), 2.0, 0.2);

    // Started again: nothing to redo until a file changes (the files done, settled from the
    // start, would come before the changed one).
    RunningWatch again(arguments);
    ASSERT_TRUE(MakeClip(path("new.mp4"), 3));
    QFile::remove(in + "/早.mp4");
    ASSERT_TRUE(QFile::copy(path("new.mp4"), in + "/早.mp4"));
    const QStringList redone = again.linesWhen(1);
    ASSERT_GE(redone.size(), 1);
    EXPECT_TRUE(redone[0].contains("早.mp4")) << redone.join('\n').toStdString();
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

// A download that stalls longer than the settling time, its file held open by the writer, is
// not taken; once the writer closes it, the whole video is converted and only then is the
// source removed.
TEST_F(WatchTest, AFileHeldOpenForWritingIsNotTakenHoweverLongItRests)
{
    const QString in = path("in");
    QDir().mkpath(in);
    // A stream format ffmpeg reads half-written without a word of complaint.
    ASSERT_TRUE(MakeClip(path("whole.ts"), 4));
    const QByteArray bytes = BytesOf(path("whole.ts"));
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "delete", "--out",
                        path("out"), in});
    QFile download(in + "/下载.ts");
    ASSERT_TRUE(download.open(QIODevice::WriteOnly));
    download.write(bytes.left(bytes.size() / 3));
    download.flush();
    // Well past the settling time without a change, the writer still holding the file: a
    // whole file that comes later is taken, the held one, settled longer, is not.
    QThread::msleep(2000);
    ASSERT_TRUE(QFile::copy(path("whole.ts"), in + "/标记.ts"));
    const QStringList marker = watch.linesWhen(1);
    ASSERT_EQ(marker.size(), 1);
    EXPECT_TRUE(marker[0].contains(in + "/标记.ts"
                                        "\t"))
        << marker[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(in + "/下载.ts"));
    EXPECT_FALSE(QFileInfo::exists(path("out/下载.mkv")));
    download.write(bytes.mid(bytes.size() / 3));
    download.close();
    const QStringList lines = watch.linesWhen(2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains("\t任务完成\t" + in + "/下载.ts")) << lines[1].toStdString();
    EXPECT_NEAR(SecondsOf(path("out/下载.mkv")), 4.0, 0.2) << "the whole video";
    EXPECT_FALSE(QFileInfo::exists(in + "/下载.ts")) << "removed once its result was whole";
    EXPECT_EQ(watch.end(), 130);
}

// A source written to while its job ran is kept, the output of what the job read is not used,
// and the new file is done again.
TEST_F(WatchTest, ASourceChangedDuringItsJobIsKeptAndDoneAgain)
{
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(path("short.mp4"), 2));
    ASSERT_TRUE(MakeClip(path("long.mp4"), 3));
    ASSERT_TRUE(QFile::copy(path("short.mp4"), in + "/clip.mp4"));
    // The tool waits five seconds before it writes: time to change the source meanwhile.
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::Slow);
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "delete", "--out",
                        path("out"), in});
    QThread::msleep(2500); // taken, its tool waiting
    {
        QFile source(in + "/clip.mp4");
        ASSERT_TRUE(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
        source.write(BytesOf(path("long.mp4")));
    }
    const QStringList first = watch.linesWhen(1, 20000);
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains("源文件在处理时改变了")) << first[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(in + "/clip.mp4")) << "kept: the result was not of it";
    const QStringList lines = watch.linesWhen(2, 30000);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[1].contains("\t任务完成\t")) << lines[1].toStdString();
    EXPECT_NEAR(SecondsOf(path("out/clip.mkv")), 3.0, 0.2) << "made from the file as it is now";
    EXPECT_FALSE(QFileInfo::exists(in + "/clip.mp4"));
    EXPECT_EQ(FilesIn(path("out")), QStringList{"clip.mkv"});

    // One taken away after the tool read it: what was made of it is kept.
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::SlowToEnd);
    ASSERT_TRUE(QFile::copy(path("short.mp4"), in + "/gone.mp4"));
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && FilesIn(path("out")).size() < 2)
        QThread::msleep(50); // its temporary output is there: the tool is at work
    QThread::msleep(1000);
    ASSERT_TRUE(QFile::remove(in + "/gone.mp4"));
    const QStringList after = watch.linesWhen(3, 20000);
    ASSERT_EQ(after.size(), 3);
    EXPECT_TRUE(after[2].contains("\t任务完成\t")) << after[2].toStdString();
    EXPECT_NEAR(SecondsOf(path("out/gone.mkv")), 2.0, 0.2);
    EXPECT_EQ(watch.end(), 130);
}

// Cameras name every file alike: a same-named video of another sub-folder never replaces the
// output of the first (whose source is already gone), and is never "skipped" into deletion.
TEST_F(WatchTest, SameNamedFilesOfTwoFoldersKeepBothVideos)
{
    for (const QString& existing : {QString("overwrite"), QString("skip")}) {
        SCOPED_TRACE(existing.toStdString());
        const QString in = path("in-" + existing);
        const QString out = path("out-" + existing);
        QDir().mkpath(in + "/day1");
        QDir().mkpath(in + "/day2");
        ASSERT_TRUE(MakeClip(in + "/day1/VID_0001.mp4", 2));
        RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--existing", existing,
                            "--then", "delete", "--out", out, in});
        ASSERT_EQ(watch.linesWhen(1).size(), 1);
        ASSERT_TRUE(MakeClip(path("three.mp4"), 3));
        ASSERT_TRUE(QFile::rename(path("three.mp4"), in + "/day2/VID_0001.mp4"));
        const QStringList lines = watch.linesWhen(2);
        ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[1].contains("\t任务完成\t")) << lines[1].toStdString();
        EXPECT_EQ(watch.end(), 130);
        EXPECT_NEAR(SecondsOf(out + "/VID_0001.mkv"), 2.0, 0.2) << "day1's video";
        EXPECT_NEAR(SecondsOf(out + "/VID_0001 (2).mkv"), 3.0, 0.2) << "day2's video";
        EXPECT_FALSE(QFileInfo::exists(in + "/day2/VID_0001.mp4"));
    }
}

// Each entry is recorded as it ends: a watch ended midway has recorded exactly what it
// printed, and the next one does the rest, none twice.
TEST_F(WatchTest, AWatchEndedMidwayRecordsWhatItFinished)
{
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(path("clip.mp4"), 2));
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(QFile::copy(path("clip.mp4"), in + QString("/%1.mp4").arg(i)));
    const QStringList arguments{"convert", "--format", "mkv",   "--settle",  "1",
                                "--then",  "delete",   "--out", path("out"), in};
    const auto finished = [](const QStringList& lines) {
        QStringList done;
        for (const QString& line : lines) {
            if (!line.contains("\t已停止\t"))
                done << line;
        }
        return done;
    };
    QStringList done;
    {
        RunningWatch watch(arguments);
        ASSERT_GE(watch.linesWhen(2).size(), 2);
        EXPECT_EQ(watch.end(), 130);
        done = finished(watch.lines());
    }
    ASSERT_LT(done.size(), 6) << "ended before the last file";
    EXPECT_EQ(JournalLines(runDirectory()).size(), done.size());
    EXPECT_TRUE(done[0].contains(in + "/1.mp4"
                                      "\t"))
        << "in name order";
    EXPECT_TRUE(done[1].contains(in + "/2.mp4"
                                      "\t"));
    RunningWatch again(arguments);
    const QStringList rest = again.linesWhen(6 - static_cast<int>(done.size()));
    EXPECT_EQ(again.end(), 130);
    EXPECT_EQ(done.size() + finished(rest).size(), 6) << rest.join('\n').toStdString();
    EXPECT_EQ(FilesIn(path("out")).size(), 6);
    EXPECT_TRUE(FilesIn(in).isEmpty()) << "every source removed after its result";
}

// Two watches of one folder would do every file twice: the second says so and ends; a lock
// left by a killed watch does not count.
TEST_F(WatchTest, OneWatchPerFolder)
{
    QDir().mkpath(path("in"));
    ASSERT_TRUE(MakeClip(path("in/a.mp4"), 1));
    RunningWatch first({"convert", "--settle", "1", "--out", path("out"), path("in")});
    ASSERT_EQ(first.linesWhen(1).size(), 1);
    const CliRun second =
        RunCli({"watch", "convert", "--settle", "1", "--out", path("out2"), path("in")}, 10000);
    EXPECT_EQ(second.exitCode, 2) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("already watching")) << second.err.toStdString();
    // A folder inside the watched one, or around it, would have its files taken twice too.
    QDir().mkpath(path("in/sub"));
    for (const QString& folder : {path("in/sub"), runDirectory()}) {
        const CliRun nested = RunCli(
            {"watch", "convert", "--settle", "1", "--out", path("elsewhere"), folder}, 10000);
        EXPECT_EQ(nested.exitCode, 2) << nested.err.toStdString();
        EXPECT_TRUE(nested.err.contains("already watching")) << nested.err.toStdString();
    }
    first.killHard();
    const CliRun after =
        RunCli({"watch", "convert", "--settle", "1", "--out", path("out"), path("in")}, 2500);
    EXPECT_EQ(after.exitCode, 130) << after.err.toStdString();
}

// What cannot work is refused before any file is taken, once.
TEST_F(WatchTest, AWatchThatCannotWorkSaysSoAtStart)
{
    QDir().mkpath(path("in/sub"));
    ASSERT_TRUE(MakeClip(path("in/a.mp4"), 1));
    struct Case
    {
        const char* what;
        QStringList arguments;
        int exitCode;
    };
    const QList<Case> cases{
        {"--out is the folder", {"convert", "--out", path("in"), path("in")}, 2},
        {"--out holds the folder", {"convert", "--out", path(""), path("in/sub")}, 2},
        {"a missing preset", {"edit", "--preset", "无此方案", "--out", path("o"), path("in")}, 2},
        {"help", {"convert", "--help"}, 0},
        {"a wrong option value", {"edit", "--speed", "9", "--out", path("o"), path("in")}, 2},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const CliRun run = RunCli(QStringList{"watch"} + one.arguments, 10000);
        EXPECT_EQ(run.exitCode, one.exitCode) << run.err.toStdString();
        if (one.exitCode == 2)
            EXPECT_EQ(run.err.count("lanying-cli:"), 1) << "said once";
        else
            EXPECT_EQ(run.out.count("Usage:"), 1) << "shown once";
    }
    EXPECT_FALSE(QFileInfo::exists(path("o"))) << "nothing was taken";
}

namespace {

// Opens a folder (made if need be) to every user, for a watch that runs as another one.
void OpenToAll(const QString& folder)
{
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
}

// The journal of a watched folder, where the watch keeps it.
QString JournalPathOf(const QString& runDirectory, const QString& folder)
{
    const QByteArray key = QCryptographicHash::hash(QFileInfo(folder).canonicalFilePath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return runDirectory + "/data/watch/" + QString::fromLatin1(key) + ".tsv";
}

} // namespace

// A segment downloader on a slow link closes its file between chunks and rests longer than the
// settling time. A part taken between chunks reads damaged and its source stays; the file that
// grows on is done again into the same output; in the end one whole video and no source.
TEST_F(WatchTest, ADownloadThatClosesBetweenChunksEndsAsOneWholeVideo)
{
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(path("whole.ts"), 6));
    const QByteArray bytes = BytesOf(path("whole.ts"));
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "delete", "--out",
                        path("out"), in});
    ASSERT_TRUE(watch.errorsSay("正在监视"));
    for (int chunk = 0; chunk < 3; ++chunk) {
        QFile part(in + "/直播.ts");
        ASSERT_TRUE(part.open(QIODevice::WriteOnly | QIODevice::Append));
        // Cut where a slow link happens to leave it, inside a packet.
        const qsizetype from = chunk == 0 ? 0 : bytes.size() * chunk / 3 + 77;
        const qsizetype to = chunk == 2 ? bytes.size() : bytes.size() * (chunk + 1) / 3 + 77;
        part.write(bytes.mid(from, to - from));
        part.close();
        if (chunk < 2)
            QThread::msleep(3000);
    }
    ASSERT_TRUE(watch.lineSays("\t任务完成\t" + in + "/直播.ts", 40000))
        << watch.lines().join('\n').toStdString();
    EXPECT_EQ(watch.end(), 130);
    EXPECT_NEAR(SecondsOf(path("out/直播.mkv")), 6.0, 0.3) << "the whole video";
    EXPECT_EQ(FilesIn(path("out")), QStringList{"直播.mkv"}) << "one output, made over";
    EXPECT_FALSE(QFileInfo::exists(in + "/直播.ts")) << "removed once its whole result was made";
    for (const QString& line : watch.lines().mid(0, watch.lines().size() - 1))
        EXPECT_FALSE(line.contains("\t任务完成\t")) << "a part is no clean result";
    // A part read between chunks stayed (damaged), or was seen to change under its job.
    EXPECT_TRUE(watch.errors().contains("源文件保留") ||
                watch.errors().contains("源文件在处理时改变了"))
        << watch.errors().toStdString();
}

// A download written by another user's process (another account, a container, a file server)
// cannot be seen among the watch's own processes: the kernel's write events tell that it is
// still being written, whoever writes it.
TEST_F(WatchTest, AFileAnotherUserWritesIsNotTakenWhileItIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the watch must run as another user than the writer: only root can";
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        GTEST_SKIP() << "no setpriv here to run the watch as another user";
    const QStringList asNobody{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
    QProcess probe;
    probe.start(asNobody.first(),
                asNobody.mid(1) + QStringList{QStringLiteral(LANYING_CLI_PATH), "--version"});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        GTEST_SKIP() << "the user nobody cannot run the program from this build folder";
    OpenToAll(runDirectory());
    const QString in = path("in");
    OpenToAll(in);
    OpenToAll(path("out"));
    ASSERT_TRUE(MakeClip(path("whole.ts"), 4));
    const QByteArray bytes = BytesOf(path("whole.ts"));
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "delete", "--out",
                        path("out"), in},
                       asNobody);
    ASSERT_TRUE(watch.errorsSay("正在监视")) << watch.errors().toStdString();
    QFile download(in + "/下载.ts");
    ASSERT_TRUE(download.open(QIODevice::WriteOnly));
    download.write(bytes.left(bytes.size() / 3));
    download.flush();
    QThread::msleep(2500);
    // A whole file that comes later is taken; the one written to, settled longer, is not.
    ASSERT_TRUE(QFile::copy(path("whole.ts"), in + "/标记.ts"));
    ASSERT_TRUE(watch.lineSays(in + "/标记.ts\t")) << watch.errors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(in + "/下载.ts"));
    EXPECT_FALSE(watch.lines().join('\n').contains("下载"))
        << watch.lines().join('\n').toStdString();
    download.write(bytes.mid(bytes.size() / 3));
    download.close();
    ASSERT_TRUE(watch.lineSays("\t任务完成\t" + in + "/下载.ts"));
    EXPECT_EQ(watch.end(), 130);
    EXPECT_NEAR(SecondsOf(path("out/下载.mkv")), 4.0, 0.2) << "the whole video";
    EXPECT_FALSE(QFileInfo::exists(in + "/下载.ts"));
}

// Links inside the watched folder lead elsewhere: to another folder (whose originals a delete
// would take), to a file outside, to the outputs (an endless loop). None is followed; each is
// named once.
TEST_F(WatchTest, LinksInTheWatchedFolderAreNotFollowed)
{
    const QString in = path("in");
    QDir().mkpath(in);
    QDir().mkpath(path("elsewhere"));
    QDir().mkpath(path("out"));
    ASSERT_TRUE(MakeClip(path("elsewhere/a.mp4"), 1));
    ASSERT_TRUE(QFile::copy(path("elsewhere/a.mp4"), path("elsewhere/b.mp4")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), in + "/别处"));
    ASSERT_TRUE(QFile::link(path("out"), in + "/出"));
    ASSERT_TRUE(QFile::link(path("elsewhere/b.mp4"), in + "/外.mp4"));
    ASSERT_TRUE(QFile::copy(path("elsewhere/a.mp4"), in + "/真.mp4"));
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "delete", "--out",
                        path("out"), in});
    ASSERT_TRUE(watch.lineSays(in + "/真.mp4\t"));
    // By the time a file that comes later is done, an output taken as a source would be too.
    QThread::msleep(1500);
    ASSERT_TRUE(QFile::copy(path("elsewhere/a.mp4"), in + "/标记.mp4"));
    ASSERT_TRUE(watch.lineSays(in + "/标记.mp4\t"));
    EXPECT_EQ(watch.end(), 130);
    EXPECT_EQ(watch.lines().size(), 2) << watch.lines().join('\n').toStdString();
    EXPECT_EQ(FilesIn(path("elsewhere")), (QStringList{"a.mp4", "b.mp4"})) << "the originals stay";
    EXPECT_EQ(FilesIn(path("out")), (QStringList{"标记.mkv", "真.mkv"}));
    for (const char* link : {"/别处", "/出", "/外.mp4"})
        EXPECT_EQ(watch.errors().count(in + link + " 是符号链接"), 1)
            << link << watch.errors().toStdString();
}

// Cameras count again: a VID_0001.mp4 done and deleted, then a different VID_0001.mp4 the next
// day, is a new video: its output takes the next free name and the first output stays.
TEST_F(WatchTest, ANameThatComesAgainIsANewVideo)
{
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(in + "/VID_0001.mp4", 2));
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "delete", "--out",
                        path("out"), in});
    ASSERT_TRUE(watch.lineSays("\t任务完成\t" + in + "/VID_0001.mp4"));
    ASSERT_TRUE(MakeClip(path("next-day.mp4"), 3));
    ASSERT_TRUE(QFile::rename(path("next-day.mp4"), in + "/VID_0001.mp4"));
    ASSERT_TRUE(watch.lineSays("VID_0001 (2).mkv")) << watch.lines().join('\n').toStdString();
    EXPECT_EQ(watch.end(), 130);
    EXPECT_NEAR(SecondsOf(path("out/VID_0001.mkv")), 2.0, 0.2) << "day 1's video";
    EXPECT_NEAR(SecondsOf(path("out/VID_0001 (2).mkv")), 3.0, 0.2) << "day 2's video";
}

// A source whose move cannot finish is put back under its name at once; one left put aside by a
// watch that ended midway is put back at the next start, and said where it was.
TEST_F(WatchTest, ASourceThatCannotGoIsPutBack)
{
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(in + "/.lanying-taking-旧.mp4", 1));
    QFile notAFolder(path("not-a-folder"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "move",
                        path("not-a-folder/sub"), "--out", path("out"), in});
    ASSERT_TRUE(watch.lineSays(in + "/旧.mp4\t"));
    EXPECT_TRUE(watch.errorsSay("无法移到")) << watch.errors().toStdString();
    EXPECT_EQ(watch.end(), 130);
    EXPECT_TRUE(watch.errors().contains("放回原处")) << watch.errors().toStdString();
    EXPECT_TRUE(watch.errors().contains(".lanying-taking-旧.mp4"));
    EXPECT_EQ(FilesIn(in), QStringList{"旧.mp4"}) << "under its own name, nothing hidden";
    EXPECT_TRUE(QFileInfo::exists(path("out/旧.mkv")));
}

// A move to another file system keeps the file's time.
TEST_F(WatchTest, AMoveToAnotherDiskKeepsTheFilesTime)
{
    const QString shm = "/dev/shm";
    if (!QFileInfo(shm).isWritable() ||
        FileIdentity::Of(shm).device == FileIdentity::Of(runDirectory()).device)
        GTEST_SKIP() << "no second file system to move to here";
    QTemporaryDir moved(shm + "/lanying-moved-XXXXXX");
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(in + "/a.mp4", 1));
    const QDateTime written = QDateTime::currentDateTime().addDays(-3);
    {
        QFile source(in + "/a.mp4");
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(written, QFileDevice::FileModificationTime));
    }
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "move",
                        moved.path(), "--out", path("out"), in});
    ASSERT_TRUE(watch.lineSays("\t任务完成\t"));
    EXPECT_EQ(watch.end(), 130);
    ASSERT_TRUE(QFileInfo::exists(moved.path() + "/a.mp4"));
    EXPECT_LE(std::abs(QFileInfo(moved.path() + "/a.mp4").lastModified().secsTo(written)), 1);
}

// One watch per folder, whichever run directory it runs from.
TEST_F(WatchTest, OneWatchPerFolderFromAnyRunDirectory)
{
    QDir().mkpath(path("in"));
    RunningWatch first({"convert", "--settle", "1", "--out", path("out"), path("in")});
    ASSERT_TRUE(first.errorsSay("正在监视"));
    const QByteArray home = qgetenv("LANYING_HOME");
    QDir().mkpath(path("other-home"));
    qputenv("LANYING_HOME", path("other-home").toUtf8());
    const CliRun second =
        RunCli({"watch", "convert", "--settle", "1", "--out", path("out2"), path("in")}, 10000);
    qputenv("LANYING_HOME", home);
    EXPECT_EQ(second.exitCode, 2) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("already watching")) << second.err.toStdString();
}

// A name in another encoding (a GBK name from an archive made on Windows) is named as such, by
// the watch and by convert, never passed over in silence nor said to be missing.
TEST_F(WatchTest, ANameThatIsNotUtf8IsNamed)
{
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(path("clip.mp4"), 1));
    const QByteArray gbkName = QFile::encodeName(in) + "/\xc4\xe3\xba\xc3.mp4"; // 你好 in GBK
    ASSERT_EQ(::link(QFile::encodeName(path("clip.mp4")).constData(), gbkName.constData()), 0);
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--out", path("out"), in});
    EXPECT_TRUE(watch.errorsSay("文件名不是 UTF-8 编码")) << watch.errors().toStdString();
    EXPECT_EQ(watch.end(), 130);
    QProcess convert;
    convert.start("/bin/sh",
                  {"-c",
                   "exec \"$0\" convert --out \"$1\" \"$2\"/$(printf '\\304\\343\\272\\303').mp4",
                   QStringLiteral(LANYING_CLI_PATH), path("out2"), in});
    ASSERT_TRUE(convert.waitForFinished(30000));
    const QString said = QString::fromUtf8(convert.readAllStandardOutput());
    EXPECT_TRUE(said.contains("\t文件名不是 UTF-8 编码\t")) << said.toStdString();
    EXPECT_EQ(convert.exitCode(), 1);
}

// A journal that cannot be written (its disk full) stops the watch with the reason, before a
// source goes: a restart without its memory would redo everything as copies.
TEST_F(WatchTest, AJournalThatCannotBeWrittenStopsTheWatch)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to stand for a full disk";
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(in + "/a.mp4", 1));
    QDir().mkpath(runDirectory() + "/data/watch");
    ASSERT_TRUE(QFile::link("/dev/full", JournalPathOf(runDirectory(), in)));
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--then", "delete", "--out",
                        path("out"), in});
    EXPECT_EQ(watch.exitCodeWithin(30000), 1);
    EXPECT_TRUE(watch.errors().contains("无法写入监视记录")) << watch.errors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(in + "/a.mp4")) << "the source stays without its record";
}

// A file that failed only because the output's disk was full is tried again at the next start
// (and a while later), not only once it changes.
TEST_F(WatchTest, AFailureOfAFullDiskIsTriedAgain)
{
    const QString in = path("in");
    QDir().mkpath(in);
    ASSERT_TRUE(MakeClip(in + "/a.mp4", 1));
    const QStringList arguments{"convert", "--format", "mkv",       "--settle",
                                "1",       "--out",    path("out"), in};
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::DiskFull);
    {
        RunningWatch full(arguments);
        ASSERT_TRUE(full.lineSays("\t转换失败\t")) << full.lines().join('\n').toStdString();
        EXPECT_TRUE(full.errorsSay("磁盘空间不足，稍后")) << full.errors().toStdString();
        EXPECT_EQ(full.end(), 130);
    }
    ASSERT_TRUE(QFile::remove(runDirectory() + "/bin/ffmpeg")); // room again
    RunningWatch again(arguments);
    EXPECT_TRUE(again.lineSays("\t任务完成\t" + in + "/a.mp4"))
        << again.lines().join('\n').toStdString();
    EXPECT_EQ(again.end(), 130);
}

// A download's empty placeholder is waited for like any file still growing: no false word of
// an empty file, and the video once it is there.
TEST_F(WatchTest, AnEmptyPlaceholderIsWaitedFor)
{
    const QString in = path("in");
    QDir().mkpath(in);
    QFile placeholder(in + "/下载中.mp4");
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    RunningWatch watch({"convert", "--format", "mkv", "--settle", "1", "--out", path("out"), in});
    QThread::msleep(2500);
    ASSERT_TRUE(MakeClip(path("clip.mp4"), 1));
    ASSERT_TRUE(QFile::copy(path("clip.mp4"), in + "/标记.mp4"));
    ASSERT_TRUE(watch.lineSays(in + "/标记.mp4\t"));
    EXPECT_EQ(watch.lines().size(), 1) << watch.lines().join('\n').toStdString();
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.write(BytesOf(path("clip.mp4")));
    placeholder.close();
    EXPECT_TRUE(watch.lineSays("\t任务完成\t" + in + "/下载中.mp4"));
    EXPECT_EQ(watch.end(), 130);
    EXPECT_FALSE(watch.errors().contains("文件是空的"));
}
