// The business-definitions documents shipped for each industry: the extra accounts an industry
// keeps and the recurring businesses it starts with, filed under the business-type catalogue.

#include <QXmlStreamWriter>
#include <vector>

#include "accountsets/TemplateFiles.h"

namespace ModTemplateFiles {
namespace {

// An account the industry adds, written to the document as Code, Name, JC, Type and JD in field
// order. The entries below are six-digit codes at level 2: those under 5101 have type 5 and side
// 2, those under 41 have type 4 and side 1. Accounts that rows use without their being listed
// here, such as 1002, get no account element.
struct Account {
  const char* code;
  const char* name;
  int level;
  int type;
  int side;
};

// One line of a definition's entry. Each definition below has exactly one row with display 2,
// standing alone on its side, so its amount follows from the typed ones: in a sale with 1000 typed
// for 510101 and 130 for 21710105, both on side 2, the 1002 row on side 1 comes to 1130. A second
// balancing row would leave the split undetermined.
struct Row {
  const char* account;
  int side;     // 1 借, 2 贷
  int display;  // 1 typed, 2 balances the others
};

// In the tables below the first two digits of busType agree with kind: 01 for 1, 02 for 2, 03 for
// 3. Receipts debit 1001 or 1002 as the balancing row, payments credit one of them as the
// balancing row, and transfers touch neither. A new entry should keep both patterns.
struct Definition {
  const char* content;
  int kind;  // 1 收, 2 付, 3 转
  const char* busType;
  const char* remark;
  std::vector<Row> rows;
};

// The value is the key a document is asked for by, and is also written into each of its
// definitions.
struct Industry {
  const char* value;
  std::vector<Account> accounts;
  std::vector<Definition> definitions;
};

// Businesses every industry has.
const std::vector<Definition>& Common() {
  // Built on the first call and shared from then on. These rows go into the document of each
  // industry, so they name none of the accounts that only one industry adds.
  static const std::vector<Definition> common = {
      {"收回应收账款", 1, "010102", "收到客户前欠货款。", {{"1002", 1, 2}, {"1131", 2, 1}}},
      {"取得短期借款", 1, "010202", "向银行借入一年以内的借款。", {{"1002", 1, 2}, {"2101", 2, 1}}},
      {"支付应付账款", 2, "020102", "偿还前欠供应商货款。", {{"2121", 1, 1}, {"1002", 2, 2}}},
      {"支付办公费", 2, "020201", "以现金购买办公用品。", {{"550204", 1, 1}, {"1001", 2, 2}}},
      {"报销差旅费", 2, "020202", "以现金报销出差费用。", {{"550205", 1, 1}, {"1001", 2, 2}}},
      {"支付银行手续费", 2, "020204", "银行扣收结算手续费。", {{"550303", 1, 1}, {"1002", 2, 2}}},
      {"缴纳增值税", 2, "020301", "缴纳上月未交增值税。", {{"217102", 1, 1}, {"1002", 2, 2}}},
      {"发放工资", 2, "020303", "通过银行发放职工工资。", {{"2151", 1, 1}, {"1002", 2, 2}}},
      {"计提管理人员工资", 3, "030101", "分配本月管理人员工资。", {{"550201", 1, 1}, {"2151", 2, 2}}},
  };
  return common;
}

const std::vector<Industry>& Industries() {
  // The same code can carry another name in another industry: 510101 is 餐费收入 in 01 and 运输收入 in 06.
  // That causes no clash because a document holds one industry's accounts only. A row that uses an
  // added account, such as 410701 in 06, relies on it being listed in the same industry.
  static const std::vector<Industry> industries = {
      {"01",
       {{"510101", "餐费收入", 2, 5, 2}, {"510102", "酒水收入", 2, 5, 2}},
       {{"餐费现金收入", 1, "010101", "收到顾客的餐费。", {{"1001", 1, 2}, {"510101", 2, 1}}},
        {"酒水现金收入", 1, "010101", "收到顾客的酒水款。", {{"1001", 1, 2}, {"510102", 2, 1}}},
        {"结转餐饮原料成本", 3, "030201", "结转本月耗用的原料成本。", {{"5401", 1, 1}, {"1211", 2, 2}}},
        {"计提营业税", 3, "030102", "按本月营业额计提营业税。", {{"5402", 1, 1}, {"217103", 2, 2}}}}},
      {"02",
       {{"510101", "产品销售收入", 2, 5, 2}},
       {{"销售产品收款", 1, "010101", "销售产品收到货款和销项税额。",
         {{"1002", 1, 2}, {"510101", 2, 1}, {"21710105", 2, 1}}},
        {"采购原材料付款", 2, "020101", "采购原材料支付货款和进项税额。",
         {{"1211", 1, 1}, {"21710101", 1, 1}, {"1002", 2, 2}}},
        {"结转制造费用", 3, "030202", "将本月制造费用转入基本生产成本。", {{"410101", 1, 2}, {"4105", 2, 1}}},
        {"结转产品销售成本", 3, "030201", "结转本月已售产品成本。", {{"5401", 1, 1}, {"1243", 2, 2}}}}},
      {"03",
       {{"510101", "咨询服务收入", 2, 5, 2}, {"510102", "代理服务收入", 2, 5, 2}},
       {{"收取咨询服务费", 1, "010101", "收到客户支付的咨询服务费。", {{"1002", 1, 2}, {"510101", 2, 1}}},
        {"收取代理服务费", 1, "010101", "收到客户支付的代理服务费。", {{"1002", 1, 2}, {"510102", 2, 1}}},
        {"计提营业税", 3, "030102", "按本月营业额计提营业税。", {{"5402", 1, 1}, {"217103", 2, 2}}}}},
      {"04",
       {{"510101", "商品销售收入", 2, 5, 2}},
       {{"销售商品收款", 1, "010101", "销售商品收到货款和销项税额。",
         {{"1002", 1, 2}, {"510101", 2, 1}, {"21710105", 2, 1}}},
        {"采购商品付款", 2, "020101", "采购商品支付货款和进项税额。",
         {{"1243", 1, 1}, {"21710101", 1, 1}, {"1002", 2, 2}}},
        {"结转商品销售成本", 3, "030201", "结转本月已售商品成本。", {{"5401", 1, 1}, {"1243", 2, 2}}}}},
      {"05",
       {{"410103", "工程施工", 2, 4, 1}, {"510101", "工程结算收入", 2, 5, 2}},
       {{"收取工程款", 1, "010101", "收到发包方支付的工程款。", {{"1002", 1, 2}, {"510101", 2, 1}}},
        {"结转工程成本", 3, "030201", "结转已完工程的实际成本。", {{"5401", 1, 1}, {"410103", 2, 2}}},
        {"计提营业税", 3, "030102", "按工程结算收入计提营业税。", {{"5402", 1, 1}, {"217103", 2, 2}}}}},
      {"06",
       {{"410701", "运输成本", 2, 4, 1}, {"510101", "运输收入", 2, 5, 2}},
       {{"收取运费", 1, "010101", "收到托运人支付的运费。", {{"1002", 1, 2}, {"510101", 2, 1}}},
        {"支付燃料费", 2, "020101", "以现金支付车辆燃料费。", {{"410701", 1, 1}, {"1001", 2, 2}}},
        {"结转运输成本", 3, "030201", "结转本月运输成本。", {{"5401", 1, 1}, {"410701", 2, 2}}}}},
      {"07",
       {{"410104", "开发成本", 2, 4, 1}, {"510101", "房地产销售收入", 2, 5, 2}},
       {{"收取售房款", 1, "010101", "收到购房人支付的房款。", {{"1002", 1, 2}, {"510101", 2, 1}}},
        {"结转开发产品成本", 3, "030201", "结转已售开发产品的成本。", {{"5401", 1, 1}, {"1243", 2, 2}}}}},
      {"08",
       {{"410105", "农业生产成本", 2, 4, 1}, {"510101", "农产品销售收入", 2, 5, 2}},
       {{"销售农产品收款", 1, "010101", "销售农产品收到的款项。", {{"1002", 1, 2}, {"510101", 2, 1}}},
        {"结转农产品成本", 3, "030201", "结转已售农产品的成本。", {{"5401", 1, 1}, {"1243", 2, 2}}}}},
  };
  return industries;
}

void WriteDefinition(QXmlStreamWriter& xml, const Definition& d, int number, const char* industry) {
  xml.writeStartElement(QStringLiteral("definition"));
  // Padded with zeros to four digits in base 10, so 7 becomes 0007. Four is a minimum width; a
  // longer number would be written in full.
  xml.writeAttribute(QStringLiteral("ID"), QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')));
  xml.writeAttribute(QStringLiteral("Content"), QString::fromUtf8(d.content));
  xml.writeAttribute(QStringLiteral("Kind"), QString::number(d.kind));
  // The industry comes from the caller because a shared definition has none of its own: the same
  // entry is written with 01 in one document and 02 in another.
  xml.writeAttribute(QStringLiteral("Industry"), QString::fromUtf8(industry));
  xml.writeAttribute(QStringLiteral("BusType"), QString::fromUtf8(d.busType));
  xml.writeAttribute(QStringLiteral("Remark"), QString::fromUtf8(d.remark));
  int rowId = 1;
  for (const Row& row : d.rows) {
    xml.writeStartElement(QStringLiteral("def"));
    // Row numbers start again at 1 in each definition and follow the order of the table, so
    // reordering rows there renumbers them.
    xml.writeAttribute(QStringLiteral("ID"), QString::number(rowId++));
    xml.writeAttribute(QStringLiteral("AccCode"), QString::fromUtf8(row.account));
    xml.writeAttribute(QStringLiteral("Direct"), QString::number(row.side));
    xml.writeAttribute(QStringLiteral("IsDisp"), QString::number(row.display));
    xml.writeAttribute(QStringLiteral("PrefixDes"), QString());
    xml.writeAttribute(QStringLiteral("SuffixDes"), QString());
    xml.writeEndElement();
  }
  xml.writeEndElement();
}

}  // namespace

// Builds the document afresh on each call, with the accounts first, then the industry's own
// definitions, then the shared ones.
QString IndustryDocumentText(const QString& industryValue) {
  for (const Industry& industry : Industries()) {
    // The whole text must match, leading zero included: "1" does not find "01".
    if (industryValue != QLatin1String(industry.value)) continue;
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("definitions"));
    for (const Account& a : industry.accounts) {
      xml.writeStartElement(QStringLiteral("account"));
      xml.writeAttribute(QStringLiteral("Code"), QString::fromUtf8(a.code));
      xml.writeAttribute(QStringLiteral("Name"), QString::fromUtf8(a.name));
      xml.writeAttribute(QStringLiteral("JC"), QString::number(a.level));
      xml.writeAttribute(QStringLiteral("Type"), QString::number(a.type));
      xml.writeAttribute(QStringLiteral("JD"), QString::number(a.side));
      // Not taken from the table: each account an industry adds is written with the same value.
      xml.writeAttribute(QStringLiteral("Fixed"), QStringLiteral("1"));
      xml.writeEndElement();
    }
    // One counter runs through both loops, so numbers are unique within a document. Industry 01
    // has four definitions of its own, 0001 to 0004, and the nine shared ones follow as 0005 to
    // 0013. A shared definition's number therefore differs between industries, and adding an
    // industry definition shifts the shared ones.
    int number = 1;
    for (const Definition& d : industry.definitions) WriteDefinition(xml, d, number++, industry.value);
    for (const Definition& d : Common()) WriteDefinition(xml, d, number++, industry.value);
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
  }
  // Reached only when no industry has the value; the null string tells the caller there is no
  // document.
  return QString();
}

}  // namespace ModTemplateFiles
