/*
 * Starts each test with the process-wide state put back to nothing, and turns ending the program
 * or starting another into records the test can inspect. Sets are made as files, given their state
 * and then opened, in that order.
 */
#include "support/AppTestFolder.h"

#include "accountsets/AccountWrap.h"
#include "widgets/AppState.h"
#include "admin/ExternalPrograms.h"
#include "app/StartChecks.h"
#include "widgets/TabManager.h"
#include "app/MenuPictures.h"
#include "data/User.h"

void AppTestFolder::SetUp() {
  TempProgramFolder::SetUp();
  ModApp::SetEndHandler([this](int) { ++endRequests; });
  ModProcess::SetLauncher([this](const QString& program, const QStringList& arguments) {
    started.emplace_back(program, arguments);
    // Reports success, so the caller carries on as if the program had started.
    return true;
  });
  // The tab strip is one shared instance, so what an earlier test left in it would show up here.
  ModTabManager::TabManager& strip = ModTabManager::Instance();
  strip.ClearTabs();
  strip.CurrentCaption.clear();
  strip.PreviousCaption.clear();
  strip.PopupTab = 0;
  strip.ClosingOthers = false;
  mduGraphic::State() = {};
}

void AppTestFolder::TearDown() {
  ModCommon::ClearCurrentWrap();
  ModStartup::ReleaseInstanceLock();
  // Both handlers hold this fixture's pointer and must be dropped before it is destroyed.
  ModProcess::SetLauncher({});
  ModApp::SetEndHandler({});
  TempProgramFolder::TearDown();
}

void AppTestFolder::OpenSet(const QString& name, int year, const SetState& state) {
  const QString path = MakeSetFile(name, year);
  WriteSetState(path, year, state);
  ASSERT_TRUE(OpenAsCurrentSet(name, year));
}

void AppTestFolder::LogOn(const QString& userName) {
  const auto users = ClsUser::GetUsers();
  ASSERT_TRUE(users.has_value());
  for (const ClsUser& user : *users) {
    if (user.UserName == userName) {
      ModCommon::SetCurrentUser(user);
      return;
    }
  }
  FAIL() << "no user " << userName.toStdString();
}
