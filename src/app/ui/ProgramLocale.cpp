#include "app/ui/ProgramLocale.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "widgets/ui/DateBoxes.h"
#include "app/ui/QtTranslations.h"

namespace ModProgramLocale {

void Install() {
  // Not left to LANG: an accountant's desktop may well run in English.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // A desktop's own file dialog speaks the desktop's language and ignores Qt's translations.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  static QPointer<QTranslator> translations;
  if (!translations) translations = ModQtTranslations::Install();
  // Every date box takes typed digits over the year, month or day the user points at.
  ModDateBoxes::Install();
}

}  // namespace ModProgramLocale
