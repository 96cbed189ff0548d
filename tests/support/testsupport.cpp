#include "testsupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString TestToolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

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

QString ProbeWithFfprobe(const QString& path, const QString& entries)
{
    QProcess process;
    process.start(
        QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
        {"-v", "error", "-show_entries", entries, "-of", "default=noprint_wrappers=1", path});
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
