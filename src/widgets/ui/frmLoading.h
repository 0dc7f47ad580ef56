#pragma once

#include <QWidget>
#include <functional>

#include "platform/ui/WaitNotes.h"

class QLabel;

// The wait box: a small borderless box telling the user that data is being read.
class frmLoading : public QWidget {
  Q_OBJECT

 public:
  explicit frmLoading(QWidget* owner = nullptr);

  // Shows the box (with the message, or its own when the message is ""), lets it paint, runs the
  // load, and closes the box.
  static void ShowForm(const std::function<void()>& load, const QString& message = QString());
  // Shows the box with the message and returns with it open; the caller closes it
  // (ModCommon::UnloadForms("frmLoading")) when its work is done.
  static void ShowMessage(const QString& message);

 private:
  static frmLoading* Open(const QString& message);
  QLabel* Label1_;
  WaitNotes::Note note_{this};
};
