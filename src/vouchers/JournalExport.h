#pragma once

#include <QString>

// The open year as a plain-text double-entry journal that hledger reads, so that an independent
// program can add up the same postings: an `account` directive per account (its code path by
// levels, "1002:100201", the name in a comment), the opening balances as the first transaction,
// then one transaction per voucher in voucher order with one posting per line.
namespace ModJournalExport {

// Text made safe for a journal line: ";" (which would start a comment) becomes "；", and line
// breaks, tabs and runs of blanks (two blanks end an account name or an amount) become one blank.
// Leading and trailing blanks go.
QString CleanText(const QString& text);

// A tag value: clean text in which "," (which ends a tag) also becomes "，".
QString CleanTagValue(const QString& text);

// Writes the journal of the year open on the shared connection to `path`, through a temporary
// file renamed into place: the file is the complete new journal or stays as it was. False, with
// the reason in *why, when the year cannot be read or the file cannot be written.
bool ExportOpenYear(const QString& path, QString* why = nullptr);

}  // namespace ModJournalExport
