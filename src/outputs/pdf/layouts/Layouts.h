#pragma once
// The exports of each PDF board layout. Each writes its files from the job's inputs and returns
// what it did; runPdfLayout (PdfJob.h) picks the one of the settings' format.
#include "outputs/pdf/layouts/PdfJob.h"

namespace ombrix::pdflayouts {

PdfJobResult PDF_Export_Modele_Portrait(const PdfJobInput &in); // formats 0, 1
PdfJobResult PDF_Export_Modele_Paysage(const PdfJobInput &in);  // formats 2, 3
PdfJobResult PDF_Export_Modele2(const PdfJobInput &in);         // COLONNES, format 4
PdfJobResult PDF_Export_Modele3(const PdfJobInput &in);         // RANGEES, format 5
PdfJobResult PDF_Export_Modele_Carte(const PdfJobInput &in);    // business cards, formats 6, 7

} // namespace ombrix::pdflayouts
