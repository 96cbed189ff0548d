/*
 * Lays out the edit tab as three stacked groups: the source list, an option group left empty here
 * and handed out by optionPanel(), and the save-folder row with its browse and start buttons.
 */
#include "editpage.h"

#include "lists/sourcelistview.h"
#include "widgetnames.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EditPage::EditPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* sources = new QGroupBox(QStringLiteral("第一步：添加原视频"), this);
    m_list = Named(new SourceListView(SourceListView::Kind::Edit, sources),
                   QStringLiteral("超级列表框4"));
    (new QVBoxLayout(sources))->addWidget(m_list);
    layout->addWidget(sources, 1);

    m_options = Named(new QGroupBox(QStringLiteral("第二步：设置新视频选项"), this),
                      QStringLiteral("分组框7"));
    // Stretch factors 1 and 2 give the option group twice the spare height of the source list.
    layout->addWidget(m_options, 2);

    auto* save = new QGroupBox(QStringLiteral("第三步：新视频保存位置"), this);
    auto* saveLayout = new QHBoxLayout(save);
    m_saveFolder = Named(new QLineEdit(save), QStringLiteral("编辑框3"));
    saveLayout->addWidget(m_saveFolder, 1);
    saveLayout->addWidget(Named(new QPushButton(QStringLiteral("浏览"), save),
                                QStringLiteral("超级按钮35")));
    m_start = Named(new QPushButton(QStringLiteral("开始剪辑"), save), QStringLiteral("超级按钮37"));
    // The start button is created disabled, and nothing in this constructor enables it.
    m_start->setEnabled(false);
    m_start->setMinimumSize(160, 40);
    saveLayout->addWidget(m_start);
    layout->addWidget(save);
}
