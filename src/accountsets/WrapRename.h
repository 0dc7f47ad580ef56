#pragma once

#include <QString>

class ClsWrap;

namespace ModAccountWrap {

// Renames a set to the typed name: checks it ("请输入账套名称。", the special-character message),
// renames the set's folder and files, queues the renames for the management end and logs the
// operation. True with the trimmed new name in *newName when the set has its new name.
bool RenameSet(const QString& typed, const ClsWrap& wrap, QString* newName);

}  // namespace ModAccountWrap
