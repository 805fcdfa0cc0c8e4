/*
 * Shows the warehouse articles in a paged grid and starts from it the editing, movements, bills of
 * materials, reports and bulk changes. m_lista describes the list on show by filter, values and
 * order; MostraLista builds the grid model from it, and Data1 opens a full recordset on the same
 * list when another window needs to walk it. m_datiLetti tells whether that recordset still
 * matches, so code that changes data clears it before calling Data1 again. Other windows receive
 * their parameters through a shared stack, pushed before they are created. After a change the grid
 * is reread and the current article is found again by its key.
 */
#include "warehouse/frmBrMagazz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modFileIni.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"
#include "platform/DecimaleDb.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"
#include "warehouse/frmCopiaArticoliMagazzino.h"
#include "warehouse/frmEditMagazz.h"
#include "warehouse/frmRicercaMagazzino.h"

using modDatabase::Db;
namespace elenco = modElencoMagazzino;

namespace {

// Area numbers for VerificaPermesso. Articles, bills of materials and stock movements are granted
// separately, so a user may open this list and still be refused its buttons.
constexpr int AreaArticoli = 3;
constexpr int AreaDistinte = 4;
constexpr int AreaMovimenti = 5;
constexpr int Accesso = 1, Aggiunta = 2, Modifica = 3, Cancellazione = 4;

}  // namespace

frmBrMagazz::frmBrMagazz(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmBrMagazz"));
    setWindowTitle(QStringLiteral("Magazzino"));

    mnuBarra = new QMenuBar(this);
    mnuBarra->setObjectName(QStringLiteral("mnuBarra"));
    const auto voce = [](QMenu* menu, const char* nome, const QString& testo) {
        QAction* a = menu->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    const auto menu = [this](const char* nome, const QString& testo) {
        QMenu* m = mnuBarra->addMenu(testo);
        m->setObjectName(QLatin1String(nome));
        return m;
    };
    mnuStampe = menu("mnuStampe", QStringLiteral("St&ampe"));
    mnuElencoArticoli = voce(mnuStampe, "mnuElencoArticoli", QStringLiteral("&Elenco articoli"));
    mnuElencoPrezzi = voce(mnuStampe, "mnuElencoPrezzi", QStringLiteral("Elenco articoli con &prezzi"));
    mnuInventario = voce(mnuStampe, "mnuInventario", QStringLiteral("&Inventario"));
    mnuListino = voce(mnuStampe, "mnuListino", QStringLiteral("&Listino"));
    mnuSottoScorta = voce(mnuStampe, "mnuSottoScorta", QStringLiteral("Articoli &sotto scorta"));
    mnuSepMovimenti = mnuStampe->addSeparator();
    mnuSepMovimenti->setObjectName(QStringLiteral("mnuSepMovimenti"));
    mnuElencoMovimenti = voce(mnuStampe, "mnuElencoMovimenti", QStringLiteral("Elenco &movimenti"));
    mnuElencoFamiglie = voce(mnuStampe, "mnuElencoFamiglie", QStringLiteral("Elenco &famiglie"));
    mnuRicerca = menu("mnuRicerca", QStringLiteral("&Ricerca"));
    mnuRicercaAvanzata = voce(mnuRicerca, "mnuRicercaAvanzata", QStringLiteral("Ricerca &avanzata"));
    mnuAzioni = menu("mnuAzioni", QStringLiteral("&Azioni"));
    mnuModificaCosti = voce(mnuAzioni, "mnuModificaCosti", QStringLiteral("M&odifica costi e prezzi"));
    mnuModificaSconti = voce(mnuAzioni, "mnuModificaSconti", QStringLiteral("Modifica sconti di &acquisto"));
    mnuModificaRicarichi = voce(mnuAzioni, "mnuModificaRicarichi", QStringLiteral("Modifica ricarichi di &vendita"));
    mnuModificaProvvigione = voce(mnuAzioni, "mnuModificaProvvigione", QStringLiteral("Modifica &provvigione"));
    mnuAggiungiFornitore = voce(mnuAzioni, "mnuAggiungiFornitore", QStringLiteral("Aggiungi &fornitore"));
    mnuModificaCodiceIva = voce(mnuAzioni, "mnuModificaCodiceIva", QStringLiteral("Modifica codice I.V.A."));
    mnuImportaMetel = voce(mnuAzioni, "mnuImportaMetel", QStringLiteral("Importazione listino &METEL"));
    mnuImpegnaArticolo = voce(mnuAzioni, "mnuImpegnaArticolo", QStringLiteral("&Impegna articolo"));
    mnuDuplicaArticolo = voce(mnuAzioni, "mnuDuplicaArticolo", QStringLiteral("&Duplica articolo"));

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto filtro = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->setMaxLength(30);
        TestoMaiuscolo(t);
        return t;
    };
    txtSeleziona = filtro("txtSeleziona");
    txtFamiglia = filtro("txtFamiglia");
    txtDescrizione = filtro("txtDescrizione");
    chkSoloPresenti = new QCheckBox(QStringLiteral("Solo articoli presenti"), this);
    chkSoloPresenti->setObjectName(QStringLiteral("chkSoloPresenti"));
    cmdSeleziona = Controlli::Pulsante(this, "cmdSeleziona", QStringLiteral("Sele&ziona"));
    cmdIns = Controlli::Pulsante(this, "cmdIns", QStringLiteral("&Aggiungi"));
    cmdVar = Controlli::Pulsante(this, "cmdVar", QStringLiteral("&Modifica"));
    cmdDel = Controlli::Pulsante(this, "cmdDel", QStringLiteral("&Elimina"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdCarico = Controlli::Pulsante(this, "cmdCarico", QStringLiteral("&Carico"));
    cmdScarico = Controlli::Pulsante(this, "cmdScarico", QStringLiteral("&Scarico"));
    cmdMovMag = Controlli::Pulsante(this, "cmdMovMag", QStringLiteral("Mo&vimenti"));
    cmdDistinta = Controlli::Pulsante(this, "cmdDistinta", QStringLiteral("&Distinta"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* filtri = new QGridLayout;
    filtri->addWidget(Controlli::Etichetta(this, QStringLiteral("Codice"), txtSeleziona), 0, 0);
    filtri->addWidget(txtSeleziona, 1, 0);
    filtri->addWidget(Controlli::Etichetta(this, QStringLiteral("Famiglia"), txtFamiglia), 0, 1);
    filtri->addWidget(txtFamiglia, 1, 1);
    filtri->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescrizione), 0, 2);
    filtri->addWidget(txtDescrizione, 1, 2);
    filtri->addWidget(cmdSeleziona, 1, 3);
    filtri->addWidget(chkSoloPresenti, 2, 0, 1, 3);
    auto* riga1 = new QHBoxLayout;
    for (QPushButton* b : {cmdIns, cmdVar, cmdDel, cmdChiudi, cmdHelp})
        riga1->addWidget(b);
    auto* riga2 = new QHBoxLayout;
    for (QPushButton* b : {cmdCarico, cmdScarico, cmdMovMag, cmdDistinta})
        riga2->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(mnuBarra);
    l->addWidget(DBGrid1, 1);
    l->addLayout(filtri);
    l->addLayout(riga1);
    l->addLayout(riga2);

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmBrMagazz::cmdSeleziona_Click);
    // The clicked signal comes from the user's click and not from setChecked, so setting the box
    // in code does not start a search.
    connect(chkSoloPresenti, &QCheckBox::clicked, this, &frmBrMagazz::cmdSeleziona_Click);
    connect(cmdIns, &QPushButton::clicked, this, &frmBrMagazz::cmdIns_Click);
    connect(cmdVar, &QPushButton::clicked, this, &frmBrMagazz::cmdVar_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmBrMagazz::cmdDel_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCarico, &QPushButton::clicked, this, &frmBrMagazz::cmdCarico_Click);
    connect(cmdScarico, &QPushButton::clicked, this, &frmBrMagazz::cmdScarico_Click);
    connect(cmdMovMag, &QPushButton::clicked, this, &frmBrMagazz::cmdMovMag_Click);
    connect(cmdDistinta, &QPushButton::clicked, this, &frmBrMagazz::cmdDistinta_Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { modArchivi::ModificaDaGriglia(*this); });
    // Typing in a filter makes Enter run the selection. cmdSeleziona_Click then gives the default
    // back to Modifica, so the next Enter opens the article found.
    for (QLineEdit* t : {txtSeleziona, txtFamiglia, txtDescrizione})
        connect(t, &QLineEdit::textEdited, this, [this] { ImpostaPredefinito(cmdSeleziona); });
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SelezioneArticoloMagazzino.htm"));

    connect(mnuElencoArticoli, &QAction::triggered, this, [this] { Stampa(QStringLiteral("E")); });
    connect(mnuElencoPrezzi, &QAction::triggered, this, [this] { Stampa(QStringLiteral("P")); });
    connect(mnuInventario, &QAction::triggered, this, [this] { Stampa(QStringLiteral("I")); });
    connect(mnuListino, &QAction::triggered, this, [this] { Stampa(QStringLiteral("L")); });
    connect(mnuSottoScorta, &QAction::triggered, this, [this] { Stampa(QStringLiteral("S")); });
    connect(mnuElencoMovimenti, &QAction::triggered, this, [this] { ApriFinestra(QStringLiteral("frmEleGMag")); });
    connect(mnuElencoFamiglie, &QAction::triggered, this, [this] { ApriFinestra(QStringLiteral("frmEleFamiglie")); });
    connect(mnuRicercaAvanzata, &QAction::triggered, this, &frmBrMagazz::RicercaAvanzata);
    // Bulk changes need the right to change articles, the copy the right to add them.
    connect(mnuModificaCosti, &QAction::triggered, this,
            [this] { AzioneSuElenco(QStringLiteral("frmModificaCostoArticoli"), Modifica, {}, false); });
    connect(mnuModificaSconti, &QAction::triggered, this,
            [this] { AzioneSuElenco(QStringLiteral("frmModificaScontiArticoli"), Modifica, {}, true); });
    connect(mnuModificaRicarichi, &QAction::triggered, this,
            [this] { AzioneSuElenco(QStringLiteral("frmModificaRicaricoArticoli"), Modifica, {}, false); });
    connect(mnuModificaProvvigione, &QAction::triggered, this,
            [this] { AzioneSuElenco(QStringLiteral("frmModificaProvvigioneArticoli"), Modifica, {}, false); });
    connect(mnuAggiungiFornitore, &QAction::triggered, this,
            [this] { AzioneSuElenco(QStringLiteral("frmAggiungiFornitoreArticoli"), Modifica, {}, true); });
    // Opened without looking at the list, so it also works when no article is shown.
    // AzioneSuElenco would refuse in that case.
    connect(mnuModificaCodiceIva, &QAction::triggered, this, [this] {
        if (permessi::VerificaPermesso(Contesto::Corrente(), AreaArticoli, Modifica))
            ApriFinestra(QStringLiteral("frmModificaCodiceIva"));
    });
    connect(mnuImportaMetel, &QAction::triggered, this, [this] {
        // The conditions are tried in order: without the permission the window is not opened, and
        // without the window the list is not reread.
        if (permessi::VerificaPermesso(Contesto::Corrente(), AreaArticoli, Aggiunta) && ApriFinestra(QStringLiteral("frmLeggiMetel")))
            Aggiorna();
    });
    // The code is taken when the action is triggered, not when the menu is built. With an empty
    // list it is an empty text, but AzioneSuElenco returns before pushing it.
    connect(mnuImpegnaArticolo, &QAction::triggered, this,
            [this] { AzioneSuElenco(QStringLiteral("frmImpegnaArticolo"), Modifica, {CodiceCorrente()}, true); });
    connect(mnuDuplicaArticolo, &QAction::triggered, this, &frmBrMagazz::DuplicaArticolo);

    // Every key goes past the window first (Ins, Del), except in the filters.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    // Options.
    const bool giornale = OpzioniProgramma.GestireGiornaleDiMagazzino;
    // Without the warehouse journal the movement buttons, the movement report and the below-stock
    // report are hidden, along with the separator above them.
    for (QPushButton* b : {cmdCarico, cmdScarico, cmdMovMag})
        b->setVisible(giornale);
    for (QAction* a : {mnuSepMovimenti, mnuElencoMovimenti, mnuSottoScorta})
        a->setVisible(giornale);
    mnuImpegnaArticolo->setVisible(OpzioniProgramma.GestireQuantitaImpegnata);

    {
        // The grid and the buttons must exist by now, since MostraLista fills the first and
        // enables the others. The inner block ends the hourglass as soon as the list is on show.
        Clessidra c(this);
        MostraLista(elenco::Tutti(false));
    }
    ImpostaPredefinito(cmdVar);

    // Resizable in height only, never below the design height; wide enough for whole codes
    // and descriptions.
    int larghezza = DBGrid1->verticalScrollBar()->sizeHint().width() + 2 * DBGrid1->frameWidth() + 40;
    // Each column takes the larger of its present width and the widest of its first 100 loaded
    // cells, plus one pixel. Measuring stops there, so a long list does not slow the opening.
    for (int c = 0; c < DBGrid1->model()->columnCount(); ++c) {
        int colonna = DBGrid1->columnWidth(c);
        for (int r = 0; r < qMin(DBGrid1->model()->rowCount(), 100); ++r)
            colonna = qMax(colonna, DBGrid1->sizeHintForIndex(DBGrid1->model()->index(r, c)).width() + 1);
        larghezza += colonna;
    }
    // A computed width of 500 becomes 640 and one of 1500 becomes 1340. The next two lines then
    // fix that width as both minimum and maximum, which leaves just the height free to grow from
    // 560.
    resize(qBound(640, larghezza, 1340), 560);
    setMinimumSize(size());
    setMaximumWidth(width());
    modFinestre::ImpostaRidimensionabile(this);
    Fuoco();
}

frmBrMagazz::~frmBrMagazz() { delete m_ricerca; }

frmRicercaMagazzino* frmBrMagazz::FinestraRicerca() const { return m_ricerca; }

// Replaces the list on show and selects its first row. The new model is handed to the view before
// the old one is destroyed, so the grid does not point at a dead model in between.
void frmBrMagazz::MostraLista(const elenco::Elenco& lista)
{
    m_lista = lista;
    m_datiLetti = false;
    // Quantities are formatted when the decimals option is on and the stored value can be read;
    // otherwise the stored value is shown as text.
    const auto quantita = [](const QVariant& v) {
        // A damaged stored text is shown as it is: nothing throws from a cell.
        const auto n = decimale::LeggiDb(v);
        return OpzioniProgramma.QuantitaConDecimali && n ? modTesto::FormattaQuantita(Contesto::Corrente(), *n)
                                                         : modTesto::NullAStringa(v);
    };
    const QList<ModelloPaginato::Colonna> colonne = {
        {QStringLiteral("Famiglia"), QStringLiteral("Famiglia"), {}},
        {QStringLiteral("Codice"), QStringLiteral("Codice"), {}},
        {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}},
        {QStringLiteral("Giacenza "), QStringLiteral("Giacenza"), quantita, Qt::AlignRight | Qt::AlignVCenter}};
    // The same filter and values serve here, in Data1 and in ChiaveDelCodice, which is why the
    // whole description is kept in m_lista.
    auto modello = std::make_unique<ModelloPaginato>(Db(), QStringLiteral("Magazzino"), lista.ordine, colonne, lista.filtro,
                                                     lista.valori);
    // The view leaves its old selection model to its caller.
    QItemSelectionModel* vecchia = DBGrid1->selectionModel();
    DBGrid1->setModel(modello.get());
    delete vecchia;
    // Destroys the previous model, which the view no longer uses.
    m_modello = std::move(modello);
    // setModel creates a new selection model each time, so this connection has to be made again
    // for each list.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmBrMagazz::AggiornaPulsanti);
    if (m_modello->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modello->index(0, 1));
    Controlli::AdattaColonne(DBGrid1, 2);
    AggiornaPulsanti();
}

// Also true before the first list is shown, when there is no model yet.
bool frmBrMagazz::Vuoto() const { return !m_modello || m_modello->rowCount() == 0; }

ControlloDati& frmBrMagazz::Data1()
{
    // Read on demand, once per list shown: the edit window walks the whole list, the grid
    // only needs a page.
    if (!m_datiLetti) {
        // The recordset is placed on the grid's current article, so a window that walks it starts
        // where the user is. With no current article nothing is searched.
        const QString codice = CodiceCorrente();
        m_dati.ApriTabella(Db(), QStringLiteral("Magazzino"), elenco::Sql(m_lista), m_lista.valori);
        if (!codice.isEmpty())
            m_dati.Recordset().Cerca({QStringLiteral("Codice")}, {codice});
        m_datiLetti = true;
    }
    return m_dati;
}

// The code is taken from the last value of the row's key, so the order of any list shown here has
// to end with Codice. Ordered by Famiglia and Codice, a row with key (VITI, A10) gives A10. The
// result is empty when no row is current, and callers use that as their test.
QString frmBrMagazz::CodiceCorrente() const
{
    const int riga = DBGrid1->currentIndex().row();
    if (Vuoto() || riga < 0)
        return QString();
    return m_modello->Chiave(riga).constLast().toString();
}

// Asks the database for the codes of the whole list, since the grid may have loaded just its first
// pages.
QStringList frmBrMagazz::CodiciElenco() const { return elenco::Codici(Db(), m_lista); }

bool frmBrMagazz::SoloPresenti() const { return chkSoloPresenti->isChecked(); }

void frmBrMagazz::ImpostaLista(const elenco::Elenco& lista)
{
    MostraLista(lista);
    Fuoco();
}

// Rereads the list and goes to the given article, or to the current one when no code is given. If
// that article is not in the list, the row at the same position is selected, or the last one if
// the list is now shorter.
void frmBrMagazz::Aggiorna(const QString& codice)
{
    // Code and row are read before the reload, which may leave the grid without a current row. A
    // missing row, -1, counts as 0.
    const QString vai = codice.isEmpty() ? CodiceCorrente() : codice;
    const int riga = qMax(0, DBGrid1->currentIndex().row());
    m_datiLetti = false;
    m_modello->Ricarica();
    if (!VaiAlCodice(vai) && m_modello->rowCount() > 0) {
        // The reloaded model may hold fewer rows than before, so pages are fetched until the old
        // position exists or the rows end. With row 120 and 100 rows in all, the loop stops and
        // row 99 is selected.
        while (riga >= m_modello->rowCount() && m_modello->canFetchMore({}))
            m_modello->fetchMore({});
        DBGrid1->setCurrentIndex(m_modello->index(qMin(riga, m_modello->rowCount() - 1), 1));
    }
    AggiornaPulsanti();
}

// Selects the article and scrolls to it, or returns false and leaves the selection as it was.
bool frmBrMagazz::VaiAlCodice(const QString& codice)
{
    if (codice.isEmpty() || Vuoto())
        return false;
    // Asking the database for the key first saves loading all the pages in search of an article
    // that this list does not contain.
    const std::optional<QVariantList> chiave = ChiaveDelCodice(codice);
    if (!chiave)
        return false;
    int riga = m_modello->RigaDiChiave(*chiave);
    // The article is in the list but may lie beyond the loaded rows, so pages are added until its
    // key turns up.
    while (riga < 0 && m_modello->canFetchMore({})) {
        m_modello->fetchMore({});
        riga = m_modello->RigaDiChiave(*chiave);
    }
    if (riga < 0)
        return false;
    DBGrid1->setCurrentIndex(m_modello->index(riga, 1));
    DBGrid1->scrollTo(DBGrid1->currentIndex());
    return true;
}

// Runs after each change of list or row. Aggiungi is left out because it has to work on an empty
// list as well.
void frmBrMagazz::AggiornaPulsanti()
{
    const bool righe = !Vuoto();
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(cmdVar), static_cast<QWidget*>(cmdDel),
                       static_cast<QWidget*>(cmdCarico), static_cast<QWidget*>(cmdScarico), static_cast<QWidget*>(cmdMovMag),
                       static_cast<QWidget*>(cmdDistinta)})
        w->setEnabled(righe);
}

// AggiornaPulsanti disables the grid of an empty list, and a disabled widget cannot take the
// focus, so Aggiungi gets it instead.
void frmBrMagazz::Fuoco()
{
    if (!Vuoto())
        DBGrid1->setFocus();
    else
        cmdIns->setFocus();
}

// Goes over all the buttons so that the previous default is cleared and one button at most answers
// Enter.
void frmBrMagazz::ImpostaPredefinito(QPushButton* pulsante)
{
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setDefault(b == pulsante);
}

// The result tells that the window exists and was opened, not what the user did in it. Callers
// therefore reread the list even if nothing changed there.
bool frmBrMagazz::ApriFinestra(const QString& nome, const QVariantList& argomenti)
{
    // Checked before the pushes: parameters left for a window that does not open would be popped
    // by the next one.
    if (!RegistroFinestre::Esiste(nome)) {
        modMessaggi::SegnalaErroreInterno(RegistroFinestre::TestoNonRegistrata(nome));
        return false;
    }
    // The last argument ends on top of the stack. With {tipo, codice} the window pops the code
    // first and the type second.
    for (const QVariant& a : argomenti)
        StackParametri::Push(a);
    RegistroFinestre::Apri(nome, this);
    return true;
}

void frmBrMagazz::cmdSeleziona_Click()
{
    const QString codice = txtSeleziona->text(), famiglia = txtFamiglia->text(), descrizione = txtDescrizione->text();
    const elenco::Elenco lista = elenco::SelezioneRapida(codice, famiglia, descrizione, SoloPresenti());
    // With all three filters blank the list is shown even if it has no rows, as can happen with
    // the box for articles in stock. With a filter filled in, an empty result leaves the previous
    // list in place.
    const bool tutti = codice.isEmpty() && famiglia.isEmpty() && descrizione.isEmpty();
    bool trovati = true;
    {
        Clessidra c(this);
        if (tutti || !elenco::Vuoto(Db(), lista))
            MostraLista(lista);
        else
            trovati = false;
    }
    ImpostaPredefinito(cmdVar);
    // The message waits until the hourglass block has ended. The focus then goes to the first
    // filter that has text, where the user can correct it.
    if (!trovati) {
        modMessaggi::Messaggio(QStringLiteral("Non è stato trovato nessun articolo"));
        (!codice.isEmpty() ? txtSeleziona : !famiglia.isEmpty() ? txtFamiglia : txtDescrizione)->setFocus();
        return;
    }
    Fuoco();
}

void frmBrMagazz::RicercaAvanzata()
{
    // Made once: it keeps its criteria, hidden, until this window closes.
    if (!m_ricerca)
        m_ricerca = new frmRicercaMagazzino(*this);
    Modale::Mostra(m_ricerca);
}

// Opens the edit window to add or to change, then brings the grid to the article the user ended
// on. It takes one of two ways back: SeguiArticolo for an article added or still the same,
// Aggiorna after a move to another one.
void frmBrMagazz::ApriModifica(int azione)
{
    // The edit window walks the list, on the current article.
    m_datiLetti = false;
    // The flag was just cleared, so this reads the list afresh and places the recordset on the
    // grid's article.
    Data1();
    db::Recordset& rs = m_dati.Recordset();
    QString codice = rs.Bof() || rs.Eof() ? QString() : rs.Campo(QStringLiteral("Codice")).toString();
    const QString corrente = CodiceCorrente();
    // The key as it was before editing. A change of family may move the row, and SeguiArticolo
    // falls back on this key if the article has left the list.
    const QVariantList prima = corrente.isEmpty() ? QVariantList() : m_modello->Chiave(DBGrid1->currentIndex().row());
    bool aggiunto = false;
    {
        Clessidra c(this);
        // Pushed before the edit window is constructed, since parameters have to be on the stack
        // by then.
        StackParametri::Push(azione);
        frmEditMagazz f(this);
        if (azione == modArchivi::AzModifica) {
            f.Apri(codice);
            // Lets the window walk the articles of this list, in its order, on the same recordset.
            f.ImpostaScorrimento(ScorrimentoRecordset(rs, QStringLiteral("Codice")));
        }
        Modale::Mostra(&f);
        // The list again, on the article added last or the one the window showed last.
        aggiunto = azione == modArchivi::AzAggiunta && f.UltimaChiave().isValid();
        // If nothing was added, the article current before stays the target. After a change the
        // target is the code the window read last: opened on A10 and walked to A12, it gives A12,
        // which differs from the grid's A10 and leads to Aggiorna.
        if (azione == modArchivi::AzAggiunta)
            codice = aggiunto ? f.UltimaChiave().toString() : codice;
        else
            codice = f.Record().CodiceLetto();
    }
    // The list again as stored, on the article added last or the one shown; after a walk to
    // another article, on that one.
    if (aggiunto || (!corrente.isEmpty() && codice == corrente))
        SeguiArticolo(codice, prima);
    else
        Aggiorna(codice);
}

// Reads the ordering columns of one article as they are stored now, which is the form of key the
// grid model uses. No value means the article is not in the list on show, even if it exists in
// Magazzino.
std::optional<QVariantList> frmBrMagazz::ChiaveDelCodice(const QString& codice) const
{
    QString sql = QStringLiteral("SELECT ") + m_lista.ordine.join(QStringLiteral(", ")) + QStringLiteral(" FROM Magazzino WHERE ");
    // The brackets keep a filter with OR whole. Without them, "x OR y AND Codice = ?" would accept
    // any article matching x.
    if (!m_lista.filtro.isEmpty())
        sql += QLatin1Char('(') + m_lista.filtro + QStringLiteral(") AND ");
    // The markers are filled in order, so the filter's values come first and the code last.
    const QList<QVariantList> chiave = Db().Righe(sql + QStringLiteral("Codice = ?"), m_lista.valori + QVariantList{codice});
    if (chiave.isEmpty())
        return std::nullopt;
    return chiave.first();
}

void frmBrMagazz::SeguiArticolo(const QString& codice, const QVariantList& prima)
{
    m_datiLetti = false;
    const std::optional<QVariantList> chiave = ChiaveDelCodice(codice);
    // An article that no longer meets the filter has no key now, so the model is given the old
    // one. The row that comes back is tested before use, because there may be none to select.
    const int riga = m_modello->Segui(chiave.value_or(prima));
    if (riga >= 0 && riga < m_modello->rowCount()) {
        DBGrid1->setCurrentIndex(m_modello->index(riga, 1));
        DBGrid1->scrollTo(DBGrid1->currentIndex());
    }
    AggiornaPulsanti();
}

// Needs m_dati still open and positioned by the other window. A position before the first or after
// the last record gives an empty code, and Aggiorna then keeps the grid's own article.
void frmBrMagazz::RiprendiDaData1()
{
    // The list again, on the article the other window left current.
    const db::Recordset& rs = m_dati.Recordset();
    Aggiorna(rs.Bof() || rs.Eof() ? QString() : rs.Campo(QStringLiteral("Codice")).toString());
}

void frmBrMagazz::DuplicaArticolo()
{
    const QString codice = CodiceCorrente();
    if (codice.isEmpty() || !permessi::VerificaPermesso(Contesto::Corrente(), AreaArticoli, Aggiunta))
        return;
    // The copy window gets a pointer to this recordset, so it is read again first. Where the
    // recordset stands when the window closes decides which article the grid shows.
    m_datiLetti = false;
    Data1();
    StackParametri::Push(codice);
    frmCopiaArticoliMagazzino copia(this, &m_dati.Recordset());
    Modale::Mostra(&copia);
    RiprendiDaData1();
}

// When an external program is configured for articles, it takes the place of the built-in edit
// window, here and in cmdVar_Click. Its outcomes are collected and shown once it has been started.
void frmBrMagazz::cmdIns_Click()
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), AreaArticoli, Aggiunta))
        return;
    if (!ProgrammiEsterni.ProgrammaInserimentoVariazioneMagazzino.isEmpty()) {
        Esiti esiti;
        modSistema::EseguiProgrammaDocumento(ProgrammiEsterni.ProgrammaInserimentoVariazioneMagazzino, 0, esiti);
        avvisi::Mostra(esiti);
    } else
        ApriModifica(modArchivi::AzAggiunta);
    Fuoco();
}

void frmBrMagazz::cmdVar_Click()
{
    const QString codice = CodiceCorrente();
    if (codice.isEmpty() || !permessi::VerificaPermesso(Contesto::Corrente(), AreaArticoli, Modifica))
        return;
    if (!ProgrammiEsterni.ProgrammaInserimentoVariazioneMagazzino.isEmpty()) {
        Esiti esiti;
        modSistema::EseguiProgramma(ProgrammiEsterni.ProgrammaInserimentoVariazioneMagazzino, codice, esiti);
        avvisi::Mostra(esiti);
    } else
        ApriModifica(modArchivi::AzModifica);
    Fuoco();
}

// Deletes the current article after a permission check, a check for components and a confirmation
// that defaults to no. The grid is then adjusted by removing the one row, without rereading the
// list.
void frmBrMagazz::cmdDel_Click()
{
    const QString codice = CodiceCorrente();
    if (codice.isEmpty() || !permessi::VerificaPermesso(Contesto::Corrente(), AreaArticoli, Cancellazione))
        return;
    const QString haDistinta = QStringLiteral(
        "Questo articolo ha una distinta base: è necessario eliminare tutti i componenti della distinta prima di poter "
        "eliminare l'articolo.");
    // Tested before the question, so that the user is not asked to confirm a deletion that would
    // be refused.
    if (elenco::HaDistinta(Db(), codice)) {
        modMessaggi::Notifica(haDistinta);
        return;
    }
    if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Sei sicuro di voler eliminare questo articolo ?")))
        return;
    // Position and key are taken before the write, because both are needed to adjust the grid
    // afterwards.
    const int riga = DBGrid1->currentIndex().row();
    const QVariantList chiave = m_modello->Chiave(riga);
    elenco::Eliminazione esito = elenco::Eliminazione::NonTrovato;
    const bool eseguito = modErroriCondivisione::EseguiScrittura(
        Db(), [&](modErroriCondivisione::Scrittura& s) { esito = elenco::EliminaArticolo(s, codice); },
        [](const db::ErroreDb& e) {
            // Just the error for a record still referred to elsewhere gets its own message and
            // gives up the write. Other errors are returned as not handled, for EseguiScrittura to
            // deal with.
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Notifica(QStringLiteral("Impossibile eliminare questo articolo: è utilizzato in altri archivi"));
            return int(modErroriCondivisione::Abbandonato);
        });
    // Components may have been added while the question was open, so the outcome of the write is
    // tested again and the same message shown.
    if (eseguito && esito == elenco::Eliminazione::HaDistinta)
        modMessaggi::Notifica(haDistinta);
    // An article not found any more also loses its row, since it is gone from the table either
    // way.
    if (eseguito && esito != elenco::Eliminazione::HaDistinta) {
        // The next row takes its place (the previous one at the end).
        m_datiLetti = false;
        m_modello->RigaEliminata(chiave);
        if (m_modello->rowCount() > 0) {
            // Deleting the last loaded row leaves the position past the end, so another page is
            // fetched if there is one. With rows 0 to 49 and row 49 deleted, the next article
            // takes index 49; if there are no more, row 48 is selected.
            if (riga >= m_modello->rowCount() && m_modello->canFetchMore({}))
                m_modello->fetchMore({});
            DBGrid1->setCurrentIndex(m_modello->index(qMin(riga, m_modello->rowCount() - 1), 1));
        }
        AggiornaPulsanti();
    }
    Fuoco();
}

// Serves both buttons: type C stands for loading, and any other type takes the unloading program.
// An external program, where configured, replaces frmCarScar.
void frmBrMagazz::CaricoScarico(const QString& tipo)
{
    const QString codice = CodiceCorrente();
    if (codice.isEmpty() || !permessi::VerificaPermesso(Contesto::Corrente(), AreaMovimenti, Aggiunta))
        return;
    const QString& esterno =
        tipo == u"C" ? ProgrammiEsterni.ProgrammaCaricoMagazzino : ProgrammiEsterni.ProgrammaScaricoMagazzino;
    if (!esterno.isEmpty()) {
        Esiti esiti;
        modSistema::EseguiProgramma(esterno, codice, esiti);
        avvisi::Mostra(esiti);
    } else if (ApriFinestra(QStringLiteral("frmCarScar"), {tipo, codice}))
        Aggiorna();
    DBGrid1->setFocus();
}

// No code is pushed for the movements window. The list is reread afterwards, since movements can
// change the stock shown in the grid.
void frmBrMagazz::cmdMovMag_Click()
{
    if (Vuoto() || !permessi::VerificaPermesso(Contesto::Corrente(), AreaMovimenti, Accesso))
        return;
    if (ApriFinestra(QStringLiteral("frmBrMovMag")))
        Aggiorna();
    DBGrid1->setFocus();
}

// Asks for the access right alone, because frmBrDistintaArticolo checks adding, changing and
// deleting by itself. The code pushed here is the one its constructor pops.
void frmBrMagazz::cmdDistinta_Click()
{
    const QString codice = CodiceCorrente();
    if (codice.isEmpty() || !permessi::VerificaPermesso(Contesto::Corrente(), AreaDistinte, Accesso))
        return;
    if (!ProgrammiEsterni.ProgrammaDistintaBaseArticolo.isEmpty()) {
        Esiti esiti;
        modSistema::EseguiProgramma(ProgrammiEsterni.ProgrammaDistintaBaseArticolo, codice, esiti);
        avvisi::Mostra(esiti);
    } else
        ApriFinestra(QStringLiteral("frmBrDistintaArticolo"), {codice});
    DBGrid1->setFocus();
}

// One window prints all the article reports, and the letter it finds on the stack selects which.
void frmBrMagazz::Stampa(const QString& modo) { ApriFinestra(QStringLiteral("frmEleMag"), {modo}); }

// Common path of the menu actions that work on the articles shown. It refuses an empty list,
// checks the given right on articles, and rereads the list if the caller asks for it, as for
// changes that the grid should show.
void frmBrMagazz::AzioneSuElenco(const QString& finestra, int azione, const QVariantList& argomenti, bool aggiorna)
{
    if (Vuoto() || !permessi::VerificaPermesso(Contesto::Corrente(), AreaArticoli, azione))
        return;
    if (ApriFinestra(finestra, argomenti) && aggiorna)
        Aggiorna();
}

// Sees the events of the child widgets that can take the focus before they do. Focus changes
// switch m_anteprimaTasti, and key presses are offered to the Ins and Del shortcuts while it is
// on.
bool frmBrMagazz::eventFilter(QObject* oggetto, QEvent* evento)
{
    const bool casella = oggetto == txtSeleziona || oggetto == txtFamiglia || oggetto == txtDescrizione;
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (casella) {
            // Ins and Del edit the text while a filter has the focus.
            m_anteprimaTasti = false;
            static_cast<QLineEdit*>(oggetto)->selectAll();
        }
        break;
    case QEvent::FocusOut:
        // The shortcuts come back as soon as a filter loses the focus. Moving from one filter to
        // another switches them on and, with the FocusIn that follows, off again.
        if (casella)
            m_anteprimaTasti = true;
        break;
    case QEvent::KeyPress:
        // A key used as a shortcut stops here. If it went on, the focused widget would act on it
        // too.
        if (m_anteprimaTasti && !casella && modArchivi::TastiInsCanc(*this, static_cast<QKeyEvent*>(evento)))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Keys that no child accepted arrive here. The flag is tested again so that a Del passed up by a
// filter does not start deleting an article.
void frmBrMagazz::keyPressEvent(QKeyEvent* evento)
{
    if (m_anteprimaTasti && modArchivi::TastiInsCanc(*this, evento))
        return;
    QDialog::keyPressEvent(evento);
}

// Accepting and rejecting the dialog both pass through here, so the search window is closed
// whichever way this one ends.
void frmBrMagazz::done(int risultato)
{
    // The advanced search forgets its criteria with this window.
    if (m_ricerca) {
        m_ricerca->close();
        delete m_ricerca;
    }
    QDialog::done(risultato);
}

REGISTRA_FINESTRA(frmBrMagazz)
