/*
 * Shows a log in its own read-only dialog, titled with its source, which is opened without
 * blocking and deletes itself when closed.
 */
#include "logwindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void ShowLogWindow(QWidget* parent, const QString& source, const QString& log)
{
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("日志窗口"));
    // Without this, each closed log window would stay alive under its parent until the parent
    // goes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("LogWindow", "日志 - ") + source);
    auto* text = new QPlainTextEdit(window);
    text->setReadOnly(true);
    text->setPlainText(log);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text);
    window->resize(760, 480);
    window->show();
}
