/*
 * Lists the chart of accounts in code order and guards its deletions. The settings built by
 * ImpostazioniRegistro drive the ElencoTabella base, while PuoEliminare adds a check on the
 * database for accounts that depend on the chosen one.
 */
#include "masterdata/frmBrPianoConti.h"

#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditPianoConti.h"
#include "masterdata/modPianoConti.h"

namespace {

ElencoTabella::Impostazioni ImpostazioniRegistro()
{
    ElencoTabella::Impostazioni i;
    i.nome = QStringLiteral("frmBrPianoConti");
    i.titolo = QStringLiteral("Piano dei conti");
    i.tabella = QStringLiteral("PianoConti");
    i.sql = QStringLiteral("SELECT * FROM PianoConti ORDER BY idConto");
    i.colonne = {{QStringLiteral("Codice "), QStringLiteral("idConto"), {}},
                 {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}}};
    i.guida = QStringLiteral("SelezioneConto.htm");
    i.voceStampa = QStringLiteral("Stampa piano dei conti");
    i.finestraStampa = QStringLiteral("frmStampaVideoStampante");
    i.codiceStampa = QStringLiteral("PC");
    i.domandaElimina = modPianoConti::TestoDomandaElimina();
    i.messaggioInUso = modPianoConti::TestoInUso();
    i.elimina = EliminaTramite<PianoConti>();
    return i;
}

}  // namespace

REGISTRA_FINESTRA(frmBrPianoConti)

frmBrPianoConti::frmBrPianoConti(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniRegistro()) { Carica(); }

FinestraRecordBase* frmBrPianoConti::CreaFinestraRecord() { return new frmEditPianoConti(this); }

// Reads the code from the current row of the list and looks for dependent accounts in the
// database. With none it returns true; otherwise it tells the user why the account stays and
// returns false.
bool frmBrPianoConti::PuoEliminare()
{
    const QString conto = Data1().Recordset().Campo(QStringLiteral("idConto")).toString();
    if (!modPianoConti::HaContiDipendenti(modDatabase::Db(), conto))
        return true;
    modMessaggi::Messaggio(modPianoConti::TestoContiDipendenti());
    return false;
}
