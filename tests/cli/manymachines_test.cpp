// The README's recipe for spreading a batch over several machines, with real ssh logins: two
// ssh servers on this machine stand for two machines.
#include "support/testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <csignal>

#include <unistd.h>

namespace {

int RunProgram(const QString& program, const QStringList& arguments, const QString& folder = {},
               int timeoutMs = 120000)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// A process and every process it started.
QList<qint64> Tree(qint64 pid)
{
    QList<qint64> tree{pid};
    QProcess children;
    children.start("pgrep", {"-P", QString::number(pid)});
    children.waitForFinished();
    for (const QByteArray& child : children.readAllStandardOutput().split('\n')) {
        if (!child.trimmed().isEmpty())
            tree += Tree(child.trimmed().toLongLong());
    }
    return tree;
}

// How many of the processes run the program.
int ProgramsIn(const QList<qint64>& processes)
{
    int count = 0;
    for (const qint64 pid : processes) {
        QFile line(QString("/proc/%1/cmdline").arg(pid));
        if (line.open(QIODevice::ReadOnly) && line.readAll().startsWith(LANYING_CLI_PATH))
            ++count;
    }
    return count;
}

// Ends a process and everything it started, as a machine that goes away does.
void KillTree(qint64 pid)
{
    for (const qint64 each : Tree(pid))
        ::kill(static_cast<pid_t>(each), SIGKILL);
}

class ManyMachinesTest : public RunDirectoryFixture
{
protected:
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        for (const char* program : {"parallel", "ssh", "ssh-keygen", "rsync"}) {
            if (QStandardPaths::findExecutable(program).isEmpty())
                GTEST_SKIP() << program << " is not installed";
        }
        if (!QFileInfo::exists("/usr/sbin/sshd"))
            GTEST_SKIP() << "no ssh server here";
        if (::geteuid() == 0)
            QDir().mkpath("/run/sshd"); // where the server separates its privileges
        ASSERT_EQ(
            RunProgram("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", path("hostkey")}), 0);
        ASSERT_EQ(
            RunProgram("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", path("userkey")}), 0);
        QFile::copy(path("userkey.pub"), path("authorized_keys"));
        QFile client(path("ssh_config"));
        ASSERT_TRUE(client.open(QIODevice::WriteOnly));
        const QString user = qEnvironmentVariable("USER", "root");
        for (const QString& machine : {QString("m1"), QString("m2")}) {
            const int port = FreePort();
            QFile server(path("sshd_" + machine));
            ASSERT_TRUE(server.open(QIODevice::WriteOnly));
            server.write(QString("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\n"
                                 "AuthorizedKeysFile %4\nStrictModes no\nUsePAM no\n"
                                 "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                 "PermitRootLogin prohibit-password\n")
                             .arg(port)
                             .arg(path("hostkey"), path(machine + ".pid"), path("authorized_keys"))
                             .toUtf8());
            server.close();
            if (RunProgram("/usr/sbin/sshd",
                           {"-f", path("sshd_" + machine), "-E", path(machine + ".log")}) != 0)
                GTEST_SKIP() << "the ssh server does not start here";
            client.write(QString("Host %1\n  HostName 127.0.0.1\n  Port %2\n  User %3\n"
                                 "  IdentityFile %4\n  StrictHostKeyChecking no\n"
                                 "  UserKnownHostsFile /dev/null\n  BatchMode yes\n"
                                 "  LogLevel ERROR\n")
                             .arg(machine)
                             .arg(port)
                             .arg(user, path("userkey"))
                             .toUtf8());
        }
        client.close();
        m_ssh = "ssh -F " + path("ssh_config");
        for (const QString& machine : {QString("m1"), QString("m2")}) {
            bool reached = false;
            for (int attempt = 0; attempt < 20 && !reached; ++attempt) {
                reached =
                    RunProgram("ssh", {"-F", path("ssh_config"), machine, "true"}, {}, 10000) == 0;
                if (!reached)
                    QThread::msleep(250);
            }
            if (!reached)
                GTEST_SKIP() << "no login to the ssh server here";
        }
        // Each output takes a while, so that a machine can go away in the middle of the batch.
        QDir().mkpath(path("bin"));
        QFile wrapper(path("bin/ffmpeg"));
        ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(("#!/bin/sh\ncase \"$*\" in *.lanying-*) sleep 1.5;; esac\nexec '" +
                       TestToolPath() + "' \"$@\"\n")
                          .toUtf8());
        wrapper.close();
        wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        for (const QString& machine : {QString("m1"), QString("m2")}) {
            QFile pid(path(machine + ".pid"));
            if (pid.open(QIODevice::ReadOnly))
                KillTree(pid.readAll().trimmed().toLongLong());
        }
        RunDirectoryFixture::TearDown();
    }

    // The command each machine runs for one file: the program with this run directory.
    QString command(const QString& options) const
    {
        return QString("env LANYING_HOME='%1' '%2' convert --format mkv %3 {}")
            .arg(runDirectory(), LANYING_CLI_PATH, options);
    }

    QString m_ssh;
};

} // namespace

// Two machines with two slots each take a batch of 12; one goes away mid-batch; the joblog's
// --resume-failed on the other does what was left. Every clip is done once and whole.
TEST_F(ManyMachinesTest, ABatchSurvivesAMachineThatGoesAway)
{
    QStringList clips;
    QDir().mkpath(path("src"));
    for (int i = 1; i <= 12; ++i) {
        clips << path(QString("src/片段 %1.mp4").arg(i));
        ASSERT_TRUE(MakeClip(clips.last(), 1));
    }
    const QString run = command("--out '" + path("out") + "'");
    const QStringList common{"--ssh", m_ssh, "--joblog", path("joblog")};
    QProcess first;
    first.start("parallel", common + QStringList{"-S", "2/m1,2/m2", run, ":::"} + clips);
    ASSERT_TRUE(first.waitForStarted());
    // Once the first outputs are in and both its slots are at work, the second machine goes
    // away with what it runs. (Its logins are past their start then: a shell killed while it
    // starts may leave its start files in a state the next login waits for.)
    QFile pid(path("m2.pid"));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const qint64 secondMachine = pid.readAll().trimmed().toLongLong();
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() &&
           (QDir(path("out")).entryList({"*.mkv"}, QDir::Files).size() < 2 ||
            ProgramsIn(Tree(secondMachine)) < 2))
        QThread::msleep(20);
    ASSERT_FALSE(deadline.hasExpired());
    KillTree(secondMachine);
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_NE(first.exitCode(), 0) << "some jobs went with the machine";

    QProcess resumed;
    resumed.start("parallel",
                  common + QStringList{"--resume-failed", "-S", "2/m1", run, ":::"} + clips);
    ASSERT_TRUE(resumed.waitForFinished(120000));
    EXPECT_EQ(resumed.exitCode(), 0) << resumed.readAllStandardError().toStdString();

    // The joblog: every clip has exactly one run that succeeded.
    QFile log(path("joblog"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    for (const QString& clip : clips) {
        qsizetype done = 0;
        for (const QString& line : lines) {
            const QStringList fields = line.split('\t');
            if (fields.size() > 8 && fields[6] == "0" && fields[7] == "0" &&
                fields.mid(8).join('\t').contains(QFileInfo(clip).fileName()))
                ++done;
        }
        EXPECT_EQ(done, 1) << clip.toStdString();
        const QString output = path("out/" + QFileInfo(clip).completeBaseName() + ".mkv");
        EXPECT_NEAR(PictureSecondsOf(output), 1.0, 0.1) << output.toStdString();
    }
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden).size(), 12)
        << QDir(path("out")).entryList(QDir::Files | QDir::Hidden).join(',').toStdString();
}

// Cameras name every file alike: cam1/VID_0001.mp4 and cam2/VID_0001.mp4 through the recipe as
// written. A run that starts after another one ended finds that one's output as a file from
// before, which the command line's default keeps: six sources, six outputs.
TEST_F(ManyMachinesTest, SameNamedSourcesOfTwoFoldersKeepTheirOutputs)
{
    QStringList clips;
    for (const QString& camera : {QString("cam1"), QString("cam2")}) {
        QDir().mkpath(path(camera));
        for (int i = 1; i <= 3; ++i) {
            clips << path(QString("%1/VID_000%2.mp4").arg(camera).arg(i));
            ASSERT_TRUE(MakeClip(clips.last(), 1));
        }
    }
    QProcess batch;
    batch.start("parallel",
                QStringList{"--ssh", m_ssh, "-S", "2/m1,2/m2", "--joblog", path("joblog"),
                            command("--out '" + path("out") + "'"), ":::"} +
                    clips);
    ASSERT_TRUE(batch.waitForFinished(180000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    const QStringList outputs = QDir(path("out")).entryList({"*.mkv"}, QDir::Files);
    EXPECT_EQ(outputs.size(), 6) << outputs.join(',').toStdString();
}

// Without a shared folder: each file is sent to a machine, its output brought back and the
// machine's copies removed.
TEST_F(ManyMachinesTest, WithoutASharedFolderTheFilesTravel)
{
    QDir().mkpath(path("here/src"));
    QStringList clips;
    for (int i = 1; i <= 4; ++i) {
        clips << QString("src/clip%1.mp4").arg(i);
        ASSERT_TRUE(MakeClip(path("here/" + clips.last()), 1));
    }
    QProcess spread;
    spread.setWorkingDirectory(path("here"));
    spread.start("parallel", QStringList{"--ssh", m_ssh, "-S", "2/m1,2/m2", "--workdir", "...",
                                         "--transferfile", "{}", "--return", "{/.}.mkv",
                                         "--cleanup", command("--out ."), ":::"} +
                                 clips);
    ASSERT_TRUE(spread.waitForFinished(120000));
    EXPECT_EQ(spread.exitCode(), 0) << spread.readAllStandardError().toStdString();
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(PictureSecondsOf(path(QString("here/clip%1.mkv").arg(i))), 1.0, 0.1) << i;
}
