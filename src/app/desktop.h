#pragma once

#include <QString>

// Opens a file or folder with the desktop's associated program; does not wait for it.
bool OpenWithDesktop(const QString& path);
