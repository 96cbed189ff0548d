#pragma once

#include <QString>

class QWidget;

// The log of a failed row (its reason, command and what the tool said), in a window of its own
// that does not hold up the program.
void ShowLogWindow(QWidget* parent, const QString& source, const QString& log);
