#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/Prompter.h"
#include "platform/ui/QtPrompter.h"

// The program's own message boxes, as a user meets them: each is a real modal box over the window,
// taking the activation and the keys, and is answered by the user's key, Enter (or Esc for a user
// who dismisses every box; where Esc chooses nothing, on a question of 是 and 否, that user then
// clicks 否). Every text shown is kept. A window that brings its box back as fast as
// it goes (a focus that returns and warns again) is cut off after `limit` boxes: from then on the
// prompter the test had answers, so that the test ends and can say so. As a window manager does,
// the window the box stood over gets the activation back once the box is gone, and with it the
// keys, a modal dialog's included. A window manager may give it back late, once the program has
// gone on after the box (`lateActivation` ms after the answer; by default, while the answer is
// still under way).
class RealMessages {
 public:
  explicit RealMessages(int limit = 8, Qt::Key answer = Qt::Key_Return, int lateActivation = -1)
      : limit_(limit), answer_(answer), lateActivation_(lateActivation), before_(Platform::CurrentPrompter()) {
    Platform::InstallPrompter(&boxes_);
    answering_.setInterval(10);
    QObject::connect(&answering_, &QTimer::timeout, [this] { Answer(); });
    answering_.start();
  }
  ~RealMessages() { Platform::InstallPrompter(before_); }
  RealMessages(const RealMessages&) = delete;
  RealMessages& operator=(const RealMessages&) = delete;

  const QStringList& Texts() const { return texts_; }
  // The questions Esc left up.
  const QStringList& LeftUpByEsc() const { return leftUpByEsc_; }
  // Called with each box before it is answered (to take its picture).
  void OnBox(std::function<void(QMessageBox* box)> seen) { seen_ = std::move(seen); }
  // Answers the boxes still up and lets the window settle after them.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      QTest::qWait(10);
      Answer();
    }
  }

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == answered_) return;
    answered_ = box;
    texts_ << box->text();
    if (seen_) {
      const QPointer<QMessageBox> shown = box;
      seen_(box);
      if (!shown) return;
    }
    if (texts_.size() >= limit_) Platform::InstallPrompter(before_);
    const QPointer<QWidget> owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    const QPointer<QMessageBox> asked = box;
    QTest::keyClick(box, answer_);
    if (asked && asked->isVisible()) {
      leftUpByEsc_ << asked->text();
      for (QAbstractButton* button : asked->buttons()) {
        if (button->text() == QStringLiteral("否")) {
          button->click();
          break;
        }
      }
    }
    if (lateActivation_ >= 0) {
      if (owner) QTimer::singleShot(lateActivation_, owner, [owner] { owner->activateWindow(); });
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (owner && owner->isVisible() && (!modal || modal == owner)) {
      // A box that the activation brings up in turn (a check run as the focus returns) is
      // answered as any other, while this answer is still under way.
      QTimer answering;
      answering.setInterval(10);
      QObject::connect(&answering, &QTimer::timeout, [this] { Answer(); });
      answering.start();
      owner->activateWindow();
      QApplication::processEvents();
    }
  }

  int limit_;
  Qt::Key answer_;
  int lateActivation_;
  Platform::Prompter* before_;
  Platform::QtPrompter boxes_;
  QTimer answering_;
  QPointer<QMessageBox> answered_;
  std::function<void(QMessageBox*)> seen_;
  QStringList texts_;
  QStringList leftUpByEsc_;
};
