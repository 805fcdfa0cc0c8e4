/*
 * Edits a single VAT code: the constructor builds the boxes, limits what can be typed in them and
 * ties each one to a field of CodiceIva through m_legami, then hands over to Carica. From there
 * the FinestraRegistro base drives the work, and the overrides below adjust its steps: showing the
 * record, reading it back, turning a refusal or a database error into a message, and closing. The
 * action is taken from the parameter stack before the base is built, and for an external addition
 * the result goes back on the same stack at closing.
 */
#include "masterdata/frmEditCodIva.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "masterdata/modCodiciIva.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmEditCodIva)

namespace {

int Azione()
{
    // This takes the action off the stack, so it must run once per window; a second call would
    // take a value meant for something else.
    const int azione = FinestraRecordBase::AzioneDallaPila();
    if (azione == modArchivi::AzModificaEsterna)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    return azione;
}

}  // namespace

frmEditCodIva::frmEditCodIva(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditCodIva"), Azione(), QStringLiteral("InsVarCodIva.htm"))
{
    txtCodice = NuovaCasella("txtCodice");
    txtDescr = NuovaCasella("txtDescr");
    txtAliquota = NuovaCasella("txtAliquota");
    txtPercDetr = NuovaCasella("txtPercDetr");
    chkEsente = NuovaSpunta("chkEsente", QStringLiteral("Esente"));
    chkNonImponibile = NuovaSpunta("chkNonImponibile", QStringLiteral("Non imponibile"));
    chkEsclusoFuoriCampo = NuovaSpunta("chkEsclusoFuoriCampo", QStringLiteral("Escluso/Fuori campo I.V.A."));
    chkNonEsposta = NuovaSpunta("chkNonEsposta", QStringLiteral("Operazioni imponibili con I.V.A. non esposta in fattura"));
    chkIgnoraInElencoCliFor = NuovaSpunta("chkIgnoraInElencoCliFor", QStringLiteral("Ignora in elenco clienti/fornitori"));
    chkReverseCharge = NuovaSpunta("chkReverseCharge", QStringLiteral("Reverse charge"));

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtCodice);
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    campi->addRow(QStringLiteral("Aliquota"), txtAliquota);
    campi->addRow(QStringLiteral("Percentuale di detraibilità"), txtPercDetr);
    Corpo()->addLayout(campi);
    for (QCheckBox* c : {chkEsente, chkNonImponibile, chkEsclusoFuoriCampo, chkNonEsposta, chkIgnoraInElencoCliFor, chkReverseCharge})
        Corpo()->addWidget(c);

    // SoloCifre looks at the key alone, so the box state that the filter passes is dropped here.
    const auto cifre = [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); };
    filtrocasella::Applica(txtCodice, cifre);
    filtrocasella::Applica(txtPercDetr, cifre);
    // The rate may hold decimals, so the filter needs the box state as well as the key: whether a
    // key fits depends on what is already typed.
    filtrocasella::Applica(txtAliquota, [](char16_t tasto, modTastiera::StatoCasella& c) { return modTastiera::NDecKeyPress(tasto, c, 5, 2); });
    // The box is hidden rather than left out: it is still bound below, so the field takes part in
    // loading and saving even when the option is off.
    chkReverseCharge->setVisible(OpzioniProgramma.ReverseCharge);

    m_legami.Testo(txtCodice, &CodiceIva::idTabIVA);
    m_legami.Testo(txtDescr, &CodiceIva::Descrizione);
    m_legami.Testo(txtAliquota, &CodiceIva::Aliquota);
    m_legami.Testo(txtPercDetr, &CodiceIva::PercDetr);
    m_legami.Spunta(chkEsente, &CodiceIva::Esente);
    m_legami.Spunta(chkNonImponibile, &CodiceIva::NonImponibile);
    m_legami.Spunta(chkEsclusoFuoriCampo, &CodiceIva::EsclusoFuoriCampo);
    m_legami.Spunta(chkNonEsposta, &CodiceIva::NonEsposta);
    m_legami.Spunta(chkIgnoraInElencoCliFor, &CodiceIva::IgnoraInElencoCliFor);
    m_legami.Spunta(chkReverseCharge, &CodiceIva::ReverseCharge);
    // This stays last, when the controls, filters and bindings exist. Virtual calls made from here
    // already reach the overrides of this class, because its constructor body is running.
    Carica(QStringLiteral("Aggiunta codici I.V.A."), QStringLiteral("Modifica codici I.V.A."));
}

void frmEditCodIva::Mostra()
{
    FinestraRegistro::Mostra();
    // The code of a stored row never changes.
    txtCodice->setEnabled(m_record.Aggiunta());
}

Esiti frmEditCodIva::Prendi()
{
    // The outcome is taken before the blanks are completed, so filling them in does not change
    // what is returned.
    const Esiti e = FinestraRegistro::Prendi();
    // Blank boxes show the 0 they are read as.
    m_record.Completa();
    txtAliquota->setText(m_record.Aliquota);
    txtPercDetr->setText(m_record.PercDetr);
    return e;
}

std::optional<QString> frmEditCodIva::Rifiuto(const Scritto& scritto) const
{
    if (scritto.rifiuto.isEmpty())
        return std::nullopt;
    return scritto.rifiuto;
}

int frmEditCodIva::ErroreParticolare(const db::ErroreDb& e)
{
    // A duplicate code gets its own message; other errors are handed back as not handled, for the
    // caller to deal with.
    if (e.numero() != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(modCodiciIva::TestoCodiceDoppio());
    return modErroriCondivisione::Abbandonato;
}

void frmEditCodIva::AllaChiusura()
{
    // The other actions push nothing, since a value left on the stack would be popped as the
    // parameter of a later window. Saving code 22 pushes 22.
    if (CurAz == modArchivi::AzAggiuntaEsterna)
        StackParametri::Push(UltimaChiave().isValid() ? UltimaChiave().toInt() : -1);
}
