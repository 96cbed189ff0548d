#pragma once

#include "text/language.h"

#include <QString>

// The folder that holds everything of the program: the executable's folder, or LANYING_HOME.
QString RunDirectory();
QString ToolFolder();         // <run dir>/bin/
QString DataFolder();         // <run dir>/data/
QString SettingsPath();       // <run dir>/data/config.ini
QString DefaultSaveFolder();  // <run dir>/新媒体
QString CustomCommandsPath(); // <run dir>/data/ffmpeg.txt
QString LogsFolder();         // <run dir>/logs: the logs of failed entries
// <run dir>/bin/ffmpeg when executable there, else ffmpeg found on PATH, else the first path
// (so that a missing tool is reported with the place it was looked for).
QString ToolPath();
// The user guide shipped beside the program: in the run directory, or beside the executable
// when LANYING_HOME names another run directory.
// The user guide in the language given (English: guide-en.html, else guide.html), beside the
// program or installed with it; the Chinese one where the English one is missing.
QString UserGuidePath(Language language = InstalledLanguage());
