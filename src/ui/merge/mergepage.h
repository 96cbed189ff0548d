#pragma once

#include "shell/listbuttons.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class MergeResultsView;
class OutputChoices;
class QPushButton;
class QRadioButton;
class SourceListView;

// The "合并视频" tab. The merge job fills it in; the save place, the title choice and the
// transition choice are restored at start.
class MergePage : public QWidget
{
    Q_OBJECT
public:
    explicit MergePage(QWidget* parent = nullptr);

    SourceListView* listA() const { return m_listA; }
    SourceListView* listB() const { return m_listB; }
    QLineEdit* saveFolderBox() const { return m_saveFolder; }
    OutputChoices* outputChoices() const { return m_outputChoices; }
    // Each new video of the running (or last) merge, and how it went.
    MergeResultsView* results() const { return m_results; }
    // The group of the title and transition choices (kept with the edit options).
    QWidget* titleAndTransition() const { return m_titleAndTransition; }
    // "输出方向": the outputs' shape.
    class QComboBox* orientationBox() const { return m_orientation; }
    QPushButton* startButton() const { return m_start; }
    // The buttons beside the first (0) or the second (1) list.
    const ListButtons& listButtons(int which) const { return which == 0 ? m_buttonsA : m_buttonsB; }
    // "mp4" … "wmv", as the format buttons say.
    QString targetFormat() const;
    void setTargetFormat(const QString& format);
    // What the job must not change while it runs.
    QList<QWidget*> inputControls() const;

public slots:
    // The two count labels, the join-all boxes, the new-video count and the start button.
    void UpdateMergeCounts();

private:
    SourceListView* m_listA;
    SourceListView* m_listB;
    QLabel* m_countA;
    QLabel* m_countB;
    QCheckBox* m_joinAllA;
    QCheckBox* m_joinAllB;
    QLabel* m_outputCount;
    QPushButton* m_start;
    ListButtons m_buttonsA;
    ListButtons m_buttonsB;
    QLineEdit* m_saveFolder;
    QList<QRadioButton*> m_formats;
    OutputChoices* m_outputChoices;
    MergeResultsView* m_results;
    QWidget* m_titleAndTransition = nullptr;
    class QComboBox* m_orientation = nullptr;
};
