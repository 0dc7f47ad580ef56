#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

// What the simple-entry window offers to pick from: the tree of voucher types with their simple
// templates, and for a chosen template the leaf accounts of each side. Read from the open year
// file each time they are asked for.
namespace SimpleEntry {

// A voucher type of the three-type scheme (收, 付, 转) with the contents of its templates.
struct TypeNode {
  qint16 code = 0;
  QString name;
  QStringList templates;  // in the order they were stored
};

// The types of the three-type scheme in code order, whatever scheme the set uses, each holding the
// templates whose stored type code is its code. Templates of any other code (none chosen, a type
// that does not exist) are in no node. No types when they cannot be read; types without templates
// when the templates cannot be read, unless the year was found damaged (told): then nothing.
std::vector<TypeNode> TemplateTree();

// Whether a tree node of this text stands for a voucher type rather than a template: the test is
// by the text alone, so a template named like a type counts as a type.
bool IsTypeNodeText(const QString& text);

enum class Side { Debit, Credit };

// One entry of an account list: the code, and what the list shows ("code - full name").
struct AccountEntry {
  QString code;
  QString text;
};

// The leaf accounts under the template's account of that side, in code order. Empty when no
// template has the content or no leaf lies under its account; nothing when a read failed.
std::optional<std::vector<AccountEntry>> AccountEntries(const QString& templateContent, Side side);

// The code of a list entry's text: what stands before its first "-", trimmed.
QString EntryCode(const QString& entryText);

// The attachment count stepped up (delta 1) or down (-1): a blank count steps up to 1 and down to
// 0, 999 is the top and 0 the bottom; a text that is no 16-bit number stays as it is.
QString StepAttachment(const QString& text, int delta);

}  // namespace SimpleEntry
