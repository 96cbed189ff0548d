/*
 * Shows a colour value held as 0x00BBGGRR on a button through a style sheet, and lets the user
 * pick a new one in a colour dialog. colourChosen is emitted only after a valid pick.
 */
#include "colourbutton.h"

#include <QColorDialog>

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent)
{
    setFixedSize(40, 22);
    connect(this, &QPushButton::clicked, this, &ColourButton::choose);
    setColourValue(m_value);
}

void ColourButton::setColourValue(qint64 value)
{
    m_value = value;
    // Red is the low byte: 0x00102030 gives red 0x30, green 0x20 and blue 0x10.
    const QColor colour(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                        static_cast<int>((value >> 16) & 0xFF));
    setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
}

void ColourButton::choose()
{
    const QColor current(static_cast<int>(m_value & 0xFF), static_cast<int>((m_value >> 8) & 0xFF),
                         static_cast<int>((m_value >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(current, this);
    // Cancelling the dialog gives an invalid colour, which leaves the value as it was and sends no
    // signal.
    if (!chosen.isValid())
        return;
    // Blue is widened to qint64 before it is shifted.
    setColourValue(chosen.red() | (chosen.green() << 8) |
                   (static_cast<qint64>(chosen.blue()) << 16));
    emit colourChosen();
}
