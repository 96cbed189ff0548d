/*
 * A modal editor for the user's own ffmpeg command lines, loaded from and saved to the commands
 * file through CustomCommands. Above the command box sit read-only instructions, two example
 * buttons, a documentation link and a save button, all placed by fixed geometry; resizeEvent
 * stretches the two text boxes with the window. Any edit clears m_saved. done sees every close,
 * whether accept, reject, Escape or the window's close button, and when the text is unsaved it
 * asks whether to save, staying open if the save fails. An event filter on the command box makes
 * Ctrl+A select all of it.
 */
#include "customcommandwindow.h"

#include "edit/customcommands.h"
#include "shell/openplace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Setting the name and returning the same pointer lets a widget be created and named in one
// expression.
template <typename Widget> Widget* Named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
} // namespace

QString ToolDocumentationAddress()
{
    // The two installed locations are tried in this order, and the first that exists is returned.
    for (const QString& page : {QStringLiteral("/usr/share/doc/ffmpeg-doc/ffmpeg-all.html"),
                                QStringLiteral("/usr/share/doc/ffmpeg/ffmpeg-all.html")}) {
        if (QFileInfo::exists(page))
            return page;
    }
    return QStringLiteral("https://ffmpeg.org/ffmpeg-all.html");
}

CustomCommandWindow::CustomCommandWindow(const QString& commandsFile, QWidget* parent)
    : QDialog(parent), m_commandsFile(commandsFile)
{
    setObjectName(QStringLiteral("CustomCommandWindow"));
    setWindowTitle(QCoreApplication::translate("CustomCommandWindow", "自定义ffmpeg命令"));
    setModal(true);
    m_instructions = Named(new QPlainTextEdit(this), QStringLiteral("编辑框2"));
    m_instructions->setReadOnly(true);
    // The instructions text is shown with LF line ends only.
    m_instructions->setPlainText(QString(CustomCommands::Instructions()).replace("\r\n", "\n"));
    m_instructions->setGeometry(15, 10, 920, 150);
    auto* label =
        Named(new QLabel(QCoreApplication::translate("CustomCommandWindow",
                                                     "一行一个命令：（按从上往下顺序执行）"),
                         this),
              QStringLiteral("透明标签2"));
    label->setGeometry(15, 172, 300, 24);
    // x is captured by reference, so each call places its button 120 px right of the last. The
    // four buttons land at x 330, 450, 570 and 690, each 110×30 at y 168.
    int x = 330;
    const auto button = [&](const QString& name, const QString& caption) {
        auto* made = Named(new QPushButton(caption, this), name);
        made->setGeometry(x, 168, 110, 30);
        x += 120;
        return made;
    };
    connect(button(QStringLiteral("超级按钮1"),
                   QCoreApplication::translate("CustomCommandWindow", "示例一")),
            &QPushButton::clicked, this, [this] { addExample(CustomCommands::ExampleOne); });
    connect(button(QStringLiteral("超级按钮2"),
                   QCoreApplication::translate("CustomCommandWindow", "示例二")),
            &QPushButton::clicked, this, [this] { addExample(CustomCommands::ExampleTwo); });
    connect(button(QStringLiteral("超级按钮3"),
                   QCoreApplication::translate("CustomCommandWindow", "查阅更多命令")),
            &QPushButton::clicked, this, [this] { OpenOrSay(ToolDocumentationAddress(), this); });
    connect(button(QStringLiteral("超级按钮4"),
                   QCoreApplication::translate("CustomCommandWindow", "保存设置")),
            &QPushButton::clicked, this, &CustomCommandWindow::saveAndClose);
    m_commands = Named(new QPlainTextEdit(this), QStringLiteral("编辑框1"));
    // The file is loaded before textChanged is connected, so the loaded text does not count as an
    // edit; m_saved is then set explicitly.
    m_commands->setPlainText(CustomCommands::Read(m_commandsFile));
    m_commands->installEventFilter(this);
    connect(m_commands, &QPlainTextEdit::textChanged, this, [this] { m_saved = false; });
    m_saved = true;
    resize(950, 600);
}

void CustomCommandWindow::addExample(const QString& line)
{
    // The check is a substring test on the whole text, so an example already present anywhere is
    // not added a second time.
    if (m_commands->toPlainText().contains(line))
        return;
    QString text = m_commands->toPlainText();
    // A newline is added only when the text does not already end with one, so the example starts
    // its own line and ends with a newline.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    m_commands->setPlainText(text + line + u'\n');
}

bool CustomCommandWindow::save()
{
    // Lines end with CR LF in the file, as the program has always written it.
    QString text = m_commands->toPlainText();
    // Existing CR LF pairs are reduced to LF first, so the next step cannot turn them into CR CR
    // LF. For example, "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    // On a failed write, a warning names the file, m_saved stays false and false is returned.
    if (!CustomCommands::Write(m_commandsFile, text)) {
        QMessageBox::warning(this, QCoreApplication::translate("CustomCommandWindow", "友情提示："),
                             QCoreApplication::translate("CustomCommandWindow", "无法保存到 ") +
                                 m_commandsFile);
        return false;
    }
    m_saved = true;
    return true;
}

void CustomCommandWindow::saveAndClose()
{
    // The typed lines are not lost: a window whose save failed stays open.
    if (save())
        accept();
}

void CustomCommandWindow::done(int result)
{
    // m_closing stops re-entry: a done call made while the question is open goes straight to
    // QDialog::done.
    if (!m_saved && !m_closing) {
        m_closing = true;
        const auto answer = QMessageBox::question(
            this, QCoreApplication::translate("CustomCommandWindow", "友情提示："),
            QCoreApplication::translate("CustomCommandWindow",
                                        "您还没保存当前设置，是否现在保存？"),
            QMessageBox::Yes | QMessageBox::No);
        // kept is true when the answer is No, or when the answer is Yes and the save succeeds.
        // Only a failed save keeps the window open.
        const bool kept = answer != QMessageBox::Yes || save();
        m_closing = false;
        if (!kept)
            return;
    }
    QDialog::done(result);
}

void CustomCommandWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Both boxes keep 15 px side margins. The command box starts at y 210 and leaves 30 px below
    // it, so at 950×600 it is 920×360.
    m_instructions->setFixedWidth(width() - 30);
    m_commands->setGeometry(15, 210, width() - 30, height() - 240);
}

bool CustomCommandWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_commands && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone with A is taken; the event is consumed after selecting. Every other
        // event goes to the base filter.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            m_commands->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
