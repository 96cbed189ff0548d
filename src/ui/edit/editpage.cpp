/*
 * Builds the edit tab as three stacked steps. The first is a source group with the list, its
 * buttons, a video count and the watch box. A vertical splitter places that group above the option
 * heading and a scrolling option panel. The last is a save group with format buttons, folder box
 * and start button, followed by the output choices. Controls that other code reaches are wrapped
 * in Named with their form name, and the page keeps pointers for its accessors; it wires no
 * behavior, leaving the tab and options controller to connect to these widgets, partly by name
 * lookup.
 */
#include "editpage.h"

#include "editoptionspanel.h"
#include "shell/outputchoices.h"
#include "shell/sourcelistview.h"
#include "shell/widgetnames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Output format strings in the same order as the radio button captions in the constructor;
// targetFormat returns the entry at the checked button's index, so both lists must keep the same
// length and order.
const QStringList kFormats{"mp4", "flv", "mov", "mkv", "ts", "wmv"};
}

EditPage::EditPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    auto* sources =
        new QGroupBox(QCoreApplication::translate("EditPage", "第一步：添加原视频"), this);
    auto* sourcesLayout = new QHBoxLayout(sources);
    m_list = Named(new SourceListView(SourceListView::Kind::Edit, sources),
                   QStringLiteral("超级列表框4"));
    m_list->setMinimumHeight(90);
    sourcesLayout->addWidget(m_list, 1);
    auto* listButtons = new QVBoxLayout;
    // QT_TRANSLATE_NOOP only marks each caption for extraction; the translate call in the loop
    // does the lookup at run time, so both must name the same context, ListButtons.
    for (const auto& [name, caption] : QList<std::pair<QString, QString>>{
             {"超级按钮29", QT_TRANSLATE_NOOP("ListButtons", "添加视频")},
             {"超级按钮30", QT_TRANSLATE_NOOP("ListButtons", "添加视频文件夹")},
             {"超级按钮31", QT_TRANSLATE_NOOP("ListButtons", "删除已选择的原视频地址")},
             {"超级按钮32", QT_TRANSLATE_NOOP("ListButtons", "清空表格")}}) {
        auto* button = Named(
            new QPushButton(QCoreApplication::translate("ListButtons", caption.toUtf8()), sources),
            name);
        listButtons->addWidget(button);
        // m_listButtons keeps these four in creation order: add, add folder, delete selected,
        // clear.
        m_listButtons << button;
    }
    // The casts hold because the first four entries were all created as QPushButton just above;
    // ListButtons is filled by position, so reordering the captions changes which field gets which
    // button.
    m_buttons = {
        static_cast<QPushButton*>(m_listButtons[0]), static_cast<QPushButton*>(m_listButtons[1]),
        static_cast<QPushButton*>(m_listButtons[2]), static_cast<QPushButton*>(m_listButtons[3])};
    auto* selection = new QHBoxLayout;
    // The loop relies on selectAll being null when it starts: the first button fills selectAll,
    // and since that is then set, the second fills invert.
    for (const auto& [name, caption] : QList<std::pair<QString, QString>>{
             {"超级按钮33", QT_TRANSLATE_NOOP("ListButtons", "全选")},
             {"超级按钮34", QT_TRANSLATE_NOOP("ListButtons", "反选")}}) {
        auto* button = Named(
            new QPushButton(QCoreApplication::translate("ListButtons", caption.toUtf8()), sources),
            name);
        (m_buttons.selectAll ? m_buttons.invert : m_buttons.selectAll) = button;
        selection->addWidget(button);
    }
    listButtons->addLayout(selection);
    m_count = Named(new QLabel(QCoreApplication::translate("EditPage", "共 0 个视频"), sources),
                    QStringLiteral("透明标签35"));
    listButtons->addWidget(m_count);
    m_watchBox =
        Named(new QCheckBox(QCoreApplication::translate("EditPage", "监视文件夹"), sources),
              QStringLiteral("监视文件夹"));
    listButtons->addWidget(m_watchBox);
    listButtons->addStretch(1);
    sourcesLayout->addLayout(listButtons);
    // The list and the option panel share the height as the user drags their border.
    m_splitter = Named(new QSplitter(Qt::Vertical, this), QStringLiteral("分隔条1"));
    // With collapsing off, dragging the border shrinks either pane only to its minimum size, never
    // hides it.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(sources);
    // The lower pane holds the option heading and the scrolling panel; zero margins keep it flush
    // with the source group above.
    auto* lower = new QWidget(m_splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(lower);
    layout->addWidget(m_splitter, 1);

    auto* heading = new QWidget(this);
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->addWidget(
        new QLabel(QCoreApplication::translate("EditPage", "第二步：设置新视频选项"), heading));
    headingLayout->addSpacing(30);
    headingLayout->addLayout(BuildCustomCommandRow(heading));
    headingLayout->addSpacing(30);
    m_singlePass =
        Named(new QCheckBox(QCoreApplication::translate("EditPage", "一次编码（更快、画质更好）"),
                            heading),
              QStringLiteral("一次编码"));
    m_singlePass->setToolTip(QCoreApplication::translate(
        "EditPage",
        "所有滤镜类选项合在一次编码中完成；需要单独处理的选项（自定义命令、合并音频、图片水印、"
        "背景图片等）仍逐项处理。"));
    headingLayout->addWidget(m_singlePass);
    headingLayout->addSpacing(30);
    // Named sets of all the options below; the menu is filled when it opens.
    m_presets = Named(new QPushButton(QCoreApplication::translate("EditPage", "方案"), heading),
                      QStringLiteral("方案"));
    m_presets->setMenu(new QMenu(m_presets));
    headingLayout->addWidget(m_presets);
    headingLayout->addSpacing(20);
    // A few seconds of the selected video with the options below, before the batch.
    m_preview = Named(new QPushButton(QCoreApplication::translate("EditPage", "预览效果"), heading),
                      QStringLiteral("预览效果"));
    m_preview->setToolTip(QCoreApplication::translate(
        "EditPage", "用勾选的选项剪辑选中的视频（没有选中时用第一个）的 5 秒，和原视频并排显示；"
                    "不保存新视频，也不改变表格。"));
    headingLayout->addWidget(m_preview);
    m_previewPlace = Named(new QSlider(Qt::Horizontal, heading), QStringLiteral("预览位置"));
    // EditTab divides this value by 100, so the default 33 starts the preview at 0.33 of the new
    // video.
    m_previewPlace->setRange(0, 100);
    m_previewPlace->setValue(33);
    m_previewPlace->setFixedWidth(90);
    m_previewPlace->setToolTip(
        QCoreApplication::translate("EditPage", "预览位置：从新视频的百分之几处开始预览"));
    headingLayout->addWidget(m_previewPlace);
    headingLayout->addStretch(1);
    lowerLayout->addWidget(heading);
    m_options = Named(new QGroupBox(this), QStringLiteral("分组框7"));
    // The panel's controls are later found by their object names, so it is built here, before
    // anything looks them up.
    BuildEditOptionsPanel(m_options);
    // The panel is taller than a small screen leaves room for: it scrolls instead of making
    // the window taller than the screen.
    auto* scroller = new QScrollArea(this);
    scroller->setWidget(m_options);
    // Resizable with the horizontal bar off, the panel takes the viewport's width and scrolls only
    // vertically.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lowerLayout->addWidget(scroller, 1);
    // Enough of the list to see six rows and more on a 768-pixel screen.
    m_splitter->setSizes({230, 300});

    auto* save = new QGroupBox(
        QCoreApplication::translate("EditPage", "第三步：选择新视频格式和保存位置"), this);
    auto* saveLayout = new QHBoxLayout(save);
    const QStringList captions{"MP4", "FLV", "MOV", "MKV", "TS", "WMV"};
    auto* formatBox = new QWidget(save);
    auto* formatLayout = new QHBoxLayout(formatBox);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    // Button names run from 单选框16 up: MP4 at index 0 is 单选框16 and WMV at index 5 is 单选框21.
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = Named(new QRadioButton(captions[i], formatBox),
                             QStringLiteral("单选框") + QString::number(16 + i));
        formatLayout->addWidget(button);
        m_formats << button;
    }
    // The six buttons share one parent and so are mutually exclusive; with MP4 checked here one of
    // them is always checked.
    m_formats.front()->setChecked(true);
    saveLayout->addWidget(formatBox);
    m_saveFolder = Named(new QLineEdit(save), QStringLiteral("编辑框3"));
    saveLayout->addWidget(m_saveFolder, 1);
    saveLayout->addWidget(
        Named(new QPushButton(QCoreApplication::translate("EditPage", "浏览"), save),
              QStringLiteral("超级按钮35")));
    saveLayout->addWidget(
        Named(new QPushButton(QCoreApplication::translate("EditPage", "打开文件夹"), save),
              QStringLiteral("超级按钮36")));
    m_start = Named(new QPushButton(QCoreApplication::translate("EditPage", "开始剪辑"), save),
                    QStringLiteral("超级按钮37"));
    m_start->setEnabled(false);
    m_start->setMinimumSize(140, 34);
    saveLayout->addWidget(m_start);
    layout->addWidget(save);
    m_outputChoices = new OutputChoices(true, this);
    layout->addWidget(m_outputChoices);
}

QString EditPage::targetFormat() const
{
    // Returns the entry at the first checked button's index: with MKV checked the loop stops at i
    // = 3 and returns "mkv"; "mp4" is returned only if no button is checked.
    for (int i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i]->isChecked())
            return kFormats[i];
    }
    return kFormats.front();
}

// Only the add, add-folder, delete and clear buttons; the select-all and invert buttons and the
// watch box are not included.
QList<QWidget*> EditPage::inputControls() const
{
    return m_listButtons;
}
