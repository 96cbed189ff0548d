/*
 * Frame-preview dialog that the region editors build on: a video box, a slider of seconds and a
 * scale list drive a two-step chain that runs on worker threads. startChain probes the video with
 * the tool; afterProbe sets the slider range, the scale and the surface size; grabFrame then asks
 * the tool for one picture at the slider's second, and afterGrab shows it. Each worker reports
 * back through a queued call guarded by a QPointer, so a closed window takes no result, and a grab
 * serial lets only the newest grab land. FrameSurface paints that picture stretched over its fixed
 * size and turns a drag into a drawn rectangle.
 */
#include "framepreview.h"

#include "edit/regioncoordinates.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/openplace.h"
#include "shell/widgetnames.h"
#include "tool/toolrunner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

void FrameSurface::setFrame(const QPixmap& frame)
{
    m_frame = frame;
    update();
}

void FrameSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black comes first, so the surface stays black before any frame arrives and whenever the
    // loaded picture is null.
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isNull())
        painter.drawPixmap(rect(), m_frame);
}

void FrameSurface::mousePressEvent(QMouseEvent* event)
{
    // The press point is kept for the release; (-1, -1) means no press on this surface started the
    // drag.
    m_pressedAt = event->position().toPoint();
    emit pressed();
    QWidget::mousePressEvent(event);
}

void FrameSurface::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint from = m_pressedAt;
    // Reset at once, so a later release with no new press on the surface cannot draw from a stale
    // point.
    m_pressedAt = QPoint(-1, -1);
    // Example: a press at (10, 20) and a release at (4, 50) give x 4, y 20, 6×30; that rectangle
    // is then clipped to the surface, so a drag that ends outside still yields an area inside.
    const QPoint to = event->position().toPoint();
    // From the press to the release, as many pixels as the mouse went.
    const QRect area(std::min(from.x(), to.x()), std::min(from.y(), to.y()),
                     std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    // A click is no drawing.
    if (from.x() >= 0 && area.width() > 3 && area.height() > 3)
        emit drawn(area.intersected(rect()));
    QWidget::mouseReleaseEvent(event);
}

// Rows are built top to bottom: the video box with its two buttons, the slider with the scale
// list, the editor's heading row and value row, then the frame area or the placeholder, which
// share the stretch.
FramePreview::FramePreview(Words words, SettingsFile& settings, const QString& firstVideo,
                           QWidget* parent)
    : QDialog(parent), m_words(std::move(words)), m_settings(settings)
{
    setWindowTitle(m_words.title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(m_words.firstHeading, this));
    auto* videoRow = new QHBoxLayout;
    videoRow->addWidget(
        new QLabel(QCoreApplication::translate("FramePreview", "视频地址："), this));
    m_video = Named(new QLineEdit(this), QStringLiteral("编辑框1"));
    videoRow->addWidget(m_video, 1);
    auto* choose = Named(new QPushButton(QCoreApplication::translate("FramePreview", "选择"), this),
                         QStringLiteral("超级按钮1"));
    auto* openFolder =
        Named(new QPushButton(QCoreApplication::translate("FramePreview", "打开文件夹"), this),
              QStringLiteral("超级按钮2"));
    videoRow->addWidget(choose);
    videoRow->addWidget(openFolder);
    layout->addLayout(videoRow);

    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(
        new QLabel(QCoreApplication::translate("FramePreview", "视频位置："), this));
    m_slider = Named(new QSlider(Qt::Horizontal, this), QStringLiteral("滑块条1"));
    // The range stays 0–0 until a probe gives the video's length.
    m_slider->setRange(0, 0);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(3);
    placeRow->addWidget(m_slider, 1);
    placeRow->addWidget(
        new QLabel(QCoreApplication::translate("FramePreview", "显示比例："), this));
    m_scale = Named(new QComboBox(this), QStringLiteral("组合框1"));
    // The scale is read back from this text through ScaleOf, and setCurrentText only selects a
    // text that is in this list.
    m_scale->addItems({"30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"});
    m_scale->setCurrentText(QStringLiteral("100%"));
    placeRow->addWidget(m_scale);
    layout->addLayout(placeRow);

    m_headingRow = new QHBoxLayout;
    m_headingRow->addWidget(new QLabel(m_words.secondHeading, this));
    m_headingRow->addStretch(1);
    layout->addLayout(m_headingRow);
    m_valueRow = new QHBoxLayout;
    layout->addLayout(m_valueRow);
    // The frame scrolls inside the window: at any scale the window fits the screen and its
    // buttons, all above the frame, stay in view.
    m_surface = Named(new FrameSurface, QStringLiteral("图片框1"));
    // Kept at zero size until a probe gives the picture; the surface is sized by hand, and the
    // scroll area scrolls it rather than resizing it.
    m_surface->setFixedSize(0, 0);
    m_frameArea = new QScrollArea(this);
    m_frameArea->setWidget(m_surface);
    m_frameArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_frameArea->setFocusPolicy(Qt::NoFocus);
    m_frameArea->setFrameShape(QFrame::NoFrame);
    // The frame area and the placeholder are swapped by showPlaceholder and afterProbe, so only
    // one of them shows at a time.
    m_frameArea->hide();
    layout->addWidget(m_frameArea, 1);
    m_placeholder = new QLabel(this);
    m_placeholder->setObjectName(QStringLiteral("frameMessage"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_placeholder->setMinimumHeight(160);
    layout->addWidget(m_placeholder, 1);
    showPlaceholder(QCoreApplication::translate(
        "FramePreview", "还没有选择视频：请先点击上面的“选择”按钮选一个视频，"
                        "这里会显示它的画面。"));

    connect(choose, &QPushButton::clicked, this, &FramePreview::chooseVideo);
    connect(openFolder, &QPushButton::clicked, this, [this] {
        // With an empty video box the button does nothing.
        if (!m_video->text().isEmpty())
            OpenOrSay(QFileInfo(m_video->text()).absolutePath(), this);
    });
    connect(m_scale, &QComboBox::currentIndexChanged, this, [this] {
        // m_settingScale skips the change that afterProbe makes itself; without it, fitting the
        // scale would start another chain.
        if (m_settingScale)
            return;
        m_scalePicked = true;
        // The whole chain runs again, probe included, so the surface is resized at the new scale
        // before the grab.
        startChain();
    });
    // A drag grabs only on release, not at every value it passes.
    connect(m_slider, &QSlider::sliderReleased, this, &FramePreview::grabFrame);
    // A click on the groove or a key moves the slider without a drag: grab there too.
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (!m_slider->isSliderDown())
            grabFrame();
    });
    if (!firstVideo.isEmpty()) {
        m_video->setText(firstVideo);
        // Queued, so the chain starts from the event loop after construction, once the caller has
        // connected frameShown and set its picture turn.
        QMetaObject::invokeMethod(this, &FramePreview::startChain, Qt::QueuedConnection);
    }
    resize(950, 650);
}

void FramePreview::showEvent(QShowEvent* event)
{
    // Return in a value box must not press a button (the first one opens the video chooser).
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialog::showEvent(event);
}

void FramePreview::showPlaceholder(const QString& text)
{
    m_placeholder->setText(text);
    m_placeholder->show();
    m_frameArea->hide();
}

FramePreview::~FramePreview()
{
    // A probe or grab outlives nothing of the window: its tool is ended and waited for.
    m_workers.endAll();
}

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
    // Finds a box by the object name it was given in addValueBox; null when there is none.
    return findChild<QLineEdit*>(name);
}

void FramePreview::chooseVideo()
{
    // The folder comes from this editor's own section first, and from the source page's open
    // folder when that is empty.
    QString folder = m_settings.ReadSetting(m_words.section, QStringLiteral("视频位置"));
    if (folder.isEmpty())
        folder = m_settings.ReadSetting(SettingKeys::SourceSection, SettingKeys::OpenFolder(4));
    const QString chosen = QFileDialog::getOpenFileName(
        this, QCoreApplication::translate("FramePreview", "选择一个视频文件"), folder,
        QCoreApplication::translate("FramePreview",
                                    "视频文件 (*.mp4 *.wmv *.flv *.ts *.mov *.mkv *.avi)"));
    if (chosen.isEmpty())
        return;
    m_video->setText(chosen);
    // The folder is stored with a trailing slash for the next chooser.
    m_settings.WriteSetting(m_words.section, QStringLiteral("视频位置"),
                            QFileInfo(chosen).absolutePath() + u'/');
    startChain();
}

void FramePreview::startChain()
{
    const QString video = m_video->text();
    if (video.isEmpty())
        return;
    const QString toolPath = ToolPath();
    // The QPointer lets a result that arrives after the window is gone be dropped; the end token
    // lets the destructor end the tool.
    const QPointer<FramePreview> self(this);
    m_workers.run([self, video, toolPath, end = m_workers.endToken()] {
        ProcessToolRunner runner(toolPath, ToolFolder(), end);
        // The probe passes only the input, and the picture size and length are read from the
        // tool's output text.
        const RunResult probed = runner.RunTool({QStringLiteral("-i"), video});
        const FrameFacts facts = FrameFactsOf(probed.outputText);
        // The result is run on the window's thread; the inner check drops it if the window has
        // closed meanwhile.
        QMetaObject::invokeMethod(self.data(), [self, facts] {
            if (self)
                self->afterProbe(facts.pictureSize, facts.seconds);
        });
    });
}

void FramePreview::takeKeysOn(QWidget* box, bool keysWhileTyping)
{
    // Only the latest box counts: the filter stays on an earlier box, but eventFilter ignores any
    // box other than m_keyBox.
    m_keyBox = box;
    m_keysWhileTyping = keysWhileTyping;
    box->installEventFilter(this);
}

void FramePreview::keyPressEvent(QKeyEvent* event)
{
    // Typing means a line edit has the focus; its keys then reach moveByKey only when
    // keysWhileTyping was asked for.
    const bool typing = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
    if ((m_keysWhileTyping || !typing) && moveByKey(event))
        return;
    QDialog::keyPressEvent(event);
}

bool FramePreview::eventFilter(QObject* watched, QEvent* event)
{
    // Keys on the box go to moveByKey before the box sees them; a true result keeps the box from
    // handling them.
    if (watched == m_keyBox && event->type() == QEvent::KeyPress &&
        moveByKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

QSize FramePreview::roomForFrame() const
{
    const QRect screenArea =
        (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The window's frame (title bar and borders) is not in its geometry until it is shown.
    // (and a little for what the estimate misses: the frame must not need scrolling).
    const QMargins decoration(12, 40, 12, 16);
    // The part on show takes the room: its own height is taken from the layout's height to find
    // what the rest needs.
    const QWidget* frameOrWords =
        m_frameArea->isHidden() ? static_cast<QWidget*>(m_placeholder) : m_frameArea;
    // Example: a layout hint 400 tall and a placeholder at its 160 minimum leave 240 besides; a
    // 1040-tall screen area then gives the frame 1040 − 40 − 16 − 240 = 744.
    const int besides = layout()->sizeHint().height() -
                        frameOrWords->sizeHint().expandedTo(frameOrWords->minimumSize()).height();
    const QMargins margins = layout()->contentsMargins();
    return QSize(screenArea.width() - decoration.left() - decoration.right() - margins.left() -
                     margins.right(),
                 screenArea.height() - decoration.top() - decoration.bottom() - besides);
}

void FramePreview::fitWindowToFrame()
{
    const QRect screenArea =
        (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QSize room = roomForFrame();
    // Chrome is everything except the frame, as measured by roomForFrame.
    const QSize chrome(screenArea.width() - room.width(), screenArea.height() - room.height());
    // Grows to show the frame, never past the screen; the user can make it smaller.
    const QSize wanted = QSize(std::max(width(), m_displaySize.width() + chrome.width()),
                               std::max(height(), m_displaySize.height() + chrome.height()))
                             .boundedTo(screenArea.size() - QSize(16, 40));
    // Example: on a 1920×1040 area the window is capped at 1904×1000, even for a frame larger than
    // that; the frame then scrolls.
    resize(wanted);
    if (isVisible()) {
        // Only a shown window has its frame geometry; it is pushed back inside the screen right
        // and bottom first, so the left and top edges win when it is too large.
        QRect placed = frameGeometry();
        if (!screenArea.contains(placed)) {
            placed.moveRight(std::min(placed.right(), screenArea.right()));
            placed.moveBottom(std::min(placed.bottom(), screenArea.bottom()));
            placed.moveLeft(std::max(placed.left(), screenArea.left()));
            placed.moveTop(std::max(placed.top(), screenArea.top()));
            move(placed.topLeft());
        }
    }
}

void FramePreview::afterProbe(QSize pictureSize, int seconds)
{
    // Each worker result is matched by one reported call, here and in the grab's paths.
    m_workers.reported();
    // A turn applies only when one is set and the size is known; the size is then the turned one,
    // so the surface and the saved areas are in the turned picture.
    m_turnGraph = m_turn.graph && !pictureSize.isEmpty() ? m_turn.graph(pictureSize) : QString();
    if (!m_turnGraph.isEmpty())
        pictureSize = m_turn.size(pictureSize);
    m_pictureSize = pictureSize;
    // An unreadable video resets the surface and slider and still emits frameShown, so the editor
    // clears what it laid over the old frame.
    if (pictureSize.isEmpty()) {
        m_displaySize = QSize(0, 0);
        m_surface->setFixedSize(m_displaySize);
        m_slider->setRange(0, 0);
        showPlaceholder(QCoreApplication::translate("FramePreview",
                                                    "读不出这个视频的画面：请选择另一个视频。"));
        emit frameShown();
        return;
    }
    {
        // Blocked, so setting the range and value fires no grab before the surface is sized; the
        // grab comes at the end.
        const QSignalBlocker quiet(m_slider);
        m_slider->setRange(0, LastGrabSecond(seconds));
        // The slider opens in the middle: a 120-second video starts at 60, unless LastGrabSecond
        // caps the range lower.
        m_slider->setValue(std::min(seconds / 2, m_slider->maximum()));
    }
    if (!m_scalePicked) {
        // The fitting scale is set only until the user picks one; after that, each video keeps the
        // user's scale.
        const int fitting = FittingScale(pictureSize, roomForFrame());
        m_settingScale = true;
        m_scale->setCurrentText(QStringLiteral("%1%").arg(fitting));
        m_settingScale = false;
    }
    // The shown scale is changed together with the surface size, so overlays are converted at the
    // scale their picture was drawn at.
    m_shownScale = scale();
    m_displaySize = QSize(ToScreen(pictureSize.width(), m_shownScale),
                          ToScreen(pictureSize.height(), m_shownScale));
    m_surface->setFixedSize(m_displaySize);
    m_placeholder->hide();
    m_frameArea->show();
    fitWindowToFrame();
    // The grab comes last, after the window has been fitted to the new size.
    grabFrame();
}

void FramePreview::grabFrame()
{
    const QString video = m_video->text();
    if (video.isEmpty())
        return;
    // The slider stays off until afterGrab, so no new moves come while the tool runs.
    m_slider->setEnabled(false);
    const int second = m_slider->value();
    const QString toolPath = ToolPath();
    const QPointer<FramePreview> self(this);
    // Each grab takes a new number; only the one matching m_grabSerial on return is shown.
    const int serial = ++m_grabSerial;
    const QString graph = m_turnGraph;
    m_workers.run([self, video, second, toolPath, serial, graph, end = m_workers.endToken()] {
        ProcessToolRunner runner(toolPath, ToolFolder(), end);
        const QByteArray bytes = GrabPicture(runner, ToolFolder(), [&](const QString& picture) {
            QStringList arguments = FrameGrabArguments(video, second, picture);
            if (!graph.isEmpty()) {
                const qsizetype at = arguments.indexOf(QStringLiteral("-frames:v"));
                // Two inserts at the same index put the option before the graph: "-filter_complex
                // graph -frames:v …".
                arguments.insert(at, graph);
                arguments.insert(at, QStringLiteral("-filter_complex"));
            }
            return arguments;
        });
        QMetaObject::invokeMethod(self.data(), [self, bytes, serial] {
            if (!self)
                return;
            // A stale grab only reports; the slider stays off for the newer grab still running.
            if (serial == self->m_grabSerial)
                self->afterGrab(bytes);
            else
                self->m_workers.reported();
        });
    });
}

void FramePreview::afterGrab(const QByteArray& picture)
{
    m_workers.reported();
    QPixmap frame;
    // A picture that fails to load leaves a null pixmap, so the surface shows black; the slider is
    // enabled again either way.
    frame.loadFromData(picture);
    m_surface->setFrame(frame);
    m_slider->setEnabled(true);
    emit frameShown();
}
