#pragma once

#include <QString>
#include <functional>
#include <memory>

// Handles the window thread's events until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000);

// Clicks the given button (or the one with the given text) of the next message box that opens,
// after ticking its check box when asked; the returned text receives its "title|text" once it
// has been answered. The looking lasts as long as the returned text is held.
[[nodiscard]] std::shared_ptr<QString>
AnswerNextMessageBox(int standardButton, const QString& buttonText = {}, bool tickCheckBox = false);
