#pragma once

#include "tool/workspace.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class SettingsFile;

// Beside a job's save place: "保持子文件夹结构" and "已存在的文件：" (覆盖, 自动改名, 跳过),
// remembered in the job's section of the settings file.
class OutputChoices : public QWidget
{
    Q_OBJECT
public:
    OutputChoices(bool withKeepTree, QWidget* parent = nullptr);

    bool keepTree() const;
    ExistingFiles existing() const;
    // Puts the saved choices back and saves every change.
    void remember(SettingsFile& settings, const QString& section);
    // "复制为命令": the tab's job as a command of lanying-cli, for scripts and servers.
    QPushButton* copyCommandButton() const { return m_copyCommand; }

private:
    QCheckBox* m_keepTree = nullptr;
    QComboBox* m_existing;
    QPushButton* m_copyCommand;
};
