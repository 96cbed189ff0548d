#pragma once

#include <QString>

// The text put first in every argument text: " -threads N" and/or " -hwaccel auto".
// A thread count that is empty or not a number would make every run fail, so it is left out.
QString GlobalToolOptions(bool multiThread, const QString& threadCount, bool hardwareDecoding);
