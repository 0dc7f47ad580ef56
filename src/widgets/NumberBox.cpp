#include "widgets/NumberBox.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "data/Amount.h"
#include "data/FigureText.h"
#include "data/Messages.h"
#include "data/VbFormat.h"

namespace ModCommon {

// ---- number reading -------------------------------------------------------------------------

std::optional<double> BoxValue(const QString& text) {
  static const QRegularExpression number(
      QStringLiteral("^[+-]?(?=[\\d,]*\\.?\\d)[\\d,]*\\.?\\d*(?:[eE][+-]?\\d+)?$"));
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || !number.match(trimmed).hasMatch()) return std::nullopt;
  const std::optional<QString> plain = FigureText::WithoutSeparators(trimmed);
  if (!plain) return std::nullopt;
  bool ok = false;
  const double value = plain->toDouble(&ok);
  // The box holds a currency number: four decimals, about plus or minus 9.2e14.
  if (!ok || !std::isfinite(value) || std::fabs(value) > 922337203685477.5807) return std::nullopt;
  return Amount::Round(value, 4);
}

bool IsNumberText(const QString& text) {
  return text.trimmed().isEmpty() || BoxValue(text).has_value();
}

double LeadingNumber(const QString& text) {
  static const QRegularExpression leading(QStringLiteral("^[ \\t]*([+-]?\\d*\\.?\\d*(?:[eE][+-]?\\d+)?)"));
  const QString digits = leading.match(text).captured(1);
  bool ok = false;
  const double value = digits.toDouble(&ok);
  return ok ? value : 0.0;
}

// ---- formatting -----------------------------------------------------------------------------

QString KeepCaretTag(const BoxState& box) {
  return QString::number(box.text.size() - box.caret - box.selLength);
}

QString FormatNumberBox(const QString& text, const QString& pattern) {
  return ModFormat::FormatNumber(BoxValue(text).value_or(0.0), pattern);
}

QString FormatNumberBlank(const QString& text, const QString& pattern) {
  const double value = BoxValue(text).value_or(0.0);
  return value == 0.0 ? QString() : ModFormat::FormatNumber(value, pattern);
}

int RestoreCaret(const QString& newText, const QString& tag) {
  if (tag.isEmpty() || tag == QStringLiteral("0")) return static_cast<int>(newText.size());
  const int fromEnd = static_cast<int>(newText.size()) - tag.toInt();
  return fromEnd > 0 ? fromEnd : 0;
}

namespace {

BoxEdit DropLeadingComma(const BoxState& box) {
  BoxEdit edit{box.text, box.caret};
  if (edit.text.startsWith(QLatin1Char(','))) {
    edit.text.remove(0, 1);
    edit.caret = std::max(0, edit.caret - 1);
  }
  return edit;
}

// The box's own separators move as digits come and go ("9,999" and a 9 is "9,9999"): a text no
// comma of the user's holds open is regrouped from its digits alone.
double ValueOrZero(const QString& text) {
  return text.isEmpty() ? 0.0 : BoxValue(QString(text).remove(QLatin1Char(','))).value_or(0.0);
}

bool CommaStillOpen(const QString& text) { return !FigureText::WithoutSeparators(text).has_value(); }

// "1," on its way to "1,234": rewritten from its value it would lose the comma, and the next digit
// would make another figure of it. It stays as typed until it reads; the leave check judges it. A
// text that shrank lost a digit or a separator of the box's own, and is simply regrouped.
bool TypingAComma(const BoxState& box, const QString& before) {
  return CommaStillOpen(box.text) && FigureText::CanStillGroup(box.text) && box.text.size() > before.size();
}

}  // namespace

BoxEdit FormatNumberChange(const BoxState& box, bool typing, const QString& pattern, const QString& before) {
  BoxEdit edit = DropLeadingComma(box);
  if (!typing || TypingAComma(box, before)) return edit;
  edit.text = ModFormat::FormatNumber(ValueOrZero(edit.text), pattern);
  edit.caret = RestoreCaret(edit.text, box.tag);
  return edit;
}

BoxEdit FormatAmountChange(const BoxState& box, bool typing, int decimals, const QString& before) {
  BoxEdit edit = DropLeadingComma(box);
  if (!typing || edit.text == QStringLiteral("-") || TypingAComma(box, before)) return edit;
  const double value = ValueOrZero(edit.text);
  const QString whole = QStringLiteral("##,###,###,##0");
  const qsizetype point = edit.text.indexOf(QLatin1Char('.'));
  if (point < 0) {
    if (!edit.text.isEmpty()) edit.text = ModFormat::FormatNumber(value, whole);
  } else if (point == edit.text.size() - 1) {
    edit.text = ModFormat::FormatNumber(value, whole + QLatin1Char('.'));
  } else {
    const qsizetype typed = edit.text.size() - point - 1;
    const qsizetype shown = std::min<qsizetype>(typed, std::max(0, decimals));
    edit.text = ModFormat::FormatNumber(value, whole + QLatin1Char('.') + QString(shown, QLatin1Char('0')));
  }
  // "-0", "-0." and "-0.0" are on their way to a negative amount below one: a zero is shown
  // without its sign, which would turn the amount positive as the user types on.
  if (box.text.trimmed().startsWith(QLatin1Char('-')) && !edit.text.startsWith(QLatin1Char('-'))) {
    edit.text.prepend(QLatin1Char('-'));
  }
  edit.caret = RestoreCaret(edit.text, box.tag);
  return edit;
}

bool ValidateNumber(const QString& text) {
  if (IsNumberText(text)) return true;
  const QString said =
      FigureText::WithoutSeparators(text) ? QStringLiteral("请输入数字!") : FigureText::MisplacedCommaText(text);
  ModCommon::ShowMsg(said, Msg::OKOnly + Msg::Exclamation);
  return false;
}

QString OutOfRangeText(double limit, int decimals) {
  const QLocale figures(QLocale::English);
  return QStringLiteral("输入的数字超出范围，%1为%2。")
      .arg(limit < 0 ? QStringLiteral("最小") : QStringLiteral("最大"), figures.toString(limit, 'f', decimals));
}

void SayOutOfRange(double limit, int decimals) {
  ModCommon::ShowMsg(OutOfRangeText(limit, decimals), Msg::OKOnly + Msg::Exclamation);
}

QString NotAFigureText(const QString& pasted) { return QStringLiteral("粘贴的“%1”不是数字，没有粘贴。").arg(pasted); }

QString PastedFigureRefusal(const QString& pasted, const QString& result, double min, double max, int decimals) {
  static const QRegularExpression figure(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)?$"));
  const std::optional<QString> grouped = FigureText::WithoutSeparators(result);
  if (!grouped) return FigureText::MisplacedCommaText(pasted);
  const QString& plain = *grouped;
  if (!figure.match(plain).hasMatch()) return NotAFigureText(pasted);
  if (HasMoreDecimals(plain, decimals)) return QStringLiteral("粘贴的“%1”超过%2位小数，没有粘贴。").arg(pasted).arg(decimals);
  bool read = false;
  const double value = QLocale::c().toDouble(plain, &read);
  if (!read) return QString();  // a sign or a point alone: nothing to judge yet
  if (value > max) return OutOfRangeText(max, decimals);
  if (value < min) return OutOfRangeText(min, decimals);
  return QString();
}

double LargestFigure(int integerDigits, int decimals) {
  return std::pow(10.0, integerDigits) - std::pow(10.0, -decimals);
}

bool HasMoreDecimals(const QString& text, int decimals) {
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  return point >= 0 && text.size() - point - 1 > std::max(0, decimals);
}

QString TooManyDecimalsText(int decimals) { return QStringLiteral("输入的数字最多只能有%1位小数。").arg(decimals); }

void SayTooManyDecimals(int decimals) { ModCommon::ShowMsg(TooManyDecimalsText(decimals), Msg::OKOnly + Msg::Exclamation); }

bool CommaKeyPressSaid(int& key, const BoxState& box) {
  const int typed = key;
  // A comma is a separator the user types ahead of its group, or it is refused by name: dropped
  // silently it would join the digits around it into another figure. The box's own separators
  // move as digits come, so only a group the user opened binds the keys after it.
  const bool digitOrPoint = typed == '.' || (typed >= '0' && typed <= '9');
  if (typed != ',' && !(digitOrPoint && CommaStillOpen(box.text))) return false;
  const QString after = box.text.left(box.caret) + QChar(typed) + box.text.mid(box.caret + box.selLength);
  if (FigureText::CanStillGroup(after)) return typed == ',';
  key = 0;
  ModCommon::ShowMsg(FigureText::MisplacedCommaText(after), Msg::OKOnly + Msg::Exclamation);
  return true;
}

void NumberKeyPressSaid(int& key, const BoxState& box, int integerDigits, bool noMinus, int decimals) {
  const int typed = key;
  const QString after = box.text.left(box.caret) + QChar(typed) + box.text.mid(box.caret + box.selLength);
  if (CommaKeyPressSaid(key, box)) return;
  NumberKeyPress(key, box, integerDigits, noMinus);
  const bool digit = typed >= '0' && typed <= '9';
  if (key == 0 && digit && IsIntegerPartFull(box.text, integerDigits)) {
    SayOutOfRange(LargestFigure(integerDigits, decimals), decimals);
    return;
  }
  // The digit over the selection, or at the caret.
  if (key != 0 && digit && HasMoreDecimals(after, decimals)) {
    key = 0;
    SayTooManyDecimals(decimals);
  }
}

}  // namespace ModCommon
