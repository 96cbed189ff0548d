#include "settings/rundirectory.h"
#include "shell/mainwindow.h"
#include "tool/fileops.h"
#include "tool/workspace.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanying"));
    // Hidden to the tray is still running: only the close question or the tray menu ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs and buttons speak the program's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    EnsureFolder(DataFolder());
    WorkFolder::RemoveLeftovers(RunDirectory());
    const TemporaryRecord temporaries(RunDirectory());
    MainWindow window;
    window.show();
    return application.exec();
}
