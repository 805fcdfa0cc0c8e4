/*
 * Fills the register framework's settings for the agents and puts a rights check before each
 * change. The constructor hands the settings to ElencoTabella and then loads the rows. Adding and
 * changing reach the base class only when the right is granted, while deleting just returns the
 * answer of the check.
 */
#include "masterdata/frmBrAgenti.h"

#include <QMenuBar>

#include "core/Contesto.h"
#include "core/modLetture.h"
#include "core/modUtenti.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmEditAgenti.h"
#include "masterdata/modAgenti.h"

namespace {

constexpr int AreaAgenti = 14;

ElencoTabella::Impostazioni ImpostazioniRegistro()
{
    ElencoTabella::Impostazioni i;
    i.nome = QStringLiteral("frmBrAgenti");
    i.titolo = QStringLiteral("Selezione agente");
    i.tabella = QStringLiteral("Agenti");
    // The agent's row, in the order of its party's usual name.
    i.sql = QStringLiteral("SELECT Agenti.* FROM Agenti ORDER BY (SELECT CliFor.nomeAbituale FROM CliFor "
                           "WHERE CliFor.idCliFor = Agenti.idCliFor)");
    // The column is bound to the party's id and looks its name up, since the agent's row is
    // selected without the name.
    i.colonne = {{QStringLiteral("Nome abituale"), QStringLiteral("idCliFor"), [](const QVariant& id) { return modLetture::NomeCliFor(Contesto::Corrente().Db(), id); }}};
    i.guida = QStringLiteral("SelezioneAgenti.htm");
    i.domandaElimina = modAgenti::TestoDomandaElimina();
    i.messaggioInUso = modAgenti::TestoInUso();
    i.elimina = EliminaTramite<Agente>();
    return i;
}

}  // namespace

REGISTRA_FINESTRA(frmBrAgenti)

frmBrAgenti::frmBrAgenti(QWidget* genitore) : ElencoTabella(genitore, ImpostazioniRegistro())
{
    Carica();
}

void frmBrAgenti::cmdIns_Click()
{
    // Right 2 of the area is for adding; cmdVar_Click asks for 3 and PuoEliminare for 4.
    if (permessi::VerificaPermesso(Contesto::Corrente(), AreaAgenti, 2))
        ElencoTabella::cmdIns_Click();
}

void frmBrAgenti::cmdVar_Click()
{
    if (permessi::VerificaPermesso(Contesto::Corrente(), AreaAgenti, 3))
        ElencoTabella::cmdVar_Click();
}

bool frmBrAgenti::PuoEliminare() { return permessi::VerificaPermesso(Contesto::Corrente(), AreaAgenti, 4); }

FinestraRecordBase* frmBrAgenti::CreaFinestraRecord() { return new frmEditAgenti(this); }
