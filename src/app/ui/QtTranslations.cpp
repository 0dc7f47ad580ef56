#include "app/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ModQtTranslations {

QTranslator* Install() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(app);
  // qt_zh_CN gathers the catalogues of every Qt module; qtbase_zh_CN alone covers the widgets.
  for (const QString& catalogue : {QStringLiteral("qt_zh_CN"), QStringLiteral("qtbase_zh_CN")}) {
    if (translator->load(catalogue, folder) && QCoreApplication::installTranslator(translator)) return translator;
  }
  delete translator;
  return nullptr;
}

}  // namespace ModQtTranslations
