#include "app/mainwindow.h"
#include "app/rundirectory.h"
#include "runner/fileops.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanying"));
    // Hidden to the tray is still running: only the close question or the tray menu ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    EnsureFolder(DataFolder());
    MainWindow window;
    window.show();
    return application.exec();
}
