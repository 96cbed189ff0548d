#pragma once

#include <QString>

// Text and time helpers shared by the jobs, the lists and the editors. All searches are exact
// (letter case included); a missing marker or part gives the empty text, never an error.

// The number at the start of a text, as typed numbers are read everywhere: leading blanks are
// skipped, "12abc" is 12, "abc" is 0.
double LeadingNumber(const QString& text);

// A real number as text with up to 13 significant digits, without a trailing ".0".
QString NumberText(double value);

QString TextBetween(const QString& text, QString startMarker, QString endMarker);
QString TextBefore(const QString& text, const QString& marker);
QString TextAfterLast(const QString& text, const QString& marker);

// Paths use "/". A network address ("scheme://...") has no folder part.
QString FolderOf(const QString& path);
enum class WithExtension { No, Yes };
QString FileNameOf(const QString& path, WithExtension withExtension);
QString ExtensionOf(const QString& path);

// Whole seconds of an HH:MM:SS text read by fixed character positions (progress display only).
int ClockToSeconds(const QString& clockText);
// Whole seconds of an H:M:S text with fields of any width; 0 without three fields.
qint64 TimeTextToSeconds(const QString& timeText);
// HH:MM:SS of whole seconds; hours keep their last two digits.
QString SecondsToClock(qint64 seconds);

// Percent of a run shown on the progress bar: the quotient rounded to hundredths (halves up),
// times one hundred, truncated. 0 when the total is unknown.
int RunPercent(int elapsedSeconds, int totalSeconds);

// A number the user typed, as a whole: blanks around it are allowed, anything else is not.
// NaN when the text is not a number.
double ParseNumber(const QString& text);
// A frame rate: a number or a fraction "30000/1001". NaN when it is neither.
double ParseRate(const QString& text);
// A valid rate as one argument for the tool ("30", "30000/1001").
QString RateText(const QString& text);
