#pragma once

#include <QString>

class QWidget;

// Opens a file, folder or address with the desktop; when that cannot be done (nothing is there
// yet, or the desktop has no program for it) the user is told so in a message that does not
// hold up the window. False when it was not opened.
bool OpenOrSay(const QString& path, QWidget* parent);
