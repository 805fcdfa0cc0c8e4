/*
 * Edits quotes and generic documents in one window, the kind being settled before the header base
 * is built. Its own fields are the shared note block, which MostraPropri and PrendiPropri pass to
 * and from the record. The kind then decides the plural name and whether the customer's notes
 * apply.
 */
#include "documents/frmEditPreventivi.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/Contesto.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "documents/ui/ModuloTestata.h"

REGISTRA_FINESTRA(frmEditPreventivi)

namespace {

bool Preventivo(TipoDocumento t) { return t == TipoDocumento::Preventivo; }

// Checks the opening data inside the base class initializer, so a wrong kind is reported before
// any control exists. It is a free function because the window's own members are not built at that
// point.
frmEditPreventivi::Apertura Kind(const frmEditPreventivi::Apertura& a)
{
    if (a.tipo != TipoDocumento::Preventivo && a.tipo != TipoDocumento::DocGenerico)
        modMessaggi::ErroreInterno(QStringLiteral("Tipo documento"));
    return a;
}

}  // namespace

frmEditPreventivi::frmEditPreventivi(QWidget* genitore)
    : FinestraTestataDocumento(genitore, QStringLiteral("frmEditPreventivi"), Kind(DallaPila(std::nullopt)))
{
    m_note.Crea(this, CampiPropri(), true, [this] {
        if (!m_caricamento)
            DatiModificati = true;
    });
    txtConsegnaPrevista = m_note.txtConsegnaPrevista;
    txtValiditaOfferta = m_note.txtValiditaOfferta;
    txtNote1 = m_note.txtNote1;
    txtNote2 = m_note.txtNote2;
    txtNote3 = m_note.txtNote3;
    chkStampaNote = m_note.chkStampaNote;
    Avvia();
}

QString frmEditPreventivi::Plurale() const
{
    if (Preventivo(Tipo()))
        return QStringLiteral("preventivi");
    // A blank setting falls back to the fixed text, giving "documenti generici - (DOCUMENTO
    // GENERICO)"; a setting of "OFFERTA" gives "documenti generici - (OFFERTA)".
    const QString testo = OpzioniProgramma.DocumentoGenerico1.TestoPersonalizzatoScritta;
    return QStringLiteral("documenti generici - (") + (testo.trimmed().isEmpty() ? QStringLiteral("DOCUMENTO GENERICO") : testo)
           + QLatin1Char(')');
}

QString frmEditPreventivi::Guida() const { return QStringLiteral("InsVarPreventivi.htm"); }

void frmEditPreventivi::MostraPropri() { m_note.Mostra(Record()); }

void frmEditPreventivi::PrendiPropri() { m_note.Prendi(m_record); }

// Both conditions must hold: a generic document gets false even when the customer's own flag is
// set.
bool frmEditPreventivi::NoteCliente(const DatiCliFor& c) const { return Preventivo(Tipo()) && c.NoteInPreventivo; }
