// Pictures of 流水帐, saved when QUORVANE_SCREENSHOTS names a folder: the current month of every
// business, and one business's records of a month. They are for looking at, not assertions.

#include "ServiceListFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class ServiceListScreenshots : public ServiceListFixture {};

TEST_F(ServiceListScreenshots, AllBusinessesAndOne) {
  frmServiceList* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1024, 700)));
  AppWindows::Screenshot(main, QStringLiteral("frmServiceListMonth"));
  Pick(list, "ComboService", QStringLiteral("收货款"));
  Pick(list, "ComboMonth", QStringLiteral("1"));
  AppWindows::Screenshot(list, QStringLiteral("frmServiceListBusiness"));
  SUCCEED();
}

}  // namespace
