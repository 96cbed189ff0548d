#pragma once

#include <QPushButton>

// A colour picker: shows its colour and asks for a new one when clicked. Its value is the
// colour number the settings file keeps (0x00BBGGRR).
class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourButton(QWidget* parent = nullptr);

    qint64 colourValue() const { return m_value; }
    void setColourValue(qint64 value);

signals:
    void colourChosen();

private:
    void choose();

    qint64 m_value = 65535;
};
