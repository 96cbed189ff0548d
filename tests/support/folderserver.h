#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThread>

class QTcpServer;
class QTcpSocket;

// Serves the files of a folder over HTTP on 127.0.0.1, from a thread of its own, for as long as
// it lives: a stream host for the tests.
class FolderServer
{
public:
    explicit FolderServer(QString folder);
    ~FolderServer();
    FolderServer(const FolderServer&) = delete;
    FolderServer& operator=(const FolderServer&) = delete;

    // "http://127.0.0.1:PORT/" + name; empty address when the server could not listen.
    QString address(const QString& name) const;
    // Requests for the file get no answer until release(): a source whose entry stays in work
    // for as long as a test needs.
    void hold(const QString& name);
    void release();

private:
    void answer(QTcpSocket* socket);

    QString m_folder;
    QThread m_thread;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    // Touched on the server's thread only.
    QSet<QString> m_held;
    QList<QPointer<QTcpSocket>> m_waiting;
};
