/*
 * Turns the definitions of the open set into XML, and XML back into table rows. Export reads all
 * definitions and the accounts their rows use into records before it opens the target, then
 * streams the records out. Import parses both kinds of element into the same records first,
 * inserts the accounts next, and then stores each definition with its rows as one batch on the
 * caller's connection. The industry code lives in one process-wide string that export sets and
 * Industry() reads.
 */
#include "entry/Document.h"

#include <QDomDocument>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <limits>
#include <optional>
#include <vector>

#include "assets/CommonKind.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/KeptFiles.h"
#include "data/ModLog.h"

namespace ModDocument {
namespace {

// A function-local static, built on first use and handed out by reference so that export can
// assign to it. It is an empty string until the first export.
QString& IndustryStore() {
  static QString industry;
  return industry;
}

// One `def` element, or one row of TBL_ServiceAccount. An import requires the id to be present but
// does not store it: the insert names no ID column.
struct DefRecord {
  QString id;
  QString accCode;
  int direct = 0;
  int isDisp = 0;
  QString prefixDes;
  QString suffixDes;
};

// One `definition` element with its children. The id read from a document is not stored;
// InsertDefinitions gives the definition a new number and files its rows under that.
struct DefinitionRecord {
  QString id;
  QString content;
  int kind = 0;
  QString busType;
  QString remark;
  std::vector<DefRecord> rows;
};

// A 16-bit whole number as the document spells it; nothing when it is not one.
std::optional<int> SmallInt(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // "40000" parses as an int and is still turned down here, because only -32768 to 32767 pass.
  if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max()) {
    return std::nullopt;
  }
  return value;
}

std::optional<DefRecord> ReadDefElement(const QDomNode& node) {
  const QDomElement e = node.toElement();
  if (e.isNull()) return std::nullopt;  // a comment or text where a row belongs
  // Only presence is tested, so an empty PrefixDes passes. An empty Direct or IsDisp gets past
  // this loop but fails as a number below.
  for (const char* name : {"ID", "AccCode", "Direct", "IsDisp", "PrefixDes", "SuffixDes"}) {
    if (!e.hasAttribute(QLatin1String(name))) return std::nullopt;
  }
  const auto direct = SmallInt(e.attribute(QStringLiteral("Direct")));
  const auto isDisp = SmallInt(e.attribute(QStringLiteral("IsDisp")));
  if (!direct || !isDisp) return std::nullopt;
  return DefRecord{e.attribute(QStringLiteral("ID")),        e.attribute(QStringLiteral("AccCode")), *direct, *isDisp,
                   e.attribute(QStringLiteral("PrefixDes")), e.attribute(QStringLiteral("SuffixDes"))};
}

// One bad child or number gives nothing for the whole document rather than a shorter list, which
// is what lets ImportDefinitions stop before its first write.
std::optional<std::vector<DefinitionRecord>> ReadDefinitionElements(const QDomDocument& document) {
  std::vector<DefinitionRecord> definitions;
  const QDomNodeList elements = document.elementsByTagName(QStringLiteral("definition"));
  for (int i = 0; i < elements.count(); ++i) {
    const QDomElement e = elements.at(i).toElement();
    DefinitionRecord definition;
    definition.id = e.attribute(QStringLiteral("ID"));
    definition.content = e.attribute(QStringLiteral("Content"));
    // A missing Kind is accepted and leaves 0; a Kind that is present must be a valid number.
    if (e.hasAttribute(QStringLiteral("Kind"))) {
      const auto kind = SmallInt(e.attribute(QStringLiteral("Kind")));
      if (!kind) return std::nullopt;
      definition.kind = *kind;
    }
    // A missing attribute reads as an empty string, and an empty BusType is what later marks the
    // definition as untyped.
    definition.busType = e.attribute(QStringLiteral("BusType"));
    definition.remark = e.attribute(QStringLiteral("Remark"));
    for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling()) {
      const auto row = ReadDefElement(child);
      if (!row) return std::nullopt;
      definition.rows.push_back(*row);
    }
    definitions.push_back(definition);
  }
  return definitions;
}

// Each account is a statement of its own. A failure ends the loop, and nothing here undoes the
// accounts inserted before it. ACC_FixedAccount is the literal 1, so a Fixed attribute in the
// document has no influence.
bool InsertAccounts(const std::vector<AccountRecord>& accounts, DbConnection& connection) {
  for (const AccountRecord& a : accounts) {
    // A code the file already holds keeps its row; any other refusal is a failure of the import.
    if (Database::ExecuteTemplate(QStringLiteral("insert or ignore into tbl_account (ACC_Code,ACC_Name,ACC_JC,"
                                                 "ACC_Type,ACC_JD,ACC_FixedAccount) values(?,?,?,?,?,1)"),
                                  connection,
                                  {DbValue(a.code), DbValue(a.name), DbValue(a.level), DbValue(a.type),
                                   DbValue(a.side)}) < 0) {
      return false;
    }
  }
  return true;
}

// Nothing means the query failed. It is kept apart from false so that InsertDefinitions does not
// take an error for absent content and store the definition again.
std::optional<bool> ContentExists(const QString& content, DbConnection& connection) {
  const auto rows = Database::GetTemplateRecordSet(QStringLiteral("select count(*) from TBL_Service where SVC_Content=?"),
                                                   connection, {DbValue(content.trimmed())});
  if (!rows || rows->RecordCount() == 0) return std::nullopt;
  return rows->Value(0, 0).ToInt64() > 0;
}

// The next number: the largest number made of digits only, plus one, with at least four digits.
// Numbers typed in the definition editor may be any text; those are not counted.
std::optional<QString> NextServiceId(DbConnection& connection) {
  const auto rows = Database::GetTemplateRecordSet(QStringLiteral("select SVC_ID from TBL_Service"), connection);
  if (!rows) return std::nullopt;
  qint64 largest = 0;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const QString id = rows->Value(r, 0).ToString().trimmed();
    // Eighteen digits fit a qint64, whose largest value has nineteen, so neither the conversion
    // nor the plus one below can overflow. Longer numbers are passed over like text.
    bool digits = !id.isEmpty() && id.size() <= 18;
    // The range is spelled out because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : id) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) largest = std::max(largest, id.toLongLong());
  }
  // Padded with zeros to four places: 0007, 12 and A9 give 0013, an empty table gives 0001, and
  // 9999 is followed by 10000.
  return QStringLiteral("%1").arg(largest + 1, 4, 10, QLatin1Char('0'));
}

// Content and next number are looked up afresh on each turn, so definitions stored earlier in the
// loop count for the later ones. Of two elements with the content "Rent", the second is skipped
// once the first is stored. A failed lookup ends the import with false, while a failed batch is
// only logged and the loop goes on.
bool InsertDefinitions(const std::vector<DefinitionRecord>& definitions, DbConnection& connection, Untyped untyped) {
  for (const DefinitionRecord& definition : definitions) {
    const auto exists = ContentExists(definition.content, connection);
    if (!exists) return false;
    if (*exists || (definition.busType.isEmpty() && untyped == Untyped::Skip)) continue;
    const auto number = NextServiceId(connection);
    if (!number) return false;
    // The definition and its rows share one batch. The new number goes into SVC_ID and into SVA_ID
    // of each row, which is the link between the two tables.
    std::vector<DbStatement> batch;
    batch.emplace_back(QStringLiteral("INSERT INTO TBL_Service(SVC_ID,SVC_Content,SVC_BillType,SVC_BusType,SVC_Remark) "
                                      "VALUES(?,?,?,?,?)"),
                       DbParams{DbValue(*number), DbValue(definition.content), DbValue(definition.kind),
                                // Without a type it has none, as one made in the editor.
                                definition.busType.isEmpty() ? DbValue::Null() : DbValue(definition.busType),
                                DbValue(definition.remark)});
    for (const DefRecord& row : definition.rows) {
      batch.emplace_back(QStringLiteral("INSERT INTO TBL_ServiceAccount(SVA_AccCode,SVA_AccJD,SVA_IsDisplay,"
                                        "SVA_FrontDes,SVA_AfterDes,SVA_ID) VALUES(?,?,?,?,?,?)"),
                         DbParams{DbValue(row.accCode), DbValue(row.direct), DbValue(row.isDisp),
                                  DbValue(row.prefixDes), DbValue(row.suffixDes), DbValue(*number)});
    }
    // A definition the file refuses is left out, and the log says which; the others still come in.
    if (!Database::ExecuteBatchOn(batch, connection)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModDocument.ImportDefinitions"),
                                              Database::LastError() + QStringLiteral("   ") + definition.content));
    }
  }
  return true;
}

// --- export

std::optional<std::vector<DefinitionRecord>> ReadDefinitions() {
  const auto header = Database::GetRecordset(
      QStringLiteral("SELECT SVC_ID,SVC_Content,SVC_BillType,SVC_BusType,SVC_Remark From TBL_Service order by SVC_ID"));
  if (!header) return std::nullopt;
  std::vector<DefinitionRecord> definitions;
  for (int r = 0; r < header->RecordCount(); ++r) {
    DefinitionRecord definition;
    definition.id = header->Value(r, 0).ToString();
    definition.content = header->Value(r, 1).ToString();
    definition.kind = header->Value(r, 2).ToInt();
    definition.busType = header->Value(r, 3).ToString();
    definition.remark = header->Value(r, 4).ToString();
    // One more query for each definition, matched by its number. A failure here discards what was
    // collected so far, so an export cannot write a set with rows missing.
    const auto rows = Database::GetRecordset(
        QStringLiteral("SELECT ID,SVA_AccCode,SVA_AccJD,SVA_IsDisplay,SVA_FrontDes,SVA_AfterDes "
                       "FROM tbl_ServiceAccount WHERE SVA_ID = ? order by ID"),
        {DbValue(definition.id)});
    if (!rows) return std::nullopt;
    for (int i = 0; i < rows->RecordCount(); ++i) {
      definition.rows.push_back({rows->Value(i, 0).ToString(), rows->Value(i, 1).ToString(), rows->Value(i, 2).ToInt(),
                                 rows->Value(i, 3).ToInt(), rows->Value(i, 4).ToString(), rows->Value(i, 5).ToString()});
    }
    definitions.push_back(definition);
  }
  return definitions;
}

// Takes just the accounts that some definition row names. The parent of such an account comes
// along only when a row names it too.
std::optional<std::vector<AccountRecord>> GetUsedAccounts() {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code,ACC_Name,ACC_JC,ACC_Type,ACC_JD FROM TBL_Account WHERE ACC_Code IN "
                     "(SELECT distinct SVA_AccCode FROM TBL_ServiceAccount) order by ACC_Code"));
  if (!rows) return std::nullopt;
  std::vector<AccountRecord> accounts;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    accounts.push_back({rows->Value(r, 0).ToString(), rows->Value(r, 1).ToString(), rows->Value(r, 2).ToString(),
                        rows->Value(r, 3).ToString(), rows->Value(r, 4).ToString()});
  }
  return accounts;
}

}  // namespace

QString Industry() { return IndustryStore(); }

bool ExportDefinitions(const QString& path, QString* refusal) {
  // An empty answer from RefusalFor means the path may be written. This is asked before the set is
  // read or the file opened.
  if (const QString refused = KeptFiles::RefusalFor(path); !refused.isEmpty()) {
    if (refusal) *refusal = refused;
    return false;
  }
  // Set before the reads, so Industry() reports the new code even when the export then fails.
  IndustryStore() = ModCommonKind::GetWrapIndustryValue();
  const auto definitions = ReadDefinitions();
  const auto accounts = GetUsedAccounts();
  if (!definitions || !accounts) return false;

  // QSaveFile collects the output in a temporary file and replaces the target on commit, so
  // leaving early keeps an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QXmlStreamWriter xml(&file);
  xml.writeStartElement(QStringLiteral("definitions"));
  for (const AccountRecord& a : *accounts) {
    xml.writeStartElement(QStringLiteral("account"));
    xml.writeAttribute(QStringLiteral("Code"), a.code);
    xml.writeAttribute(QStringLiteral("Name"), a.name);
    xml.writeAttribute(QStringLiteral("JC"), a.level);
    xml.writeAttribute(QStringLiteral("Type"), a.type);
    xml.writeAttribute(QStringLiteral("JD"), a.side);
    // A constant that matches the 1 InsertAccounts stores; ReadAccountElements does not ask for
    // it.
    xml.writeAttribute(QStringLiteral("Fixed"), QStringLiteral("1"));
    xml.writeEndElement();
  }
  for (const DefinitionRecord& d : *definitions) {
    xml.writeStartElement(QStringLiteral("definition"));
    xml.writeAttribute(QStringLiteral("ID"), d.id);
    xml.writeAttribute(QStringLiteral("Content"), d.content);
    xml.writeAttribute(QStringLiteral("Kind"), QString::number(d.kind));
    xml.writeAttribute(QStringLiteral("Industry"), IndustryStore());
    // Type and note travel too, so that a file this program wrote brings its definitions back.
    if (!d.busType.isEmpty()) xml.writeAttribute(QStringLiteral("BusType"), d.busType);
    if (!d.remark.isEmpty()) xml.writeAttribute(QStringLiteral("Remark"), d.remark);
    for (const DefRecord& row : d.rows) {
      xml.writeStartElement(QStringLiteral("def"));
      xml.writeAttribute(QStringLiteral("ID"), row.id);
      xml.writeAttribute(QStringLiteral("AccCode"), row.accCode);
      xml.writeAttribute(QStringLiteral("Direct"), QString::number(row.direct));
      xml.writeAttribute(QStringLiteral("IsDisp"), QString::number(row.isDisp));
      xml.writeAttribute(QStringLiteral("PrefixDes"), row.prefixDes);
      xml.writeAttribute(QStringLiteral("SuffixDes"), row.suffixDes);
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();
  // The writer's error state is tested first, so a failed write is never committed.
  return !xml.hasError() && ModCommon::CommitWhole(file);
}

QDomDocument LoadXmlText(const QString& text) {
  QDomDocument document;
  if (!document.setContent(text)) return QDomDocument();
  return document;
}

std::optional<std::vector<AccountRecord>> ReadAccountElements(const QDomDocument& document) {
  std::vector<AccountRecord> accounts;
  // The search covers the whole tree, so accounts are found at any depth and may stand before or
  // after the definitions.
  const QDomNodeList elements = document.elementsByTagName(QStringLiteral("account"));
  for (int i = 0; i < elements.count(); ++i) {
    const QDomElement e = elements.at(i).toElement();
    for (const char* name : {"Code", "Name", "JC", "Type", "JD"}) {
      if (!e.hasAttribute(QLatin1String(name))) return std::nullopt;
    }
    accounts.push_back({e.attribute(QStringLiteral("Code")), e.attribute(QStringLiteral("Name")),
                        e.attribute(QStringLiteral("JC")), e.attribute(QStringLiteral("Type")),
                        e.attribute(QStringLiteral("JD"))});
  }
  return accounts;
}

bool ImportDefinitions(const QDomDocument& document, DbConnection& connection, Untyped untyped) {
  // This is where the empty document that LoadXmlText gives for malformed text ends. The name of
  // the root is not tested.
  if (document.documentElement().isNull()) return false;
  const auto accounts = ReadAccountElements(document);
  if (!accounts) return false;
  // Read to the end before the first write: a file that fails on a definition must not leave
  // its accounts behind in a chart the user was told the import failed for.
  const auto definitions = ReadDefinitionElements(document);
  if (!definitions) return false;
  // Accounts go in first, so the codes the document brings are in the chart before the definition
  // rows that use them.
  if (!InsertAccounts(*accounts, connection)) return false;
  return InsertDefinitions(*definitions, connection, untyped);
}

}  // namespace ModDocument
