/*
 * Locates the help file and fetches it by a blocking download that still lets the program process
 * events. Callers can pass DownloadUrl's result straight on, since Download rejects an empty
 * address.
 */
#include "app/HelpDownload.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include "admin/Soap.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"

namespace ModHelp {

QString HelpFilePath() { return ProgramFolder::Path() + QStringLiteral("/WPLHelp.chm"); }

QString DownloadUrl() {
  const QString base = ModSoap::GetServiceBase();
  if (base.isEmpty()) return {};
  return base + QStringLiteral("WPLHelp.chm");
}

bool Download(const QString& url, const QString& target, int timeoutMs) {
  const QUrl address(url);
  if (url.isEmpty() || !address.isValid()) return false;
  QNetworkAccessManager network;
  QNetworkRequest request(address);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = network.get(request);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(timeoutMs);
  loop.exec();
  // On a timeout the reply is still running; aborting it sets an error, so the partial data is
  // dropped below. The limit covers the whole transfer.
  if (!reply->isFinished()) reply->abort();
  const bool ok = reply->error() == QNetworkReply::NoError;
  const QByteArray bytes = ok ? reply->readAll() : QByteArray();
  reply->deleteLater();
  if (!ok || bytes.isEmpty()) return false;
  QSaveFile file(target);
  // Leaving without the commit makes QSaveFile discard what was written, so an existing target
  // stays as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
  return ModCommon::CommitWhole(file);
}

}  // namespace ModHelp
