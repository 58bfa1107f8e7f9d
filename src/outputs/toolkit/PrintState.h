#pragma once
// The print state shared by the print dialog, its previews and the print jobs: page geometry in mm
// for the chosen orientation, the cell counts and sizes, and the per-job warning flags.
// One value of it lives with the open print dialog (and the PDF and web dialogs keep their own).

namespace ombrix::print {

struct PrintState {
    // Printable area of the current printer page in the chosen orientation (mm).
    double Largeur_Imprimable = 0;
    double Hauteur_Imprimable = 0;
    // Paper size in the chosen orientation (mm).
    double Largeur_Papier = 0;
    double Hauteur_Papier = 0;
    // The last paper size looked up, as the table gives it (portrait), mm.
    double Largeur_Format_Papier = 0;
    double Hauteur_Format_Papier = 0;
    // Cells on a page: [0] across, [1] down.
    int Nbr_Cases[2] = {0, 0};
    // Size of one cell (mm), as the preview refresh computes it.
    double Largeur_Case = 0;
    double Hauteur_Case = 0;
    // The user chose to go on with an output although photos are missing.
    bool Poursuivre_Sans_Photo = false;
    // The label-height and long-word warnings were already shown in this job.
    bool Alerte_Hauteur_Libelles = false;
    bool Alerte_Mots_Longs = false;
    // The user asked to cancel the running output.
    bool Annulation_Demandee = false;
};

} // namespace ombrix::print
