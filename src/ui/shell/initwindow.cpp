/*
 * Shows a dialog saying that ffmpeg is missing and how to install it, then accepts itself once
 * ToolFound sees an executable file at ToolPath. A timer checks once a second, and the re-check
 * button checks at once, changing the first label when the tool is still missing. The close button
 * rejects the dialog, so the caller can tell the two outcomes apart.
 */
#include "initwindow.h"

#include "settings/rundirectory.h"
#include "widgetnames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

InitWindow::InitWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InitWindow"));
    setWindowTitle(QCoreApplication::translate("InitWindow", "正在初始化程序"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    // Nothing is being set up: what the program lacks is said plainly, with what to do.
    auto* missing =
        Named(new QLabel(QCoreApplication::translate("InitWindow",
                                                     "没有找到 ffmpeg，转换、合并和剪辑都需要它。"),
                         this),
              QStringLiteral("透明标签1"));
    layout->addWidget(missing);
    auto* how =
        Named(new QLabel(QCoreApplication::translate(
                             "InitWindow", "本程序需要 ffmpeg。请在终端中运行：sudo apt-get "
                                           "install ffmpeg\n（或把 ffmpeg 放到 %1 中）")
                             .arg(ToolFolder()),
                         this),
              QStringLiteral("透明标签2"));
    // Made selectable so the install command can be copied.
    how->setTextInteractionFlags(Qt::TextSelectableByMouse);
    how->setWordWrap(true);
    layout->addWidget(how);
    // The words together at the top, the buttons at the bottom: no gap between the lines.
    layout->addStretch(1);
    m_poll = Named(new QTimer(this), QStringLiteral("时钟1"));
    // Started in the constructor, so the checks begin as soon as the dialog exists, whether or not
    // it is shown yet.
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (ToolFound())
            accept();
    });
    m_poll->start();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* again = new QPushButton(QCoreApplication::translate("InitWindow", "重新检测"), this);
    again->setObjectName(QStringLiteral("重新检测"));
    auto* close = new QPushButton(QCoreApplication::translate("InitWindow", "关闭"), this);
    close->setObjectName(QStringLiteral("关闭"));
    buttons->addWidget(again);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(again, &QPushButton::clicked, this, [this, missing] {
        if (ToolFound())
            accept();
        else
            missing->setText(QCoreApplication::translate(
                "InitWindow", "仍然没有找到 ffmpeg，请按下面的方法安装后再检测。"));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(645, 250);
}

bool InitWindow::ToolFound()
{
    const QFileInfo tool(ToolPath());
    // A directory, or a file without execute permission, at that path counts as missing.
    return tool.isFile() && tool.isExecutable();
}
