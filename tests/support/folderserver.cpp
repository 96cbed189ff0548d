/*
 * Serves a folder's files over HTTP from a thread of its own, where the server, its sockets and
 * the held set live. Calls from outside run there as blocking calls, so each has taken effect when
 * it returns. A request gets the file or a 404 and is then closed, or it waits for release() when
 * its name is held.
 */
#include "folderserver.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// Bytes gather in the socket's "request" property across reads, and nothing is returned until a
// blank line ends the header. For "GET /sub/a%20b.mp4?x=1 HTTP/1.1" the target is cut at '?',
// decoded and stripped of its leading slash, giving "sub/a b.mp4".
QString RequestedName(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return {};
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    return QUrl::fromPercentEncoding(words.value(1).split('?').first()).section('/', 1);
}

void Answer(QTcpSocket* socket, const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name));
    QByteArray reply;
    // Names holding ".." get a 404, like missing files. Connection: close and the disconnect allow
    // one request per socket.
    if (!name.contains("..") && file.open(QIODevice::ReadOnly)) {
        const QByteArray body = file.readAll();
        reply = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body;
    } else {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace

FolderServer::FolderServer(QString folder) : m_folder(std::move(folder))
{
    m_thread.start();
    m_server = new QTcpServer;
    m_server->moveToThread(&m_thread);
    // The call blocks, so m_port is set, or left 0 when listen fails, before the constructor
    // returns and address() reads it.
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                     [socket, this] { answer(socket); });
                    QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                     &QObject::deleteLater);
                }
            });
            if (m_server->listen(QHostAddress::LocalHost))
                m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

FolderServer::~FolderServer()
{
    // The server is deleted on its own thread, before that thread is told to quit.
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void FolderServer::answer(QTcpSocket* socket)
{
    const QString name = RequestedName(socket);
    if (name.isEmpty())
        return;
    socket->setProperty("name", name);
    // A held name's socket is kept and its request left unanswered. release() answers it later
    // from the name stored here.
    if (m_held.contains(name))
        m_waiting << socket;
    else
        Answer(socket, m_folder, name);
}

void FolderServer::hold(const QString& name)
{
    QMetaObject::invokeMethod(
        m_server, [this, name] { m_held.insert(name); }, Qt::BlockingQueuedConnection);
}

void FolderServer::release()
{
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            m_held.clear();
            // The QPointer turns null once a disconnected socket has been deleted, so clients that
            // are gone or closed are skipped.
            for (const QPointer<QTcpSocket>& socket : std::as_const(m_waiting)) {
                if (socket && socket->state() == QAbstractSocket::ConnectedState)
                    Answer(socket, m_folder, socket->property("name").toString());
            }
            m_waiting.clear();
        },
        Qt::BlockingQueuedConnection);
}

QString FolderServer::address(const QString& name) const
{
    if (m_port == 0)
        return {};
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port) + name;
}
