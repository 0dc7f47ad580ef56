#pragma once

#include <QString>

class GridModel;

// The print of every account of a detail-ledger query: each account's ledger, as the window built
// it, goes into one print grid under its own title and heading rows, each account after the first
// on a new page.
namespace Books {

// Appends one account's block below what the print grid holds: a title row spanning every column
// ("科目名称：" + the account label), a heading row 18 points high ("余额" over columns 7 and 8, bold, centred),
// and rows 1..n, columns 1-8 of the ledger grid (its hidden voucher id stays out), each as high as
// its 摘要 and 对方科目 need on paper. `newPage` breaks the page before the title row. Answers
// the print row after the block.
int AppendLedgerPrintBlock(GridModel& print, const GridModel& ledger, const QString& accountLabel, bool newPage);

// A printed ledger row: 12 points per line of the taller of 摘要 (23 bytes a line) and 对方科目
// (60 bytes a line, the printed column being wider than on screen); never below one line, so a
// row without either text still prints.
double LedgerPrintRowHeight(const QString& explanation, const QString& counter);

// The page header of the printed ledgers: "明细账" centred, then "制表单位：" and the set's name
// at the left and the period caption at the right.
QString DetailPrintHeader(const QString& setName, const QString& periodCaption);

// The page headers of the multi-currency ledger ("复币式账", the period line, then "制表单位：" and
// the set's name at the left and "单位：元" at the right) and of the quantity ledger ("数量金额明细账",
// "制表单位：" with the set's name, the period line, all centred).
QString CurrencyPrintHeader(const QString& setName, const QString& periodCaption);
QString QuantityPrintHeader(const QString& setName, const QString& periodCaption);

}  // namespace Books
