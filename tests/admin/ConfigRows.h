#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "admin/Config.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "support/EnvironmentOverride.h"
#include "support/LoopbackHttpServer.h"

// What the settings tests share: the stored row read and written behind the module's back, a
// management end's database made in a folder, a desktop runtime folder of the test's own, and
// the GetAdminIP service on the loopback.
namespace ConfigRows {

inline void Exec(const QString& sql, const DbParams& params = {}) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  ASSERT_GE(Database::ExecuteTemplate(sql, *config, params), 0) << sql.toStdString();
}

// "<mode>|<address>" of every row, in order; the mode as stored (1 standalone, 0 connected).
inline QStringList Rows() {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return {QStringLiteral("no configuration database")};
  const auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT CFG_IsSingle||'|'||CFG_ServerPath FROM TBL_Config ORDER BY rowid"), *config);
  QStringList out;
  if (!rows) return {QStringLiteral("no TBL_Config")};
  for (int row = 0; row < rows->RecordCount(); ++row) out << rows->Value(row, 0).ToString();
  return out;
}

inline void Store(bool single, const QString& address) {
  Exec(QStringLiteral("UPDATE TBL_Config SET CFG_IsSingle=?, CFG_ServerPath=?"), {single, address});
}

// Every later change of the row fails, as a locked or damaged database would make it.
inline void RefuseUpdates() {
  Exec(QStringLiteral("CREATE TRIGGER refuse_config BEFORE UPDATE ON TBL_Config "
                      "BEGIN SELECT RAISE(ABORT, 'settings are locked'); END"));
}

// A database with one table at the path, its folders made.
inline void MakeDatabase(const QString& path) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  {
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  DbConnection db;
  ASSERT_TRUE(db.Open(path, true)) << db.LastError().toStdString();
  ASSERT_GE(db.Execute(QStringLiteral("CREATE TABLE TBL_Income_Basic (IB_Id INTEGER PRIMARY KEY)")), 0);
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// XDG_RUNTIME_DIR points into a temporary folder while it lives, where the desktop would mount
// the shares it connects to.
class RuntimeFolder {
 public:
  QString Path() const { return dir_.path(); }
  // Where the desktop mounts the share "db" of that computer.
  QString Share(const QString& server) const {
    return dir_.path() + QStringLiteral("/gvfs/smb-share:server=") + server + QStringLiteral(",share=db");
  }

 private:
  QTemporaryDir dir_;
  EnvironmentOverride runtime_{"XDG_RUNTIME_DIR", dir_.path()};
};

// GetAdminIP.GetIP answering the given text; it records the passports it was asked with.
class AdminIpService {
 public:
  explicit AdminIpService(QString reply)
      : reply_(std::move(reply)), http_([this](const LoopbackHttpServer::Request& r) { return Answer(r); }) {}
  QString BaseUrl() const { return http_.BaseUrl(); }
  int Calls() const { return calls_; }
  const QByteArray& LastBody() const { return lastBody_; }

 private:
  LoopbackHttpServer::Response Answer(const LoopbackHttpServer::Request& r) {
    LoopbackHttpServer::Response answer;
    if (r.path.endsWith("?WSDL")) {
      answer.body = QStringLiteral(
                        "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/' "
                        "xmlns:soap='http://schemas.xmlsoap.org/wsdl/soap/' xmlns:s='http://www.w3.org/2001/XMLSchema' "
                        "targetNamespace='http://tempuri.org/'><types><s:schema targetNamespace='http://tempuri.org/'>"
                        "<s:element name='GetIP'><s:complexType><s:sequence>"
                        "<s:element name='passport' type='s:string'/></s:sequence></s:complexType></s:element>"
                        "</s:schema></types><binding name='B'><soap:binding/><operation name='GetIP'>"
                        "<soap:operation soapAction='http://tempuri.org/GetIP'/></operation></binding>"
                        "<service name='GetAdminIP'><port name='P' binding='B'><soap:address location='%1"
                        "GetAdminIP.asmx'/></port></service></definitions>")
                        .arg(http_.BaseUrl())
                        .toUtf8();
    } else {
      ++calls_;
      lastBody_ = r.body;
      answer.body = QStringLiteral(
                        "<?xml version='1.0' encoding='utf-8'?><soap:Envelope "
                        "xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'><soap:Body>"
                        "<GetIPResponse xmlns='http://tempuri.org/'><GetIPResult>%1</GetIPResult></GetIPResponse>"
                        "</soap:Body></soap:Envelope>")
                        .arg(reply_.toHtmlEscaped())
                        .toUtf8();
    }
    return answer;
  }

  QString reply_;
  int calls_ = 0;
  QByteArray lastBody_;
  LoopbackHttpServer http_;
};

// Names the service's base address in config.txt.
inline void ConfigureService(const QString& base) {
  WriteFile(ProgramFolder::DbFolder() + QStringLiteral("/Config/config.txt"), (base + QStringLiteral("\n")).toUtf8());
}

}  // namespace ConfigRows
