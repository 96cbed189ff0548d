#pragma once

#include "jobs/checkedruns.h"
#include "outputsettings.h"

// One file encoded as the output settings ask, after a job made it: the picture by the encoder
// chosen at its quality, bitrate or size, the sound at its bitrate and loudness. The result is
// checked against what was asked, not only for being whole.
struct OutputEncode
{
    OutputSettings settings;
    QString globalToolOptions;
    QString container; // the output's format ("mp4", "mp3")
    bool hasVideo = true;
    bool hasSound = true;
    bool videoEncoded = false; // the picture was already encoded as asked
    double seconds = 0;        // the input's length
    OutputExpectation expected;

    // Whether there is anything to do for this file.
    bool needed() const;
};

// Encodes `input` into `output` (a file of ours); false with the reason kept in `runs`.
// `notes` gets what the user should know of a file that counts (a hardware encoder that was not
// there, a second try for the size).
bool EncodeForOutput(CheckedRuns& runs, const OutputEncode& job, const QString& input,
                     const QString& output, QStringList* notes,
                     const ProgressCallback& progress = {});
