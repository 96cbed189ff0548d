#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/mainwindow.h"
#include "text/language.h"
#include "tool/fileops.h"
#include "tool/workspace.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanying"));
    // Hidden to the tray is still running: only the close question or the tray menu ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    EnsureFolder(DataFolder());
    // The language chosen in the window (else the system's), for the program's texts and for
    // Qt's own dialogs and buttons.
    const SettingsFile settings(SettingsPath());
    InstallLanguage(LanguageOf(
        settings.ReadSetting(SettingKeys::SourceSection, SettingKeys::InterfaceLanguage)));
    WorkFolder::RemoveLeftovers(RunDirectory());
    const TemporaryRecord temporaries(RunDirectory());
    MainWindow window;
    window.show();
    return application.exec();
}
