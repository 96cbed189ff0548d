/*
 * Builds every fixed location of the program from one run directory by appending fixed names to
 * it; that directory is LANYING_HOME when set, otherwise the executable's folder. ToolPath and
 * UserGuidePath look at the disk, and ToolPath prefers the ffmpeg bundled under bin/ to one on the
 * search path.
 */
#include "rundirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString RunDirectory()
{
    const QString home = qEnvironmentVariable("LANYING_HOME");
    // Absolute, so that every path handed to the tool names the same place wherever it runs.
    return QDir::cleanPath(
        QDir(!home.isEmpty() ? home : QCoreApplication::applicationDirPath()).absolutePath());
}

QString ToolFolder()
{
    return RunDirectory() + QStringLiteral("/bin/");
}

QString DataFolder()
{
    return RunDirectory() + QStringLiteral("/data/");
}

QString SettingsPath()
{
    return RunDirectory() + QStringLiteral("/data/config.ini");
}

QString DefaultSaveFolder()
{
    return RunDirectory() + QStringLiteral("/新媒体");
}

QString CustomCommandsPath()
{
    return DataFolder() + QStringLiteral("ffmpeg.txt");
}

QString LogsFolder()
{
    return RunDirectory() + QStringLiteral("/logs");
}

QString ToolPath()
{
    const QString bundled = ToolFolder() + QStringLiteral("ffmpeg");
    const QFileInfo info(bundled);
    if (info.isFile() && info.isExecutable())
        return bundled;
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // When neither exists, the bundled path is still returned, so callers always have a path to
    // show and to test.
    return onPath.isEmpty() ? bundled : onPath;
}

QString UserGuidePath()
{
    const QString inRunDirectory = RunDirectory() + QStringLiteral("/guide.html");
    if (QFileInfo::exists(inRunDirectory))
        return inRunDirectory;
    // Otherwise the guide beside the executable, returned even when it is absent.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/guide.html");
}
