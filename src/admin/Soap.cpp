/*
 * Calls the program's web services over SOAP 1.1 and waits for each answer, so that callers get a
 * plain string back. A call reads the base address from the configuration, fetches the service's
 * WSDL, takes the endpoint, action and parameter names from it, posts an envelope built from them
 * and extracts the result from the reply. Nothing of the description is cached, so a call costs
 * two HTTP requests. A failure at any step gives an empty string, which callers cannot tell from
 * an empty result. Plain downloads go through the same request function and share its timeout.
 */
#include "admin/Soap.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamWriter>

#include "data/ProgramFolder.h"
#include "data/TextHelpers.h"

namespace {

// Handed out by reference so that SetTimeoutMs changes the very value Send reads; there is no
// locking around it.
int& SoapTimeoutMs() {
  static int timeout = 30000;
  return timeout;
}

const QString kSoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kWsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

struct HttpAnswer {
  // Stays 0 when no HTTP status line was received, which is how Send tells a failed connection
  // from an error page.
  int status = 0;
  QByteArray body;
};

// One request, waited for with its own event loop so that callers stay synchronous.
std::optional<HttpAnswer> Send(const QUrl& url, const QByteArray* postBody, const QByteArray& soapAction) {
  // An empty or relative address, such as a WSDL might carry as its endpoint, has neither scheme
  // and ends here.
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
    return std::nullopt;
  }
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  // A server that falls silent makes the reply finish with an error after this time; without it
  // the loop below could wait forever.
  request.setTransferTimeout(SoapTimeoutMs());
  // Redirects are followed, except from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = nullptr;
  if (postBody) {
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // SOAP 1.1 wants the action in quotes; an empty one is sent as a pair of quotes.
    request.setRawHeader("SOAPAction", '"' + soapAction + '"');
    reply = manager.post(request, *postBody);
  } else {
    reply = manager.get(request);
  }
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply already finished would not signal again, and the loop would never quit. User input is
  // held back while waiting, but timers and other events still run, so other code of the program
  // may run inside this call.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  HttpAnswer answer;
  answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  answer.body = reply->readAll();
  // Qt reports a 404 or 500 as an error too, but these carry a status and are returned as answers;
  // callers check for 200 themselves.
  const bool failed = reply->error() != QNetworkReply::NoError && answer.status == 0;
  reply->deleteLater();
  if (failed) return std::nullopt;
  return answer;
}

// What a call needs from the service description.
struct Operation {
  QString endpoint;
  QString nameSpace;
  QString soapAction;
  QStringList parameters;
};

// Compares the name without its prefix and ignores the namespace. A missing child gives a null
// element, whose own search is again null, so calls can be nested without checks between them.
QDomElement FirstChild(const QDomElement& parent, const QString& localName) {
  for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (e.localName() == localName) return e;
  }
  return {};
}

std::optional<Operation> ReadWsdl(const QByteArray& wsdl, const QString& operation) {
  QDomDocument document;
  // Namespace processing must be on: without it localName() is empty and the searches by namespace
  // below find nothing.
  if (!document.setContent(wsdl, true)) return std::nullopt;
  const QDomElement root = document.documentElement();
  Operation op;
  op.nameSpace = root.attribute(QStringLiteral("targetNamespace"));
  // Parameters: the sequence of the operation's request element (document/literal).
  const QDomNodeList schemas = root.elementsByTagNameNS(QStringLiteral("http://www.w3.org/2001/XMLSchema"),
                                                        QStringLiteral("schema"));
  for (int s = 0; s < schemas.count(); ++s) {
    const QDomElement schema = schemas.at(s).toElement();
    for (QDomElement e = schema.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      if (e.localName() != QLatin1String("element") || e.attribute(QStringLiteral("name")) != operation) continue;
      // The schema that declares the request element overrides the namespace taken from the root.
      if (schema.hasAttribute(QStringLiteral("targetNamespace"))) {
        op.nameSpace = schema.attribute(QStringLiteral("targetNamespace"));
      }
      const QDomElement sequence = FirstChild(FirstChild(e, QStringLiteral("complexType")), QStringLiteral("sequence"));
      for (QDomElement p = sequence.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
        if (p.localName() == QLatin1String("element")) op.parameters << p.attribute(QStringLiteral("name"));
      }
    }
  }
  // The SOAP 1.1 binding gives the action; its port gives the address.
  const QDomNodeList operations = root.elementsByTagNameNS(kWsdlSoapNs, QStringLiteral("operation"));
  for (int i = 0; i < operations.count(); ++i) {
    const QDomElement soapOp = operations.at(i).toElement();
    // The SOAP element has no name of its own; the binding's operation around it carries the name.
    if (soapOp.parentNode().toElement().attribute(QStringLiteral("name")) == operation) {
      op.soapAction = soapOp.attribute(QStringLiteral("soapAction"));
      break;
    }
  }
  const QDomNodeList addresses = root.elementsByTagNameNS(kWsdlSoapNs, QStringLiteral("address"));
  if (addresses.isEmpty()) return std::nullopt;
  // The first SOAP 1.1 address in the document is used; SOAP 1.2 ports lie in another namespace
  // and are not found.
  op.endpoint = addresses.at(0).toElement().attribute(QStringLiteral("location"));
  if (op.endpoint.isEmpty()) return std::nullopt;
  return op;
}

// With two parameters described and three arguments given, the third is sent as arg2; parameters
// beyond the arguments are left out.
QByteArray Envelope(const QString& operation, const Operation& op, const QStringList& arguments) {
  QByteArray xml;
  QXmlStreamWriter writer(&xml);
  writer.writeStartDocument();
  writer.writeNamespace(kSoapEnvelopeNs, QStringLiteral("soap"));
  writer.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Envelope"));
  writer.writeStartElement(kSoapEnvelopeNs, QStringLiteral("Body"));
  // Declared on the Body element still open, so the operation and its parameters are written
  // without a prefix.
  writer.writeDefaultNamespace(op.nameSpace);
  writer.writeStartElement(op.nameSpace, operation);
  for (int i = 0; i < arguments.size(); ++i) {
    // Arguments go by position; a service that names fewer parameters gets arg<n> for the rest.
    const QString name = i < op.parameters.size() ? op.parameters.at(i) : QStringLiteral("arg%1").arg(i);
    writer.writeTextElement(op.nameSpace, name, arguments.at(i));
  }
  // Also closes the operation, Body and Envelope elements still open.
  writer.writeEndDocument();
  return xml;
}

// No value means malformed XML, a Fault or no matching response element; a response without a
// child is a success with empty text.
std::optional<QString> ReadReply(const QByteArray& xml, const QString& operation) {
  QDomDocument document;
  if (!document.setContent(xml, true)) return std::nullopt;
  const QDomElement body = FirstChild(document.documentElement(), QStringLiteral("Body"));
  if (body.isNull() || !FirstChild(body, QStringLiteral("Fault")).isNull()) return std::nullopt;
  const QDomElement response = FirstChild(body, operation + QStringLiteral("Response"));
  if (response.isNull()) return std::nullopt;
  const QDomElement result = response.firstChildElement();
  return result.isNull() ? QString() : result.text();
}

}  // namespace

namespace ModSoap {

// Only the first line counts. Service names are appended to it directly, so it must bring its own
// closing slash.
QString GetServiceBase() {
  QFile file(ProgramFolder::DbFolder() + QStringLiteral("/Config/config.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
  return QString::fromUtf8(file.readLine()).trimmed();
}

// Zero or less restores 30000. The limit applies to each request separately, not to a whole call.
void SetTimeoutMs(int milliseconds) { SoapTimeoutMs() = milliseconds > 0 ? milliseconds : 30000; }

QString CallOperation(const QString& service, const QString& operation, const QStringList& arguments) {
  const QString base = GetServiceBase();
  if (base.isEmpty()) return QString();
  const auto wsdl = Send(QUrl(base + service + QStringLiteral(".asmx?WSDL")), nullptr, {});
  if (!wsdl || wsdl->status != 200) return QString();
  const auto op = ReadWsdl(wsdl->body, operation);
  if (!op) return QString();
  const QByteArray request = Envelope(operation, *op, arguments);
  // The post goes to the address the WSDL names, which need not lie under the configured base.
  const auto answer = Send(QUrl(op->endpoint), &request, op->soapAction.toUtf8());
  if (!answer || answer->status != 200) return QString();
  return ReadReply(answer->body, operation).value_or(QString());
}

QString GetIndustryTemplateUrl(const QString& industry) {
  return CallOperation(QStringLiteral("WebTemplateManager"), QStringLiteral("IndustryTempOut"), {industry});
}

QString GetAdminIP(const QString& passport) {
  return CallOperation(QStringLiteral("GetAdminIP"), QStringLiteral("GetIP"), {passport});
}

QString GetSelfLandingUrl(const QString& passport) {
  return CallOperation(QStringLiteral("SelfLanding"), QStringLiteral("Landing"), {passport});
}

QString GetFaqUrl() { return CallOperation(QStringLiteral("DepoFAQList"), QStringLiteral("ShowFAQ"), {}); }

// The order of the list is the order of the service's parameters, since arguments are matched by
// position.
QString SubmitAccountInfo(const QString& passport, const QString& system, const QString& wrapName,
                          const QString& billType, const QString& currency, const QString& startDate) {
  QStringList arguments;
  for (const QString& value : {passport, system, wrapName, billType, currency, startDate}) {
    arguments << ModCommon::EncodeUri(value);
  }
  return CallOperation(QStringLiteral("SurrogateInfo"), QStringLiteral("SubmitAccountInfo"), arguments);
}

// The count goes last, so twelve texts put it thirteenth; a list of another length would shift it
// to another parameter.
QString SubmitAccountStat(const QStringList& twelveTexts, int billCount) {
  QStringList arguments;
  for (const QString& value : twelveTexts) arguments << ModCommon::EncodeUri(value);
  arguments << ModCommon::EncodeUri(QString::number(billCount));
  return CallOperation(QStringLiteral("SurrogateInfo"), QStringLiteral("SubmitAccountStat"), arguments);
}

QString QuerySystemUpdate(const QString& version, const QString& passport) {
  return CallOperation(QStringLiteral("softupdate"), QStringLiteral("SystemUpdate"), {version, passport});
}

}  // namespace ModSoap

namespace ModServer {

QString Utf8ToText(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// Accepts a file URL, a path starting with a slash, or an http(s) address. A drive path such as
// C:/x parses as scheme "c" and gives no value. Unlike the SOAP calls, an empty document and a
// failure stay distinct here.
std::optional<QString> HttpGetText(const QString& url) {
  const QUrl address(url);
  if (address.isLocalFile() || (address.scheme().isEmpty() && url.startsWith(QLatin1Char('/')))) {
    QFile file(address.isLocalFile() ? address.toLocalFile() : url);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return Utf8ToText(file.readAll());
  }
  const auto answer = Send(address, nullptr, {});
  if (!answer || answer->status != 200) return std::nullopt;
  return Utf8ToText(answer->body);
}

}  // namespace ModServer
