#pragma once

#include "edit/watermarkplace.h"
#include "framepreview.h"

#include <QLabel>

#include <functional>

class QLineEdit;
class QMovie;

// A widget the mouse drags about within its parent; it says where it was dropped.
class DraggableBox : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // How far the last drag moved the box, in screen pixels.
    QPoint movedBy() const { return pos() - m_pressedAt; }

signals:
    void pressed();
    void dropped(QPoint topLeft);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint m_grab;
    QPoint m_pressedAt;
    bool m_dragging = false;
};

// The mosaic area over a frame: moved by the mouse, sized by its boxes; saved into the edit
// tab's four mosaic boxes in video pixels.
class DelogoEditor : public FramePreview
{
    Q_OBJECT
public:
    // targets: the edit tab's left, top, width and height boxes.
    DelogoEditor(QList<QLineEdit*> targets, const QString& firstVideo, SettingsFile& settings,
                 QWidget* parent = nullptr);
    DraggableBox* overlay() const { return m_overlay; }
    // The handle at the area's lower right corner, which sizes it.
    DraggableBox* sizer() const { return m_sizer; }

public slots:
    void save();

protected:
    // The arrow keys move the area by one video pixel (with Shift they size it), unless a value
    // box has the keys.
    bool moveByKey(QKeyEvent* event) override;

private:
    void placeOverlay();

    QList<QLineEdit*> m_targets;
    DraggableBox* m_overlay;
    DraggableBox* m_sizer = nullptr;
};

// The crop area over a frame: a framed rectangle with eight handles, moved and sized by the
// mouse or (once clicked) the arrow keys; saved into the edit tab's crop boxes in video pixels.
class CropEditor : public FramePreview
{
    Q_OBJECT
public:
    // targets: the edit tab's left, top, width and height boxes of the crop.
    CropEditor(QList<QLineEdit*> targets, const QString& firstVideo, SettingsFile& settings,
               QWidget* parent = nullptr);
    QLabel* rectangle() const;
    QWidget* handle(const QString& name) const;
    // The rectangle becomes the selected control: the handles show, the keys act on it.
    void select();
    // Moves the edge or corner of a handle by the offset, as a drag of that handle does.
    void dragHandle(const QString& name, QPoint offset);
    // "比例": the largest area of that shape ("9:16", "16:9", "1:1", "4:3") in the middle of
    // the picture.
    void takeShape(const QString& ratio);
    // Shown while the area leaves the picture.
    QLabel* outsideWarning() const { return m_outside; }

public slots:
    void save();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Once the rectangle is selected, the arrow keys move it by one video pixel (with Shift
    // they size it).
    bool moveByKey(QKeyEvent* event) override;

private:
    // The area in whole video pixels, as the boxes hold it; the boxes are what is saved, the
    // rectangle on the screen is drawn from them.
    QRect videoArea() const;
    void setVideoArea(QRect area);
    void placeRectangle();
    void placeHandles();
    void hideHandles();

    QList<QLineEdit*> m_targets;
    class CropFrame* m_rectangle;
    QList<DraggableBox*> m_handles;
    QLabel* m_outside = nullptr;
    bool m_selected = false;
    bool m_writing = false;
};

// The watermark picture over a frame, at the display scale, moved by the mouse; its place is
// saved into the edit tab's watermark boxes in video pixels. The picture can be changed here.
class WatermarkEditor : public FramePreview
{
    Q_OBJECT
public:
    // targets: the edit tab's left and top boxes; pictureBox: its picture path box. saved runs
    // when the picture is changed (the edit options are saved at once). anchoring: the corner
    // the boxes count from, and their unit; anchorBox: the tab's corner choice, which a logo
    // saved near a corner of the picture takes (none: the boxes alone).
    WatermarkEditor(QList<QLineEdit*> targets, QLineEdit* pictureBox, std::function<void()> saved,
                    const QString& firstVideo, SettingsFile& settings,
                    WatermarkPlacement anchoring = {}, QWidget* parent = nullptr,
                    class QComboBox* anchorBox = nullptr);
    DraggableBox* picture() const { return m_picture; }
    // Takes another picture; false (with a message) when it cannot be shown.
    bool changePicture(const QString& path);
    // "水印大小": the logo shown (and placed) at that share of the video's width; 0: its own
    // pixels.
    void setLogoShare(double percent);

public slots:
    void save();

protected:
    // The arrow keys move the logo by one video pixel, unless a value box has the keys.
    bool moveByKey(QKeyEvent* event) override;

private:
    void placePicture();
    void movePicture();
    // Puts the logo's top-left corner at a point of the picture (the boxes count from the
    // chosen corner).
    void placeAt(QPoint at);
    // The logo's size on the video, as the job makes it.
    QSize logoSize() const;
    // The placement with the values in the editor's boxes.
    WatermarkPlacement placement() const;

    QList<QLineEdit*> m_targets;
    QLineEdit* m_pictureBox;
    std::function<void()> m_saved;
    DraggableBox* m_picture;
    QMovie* m_movie = nullptr;
    QSize m_pictureSize;
    WatermarkPlacement m_anchoring;
    class QComboBox* m_anchorBox = nullptr;
    double m_share = 0;
};
