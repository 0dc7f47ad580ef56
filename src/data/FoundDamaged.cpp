/*
 * Keeps one process-wide list of file stamps under a mutex; a file matches only while its device,
 * inode, size and times are the ones it was noted with.
 */
#include "data/FoundDamaged.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "data/FileStill.h"

namespace FoundDamaged {
namespace {

struct Found {
  std::mutex mutex;
  std::vector<FileStill::Stamp> files;
};

Found& All() {
  static Found found;
  return found;
}

}  // namespace

void Note(const QString& path) {
  // Taken before the lock, so no thread waits for another's file access.
  const auto stamp = FileStill::StampOf(path);
  if (!stamp) return;
  const std::lock_guard<std::mutex> hold(All().mutex);
  if (std::find(All().files.begin(), All().files.end(), *stamp) == All().files.end()) All().files.push_back(*stamp);
}

bool Known(const QString& path) {
  const auto stamp = FileStill::StampOf(path);
  if (!stamp) return false;
  const std::lock_guard<std::mutex> hold(All().mutex);
  return std::find(All().files.begin(), All().files.end(), *stamp) != All().files.end();
}

}  // namespace FoundDamaged
