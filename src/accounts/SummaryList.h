#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The explanations the voucher lines of the open set use, the most used first; lines without an
// explanation come last as the empty text.
namespace ModSummaryList {

// Nothing when the query fails (the caller keeps its previous list).
std::optional<QStringList> LoadExplanations();
// The explanations that contain the text, compared exactly; all of them for the empty text.
QStringList Filter(const QStringList& explanations, const QString& text);

}  // namespace ModSummaryList
