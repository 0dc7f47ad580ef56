#pragma once

#include <QString>

class DbValue;

// One project as it travels between the loader, the picker, the editor and the line details.
// Setters take values straight from database columns, numbers included; a value that cannot be
// converted (a null, a layer that is no 16-bit whole number) leaves the field as it was and the
// setter answers false.
class ClsProject {
 public:
  const QString& ProjectID() const { return id_; }
  bool SetProjectID(const DbValue& value);
  const QString& ProjectName() const { return name_; }
  bool SetProjectName(const DbValue& value);
  // 1 to 3 in the tree; 0 in a record never set.
  int ProjectLayer() const { return layer_; }
  bool SetProjectLayer(const DbValue& value);
  // "0" for a top project.
  const QString& ParentId() const { return parentId_; }
  bool SetParentId(const DbValue& value);

 private:
  QString id_;
  QString name_;
  int layer_ = 0;
  QString parentId_;
};
