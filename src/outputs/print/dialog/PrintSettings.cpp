/*
 * Supplies the dialog's fixed lists and the few settings that need computing. Other code stores
 * and reads positions in these lists, so reordering or inserting an entry changes the meaning of
 * existing settings.
 */
#include "outputs/print/dialog/PrintSettings.h"

#include "outputs/toolkit/PrintText.h"

namespace ombrix::printdialog {

namespace {
// Both ends are included when the step lands on them, and the sign of the step picks the
// comparison. The step must not be 0, which would loop without end when from is not below to.
QStringList steps(int from, int to, int by)
{
    QStringList l;
    for (int v = from; by > 0 ? v <= to : v >= to; v += by)
        l << QString::number(v);
    return l;
}
} // namespace

QStringList printFormatList()
{
    return {QStringLiteral("PORTRAIT- Photo au-dessus"),        QStringLiteral("PORTRAIT - Photo en-dessous"),
            QStringLiteral("PAYSAGE - Photo à droite"),         QStringLiteral("PAYSAGE - Photo à gauche"),
            QStringLiteral("COLONNES"),                         QStringLiteral("RANGEES"),
            QStringLiteral("CARTE DE VISITE - Photo à droite"), QStringLiteral("CARTE DE VISITE - Photo à gauche")};
}

// Must stay in step with tauxPhoto: position 12 is "70", and 10 + 5 * 12 = 70.
QStringList printPhotoWidthList() { return steps(10, 90, 5); }
// Must stay in step with titleScale and logoScale: position 18 is "0", and 90 - 5 * 18 = 0.
QStringList printScaleList() { return steps(90, -90, -5); }

QStringList printPhotoAlignList()
{
    return {QStringLiteral("Centré"), QStringLiteral("Aligné en haut"), QStringLiteral("Aligné en bas")};
}

QStringList printTextAlignList() { return {QStringLiteral("Centré"), QStringLiteral("Aligné à gauche")}; }

QStringList printEvenPagesList()
{
    return {QStringLiteral("Pages impaires et paires"), QStringLiteral("Pages impaires"), QStringLiteral("Pages paires")};
}

QStringList printCommentPositionList()
{
    return {QStringLiteral("Après la page de garde"), QStringLiteral("Avant l'index des catégories"),
            QStringLiteral("A la fin du visagerie")};
}

QStringList captionsOptColTxt()
{
    // Same order as the fonts array: pageLayoutOf takes the title colour from entry 0 and the
    // address colour from entry 3.
    return {QStringLiteral("Titre :"),   QStringLiteral("Nom :"),         QStringLiteral("Libellé :"),
            QStringLiteral("Adresse :"), QStringLiteral("Titre tri 1 :"), QStringLiteral("Titre tri 2 :")};
}

QStringList captionsChkOption()
{
    return {QStringLiteral("Imprimer une page de garde"),
            QStringLiteral("Afficher le prénom avant le nom"),
            QStringLiteral("Inscrire tout le nom en majuscules"),
            QStringLiteral("Activer le retour automatique à la ligne"),
            QStringLiteral("Encadrer photos et libellés"),
            QStringLiteral("Imprimer l'Index des catégories de tri"),
            QStringLiteral("Imprimer l'Index des noms"),
            QStringLiteral("Ecrire nom/prénom l'un sur l'autre"),
            QStringLiteral("A afficher"),
            QStringLiteral("Imprimer en recto-verso")};
}

QStringList PrintSettings::cboTriListe() const
{
    QStringList l{QString(), QStringLiteral("Nom"), QStringLiteral("Prénom")};
    // The first two records give way to the fixed names, so from position 3 on, list position p
    // stands for record p - 1.
    for (int k = 2; k < printColumnNames.size(); ++k)
        l << printColumnNames.at(k);
    return l;
}

QStringList PrintSettings::imageColumns() const
{
    QStringList l;
    // Skips the name and first name (0, 1) and the photo path (4): six columns give 2, 3 and 5.
    for (int k = 2; k < columnNames.size(); ++k)
        if (k != 4)
            l << columnNames.at(k);
    return l;
}

int PrintSettings::copiesImprimante() const
{
    // Halves go to the even number, so 2.5 gives 2. The limits apply while the value is still a
    // double, so a huge number cannot overflow the int: 0 becomes 1 and 40000 becomes 32767.
    const double v = print::roundHalfEven(print::leadingNumber(txtCopies.trimmed()));
    if (v < 1)
        return 1;
    return v > 32767 ? 32767 : int(v);
}

} // namespace ombrix::printdialog
