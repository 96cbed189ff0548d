#pragma once

#include "shell/workerthreads.h"

#include "edit/editpreview.h"
#include "tool/stoptoken.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSlider;
class WorkFolder;

// The source and its edited piece side by side at the same moment, to judge the ticked options
// on one video before a batch. Not modal: the options can be changed and "刷新" renders again;
// a render still running is ended when a new one starts or the window closes, and the pieces
// go with the window.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // settings: the edit settings as a job would take them now; false when the options are
    // refused (the reason was shown).
    using SettingsNow = std::function<bool(EditSettings* settings)>;
    // closing: the program's end, which ends a render too.
    PreviewWindow(QString source, SettingsNow settings, double startShare, const StopToken& closing,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    QLabel* sourcePicture() const { return m_sourcePicture; }
    QLabel* editedPicture() const { return m_editedPicture; }
    QLabel* sourceCaption() const { return m_sourceCaption; }
    QLabel* editedCaption() const { return m_editedCaption; }
    QLabel* message() const { return m_message; }
    QSlider* moment() const { return m_moment; }
    const PreviewPiece& piece() const { return m_piece; }
    // Whether a render or a grab is running.
    bool busy() const { return m_workers.busy(); }
    // The scratch folder the pieces go to (gone with the window).
    QString scratchFolder() const;

public slots:
    void refresh();

signals:
    // Both pictures are shown (or the failure is).
    void shown();

private:
    void rendered(int serial, const PreviewPiece& piece);
    void grabMoment();
    void showPictures(int serial, const QByteArray& source, const QByteArray& edited);
    QSize pictureRoom() const;

    QString m_source;
    SettingsNow m_settings;
    double m_startShare;
    std::unique_ptr<WorkFolder> m_scratch;
    PreviewPiece m_piece;
    int m_serial = 0;
    int m_shownSerial = 0; // the render whose piece is shown
    StopToken m_closing;
    StopToken m_render; // of the render in work
    WorkerThreads m_workers;

    QLabel* m_title;
    QLabel* m_sourcePicture;
    QLabel* m_editedPicture;
    QLabel* m_sourceCaption;
    QLabel* m_editedCaption;
    QLabel* m_message;
    QSlider* m_moment;
    QPushButton* m_refresh;
    QPushButton* m_play;
};
