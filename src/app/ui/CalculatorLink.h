#pragma once

class QWidget;

// How the adding machine hands a confirmed result back. The window that opens it is its opener,
// and every result it confirms goes to that window only, through the opener's invokable
// TakeCalculatorResult(double value, int entries): never to some other window that once opened a
// calculator. Once the opener is gone the results go nowhere.
namespace CalculatorLink {

inline constexpr char kForm[] = "frmCalculator";
inline constexpr char kTakeResult[] = "TakeCalculatorResult";

// Whether the program has the adding machine.
bool Available();
enum class Modality { Modeless, Modal };

// Shows the adding machine as a window of its own: modeless it leaves the opener usable, modal it
// keeps every other window from input until it closes (the call returns at once either way).
// While one the opener opened is still open, that one comes to the front instead. nullptr when
// the program has none.
QWidget* Open(QWidget* opener, Modality modality = Modality::Modeless);
// The calculator's confirm: the value and the count of added entries go to its opener. False when
// the opener has gone or does not take results.
bool HandBack(const QWidget* calculator, double value, int entries);

}  // namespace CalculatorLink
