#pragma once

#include <QString>

class GridModel;

// Saved grid and print layouts, kept as JSON files of our own (compiled in under ":/layouts/").
// A layout replaces the grid's whole content: size, columns, column headers, cells with their
// texts and styles, spans, row heights and print settings. The format:
//
//   { "rowCount": 24, "columnCount": 13,
//     "font": {"family": "宋体", "size": 9},            grid font
//     "defaultRowHeight": 15, "headerRows": 1, "headerRowHeight": 18, "frozenRows": 0,
//     "headers": [["日期", "凭证字号"]],                  texts of header row 1, 2, ...
//     "headerSpans": [[1, 7, 1, 2]],                     header row, column, rows, columns
//     "columns": [{"col": 5, "width": 11.87, "hidden": false, <style>}],
//     "rowHeights": [[1, 30], [24, 6]],                   row, points
//     "cells": [{"at": [1, 5] | "range": [r1, c1, r2, c2], "text": "...", "span": [rows, cols], <style>}],
//     "print": {"orientation": 1, "margins": [top, left, right, bottom], "columnHeaders": false,
//               "rowHeaders": false, "pageBorder": false, "gridLines": false, "colour": true,
//               "header": "", "footer": ""} }
//
// <style> keys: "type" (edit, static, number, check, combo, button), "decimals", "min", "max",
// "thousands", "align" (general, left, center, right), "valign" (top, center, bottom), "locked",
// "multiLine", "maxLength", "back" and "fore" ("#RRGGBB"), "font" {"family", "size", "bold",
// "italic", "underline", "strikeOut"}, "items" (combo texts), "border" {"left", "top", "right",
// "bottom", "all", "outline": "solid" | "dash" | "dot" | "double" | "thick" | "none", "color"}.
// Margins are in inches. Unknown keys are refused, so that a misspelt key never passes unseen.
namespace GridLayout {

// Loads a layout from a file path or a resource name (":/layouts/voucher_page.json"). False, with
// the reason in *error, when the layout cannot be read; the grid is then left as it was.
bool Load(const QString& pathOrResource, GridModel& grid, QString* error = nullptr);
bool LoadFromJson(const QByteArray& json, GridModel& grid, QString* error = nullptr);

// The resource of a built-in layout by its name ("voucher_page" -> ":/layouts/voucher_page.json").
QString Builtin(const QString& name);

// The built-in layout that stands for a saved layout file of the old program, given as it names
// it ("\bill\test2.ss6", any case): the voucher page, the ledger print and the open-item print.
// "" for a file that has no counterpart.
QString ForSavedLayout(const QString& legacyPath);

}  // namespace GridLayout
