#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Recordset;

// What the simple template list shows: each template's content and the name of its voucher type,
// filtered by a part of their content and a position in the type filter. The filter always offers the
// types of the three-type scheme (收, 付, 转), whatever scheme the set itself uses.
namespace SimpleTemplateList {

// The type names of the three-type scheme in code order; nothing when they could not be read.
std::optional<QStringList> TypeNames();

// The type code a position of the type filter restricts the list to. The filter holds the
// scheme's types followed by "全部"; the type at position k has code k + 1. Nothing for "全部", for
// no position (-1), and whenever the scheme has neither three nor five types.
std::optional<int> TypeFilterCode(int typeCount, int typeIndex);

// The templates in the order they were stored: the content, and the type's name (收, 付, 转; null
// for any other code). `content` is a part of the content, matched as typed (% _ ' and \ are
// plain characters); empty matches every template. Nothing when the query failed.
std::optional<Recordset> Query(const QString& content, int typeIndex);

enum class DeleteResult {
  Deleted,  // the template is gone
  Kept,     // the user did not confirm
  Failed,   // the failure (or a user of no role the refusal) has been shown; nothing changed
};

// Asks "确定删除 <content> 这条模板吗 ？", then deletes the template of that content.
DeleteResult DeleteAsked(const QString& content);

}  // namespace SimpleTemplateList
