#pragma once

#include "shell/listbuttons.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class OutputChoices;
class QPushButton;
class QSlider;
class QRadioButton;
class QSplitter;
class SourceListView;

// The "剪辑视频" tab: source list, option panel, output format and place, start button.
class EditPage : public QWidget
{
    Q_OBJECT
public:
    explicit EditPage(QWidget* parent = nullptr);
    // "监视文件夹": new complete videos of a chosen folder join the list and run as they come.
    QCheckBox* watchBox() const { return m_watchBox; }

    SourceListView* list() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    QGroupBox* optionPanel() const { return m_options; }
    QLineEdit* saveFolderBox() const { return m_saveFolder; }
    OutputChoices* outputChoices() const { return m_outputChoices; }
    QPushButton* startButton() const { return m_start; }
    const ListButtons& listButtons() const { return m_buttons; }
    // "mp4" .. "wmv" from the selected output format button.
    QString targetFormat() const;
    QList<QWidget*> inputControls() const;
    // Between the list and the option panel.
    QSplitter* splitter() const { return m_splitter; }
    QCheckBox* singlePassBox() const { return m_singlePass; }
    QPushButton* presetsButton() const { return m_presets; }
    QPushButton* previewButton() const { return m_preview; }
    // Where the preview starts, in % of the new video.
    QSlider* previewPlace() const { return m_previewPlace; }

private:
    SourceListView* m_list;
    QLabel* m_count;
    QGroupBox* m_options;
    QList<QRadioButton*> m_formats;
    QLineEdit* m_saveFolder;
    QPushButton* m_start;
    ListButtons m_buttons;
    QList<QWidget*> m_listButtons;
    QSplitter* m_splitter;
    QPushButton* m_presets = nullptr;
    QPushButton* m_preview = nullptr;
    QSlider* m_previewPlace = nullptr;
    QCheckBox* m_singlePass;
    OutputChoices* m_outputChoices;
    QCheckBox* m_watchBox = nullptr;
};
