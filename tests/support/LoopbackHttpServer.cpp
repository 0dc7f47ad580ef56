/*
 * Takes connections on a free local port, gathers what each socket sends until a whole request is
 * there, passes it to the handler and closes the connection after the reply. The bytes of an
 * unfinished request wait per socket in buffers_, from the first readyRead to the last one Serve()
 * needs.
 */
#include "support/LoopbackHttpServer.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  // Port 0 lets the system choose a free port, which BaseUrl() reads back.
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        buffers_.remove(socket);
        socket->deleteLater();
      });
    }
  });
}

QString LoopbackHttpServer::BaseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
}

void LoopbackHttpServer::Serve(QTcpSocket* socket) {
  QByteArray& buffer = buffers_[socket];
  buffer += socket->readAll();
  const qsizetype end = buffer.indexOf("\r\n\r\n");
  if (end < 0) return;
  const QList<QByteArray> lines = buffer.left(end).split('\n');
  Request request;
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  request.path = first.value(1);
  qsizetype length = 0;
  for (const QByteArray& line : lines) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length") length = value.toLongLong();
    if (name == "soapaction") request.soapAction = value;
  }
  // With the blank line at end = 100 and a length of 20 the request is whole at 124 bytes; until
  // then the next readyRead tries again. Without a Content-Length the body is empty.
  if (buffer.size() < end + 4 + length) return;
  request.body = buffer.mid(end + 4, length);
  buffer.clear();
  requests_.push_back(request);
  const Response response = handler_(request);
  QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error") +
                     "\r\nContent-Type: " + response.contentType +
                     "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                     "\r\nConnection: close\r\n\r\n" + response.body;
  socket->write(reply);
  // Qt still sends what waits to be written before it closes the connection.
  socket->disconnectFromHost();
}
