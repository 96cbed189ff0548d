/*
 * A modal dialog shown at first use that says how to get ffmpeg and then closes itself. A
 * one-second timer asks ToolFound whether an executable now sits at ToolPath, and accepts the
 * dialog once it does, so installing ffmpeg or placing it in the tool folder is enough to go on.
 */
#include "initwindow.h"

#include "app/rundirectory.h"
#include "ui/widgetnames.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

InitWindow::InitWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InitWindow"));
    setWindowTitle(QStringLiteral("正在初始化程序"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Named(new QLabel(QStringLiteral("首次使用，正在初始化程序，请稍等……"), this),
                            QStringLiteral("透明标签1")));
    auto* how = Named(new QLabel(QStringLiteral("本程序需要 ffmpeg。请在终端中运行：sudo apt-get "
                                                "install ffmpeg\n（或把 ffmpeg 放到 %1 中）")
                                     .arg(ToolFolder()),
                                 this),
                      QStringLiteral("透明标签2"));
    how->setTextInteractionFlags(Qt::TextSelectableByMouse);
    how->setWordWrap(true);
    layout->addWidget(how);
    m_poll = Named(new QTimer(this), QStringLiteral("时钟1"));
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (ToolFound())
            accept();
    });
    m_poll->start();
    resize(645, 250);
}

bool InitWindow::ToolFound()
{
    // ToolPath returns the bundled path even when nothing is there, so this stays false until a
    // real executable file appears in either place.
    const QFileInfo tool(ToolPath());
    return tool.isFile() && tool.isExecutable();
}
