#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests of the web-service client. It answers from the
// test's handler while the client waits in its own event loop, and records every request.
class LoopbackHttpServer : public QObject {
 public:
  struct Request {
    QByteArray method;
    QByteArray path;
    QByteArray soapAction;
    QByteArray body;
  };
  struct Response {
    int status = 200;
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray body;
  };
  using Handler = std::function<Response(const Request&)>;

  explicit LoopbackHttpServer(Handler handler);
  // "http://127.0.0.1:<port>/"
  QString BaseUrl() const;
  const std::vector<Request>& Requests() const { return requests_; }

 private:
  void Serve(QTcpSocket* socket);

  Handler handler_;
  std::vector<Request> requests_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  // Last, so that it goes first: its sockets, still open when a test ends, tell of their
  // disconnection while the buffers they touch are still there.
  QTcpServer server_;
};
