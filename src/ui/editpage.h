#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class SourceListView;

// The "剪辑视频" tab: source list, option panel, output format and place, start button.
class EditPage : public QWidget
{
    Q_OBJECT
public:
    explicit EditPage(QWidget* parent = nullptr);

    SourceListView* list() const { return m_list; }
    QGroupBox* optionPanel() const { return m_options; }
    QLineEdit* saveFolderBox() const { return m_saveFolder; }
    QPushButton* startButton() const { return m_start; }

private:
    SourceListView* m_list;
    QGroupBox* m_options;
    QLineEdit* m_saveFolder;
    QPushButton* m_start;
};
