/*
 * Sets up the shared list window ElencoTabella to browse, edit and delete the fiscal years of one
 * kind. The kind is taken from the parameter stack, so callers must push it before creating the
 * window. It selects the table, title and query, and is kept in order to be pushed again before a
 * record is edited.
 */
#include "core/frmBrEsercizi.h"

#include <QDate>
#include <QPushButton>

#include "core/StackParametri.h"
#include "core/frmEditEsercizi.h"
#include "core/modDatabase.h"
#include "core/modEsercizi.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmBrEsercizi)

namespace {

// Only the first ten characters are parsed, so a stored time is dropped: "2024-03-01 00:00:00" is
// shown as "01/03/2024". Null gives a blank, and text that is not a date is shown as stored.
QString DataDaIso(const QVariant& v)
{
    if (v.isNull())
        return QString();
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

ElencoTabella::Impostazioni ImpostazioniRegistro(const QString& tipo)
{
    const QString tabella = modEsercizi::Tabella(tipo);  // any other kind is an internal error
    ElencoTabella::Impostazioni i;
    i.nome = QStringLiteral("frmBrEsercizi");
    i.titolo = tipo == u"C" ? QStringLiteral("Esercizi contabili") : QStringLiteral("Esercizi I.V.A.");
    i.tabella = tabella;
    i.sql = QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" ORDER BY Anno DESC");
    i.colonne = {{QStringLiteral("Codice"), QStringLiteral("Anno"), {}, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("Data iniziale"), QStringLiteral("DataIni"), DataDaIso},
                 {QStringLiteral("Data finale"), QStringLiteral("DataFin"), DataDaIso}};
    i.guida = QStringLiteral("SelezioneEsercizio.htm");
    i.domandaElimina = QStringLiteral("Sei sicuro di voler eliminare questo esercizio?");
    i.messaggioInUso = QStringLiteral("Impossibile eliminare questo esercizio: è utilizzato in altri archivi");
    // The kind is captured by copy because the lambda outlives this function; together with the
    // row's year it forms the key of the record to delete.
    i.elimina = [tipo](modErroriCondivisione::Scrittura& s, const QVariant& anno) { EsercizioFiscale::Elimina(s, {tipo, anno.toInt()}); };
    return i;
}

}  // namespace

// Delegating pops the stack exactly once, although the value is needed both for the base class
// settings and for m_tipo.
frmBrEsercizi::frmBrEsercizi(QWidget* genitore) : frmBrEsercizi(genitore, StackParametri::Pop().toString()) {}

frmBrEsercizi::frmBrEsercizi(QWidget* genitore, const QString& tipo) : ElencoTabella(genitore, ImpostazioniRegistro(tipo)), m_tipo(tipo)
{
    // A second name for the base class's help button, not another button.
    cmdAiuto = cmdHelp;
    cmdHelp->setObjectName(QStringLiteral("cmdAiuto"));
    resize(420, 260);
    AperturaDitta::Apri(genitore);
    Carica();
}

FinestraRecordBase* frmBrEsercizi::CreaFinestraRecord() { return new frmEditEsercizi(this); }

void frmBrEsercizi::PrimaDellaModifica() { StackParametri::Push(m_tipo); }
