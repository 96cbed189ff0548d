#pragma once

#include <QDialog>

class QPlainTextEdit;

// Where the user types their own tool lines; kept in the commands file.
class CustomCommandWindow : public QDialog
{
    Q_OBJECT
public:
    CustomCommandWindow(const QString& commandsFile, QWidget* parent = nullptr);

    QPlainTextEdit* commandBox() const { return m_commands; }
    bool isSaved() const { return m_saved; }

public slots:
    void addExample(const QString& line);
    void saveAndClose();

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool save();

    QString m_commandsFile;
    QPlainTextEdit* m_instructions;
    QPlainTextEdit* m_commands;
    bool m_saved = true;
    bool m_closing = false;
};

// The address "查阅更多命令" opens: the ffmpeg documentation installed with the system when
// there is one, else the documentation on the web.
QString ToolDocumentationAddress();
