#include "desktop.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWithDesktop(const QString& path)
{
    // A web address is opened as such; anything else is a file or folder.
    if (path.contains(QStringLiteral("://")))
        return QDesktopServices::openUrl(QUrl(path));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
