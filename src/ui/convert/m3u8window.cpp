/*
 * A modal dialog collects playlist addresses in a text box and, on "确定", merges them into the
 * given SourceListView. Addresses can be typed or pasted by hand, or pulled from the clipboard by
 * a 100 ms timer that runs only while the watch box is ticked. Each time the text or the duplicate
 * filter changes, the count label is recomputed by running TransferAddresses twice: once on an
 * empty list to count the addresses found, and once against the list's current paths with
 * duplicates dropped to count the new ones. transfer replaces the list's rows with the merged
 * result and emits its rowsChanged, unless the list refuses the change, in which case the dialog
 * stays open.
 */
#include "m3u8window.h"

#include "convert/m3u8collector.h"
#include "shell/sourcelistview.h"
#include "shell/widgetnames.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

M3u8Window::M3u8Window(SourceListView* convertList, QWidget* parent)
    : QDialog(parent), m_list(convertList)
{
    setObjectName(QStringLiteral("M3u8Window"));
    setWindowTitle(QCoreApplication::translate("M3u8Window", "m3u8视频地址批量复制"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Named(new QLabel(QCoreApplication::translate(
                                           "M3u8Window", "m3u8地址：（一行一个m3u8网络视频地址）"),
                                       this),
                            QStringLiteral("透明标签1")));
    m_addresses = Named(new QPlainTextEdit(this), QStringLiteral("编辑框1"));
    m_addresses->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_addresses, 1);
    auto* row = new QHBoxLayout;
    m_watch = Named(new QCheckBox(QCoreApplication::translate("M3u8Window", "自动粘贴网址"), this),
                    QStringLiteral("选择框1"));
    auto* clear =
        Named(new QPushButton(QCoreApplication::translate("M3u8Window", "清空所有网址"), this),
              QStringLiteral("超级按钮2"));
    m_dropDuplicates =
        Named(new QCheckBox(QCoreApplication::translate("M3u8Window", "确定时过滤重复地址"), this),
              QStringLiteral("选择框2"));
    auto* ok = Named(new QPushButton(QCoreApplication::translate("M3u8Window", "确定"), this),
                     QStringLiteral("超级按钮1"));
    row->addWidget(m_watch);
    row->addWidget(clear);
    row->addStretch(1);
    row->addWidget(m_dropDuplicates);
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("找到地址"));
    row->addWidget(m_found);
    row->addWidget(ok);
    layout->addLayout(row);
    m_clipboardTimer = Named(new QTimer(this), QStringLiteral("时钟1"));
    // The timer is started and stopped only by the watch box's toggled handler and by
    // collectFromClipboard. That handler stops the timer on entry and restarts it only if the box
    // is still ticked, so each 100 ms wait is counted from the end of the previous look.
    m_clipboardTimer->setInterval(100);
    connect(m_clipboardTimer, &QTimer::timeout, this, &M3u8Window::collectFromClipboard);
    connect(m_watch, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_clipboardTimer->start();
        else
            m_clipboardTimer->stop();
    });
    connect(clear, &QPushButton::clicked, m_addresses, &QPlainTextEdit::clear);
    connect(ok, &QPushButton::clicked, this, &M3u8Window::transfer);
    // How many addresses "确定" would take, as the text or the filter changes.
    const auto count = [this] {
        const QString text = m_addresses->toPlainText();
        const QStringList listed = m_list->paths();
        const qsizetype found = TransferAddresses({}, text, false).size();
        const qsizetype fresh = TransferAddresses(listed, text, true).size() - listed.size();
        // Nothing found leaves the label empty. When every found address is new, only the count is
        // shown. Otherwise the wording follows the filter: ticked gives how many will be added,
        // unticked gives how many are repeats.
        if (found == 0)
            m_found->setText(QString());
        else if (fresh == found)
            m_found->setText(
                QCoreApplication::translate("M3u8Window", "找到 %1 个地址").arg(found));
        else if (m_dropDuplicates->isChecked())
            m_found->setText(QCoreApplication::translate(
                                 "M3u8Window", "找到 %1 个地址，加入 %2 个（其余是重复的）")
                                 .arg(found)
                                 .arg(fresh));
        else
            m_found->setText(
                QCoreApplication::translate("M3u8Window", "找到 %1 个地址（其中 %2 个是重复的）")
                    .arg(found)
                    .arg(found - fresh));
    };
    // count is not run at construction, so the label stays empty until the text or the filter
    // first changes.
    connect(m_addresses, &QPlainTextEdit::textChanged, this, count);
    connect(m_dropDuplicates, &QCheckBox::toggled, this, count);
    resize(971, 595);
}

void M3u8Window::collectFromClipboard()
{
    m_clipboardTimer->stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard text and the box's current text are both passed to the collector. An empty
    // result leaves both the box and the clipboard untouched.
    const QString collected =
        CollectPlaylistAddresses(clipboard->text(), m_addresses->toPlainText());
    if (!collected.isEmpty()) {
        QString text = m_addresses->toPlainText();
        // A newline is added only when the box has text that does not end with one, so the new
        // addresses start on a line of their own.
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        m_addresses->setPlainText(
            text + QString(collected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Emptying the clipboard means the next tick finds nothing until new text is copied.
        clipboard->clear();
    }
    if (m_watch->isChecked())
        m_clipboardTimer->start();
}

void M3u8Window::transfer()
{
    const QString text = m_addresses->toPlainText();
    const QStringList found = TransferAddresses({}, text, false);
    // With no address in the box, the label says so; the list is not touched and the dialog stays
    // open.
    if (found.isEmpty()) {
        m_found->setText(QCoreApplication::translate("M3u8Window", "没有找到 m3u8 地址"));
        return;
    }
    if (m_list->refuseChange()) // the list is the running job's: it says so and stays
        return;
    // rows is built from the list's current paths plus the text, so clearing the list and
    // appending rows replaces it with the merged result.
    const QStringList rows =
        TransferAddresses(m_list->paths(), text, m_dropDuplicates->isChecked());
    m_list->clear();
    m_list->appendPaths(rows);
    emit m_list->rowsChanged();
    // The dialog closes only after the list has been rewritten.
    accept();
}
