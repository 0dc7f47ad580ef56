#pragma once

#include <QString>

// Files that sit beside the template database and that the program writes itself when they are
// missing: the entrusting-unit workbook template and one business-definitions document per
// industry, from which a new set's industry template is read when no web service is configured.
namespace ModTemplateFiles {

QString CommissionTemplatePath();  // <p>/DB/Template/commission.xlsx
QString IndustryFolder();          // <p>/DB/Template/Industry
// The shipped document of an industry, by its web-service code.
QString IndustryDocumentPath(const QString& industryValue);

// Writes whichever of these files is missing. False when one could not be written.
bool Prepare();

// The document text shipped for an industry code; "" for a code the program carries none for.
QString IndustryDocumentText(const QString& industryValue);

}  // namespace ModTemplateFiles
