/*
 * Builds a merge page of two stacked source lists, each in its own group box with equal stretch,
 * above a save-folder row holding a line edit and a browse button. Each widget gets an object name
 * through Named, and other code finds widgets by those names.
 */
#include "mergepage.h"

#include "lists/sourcelistview.h"
#include "widgetnames.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MergePage::MergePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* first = new QGroupBox(QStringLiteral("第一步：添加原视频１"), this);
    m_listA = Named(new SourceListView(SourceListView::Kind::MergeA, first),
                    QStringLiteral("超级列表框2"));
    (new QVBoxLayout(first))->addWidget(m_listA);
    auto* second = new QGroupBox(QStringLiteral("第二步：添加原视频２"), this);
    m_listB = Named(new SourceListView(SourceListView::Kind::MergeB, second),
                    QStringLiteral("超级列表框3"));
    (new QVBoxLayout(second))->addWidget(m_listB);
    layout->addWidget(first, 1);
    layout->addWidget(second, 1);

    auto* save = Named(new QGroupBox(QStringLiteral("新视频保存位置"), this),
                       QStringLiteral("分组框4"));
    auto* saveLayout = new QHBoxLayout(save);
    m_saveFolder = Named(new QLineEdit(save), QStringLiteral("编辑框2"));
    // The line edit takes all the spare width, and the button takes only what it needs.
    saveLayout->addWidget(m_saveFolder, 1);
    saveLayout->addWidget(Named(new QPushButton(QStringLiteral("浏览"), save),
                                QStringLiteral("超级按钮27")));
    layout->addWidget(save);
}
