/*
 * Three dialogs built on FramePreview edit a region of a video over a real frame: a mosaic
 * rectangle, a crop rectangle with eight resize handles and key nudging, and a watermark picture
 * placed by its top-left corner. Each editor keeps its values in boxes named 编辑框13 onward, holding
 * video pixels. Overlays are positioned from those boxes through ToScreen at the current scale,
 * and a drag writes the new place back as video pixels. On frameShown each editor shows and places
 * its overlay. Save copies the box texts, in order, into the caller's target boxes and accepts;
 * the mosaic and crop editors first refuse a rectangle outside the shown frame.
 */
#include "regioneditors.h"

#include "editors/regioncoordinates.h"
#include "runner/picturesize.h"
#include "runner/textops.h"
#include "ui/widgetnames.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

const QString kHint = QStringLiteral("温馨提示：");

double NumberIn(const QLineEdit* box)
{
    return LeadingNumber(box->text());
}

// The stretch pushes the save button to the right end of the value row, after whatever the editor
// has already added.
QPushButton* AddSaveButton(FramePreview* editor, QHBoxLayout* row)
{
    row->addStretch(1);
    auto* save =
        Named(new QPushButton(QStringLiteral("保存设置"), editor), QStringLiteral("超级按钮3"));
    row->addWidget(save);
    return save;
}

} // namespace

// The grab point is the press position inside the box; moves keep that point under the mouse.
// Raising keeps the dragged box above its siblings on the surface.
void DraggableBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_dragging = true;
    m_grab = event->position().toPoint();
    raise();
    emit pressed();
}

void DraggableBox::mouseMoveEvent(QMouseEvent* event)
{
    // The box follows the mouse, unclamped: the save checks where it ends up.
    if (m_dragging)
        move(mapToParent(event->position().toPoint() - m_grab));
}

// Only the end of a left-button drag reports dropped, with the box's new top-left in surface
// coordinates.
void DraggableBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    m_dragging = false;
    emit dropped(pos());
}

// ---- mosaic ---------------------------------------------------------------------------------

DelogoEditor::DelogoEditor(QList<QLineEdit*> targets, const QString& firstVideo,
                           SettingsFile& settings, QWidget* parent)
    : FramePreview({QStringLiteral("智能编辑水印位置"),
                    QStringLiteral("第一步：选择一个待去水印的视频"),
                    QStringLiteral("第二步：设置水印的位置及大小"), QStringLiteral("智能编辑水印")},
                   settings, firstVideo, parent),
      m_targets(std::move(targets))
{
    setObjectName(QStringLiteral("DelogoEditor"));
    const QStringList labels{QStringLiteral("水印左距："), QStringLiteral("顶距："),
                             QStringLiteral("宽度："), QStringLiteral("高度：")};
    // Boxes 编辑框13 to 编辑框16 start from the matching target; when there are fewer targets, value(i)
    // is null and the box starts empty.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = addValueBox(labels[i], QStringLiteral("编辑框%1").arg(13 + i),
                                     m_targets.value(i) ? m_targets[i]->text() : QString());
        connect(box, &QLineEdit::textChanged, this, &DelogoEditor::placeOverlay);
    }
    connect(AddSaveButton(this, valueRow()), &QPushButton::clicked, this, &DelogoEditor::save);
    m_overlay =
        Named(new DraggableBox(QStringLiteral("马赛克位置"), surface()), QStringLiteral("图片框2"));
    m_overlay->setAlignment(Qt::AlignCenter);
    m_overlay->setStyleSheet(
        QStringLiteral("background: white; color: black; border: 1px solid black;"));
    m_overlay->hide();
    // A drag moves the overlay without resizing it, so only left and top are written back.
    // Example: dropped at x 100 at 50% scale, the left box reads 200.
    connect(m_overlay, &DraggableBox::dropped, this, [this](QPoint topLeft) {
        valueBox(QStringLiteral("编辑框13"))->setText(ToVideoText(topLeft.x(), scale()));
        valueBox(QStringLiteral("编辑框14"))->setText(ToVideoText(topLeft.y(), scale()));
    });
    // The overlay stays hidden until the first frame, or failed grab, has been shown.
    connect(this, &FramePreview::frameShown, this, [this] {
        m_overlay->show();
        placeOverlay();
    });
}

// Example: boxes 200, 40, 300, 60 at 50% place the overlay at 100, 20 with size 150×30.
void DelogoEditor::placeOverlay()
{
    const int percent = scale();
    m_overlay->setGeometry(ToScreen(NumberIn(valueBox(QStringLiteral("编辑框13"))), percent),
                           ToScreen(NumberIn(valueBox(QStringLiteral("编辑框14"))), percent),
                           ToScreen(NumberIn(valueBox(QStringLiteral("编辑框15"))), percent),
                           ToScreen(NumberIn(valueBox(QStringLiteral("编辑框16"))), percent));
}

// The check is done in screen pixels against the shown frame, but the targets receive the boxes'
// video-pixel text unchanged.
void DelogoEditor::save()
{
    const QRect area = m_overlay->geometry();
    if (!InsideFrame(area.x(), area.y(), area.width(), area.height(), frameDisplaySize())) {
        QMessageBox::information(this, kHint, QStringLiteral("马赛克的位置不能超过视频的区域"));
        return;
    }
    for (int i = 0; i < m_targets.size(); ++i)
        m_targets[i]->setText(valueBox(QStringLiteral("编辑框%1").arg(13 + i))->text());
    accept();
}

// ---- crop -----------------------------------------------------------------------------------

// The crop rectangle: a one-pixel frame of its own colour around the information text.
class CropFrame : public DraggableBox
{
public:
    CropFrame(QColor colour, QWidget* parent) : DraggableBox(parent), m_colour(colour)
    {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 60);"));
    }
    QColor colour() const { return m_colour; }

protected:
    // The one-pixel pen would draw the right and bottom lines just outside the widget; shrinking
    // the rectangle by one keeps all four edges visible.
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(m_colour);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_colour;
};

namespace {
// handle() finds a handle by its index in this list, and the constructor creates the handles in
// this same order, so the two orders must match.
const QStringList kHandles{QStringLiteral("左上"), QStringLiteral("中中"), QStringLiteral("右上"),
                           QStringLiteral("左中"), QStringLiteral("右中"), QStringLiteral("左下"),
                           QStringLiteral("中下"), QStringLiteral("右下")};
constexpr int kHandleSize = 4;
} // namespace

CropEditor::CropEditor(QList<QLineEdit*> targets, const QString& firstVideo, SettingsFile& settings,
                       QWidget* parent)
    : FramePreview(
          {QStringLiteral("智能编辑裁切区域"), QStringLiteral("第一步：选择一个待裁切的视频"),
           QStringLiteral("第二步：设置裁切区域位置及大小"), QStringLiteral("智能编辑裁切")},
          settings, firstVideo, parent),
      m_targets(std::move(targets))
{
    setObjectName(QStringLiteral("CropEditor"));
    setModal(true);
    const QStringList labels{QStringLiteral("裁切左距："), QStringLiteral("顶距："),
                             QStringLiteral("宽度："), QStringLiteral("高度：")};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = addValueBox(labels[i], QStringLiteral("编辑框%1").arg(13 + i),
                                     m_targets.value(i) ? m_targets[i]->text() : QString());
        // While placeHandlesAndWriteBoxes writes the four boxes, m_writing suppresses re-placing.
        // Without it, each setText would rebuild the rectangle from half-written boxes, such as a
        // new left with an old width.
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!m_writing)
                placeRectangle();
        });
    }
    connect(AddSaveButton(this, valueRow()), &QPushButton::clicked, this, &CropEditor::save);
    // A colour of its own for every opening, so the frame stands out from any picture.
    auto* random = QRandomGenerator::global();
    m_rectangle = new CropFrame(
        QColor(random->bounded(256), random->bounded(256), random->bounded(256)), surface());
    Named(m_rectangle, QStringLiteral("透明标签6"));
    m_rectangle->hide();
    connect(m_rectangle, &DraggableBox::pressed, this, &CropEditor::select);
    connect(m_rectangle, &DraggableBox::dropped, this, &CropEditor::placeHandlesAndWriteBoxes);
    for (const QString& name : kHandles) {
        auto* handle = Named(new DraggableBox(surface()), name);
        handle->setFixedSize(kHandleSize, kHandleSize);
        handle->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
        handle->hide();
        // placeHandlesAndWriteBoxes stores each handle's position as placedAt. Example: 右下 dropped
        // 5 right and 3 down widens the rectangle by 5 and heightens it by 3.
        connect(handle, &DraggableBox::dropped, this, [this, name, handle](QPoint) {
            // Where the handle went is how far its edge or corner moves.
            const QPoint before = handle->property("placedAt").toPoint();
            dragHandle(name, handle->pos() - before);
        });
        m_handles << handle;
    }
    // A click on the bare frame hides the handles, which also stops keyPressEvent from acting,
    // since it requires 左上 to be visible.
    connect(surface(), &FrameSurface::pressed, this, &CropEditor::hideHandles);
    connect(this, &FramePreview::frameShown, this, &CropEditor::placeRectangle);
}

QLabel* CropEditor::rectangle() const
{
    return m_rectangle;
}

// An unknown name gives index -1, and value then returns a null pointer.
QWidget* CropEditor::handle(const QString& name) const
{
    return m_handles.value(kHandles.indexOf(name));
}

// The original size in the text is read back from the truncated display size, not from the probe.
// For example, a 1921-pixel width at 50% shows 960 pixels and reads back 1920.
void CropEditor::placeRectangle()
{
    if (videoBox()->text().isEmpty())
        return;
    const int percent = scale();
    m_rectangle->show();
    m_rectangle->setGeometry(ToScreen(NumberIn(valueBox(QStringLiteral("编辑框13"))), percent),
                             ToScreen(NumberIn(valueBox(QStringLiteral("编辑框14"))), percent),
                             ToScreen(NumberIn(valueBox(QStringLiteral("编辑框15"))), percent),
                             ToScreen(NumberIn(valueBox(QStringLiteral("编辑框16"))), percent));
    const QSize shown = frameDisplaySize();
    m_rectangle->setText(
        QStringLiteral("原视频宽度：%1，原视频高度：%2\n\n裁切区域宽度：%3，裁切区域高度：%4\n\n"
                       "裁切区域左距：%5，裁切区域顶距：%6\n\n（裁切的区域保留，区域外的删除）")
            .arg(ToVideoText(shown.width(), percent), ToVideoText(shown.height(), percent),
                 valueBox(QStringLiteral("编辑框15"))->text(),
                 valueBox(QStringLiteral("编辑框16"))->text(),
                 valueBox(QStringLiteral("编辑框13"))->text(),
                 valueBox(QStringLiteral("编辑框14"))->text()));
}

// The rectangle is raised first; each handle is raised after it when placed, so the handles stay
// on top.
void CropEditor::select()
{
    m_selected = true;
    m_rectangle->raise();
    placeHandlesAndWriteBoxes();
}

void CropEditor::hideHandles()
{
    for (DraggableBox* handle : std::as_const(m_handles))
        handle->hide();
}

// Handles sit just outside the rectangle, each offset by its own size. Example: rectangle 100, 50,
// 200×80 puts 左上 at 96, 46, 右下 at 300, 130, 左中 at 96, 88 and 中中 (top middle) at 198, 46. Middle
// handles are hidden on a side shorter than 10 pixels.
void CropEditor::placeHandlesAndWriteBoxes()
{
    const QRect r = m_rectangle->geometry();
    const int hw = kHandleSize;
    const int hh = kHandleSize;
    const auto place = [this](const QString& name, int x, int y) {
        QWidget* h = handle(name);
        h->move(x, y);
        h->setProperty("placedAt", QPoint(x, y));
        h->show();
        h->raise();
    };
    place(QStringLiteral("左上"), r.x() - hw, r.y() - hh);
    if (r.height() < 10) {
        handle(QStringLiteral("左中"))->hide();
        handle(QStringLiteral("右中"))->hide();
    } else {
        const int middle = r.y() + r.height() / 2 - hh / 2;
        place(QStringLiteral("左中"), r.x() - hw, middle);
        place(QStringLiteral("右中"), r.x() + r.width(), middle);
    }
    place(QStringLiteral("左下"), r.x() - hw, r.y() + r.height());
    if (r.width() < 10) {
        handle(QStringLiteral("中中"))->hide();
        handle(QStringLiteral("中下"))->hide();
    } else {
        const int centre = r.x() + r.width() / 2 - hw / 2;
        place(QStringLiteral("中中"), centre, r.y() - hh);
        place(QStringLiteral("中下"), centre, r.y() + r.height());
    }
    place(QStringLiteral("右上"), r.x() + r.width(), r.y() - hh);
    place(QStringLiteral("右下"), r.x() + r.width(), r.y() + r.height());
    const int percent = scale();
    m_writing = true;
    valueBox(QStringLiteral("编辑框13"))->setText(ToVideoText(r.x(), percent));
    valueBox(QStringLiteral("编辑框14"))->setText(ToVideoText(r.y(), percent));
    valueBox(QStringLiteral("编辑框15"))->setText(ToVideoText(r.width(), percent));
    valueBox(QStringLiteral("编辑框16"))->setText(ToVideoText(r.height(), percent));
    m_writing = false;
    // The rectangle is placed from the boxes again (their values truncate).
    placeRectangle();
}

// A name beginning with 左 or 右 moves that vertical edge; a name ending in 上, or 中中, moves the top
// edge; a name ending in 下 moves the bottom edge. Each edge stops at the opposite one, so the
// rectangle can shrink to one pixel but never turns inside out.
void CropEditor::dragHandle(const QString& name, QPoint offset)
{
    QRect r = m_rectangle->geometry();
    if (name.startsWith(u'左'))
        r.setLeft(std::min(r.left() + offset.x(), r.right()));
    if (name.startsWith(u'右'))
        r.setRight(std::max(r.right() + offset.x(), r.left()));
    if (name.endsWith(u'上') || name == u"中中")
        r.setTop(std::min(r.top() + offset.y(), r.bottom()));
    if (name.endsWith(u'下'))
        r.setBottom(std::max(r.bottom() + offset.y(), r.top()));
    m_rectangle->setGeometry(r);
    placeHandlesAndWriteBoxes();
}

void CropEditor::keyPressEvent(QKeyEvent* event)
{
    // The keys act only on a selected rectangle whose handles show.
    if (!m_selected || !handle(QStringLiteral("左上"))->isVisible())
        return FramePreview::keyPressEvent(event);
    // Plain arrows move the rectangle by one screen pixel; with Shift they grow or shrink it from
    // the right or bottom edge instead.
    QRect r = m_rectangle->geometry();
    const bool sizing = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        sizing ? r.setWidth(r.width() - 1) : r.moveLeft(r.left() - 1);
        break;
    case Qt::Key_Right:
        sizing ? r.setWidth(r.width() + 1) : r.moveLeft(r.left() + 1);
        break;
    case Qt::Key_Up:
        sizing ? r.setHeight(r.height() - 1) : r.moveTop(r.top() - 1);
        break;
    case Qt::Key_Down:
        sizing ? r.setHeight(r.height() + 1) : r.moveTop(r.top() + 1);
        break;
    default:
        return FramePreview::keyPressEvent(event);
    }
    m_rectangle->setGeometry(r);
    placeHandlesAndWriteBoxes();
}

// A click anywhere on the dialog outside the overlays hides the handles before the normal handling
// runs.
void CropEditor::mousePressEvent(QMouseEvent* event)
{
    hideHandles();
    FramePreview::mousePressEvent(event);
}

void CropEditor::save()
{
    const QRect area = m_rectangle->geometry();
    if (!InsideFrame(area.x(), area.y(), area.width(), area.height(), frameDisplaySize())) {
        QMessageBox::information(this, kHint, QStringLiteral("裁切的区域不能超过视频的区域"));
        return;
    }
    for (int i = 0; i < m_targets.size(); ++i)
        m_targets[i]->setText(valueBox(QStringLiteral("编辑框%1").arg(13 + i))->text());
    accept();
}

// ---- watermark ------------------------------------------------------------------------------

WatermarkEditor::WatermarkEditor(QList<QLineEdit*> targets, QLineEdit* pictureBox,
                                 std::function<void()> saved, const QString& firstVideo,
                                 SettingsFile& settings, QWidget* parent)
    : FramePreview({QStringLiteral("智能编辑水印位置"),
                    QStringLiteral("第一步：选择一个待添加水印的视频"),
                    QStringLiteral("第二步：设置水印的位置"), QStringLiteral("智能编辑图片")},
                   settings, firstVideo, parent),
      m_targets(std::move(targets)), m_pictureBox(pictureBox), m_saved(std::move(saved))
{
    setObjectName(QStringLiteral("WatermarkEditor"));
    const QStringList labels{QStringLiteral("水印左距："), QStringLiteral("顶距：")};
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = addValueBox(labels[i], QStringLiteral("编辑框%1").arg(13 + i),
                                     m_targets.value(i) ? m_targets[i]->text() : QString());
        connect(box, &QLineEdit::textChanged, this, &WatermarkEditor::movePicture);
    }
    auto* change =
        Named(new QPushButton(QStringLiteral("换一张水印图片"), this), QStringLiteral("超级按钮4"));
    valueRow()->addWidget(change);
    connect(change, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QString(), QFileInfo(m_pictureBox->text()).absolutePath(),
            QStringLiteral("图片文件 (*.jpg *.gif *.png *.jpeg)"));
        if (!chosen.isEmpty())
            changePicture(chosen);
    });
    connect(AddSaveButton(this, valueRow()), &QPushButton::clicked, this, &WatermarkEditor::save);
    m_picture = Named(new DraggableBox(surface()), QStringLiteral("动画物体1"));
    m_picture->setScaledContents(true);
    m_picture->hide();
    // The picture size is read once from the file named in the picture box; changePicture replaces
    // it when a new picture is chosen.
    m_pictureSize = PictureSizeOf(m_pictureBox->text().toUtf8());
    // Example: x 100 at 70% gives 142.857…, written as 142, whereas ToVideoText would keep the
    // fraction.
    connect(m_picture, &DraggableBox::dropped, this, [this](QPoint topLeft) {
        // Whole video pixels here, as the picture is placed by whole pixels.
        const double factor = scale() / 100.0;
        valueBox(QStringLiteral("编辑框13"))
            ->setText(QString::number(static_cast<int>(topLeft.x() / factor)));
        valueBox(QStringLiteral("编辑框14"))
            ->setText(QString::number(static_cast<int>(topLeft.y() / factor)));
    });
    connect(this, &FramePreview::frameShown, this, &WatermarkEditor::placePicture);
}

// Any earlier movie is deleted before loading, so switching between a gif and a still picture
// leaves no old animation running. The label's size comes from the file's own size at the current
// scale, and the picture is stretched to fill it.
void WatermarkEditor::placePicture()
{
    const int percent = scale();
    const QString path = m_pictureBox->text();
    delete m_movie;
    m_movie = nullptr;
    if (path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        // An animated picture moves here as it will in the video.
        m_movie = new QMovie(path, QByteArray(), m_picture);
        m_picture->setMovie(m_movie);
        m_movie->start();
    } else {
        m_picture->setPixmap(QPixmap(path));
    }
    m_picture->resize(ToScreen(m_pictureSize.width(), percent),
                      ToScreen(m_pictureSize.height(), percent));
    m_picture->show();
    movePicture();
}

void WatermarkEditor::movePicture()
{
    const int percent = scale();
    m_picture->move(ToScreen(NumberIn(valueBox(QStringLiteral("编辑框13"))), percent),
                    ToScreen(NumberIn(valueBox(QStringLiteral("编辑框14"))), percent));
}

// A file whose size cannot be read as positive is refused with a message, and the picture box
// keeps its old path. On success the caller's saved callback runs, when one was given, before the
// picture is placed again.
bool WatermarkEditor::changePicture(const QString& path)
{
    const QSize size = PictureSizeOf(path.toUtf8());
    if (size.width() <= 0 || size.height() <= 0) {
        QMessageBox::information(this, kHint, QStringLiteral("请重新选择一张有效的图片。"));
        return false;
    }
    m_pictureSize = size;
    m_pictureBox->setText(path);
    if (m_saved)
        m_saved();
    placePicture();
    return true;
}

// Unlike the other two editors, no bounds check runs here; the boxes are copied to the targets as
// they are.
void WatermarkEditor::save()
{
    for (int i = 0; i < m_targets.size(); ++i)
        m_targets[i]->setText(valueBox(QStringLiteral("编辑框%1").arg(13 + i))->text());
    accept();
}
