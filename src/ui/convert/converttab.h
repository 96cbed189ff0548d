#pragma once

#include "shell/jobtab.h"

class ConvertPage;

// Wires the convert tab to the conversion job: start and stop, the save place.
class ConvertTab : public JobTab
{
    Q_OBJECT
public:
    ConvertTab(JobTabHost* host, ConvertPage* page);

public slots:
    void startOrStop() override;
    void chooseSaveFolder();
    void openSaveFolder();

protected:
    QStringList commandLine() override;

private:
    // What the page says of the job, its save folder aside.
    struct ConvertOptions pageOptions() const;

    ConvertPage* m_page;
};
