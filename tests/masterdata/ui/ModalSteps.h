#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs a step on the modal dialog the next call shows, once its event loop runs.
inline void OnModal(std::function<void(QWidget*)> step) {
  QTimer::singleShot(0, qApp, [step = std::move(step)] { step(QApplication::activeModalWidget()); });
}
