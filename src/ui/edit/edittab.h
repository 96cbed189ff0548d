#pragma once

#include "shell/jobtab.h"

class EditOptionsController;
struct EditSettings;
class EditPage;
class QLineEdit;

// Wires the edit tab to the edit job: the checks before a start, start and stop, the save place.
class EditTab : public JobTab
{
    Q_OBJECT
public:
    EditTab(JobTabHost* host, EditPage* page, EditOptionsController* options);

public slots:
    void startOrStop() override;
    void chooseSaveFolder();
    // "编辑": the user's own tool lines.
    void editCustomCommands();
    // The region editors of the mosaic, the crop and the watermark.
    void openDelogoEditor();
    void openCropEditor();
    // A few seconds of the selected video (else the first) with the ticked options.
    void openPreview();
    void openWatermarkEditor();
    // The "方案" menu: applying, saving, deleting, importing and exporting named option sets.
    void fillPresetMenu();
    void applyPreset(const QString& name);
    void savePreset();

protected:
    void afterJob() override;
    QStringList commandLine() override;

private:
    // The video the editors and the preview open on: the selected row's, else the first.
    QString firstVideo() const;
    // The options as a job takes them (and the format, font, user lines, single encode); false
    // when they are refused, with the reason shown.
    bool takeOptions(EditSettings* settings);
    // The options and where the job saves, as a start takes them.
    bool takeJob(EditSettings* settings);
    QList<QLineEdit*> boxes(const QStringList& names) const;
    // The subtitle file each row takes, in the tooltip of its path.
    void showSubtitleFiles();

    EditPage* m_page;
    EditOptionsController* m_options;
    bool m_subtitleTipsDue = false; // rows came; their tooltips are to be filled
};
