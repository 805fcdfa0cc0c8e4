/*
 * Lists the components of one article and adds copying and two reports to the general list window.
 * The article code comes off the parameter stack while the base class is being built; from then on
 * m_padre holds it and is pushed again for the windows opened from here. Inserting, changing,
 * deleting and copying are first checked against the permissions of the bill of materials area.
 * Columns that belong to the component's own article are looked up cell by cell from its code.
 */
#include "warehouse/frmBrDistintaArticolo.h"

#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/Database.h"
#include "platform/DecimaleDb.h"
#include "warehouse/frmEditDistintaArticolo.h"
#include "warehouse/modDistinte.h"

REGISTRA_FINESTRA(frmBrDistintaArticolo)

namespace {

// Action numbers handed to VerificaPermesso together with the area. Copying counts as an addition.
constexpr int Aggiunta = 2;
constexpr int Modifica = 3;
constexpr int Eliminazione = 4;

// The stock is not in the component row, so each call runs a query on Magazzino with the component
// code.
QString Giacenza(const QVariant& figlio)
{
    const QVariant g = modDatabase::Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {figlio});
    const int decimali = OpzioniProgramma.QuantitaConDecimali ? OpzioniProgramma.NumeroDecimaliQuantita : 0;
    // A damaged stored text is shown as it is: nothing throws from a cell.
    const auto n = decimale::LeggiDb(g);
    return n ? modTesto::FormattaDecimale(*n, decimali) : g.toString();
}

// Text that cannot be read as a decimal is returned unchanged, as for the stock. A negative number
// of decimals counts as 0.
QString Quantita(const QVariant& q)
{
    const int decimali = OpzioniProgramma.QuantitaConDecimali ? OpzioniProgramma.NumeroDecimaliQuantita : 0;
    const auto n = decimale::LeggiDb(q);
    return n ? modTesto::FormattaDecimale(*n, qMax(decimali, 0)) : q.toString();
}

ElencoTabella::Impostazioni ImpostazioniDistinta(const QString& padre)
{
    const Qt::Alignment destra = Qt::AlignRight | Qt::AlignVCenter;
    ElencoTabella::Impostazioni i;
    i.nome = QStringLiteral("frmBrDistintaArticolo");
    i.titolo = QStringLiteral("Distinta articolo ") + padre;
    i.tabella = QStringLiteral("DistinteMagazzino");
    // Components whose article was deleted are not listed.
    i.sql = QStringLiteral("SELECT * FROM DistinteMagazzino WHERE CodPadre = ? AND EXISTS (SELECT 1 FROM Magazzino m "
                           "WHERE m.Codice = DistinteMagazzino.CodFiglio) ORDER BY Sequenza, CodFiglio");
    i.valori = {padre};
    // Three columns read CodFiglio: one shows it as it is, the other two use it as the key to look
    // up stock and description.
    i.colonne = {{QStringLiteral("Sequenza"), QStringLiteral("Sequenza"), {}},
                 {QStringLiteral("Codice"), QStringLiteral("CodFiglio"), {}},
                 {QStringLiteral("Quantità"), QStringLiteral("quantita"), Quantita, destra},
                 {QStringLiteral("Giacenza"), QStringLiteral("CodFiglio"), Giacenza, destra},
                 {QStringLiteral("Descrizione"), QStringLiteral("CodFiglio"),
                  [](const QVariant& c) {
                      return modDatabase::Db().Valore(QStringLiteral("SELECT Descrizione FROM Magazzino WHERE Codice = ?"), {c}).toString();
                  }}};
    i.guida = QStringLiteral("SelezioneComponenteDistinta.htm");
    i.voceStampa = QStringLiteral("Distinta base &valorizzata");
    i.domandaElimina = modDistinte::DomandaElimina();
    i.messaggioInUso = modDistinte::TestoNonEliminabile();
    return i;
}

}  // namespace

frmBrDistintaArticolo::frmBrDistintaArticolo(QWidget* genitore)
    : ElencoTabella(genitore, ImpostazioniDistinta(StackParametri::Pop().toString()))
{
    // The code was already popped for the base class and cannot be popped again, so it is cut out
    // of the title. The text measured here must stay equal to the prefix that ImpostazioniDistinta
    // puts before the code.
    m_padre = windowTitle().mid(QStringLiteral("Distinta articolo ").size());
    cmdCopia = Controlli::Pulsante(this, "cmdCopia", QStringLiteral("&Copia"));
    if (auto* colonna = qobject_cast<QBoxLayout*>(cmdDel->parentWidget()->layout()->itemAt(1)->layout()))
        colonna->insertWidget(colonna->indexOf(cmdDel) + 1, cmdCopia);
    // The new button was created last, so without these two calls the Tab key would not reach it
    // between Elimina and Chiudi.
    setTabOrder(cmdDel, cmdCopia);
    setTabOrder(cmdCopia, cmdChiudi);
    connect(cmdCopia, &QPushButton::clicked, this, &frmBrDistintaArticolo::cmdCopia_Click);

    // Two reports in the print menu, each with its own kind.
    QAction* valorizzata = findChild<QAction*>(QStringLiteral("mnuStampa"));
    valorizzata->setObjectName(QStringLiteral("mnuValorizzata"));
    // The action comes from the base window with its own handler. Without this, one click would
    // run that handler as well as mnuValorizzata_Click.
    disconnect(valorizzata, &QAction::triggered, nullptr, nullptr);
    connect(valorizzata, &QAction::triggered, this, &frmBrDistintaArticolo::mnuValorizzata_Click);
    QMenu* stampe = findChild<QMenu*>(QStringLiteral("mnuStampe"));
    QAction* materiali = stampe->addAction(QStringLiteral("Elenco materiali &necessari"));
    materiali->setObjectName(QStringLiteral("mnuMateriali"));
    connect(materiali, &QAction::triggered, this, &frmBrDistintaArticolo::mnuMateriali_Click);
    Carica();
}

// Puts the article code back on the parameter stack, from which the constructor took it.
void frmBrDistintaArticolo::PrimaDellaModifica() { StackParametri::Push(m_padre); }

void frmBrDistintaArticolo::cmdIns_Click()
{
    if (permessi::VerificaPermesso(Contesto::Corrente(), modDistinte::AreaDistinte, Aggiunta))
        ElencoTabella::cmdIns_Click();
}

void frmBrDistintaArticolo::cmdVar_Click()
{
    if (permessi::VerificaPermesso(Contesto::Corrente(), modDistinte::AreaDistinte, Modifica))
        ElencoTabella::cmdVar_Click();
}

bool frmBrDistintaArticolo::PuoEliminare()
{
    return permessi::VerificaPermesso(Contesto::Corrente(), modDistinte::AreaDistinte, Eliminazione);
}

FinestraRecordBase* frmBrDistintaArticolo::CreaFinestraRecord() { return new frmEditDistintaArticolo(*this); }

void frmBrDistintaArticolo::cmdCopia_Click()
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), modDistinte::AreaDistinte, Aggiunta))
        return;
    // The command's result tells whether to reread. The recordset is queried again first, since
    // the control and the grid model are refreshed from it afterwards.
    if (RegistroFinestre::ApriComando(QStringLiteral("frmCopiaDistinta"), m_padre, this)) {
        Data1().Recordset().Requery();
        Data1().Aggiorna();
        Data1().Modello().Ricarica();
    }
    Fuoco();
}

void frmBrDistintaArticolo::Stampa(const QString& tipo)
{
    // The code goes on the stack before the report window opens. If the command returns false the
    // code is taken off again, so it cannot be mistaken for a parameter of the next window.
    StackParametri::Push(m_padre);
    if (!RegistroFinestre::ApriComando(QStringLiteral("frmEleDistinte"), tipo, this))
        StackParametri::Pop();
}
