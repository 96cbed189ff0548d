/*
 * Fills combo boxes with stored words shown in translated form, and reads and selects their items
 * by those words.
 */
#include "choices.h"

#include "edit/editoptions.h"

#include <QComboBox>
#include <QCoreApplication>

void AddChoices(QComboBox* box, const QStringList& words)
{
    for (const QString& word : words)
        box->addItem(EditOptions::ShownWord(word), word);
}

QString ChosenWord(const QComboBox* box)
{
    // A typed value has no item of its own; the text is the value.
    const QVariant data = box->currentData();
    // When the text differs from the current item's own text, the user typed it, and the typed
    // text wins over the item's data.
    if (data.isValid() && box->currentText() == box->itemText(box->currentIndex()))
        return data.toString();
    return box->currentText();
}

bool ChooseWord(QComboBox* box, const QString& word)
{
    // Looks up the stored word first and the shown text second, so either form selects the item.
    int index = box->findData(word);
    if (index < 0)
        index = box->findText(word);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}
