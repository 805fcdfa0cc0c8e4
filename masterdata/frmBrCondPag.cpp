/*
 * Lists the payment terms of the CondPag table by description. ImpostazioniRegistro gathers the
 * query, columns, print entry, texts and delete action into one settings value, which the
 * constructor hands to ElencoTabella before calling Carica. CreaFinestraRecord supplies the window
 * for a single record.
 */
#include "masterdata/frmBrCondPag.h"

#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditCondPag.h"
#include "masterdata/modCondPag.h"

namespace {

ElencoTabella::Impostazioni ImpostazioniRegistro()
{
    ElencoTabella::Impostazioni i;
    i.nome = QStringLiteral("frmBrCondPag");
    i.titolo = QStringLiteral("Condizioni di pagamento");
    i.tabella = QStringLiteral("CondPag");
    // The rows are ordered by description, but ColonnaChiave names idCondPag, so the query must go
    // on returning that column too.
    i.sql = QStringLiteral("SELECT * FROM CondPag ORDER BY Descrizione");
    const Qt::Alignment destra = Qt::AlignRight | Qt::AlignVCenter;
    i.colonne = {{QStringLiteral("Codice "), QStringLiteral("idCondPag"), {}, destra},
                 {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}},
                 {QStringLiteral("Giorni "), QStringLiteral("Giorni1"), {}, destra}};
    i.colonnaLarga = 1;
    i.guida = QStringLiteral("SelezioneCondizionePagamento.htm");
    i.voceStampa = QStringLiteral("&Elenco condizioni di pagamento");
    i.finestraStampa = QStringLiteral("frmEleTabelle");
    i.codiceStampa = QStringLiteral("CPAG");
    i.domandaElimina = modCondPag::TestoDomandaElimina();
    i.messaggioInUso = modCondPag::TestoInUso();
    i.elimina = EliminaTramite<CondizionePagamento>();
    return i;
}

}  // namespace

REGISTRA_FINESTRA(frmBrCondPag)

frmBrCondPag::frmBrCondPag(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniRegistro()) { Carica(); }

// The list passes itself as the edit window's parent.
FinestraRecordBase* frmBrCondPag::CreaFinestraRecord() { return new frmEditCondPag(this); }
