/*
 * Edits one carrier by binding six text boxes to the fields of Vettore and leaving loading, saving
 * and closing to FinestraRegistro. Titles and help topic come from modTabelle::Vettori. The one
 * behaviour of its own is the check of the VAT number when its box is left.
 */
#include "masterdata/frmEditVettori.h"

#include <QFormLayout>

#include "core/Colonne.h"
#include "core/modControlli.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"
#include "masterdata/modTabelle.h"

frmEditVettori::frmEditVettori(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditVettori"), AzioneDallaPila(), modTabelle::Vettori().guidaModifica)
{
    txtDescr = NuovaCasella("txtDescr");
    txtDescr2 = NuovaCasella("txtDescr2");
    txtDescr3 = NuovaCasella("txtDescr3");
    txtDescr4 = NuovaCasella("txtDescr4");
    txtPIva = NuovaCasella("txtPIva");
    txtNAlbo = NuovaCasella("txtNAlbo");
    // A carrier's name shown whole.
    for (QLineEdit* t : {txtDescr, txtDescr2, txtDescr3, txtDescr4})
        Controlli::LarghezzaPer(t, QString(30, u'W'));
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Nominativo"), txtDescr);
    // The three further lines have an empty label, so they read as a continuation of the name
    // above them.
    for (QLineEdit* t : {txtDescr2, txtDescr3, txtDescr4})
        campi->addRow(QString(), t);
    campi->addRow(QStringLiteral("Partita I.V.A."), txtPIva);
    campi->addRow(QStringLiteral("Numero Iscrizione Albo Autotrasportatori"), txtNAlbo);
    Corpo()->addLayout(campi);
    // editingFinished comes when the box loses focus and also when Return is pressed, so the check
    // can run without the focus moving.
    connect(txtPIva, &QLineEdit::editingFinished, this, &frmEditVettori::txtPIva_LostFocus);

    m_legami.Testo(txtDescr, &Vettore::Descrizione);
    m_legami.Testo(txtDescr2, &Vettore::Descrizione2);
    m_legami.Testo(txtDescr3, &Vettore::Descrizione3);
    m_legami.Testo(txtDescr4, &Vettore::Descrizione4);
    m_legami.Testo(txtPIva, &Vettore::PartitaIVA);
    m_legami.Testo(txtNAlbo, &Vettore::IscrizioneAlbo);
    // Called after the bindings, which it needs to fill the boxes.
    Carica(modTabelle::Vettori().titoloAggiunta, modTabelle::Vettori().titoloModifica);
}

void frmEditVettori::txtPIva_LostFocus()
{
    // A blank number is not checked, so the field can be left empty. The result of the check is
    // not used: the text and the focus stay as they are.
    if (!modTesto::StringaVuota(txtPIva->text()))
        modControlli::ControllaPartitaIva(txtPIva->text(), true);
}
