#include "assets/ui/AssetWindows.h"

#include "app/ui/WindowRegistry.h"
#include "assets/frmGDZCJTZJ.h"
#include "assets/frmGDZCZJDetail.h"
#include "assets/frmType.h"
#include "assets/ui/frmGDZCCut.h"
#include "assets/ui/frmGDZCEdit.h"
#include "assets/ui/frmGDZCList.h"

namespace ModAssetWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCList"), [](QWidget* parent) { return new frmGDZCList(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCCut"), [](QWidget* parent) { return new frmGDZCCut(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCJTZJ"), [](QWidget* parent) { return new frmGDZCJTZJ(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCZJDetail"),
                              [](QWidget* parent) { return new frmGDZCZJDetail(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCEdit"), &frmGDZCEdit::Shared);
  ModWindows::RegisterFactory(QStringLiteral("frmType"), [](QWidget* parent) { return new frmType(parent); });
}

}  // namespace ModAssetWindows
