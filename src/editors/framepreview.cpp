/*
 * Lets the user pick a video, find its picture size and length, and see one real frame of it at a
 * chosen display scale, so that the editors built on this dialog can lay their things over that
 * frame. startChain probes the video on a worker thread. afterProbe then sizes the slider, the
 * surface and the window, and calls grabFrame, which extracts the frame at the slider's second on
 * a second worker. afterGrab shows that frame and emits frameShown. Each worker raises m_running,
 * and the matching afterProbe or afterGrab lowers it on the window thread. Those two are reached
 * only through a queued call that checks a QPointer, so a closed window receives nothing.
 */
#include "framepreview.h"

#include "app/desktop.h"
#include "app/rundirectory.h"
#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "editors/regioncoordinates.h"
#include "runner/fileops.h"
#include "runner/toolrunner.h"
#include "runner/workspace.h"
#include "ui/widgetnames.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QVBoxLayout>

void FrameSurface::setFrame(const QPixmap& frame)
{
    m_frame = frame;
    update();
}

// Black fills the whole surface first, so before any grab, or when the grabbed bytes did not load
// into a picture, the surface stays black.
void FrameSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isNull())
        painter.drawPixmap(rect(), m_frame);
}

// pressed is emitted before the base handling; the crop editor hides its handles on it.
void FrameSurface::mousePressEvent(QMouseEvent* event)
{
    emit pressed();
    QWidget::mousePressEvent(event);
}

FramePreview::FramePreview(Words words, SettingsFile& settings, const QString& firstVideo,
                           QWidget* parent)
    : QDialog(parent), m_words(std::move(words)), m_settings(settings)
{
    setWindowTitle(m_words.title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(m_words.firstHeading, this));
    auto* videoRow = new QHBoxLayout;
    videoRow->addWidget(new QLabel(QStringLiteral("视频地址："), this));
    m_video = Named(new QLineEdit(this), QStringLiteral("编辑框1"));
    videoRow->addWidget(m_video, 1);
    auto* choose =
        Named(new QPushButton(QStringLiteral("选择"), this), QStringLiteral("超级按钮1"));
    auto* openFolder =
        Named(new QPushButton(QStringLiteral("打开文件夹"), this), QStringLiteral("超级按钮2"));
    videoRow->addWidget(choose);
    videoRow->addWidget(openFolder);
    layout->addLayout(videoRow);

    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(new QLabel(QStringLiteral("视频位置："), this));
    m_slider = Named(new QSlider(Qt::Horizontal, this), QStringLiteral("滑块条1"));
    // Until a probe returns, the slider has the single position 0.
    m_slider->setRange(0, 0);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(3);
    placeRow->addWidget(m_slider, 1);
    placeRow->addWidget(new QLabel(QStringLiteral("显示比例："), this));
    m_scale = Named(new QComboBox(this), QStringLiteral("组合框1"));
    m_scale->addItems({"30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"});
    m_scale->setCurrentText(QStringLiteral("100%"));
    placeRow->addWidget(m_scale);
    layout->addLayout(placeRow);

    layout->addWidget(new QLabel(m_words.secondHeading, this));
    m_valueRow = new QHBoxLayout;
    layout->addLayout(m_valueRow);
    m_surface = Named(new FrameSurface(this), QStringLiteral("图片框1"));
    // The surface takes no room until afterProbe gives it the scaled picture size.
    m_surface->setFixedSize(0, 0);
    layout->addWidget(m_surface, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);

    connect(choose, &QPushButton::clicked, this, &FramePreview::chooseVideo);
    connect(openFolder, &QPushButton::clicked, this, [this] {
        if (!m_video->text().isEmpty())
            OpenWithDesktop(QFileInfo(m_video->text()).absolutePath());
    });
    // Any change of scale runs the whole chain again, because the display size, the window size
    // and every overlay come from the percent.
    connect(m_scale, &QComboBox::currentIndexChanged, this, &FramePreview::startChain);
    // Grabbing happens only when a mouse drag of the slider ends, not on every value change, so
    // moving the slider does not start a worker at each step.
    connect(m_slider, &QSlider::sliderReleased, this, &FramePreview::grabFrame);
    if (!firstVideo.isEmpty()) {
        m_video->setText(firstVideo);
        // Queued, so the chain starts only after the editor built on this dialog has finished its
        // own constructor and connected to frameShown.
        QMetaObject::invokeMethod(this, &FramePreview::startChain, Qt::QueuedConnection);
    }
    resize(950, 650);
}

// Each worker deletes itself once finished, and that nulls its QPointer; only threads still alive
// are waited for.
FramePreview::~FramePreview()
{
    // A probe or grab outlives nothing of the window: it has to end first (they take a
    // moment each).
    for (const QPointer<QThread>& worker : std::as_const(m_workers)) {
        if (worker)
            worker->wait();
    }
}

// For example, "70%" gives 70; text that is not one of the listed scales gives 100.
int FramePreview::scale() const
{
    return ScaleOf(m_scale->currentText());
}

QLineEdit* FramePreview::addValueBox(const QString& label, const QString& name, const QString& text)
{
    m_valueRow->addWidget(new QLabel(label, this));
    auto* box = Named(new QLineEdit(text, this), name);
    box->setFixedWidth(110);
    m_valueRow->addWidget(box);
    return box;
}

QLineEdit* FramePreview::valueBox(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

// The folder the dialog opens in is this editor's own remembered folder, falling back to a shared
// source-folder setting. The folder of the chosen file is then stored with a trailing slash, and
// the chain is started for the new video.
void FramePreview::chooseVideo()
{
    QString folder = m_settings.ReadSetting(m_words.section, QStringLiteral("视频位置"));
    if (folder.isEmpty())
        folder = m_settings.ReadSetting(SettingKeys::SourceSection, SettingKeys::OpenFolder(4));
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("选择一个视频文件"), folder,
        QStringLiteral("视频文件 (*.mp4 *.wmv *.flv *.ts *.mov *.mkv *.avi)"));
    if (chosen.isEmpty())
        return;
    m_video->setText(chosen);
    m_settings.WriteSetting(m_words.section, QStringLiteral("视频位置"),
                            QFileInfo(chosen).absolutePath() + u'/');
    startChain();
}

// The count rises here but falls only in afterProbe or afterGrab on the window thread, so busy()
// stays true until the result has been applied, not just until the thread ends.
void FramePreview::runOnWorker(std::function<void()> work)
{
    ++m_running;
    QThread* worker = QThread::create(std::move(work));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers << worker;
    worker->start();
}

// The video path and tool path are read here on the window thread; the worker gets copies and
// never touches widgets.
void FramePreview::startChain()
{
    const QString video = m_video->text();
    if (video.isEmpty())
        return;
    const QString toolPath = ToolPath();
    const QPointer<FramePreview> self(this);
    runOnWorker([self, video, toolPath] {
        ProcessToolRunner runner(toolPath, ToolFolder());
        const RunResult probed = runner.RunTool({QStringLiteral("-i"), video});
        const FrameFacts facts = FrameFactsOf(probed.outputText);
        // The facts go back through the window thread's event queue, and self is checked again
        // there because the window may have closed while the tool ran.
        QMetaObject::invokeMethod(self.data(), [self, facts] {
            if (self)
                self->afterProbe(facts.pictureSize, facts.seconds);
        });
    });
}

// Example: a 1920×1080 picture at 50% gives a 960×540 surface and a window of at least 1010×765. A
// 125-second video gives a slider range of 0 to 125, starting at 62.
void FramePreview::afterProbe(QSize pictureSize, int seconds)
{
    --m_running;
    m_slider->setRange(0, seconds);
    m_slider->setValue(seconds / 2);
    const int percent = scale();
    m_displaySize =
        QSize(ToScreen(pictureSize.width(), percent), ToScreen(pictureSize.height(), percent));
    m_surface->setFixedSize(m_displaySize);
    // The window grows to show the frame, and never shrinks.
    resize(std::max(width(), m_displaySize.width() + 50),
           std::max(height(), m_displaySize.height() + 165 + 60));
    // The probe's count is already released here, before the grab raises it again, so m_running
    // never counts a finished probe.
    grabFrame();
}

void FramePreview::grabFrame()
{
    const QString video = m_video->text();
    if (video.isEmpty())
        return;
    // The slider stays disabled until afterGrab, so no second grab can start from another release
    // while this one runs.
    m_slider->setEnabled(false);
    const int second = m_slider->value();
    const QString toolPath = ToolPath();
    const QPointer<FramePreview> self(this);
    runOnWorker([self, video, second, toolPath] {
        // A scratch picture of this grab's own: two editors never read each other's frame.
        EnsureFolder(ToolFolder());
        const QString picture = ReserveTemporaryFile(ToolFolder(), QStringLiteral("jpg"));
        ProcessToolRunner runner(toolPath, ToolFolder());
        runner.RunTool(FrameGrabArguments(video, second, picture));
        QFile file(picture);
        // When the tool produced no file, or the file could not be read, the bytes are empty; the
        // scratch file is deleted in either case.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        DeleteFileAt(picture);
        QMetaObject::invokeMethod(self.data(), [self, bytes] {
            if (self)
                self->afterGrab(bytes);
        });
    });
}

// Empty or undecodable bytes give a null pixmap, which leaves the surface black; frameShown is
// still emitted so the editor places its things anyway.
void FramePreview::afterGrab(const QByteArray& picture)
{
    --m_running;
    QPixmap frame;
    frame.loadFromData(picture);
    m_surface->setFrame(frame);
    m_slider->setEnabled(true);
    emit frameShown();
}
