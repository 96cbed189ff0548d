#include "widgetsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

std::shared_ptr<QString> AnswerNextMessageBox(int standardButton)
{
    auto text = std::make_shared<QString>();
    QTimer::singleShot(0, [text, standardButton] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                *text = box->windowTitle() + "|" + box->text();
                box->button(static_cast<QMessageBox::StandardButton>(standardButton))->click();
            }
        }
    });
    return text;
}
