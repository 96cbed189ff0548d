/*
 * Converts between video pixels and the region editors' scaled screen pixels, picks a display
 * scale that fits, and reads a probe's picture size and length. A frame is grabbed by building the
 * tool's arguments for a second, running the tool into a scratch picture of its own, and reading
 * that picture's bytes back.
 */
#include "regioncoordinates.h"

#include "picturesizeparse.h"
#include "tool/fileops.h"
#include "tool/mediaprobe.h"
#include "tool/textops.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QFile>

#include <algorithm>
#include <cmath>

int ToScreen(double videoPixels, int scalePercent)
{
    // At 30 %, 333 video pixels give 99.9, truncated to 99.
    return static_cast<int>(std::trunc(videoPixels * scalePercent / 100.0));
}

double ToVideo(int screenPixels, int scalePercent)
{
    return static_cast<double>(screenPixels) / scalePercent * 100.0;
}

QString ToVideoText(int screenPixels, int scalePercent)
{
    return QString::asprintf("%.13g", ToVideo(screenPixels, scalePercent));
}

int ToWholeVideo(int screenPixels, int scalePercent)
{
    // At 30 %, 100 screen pixels give 333.33, rounded to 333.
    return static_cast<int>(std::lround(ToVideo(screenPixels, scalePercent)));
}

int FittingScale(QSize picture, QSize room)
{
    // Tries 100, 90 … 40. For 1920×1080 in a 1200×800 room, 60 % is the first fit (1152×648).
    for (int scale = 100; scale > 30; scale -= 10) {
        if (ToScreen(picture.width(), scale) <= room.width() &&
            ToScreen(picture.height(), scale) <= room.height())
            return scale;
    }
    return 30;
}

int LastGrabSecond(int seconds)
{
    // A length of 0 or 1 second grabs at second 0.
    return std::max(0, seconds - 1);
}

int ScaleOf(const QString& scaleText)
{
    // "75%" gives 75; "20%" is out of range and gives 100.
    const int scale = static_cast<int>(LeadingNumber(QString(scaleText).remove(u'%')));
    return scale >= 30 && scale <= 100 ? scale : 100;
}

FrameFacts FrameFactsOf(const QString& toolOutput)
{
    FrameFacts facts;
    facts.pictureSize = PictureSizeParse(toolOutput);
    // A fractional duration is cut to whole seconds.
    facts.seconds = static_cast<int>(TimeTextToSeconds(DurationFromConsole(toolOutput)));
    return facts;
}

QStringList FrameGrabArguments(const QString& video, int second, const QString& pictureFile)
{
    // The seek comes before the input; one picture, written over the scratch file.
    return {QStringLiteral("-ss"),       SecondsToClock(second),
            QStringLiteral("-i"),        video,
            QStringLiteral("-frames:v"), QStringLiteral("1"),
            QStringLiteral("-f"),        QStringLiteral("image2"),
            QStringLiteral("-y"),        pictureFile};
}

QByteArray GrabPicture(ToolRunner& runner, const QString& scratchFolder,
                       const std::function<QStringList(const QString& pictureFile)>& arguments)
{
    EnsureFolder(scratchFolder);
    const QString picture = ReserveTemporaryFile(scratchFolder, QStringLiteral("jpg"));
    runner.RunTool(arguments(picture));
    QFile file(picture);
    // A picture the tool did not write gives empty bytes.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    DeleteFileAt(picture);
    return bytes;
}

bool InsideFrame(double left, double top, double width, double height, QSize frame)
{
    // The 1e-7 allowance keeps an edge that lands on the picture's edge after conversion inside.
    return left >= 0 && top >= 0 && left + width - frame.width() <= 1e-7 &&
           top + height - frame.height() <= 1e-7;
}
