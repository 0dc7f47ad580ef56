#pragma once

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Drives made of small ext4 images, each with a label, mounted through loop devices as a desktop
// mounts a stick, and pulled out again: each keeps its file system, its identity and its label from
// one mount to the next, wherever it is mounted. Needs root, mkfs.ext4 and loop devices: Ready()
// says whether the drives could be made (a test skips otherwise). Everything is unmounted at the end.
class LoopDrives {
 public:
  LoopDrives(const QString& folder, const QStringList& labels) {
    QDir().mkpath(folder);
    for (const QString& label : labels) {
      const QString image = folder + QStringLiteral("/drive") + QString::number(images_.size()) + QStringLiteral(".img");
      QFile file(image);
      if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024)) return;
      file.close();
      if (QProcess::execute(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-L"), label, image}) != 0) {
        return;
      }
      images_ << image;
    }
    ready_ = images_.size() == labels.size();
  }
  ~LoopDrives() {
    for (const QString& at : std::as_const(mounted_)) ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
  }
  LoopDrives(const LoopDrives&) = delete;
  LoopDrives& operator=(const LoopDrives&) = delete;

  bool Ready() const { return ready_; }
  // The drive of that number (from 0) mounted at the folder, made where missing.
  bool Mount(qsizetype drive, const QString& at) {
    QDir().mkpath(at);
    const QStringList arguments{QStringLiteral("-o"), QStringLiteral("loop"), images_.at(drive), at};
    if (QProcess::execute(QStringLiteral("mount"), arguments) != 0) return false;
    mounted_ << at;
    return true;
  }
  // Whatever drive is mounted at the folder pulled out: gone at once, as a stick pulled is, whatever
  // still holds it open.
  void PullOut(const QString& at) {
    if (mounted_.removeOne(at)) ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
  }

 private:
  QStringList images_;
  QStringList mounted_;
  bool ready_ = false;
};
