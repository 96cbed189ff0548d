#pragma once

#include <QWidget>

class QLineEdit;
class SourceListView;

// The "合并视频" tab. The merge job fills it in; the save place is restored at start.
class MergePage : public QWidget
{
    Q_OBJECT
public:
    explicit MergePage(QWidget* parent = nullptr);

    QLineEdit* saveFolderBox() const { return m_saveFolder; }

private:
    SourceListView* m_listA;
    SourceListView* m_listB;
    QLineEdit* m_saveFolder;
};
