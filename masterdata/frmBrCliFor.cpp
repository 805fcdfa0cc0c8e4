/*
 * Runs the browse window for clients or suppliers, one kind for each window. The kind, taken from
 * the parameter stack at construction, decides the query, the texts, the rights area and the
 * external program. The grid, the quick selection, the prints and the advanced search all work on
 * the recordset of Data1(), so a new selection changes what the others see. Other windows get
 * their arguments through StackParametri, pushed just before they are opened. The event filter
 * shares the keys between the grid, the buttons and the selection boxes.
 */
#include "masterdata/frmBrCliFor.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modMessaggi.h"
#include "core/modSistema.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "masterdata/frmEditCliFor.h"
#include "masterdata/frmRicercaCliFor.h"
#include "masterdata/modCliFor.h"
#include "core/ui/TestoMaiuscolo.h"
#include "platform/Recordset.h"
#include "platform/ui/Modale.h"

namespace {

const QString FileFoglioEtichette = QStringLiteral("BrevixFoglioEtichette.txt");


// Runs while the base class is being initialised, before m_tipo has its value, so the kind comes
// as a parameter. It is checked first because the query and the texts below depend on it.
ElencoTabella::Impostazioni ImpostazioniElenco(const QString& tipo)
{
    if (!modCliFor::TipoValido(tipo))
        modMessaggi::ErroreInterno(QStringLiteral("CliFor non corretto"));
    const modCliFor::Interrogazione q = modCliFor::ElencoRegistro(tipo);
    const QString parola = modCliFor::Parola(tipo);
    ElencoTabella::Impostazioni imp;
    imp.nome = QStringLiteral("frmBrCliFor");
    imp.titolo = tipo == u"C" ? QStringLiteral("Selezione cliente") : QStringLiteral("Selezione fornitore");
    imp.tabella = QStringLiteral("CliFor");
    imp.sql = q.sql;
    imp.valori = q.valori;
    imp.colonne = {{QStringLiteral("Codice "), QStringLiteral("idCliFor"), {}, Qt::AlignRight | Qt::AlignVCenter},
                   {QStringLiteral("Nome abituale"), QStringLiteral("NomeAbituale"), {}},
                   {QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}}};
    imp.colonnaLarga = 1;
    imp.guida = QStringLiteral("SelezioneCliFor.htm");
    imp.domandaElimina = QStringLiteral("Sei sicuro di voler eliminare questo ") + parola + QStringLiteral(" ?");
    imp.messaggioInUso = QStringLiteral("Impossibile eliminare questo ") + parola + QStringLiteral(": è utilizzato in altri archivi");
    imp.nomeAiuto = "cmdAiuto";
    imp.nomeMenu = "mnuBarra";
    imp.barraMenu = true;
    imp.pulsantiInRiga = true;
    return imp;
}

}  // namespace

// The kind is popped once and passed on by delegation: both the base settings and m_tipo need it,
// and a second Pop would take another value off the stack.
frmBrCliFor::frmBrCliFor(QWidget* genitore) : frmBrCliFor(genitore, StackParametri::Pop().toString()) {}

frmBrCliFor::frmBrCliFor(QWidget* genitore, const QString& tipo) : ElencoTabella(genitore, ImpostazioniElenco(tipo)), m_tipo(tipo)
{
    // Menus.
    const auto voce = [](QMenu* menu, const char* nome, const QString& testo) {
        QAction* a = menu->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    mnuStampe = menuBar->addMenu(QStringLiteral("St&ampe"));
    mnuStampe->setObjectName(QStringLiteral("mnuStampe"));
    mnuElencoCompleto = voce(mnuStampe, "mnuElencoCompleto", QStringLiteral("&Elenco completo"));
    mnuRubrica = voce(mnuStampe, "mnuRubrica", QStringLiteral("&Rubrica telefonica"));
    mnuSchedaFornitore = voce(mnuStampe, "mnuSchedaFornitore", QStringLiteral("&Scheda fornitore"));
    mnuSepEtichette = mnuStampe->addSeparator();
    mnuSepEtichette->setObjectName(QStringLiteral("mnuSepEtichette"));
    mnuStampaEtichette = voce(mnuStampe, "mnuStampaEtichette", QStringLiteral("Stampa etichette"));
    mnuRicerca = menuBar->addMenu(QStringLiteral("&Ricerca"));
    mnuRicerca->setObjectName(QStringLiteral("mnuRicerca"));
    mnuRicercaAvanzata = voce(mnuRicerca, "mnuRicercaAvanzata", QStringLiteral("Ricerca &avanzata"));
    mnuSchedaFornitore->setVisible(m_tipo == u"F");
    // Looked up once, when the window is built, and relative to the current directory: a file put
    // there later shows the label entry only in a new window.
    const bool foglio = QFileInfo::exists(FileFoglioEtichette);
    mnuSepEtichette->setVisible(foglio);
    mnuStampaEtichette->setVisible(foglio);

    // Quick selection, below the grid.
    txtSeleziona = new QLineEdit(this);
    txtSeleziona->setObjectName(QStringLiteral("txtSeleziona"));
    txtSelTipo = new QLineEdit(this);
    txtSelTipo->setObjectName(QStringLiteral("txtSelTipo"));
    TestoMaiuscolo(txtSeleziona);
    TestoMaiuscolo(txtSelTipo);
    auto* lblSeleziona = Controlli::Etichetta(this, QStringLiteral("Nome abituale"), txtSeleziona);
    auto* lblSelTipo = Controlli::Etichetta(this, QStringLiteral("Tipo"), txtSelTipo);
    cmdSeleziona = Controlli::Pulsante(this, "cmdSeleziona", QStringLiteral("Sele&ziona"));
    auto* selezione = new QGridLayout;
    selezione->addWidget(lblSeleziona, 0, 0);
    selezione->addWidget(txtSeleziona, 0, 1);
    selezione->addWidget(lblSelTipo, 1, 0);
    selezione->addWidget(txtSelTipo, 1, 1);
    selezione->addWidget(cmdSeleziona, 0, 2, 2, 1);
    Sotto()->addLayout(selezione);
    // The grid, the selection, then the commands.
    setTabOrder(DBGrid1, txtSeleziona);
    setTabOrder(txtSeleziona, txtSelTipo);
    setTabOrder(txtSelTipo, cmdSeleziona);
    setTabOrder(cmdSeleziona, cmdIns);

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmBrCliFor::cmdSeleziona_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    // textEdited comes only from the user's typing, not from setText, so code that fills a box
    // must set the default button itself, as eventFilter does.
    connect(txtSeleziona, &QLineEdit::textEdited, this, [this] { ImpostaPredefinito(cmdSeleziona); });
    connect(txtSelTipo, &QLineEdit::textEdited, this, [this] { ImpostaPredefinito(cmdSeleziona); });
    // This print and the next open the same window; the first argument, E or R, tells them apart
    // and the kind is pushed last.
    connect(mnuElencoCompleto, &QAction::triggered, this,
            [this] { ApriFinestra(QStringLiteral("frmEleCliFor"), {QStringLiteral("E"), m_tipo}); });
    connect(mnuRubrica, &QAction::triggered, this,
            [this] { ApriFinestra(QStringLiteral("frmEleCliFor"), {QStringLiteral("R"), m_tipo}); });
    connect(mnuSchedaFornitore, &QAction::triggered, this, [this] {
        db::Recordset& rs = Data1().Recordset();
        if (rs.Bof() || rs.Eof())
            return;
        ApriFinestra(QStringLiteral("frmSchedaFornitore"), {rs.Campo(QStringLiteral("idCliFor")).toInt()});
    });
    connect(mnuStampaEtichette, &QAction::triggered, this, [this] { ApriFinestra(QStringLiteral("frmStampaEtichette"), {}); });
    connect(mnuRicercaAvanzata, &QAction::triggered, this, &frmBrCliFor::RicercaAvanzata);

    // Every key goes past the window first (Ins, Del), except in the selection boxes.
    for (QWidget* w : {static_cast<QWidget*>(txtSeleziona), static_cast<QWidget*>(txtSelTipo), static_cast<QWidget*>(cmdSeleziona)})
        w->installEventFilter(this);
    for (QPushButton* b : Pulsanti())
        b->installEventFilter(this);

    // Loading waits until the widgets exist. Change then becomes the default button, so Enter acts
    // on the current row until the user types in a selection box.
    Carica();
    ImpostaPredefinito(cmdVar);

    // Resizable in height only, never below the design height.
    resize(460, 420);
    setMinimumSize(size());
    setMaximumWidth(width());
    modFinestre::ImpostaRidimensionabile(this);
}

// The pointer is null if the search was never opened or AllaChiusura has already deleted it, and
// deleting null does nothing.
frmBrCliFor::~frmBrCliFor() { delete m_ricerca; }

frmRicercaCliFor* frmBrCliFor::FinestraRicerca() const { return m_ricerca; }

// The rights area of this register: 1 for clients, 2 for suppliers. The same three rights are
// asked in either: 2 to add, 3 to change, 4 to delete.
int frmBrCliFor::Area() const { return m_tipo == u"C" ? 1 : 2; }

// Makes one button the default and clears the others. cmdSeleziona is set apart from the loop over
// Pulsanti(), so passing it leaves the command buttons without a default.
void frmBrCliFor::ImpostaPredefinito(QPushButton* pulsante)
{
    cmdSeleziona->setDefault(cmdSeleziona == pulsante);
    for (QPushButton* b : Pulsanti())
        b->setDefault(b == pulsante);
}

void frmBrCliFor::ApriFinestra(const QString& nome, const QVariantList& argomenti)
{
    // Checked before anything is pushed: arguments left on the stack by a window that never opens
    // would be popped by the next one.
    if (!RegistroFinestre::Esiste(nome)) {
        modMessaggi::SegnalaErroreInterno(RegistroFinestre::TestoNonRegistrata(nome));
        return;
    }
    for (const QVariant& a : argomenti)
        StackParametri::Push(a);
    RegistroFinestre::Apri(nome, this);
}

const QString& frmBrCliFor::ProgrammaEsterno() const
{
    return m_tipo == u"C" ? ProgrammiEsterni.ProgrammaInserimentoVariazioneClienti
                          : ProgrammiEsterni.ProgrammaInserimentoVariazioneFornitori;
}

FinestraRecordBase* frmBrCliFor::CreaFinestraRecord() { return new frmEditCliFor(this); }

void frmBrCliFor::AggiuntaNonVisibile()
{
    modMessaggi::Notifica(QStringLiteral("Non è possibile visualizzare il nominativo appena aggiunto: probabilmente avete chiesto "
                                         "di visualizzare solo alcuni nominativi mediante il pulsante SELEZIONA."));
}

// CreaFinestraRecord passes only the parent, so the kind travels to the record window on the
// parameter stack.
void frmBrCliFor::PrimaDellaModifica() { StackParametri::Push(m_tipo); }

bool frmBrCliFor::PuoEliminare() { return permessi::VerificaPermesso(Contesto::Corrente(), Area(), 4); }

void frmBrCliFor::cmdIns_Click()
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), Area(), 2))
        return;
    if (ProgrammaEsterno().isEmpty()) {
        ElencoTabella::cmdIns_Click();
        return;
    }
    Esiti esiti;
    // The id 0 stands for no existing party; cmdVar_Click passes the current row's idCliFor to the
    // same program.
    modSistema::EseguiProgrammaDocumento(ProgrammaEsterno(), 0, esiti);
    avvisi::Mostra(esiti);
    Fuoco();
}

void frmBrCliFor::cmdVar_Click()
{
    db::Recordset& rs = Data1().Recordset();
    // The row is tested before the right, so on an empty list the click ends without any rights
    // check.
    if (rs.Bof() || rs.Eof() || !permessi::VerificaPermesso(Contesto::Corrente(), Area(), 3))
        return;
    if (ProgrammaEsterno().isEmpty()) {
        ElencoTabella::cmdVar_Click();
        return;
    }
    Esiti esiti;
    modSistema::EseguiProgrammaDocumento(ProgrammaEsterno(), rs.Campo(QStringLiteral("idCliFor")).toInt(), esiti);
    avvisi::Mostra(esiti);
    DBGrid1->setFocus();
}

// Opens the selection in a recordset of its own and puts it in place of the shown one only if it
// has rows, so a search that finds nothing leaves the list as it was.
void frmBrCliFor::cmdSeleziona_Click()
{
    const modCliFor::Interrogazione q = modCliFor::SelezioneRapida(m_tipo, txtSeleziona->text(), txtSelTipo->text());
    bool trovati;
    {
        // Lives to the end of this block, so it is gone before the message below waits for the
        // user.
        Clessidra c(this);
        db::Recordset rs = db::Recordset::ApriTabella(modDatabase::Db(), QStringLiteral("CliFor"), q.sql, q.valori);
        trovati = rs.RecordCount() > 0;
        // With both boxes blank the whole register is asked for, and an empty result is accepted
        // too: 0 rows with blank boxes replace the list without a message, while 0 rows for a
        // typed name keep the old list and give the message.
        const bool tutti = modTesto::StringaVuota(txtSeleziona->text()) && modTesto::StringaVuota(txtSelTipo->text());
        if (trovati || tutti) {
            Data1().Recordset() = std::move(rs);
            Data1().Aggiorna();
            trovati = true;
        }
    }
    ImpostaPredefinito(cmdVar);
    if (!trovati) {
        modMessaggi::Messaggio(QStringLiteral("Non è stato trovato nessun nominativo"));
        (modTesto::StringaVuota(txtSeleziona->text()) ? txtSelTipo : txtSeleziona)->setFocus();
        return;
    }
    Fuoco();
}

void frmBrCliFor::RicercaAvanzata()
{
    // Made once: it keeps its criteria, hidden, until this window closes.
    if (!m_ricerca) {
        // Pushed only when the window is about to be built, since a push on later openings would
        // stay on the stack. The search also receives Data1(), the same data the grid shows.
        StackParametri::Push(m_tipo);
        m_ricerca = new frmRicercaCliFor(Data1(), this);
    }
    Modale::Mostra(m_ricerca);
}

void frmBrCliFor::AccodaEtichettaIndirizzo()
{
    db::Recordset& rs = Data1().Recordset();
    if (rs.Bof() || rs.Eof())
        return;
    ApriFinestra(QStringLiteral("frmStampaEtichetteIndirizzi"), {rs.Campo(QStringLiteral("nomeAbituale")).toString()});
}

// Sees the events of the watched widgets before they do; returning true consumes a key, and
// whatever is not handled here goes on to the base filter.
bool frmBrCliFor::eventFilter(QObject* oggetto, QEvent* evento)
{
    const bool casella = oggetto == txtSeleziona || oggetto == txtSelTipo;
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (casella) {
            // Ins and Del edit the text while a selection box has the focus.
            m_anteprimaTasti = false;
            auto* t = static_cast<QLineEdit*>(oggetto);
            // With the old text selected, the first key typed replaces it.
            t->selectAll();
        }
        break;
    case QEvent::FocusOut:
        // Leaving the box gives Ins and Del back to the register's commands; moving to the other
        // box turns them off again through its own FocusIn.
        if (casella)
            m_anteprimaTasti = true;
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (oggetto == cmdHelp && e->key() == Qt::Key_T && (e->modifiers() & Qt::ControlModifier)) {
            AccodaEtichettaIndirizzo();
            return true;
        }
        // TastiInsCanc returns true for a key it has dealt with, which then goes no further.
        if (m_anteprimaTasti && !casella && modArchivi::TastiInsCanc(*this, e))
            return true;
        // Typing on the grid starts a quick selection, but only while both boxes are empty. For
        // example "r" moves the focus to the name box, which then holds "R" with the cursor after
        // it, so the next letter is appended. The limit of 32 leaves out the space, Enter (13) and
        // Escape (27), and combinations with Ctrl or Alt are not taken as text.
        if (oggetto == DBGrid1 && txtSeleziona->text().isEmpty() && txtSelTipo->text().isEmpty() && !e->text().isEmpty()
            && e->text().at(0).unicode() > 32 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            txtSeleziona->setFocus();
            txtSeleziona->setText(e->text().toUpper());
            txtSeleziona->setCursorPosition(txtSeleziona->text().size());
            txtSeleziona->deselect();
            // Needed here because setText does not raise textEdited, which otherwise makes this
            // button the default.
            ImpostaPredefinito(cmdSeleziona);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return ElencoTabella::eventFilter(oggetto, evento);
}

// Receives the keys that the focused widget left unhandled, under the same flag as the filter. The
// rest goes straight to QDialog, which gives Enter and Escape their usual effect.
void frmBrCliFor::keyPressEvent(QKeyEvent* evento)
{
    if (m_anteprimaTasti && modArchivi::TastiInsCanc(*this, evento))
        return;
    QDialog::keyPressEvent(evento);
}

void frmBrCliFor::AllaChiusura()
{
    // The search window is closed before it is deleted. The QPointer becomes null with the
    // deletion, so the destructor finds nothing left to delete.
    if (m_ricerca) {
        m_ricerca->close();
        delete m_ricerca;
    }
}

REGISTRA_FINESTRA(frmBrCliFor)
