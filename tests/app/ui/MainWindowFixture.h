#pragma once

#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/AppWindows.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "support/AppTestFolder.h"

// The main window over the set 星光 2009 with 主管 logged on (or the set's state and the user a
// derived fixture chose before SetUp), and every window of the program known by name: earlier tests
// in this process may have put stand-ins in place of the real ones.
class MainWindowFixture : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
    ModSkin::EnsureSkinFiles();
    OpenSet(QStringLiteral("星光"), 2009, state);
    LogOn(user);
    main = frmMain::ShowNew();
  }
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  SetState state;
  QString user = QStringLiteral("主管");
  frmMain* main = nullptr;
};
