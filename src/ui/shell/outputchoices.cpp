/*
 * Builds the row of output choices beside a job's save place (an optional keep-tree box, the
 * existing-files combo and the copy-as-command button) and ties the first two to a section of the
 * settings file. The constructor lays the widgets out, remember loads the saved values and then
 * writes each later change back, and keepTree and existing read the current state for the job.
 */
#include "outputchoices.h"

#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "widgetnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Stored words for the combo's items, by index: the word at index i is what is saved when item i
// is chosen.
const QStringList kWords{"a", "b", "c"};
}

OutputChoices::OutputChoices(bool withKeepTree, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without the box, m_keepTree stays null and keepTree() reports false.
    if (withKeepTree) {
        m_keepTree = Named(
            new QCheckBox(QCoreApplication::translate("OutputChoices", "保持子文件夹结构"), this),
            QStringLiteral("保持子文件夹结构"));
        m_keepTree->setToolTip(QCoreApplication::translate(
            "OutputChoices", "从文件夹添加的视频，新文件保存到保存位置下相同的子文件夹中。"));
        layout->addWidget(m_keepTree);
        layout->addSpacing(12);
    }
    layout->addWidget(
        new QLabel(QCoreApplication::translate("OutputChoices", "已存在的文件："), this));
    m_existing = Named(new QComboBox(this), QStringLiteral("已存在的文件"));
    m_existing->addItems({QCoreApplication::translate("OutputChoices", "覆盖"),
                          QCoreApplication::translate("OutputChoices", "自动改名"),
                          QCoreApplication::translate("OutputChoices", "跳过")});
    layout->addWidget(m_existing);
    layout->addStretch(1);
    m_copyCommand =
        Named(new QPushButton(QCoreApplication::translate("OutputChoices", "复制为命令"), this),
              QStringLiteral("复制为命令"));
    m_copyCommand->setToolTip(QCoreApplication::translate(
        "OutputChoices",
        "把这一步的任务（选项、格式、保存位置和列表中的视频）作为 lanying-cli 命令复制到剪贴板，"
        "可在脚本或服务器上运行。"));
    layout->addWidget(m_copyCommand);
}

bool OutputChoices::keepTree() const
{
    return m_keepTree && m_keepTree->isChecked();
}

ExistingFiles OutputChoices::existing() const
{
    // The index order matches the items added in the constructor; index 0 and any other index fall
    // back to overwriting.
    switch (m_existing->currentIndex()) {
    case 1:
        return ExistingFiles::Rename;
    case 2:
        return ExistingFiles::Skip;
    default:
        return ExistingFiles::Overwrite;
    }
}

// The lambdas hold a reference to settings, so the settings file must outlive this widget.
void OutputChoices::remember(SettingsFile& settings, const QString& section)
{
    if (m_keepTree) {
        // Only the stored word "y" checks the box; a missing or other value leaves it unchecked.
        m_keepTree->setChecked(settings.ReadSetting(section, SettingKeys::KeepTree) == u"y");
        connect(m_keepTree, &QCheckBox::toggled, this, [&settings, section](bool on) {
            settings.WriteSetting(section, SettingKeys::KeepTree,
                                  on ? QStringLiteral("y") : QStringLiteral("n"));
        });
    }
    // An unknown or missing stored word gives indexOf -1, which max turns into index 0.
    m_existing->setCurrentIndex(std::max<qsizetype>(
        0, kWords.indexOf(settings.ReadSetting(section, SettingKeys::ExistingOutputs))));
    // The value is set before this connect, so loading the saved choice does not write it back.
    connect(m_existing, &QComboBox::currentIndexChanged, this, [&settings, section](int index) {
        settings.WriteSetting(section, SettingKeys::ExistingOutputs, kWords.value(index));
    });
}
