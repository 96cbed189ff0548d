/*
 * Reads the choices the window needs at startup from the settings file: the three jobs' save
 * folders, the convert job's save mode, the four lists' last open folders and the subtitle font.
 */
#include "startupchoices.h"

#include "settingkeys.h"
#include "tool/fileops.h"

#include <QDir>

StartupChoices ReadStartupChoices(const SettingsFile& settings, const QString& defaultSaveFolder)
{
    using namespace SettingKeys;
    StartupChoices choices;
    const auto saveFolder = [&](const QString& section) {
        QString folder = settings.ReadSetting(section, SaveFolder, defaultSaveFolder);
        // An empty or relative folder would send the outputs wherever the program happens to
        // run: the default folder is meant.
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            folder = defaultSaveFolder;
        EnsureFolder(folder);
        return folder;
    };
    choices.convertSaveFolder = saveFolder(ConvertSection);
    // Only a stored "b" (or a missing key, read as "b") saves into the folder; "a" or any other
    // value saves beside the source.
    choices.convertSaveBesideSource =
        settings.ReadSetting(ConvertSection, SaveMode, QStringLiteral("b")) != u"b";
    choices.mergeSaveFolder = saveFolder(MergeSection);
    choices.editSaveFolder = saveFolder(EditSection);
    const QString first = settings.ReadSetting(SourceSection, OpenFolder(1), defaultSaveFolder);
    choices.lastOpenFolders[0] = first;
    // Lists 2 to 4 fall back to list 1's folder, which itself falls back to the default save
    // folder.
    for (int list = 2; list <= 4; ++list)
        choices.lastOpenFolders[list - 1] =
            settings.ReadSetting(SourceSection, OpenFolder(list), first);
    choices.subtitleFontName =
        settings.ReadSetting(EditSection, SubtitleFont, QStringLiteral("黑体"));
    return choices;
}
