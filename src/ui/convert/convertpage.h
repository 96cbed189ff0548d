#pragma once

#include "shell/listbuttons.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class OutputChoices;
class QPushButton;
class QRadioButton;
class SourceListView;

// The "视频转换" tab: source list, target format, save place, start button.
class ConvertPage : public QWidget
{
    Q_OBJECT
public:
    explicit ConvertPage(QWidget* parent = nullptr);
    // "监视文件夹": new complete videos of a chosen folder join the list and run as they come.
    QCheckBox* watchBox() const { return m_watchBox; }

    SourceListView* list() const { return m_list; }
    QLineEdit* saveFolderBox() const { return m_saveFolder; }
    OutputChoices* outputChoices() const { return m_outputChoices; }
    QRadioButton* besideSourceButton() const { return m_besideSource; }
    QRadioButton* intoFolderButton() const { return m_intoFolder; }
    QCheckBox* deleteSourceBox() const { return m_deleteSource; }
    // What the output settings (kept on the edit tab) make of the converted files.
    void setOutputSummary(const QString& summary);
    QPushButton* startButton() const { return m_start; }
    const ListButtons& listButtons() const { return m_buttons; }
    // "mp4" .. "wmv" from the first selected format button, else "mp3".
    QString targetFormat() const;
    void setTargetFormat(const QString& format);
    QList<QRadioButton*> formatButtons() const { return m_formats; }
    // The controls that change the job's input; disabled while it runs.
    QList<QWidget*> inputControls() const;

private:
    SourceListView* m_list;
    QList<QRadioButton*> m_formats;
    QRadioButton* m_besideSource;
    QRadioButton* m_intoFolder;
    QLineEdit* m_saveFolder;
    QCheckBox* m_deleteSource;
    QPushButton* m_start;
    ListButtons m_buttons;
    QList<QWidget*> m_listButtons;
    OutputChoices* m_outputChoices;
    QCheckBox* m_watchBox = nullptr;
    class QLabel* m_outputSummary = nullptr;
};
