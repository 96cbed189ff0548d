/*
 * Builds the merge tab: two source lists, A and B, with their button columns, and a results view
 * beside them. Below come a row of title, transition, orientation and output-format choices, and a
 * save row that shows the expected number of new videos. ListGroup builds one list's group and
 * writes the buttons it creates into a ListButtons record, which inputControls reads later.
 * UpdateMergeCounts recomputes the list counts, the expected output count and whether merging can
 * start; the constructor calls it once and each join-all click calls it again. The output format
 * is read and set through the captions of the format radio buttons.
 */
#include "mergepage.h"

#include "merge/mergejob.h"
#include "shell/choices.h"

#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "lists/videofiles.h"
#include "mergeresultsview.h"
#include "shell/outputchoices.h"
#include "shell/sourcelistview.h"
#include "shell/widgetnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace EditControl;

namespace {
// Builds one list's group, with the list on the left and, on the right, a column of buttons above
// the count row. The list, count and joinAll are moved into the group. The four edit buttons are
// named 超级按钮N to N+3 from firstEditButton: list A passes 16, giving 16 to 19, and list B passes
// 22, giving 22 to 25. which is put into the remove button's caption.
QGroupBox* ListGroup(const QString& title, SourceListView* list, const QString& addButton,
                     const QString& folderButton, QLabel* count, QCheckBox* joinAll,
                     QWidget* parent, int firstEditButton, const QString& which,
                     ListButtons* buttons)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    list->setParent(group);
    layout->addWidget(list, 1);
    auto* side = new QVBoxLayout;
    // Two buttons to a row, so that both lists and the steps below fit a 768-pixel screen.
    auto* addRow = new QHBoxLayout;
    buttons->add = Named(
        new QPushButton(QCoreApplication::translate("MergePage", "添加视频"), group), addButton);
    buttons->addFolder =
        Named(new QPushButton(QCoreApplication::translate("MergePage", "添加视频文件夹"), group),
              folderButton);
    addRow->addWidget(buttons->add);
    addRow->addWidget(buttons->addFolder);
    side->addLayout(addRow);
    // Delete selected, clear, select all, invert: four form names in a row.
    const QStringList captions{
        QCoreApplication::translate("MergePage", "删除已选择的原视频%1地址").arg(which),
        QCoreApplication::translate("MergePage", "清空表格"),
        QCoreApplication::translate("MergePage", "全选"),
        QCoreApplication::translate("MergePage", "反选")};
    auto* editRow = new QHBoxLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = Named(new QPushButton(captions[i], group),
                             QStringLiteral("超级按钮%1").arg(firstEditButton + i));
        // places is in the same order as captions, so index i writes button i into the matching
        // ListButtons field; reordering one list without the other would store buttons in the
        // wrong fields.
        QPushButton** places[] = {&buttons->remove, &buttons->clear, &buttons->selectAll,
                                  &buttons->invert};
        *places[i] = button;
        // The remove button, whose caption is the long one, gets a row of its own, and the other
        // three share editRow.
        if (i == 0)
            side->addWidget(button);
        else
            editRow->addWidget(button);
    }
    side->addLayout(editRow);
    // The count and "合并所有" share a row: with a CJK font's taller lines both lists and the
    // steps below still fit a 768-pixel screen under a panel.
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(count);
    countRow->addWidget(joinAll);
    countRow->addStretch(1);
    side->addLayout(countRow);
    side->addStretch(1);
    layout->addLayout(side);
    return group;
}
} // namespace

MergePage::MergePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_listA = Named(new SourceListView(SourceListView::Kind::MergeA, this),
                    QStringLiteral("超级列表框2"));
    m_listB = Named(new SourceListView(SourceListView::Kind::MergeB, this),
                    QStringLiteral("超级列表框3"));
    // The count labels and join-all boxes are page members parented to the page; the layouts
    // ListGroup builds reparent them into each group.
    m_countA = Named(new QLabel(QCoreApplication::translate("MergePage", "共 0 个视频"), this),
                     QStringLiteral("透明标签12"));
    m_countB = Named(new QLabel(QCoreApplication::translate("MergePage", "共 0 个视频"), this),
                     QStringLiteral("透明标签13"));
    m_joinAllA =
        Named(new QCheckBox(QCoreApplication::translate("MergePage", "合并所有原视频１"), this),
              QStringLiteral("选择框2"));
    m_joinAllB =
        Named(new QCheckBox(QCoreApplication::translate("MergePage", "合并所有原视频２"), this),
              QStringLiteral("选择框3"));
    // The new videos of a run stand beside the two lists (the window has room across, not
    // down, on a 768-pixel screen).
    auto* listsAndResults = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(
        ListGroup(QCoreApplication::translate("MergePage", "第一步：添加原视频１"), m_listA,
                  QStringLiteral("超级按钮14"), QStringLiteral("超级按钮15"), m_countA, m_joinAllA,
                  this, 16, QCoreApplication::translate("MergePage", "１"), &m_buttonsA),
        1);
    listColumn->addWidget(
        ListGroup(QCoreApplication::translate("MergePage", "第二步：添加原视频２"), m_listB,
                  QStringLiteral("超级按钮20"), QStringLiteral("超级按钮21"), m_countB, m_joinAllB,
                  this, 22, QCoreApplication::translate("MergePage", "２"), &m_buttonsB),
        1);
    // Stretch 3 for the lists and 2 for the results group gives the lists three fifths of the
    // spare width.
    listsAndResults->addLayout(listColumn, 3);
    auto* made =
        new QGroupBox(QCoreApplication::translate("MergePage", "新视频（合并进度）"), this);
    auto* madeLayout = new QVBoxLayout(made);
    m_results = new MergeResultsView(made);
    madeLayout->addWidget(m_results);
    listsAndResults->addWidget(made, 2);
    layout->addLayout(listsAndResults, 1);

    auto* options =
        new QGroupBox(QCoreApplication::translate("MergePage", "第三步：设置新视频"), this);
    m_titleAndTransition = options;
    auto* optionsLayout = new QHBoxLayout(options);
    // The title radio buttons sit in their own widget because Qt's auto-exclusive radio buttons
    // exclude only their siblings; this way choosing a title does not uncheck a format button,
    // since those are children of options.
    auto* titles = new QWidget(options);
    auto* titlesLayout = new QHBoxLayout(titles);
    titlesLayout->setContentsMargins(0, 0, 0, 0);
    titlesLayout->addWidget(Named(
        new QRadioButton(QCoreApplication::translate("MergePage", "以原视频１为新标题"), titles),
        kMergeTitleFromFirstButton));
    titlesLayout->addWidget(Named(
        new QRadioButton(QCoreApplication::translate("MergePage", "以原视频２为新标题"), titles),
        kMergeTitleFromSecondButton));
    optionsLayout->addWidget(titles);
    optionsLayout->addSpacing(20);
    optionsLayout->addWidget(
        Named(new QCheckBox(QCoreApplication::translate("MergePage", "添加转场特效："), options),
              kMergeTransitionBox));
    auto* transitions = Named(new QComboBox(options), kMergeTransition);
    AddChoices(transitions, EditOptions::ChoiceItems(kMergeTransition));
    optionsLayout->addWidget(transitions);
    optionsLayout->addSpacing(20);
    optionsLayout->addWidget(
        new QLabel(QCoreApplication::translate("MergePage", "输出方向："), options));
    m_orientation = Named(new QComboBox(options), QStringLiteral("输出方向"));
    AddChoices(m_orientation, OrientationItems());
    m_orientation->setToolTip(QCoreApplication::translate(
        "MergePage", "跟随第一个视频：新视频和第一个视频一样大；横屏、竖屏：第一个视频方向不同时，"
                     "画面转成所选方向的尺寸，视频按比例放在中间。"));
    optionsLayout->addWidget(m_orientation);
    optionsLayout->addSpacing(20);
    // The six formats are named 单选框10 to 单选框15 in this order. MP4, the first, is checked by
    // default, and targetFormat reads the caption back in lower case.
    const QStringList formats{"MP4", "FLV", "MOV", "MKV", "TS", "WMV"};
    for (int i = 0; i < formats.size(); ++i) {
        auto* format =
            Named(new QRadioButton(formats[i], options), QStringLiteral("单选框%1").arg(10 + i));
        m_formats << format;
        optionsLayout->addWidget(format);
    }
    m_formats.first()->setChecked(true);
    optionsLayout->addStretch(1);
    layout->addWidget(options);

    auto* save = Named(
        new QGroupBox(QCoreApplication::translate("MergePage", "第四步：新视频保存位置"), this),
        QStringLiteral("分组框4"));
    auto* saveLayout = new QHBoxLayout(save);
    m_saveFolder = Named(new QLineEdit(save), QStringLiteral("编辑框2"));
    saveLayout->addWidget(m_saveFolder, 1);
    saveLayout->addWidget(
        Named(new QPushButton(QCoreApplication::translate("MergePage", "浏览"), save),
              QStringLiteral("超级按钮27")));
    saveLayout->addWidget(
        Named(new QPushButton(QCoreApplication::translate("MergePage", "打开文件夹"), save),
              QStringLiteral("超级按钮28")));
    // The count stands inside the gap of the sentence "可生成 … 个新视频".
    auto* sentence = Named(
        new QLabel(QCoreApplication::translate("MergePage", "可生成              个新视频"), save),
        QStringLiteral("透明标签10"));
    // The count is a child label laid over the sentence rather than a layout item. Both are given
    // the sentence's hint height so they line up, and the count is moved right by the width of 可生成
    // plus three spaces in the sentence's font, which puts it inside the blank run of the caption.
    m_outputCount = Named(new QLabel(QStringLiteral("0"), sentence), QStringLiteral("透明标签11"));
    sentence->setFixedHeight(sentence->sizeHint().height());
    m_outputCount->setFixedHeight(sentence->sizeHint().height());
    m_outputCount->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_outputCount->move(sentence->fontMetrics().horizontalAdvance(
                            QCoreApplication::translate("MergePage", "可生成   ")),
                        0);
    saveLayout->addWidget(sentence);
    m_start = Named(new QPushButton(QCoreApplication::translate("MergePage", "开始合并"), save),
                    QStringLiteral("超级按钮26"));
    m_start->setMinimumSize(140, 34);
    saveLayout->addWidget(m_start);
    layout->addWidget(save);
    m_outputChoices = new OutputChoices(false, this);
    layout->addWidget(m_outputChoices);

    // Only join-all clicks are connected here, so the counts follow changes to the lists only when
    // UpdateMergeCounts is called for them.
    connect(m_joinAllA, &QCheckBox::clicked, this, &MergePage::UpdateMergeCounts);
    connect(m_joinAllB, &QCheckBox::clicked, this, &MergePage::UpdateMergeCounts);
    UpdateMergeCounts();
}

// Join-all is offered only when its list holds at least two videos. A box that is disabled while
// checked still reports isChecked, so its state still goes into MergeOutputCount. The start button
// is enabled exactly when the resulting count is above zero.
void MergePage::UpdateMergeCounts()
{
    const int a = m_listA->topLevelItemCount();
    const int b = m_listB->topLevelItemCount();
    m_countA->setText(QCoreApplication::translate("MergePage", "共 %1 个视频").arg(a));
    m_countB->setText(QCoreApplication::translate("MergePage", "共 %1 个视频").arg(b));
    m_joinAllA->setEnabled(a >= 2);
    m_joinAllB->setEnabled(b >= 2);
    const int outputs = MergeOutputCount(a, m_joinAllA->isChecked(), b, m_joinAllB->isChecked());
    m_outputCount->setText(QString::number(outputs));
    // No layout sizes the count label, so adjustSize widens it to its new text; otherwise a count
    // growing from 9 to 10 would be clipped.
    m_outputCount->adjustSize();
    m_start->setEnabled(outputs > 0);
}

// Returns the checked button's caption in lower case, so MKV gives mkv; when no button is checked,
// it returns mp4.
QString MergePage::targetFormat() const
{
    for (QRadioButton* format : m_formats) {
        if (format->isChecked())
            return format->text().toLower();
    }
    return QStringLiteral("mp4");
}

// Checks the button whose lower-cased caption equals format exactly, so format must be lower case,
// such as mov. Qt ignores a request to uncheck the checked button of an auto-exclusive set, so a
// format that matches no button leaves the current choice in place.
void MergePage::setTargetFormat(const QString& format)
{
    for (QRadioButton* button : m_formats)
        button->setChecked(button->text().toLower() == format);
}

// Lists both join-all boxes first, then the add, add-folder, remove and clear buttons of list A
// followed by those of list B, ten controls in all.
QList<QWidget*> MergePage::inputControls() const
{
    // Adding, removing and clearing wait for the job; selecting does not.
    QList<QWidget*> controls{m_joinAllA, m_joinAllB};
    for (const ListButtons* buttons : {&m_buttonsA, &m_buttonsB})
        controls << buttons->add << buttons->addFolder << buttons->remove << buttons->clear;
    return controls;
}
