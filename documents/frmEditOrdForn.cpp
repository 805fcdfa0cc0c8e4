/*
 * Edits supplier orders by adding two carrier combos and the note fields to the shared document
 * header. The constructor builds and binds them, then starts the window with Avvia; MostraPropri
 * and PrendiPropri move the values between the controls and the record, the carriers through its
 * Trasporto part and the notes through the whole document.
 */
#include "documents/frmEditOrdForn.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modScelte.h"

REGISTRA_FINESTRA(frmEditOrdForn)

frmEditOrdForn::frmEditOrdForn(QWidget* genitore)
    : FinestraTestataDocumento(genitore, QStringLiteral("frmEditOrdForn"), DallaPila(TipoDocumento::OrdineFornitore))
{
    const auto cambiato = [this] {
        if (!m_caricamento)
            DatiModificati = true;
    };
    cmbVett1 = ModuloTestata::Lista(this, "cmbVett1");
    cmbVett2 = ModuloTestata::Lista(this, "cmbVett2");
    // currentTextChanged covers typed text as well as a pick from the list. It is connected before
    // the list is filled, so cambiato can run during the fill, and its m_caricamento test decides
    // whether that counts as an edit.
    for (QComboBox* v : {cmbVett1, cmbVett2}) {
        connect(v, &QComboBox::currentTextChanged, this, cambiato);
        modScelte::CaricaComboVettori(v);
    }
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Vettore 1"), cmbVett1), cmbVett1);
    CampiPropri()->addRow(Controlli::Etichetta(this, QStringLiteral("Vettore 2"), cmbVett2), cmbVett2);
    ModuloTestata::Testo(m_vettori, cmbVett1, &modDocumenti::DatiTrasporto::Vettore1, QStringLiteral("Vettore1"));
    ModuloTestata::Testo(m_vettori, cmbVett2, &modDocumenti::DatiTrasporto::Vettore2, QStringLiteral("Vettore2"));
    m_note.Crea(this, CampiPropri(), false, cambiato);
    txtNote1 = m_note.txtNote1;
    txtNote2 = m_note.txtNote2;
    txtNote3 = m_note.txtNote3;
    chkStampaNote = m_note.chkStampaNote;
    Avvia();
    ModuloTestata::Etichetta(this, txtNumero, QStringLiteral("Ordine n."));
}

QString frmEditOrdForn::Plurale() const { return QStringLiteral("ordini fornitore"); }

QString frmEditOrdForn::Guida() const { return QStringLiteral("InsVarOrdForn.htm"); }

void frmEditOrdForn::MostraPropri()
{
    const modDocumenti::Documento& d = Record();
    m_note.Mostra(d);
    m_vettori.Mostra(d.Trasporto);
}

void frmEditOrdForn::PrendiPropri()
{
    m_note.Prendi(m_record);
    m_vettori.Prendi(m_record.Trasporto);
}
