#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// A list of stored words (the settings file and the option sets keep the Chinese words) shown in
// the interface's language: each item shows its word's translation and keeps the word as its
// data.
void AddChoices(QComboBox* box, const QStringList& words);
// The stored word of the current item (the text itself for a typed or plain item).
QString ChosenWord(const QComboBox* box);
// Makes the item of this stored word current; false when there is none.
bool ChooseWord(QComboBox* box, const QString& word);
