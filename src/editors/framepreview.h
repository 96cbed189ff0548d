#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QThread;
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

signals:
    void pressed();

private:
    QPixmap m_frame;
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

    int scale() const;
    // The frame as shown, in screen pixels; what the save checks bound a rectangle by.
    QSize frameDisplaySize() const { return m_displaySize; }
    FrameSurface* surface() const { return m_surface; }
    QSlider* slider() const { return m_slider; }
    QLineEdit* videoBox() const { return m_video; }
    // Whether a probe or a grab is running.
    bool busy() const { return m_running > 0; }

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
    // The row where an editor puts its value boxes, under the second heading.
    QHBoxLayout* valueRow() const { return m_valueRow; }
    QLineEdit* addValueBox(const QString& label, const QString& name, const QString& text);
    QLineEdit* valueBox(const QString& name) const;
    // Runs on the window thread when a probe or grab of this window's has ended.
    void afterProbe(QSize pictureSize, int seconds);
    void afterGrab(const QByteArray& picture);

private:
    void runOnWorker(std::function<void()> work);

    Words m_words;
    SettingsFile& m_settings;
    QLineEdit* m_video;
    QSlider* m_slider;
    QComboBox* m_scale;
    FrameSurface* m_surface;
    QHBoxLayout* m_valueRow;
    QSize m_displaySize{0, 0};
    int m_running = 0;
    QList<QPointer<QThread>> m_workers;
};
