/*
 * Adds videos picked in a file dialog to a source list and keeps the folder of the first picked
 * file, both in lastOpenFolder for the next dialog and in the settings under that list's number.
 */
#include "addvideos.h"

#include "lists/videofiles.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "sourcelistview.h"
#include "tool/textops.h"

#include <QFileDialog>

bool AddVideosByDialog(QWidget* owner, SourceListView* list, int listNumber, const QString& title,
                       SettingsFile& settings, QString& lastOpenFolder)
{
    const QStringList files =
        QFileDialog::getOpenFileNames(owner, title, lastOpenFolder, kVideoFileFilter);
    // A cancelled dialog gives no files: nothing is added and the remembered folder stays as it
    // was.
    if (files.isEmpty())
        return false;
    list->appendPaths(files);
    lastOpenFolder = FolderOf(files.first());
    settings.WriteSetting(SettingKeys::SourceSection, SettingKeys::OpenFolder(listNumber),
                          lastOpenFolder);
    return true;
}
