// 查询 of the business definition list: the number and content filters match what was typed
// literally (LIKE's wildcards and quotes included), the kind narrows, all three combine, and the
// rows come in number order.

#include <gtest/gtest.h>

#include "entry/Service.h"
#include "entry/ServiceQuery.h"
#include "support/TempProgramFolder.h"

namespace {

class ServiceQueryTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }
  static void Store(const char* id, const char* content, int kind) {
    ClsService service;
    service.ID = QString::fromUtf8(id);
    service.Content = QString::fromUtf8(content);
    service.BillType = kind;
    ASSERT_TRUE(ModService::InsertService(service)) << id;
  }
  static QStringList Ids(const std::optional<std::vector<ModService::ServiceListRow>>& rows) {
    if (!rows) return {QStringLiteral("<failed>")};
    QStringList ids;
    for (const ModService::ServiceListRow& row : *rows) ids << row.id;
    return ids;
  }
};

TEST_F(ServiceQueryTest, FiltersMatchWhatWasTypedAndCombine) {
  Store("0003", "50%预收款", 1);
  Store("0001", "500元预收款", 1);
  Store("A_1", "付'房租'", 2);
  Store("AB1", "支付货款", 2);
  Store("0010", "计提折旧", 3);
  const struct {
    const char* number;
    const char* content;
    int kind;
    QStringList ids;
  } cases[] = {
      {"", "", 0, {"0001", "0003", "0010", "AB1", "A_1"}},
      {"00", "", 0, {"0001", "0003", "0010"}},
      {"1", "", 0, {"0001", "0010", "AB1", "A_1"}},
      {"_", "", 0, {"A_1"}},  // an underscore is an underscore
      {"", "%", 0, {"0003"}},
      {"", "50%", 0, {"0003"}},
      {"", "'房租", 0, {"A_1"}},
      {"", "收款", 0, {"0001", "0003"}},
      {"", "", 2, {"AB1", "A_1"}},
      {"", "", 3, {"0010"}},
      {"", "款", 1, {"0001", "0003"}},
      {"A", "货", 2, {"AB1"}},
      {"A", "货", 1, {}},
      {"Z", "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " / " + c.content + " / " + std::to_string(c.kind));
    EXPECT_EQ(Ids(ModService::QueryServices(QString::fromUtf8(c.number), QString::fromUtf8(c.content), c.kind)), c.ids);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

}  // namespace
