/*
 * Builds the widgets of the conversion tab in three steps: the source list with its buttons and
 * folder-watch box, a row of target-format radio buttons, and the choice of save place. The shared
 * output choices and the start row follow. Controls go through Named with fixed names, and
 * ConvertTab finds some buttons by those names with findChild. targetFormat and setTargetFormat
 * rely on the radio buttons being made in the order of kFormatCaptions, whose first six entries
 * match kFormats and whose seventh stands for mp3.
 */
#include "convertpage.h"

#include "shell/outputchoices.h"
#include "shell/sourcelistview.h"
#include "shell/widgetnames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Each format sits at the same position as its caption in kFormatCaptions; the seventh caption has
// no entry here and means mp3.
const QStringList kFormats{"mp4", "flv", "mov", "mkv", "ts", "wmv"};
// QT_TRANSLATE_NOOP only marks these texts for translation; they are translated when the buttons
// are built.
const QStringList kFormatCaptions{
    QT_TRANSLATE_NOOP("ConvertPage", "MP4视频"), QT_TRANSLATE_NOOP("ConvertPage", "FLV视频"),
    QT_TRANSLATE_NOOP("ConvertPage", "MOV视频"), QT_TRANSLATE_NOOP("ConvertPage", "MKV视频"),
    QT_TRANSLATE_NOOP("ConvertPage", "TS视频"),  QT_TRANSLATE_NOOP("ConvertPage", "WMV视频"),
    QT_TRANSLATE_NOOP("ConvertPage", "MP3音频")};
} // namespace

ConvertPage::ConvertPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);

    auto* sources =
        new QGroupBox(QCoreApplication::translate("ConvertPage", "第一步：添加原视频"), this);
    auto* sourcesLayout = new QVBoxLayout(sources);
    m_list = Named(new SourceListView(SourceListView::Kind::Convert, sources),
                   QStringLiteral("超级列表框1"));
    sourcesLayout->addWidget(m_list, 1);
    auto* listButtons = new QHBoxLayout;
    const QList<std::pair<QString, QString>> buttons{
        {"超级按钮5", QT_TRANSLATE_NOOP("ListButtons", "添加视频")},
        {"超级按钮6", QT_TRANSLATE_NOOP("ListButtons", "添加视频文件夹")},
        {"超级按钮55", QT_TRANSLATE_NOOP("ListButtons", "添加m3u8视频地址")},
        {"超级按钮9", QT_TRANSLATE_NOOP("ListButtons", "全选")},
        {"超级按钮10", QT_TRANSLATE_NOOP("ListButtons", "反选")},
        {"超级按钮7", QT_TRANSLATE_NOOP("ListButtons", "删除已选择的原视频地址")},
        {"超级按钮8", QT_TRANSLATE_NOOP("ListButtons", "清空表格")}};
    // made keeps the buttons by name, so m_buttons can be filled in its own fixed order rather
    // than the order they appear on screen.
    QHash<QString, QPushButton*> made;
    for (const auto& [name, caption] : buttons) {
        auto* button = Named(
            new QPushButton(QCoreApplication::translate("ListButtons", caption.toUtf8()), sources),
            name);
        made.insert(name, button);
        listButtons->addWidget(button);
        // Selecting stays possible while the job runs.
        if (name != u"超级按钮9" && name != u"超级按钮10")
            m_listButtons << button;
    }
    // The m3u8 button is not part of ListButtons; it stays in m_listButtons, and ConvertTab
    // connects it by name.
    m_buttons = {made.value("超级按钮5"), made.value("超级按钮6"), made.value("超级按钮7"),
                 made.value("超级按钮8"), made.value("超级按钮9"), made.value("超级按钮10")};
    // The watch box sits in the list's button row but is not one of m_listButtons, so
    // inputControls leaves it out.
    m_watchBox =
        Named(new QCheckBox(QCoreApplication::translate("ConvertPage", "监视文件夹"), sources),
              QStringLiteral("监视文件夹"));
    listButtons->addWidget(m_watchBox);
    listButtons->addStretch(1);
    sourcesLayout->addLayout(listButtons);
    layout->addWidget(sources, 1);

    auto* formats =
        new QGroupBox(QCoreApplication::translate("ConvertPage", "第二步：选择目标媒体格式"), this);
    auto* formatsLayout = new QHBoxLayout(formats);
    auto* formatGroup = new QButtonGroup(this);
    // The buttons are named 单选框1 to 单选框7 in caption order.
    for (int i = 0; i < kFormatCaptions.size(); ++i) {
        auto* button = Named(
            new QRadioButton(
                QCoreApplication::translate("ConvertPage", kFormatCaptions[i].toUtf8()), formats),
            QStringLiteral("单选框") + QString::number(i + 1));
        formatGroup->addButton(button);
        formatsLayout->addWidget(button);
        m_formats << button;
    }
    // The first format, mp4, starts checked.
    m_formats.front()->setChecked(true);
    formatsLayout->addStretch(1);
    layout->addWidget(formats);

    auto* save = new QGroupBox(
        QCoreApplication::translate("ConvertPage", "第三步：设置新媒体的保存位置"), this);
    auto* saveLayout = new QHBoxLayout(save);
    auto* saveGroup = new QButtonGroup(this);
    m_besideSource = Named(
        new QRadioButton(QCoreApplication::translate("ConvertPage", "保存在原视频相同位置"), save),
        QStringLiteral("单选框8"));
    m_intoFolder =
        Named(new QRadioButton(QCoreApplication::translate("ConvertPage", "指定位置"), save),
              QStringLiteral("单选框9"));
    saveGroup->addButton(m_besideSource);
    saveGroup->addButton(m_intoFolder);
    // Saving into a chosen folder is the place set at start.
    m_intoFolder->setChecked(true);
    m_saveFolder = Named(new QLineEdit(save), QStringLiteral("编辑框1"));
    saveLayout->addWidget(m_besideSource);
    saveLayout->addWidget(m_intoFolder);
    saveLayout->addWidget(m_saveFolder, 1);
    saveLayout->addWidget(
        Named(new QPushButton(QCoreApplication::translate("ConvertPage", "浏览"), save),
              QStringLiteral("超级按钮11")));
    saveLayout->addWidget(
        Named(new QPushButton(QCoreApplication::translate("ConvertPage", "打开文件夹"), save),
              QStringLiteral("超级按钮12")));
    layout->addWidget(save);
    m_outputChoices = new OutputChoices(true, this);
    layout->addWidget(m_outputChoices);

    auto* startRow = new QHBoxLayout;
    m_deleteSource = Named(
        new QCheckBox(QCoreApplication::translate(
                          "ConvertPage", "转换成功后，删除原视频文件（删除后的文件不能恢复）"),
                      this),
        QStringLiteral("选择框1"));
    m_start = Named(new QPushButton(QCoreApplication::translate("ConvertPage", "开始转换"), this),
                    QStringLiteral("超级按钮13"));
    m_start->setMinimumSize(160, 40);
    startRow->addWidget(m_deleteSource);
    startRow->addStretch(1);
    m_outputSummary = Named(new QLabel(this), QStringLiteral("输出设置摘要"));
    m_outputSummary->setToolTip(QCoreApplication::translate(
        "ConvertPage", "转换时按“剪辑视频”页的“输出设置”编码；选“自动”时按原来的方式转换。"));
    startRow->addWidget(m_outputSummary);
    startRow->addSpacing(12);
    startRow->addWidget(m_start);
    layout->addLayout(startRow);
}

QString ConvertPage::targetFormat() const
{
    // Only the six buttons that have a format are checked here; when the seventh is selected, none
    // of them is, and the result falls through to "mp3".
    for (int i = 0; i < kFormats.size(); ++i) {
        if (m_formats[i]->isChecked())
            return kFormats[i];
    }
    return QStringLiteral("mp3");
}

void ConvertPage::setTargetFormat(const QString& format)
{
    const qsizetype at = kFormats.indexOf(format);
    // A format not in kFormats, "mp3" included, checks the last button.
    m_formats[at < 0 ? m_formats.size() - 1 : at]->setChecked(true);
}

QList<QWidget*> ConvertPage::inputControls() const
{
    // The select-all and invert buttons are not in this list.
    return m_listButtons;
}

void ConvertPage::setOutputSummary(const QString& summary)
{
    m_outputSummary->setText(QCoreApplication::translate("ConvertPage", "输出设置：") + summary);
}
