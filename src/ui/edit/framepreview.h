#pragma once

#include "shell/workerthreads.h"

#include <QDialog>
#include <QPixmap>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class SettingsFile;

// Shows the frame it is given, stretched to its own size.
class FrameSurface : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setFrame(const QPixmap& frame);
    const QPixmap& frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

signals:
    void pressed();
    // A rectangle drawn by dragging across the picture, in the surface's pixels.
    void drawn(QRect area);

private:
    QPixmap m_frame;
    QPoint m_pressedAt{-1, -1};
};

// What the three region editors share: the video chooser, the probe, the slider of seconds,
// the display scale and a real frame grabbed by the tool; each editor lays its own things over
// the frame. The probe and the grab run on workers and never hold up the window.
class FramePreview : public QDialog
{
    Q_OBJECT
public:
    struct Words
    {
        QString title;         // the window title
        QString firstHeading;  // "第一步：…"
        QString secondHeading; // "第二步：…"
        QString section;       // the settings section of the chooser's folder
    };

    FramePreview(Words words, SettingsFile& settings, const QString& firstVideo,
                 QWidget* parent = nullptr);
    ~FramePreview() override;

    // The scale chosen in the list.
    int scale() const;
    // The scale the frame on show (and everything laid over it) was placed at: until the frame
    // of a newly chosen scale arrives, this is the old one, so a key or a drop in between is
    // converted with the scale its picture was drawn at.
    int shownScale() const { return m_shownScale; }
    // The frame as shown, in screen pixels; what the save checks bound a rectangle by.
    QSize frameDisplaySize() const { return m_displaySize; }
    // The picture in video pixels (turned as the rotation flag says); what a saved area must
    // lie within.
    QSize pictureSize() const { return m_pictureSize; }
    FrameSurface* surface() const { return m_surface; }
    QSlider* slider() const { return m_slider; }
    QLineEdit* videoBox() const { return m_video; }
    // Whether a probe or a grab is running.
    bool busy() const { return m_workers.busy(); }
    // A filter graph that turns the source's picture into the picture the edited step sees
    // (empty: the source as it is), and the picture size it gives.
    struct PictureTurn
    {
        std::function<QString(QSize source)> graph;
        std::function<QSize(QSize source)> size;
    };
    void setPictureTurn(PictureTurn turn) { m_turn = std::move(turn); }

public slots:
    // Probe, grab and lay the editor's things over the frame, for the video in the box.
    void startChain();
    // A new frame at the slider's second.
    void grabFrame();
    void chooseVideo();

signals:
    // A frame was shown (or none could be): the editor places its things anew.
    void frameShown();

protected:
    void showEvent(QShowEvent* event) override;
    // The arrow keys of the editor's box: what a key does to it; false for a key it does not
    // take (or while the box is not there).
    virtual bool moveByKey(QKeyEvent*) { return false; }
    // Keys pressed on the box reach moveByKey whichever control had the focus; keys pressed
    // elsewhere in the window reach it too, unless a value box has the focus and keeps its
    // keys (keysWhileTyping false: the cursor moves in it).
    void takeKeysOn(QWidget* box, bool keysWhileTyping);
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The row where an editor puts its value boxes, under the second heading.
    QHBoxLayout* valueRow() const { return m_valueRow; }
    // The line of the second step's heading, which has room at its end.
    QHBoxLayout* headingRow() const { return m_headingRow; }
    QLineEdit* addValueBox(const QString& label, const QString& name, const QString& text);
    QLineEdit* valueBox(const QString& name) const;
    // Runs on the window thread when a probe or grab of this window's has ended.
    void afterProbe(QSize pictureSize, int seconds);
    void afterGrab(const QByteArray& picture);

private:
    // What the window needs besides the frame; the frame gets the rest of the screen.
    QSize roomForFrame() const;
    void fitWindowToFrame();
    void showPlaceholder(const QString& text);

    Words m_words;
    SettingsFile& m_settings;
    QLineEdit* m_video;
    QSlider* m_slider;
    QComboBox* m_scale;
    FrameSurface* m_surface;
    QScrollArea* m_frameArea;
    QLabel* m_placeholder;
    QHBoxLayout* m_headingRow = nullptr;
    QHBoxLayout* m_valueRow;
    QSize m_displaySize{0, 0};
    QWidget* m_keyBox = nullptr;
    bool m_keysWhileTyping = false;
    QSize m_pictureSize{0, 0};
    int m_shownScale = 100;
    // Until the user picks a scale, each video opens at the largest one that fits the screen.
    bool m_scalePicked = false;
    bool m_settingScale = false;
    // Only the latest grab is shown: an earlier one may end after it.
    int m_grabSerial = 0;
    WorkerThreads m_workers;
    PictureTurn m_turn;
    QString m_turnGraph;
};
