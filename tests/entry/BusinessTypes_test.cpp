// The tree of smart voucher entry: business types placed by their code pairs, businesses hung
// under their type by their whole number, the catalogue read from the template and the type notes
// from the year file.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "entry/BusinessTypes.h"
#include "entry/Service.h"
#include "support/TempProgramFolder.h"

namespace {

using BusinessTypes::Node;
using BusinessTypes::Tree;
using BusinessTypes::TypeRow;

std::vector<TypeRow> Codes(const QStringList& codes) {
  std::vector<TypeRow> rows;
  for (const QString& code : codes) rows.push_back({code, QStringLiteral("T") + code, QString()});
  return rows;
}

// Each node as "key<parent's key", roots as "key".
QStringList Shape(const Tree& tree) {
  QStringList shape;
  for (const Node& node : tree) {
    shape << (node.parent < 0 ? node.key : node.key + QLatin1Char('<') + tree[size_t(node.parent)].key);
  }
  return shape;
}

TEST(BusinessTypesPlacement, CodesOfEqualLengthInCodeOrder) {
  // Two roots, two children below the first root and two grandchildren below its first child; a
  // repeated code adds nothing, nor does a code parting from the one before in its fourth pair.
  const Tree tree = BusinessTypes::PlaceTypes(
      Codes({"010000", "010100", "010101", "010101", "010102", "01010201", "010200", "020000"}));
  EXPECT_EQ(Shape(tree), (QStringList{"N010000", "N010100<N010000", "N010101<N010100", "N010102<N010100",
                                      "N010200<N010000", "N020000"}));
  EXPECT_EQ(tree[1].text, QStringLiteral("T010100"));
}

TEST(BusinessTypesPlacement, CodesThatGrowByAPairPerLevel) {
  // The catalogue the template ships: each level's code extends its parent's.
  const Tree tree = BusinessTypes::PlaceTypes(
      Codes({"01", "0101", "010101", "010102", "0102", "010201", "02", "0201", "020101", "02010101"}));
  EXPECT_EQ(Shape(tree), (QStringList{"N01", "N0101<N01", "N010101<N0101", "N010102<N0101", "N0102<N01",
                                      "N010201<N0102", "N02", "N0201<N02", "N020101<N0201"}));
}

TEST(BusinessTypesPlacement, BusinessesHangUnderTheirTypeByTheirWholeNumber) {
  Tree tree = BusinessTypes::PlaceTypes(Codes({"01", "0101", "02"}));
  BusinessTypes::HangBusinesses(tree, {{QStringLiteral("0101"), QStringLiteral("收款一"), QStringLiteral("0101")},
                                       {QStringLiteral("00012"), QStringLiteral("收款二"), QStringLiteral("0101")},
                                       {QStringLiteral("0002"), QStringLiteral("无类型"), QString()},
                                       {QStringLiteral("0003"), QStringLiteral("未知类型"), QStringLiteral("09")},
                                       {QStringLiteral("0004"), QStringLiteral("付款"), QStringLiteral("02")}});
  // A number that is also a type's code, or longer than four characters, is its own business.
  EXPECT_EQ(Shape(tree), (QStringList{"N01", "N0101<N01", "N02", "N0101<N0101", "N00012<N0101", "N0004<N02"}));
  EXPECT_TRUE(tree[4].IsBusiness());
  EXPECT_FALSE(tree[1].IsBusiness());
  EXPECT_EQ(BusinessTypes::NumberOfKey(tree[4].key), QStringLiteral("00012"));
  EXPECT_EQ(tree[5].text, QStringLiteral("付款"));
}

class BusinessTypesTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }
};

TEST_F(BusinessTypesTest, TheCatalogueComesFromTheTemplateAndTheNotesFromTheYearFile) {
  ClsService service;
  service.ID = QStringLiteral("0001");
  service.Content = QStringLiteral("现销收款业务");
  service.BillType = 1;
  ASSERT_TRUE(ModService::InsertService(service));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Service SET SVC_BusType = '010101'")), 0);
  // The year file's copy is what the notes are read from; the template's is what the tree shows.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BusinessType SET BT_BusinessTypesName = '改名', "
                                                "BT_BusinessTypesNote = '年度文件的说明' "
                                                "WHERE BT_BusinessTypesNo = '0101'")),
            0);

  const Tree tree = BusinessTypes::BuildTree();
  ASSERT_GE(tree.size(), 4u);
  EXPECT_EQ(Shape(Tree(tree.begin(), tree.begin() + 3)), (QStringList{"N01", "N0101<N01", "N010101<N0101"}));
  EXPECT_EQ(tree[1].text, QStringLiteral("销售收款"));
  const Node& business = tree.back();
  EXPECT_TRUE(business.IsBusiness());
  EXPECT_EQ(business.text, QStringLiteral("现销收款业务"));
  EXPECT_EQ(tree[size_t(business.parent)].key, QStringLiteral("N010101"));

  EXPECT_EQ(BusinessTypes::TypeNote(QStringLiteral("0101")), QStringLiteral("年度文件的说明"));
  EXPECT_EQ(BusinessTypes::TypeNote(QStringLiteral("99")), QString());
}

}  // namespace
