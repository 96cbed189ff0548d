#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class SourceListView;

// Gathers stream playlist addresses, typed, pasted or picked from the clipboard, for the
// convert list.
class M3u8Window : public QDialog
{
    Q_OBJECT
public:
    M3u8Window(SourceListView* convertList, QWidget* parent = nullptr);

    QPlainTextEdit* addressBox() const { return m_addresses; }

public slots:
    // One look at the clipboard: new addresses go into the box, and the clipboard is emptied.
    void collectFromClipboard();
    // "确定".
    void transfer();

private:
    SourceListView* m_list;
    QPlainTextEdit* m_addresses;
    QCheckBox* m_watch;
    QCheckBox* m_dropDuplicates;
    QLabel* m_found;
    QTimer* m_clipboardTimer;
};
