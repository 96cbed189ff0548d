/*
 * Non-modal window comparing one source video with a short edited piece. refresh takes the current
 * options from a callback and renders a preview piece on a worker into a numbered scratch folder;
 * rendered then shows the piece's facts and sizes. grabMoment takes one picture from the source
 * and one from the piece at the slider's moment, and showPictures scales both into the two
 * columns. A serial number ties every result to the latest refresh, and each refresh ends the
 * render before it through a child stop token of the closing token. The folder of a superseded
 * piece is removed when a newer piece arrives.
 */
#include "previewwindow.h"

#include "edit/regioncoordinates.h"
#include "settings/rundirectory.h"
#include "shell/openplace.h"
#include "tool/fileops.h"
#include "tool/textops.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QString SizeText(QSize size)
{
    // "?" stands for a size the render could not read.
    return size.isEmpty() ? QStringLiteral("?")
                          : QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

// One picture of a file at a time, as JPEG bytes; empty when none could be had.
QByteArray PictureAt(ToolRunner& runner, const QString& file, double seconds,
                     const QString& scratch)
{
    // The seek comes before the input, and negative times are clamped to 0.
    return GrabPicture(runner, scratch, [&](const QString& picture) {
        return QStringList{QStringLiteral("-ss"),       NumberText(std::max(0.0, seconds)),
                           QStringLiteral("-i"),        ToolInputPath(file),
                           QStringLiteral("-frames:v"), QStringLiteral("1"),
                           QStringLiteral("-f"),        QStringLiteral("image2"),
                           QStringLiteral("-y"),        picture};
    });
}

} // namespace

// The scratch folder lives under the run directory; m_render is a child of the closing token, so
// closing also ends a render.
PreviewWindow::PreviewWindow(QString source, SettingsNow settings, double startShare,
                             const StopToken& closing, QWidget* parent)
    : QDialog(parent), m_source(std::move(source)), m_settings(std::move(settings)),
      m_startShare(startShare),
      m_scratch(std::make_unique<WorkFolder>(RunDirectory(), QStringLiteral("v_temppreview"))),
      m_closing(closing), m_render(closing.child())
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QCoreApplication::translate("PreviewWindow", "预览效果"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    auto* pictures = new QHBoxLayout;
    // Builds one picture label over its caption; the two columns get an equal stretch.
    const auto column = [this, pictures](QLabel** picture, QLabel** caption, const QString& name) {
        auto* box = new QVBoxLayout;
        *picture = new QLabel(this);
        (*picture)->setObjectName(name);
        (*picture)->setAlignment(Qt::AlignCenter);
        (*picture)->setMinimumSize(160, 120);
        (*picture)->setStyleSheet(QStringLiteral("background: black; color: white;"));
        *caption = new QLabel(this);
        (*caption)->setAlignment(Qt::AlignCenter);
        box->addWidget(*picture, 1);
        box->addWidget(*caption);
        pictures->addLayout(box, 1);
    };
    column(&m_sourcePicture, &m_sourceCaption,
           QCoreApplication::translate("PreviewWindow", "原视频画面"));
    column(&m_editedPicture, &m_editedCaption,
           QCoreApplication::translate("PreviewWindow", "新视频画面"));
    layout->addLayout(pictures, 1);

    auto* momentRow = new QHBoxLayout;
    momentRow->addWidget(
        new QLabel(QCoreApplication::translate("PreviewWindow", "片段位置："), this));
    m_moment = new QSlider(Qt::Horizontal, this);
    m_moment->setObjectName(QStringLiteral("片段位置"));
    m_moment->setRange(0, 0);
    momentRow->addWidget(m_moment, 1);
    layout->addLayout(momentRow);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("预览消息"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    m_refresh = new QPushButton(QCoreApplication::translate("PreviewWindow", "刷新"), this);
    m_refresh->setObjectName(QStringLiteral("刷新"));
    m_refresh->setToolTip(
        QCoreApplication::translate("PreviewWindow", "改了选项以后，按这里用新的选项再剪一次"));
    m_play = new QPushButton(QCoreApplication::translate("PreviewWindow", "播放预览"), this);
    m_play->setObjectName(QStringLiteral("播放预览"));
    m_play->setEnabled(false);
    auto* close = new QPushButton(QCoreApplication::translate("PreviewWindow", "关闭"), this);
    buttons->addStretch(1);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_play);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // With auto-default off, Return in the window does not press Refresh.
    for (QPushButton* button : {m_refresh, m_play, close})
        button->setAutoDefault(false);

    connect(m_refresh, &QPushButton::clicked, this, &PreviewWindow::refresh);
    // Play opens the latest shown piece's file.
    connect(m_play, &QPushButton::clicked, this, [this] { OpenOrSay(m_piece.path, this); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_moment, &QSlider::sliderReleased, this, &PreviewWindow::grabMoment);
    connect(m_moment, &QSlider::valueChanged, this, [this] {
        if (!m_moment->isSliderDown())
            grabMoment();
    });
    const QRect screenArea =
        (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Example: on a 1280×720 area the window starts at 1100×620 bounded by 1264×680, so 1100×620.
    resize(QSize(1100, 620).boundedTo(screenArea.size() - QSize(16, 40)));
    // Queued, so the first render starts from the event loop once the constructor has returned.
    QMetaObject::invokeMethod(this, &PreviewWindow::refresh, Qt::QueuedConnection);
}

PreviewWindow::~PreviewWindow()
{
    // A render still running is ended; the pieces go with the scratch folder once no worker
    // writes to it.
    m_render.requestEnd();
    // Waiting here keeps any worker from writing into the scratch folder as it goes.
    m_workers.waitAll();
}

QString PreviewWindow::scratchFolder() const
{
    return m_scratch->path();
}

void PreviewWindow::refresh()
{
    EditSettings settings;
    // With no callback, or options it refuses, nothing on show changes.
    if (!m_settings || !m_settings(&settings))
        return;
    if (!m_scratch->isValid()) {
        m_message->setText(
            QCoreApplication::translate("PreviewWindow", "无法在程序目录里建立预览用的文件夹。"));
        return;
    }
    // The render before is ended: its piece is no longer wanted.
    m_render.requestEnd();
    // A fresh child token for this render, still ended when the window closes.
    m_render = m_closing.child();
    const int serial = ++m_serial;
    m_title->setText(QCoreApplication::translate("PreviewWindow", "预览：%1")
                         .arg(QFileInfo(m_source).fileName()));
    m_message->setText(QCoreApplication::translate("PreviewWindow", "正在剪辑预览片段……"));
    m_play->setEnabled(false);

    PreviewRequest request;
    request.source = m_source;
    request.settings = settings;
    request.startShare = m_startShare;
    // The serial is appended to the scratch path: render 3 writes to the path followed by "3".
    request.folder = m_scratch->path() + QString::number(serial);
    const QString toolPath = ToolPath();
    // The token is copied into the worker, so the runner and RenderPreview both stop when the next
    // refresh or the closing ends it.
    const StopToken end = m_render;
    const QPointer<PreviewWindow> self(this);
    m_workers.run([self, request, toolPath, end, serial] {
        ProcessToolRunner runner(toolPath, ToolFolder(), end);
        const PreviewPiece piece = RenderPreview(runner, request, end);
        QMetaObject::invokeMethod(self.data(), [self, serial, piece] {
            if (self)
                self->rendered(serial, piece);
        });
    });
}

void PreviewWindow::rendered(int serial, const PreviewPiece& piece)
{
    m_workers.reported();
    // Each render has a folder of its own, named by its number.
    const auto folderOf = [this](int number) {
        return m_scratch->path() + QString::number(number);
    };
    // A piece from an older refresh is discarded along with its folder.
    if (serial != m_serial) {
        // A piece nobody waits for any more.
        RemoveFolderTree(folderOf(serial));
        return;
    }
    // The folder of the piece shown so far goes when a newer one replaces it; serial 0 means none
    // was shown yet.
    if (m_shownSerial > 0)
        RemoveFolderTree(folderOf(m_shownSerial));
    m_shownSerial = serial;
    m_piece = piece;
    m_sourceCaption->setText(QCoreApplication::translate("PreviewWindow", "原视频 ") +
                             SizeText(piece.sourceSize));
    if (!piece.ok) {
        m_editedCaption->setText(QCoreApplication::translate("PreviewWindow", "新视频"));
        m_editedPicture->clear();
        // A source that cannot be previewed at all has its reason and no run to show.
        m_message->setText(
            piece.status.isEmpty()
                ? piece.log.reason
                : QCoreApplication::translate("PreviewWindow", "预览失败（%1）：%2\n命令：%3")
                      .arg(piece.status, piece.log.reason, piece.log.command));
        emit shown();
        return;
    }
    // Rounds to tenths: 12.34 gives 12.3.
    const auto tenths = [](double seconds) { return NumberText(std::round(seconds * 10) / 10); };
    // The whole new video's length says what the trim and the speed do (1.2 makes it longer).
    m_title->setText(
        QCoreApplication::translate(
            "PreviewWindow", "预览：%1，新视频第 %2 秒起的 %3 秒（新视频共 %4 秒，原视频 %5 秒）")
            .arg(QFileInfo(m_source).fileName(), tenths(piece.outputStart), tenths(piece.seconds),
                 tenths(piece.wholeSeconds), tenths(piece.wholeSourceSeconds)));
    m_editedCaption->setText(QCoreApplication::translate("PreviewWindow", "新视频 ") +
                             SizeText(piece.outputSize));
    m_message->setText(piece.notes.join(u'\n'));
    m_play->setEnabled(true);
    {
        const QSignalBlocker quiet(m_moment);
        // Tenths of a second; the last picture is a little before the end.
        m_moment->setRange(0, std::max(0, static_cast<int>(piece.seconds * 10) - 2));
        m_moment->setValue(0);
    }
    grabMoment();
}

void PreviewWindow::grabMoment()
{
    if (!m_piece.ok)
        return;
    // The slider counts tenths, so 23 means 2.3 s into the piece.
    const double t = m_moment->value() / 10.0;
    const PreviewPiece piece = m_piece;
    const QString source = m_source;
    const QString scratch = m_scratch->path();
    const QString toolPath = ToolPath();
    const int serial = m_serial;
    const StopToken render = m_render; // a grab of a piece no longer shown ends with it
    const QPointer<PreviewWindow> self(this);
    m_workers.run([self, piece, source, scratch, toolPath, serial, t, render] {
        ProcessToolRunner runner(toolPath, ToolFolder(), render);
        // The source moment is sourceStart + t × sourcePace: start 30, pace 1.2 and t 2 give 32.4
        // s.
        const QByteArray before =
            PictureAt(runner, source, piece.sourceStart + t * piece.sourcePace, scratch);
        const QByteArray after = PictureAt(runner, piece.path, t, scratch);
        QMetaObject::invokeMethod(self.data(), [self, serial, before, after] {
            if (self)
                self->showPictures(serial, before, after);
        });
    });
}

QSize PreviewWindow::pictureRoom() const
{
    // Half the window across each, the height the window leaves them.
    return m_sourcePicture->size().expandedTo(QSize(160, 120));
}

void PreviewWindow::showPictures(int serial, const QByteArray& source, const QByteArray& edited)
{
    m_workers.reported();
    // Pictures for an older refresh still report, then are dropped.
    if (serial != m_serial)
        return;
    const auto show = [this](QLabel* label, const QByteArray& bytes) {
        QPixmap picture;
        picture.loadFromData(bytes);
        // A picture that does not load shows text in its label instead.
        if (picture.isNull()) {
            label->setText(QCoreApplication::translate("PreviewWindow", "没有画面"));
            return;
        }
        // Scaled to the label's current size, keeping the aspect ratio.
        label->setPixmap(
            picture.scaled(pictureRoom(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    };
    show(m_sourcePicture, source);
    show(m_editedPicture, edited);
    emit shown();
}
