#include "widgets/ui/TypingLimit.h"

#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QValidator>

namespace ModCommon {
namespace {

// Refuses an edit that makes the text longer than the limit and longer than it was. QLineEdit
// asks its validator about every change, its own setText included; setText leaves the box
// unmodified (it clears the undo history), so what the program puts in always passes.
class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit* box, int limit) : QValidator(box), box_(box), limit_(limit), inner_(box->validator()) {
    Remember(box->text());
    connect(box, &QLineEdit::textChanged, this, &TypingLimit::Remember);
  }

  State validate(QString& input, int& pos) const override {
    const State state = inner_ ? inner_->validate(input, pos) : Acceptable;
    if (state == Invalid || !Grows(input)) return state;
    return Invalid;
  }

  void fixup(QString& input) const override {
    if (inner_) inner_->fixup(input);
  }

 private:
  bool Grows(const QString& input) const {
    return box_->isModified() && input.size() > limit_ && input.size() > last_.size() && !held_.contains(input);
  }

  // The texts over the limit that the box held since the program last filled it: undo and redo
  // bring back only these, and may.
  void Remember(const QString& text) {
    if (!box_->isModified()) held_.clear();
    if (text.size() > limit_) held_.insert(text);
    last_ = text;
  }

  QLineEdit* box_;
  int limit_;
  QPointer<const QValidator> inner_;
  QString last_;
  QSet<QString> held_;
};

}  // namespace

void LimitTyping(QLineEdit* box, int limit) {
  if (box == nullptr) return;
  box->setValidator(new TypingLimit(box, limit));
}

}  // namespace ModCommon
