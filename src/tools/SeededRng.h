#pragma once

#include <QtGlobal>
#include <limits>
#include <random>
#include <vector>

// Draws of our own over the engine's raw output: the standard distributions may differ between
// library versions, and the same seed must give the same draws everywhere.
class SeededRng {
 public:
  explicit SeededRng(quint64 seed) : engine_(seed) {}
  // Uniform in [lo, hi].
  qint64 Between(qint64 lo, qint64 hi) {
    const quint64 span = static_cast<quint64>(hi - lo) + 1;
    const quint64 limit = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % span;
    quint64 draw = engine_();
    while (draw >= limit) draw = engine_();
    return lo + static_cast<qint64>(draw % span);
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  quint64 Next() { return engine_(); }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Between(0, static_cast<qint64>(items.size()) - 1))];
  }

 private:
  std::mt19937_64 engine_;
};
