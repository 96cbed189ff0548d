/*
 * Opens a path with the desktop and, when that fails, tells the user why in a message box that
 * does not block the window; the result says whether the path was opened.
 */
#include "openplace.h"

#include "desktop.h"

#include <QCoreApplication>
#include <QMessageBox>

bool OpenOrSay(const QString& path, QWidget* parent)
{
    const DesktopOpen opened = OpenWithDesktop(path);
    if (opened == DesktopOpen::Opened)
        return true;
    // The text before the first '#' is the place shown to the user, e.g. "C:/v/a.mp4#t=10" gives
    // "C:/v/a.mp4"; a path that is empty or starts with '#' gives an empty place.
    const QString place = path.section(u'#', 0, 0);
    QString text;
    if (place.isEmpty())
        text = QCoreApplication::translate("OpenPlace", "还没有选择位置，没有可以打开的文件夹。");
    else if (opened == DesktopOpen::Missing)
        text = QCoreApplication::translate("OpenPlace",
                                           "找不到“%1”：它可能还没有生成，或者已被移动、删除。")
                   .arg(place);
    else
        text = QCoreApplication::translate("OpenPlace",
                                           "系统没有能打开它的程序（或者没有文件管理器）：%1\n"
                                           "可以自己到这个位置去打开。")
                   .arg(place);
    // Non-modal and deleted on close, so the function returns at once and the box cleans itself
    // up; the object name lets the box be found by name.
    auto* box = new QMessageBox(QMessageBox::Information,
                                QCoreApplication::translate("OpenPlace", "友情提示"), text,
                                QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("desktopOpenFailed"));
    box->setWindowModality(Qt::NonModal);
    box->show();
    return false;
}
