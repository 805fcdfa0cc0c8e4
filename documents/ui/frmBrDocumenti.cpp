/*
 * Runs the browse windows of the document kinds from one class: a table row gives each kind its
 * window name, guide page, entry window and notices, and a static initialiser registers the window
 * factories. Year or number and party become a selection, Elenco builds a paged model from it, and
 * Mostra keeps the selection beside the model it hands to the base class. Commands on an existing
 * document start from the current row's key and need all three of its parts. After an entry window
 * closes, MostraDiNuovo reads the list again over the stored selection. The party's id in
 * m_idCliFor belongs to the text of the box and is dropped as soon as that text is edited.
 */
#include "documents/ui/frmBrDocumenti.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <utility>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modFileIni.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "documents/ui/ComandiDocumenti.h"
#include "documents/frmScaricaDocumento.h"
#include "documents/ui/AzioniElenco.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"

namespace {

using T = TipoDocumento;

// Asked with 3 before frmEleRiBa opens; the document commands take their area from TipiDocumento
// instead.
constexpr int AreaContabilita = 13;

// What each kind's browse is called, shows and opens.
struct FinestraKind {
    T tipo;
    // Not unique: Preventivo and DocGenerico share one name, so a kind cannot be told from it.
    const char* nome;
    const char* guida;
    // The entry window; null while this version lacks it (the notice is shown instead).
    const char* inserimento;
    // A pointer to member, so the table can be constant while the program's name is read from the
    // current context at each opening.
    QString ProgrammiEsterniT::*programma;  // the external entry program's key; null: none
    const char* nessuno;                    // an empty selection
    const char* nonVisibile;                // the notice after an add the selection does not show
    bool fornitore;                         // the party is a supplier
};

// Searches the table by kind and returns a reference that stays valid, the rows being static. A
// kind without a row ends in ErroreInterno; no value is returned after it, so that call must not
// come back.
const FinestraKind& Kind(T tipo)
{
    using P = ProgrammiEsterniT;
    static const FinestraKind righe[] = {
        {T::Fattura, "frmBrFatture", "SelezioneFattura.htm", "frmEditFatture", nullptr, "Non è stata trovata nessuna fattura",
         "Non è possibile visualizzare la fattura appena aggiunta: probabilmente avete chiesto di "
         "visualizzarne solo alcune mediante il pulsante SELEZIONA.", false},
        {T::FatturaAcc, "frmBrFattAcc", "SelezioneFattAcc.htm", "frmEditFattAcc", &P::ProgrammaInserimentoVariazioneFattureAccompagnatorie,
         "Non è stata trovata nessuna fattura",
         "Non è possibile visualizzare la fattura appena aggiunta: probabilmente avete chiesto di "
         "visualizzarne solo alcune mediante il pulsante SELEZIONA.", false},
        {T::Ddt, "frmBrBolle", "SelezioneDdt.htm", "frmEditBolle", &P::ProgrammaInserimentoVariazioneDdt,
         "Non è stato trovato nessun documento di trasporto",
         "Non è possibile visualizzare il documento di trasporto appena aggiunto: probabilmente avete chiesto di "
         "visualizzarne solo alcuni mediante il pulsante SELEZIONA.", false},
        {T::Preventivo, "frmBrPreventivi", "SelezionePreventivo.htm", "frmEditPreventivi", &P::ProgrammaInserimentoVariazionePreventivi,
         "Non è stato trovato nessun preventivo",
         "Non è possibile visualizzare il preventivo appena aggiunto: probabilmente avete chiesto di "
         "visualizzarne solo alcuni mediante il pulsante SELEZIONA.", false},
        {T::DocGenerico, "frmBrPreventivi", "SelezionePreventivo.htm", "frmEditPreventivi", nullptr,
         "Non è stato trovato nessun documento generico",
         "Non è possibile visualizzare il documento appena aggiunto: probabilmente avete chiesto di "
         "visualizzarne solo alcuni mediante il pulsante SELEZIONA.", false},
        {T::OrdineCliente, "frmBrOrdCli", "SelezioneOrdCli.htm", "frmEditOrdCli", &P::ProgrammaInserimentoVariazioneOrdiniCliente,
         "Non è stato trovato nessun ordine",
         "Non è possibile visualizzare l'ordine appena aggiunto: probabilmente avete chiesto di "
         "visualizzarne solo alcuni mediante il pulsante SELEZIONA.", false},
        {T::OrdineFornitore, "frmBrOrdForn", "SelezioneOrdineFornitore.htm", "frmEditOrdForn", nullptr,
         "Non è stato trovato nessun ordine",
         "Non è possibile visualizzare l'ordine appena aggiunto: probabilmente avete chiesto di "
         "visualizzarne solo alcuni mediante il pulsante SELEZIONA.", true},
    };
    for (const FinestraKind& r : righe)
        if (r.tipo == tipo)
            return r;
    modMessaggi::ErroreInterno(QStringLiteral("Tipo documento"));
}

// A custom text of blanks counts as none: "  " gives DOCUMENTO GENERICO. Any other text is
// returned as typed, outer blanks included.
QString TitoloDocGenerico()
{
    const QString testo = OpzioniProgramma.DocumentoGenerico1.TestoPersonalizzatoScritta;
    return testo.trimmed().isEmpty() ? QStringLiteral("DOCUMENTO GENERICO") : testo;
}

// Generic documents carry their custom name in brackets, as in "Documenti generici - (DOCUMENTO
// GENERICO)". Delivery notes take the substitute plural when it is not blank, and the other cases
// use the fixed title of the kind.
QString Titolo(T tipo)
{
    if (tipo == T::DocGenerico)
        return QStringLiteral("Documenti generici - (") + TitoloDocGenerico() + QLatin1Char(')');
    if (tipo == T::Ddt && !ImpostazioniTesto.NomeSostitutivoDDTPlurale.trimmed().isEmpty())
        return ImpostazioniTesto.NomeSostitutivoDDTPlurale;
    return QLatin1String(TipiDocumento::Di(tipo).titolo);
}

// The two kinds that share one entry window: Apri must push the kind's code for them, or the
// window could not tell which one it is for.
bool Preventivi(T tipo) { return tipo == T::Preventivo || tipo == T::DocGenerico; }

// The kind frmBrPreventivi is opened for, popped from the parameter stack.
T TipoDallaPila()
{
    // Pop takes the code off the stack, so whoever opens frmBrPreventivi must have pushed it last.
    // "P_" and "D1" are the accepted codes; another text ends in the internal error.
    const QString codice = StackParametri::Pop().toString();
    if (codice == QLatin1String("P_"))
        return T::Preventivo;
    if (codice == QLatin1String("D1"))
        return T::DocGenerico;
    modMessaggi::ErroreInterno(QStringLiteral("Tipo documento"));
}

// The six windows by name; frmBrPreventivi is told its kind on the stack.
const bool registrate = [] {
    // The kind is popped inside the factory, when a window is created, not while the factories are
    // being registered.
    RegistroFinestre::Registra(QStringLiteral("frmBrPreventivi"), [](QWidget* g) -> QDialog* { return new frmBrDocumenti(g, TipoDallaPila()); });
    // The kind is captured by value, so each factory keeps its own after the loop has ended.
    for (const T tipo : {T::Fattura, T::FatturaAcc, T::Ddt, T::OrdineCliente, T::OrdineFornitore})
        RegistroFinestre::Registra(QLatin1String(Kind(tipo).nome), [tipo](QWidget* g) -> QDialog* { return new frmBrDocumenti(g, tipo); });
    return true;
}();

}  // namespace

// The null name of the table becomes an empty string, which Apri tests before it asks for the
// window.
QString frmBrDocumenti::FinestraInserimento(TipoDocumento tipo)
{
    const char* nome = Kind(tipo).inserimento;
    return nome ? QLatin1String(nome) : QString();
}

// The base class is built before m_tipo is set, so its arguments come from the parameter. The body
// then lays the filters above the grid and the buttons below, adds the menu, connects the signals
// and loads the full list last.
frmBrDocumenti::frmBrDocumenti(QWidget* genitore, TipoDocumento tipo)
    : ElencoPaginato(genitore, Kind(tipo).nome, Titolo(tipo), QLatin1String(Kind(tipo).guida)), m_tipo(tipo)
{
    (void)registrate;
    const FinestraKind& k = Kind(tipo);
    txtAnno = new QLineEdit(this);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    // Room for ten digits: with Ctrl+N the box holds a document number, not a year.
    Controlli::LarghezzaPer(txtAnno, QStringLiteral("9999999999"));
    filtrocasella::SoloCifre(txtAnno);
    // The filter on the two boxes selects their text on entry, catches Ctrl+N in the year and
    // looks the party up on leaving.
    txtAnno->installEventFilter(this);
    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    TestoMaiuscolo(txtCliente);
    txtCliente->installEventFilter(this);
    lblCliente = Controlli::Etichetta(this, k.fornitore ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"), txtCliente);
    cmdSeleziona = Controlli::Pulsante(this, "cmdSeleziona", QStringLiteral("Sele&ziona"));
    cmdStampa = Controlli::Pulsante(this, "cmdStampa", QStringLiteral("&Stampa"));

    auto* filtri = new QHBoxLayout;
    filtri->addWidget(Controlli::Etichetta(this, QStringLiteral("Anno"), txtAnno));
    filtri->addWidget(txtAnno);
    filtri->addWidget(lblCliente);
    filtri->addWidget(txtCliente, 1);
    filtri->addWidget(cmdSeleziona);
    Sopra()->addLayout(filtri);
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(cmdStampa);
    // For the other kinds cmdRicBanc stays null, which is why RigaCambiata tests it before use.
    if (tipo == T::Fattura || tipo == T::FatturaAcc) {
        cmdRicBanc = Controlli::Pulsante(this, "cmdRicBanc", QStringLiteral("&Ric. banc."));
        sotto->addWidget(cmdRicBanc);
        connect(cmdRicBanc, &QPushButton::clicked, this, &frmBrDocumenti::cmdRicBanc_Click);
    }
    sotto->addStretch();
    Sotto()->addLayout(sotto);
    setTabOrder(txtAnno, txtCliente);
    setTabOrder(txtCliente, cmdSeleziona);
    setTabOrder(cmdSeleziona, DBGrid1);
    CreaMenu();

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmBrDocumenti::cmdSeleziona_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &frmBrDocumenti::cmdStampa_Click);
    // textEdited fires for typing but not for setText, so the name CercaParte writes does not come
    // through here. Typing makes the chosen party stale: its id goes, and Enter now means
    // "Seleziona".
    connect(txtCliente, &QLineEdit::textEdited, this, [this] {
        m_idCliFor.reset();
        cmdSeleziona->setDefault(true);
    });
    connect(txtAnno, &QLineEdit::textEdited, this, [this] { cmdSeleziona->setDefault(true); });

    // The first list comes after the buttons and the menu, because RigaCambiata works on
    // cmdStampa, cmdRicBanc and m_segnaFatturato.
    Mostra(rsTutto(), {});
    txtAnno->setFocus();
}


// The paper bank receipt of the current invoice: the window pops its identifier, then its kind.
void frmBrDocumenti::cmdRicBanc_Click()
{
    // The key has three parts with the document's id last, at index 2. Another size is taken as no
    // current document, here and in the other commands.
    const QVariantList chiave = ChiaveCorrente();
    if (chiave.size() != 3)
        return;
    StackParametri::Push(TipiDocumento::Di(m_tipo).Codice());
    StackParametri::Push(chiave.at(2).toInt());
    RegistroFinestre::Apri(QStringLiteral("frmStampaRiBa"), this);
    Fuoco();
}

// The batch invoicing of delivery notes, or the program the settings file names for it; once
// the window closes the list shows every invoice, those just made included.
void frmBrDocumenti::mnuFatturazioneAutomaticaDdt_Click()
{
    Contesto& ctx = Contesto::Corrente();
    // Asked on the invoices' area even though the window lists another kind or none of them, with
    // the 2 that Apri uses for an addition.
    if (!permessi::VerificaPermesso(ctx, TipiDocumento::Di(T::Fattura).areaPermessi, 2))
        return;
    // A blank setting means no external program. With one, the function returns here and the list
    // is not read again.
    if (const QString programma = ctx.Programmi.ProgrammaFatturazioneAutomaticaDdt; !programma.trimmed().isEmpty()) {
        Esiti esiti;
        modSistema::EseguiProgrammaDocumento(programma, 0, esiti);
        avvisi::Mostra(esiti);
        return;
    }
    RegistroFinestre::Apri(QStringLiteral("frmFatturaDDTGlobale"), this);
    // Both boxes and the party's id are emptied first, so that cmdSeleziona_Click finds no filter
    // and builds the full list.
    txtAnno->clear();
    txtCliente->clear();
    m_idCliFor.reset();
    cmdSeleziona_Click();
}

// Creates the menus of the kind, then walks the actions of the bar and ties each named one to its
// command in a single table. An item therefore needs the same object name in the switch and in
// that table.
void frmBrDocumenti::CreaMenu()
{
    mnuBarra = new QMenuBar(this);
    mnuBarra->setObjectName(QStringLiteral("mnuBarra"));
    layout()->setMenuBar(mnuBarra);
    // Each item is named and has its command below.
    struct Voce {
        const char* nome;
        QString testo;
    };
    // Returns the menu so that the caller can hide it through its menuAction or keep one of its
    // items.
    const auto menu = [this](const char* nome, const QString& testo, const QList<Voce>& voci) {
        QMenu* m = mnuBarra->addMenu(testo);
        m->setObjectName(QLatin1String(nome));
        for (const Voce& v : voci)
            m->addAction(v.testo)->setObjectName(QLatin1String(v.nome));
        return m;
    };
    const QString stampe = QStringLiteral("St&ampe");
    switch (m_tipo) {
    case T::Fattura:
        menu("mnuStampe", stampe,
             {{"mnuElenco", QStringLiteral("&Elenco fatture")}, {"mnuStampeRiBa", QStringLiteral("Elenco/dischetto &RIBA")},
              {"mnuProvvigioni", QStringLiteral("Calcolo &provvigioni")}, {"mnuStampaIntervallo", QStringLiteral("Stampa &fatture")}});
        menu("mnuFatturaDdt", QStringLiteral("&Fattura D.D.T."), {{"mnuFatturazioneDdt", QStringLiteral("Fatturazione &automatica D.D.T.")}});
        break;
    case T::FatturaAcc:
        menu("mnuStampe", stampe,
             {{"mnuElenco", QStringLiteral("&Elenco fatture accompagnatorie")},
              {"mnuStampaIntervallo", QStringLiteral("&Stampa fatture accompagnatorie")}});
        break;
    case T::Ddt: {
        const QString nome = ImpostazioniTesto.NomeSostitutivoDDTPlurale;
        if (nome.trimmed().isEmpty())
            menu("mnuStampe", stampe, {{"mnuElenco", QStringLiteral("&Elenco d.d.t.")}, {"mnuStampaIntervallo", QStringLiteral("Stampa &d.d.t.")}});
        else
            menu("mnuStampe", stampe, {{"mnuElenco", QStringLiteral("Elenco ") + nome}, {"mnuStampaIntervallo", QStringLiteral("Stampa ") + nome}});
        // The only item of this menu is kept, because RigaCambiata enables it row by row; for the
        // other kinds the pointer stays null.
        m_segnaFatturato = menu("mnuFatturazione", QStringLiteral("&Fatturazione"), {{"mnuSegnaFatturato", QStringLiteral("Seg&na come fatturato...")}})
                               ->actions()
                               .first();
        break;
    }
    case T::Preventivo:
    case T::DocGenerico:
        menu("mnuStampe", stampe,
             {{"mnuElenco", m_tipo == T::Preventivo ? QStringLiteral("&Elenco preventivi") : QStringLiteral("&Elenco documenti generici")}});
        // Both kinds get the menu and estimates merely have it hidden, so its item is connected
        // below in either case.
        menu("mnuAzioni", QStringLiteral("Azioni"), {{"mnuScarica", QStringLiteral("Scarica")}})->menuAction()->setVisible(m_tipo == T::DocGenerico);
        break;
    case T::OrdineCliente:
        menu("mnuStampe", stampe, {{"mnuElenco", QStringLiteral("&Elenco ordini")}});
        // Hidden rather than left out when the option is off; the option is read once, while the
        // window is being built.
        menu("mnuAzioni", QStringLiteral("A&zioni"), {{"mnuImpegna", QStringLiteral("&Impegna")}})
            ->menuAction()
            ->setVisible(OpzioniProgramma.GestireQuantitaImpegnata);
        break;
    case T::OrdineFornitore:
        menu("mnuStampe", stampe, {{"mnuElenco", QStringLiteral("&Elenco ordini")}});
        break;
    }

    // Copied into the lambda of "mnuElenco", which runs long after this function has returned.
    const QString codice = TipiDocumento::Di(m_tipo).Codice();
    const std::pair<const char*, std::function<void()>> comandi[] = {
        {"mnuElenco", [this, codice] { RegistroFinestre::ApriComando(QStringLiteral("frmEleBollFatt"), codice, this); }},
        // The receipts' list writes the presenter's bank data and the receipts' marks, which
        // belong to the accounting: it asks what "Pagamenti/incassi" asks.
        {"mnuStampeRiBa",
         [this] {
             if (permessi::VerificaPermesso(Contesto::Corrente(), AreaContabilita, 3))
                 RegistroFinestre::Apri(QStringLiteral("frmEleRiBa"), this);
         }},
        {"mnuProvvigioni",
         [this] { RegistroFinestre::ApriComando(QStringLiteral("frmCalcolaProvvigioniAgenti"), QStringLiteral("F"), this); }},
        {"mnuImpegna", [this] { mnuImpegna_Click(); }},
        {"mnuSegnaFatturato", [this] { mnuSegnaFatturato_Click(); }},
        {"mnuStampaIntervallo", [this] { mnuStampaIntervallo_Click(); }},
        {"mnuFatturazioneDdt", [this] { mnuFatturazioneAutomaticaDdt_Click(); }},
        {"mnuScarica", [this] { mnuScarica_Click(); }},
    };
    for (QAction* a : mnuBarra->findChildren<QAction*>()) {
        // The search also meets the action of each menu itself, unnamed because the name above is
        // given to the QMenu and not to its action.
        if (a->objectName().isEmpty())
            continue;
        const auto* c = std::find_if(std::begin(comandi), std::end(comandi),
                                     [a](const auto& c) { return a->objectName() == QLatin1String(c.first); });
        if (c == std::end(comandi)) {
            // A name missing from the table does not stop the window: choosing the item reports
            // the name instead of doing nothing.
            connect(a, &QAction::triggered, this,
                    [n = a->objectName()] { modMessaggi::SegnalaErroreInterno(QStringLiteral("Comando senza gestore: ") + n); });
            continue;
        }
        // The command is copied into the connection, since the table is gone when the item is
        // chosen. Fuoco follows here, so mnuImpegna_Click and mnuScarica_Click need not call it.
        connect(a, &QAction::triggered, this, [this, f = c->second] {
            f();
            Fuoco();
        });
    }
}

// "&Impegna": the current order, none with an empty list.
void frmBrDocumenti::mnuImpegna_Click()
{
    const QVariantList chiave = ChiaveCorrente();
    if (chiave.size() == 3)
        AzioniElenco::ImpegnaOrdine(this, chiave.at(2).toInt());
}

// "Seg&na come fatturato...": afterwards the list is read again, the same delivery note current.
void frmBrDocumenti::mnuSegnaFatturato_Click()
{
    // Taken before the marking, so that the same delivery note can be found again in the list read
    // afterwards.
    const QVariantList chiave = ChiaveCorrente();
    if (chiave.size() == 3 && AzioniElenco::SegnaComeFatturato(this, chiave.at(2).toInt()))
        MostraDiNuovo(chiave);
}

// Builds the columns of the kind and records their positions in the m_col fields and m_nascoste,
// which Mostra, Aspetto and RigaCambiata use. A call thus renews shared state even if its model is
// then discarded for having no rows; this does no harm to the list on screen, as the positions
// depend on the kind and not on the selection.
std::unique_ptr<ModelloPaginato> frmBrDocumenti::Elenco(const ElencoDocumenti::Selezione& s)
{
    using C = ModelloPaginato::Colonna;
    const QString moneta = OpzioniProgramma.MonetaDefault == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("E");
    const auto data = [](const QVariant& v) {
        // The first ten characters hold the ISO date: "2024-03-05T00:00:00" is read as 2024-03-05
        // and the time is dropped. A null date gives an empty cell.
        return v.isNull() ? QString() : modDate::DataInTesto(QDate::fromString(v.toString().left(10), Qt::ISODate));
    };
    // A value that DaDouble does not convert is formatted as a default Importo.
    const auto importo = [moneta](const QVariant& v) { return modTesto::FormattaImporto(Importo::DaDouble(v.toDouble()).value_or(Importo()), moneta); };
    const auto nessuno = [](const QVariant&) { return QString(); };
    // These two kinds show the NumeroMostrato field in the first column, the others the plain
    // Numero.
    const bool lettera = m_tipo == T::Fattura || m_tipo == T::Ddt;
    const QString parte = Kind(m_tipo).fornitore ? QStringLiteral("Fornitore") : QStringLiteral("Cliente");
    QList<C> colonne = {
        {m_tipo == T::OrdineCliente ? QStringLiteral("Num.") : QStringLiteral("Numero"),
         lettera ? ElencoDocumenti::NumeroMostrato : QStringLiteral("Numero"), {}, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Data"), QStringLiteral("Data"), data},
    };
    // -1 means that the kind lacks the column. Each position is the list's size just before the
    // column is added: a delivery note has number 0, date 1, tick 2 and name 3; if the kind has
    // amounts, the amount is 4 and the hidden tick value and invoice id are 5 and 6.
    m_colSpunta = m_colSpuntaValore = m_colNota = m_colFattura = -1;
    if (m_tipo == T::Ddt || m_tipo == T::OrdineCliente) {
        m_colSpunta = int(colonne.size());
        // The formatter blanks the text because Aspetto answers with a check state for this cell.
        colonne << C{m_tipo == T::Ddt ? QStringLiteral("Fatt") : QStringLiteral("Evaso"),
                     m_tipo == T::Ddt ? ElencoDocumenti::Fatturato : QStringLiteral("Evaso"), nessuno, Qt::AlignCenter};
    }
    m_colNome = int(colonne.size());
    colonne << C{parte, ElencoDocumenti::NomeAbituale, {}};
    if (TipiDocumento::Di(m_tipo).conImporti)
        colonne << C{QStringLiteral("Importo"), ElencoDocumenti::CampoImporto(OpzioniProgramma.DocumentiIVACompresa), importo,
                     Qt::AlignRight | Qt::AlignVCenter};
    m_nascoste.clear();
    if (m_tipo == T::Fattura) {
        m_colNota = int(colonne.size());
        // Hidden, and read by Aspetto to colour the whole row.
        colonne << C{QString(), ElencoDocumenti::NotaCredito, {}};
        m_nascoste << m_colNota;
    }
    if (m_colSpunta >= 0) {
        // The tick's value: the shown cell has no text.
        m_colSpuntaValore = int(colonne.size());
        colonne << C{QString(), colonne.at(m_colSpunta).campo, {}};
        m_nascoste << m_colSpuntaValore;
    }
    if (m_tipo == T::Ddt) {
        m_colFattura = int(colonne.size());
        // Hidden, and read by RigaCambiata: "Segna come fatturato" is offered only while this is
        // empty.
        colonne << C{QString(), QStringLiteral("idFattura"), {}};
        m_nascoste << m_colFattura;
    }
    db::Connessione& c = Contesto::Corrente().Db();
    // The descending order puts the newest documents first; the reversed scrolling set up in Apri
    // depends on it.
    return std::make_unique<ModelloPaginato>(c, ElencoDocumenti::Sorgente(c, m_tipo), ElencoDocumenti::Chiave(), colonne, s.condizione,
                                             s.valori, 100, nullptr, ModelloPaginato::Verso::Decrescente);
}

// An empty selection carries no condition, so nothing narrows the kind's list. Callers pass the
// same empty selection to Mostra.
std::unique_ptr<ModelloPaginato> frmBrDocumenti::rsTutto() { return Elenco({}); }

// The selection must be the one the model was built from: Apri later looks for saved documents
// within m_selezione, and MostraDiNuovo rebuilds an empty list from it.
void frmBrDocumenti::Mostra(std::unique_ptr<ModelloPaginato> modello, const ElencoDocumenti::Selezione& s)
{
    m_selezione = s;
    ImpostaModello(std::move(modello), m_nascoste, m_colNome);
}

// Turns the text of the party box into an id through the chooser. It runs when the box loses the
// focus without an id, and from cmdSeleziona_Click when no lookup has just taken place. Blank text
// changes nothing.
void frmBrDocumenti::CercaParte()
{
    if (modTesto::StringaVuota(txtCliente->text()))
        return;
    // Leaving the box for "Chiudi" closes the window without opening the chooser.
    if (QApplication::focusWidget() == cmdChiudi)
        return;
    const modScelte::CliForScelto scelto = Kind(m_tipo).fornitore ? modScelte::ScegliFornitore(txtCliente->text(), false)
                                                                  : modScelte::ScegliCliente(txtCliente->text(), false);
    if (scelto) {
        txtCliente->setText(scelto->nomeAbituale);
        m_idCliFor = scelto->idCliFor;
    } else {
        // Without a choice the typed text stays but has no id, a state that cmdSeleziona_Click
        // refuses to select by.
        m_idCliFor.reset();
        txtCliente->setFocus();
    }
}

// Ends in one of three ways: the full list when both boxes are blank, a new list when the filter
// finds rows, or a message with the former list still shown when it finds none.
void frmBrDocumenti::cmdSeleziona_Click()
{
    // Leaving the box looks its text up: a lookup cancelled there does not run again here.
    const bool lasciata = QApplication::focusWidget() == txtCliente;
    // Taking the focus out of txtCliente makes eventFilter run CercaParte at once. That is why the
    // focus is examined before this line: afterwards it is no longer on the box.
    cmdSeleziona->setFocus();
    // Ctrl+N holds for one selection. The flag is lowered before the early returns, so a cancelled
    // lookup cannot make the next selection go by number.
    const bool perNumero = std::exchange(m_perNumero, false);
    const bool conParte = !modTesto::StringaVuota(txtCliente->text());
    if (conParte && !m_idCliFor && !lasciata)
        CercaParte();
    // Text without a party stops here; going on would select without the party the user asked for.
    if (conParte && !m_idCliFor) {
        txtCliente->setFocus();
        return;
    }
    const bool conAnno = !modTesto::StringaVuota(txtAnno->text());
    {
        // Lives to the end of the block, so it spans the reading of the list but not the chooser
        // above.
        Clessidra clessidra(this);
        if (!conParte && !conAnno) {
            Mostra(rsTutto(), {});
        } else {
            // With 2024 in the box the text counts as a year, or as document number 2024 after
            // Ctrl+N. The party's id is passed only while its box has text.
            const ElencoDocumenti::Selezione s =
                ElencoDocumenti::Seleziona(txtAnno->text(), perNumero, conParte ? m_idCliFor : std::nullopt);
            std::unique_ptr<ModelloPaginato> nuovo = Elenco(s);
            // Tested before Mostra takes the model: an empty result is dropped here, and both the
            // rows shown and m_selezione stay as they were.
            if (nuovo->rowCount() == 0) {
                modMessaggi::Messaggio(QString::fromUtf8(Kind(m_tipo).nessuno));
                cmdVar->setDefault(true);
                (conAnno ? txtAnno : txtCliente)->setFocus();
                return;
            }
            Mostra(std::move(nuovo), s);
        }
    }
    // Enter now opens the current document; editing either box gives the default back to
    // "Seleziona".
    cmdVar->setDefault(true);
    Fuoco();
}

void frmBrDocumenti::cmdIns_Click() { Apri(modArchivi::AzAggiunta); }

void frmBrDocumenti::cmdVar_Click() { Apri(modArchivi::AzModifica); }

void frmBrDocumenti::cmdDel_Click()
{
    // Read while the row still exists, since Eliminata needs the key after the document has been
    // deleted.
    const QVariantList chiave = ChiaveCorrente();
    if (chiave.size() == 3 && ComandiDocumenti::Elimina(m_tipo, chiave.at(2).toInt()))
        Eliminata(chiave);
    Fuoco();
}

void frmBrDocumenti::cmdStampa_Click()
{
    const QVariantList chiave = ChiaveCorrente();
    if (chiave.size() == 3)
        ComandiDocumenti::Stampa(this, m_tipo, chiave.at(2).toInt());
    Fuoco();
}

// The range print: the full list afterwards, on the last document printed (or the newest).
// A range of documents printed; afterwards the full list, the last one printed current.
void frmBrDocumenti::mnuStampaIntervallo_Click()
{
    // No value means no document to move to, and the list is left alone.
    if (const std::optional<qint32> corrente = ComandiDocumenti::StampaIntervallo(this, m_tipo)) {
        Mostra(rsTutto(), {});
        // The key is sought over an empty selection, matching the full list just shown. If the
        // document is not found, an empty key is passed.
        Rileggi(ElencoDocumenti::ChiaveNellaSelezione(Contesto::Corrente().Db(), m_tipo, {}, *corrente).value_or(QVariantList()));
    }
}

// "Scarica": the current generic document, none with an empty list.
void frmBrDocumenti::mnuScarica_Click()
{
    const QVariantList chiave = ChiaveCorrente();
    if (chiave.size() == 3)
        frmScaricaDocumento::Scarica(this, chiave.at(2).toInt());
}

// The common path of adding and changing: permission, then the external program if one is set,
// otherwise the entry window with its parameters on the stack, and finally the list read again.
void frmBrDocumenti::Apri(int azione)
{
    const bool modifica = azione == modArchivi::AzModifica;
    const QVariantList chiave = ChiaveCorrente();
    // A change needs a current document; an addition also works on an empty list.
    if (modifica && chiave.size() != 3)
        return;
    Contesto& ctx = Contesto::Corrente();
    if (!permessi::VerificaPermesso(ctx, TipiDocumento::Di(m_tipo).areaPermessi, modifica ? 3 : 2))
        return;
    const FinestraKind& k = Kind(m_tipo);
    // The -1 of an addition reaches only the external program: the entry window is given an id for
    // a change alone.
    const qint32 id = modifica ? chiave.at(2).toInt() : -1;
    const QString programma = k.programma ? ctx.Programmi.*k.programma : QString();
    if (!programma.trimmed().isEmpty()) {
        // The external program writes by itself: its documents show at the next selection.
        Esiti esiti;
        modSistema::EseguiProgrammaDocumento(programma, id, esiti);
        avvisi::Mostra(esiti);
        Fuoco();
        return;
    }
    const QString nome = FinestraInserimento(m_tipo);
    // Tested before anything is pushed, since parameters left by a window that was not created
    // would be popped by the next one.
    if (nome.isEmpty() || !RegistroFinestre::Esiste(nome)) {
        modMessaggi::SegnalaErroreInterno(RegistroFinestre::TestoNonRegistrata(nome));
        return;
    }
    // The last value pushed is the first one popped: the window meets the action, then the id if
    // it is a change, then the code for the two kinds that share a window. Changing this order
    // means changing the entry windows too.
    if (Preventivi(m_tipo))
        StackParametri::Push(TipiDocumento::Di(m_tipo).Codice());
    if (modifica)
        StackParametri::Push(id);
    StackParametri::Push(azione);
    // The dialog has this window as parent but belongs to the unique_ptr, whose reset deletes it
    // before the list is read again.
    std::unique_ptr<QDialog> f(RegistroFinestre::Crea(nome, this));
    if (auto* r = qobject_cast<FinestraRecordBase*>(f.get())) {
        // "&Prec." is the older document, the next row of a list that shows the newest first.
        const auto s = Scorrimento(2);
        r->ImpostaScorrimento([s](bool avanti) { return s(!avanti); });
    }
    Modale::Mostra(f.get());
    // Must be read between the closing of the window and its deletion. The value is invalid if the
    // window never set the property, which counts as nothing saved.
    const QVariant salvato = f->property("idUltimoSalvato");
    f.reset();
    // Read again even when nothing was saved here: another station may have written meanwhile.
    QVariantList dove = ChiaveCorrente();
    if (salvato.isValid()) {
        // Sought within the selection shown: no value means that the saved document falls outside
        // it.
        const std::optional<QVariantList> scritto =
            ElencoDocumenti::ChiaveNellaSelezione(ctx.Db(), m_tipo, m_selezione, salvato.toInt());
        // With the list limited to 2023, an invoice added with a 2024 date only brings the notice,
        // and the current row stays. After a change, a current row that holds another id than the
        // saved one is kept.
        if (!modifica) {
            if (scritto)
                dove = *scritto;
            else
                modMessaggi::Notifica(QString::fromUtf8(k.nonVisibile));
        } else if (scritto && dove.size() == 3 && dove.at(2).toInt() == salvato.toInt()) {
            // The document saved last is the one shown: it follows its new date or number.
            dove = *scritto;
        }
    }
    MostraDiNuovo(dove);
    Fuoco();
}

// A list with rows is read again in place, an empty one is replaced by a new model. For the first
// document of an empty list, the new model is built and the row of the key made current.
void frmBrDocumenti::MostraDiNuovo(const QVariantList& chiave)
{
    if (Modello() && Modello()->rowCount() > 0) {
        Rileggi(chiave);
        return;
    }
    // A new list over the same selection: a list read again in place kept a blank line below
    // the rows when it had been empty.
    Mostra(Elenco(m_selezione), m_selezione);
    // A missing key and a document not found both give a negative row, and then no row is chosen
    // here.
    const int riga = chiave.isEmpty() ? -1 : Modello()->Raggiungi(chiave);
    if (riga >= 0) {
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(riga, 0));
        DBGrid1->scrollTo(DBGrid1->currentIndex());
    }
}

QVariant frmBrDocumenti::Aspetto(int riga, int colonna, int ruolo) const
{
    // The column is not tested, so an "S" in the hidden field turns every cell of the row red.
    if (ruolo == Qt::ForegroundRole && m_colNota >= 0 && Valore(riga, m_colNota).toString() == QLatin1String("S"))
        return QColor(255, 0, 0);
    // The second test keeps the -1 of a kind without ticks from matching a column. A value other
    // than "S", null included, shows as not ticked.
    if (colonna == m_colSpunta && m_colSpunta >= 0) {
        if (ruolo == Qt::CheckStateRole)
            return Valore(riga, m_colSpuntaValore).toString() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        if (ruolo == Qt::ToolTipRole)
            return m_tipo == T::Ddt ? QStringLiteral("Spuntato se il d.d.t. è stato fatturato")
                                    : QStringLiteral("Spuntato se l'ordine è stato evaso");
    }
    return {};
}

void frmBrDocumenti::RigaCambiata()
{
    ElencoPaginato::RigaCambiata();
    const int riga = RigaCorrente();
    const bool righe = Modello() && Modello()->rowCount() > 0;
    // These depend on the list having rows; the delivery notes' item below also needs a current
    // row.
    cmdStampa->setEnabled(righe);
    cmdDel->setEnabled(righe);
    if (cmdRicBanc)
        cmdRicBanc->setEnabled(righe);  // the receipt of the current invoice
    // Only delivery notes set this pointer, and they are also the kind that has m_colFattura, so
    // the column exists here.
    if (m_segnaFatturato)
        m_segnaFatturato->setEnabled(riga >= 0 && Valore(riga, m_colFattura).toString().isEmpty());
}

void frmBrDocumenti::showEvent(QShowEvent* e)
{
    ElencoPaginato::showEvent(e);
    // Once loaded at its design size: the width stays, the height only grows, the grid takes it.
    if (const auto progetto = modFinestre::DimensioneProgetto(this)) {
        setFixedWidth(progetto->width());
        setMinimumHeight(progetto->height());
    }
}

void frmBrDocumenti::keyPressEvent(QKeyEvent* e)
{
    // The boxes take Ins and Del as typing.
    QWidget* fuoco = QApplication::focusWidget();
    if ((fuoco == txtAnno || fuoco == txtCliente) && (e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete)) {
        // Calls QDialog directly to step over the list's own handling of these two keys; the other
        // keys go to ElencoPaginato as usual.
        QDialog::keyPressEvent(e);
        return;
    }
    ElencoPaginato::keyPressEvent(e);
}

bool frmBrDocumenti::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Leaving the party box starts a lookup only without an id, so a party already chosen does not
    // open the chooser again.
    if (oggetto == txtCliente || oggetto == txtAnno) {
        auto* casella = static_cast<QLineEdit*>(oggetto);
        // Queued so that it runs after the event that brought the focus: with a mouse click, the
        // box would place its cursor later and undo a direct selectAll.
        if (evento->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(casella, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (evento->type() == QEvent::FocusOut && oggetto == txtCliente && !m_idCliFor)
            CercaParte();
        else if (evento->type() == QEvent::KeyPress && oggetto == txtAnno) {
            auto* e = static_cast<QKeyEvent*>(evento);
            if (e->key() == Qt::Key_N && (e->modifiers() & Qt::ControlModifier)) {
                // Raised before the call, which consumes it. Returning true then keeps the key
                // from the box.
                m_perNumero = true;
                cmdSeleziona_Click();
                return true;
            }
        }
        // The box still handles the event itself; the filter only adds to it.
        return false;
    }
    return ElencoPaginato::eventFilter(oggetto, evento);
}
