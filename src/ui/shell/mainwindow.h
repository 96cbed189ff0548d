#pragma once

#include "jobtabhost.h"
#include "settings/settingsfile.h"
#include "settings/startupchoices.h"
#include "tool/stoptoken.h"

#include <QMainWindow>

class ConvertPage;
class ConvertTab;
class EditTab;
class EditOptionsController;
class EditPage;
class MergePage;
class ProgressArea;
class QCheckBox;
class QLineEdit;
class QMenu;
class SourceListView;
class QMessageBox;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class QThread;

// The program's one long-lived window: the three job tabs, the shared progress area, the
// global tool options, the tray icon and the two tutorial links.
class MainWindow : public QMainWindow, public JobTabHost
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    SettingsFile& settings() override { return m_settings; }
    QWidget* dialogParent() override { return this; }
    const StartupChoices& startupChoices() const { return m_choices; }
    ConvertPage* convertPage() const { return m_convertPage; }
    // The job side of the convert tab.
    ConvertTab* convertTab() const { return m_convertTab; }
    MergePage* mergePage() const { return m_mergePage; }
    EditPage* editPage() const { return m_editPage; }
    ProgressArea* progressArea() const override { return m_progress; }
    QTabWidget* tabs() const { return m_tabs; }
    // " -threads N -hwaccel auto" as the two global options say.
    QString globalToolOptions() const override;
    EditOptions toolChoices() const override;
    void showStatus(const QString& text) override;
    EditOptionsController* editOptions() const { return m_editOptions; }

    // The remembered folder of the add dialog of source list 1..4.
    QString& lastOpenFolder(int listNumber) { return m_choices.lastOpenFolders[listNumber - 1]; }
    // One job at a time: while a tab's job runs, the other tabs cannot be reached.
    void setJobRunning(int tabIndex, bool running) override;

    // A worker the window must see to its end before the program closes.
    void keepWorker(QThread* worker) override;
    bool jobRunning() const override { return m_runningTab >= 0; }
    // The four lists and the running job written to the run directory now; and soon (at most
    // every second and a half) after a change.
    void saveLists() override;
    // A file the user's work depends on could not be written: said on the status line and on
    // standard error.
    void reportSaveFailure(const QString& message);
    void saveListsSoon();
    // A desktop notification through the tray icon, for a window not in front.
    void notify(const QString& title, const QString& text) override;
    // Ends the running tools this program started, waits for the workers and saves the
    // options; what closing the window and "退出软件" both do.
    void shutDown();
    // Ends when the program closes: what a job, a preview or a scan of this window stops by
    // is made from it.
    const StopToken& closingToken() const override { return m_closingToken; }

signals:
    // The options are about to be saved for the last time.
    void closing();

public slots:
    void toggleVisible();
    void quitWithoutAsking();
    // "添加视频文件夹": the videos below the folder into the list, on a worker.
    void scanFolder(const QString& folder, SourceListView* list, QPushButton* button);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTray();
    void wireSourceLists();
    void loadFontCatalogue();
    void probeHardwareEncoders();
    void restoreChoices();
    void restoreLists();
    void askToContinue(int tab);
    // The tab whose job runs: the user's, else a watch's batch in the background; -1 when none.
    int tabWithAJob() const;
    // "语言 / Language": the interface's language from the next start.
    QWidget* languageChoice(QWidget* parent);
    int m_unfinishedTab = -1; // a job the last session did not finish, asked about once up
    QList<SourceListView*> sourceLists() const;

    SettingsFile m_settings;
    StartupChoices m_choices;
    QTabWidget* m_tabs;
    ConvertPage* m_convertPage;
    ConvertTab* m_convertTab;
    EditOptionsController* m_editOptions;
    QWidget* m_toolChoices; // the threads and decoding choices above the tabs
    EditTab* m_editTab;
    QList<QPushButton*> m_tabButtons;
    MergePage* m_mergePage;
    EditPage* m_editPage;
    ProgressArea* m_progress;
    QSystemTrayIcon* m_tray = nullptr;
    int m_runningTab = -1; // the tab whose job runs, -1 when none does
    QMenu* m_trayMenu = nullptr;
    QList<QThread*> m_workers;
    QList<class JobTab*> m_jobTabs; // by tab index
    class QTimer* m_listSave = nullptr;
    bool m_listsRestored = false;
    bool m_shutDown = false;
    StopToken m_closingToken;
    bool m_quitting = false;
    QMessageBox* m_exitQuestion = nullptr; // while "是否要退出软件？" is open
    bool m_exitQuestionAboutJob = false;   // it warns that a job would end
};
