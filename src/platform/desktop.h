#pragma once

#include <QString>

// How an opening went: the desktop took it, nothing is at the path, or the desktop has no
// program for it.
enum class DesktopOpen { Opened, Missing, NoProgram };

// Opens a file or folder (or a section of a local page: "guide.html#part") with the desktop's
// associated program; does not wait for it.
DesktopOpen OpenWithDesktop(const QString& path);
