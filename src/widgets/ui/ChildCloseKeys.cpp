#include "widgets/ui/ChildCloseKeys.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>

#include "widgets/ui/WindowRegistry.h"

namespace ModChildKeys {

void InstallCloseChild(QMainWindow* main) {
  auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), main);
  key->setObjectName(QStringLiteral("closeChildKey"));
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, main, [] {
    QMdiArea* area = ModWindows::MdiArea();
    QMdiSubWindow* front = area ? area->activeSubWindow() : nullptr;
    if (front == nullptr || front->widget() == nullptr) return;
    ModWindows::Unload(front->widget());
  });
}

namespace {

// Only while the keys are in this window: every child window shares the main window, where a key
// of the whole window would close whichever window was opened first.
void CloseWindowOnKey(QWidget* window, const QKeySequence& sequence) {
  auto* key = new QShortcut(sequence, window);
  key->setContext(Qt::WidgetWithChildrenShortcut);
  const QPointer<QWidget> form(window);
  QObject::connect(key, &QShortcut::activated, window, [form] {
    if (form) ModWindows::Unload(form);
  });
}

}  // namespace

void CloseOnF12(QWidget* window) { CloseWindowOnKey(window, QKeySequence(Qt::Key_F12)); }

void CloseOwnWindowOnCtrlF4(QWidget* window) { CloseWindowOnKey(window, QKeySequence(Qt::CTRL | Qt::Key_F4)); }

}  // namespace ModChildKeys
