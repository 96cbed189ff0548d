#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class ToolRunner;

// The region editors show a frame at a display scale (30 … 100 %); what they show and what they
// write back are related by these rules.

// Video pixels to screen pixels: truncated toward zero.
int ToScreen(double videoPixels, int scalePercent);
// Screen pixels to video pixels, as a real number.
double ToVideo(int screenPixels, int scalePercent);
// The same as the text a value box receives: up to 13 significant digits, no trailing zeros.
QString ToVideoText(int screenPixels, int scalePercent);
// Screen pixels to the nearest whole video pixel: video coordinates are whole pixels.
int ToWholeVideo(int screenPixels, int scalePercent);
// "30%" … "100%" to 30 … 100; 100 for anything else.
int ScaleOf(const QString& scaleText);
// The largest scale of the list (30 … 100 by tens) at which the picture fits the room; 30 when
// none does (the frame then scrolls).
int FittingScale(QSize picture, QSize room);

// What the probe of a video says: the picture as shown (a rotation flag turns it) and the whole
// seconds of its length (0 when unknown).
struct FrameFacts
{
    QSize pictureSize;
    int seconds = 0;
};
FrameFacts FrameFactsOf(const QString& toolOutput);

// The last second a frame is grabbed at: the final second often decodes to nothing (a black
// picture), so one second before the end.
int LastGrabSecond(int seconds);

// The tool's arguments for one frame of a video at a whole second, into a picture file.
QStringList FrameGrabArguments(const QString& video, int second, const QString& pictureFile);

// Runs the tool to write one picture (the arguments are given the picture file to write) into a
// scratch file of its own in the folder, and hands back the picture's bytes; empty when none
// was written. Two windows grabbing at once never read each other's picture.
QByteArray GrabPicture(ToolRunner& runner, const QString& scratchFolder,
                       const std::function<QStringList(const QString& pictureFile)>& arguments);

// Whether a rectangle lies within the picture (both in video pixels); an edge on the picture's
// edge is inside.
bool InsideFrame(double left, double top, double width, double height, QSize frame);
