#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A year file the open set holds, kept as it stood so that each case damages it afresh: the file
// put back, then the page of one table or index zeroed under the open set (ZeroRootPage).
class PristineYear {
 public:
  // The year the shared connection has open, kept at its first damage.
  PristineYear() = default;
  // `path` kept now.
  explicit PristineYear(const QString& path);
  // The file put back as it stood, undamaged (nothing before it was kept); the next read opens it again.
  void Restore() const;
  void Damage(const QString& object);
  const QString& Path() const { return path_; }

 private:
  // Folds the log into the file and keeps its bytes; the shared connection is closed.
  void Keep(const QString& path);

  QString path_;
  QByteArray bytes_;
};

// The texts told hold one message, which names set `set`'s damaged year file `path` and never the
// program's own fault.
void ExpectDamageToldOnce(const QStringList& told, const QString& set, const QString& path);
