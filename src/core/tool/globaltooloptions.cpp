/*
 * Builds the global option text put before the tool's arguments from the thread and hardware
 * decoding settings.
 */
#include "globaltooloptions.h"

QString GlobalToolOptions(bool multiThread, const QString& threadCount, bool hardwareDecoding)
{
    QString options;
    bool isNumber = false;
    // The count must parse as an unsigned number after trimming, so "4 " gives " -threads 4" while
    // "-2" or "auto" is dropped.
    threadCount.trimmed().toUInt(&isNumber);
    if (multiThread && isNumber)
        options += QStringLiteral(" -threads ") + threadCount.trimmed();
    if (hardwareDecoding)
        options += QStringLiteral(" -hwaccel auto");
    return options;
}
