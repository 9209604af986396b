/*
 * Serves one configured HTTP/1.1 response per request path on a loopback port the system picks.
 * Each accepted socket gathers bytes in pending_ until the blank line ending the head. serve then
 * counts the request in requests_ and answers from responses_, or with 404 when no response is set
 * for the path. Stalled and body-holding sockets are kept as QPointers in stalled_, and
 * body-holding ones also in held_ by path, so send can feed them and the destructor can abort
 * them. All of this runs in Qt's event loop.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

#include <stdexcept>

namespace testing_support {

TestHttpServer::TestHttpServer() {
    // Port 0 lets the system choose a free port, which url() reads back.
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no port on 127.0.0.1");
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // With the socket as the context object, each connection goes away when the socket is
            // deleted. Sockets delete themselves once they disconnect.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TestHttpServer::~TestHttpServer() {
    // Sockets that are already deleted hold null QPointers and are skipped.
    for (const auto& socket : stalled_)
        if (socket) socket->abort();
}

void TestHttpServer::answer(const std::string& path, Response response) {
    responses_[path] = std::move(response);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
}

int TestHttpServer::requests(const std::string& path) const {
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void TestHttpServer::send(const std::string& path, const QByteArray& bytes) {
    for (const auto& socket : held_[path])
        if (socket) {
            socket->write(bytes);
            socket->flush();
        }
}

std::string TestHttpServer::closedURL(const std::string& path) {
    QTcpServer closed;
    if (!closed.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no port on 127.0.0.1");
    const auto port = closed.serverPort();
    // Listening and closing again yields a port that was free a moment ago, so connecting to it
    // finds nothing listening.
    closed.close();
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void TestHttpServer::serve(QTcpSocket* socket) {
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    const auto end = request.indexOf("\r\n\r\n");
    // Until the blank line arrives, the bytes stay in pending_ and serve waits for the next
    // readyRead.
    if (end < 0) return;
    // "GET <path> HTTP/1.1"
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const std::string path = words.size() >= 2 ? words[1].toStdString() : std::string();
    pending_.erase(socket);
    ++requests_[path];
    // Bytes arriving later on this socket are ignored, so each connection serves one request.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);

    const auto found = responses_.find(path);
    const Response response =
        found != responses_.end() ? found->second : Response{404, "Not Found", "no such file"};
    if (response.stall) {
        stalled_.push_back(socket);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " +
                      QByteArray::fromStdString(response.reason) + "\r\n";
    if (!response.omitsLength)
        head +=
            "Content-Length: " + QByteArray::number(response.contentLength.value_or(response.body.size())) +
            "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers)
        head += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    if (response.holdsBody) {
        // Only the head goes out now. The socket stays open for send() to add the body.
        socket->write(head + "\r\n");
        held_[path].push_back(socket);
        stalled_.push_back(socket);
        return;
    }
    socket->write(head + "\r\n" + response.body);
    // The server closes after writing, which ends a body sent without a length.
    socket->disconnectFromHost();
}

} // namespace testing_support
