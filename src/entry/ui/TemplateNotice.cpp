#include "entry/ui/TemplateNotice.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "widgets/ui/WindowRegistry.h"

namespace TemplateNotice {

void RefreshSimpleEntry() {
  // A refresh may open or close windows; the list taken first is the one asked.
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : ModWindows::LoadedWindows()) {
    if (w->objectName() == QLatin1String("frmBillSimple")) windows << w;
  }
  for (const QPointer<QWidget>& w : windows) {
    if (w) QMetaObject::invokeMethod(w, "RefreshData");
  }
}

}  // namespace TemplateNotice
