#pragma once

#include "settingsfile.h"

#include <QString>
#include <array>

// The choices restored when the main window is created.
struct StartupChoices
{
    QString convertSaveFolder;
    bool convertSaveBesideSource = false; // "保存方式" other than "b"
    QString mergeSaveFolder;
    QString editSaveFolder;
    std::array<QString, 4> lastOpenFolders; // the add dialogs of the four source lists
    QString subtitleFontName;
};

// Reads them in the order the window restores them; the save folders are created when missing.
StartupChoices ReadStartupChoices(const SettingsFile& settings, const QString& defaultSaveFolder);
