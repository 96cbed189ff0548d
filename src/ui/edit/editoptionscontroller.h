#pragma once

#include "edit/editoptions.h"
#include "output/outputsettings.h"
#include "text/fontcatalogue.h"

#include <QObject>

class EditPage;
class QWidget;
class SettingsFile;

// Runs the edit option panel: puts the saved options back, applies the enable rules after every
// change, shows the tips, fills the path boxes from the file choosers and saves the options.
class EditOptionsController : public QObject
{
    Q_OBJECT
public:
    // The options' controls are found below the roots (the edit page, the merge page's choices,
    // the window's threads and decoding choices), by the names of the option table.
    EditOptionsController(QWidget* dialogParent, QList<QWidget*> roots, EditPage* page,
                          SettingsFile& settings, const QString& subtitleFontName);

    const EditOptions& options() const { return m_options; }
    QString globalToolOptions() const { return m_options.GlobalToolOptions(); }
    // Fills the font list and selects the remembered font (else the first).
    void setFonts(const QList<FontEntry>& fonts);
    // The selected font; an empty entry when there is none.
    FontEntry selectedFont() const;
    // Whether the watermark picture can be shown; a message says why not.
    bool checkWatermarkPicture();
    // The hardware choices of the output group, as the test encodes found them: those with no
    // working encoder are shown disabled, with the reason.
    void setHardwareEncoders(const QList<HardwareEncoder>& encoders);

signals:
    // After every change of the options.
    void optionsChanged();

public slots:
    void RestoreEditOptions();
    void ApplyEditOptionRules();
    void SaveEditOptions();
    void UpdateEditCount();

private:
    void readControls();
    void writeControls();
    void optionClicked(const QString& box);
    void chooseFile(const QString& pathBox, bool audio);
    bool eventFilter(QObject* watched, QEvent* event) override;
    template <typename T> T* control(const QString& name) const;

    QWidget* m_root; // the parent of its dialogs
    QList<QWidget*> m_roots;
    EditPage* m_page;
    SettingsFile& m_settings;
    EditOptions m_options;
    QString m_subtitleFontName;
    QList<FontEntry> m_fonts; // index for index beside the items of the font list
    QString m_audioFolder;
    QString m_pictureFolder; // the four picture choosers share one dialog and its folder
};
