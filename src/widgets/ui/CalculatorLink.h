#pragma once

class QWidget;

// How the adding machine hands a confirmed result back. The window that opens it is its opener,
// and every result it confirms goes to that window only, through the opener's invokable
// bool TakeCalculatorResult(double value, int entries), true when the result was written: never to
// some other window that once opened a calculator. Once the opener is gone the results go nowhere.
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
// Whether the calculator's opener is still there and takes results.
bool TakesResults(const QWidget* calculator);
// The calculator's confirm: the value and the count of added entries go to its opener. True only
// when the opener wrote them; false when it refused them (it has said why), has gone or does not
// take results.
bool HandBack(const QWidget* calculator, double value, int entries);

}  // namespace CalculatorLink
