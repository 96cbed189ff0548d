#include "desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

DesktopOpen OpenWithDesktop(const QString& path)
{
    // A web address is opened as such; anything else is a file or folder, perhaps with a
    // section of a page after '#'.
    if (path.contains(QStringLiteral("://")))
        return QDesktopServices::openUrl(QUrl(path)) ? DesktopOpen::Opened : DesktopOpen::NoProgram;
    const QString file = path.section(u'#', 0, 0);
    const QString section = path.section(u'#', 1);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return DesktopOpen::Missing;
    QUrl url = QUrl::fromLocalFile(file);
    if (!section.isEmpty())
        url.setFragment(section);
    return QDesktopServices::openUrl(url) ? DesktopOpen::Opened : DesktopOpen::NoProgram;
}
