#pragma once

#include <QString>
#include <optional>
#include <vector>

class DbConnection;
class QDomDocument;

// Business definitions as an XML document: a root `definitions` holding `account` elements (the
// accounts the definitions use) and `definition` elements with one `def` child per account row.
// Account-set creation and the upgrade import the industry template documents through it; the
// definition window exports and imports files.
namespace ModDocument {

// The industry code written into every exported definition (set at the start of each export).
QString Industry();

// Writes every definition of the open set, with the accounts its rows use, to the file, replacing
// it only once the whole document has been written. False when the set could not be read or the
// file could not be written (nothing is written then), or when the file is one the program keeps
// (nothing is written, and *refusal says which and why).
bool ExportDefinitions(const QString& path, QString* refusal = nullptr);

// A document parsed from the text; text that is not well-formed gives an empty document.
QDomDocument LoadXmlText(const QString& text);

// An `account` element as the document spells it.
struct AccountRecord {
  QString code, name, level, type, side;
};

// Every `account` element of the document, in document order; nothing when one lacks any of
// Code, Name, JC, Type or JD.
std::optional<std::vector<AccountRecord>> ReadAccountElements(const QDomDocument& document);

// Which definitions without a business type an import stores. Industry templates file every
// definition under a type, and set creation and the upgrade take only those; a file the definition
// window exported holds the set's own definitions, most of them made in the editor without a type,
// and the window brings them all back.
enum class Untyped { Skip, Store };

// Imports the document into the year file behind the connection: accounts the file lacks are
// added as system accounts (existing codes keep their rows), then each definition that carries a
// business type (or any, with Untyped::Store) and whose content the file does not hold yet is
// stored under the next free four-digit number, with its rows, in a transaction of its own. False
// for an empty document and for an element that lacks a required attribute or has a number that
// is not one (the whole document is read first, so then nothing is stored), and when the file
// cannot be read; definitions stored before such a failure stay stored. Where the new accounts
// go in the chart is not checked here: a caller importing a file from elsewhere checks them first
// (DefinitionFiles::CheckNewAccounts).
bool ImportDefinitions(const QDomDocument& document, DbConnection& connection, Untyped untyped = Untyped::Skip);

}  // namespace ModDocument
