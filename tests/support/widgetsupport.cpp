#include "widgetsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

std::shared_ptr<QString> AnswerNextMessageBox(int standardButton, const QString& buttonText,
                                              bool tickCheckBox)
{
    // Looks until a box opens (a box a window opens once it is up comes after this call), for
    // ten seconds at most: a box that never opens leaves the test, not a hang. The looking ends
    // with the answer the caller holds, so it never answers a box of a later test.
    auto* looking = new QTimer;
    const QPointer<QTimer> lookingHandle(looking);
    std::shared_ptr<QString> text(new QString, [lookingHandle](QString* answer) {
        delete answer;
        delete lookingHandle.data();
    });
    const std::weak_ptr<QString> answer = text;
    auto deadline = std::make_shared<QDeadlineTimer>(10000);
    looking->setInterval(10);
    QObject::connect(looking, &QTimer::timeout,
                     [answer, standardButton, buttonText, tickCheckBox, looking, deadline] {
                         for (QWidget* widget : QApplication::topLevelWidgets()) {
                             auto* box = qobject_cast<QMessageBox*>(widget);
                             if (!box || !box->isVisible())
                                 continue;
                             if (const std::shared_ptr<QString> said = answer.lock())
                                 *said = box->windowTitle() + "|" + box->text();
                             looking->stop();
                             if (tickCheckBox && box->checkBox())
                                 box->checkBox()->setChecked(true);
                             for (QAbstractButton* button : box->buttons()) {
                                 if (buttonText.isEmpty()
                                         ? box->standardButton(button) == standardButton
                                         : button->text() == buttonText) {
                                     button->click();
                                     return;
                                 }
                             }
                             return;
                         }
                         if (deadline->hasExpired())
                             looking->stop();
                     });
    looking->start();
    return text;
}
