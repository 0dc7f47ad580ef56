/*
 * Answers the client from a single handler, which tries the service description paths first, then
 * the SOAP action of a POST, then the documents a test has stored. Each description names this
 * same server as the service's location, so the call a client makes after reading it comes back to
 * the handler. The reply text and the documents are looked up at the time of each request, so a
 * test can change them between two requests. The requests the server has recorded are what the
 * counting methods work from.
 */
#pragma once

// The maker's web services as the online upgrade meets them, on a loopback server: the template
// address, the update query, the statistics submission and plain documents by path.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>

#include "support/LoopbackHttpServer.h"

namespace UpgradeTesting {

// The base must end in a slash, since the service name follows it directly: softupdate becomes
// softupdate.asmx under the base. All four values are filled in by one arg call, so a percent sign
// inside a value is not taken for a placeholder. They go in unescaped and must hold no markup
// characters.
inline QByteArray Wsdl(const QString& base, const QString& service, const QString& operation, const QStringList& params) {
  QString elements;
  for (const QString& p : params) elements += QStringLiteral("<s:element name='%1' type='s:string'/>").arg(p);
  return QStringLiteral(
             "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/' xmlns:soap='http://schemas.xmlsoap.org/wsdl/soap/' "
             "xmlns:s='http://www.w3.org/2001/XMLSchema' targetNamespace='http://tempuri.org/'><types>"
             "<s:schema targetNamespace='http://tempuri.org/'><s:element name='%3'><s:complexType><s:sequence>%4"
             "</s:sequence></s:complexType></s:element></s:schema></types><binding name='B'><soap:binding/>"
             "<operation name='%3'><soap:operation soapAction='http://tempuri.org/%3'/></operation></binding>"
             "<service name='%2'><port name='P' binding='B'><soap:address location='%1%2.asmx'/></port></service>"
             "</definitions>")
      .arg(base, service, operation, elements)
      .toUtf8();
}

// The result is escaped, so an ampersand or angle bracket in it arrives as text. For SystemUpdate
// the body holds SystemUpdateResponse with SystemUpdateResult inside it.
inline QByteArray SoapReply(const QString& operation, const QString& result) {
  return QStringLiteral(
             "<?xml version='1.0' encoding='utf-8'?><soap:Envelope xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'>"
             "<soap:Body><%1Response xmlns='http://tempuri.org/'><%1Result>%2</%1Result></%1Response></soap:Body>"
             "</soap:Envelope>")
      .arg(operation, result.toHtmlEscaped())
      .toUtf8();
}

// A path without a document answers 404.
class UpgradeService {
 public:
  // The handler keeps a pointer to this object, so the object must stay where it was built for as
  // long as the server runs.
  UpgradeService()
      : http_([this](const LoopbackHttpServer::Request& r) {
          LoopbackHttpServer::Response answer;
          // Runs before the answer is chosen, so the hook can still change the reply or the
          // documents for this very request.
          if (onRequest) onRequest(r);
          if (r.path == "/softupdate.asmx?WSDL") {
            answer.body = Wsdl(http_.BaseUrl(), QStringLiteral("softupdate"), QStringLiteral("SystemUpdate"),
                               {QStringLiteral("version"), QStringLiteral("passport")});
          } else if (r.path == "/WebTemplateManager.asmx?WSDL") {
            answer.body = Wsdl(http_.BaseUrl(), QStringLiteral("WebTemplateManager"), QStringLiteral("IndustryTempOut"),
                               {QStringLiteral("industry")});
          } else if (r.path == "/SurrogateInfo.asmx?WSDL") {
            QStringList params;
            // Gives the names arg0 to arg12, in that order.
            for (int i = 0; i < 13; ++i) params << QStringLiteral("arg%1").arg(i);
            answer.body = Wsdl(http_.BaseUrl(), QStringLiteral("SurrogateInfo"), QStringLiteral("SubmitAccountStat"), params);
          } else if (r.method == "POST" && r.soapAction.contains("SubmitAccountStat")) {
            answer.body = SoapReply(QStringLiteral("SubmitAccountStat"), QStringLiteral("000"));
          } else if (r.method == "POST" && r.soapAction.contains("SystemUpdate")) {
            answer.body = SoapReply(QStringLiteral("SystemUpdate"), queryReply);
          } else if (r.method == "POST" && r.soapAction.contains("IndustryTempOut")) {
            // The address leads back to this server, but no branch here serves that path: a test
            // must store a document under /templates/04.xml, or the fetch gets 404.
            answer.body = SoapReply(QStringLiteral("IndustryTempOut"), BaseUrl() + QStringLiteral("templates/04.xml"));
          } else if (const auto it = documents.find(r.path); it != documents.end()) {
            // Reached only when no branch above matched, so a document stored under one of the
            // description paths is never served. The method is not checked here.
            answer.contentType = "application/octet-stream";
            answer.body = it->second;
          } else {
            answer.status = 404;
          }
          return answer;
        }) {}

  QString BaseUrl() const { return http_.BaseUrl(); }
  // Paths keep their query part, as in /softupdate.asmx?WSDL.
  QStringList Paths() const {
    QStringList paths;
    for (const auto& r : http_.Requests()) paths << QString::fromUtf8(r.path);
    return paths;
  }
  // Requests whose SOAP action names the operation.
  int Calls(const char* operation) const {
    // Matches by substring and looks at the action alone, so fetching a description by its path
    // adds nothing unless that request names the operation in an action too.
    return static_cast<int>(std::count_if(http_.Requests().begin(), http_.Requests().end(),
                                          [operation](const auto& r) { return r.soapAction.contains(operation); }));
  }
  int Queries() const { return Calls("SystemUpdate"); }
  const std::vector<LoopbackHttpServer::Request>& Requests() const { return http_.Requests(); }
  // Offers the list at /list.txt with a query reply of "000".
  void OfferList(const QByteArray& list) {
    // The code and the address are joined without a separator. The base already ends in a slash,
    // so list.txt has none here, while the document's key below needs one.
    queryReply = QStringLiteral("000") + BaseUrl() + QStringLiteral("list.txt");
    documents["/list.txt"] = list;
  }
  // A list for version `version` under <base>files, with the given lines after it.
  QByteArray ListOf(const QString& version, const QStringList& lines) const {
    // The address comes first, then the version, then the lines, with CR LF between them and none
    // at the end. The text is only built here; OfferList is what serves it.
    return (QStringList{BaseUrl() + QStringLiteral("files"), version} + lines).join(QStringLiteral("\r\n")).toUtf8();
  }

  // The whole result text of the update query, code included, unescaped: SoapReply does the
  // escaping.
  QString queryReply;
  // Keyed by the request path exactly as received, with its leading slash and any query part.
  std::map<QByteArray, QByteArray> documents;
  std::function<void(const LoopbackHttpServer::Request&)> onRequest;

 private:
  // Declared last so that the members its handler reads are built before the server and destroyed
  // after it.
  LoopbackHttpServer http_;
};

// Bytes no text decoding survives: a NUL, bytes that are not UTF-8, a CR LF.
inline const QByteArray kBinary("\x00\x01\xff\xfe\r\n\x80upgrade", 15);

}  // namespace UpgradeTesting
