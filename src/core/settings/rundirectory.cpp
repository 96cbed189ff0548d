/*
 * Works out the folder that holds the program's tools, data, settings, logs and default outputs,
 * and builds every other path from it. The order is LANYING_HOME when set, else the executable's
 * folder, else (when an installed guide is found in ../share/lanying) a lanying folder under the
 * user's data folder, created on the spot. Each derived path calls RunDirectory() again, so the
 * environment is read and the folder check made on every call.
 */
#include "rundirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString RunDirectory()
{
    // An empty variable is treated the same as an unset one.
    const QString home = qEnvironmentVariable("LANYING_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    // Beside the program, as it has always been; an installed program (its guide lies in the
    // installation's share folder) keeps its things in the user's data folder, since the
    // installation's folders are not the user's to write.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const bool installed =
        QFileInfo::exists(programFolder + QStringLiteral("/../share/lanying/guide.html"));
    if (!installed)
        return QDir::cleanPath(programFolder);
    // Per the XDG base directory convention, an unset or empty XDG_DATA_HOME means ~/.local/share.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = QDir::cleanPath(data + QStringLiteral("/lanying"));
    QDir().mkpath(folder);
    return folder;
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
    return onPath.isEmpty() ? bundled : onPath;
}

QString UserGuidePath(Language language)
{
    QStringList names{QStringLiteral("/guide.html")};
    if (language == Language::English)
        names.prepend(QStringLiteral("/guide-en.html"));
    // For English, guide-en.html is looked for in all three folders before guide.html is looked
    // for in any of them, so a Chinese guide beside the executable never wins over an installed
    // English one.
    for (const QString& name : std::as_const(names)) {
        for (const QString& folder :
             {RunDirectory(), QCoreApplication::applicationDirPath(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lanying")}) {
            if (QFileInfo::exists(folder + name))
                return QDir::cleanPath(folder + name);
        }
    }
    // When no guide exists anywhere, the installed Chinese guide's path is returned anyway.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lanying/guide.html");
}
