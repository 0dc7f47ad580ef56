#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The maker's web services: SOAP 1.1 over HTTP, each described by a WSDL document at
// <base address><service>.asmx?WSDL, the base address being the first line of
// <p>/DB/Config/config.txt. Every wrapper answers the reply text, or "" when anything failed:
// no base address, no answer, a fault. Nothing is cached between calls.
namespace ModSoap {

// The first line of config.txt, trimmed; "" when the file is missing or empty. An empty base
// address means the program works offline.
QString GetServiceBase();
// How long one request may take before it counts as failed.
void SetTimeoutMs(int milliseconds);

// One operation of one service, the arguments passed by position as texts.
QString CallOperation(const QString& service, const QString& operation, const QStringList& arguments);

QString GetIndustryTemplateUrl(const QString& industry);
QString GetAdminIP(const QString& passport);
QString GetSelfLandingUrl(const QString& passport);
QString GetFaqUrl();
QString SubmitAccountInfo(const QString& passport, const QString& system, const QString& wrapName,
                          const QString& billType, const QString& currency, const QString& startDate);
QString SubmitAccountStat(const QStringList& twelveTexts, int billCount);
QString QuerySystemUpdate(const QString& version, const QString& passport);

}  // namespace ModSoap

namespace ModServer {

// Fetches a document over HTTP (or from a local file given as a path or file: URL) and decodes
// it as UTF-8. Nothing on any failure.
std::optional<QString> HttpGetText(const QString& url);
QString Utf8ToText(const QByteArray& bytes);

}  // namespace ModServer
