/*
 * Sets up the list of VAT codes for the register framework, with its print entry and its delete
 * texts, and loads it at construction. Adding and changing use the base class as it is, with
 * frmEditCodIva as the record window. When the list closes, the firm's single VAT code is read
 * again, once for all the changes made meanwhile.
 */
#include "masterdata/frmBrCodIVA.h"

#include "core/modDatabase.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditCodIva.h"
#include "masterdata/modCodiciIva.h"

namespace {

ElencoTabella::Impostazioni ImpostazioniRegistro()
{
    ElencoTabella::Impostazioni i;
    i.nome = QStringLiteral("frmBrCodIVA");
    i.titolo = QStringLiteral("Codici I.V.A.");
    i.tabella = QStringLiteral("TabellaIVA");
    i.sql = QStringLiteral("SELECT * FROM TabellaIVA ORDER BY Descrizione");
    const Qt::Alignment destra = Qt::AlignRight | Qt::AlignVCenter;
    // Only the rate goes through a function, TestoAliquota, to become text; the other columns
    // leave that place empty.
    i.colonne = {{QStringLiteral("Codice "), QStringLiteral("idTabIVA"), {}, destra},
                 {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}},
                 {QStringLiteral("Aliquota "), QStringLiteral("Aliquota"), modCodiciIva::TestoAliquota, destra},
                 {QStringLiteral("% Detr."), QStringLiteral("PercDetr"), {}, destra}};
    i.colonnaLarga = 1;
    i.guida = QStringLiteral("SelezioneCodiceIva.htm");
    // These three belong together: the menu entry, the window it opens and the code that tells
    // that window which table to print.
    i.voceStampa = QStringLiteral("&Elenco codici I.V.A.");
    i.finestraStampa = QStringLiteral("frmEleTabelle");
    i.codiceStampa = QStringLiteral("CI");
    i.domandaElimina = modCodiciIva::TestoDomandaElimina();
    i.messaggioInUso = modCodiciIva::TestoInUso();
    i.elimina = EliminaTramite<CodiceIva>();
    return i;
}

}  // namespace

REGISTRA_FINESTRA(frmBrCodIVA)

frmBrCodIVA::frmBrCodIVA(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniRegistro()) { Carica(); }

FinestraRecordBase* frmBrCodIVA::CreaFinestraRecord() { return new frmEditCodIva(this); }

void frmBrCodIVA::AllaChiusura() { modDatabase::LeggiCodiceIvaUnico(); }
