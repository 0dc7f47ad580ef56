#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reads back the text of the PDF files the program prints, so that tests can check what landed on
// each page. It understands what Qt's PDF writer produces (compressed content streams, fonts with
// ToUnicode maps, glyphs placed one by one), not PDF at large.
namespace PdfText {

// The number of page objects in the file.
int PageCount(const QByteArray& pdf);

// Each page's text: glyphs that share a baseline form a line, read left to right; a wide gap
// between glyphs becomes one blank. Nothing when the file cannot be read.
std::optional<QStringList> Pages(const QString& path);

}  // namespace PdfText
