/*
 * Attaches behaviour to the dialog's tabs by handing its existing controls to one controller per
 * subject, then passes loaded settings to them. The dialog must have built its widgets first,
 * because the constructor copies their pointers. The controllers are children of this object,
 * itself a child of the dialog, so Qt deletes them with it.
 */
#include "outputs/pdf/dialog/forms/tabs/PdfDialogTabs.h"

#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "outputs/tabs/forms/ConditionsTabController.h"
#include "outputs/tabs/forms/FieldsTabController.h"
#include "outputs/pdf/dialog/forms/tabs/PicturesTabController.h"
#include "outputs/tabs/forms/SortTabController.h"

#include <QTabWidget>

namespace ombrix::pdfdialog {

PdfDialogTabs::PdfDialogTabs(frmExportPDF &d) : QObject(&d)
{
    m_conditions = new outputtabs::ConditionsTabController(
        d.conditionsControls(d.sstPrint, 3, QStringLiteral("4 - Conditions")), this);
    // The save callback captures its own copy of the context, so it does not depend on this local
    // variable.
    const PdfBoardContext ctx = d.context();
    m_sort = new outputtabs::SortTabController(d.sortControls(), ctx.doc, [ctx](QString *error) { return ctx.saveBoard(error); }, this);

    m_fields = new outputtabs::FieldsTabController(d.flgNameCol, d.flgNameColModel, [&d] { d.PDF_Actualiser_Apercu(); }, this);

    PicturesControls pc;
    pc.picLogo = d.picLogo;
    pc.cmdKillLogo = d.cmdKillLogo;
    pc.picTitre = d.picTitre;
    pc.cmdKillPicTitre = d.cmdKillPicTitre;
    pc.cboImages = d.cboImages;
    pc.flgImages = d.flgImagesModel;
    pc.flgImagesView = d.flgImages;
    pc.cmdRAZ = d.cmdRAZ;
    m_pictures = new PicturesTabController(
        pc, ctx, [&d](const QString &path) { d.setLogoPath(path); }, [&d](const QString &path) { d.setTitleImage(path); },
        this);
}

void PdfDialogTabs::load(const PdfExportSettings &s)
{
    // The sort controller gets nothing here.
    m_conditions->load(s.lstListeConditions, s.txtEquaCond);
    m_pictures->showStored(s.Chemin_Logo, s.picTitre);
    m_fields->layoutColumns();
}

} // namespace ombrix::pdfdialog
