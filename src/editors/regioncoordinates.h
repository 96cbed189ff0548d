#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The region editors show a frame at a display scale (30 … 100 %); what they show and what they
// write back are related by these rules.

// Video pixels to screen pixels: truncated toward zero.
int ToScreen(double videoPixels, int scalePercent);
// Screen pixels to video pixels, as a real number.
double ToVideo(int screenPixels, int scalePercent);
// The same as the text a value box receives: up to 13 significant digits, no trailing zeros.
QString ToVideoText(int screenPixels, int scalePercent);
// "30%" … "100%" to 30 … 100; 100 for anything else.
int ScaleOf(const QString& scaleText);

// What the probe of a video says: the picture as shown (a rotation flag turns it) and the whole
// seconds of its length (0 when unknown).
struct FrameFacts
{
    QSize pictureSize;
    int seconds = 0;
};
FrameFacts FrameFactsOf(const QString& toolOutput);

// The tool's arguments for one frame of a video at a whole second, into a picture file.
QStringList FrameGrabArguments(const QString& video, int second, const QString& pictureFile);

// Whether a rectangle (screen pixels) lies within the shown frame; an edge on the frame's edge
// is inside.
bool InsideFrame(int left, int top, int width, int height, QSize frame);
