#pragma once

#include <QDialog>

class QTimer;

// Shown while the tool is missing: says how to get it, looks for it once a second and closes
// itself when it is there. Nothing is fetched or run.
class InitWindow : public QDialog
{
    Q_OBJECT
public:
    explicit InitWindow(QWidget* parent = nullptr);

    // Whether the tool is in place: <run dir>/bin/ffmpeg, or ffmpeg on the PATH.
    static bool ToolFound();

private:
    QTimer* m_poll;
};
