/*
 * Ties each calculator to the window that opened it through a dynamic property on the calculator.
 * Open writes the property, while TakesResults and HandBack read it to find the receiver, so no
 * global state records the pairing.
 */
#include "widgets/ui/CalculatorLink.h"

#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "widgets/ui/WindowRegistry.h"

namespace CalculatorLink {

namespace {

constexpr char kOpener[] = "calculatorOpener";
// indexOfMethod compares normalized signatures, so this text must keep its form without spaces and
// match the opener's parameter types exactly.
constexpr char kTakeSignature[] = "TakeCalculatorResult(double,int)";

QObject* OpenerOf(const QWidget* calculator) {
  return calculator ? calculator->property(kOpener).value<QObject*>() : nullptr;
}

}  // namespace

bool Available() { return ModWindows::HasFactory(QString::fromLatin1(kForm)); }

QWidget* Open(QWidget* opener, Modality modality) {
  for (QWidget* open : ModWindows::LoadedWindows()) {
    // A call without an opener never reuses a calculator and creates a new one each time.
    if (open->objectName() != QLatin1String(kForm) || !open->isVisible() || !opener ||
        open->property(kOpener).value<QObject*>() != opener) {
      continue;
    }
    open->raise();
    open->activateWindow();
    return open;
  }
  QWidget* calculator = ModWindows::Create(QString::fromLatin1(kForm), opener ? opener->window() : nullptr);
  if (!calculator) return nullptr;
  // A tool window of its own: the opener stays usable while the calculator is open.
  calculator->setWindowFlag(Qt::Tool, true);
  if (modality == Modality::Modal) calculator->setWindowModality(Qt::ApplicationModal);
  calculator->setAttribute(Qt::WA_DeleteOnClose, true);
  calculator->setProperty(kOpener, QVariant::fromValue(static_cast<QObject*>(opener)));
  if (opener) {
    // The property holds a plain pointer, so it is cleared when the opener is destroyed. The
    // calculator as context object ends the connection if it goes first.
    QObject::connect(opener, &QObject::destroyed, calculator,
                     [calculator] { calculator->setProperty(kOpener, QVariant()); });
  }
  calculator->show();
  calculator->raise();
  calculator->activateWindow();
  return calculator;
}

bool TakesResults(const QWidget* calculator) {
  const QObject* opener = OpenerOf(calculator);
  return opener && opener->metaObject()->indexOfMethod(kTakeSignature) >= 0;
}

bool HandBack(const QWidget* calculator, double value, int entries) {
  QObject* opener = OpenerOf(calculator);
  if (!opener) return false;
  bool written = false;
  // The direct call fills `written` before it returns; an opener without the method makes
  // invokeMethod return false.
  return QMetaObject::invokeMethod(opener, kTakeResult, Qt::DirectConnection, Q_RETURN_ARG(bool, written),
                                   Q_ARG(double, value), Q_ARG(int, entries)) &&
         written;
}

}  // namespace CalculatorLink
