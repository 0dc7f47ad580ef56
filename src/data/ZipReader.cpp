/*
 * Lists the entry names of a zip archive, or unpacks one entry into memory, through minizip. Both
 * functions open the archive afresh and hold it in a scoped handle, so no state passes between
 * calls and each return closes it.
 */
#include "data/ZipReader.h"

#include <memory>
#include <unzip.h>

namespace ZipReader {
namespace {

// unique_ptr skips its deleter for a null handle, so a failed open needs only the callers' null
// test.
struct CloseZip {
  void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, CloseZip>;

Zip OpenZip(const QString& path) { return Zip(unzOpen64(path.toUtf8().constData())); }

// minizip's value for a comparison that ignores case.
constexpr int kIgnoreCase = 2;

}  // namespace

std::optional<QStringList> Entries(const QString& zipPath) {
  const Zip zip = OpenZip(zipPath);
  if (!zip) return std::nullopt;
  QStringList names;
  for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
    char name[1024];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return std::nullopt;
    }
    names << QString::fromUtf8(name);
  }
  return names;
}

std::optional<QByteArray> Read(const QString& zipPath, const QString& entry, qint64 limit) {
  const Zip zip = OpenZip(zipPath);
  if (!zip || unzLocateFile(zip.get(), entry.toUtf8().constData(), kIgnoreCase) != UNZ_OK) return std::nullopt;
  // The declared size is tested first, so an entry that admits to being too large is refused
  // before a byte is unpacked.
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > quint64(limit) || unzOpenCurrentFile(zip.get()) != UNZ_OK) {
    return std::nullopt;
  }
  QByteArray data;
  char buffer[1 << 15];
  // Ends at 0 when the entry is exhausted and below 0 on an error. An entry of no bytes gives an
  // empty array, not nothing.
  int read = 0;
  while ((read = unzReadCurrentFile(zip.get(), buffer, sizeof buffer)) > 0) {
    // The size the archive declares may be false: what is unpacked counts.
    if (data.size() + read > limit) {
      unzCloseCurrentFile(zip.get());
      return std::nullopt;
    }
    data.append(buffer, read);
  }
  // Closing checks the entry's checksum: a damaged entry is not returned as if it were whole.
  const bool intact = unzCloseCurrentFile(zip.get()) == UNZ_OK && read == 0;
  if (!intact) return std::nullopt;
  return data;
}

}  // namespace ZipReader
