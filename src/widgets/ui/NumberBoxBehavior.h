#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

// Makes a text box an amount box: zero shows as an empty box while it has the focus, only keys
// that keep a valid amount get through, thousands separators appear while the user types with
// the caret kept where he left it, a text that is not a number keeps the focus ("请输入数字!"),
// and leaving the box writes the amount in the display pattern. The box owns the behaviour.
class NumberBoxBehavior : public QObject {
  Q_OBJECT

 public:
  struct Options {
    QString pattern = QStringLiteral("##,###,###,##0.00");  // shown when the box is left
    int decimals = 2;        // while typing: 2 for amounts, 4 for rates
    int integerDigits = 11;
    bool noMinus = false;
    bool amount = true;      // thousands separators while typing; false: the pattern throughout
    bool formatWhileTyping = true;  // false: the text stays as typed until the box is left
  };

  static NumberBoxBehavior* Attach(QLineEdit* box, const Options& options);
  static NumberBoxBehavior* Attach(QLineEdit* box) { return Attach(box, Options{}); }

  // How every figure box reads a typed key before its own rules: a full-width key is sent on as
  // the key it stands for, and a key that cannot stand in a figure is refused with a word, where
  // the box's rules would drop it in silence ("1o00" kept as 100). True when the key is dealt
  // with here; the box's own rules judge any other.
  static bool TypeFigureKey(QLineEdit* box, const QKeyEvent& key, bool minusAllowed);

  // Clear while the box is being rewritten by the change handler, set at all other times, so that
  // windows listening to the box's changes can skip the rewrite.
  bool IsReformatDone() const { return reformatDone_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NumberBoxBehavior(QLineEdit* box, const Options& options);
  void OnTextEdited();
  void KeepCaret();
  bool CheckOnLeave();

  QLineEdit* box_;
  Options options_;
  QString tag_;
  QString shown_;  // the text at the last key release or click: what the next change started from
  bool reformatDone_ = true;
  bool checking_ = false;
  bool refused_ = false;
};
