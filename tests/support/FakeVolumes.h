#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "admin/RemovableDrives.h"

// Mounted volumes as the system lists them, made up in a temporary folder: a mount table in the
// kernel's format, and the /sys entries of the block devices behind it, laid out as the kernel
// lays them out (a partition's folder inside its disk's, reached through /sys/dev/block). The
// program reads them instead of the system's own while this lives.
class FakeVolumes {
 public:
  enum class Kind { RemovableDisk, RemovablePartition, FixedDisk, FixedPartition, Loop, Tmpfs, NetworkShare, Overlay };

  FakeVolumes() : before_(ModRemovableDrives::CurrentSystemTables()) {
    ModRemovableDrives::SetSystemTables({Table(), dir_.path() + QStringLiteral("/sys")});
    QDir().mkpath(dir_.path() + QStringLiteral("/sys/dev/block"));
    QFile table(Table());
    if (table.open(QIODevice::WriteOnly)) table.write("");
  }
  ~FakeVolumes() { ModRemovableDrives::SetSystemTables(before_); }
  FakeVolumes(const FakeVolumes&) = delete;
  FakeVolumes& operator=(const FakeVolumes&) = delete;

  // A volume of that kind mounted at the folder; its "major:minor".
  QString Add(const QString& mountPoint, Kind kind) {
    ++count_;
    QString device;
    QByteArray type = "ext4";
    QByteArray source = "/dev/sd";
    switch (kind) {
      case Kind::RemovableDisk:
      case Kind::RemovablePartition:
      case Kind::FixedDisk:
      case Kind::FixedPartition: {
        const bool removable = kind == Kind::RemovableDisk || kind == Kind::RemovablePartition;
        const bool partition = kind == Kind::RemovablePartition || kind == Kind::FixedPartition;
        const QString disk = QStringLiteral("sd") + QChar(u'a' + count_);
        const QString diskFolder = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-%1/host%1/block/").arg(count_) + disk;
        Write(diskFolder + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
        QString folder = diskFolder;
        device = QStringLiteral("8:%1").arg(16 * count_);
        if (partition) {
          folder += QLatin1Char('/') + disk + QLatin1Char('1');
          Write(folder + QStringLiteral("/partition"), "1\n");
          // A partition's own folder has no flag of its own: the disk's is the one that counts.
          device = QStringLiteral("8:%1").arg(16 * count_ + 1);
        }
        Link(device, folder);
        source += disk.mid(2).toLatin1() + (partition ? "1" : "");
        type = removable ? "vfat" : "ext4";
        break;
      }
      case Kind::Loop: {
        const QString folder = QStringLiteral("devices/virtual/block/loop%1").arg(count_);
        Write(folder + QStringLiteral("/removable"), "0\n");
        device = QStringLiteral("7:%1").arg(count_);
        Link(device, folder);
        source = "/dev/loop" + QByteArray::number(count_);
        break;
      }
      case Kind::Tmpfs: device = QStringLiteral("0:%1").arg(40 + count_); type = source = "tmpfs"; break;
      case Kind::NetworkShare: device = QStringLiteral("0:%1").arg(40 + count_); type = "cifs"; source = "//server/share"; break;
      case Kind::Overlay: device = QStringLiteral("0:%1").arg(40 + count_); type = source = "overlay"; break;
    }
    QFile table(Table());
    if (table.open(QIODevice::Append)) {
      table.write(QByteArray::number(100 + count_) + " 1 " + device.toLatin1() + " / " + Escaped(mountPoint) +
                  " rw,nosuid,nodev,relatime shared:" + QByteArray::number(count_) + " - " + type + ' ' + source +
                  " rw\n");
    }
    return device;
  }
  QString SysRoot() const { return dir_.path() + QStringLiteral("/sys"); }

 private:
  QString Table() const { return dir_.path() + QStringLiteral("/mountinfo"); }
  void Write(const QString& relative, const QByteArray& content) const {
    const QString path = SysRoot() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(content);
  }
  // /sys/dev/block/<device>, a relative link as the kernel makes it.
  void Link(const QString& device, const QString& folder) const {
    QFile::link(QStringLiteral("../../") + folder, SysRoot() + QStringLiteral("/dev/block/") + device);
  }
  // The table's spelling of a path: a blank, a tab, a line end and a backslash as "\ooo".
  static QByteArray Escaped(const QString& path) {
    QByteArray out;
    for (const char c : QFile::encodeName(path)) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
        out += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
      } else {
        out += c;
      }
    }
    return out;
  }

  QTemporaryDir dir_;
  ModRemovableDrives::SystemTables before_;
  int count_ = 0;
};
