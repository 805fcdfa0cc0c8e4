#include "core/frmMain.h"

#include "core/DatiSessione.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modSistema.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Comandi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace modMessaggi;

namespace {

enum class Speciale { Nessuno, Fatture, Ddt, Esci, Guida, Novita, UsoGuida, Manuale1, Manuale2, Personalizzazione, Ripristino };

const QString Manuale1 = QStringLiteral("Manuale BrevixC.pdf");
const QString Manuale2 = QStringLiteral("Manuale BrevixC senza immagini.pdf");

// The background: the product's name with a shadow and the edition.
class SfondoPrincipale : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto twip = [](int t) { return t / modFinestre::TwipPerPixel; };
        QFont titolo(QStringLiteral("Times New Roman"), 30);
        titolo.setItalic(true);
        titolo.setBold(false);
        p.setFont(titolo);
        const int grande = 10000;
        p.setPen(Qt::white);
        p.drawText(QRect(twip(200), twip(705), grande, grande), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Brevix"));
        p.setPen(Qt::black);
        p.drawText(QRect(twip(170), twip(675), grande, grande), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Brevix"));
        QFont sottotitolo(QStringLiteral("Arial"), 14);
        p.setFont(sottotitolo);
        p.drawText(QRect(twip(1900), twip(1250), grande, grande), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Contabilità"));
    }
};

// What the menus and toolbar take from the options.
bool UsaCentriDiCosto() { return OpzioniProgramma.CDC; }
bool DocumentiGenericiAttivi() { return OpzioniProgramma.AttivareDocumentiGenerici1; }

}  // namespace

// The menus, in order, with each item's command.
static const Comandi::Tabella& Menus()
{
    using D = Comandi::Diritto;
    using E = Comandi::Esercizio;
    using S = Speciale;
    static const Comandi::Tabella menu = {
        {"mnuFile", "&Archivi", {
            {"mnuAgenti", "A&genti", D::Area, 14, 1, E::Nessuno, true, nullptr, "frmBrAgenti"},
            {"mnuClienti", "&Clienti", D::Area, 1, 1, E::Nessuno, true, "C", "frmBrCliFor"},
            {"mnuFornitori", "F&ornitori", D::Area, 2, 1, E::Nessuno, true, "F", "frmBrCliFor"},
            {"mnuMagazzino", "&Magazzino", D::Area, 3, 1, E::Nessuno, true, nullptr, "frmBrMagazz"},
            {"mnuPreventivi", "P&reventivi", D::Area, 6, 1, E::Nessuno, true, "P_", "frmBrPreventivi"},
            {"mnuBolle", "&Documenti di trasporto", D::Area, 7, 1, E::Nessuno, true, nullptr, "frmBrBolle", true, int(S::Ddt)},
            {"mnuFatture", "&Fatture", D::Area, 8, 1, E::ContabileEIva, true, nullptr, "frmBrFatture", true, int(S::Fatture)},
            {"mnuFattAcc", "Fatture &accompagnatorie", D::Nessuno, 0, 1, E::Nessuno, true, nullptr, "frmBrFattAcc"},
            {"mnuOrdCli", "Ordini cliente", D::Area, 6, 1, E::Nessuno, true, nullptr, "frmBrOrdCli"},
            {"mnuOrdForn", "Ordi&ni fornitore", D::Area, 9, 1, E::Nessuno, true, nullptr, "frmBrOrdForn"},
            {"mnuContabilita", "Con&tabilità", D::Area, 13, 1, E::Nessuno, true, nullptr, "frmContabilita"},
            {"mnuVendita", "&Vendita al dettaglio", D::Area, 12, 1, E::Nessuno, true, nullptr, "frmVenditaDettaglio"},
            {"mnuDocGen", "Documenti g&enerici", D::Nessuno, 0, 1, E::Nessuno, true, "D1", "frmBrPreventivi"},
            {"-", ""},
            {"mnuImpostaStampante", "Imposta stampante", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmImpostaStampante", false},
            {"-", ""},
            {"mnuEsecuzioneCopie", "Esecuzione copie", D::Copie, 0, 1, E::Nessuno, false, "C", "frmCopie"},
            {"mnuRipristinoCopie", "Ripristino copie", D::Amministratore, 0, 1, E::Nessuno, false, "R", "frmCopie", true, int(S::Ripristino)},
            {"mnuVerificaCopie", "Verifica copie", D::Nessuno, 0, 1, E::Nessuno, false, "V", "frmCopie"},
            {"-", ""},
            {"mnuManutenzione", "&Manutenzione archivi", D::Amministratore, 0, 1, E::Nessuno, false, nullptr, "frmManutenzione"},
            {"-", ""},
            {"mnuEsci", "&Esci", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, nullptr, false, int(S::Esci)},
        }},
        {"mnuTabelle", "&Tabelle", {
            {"mnuAspettoBeni", "A&spetto beni", D::Tabelle, 0, 1, E::Nessuno, true, "A", "frmBrTabelle"},
            {"mnuBanche", "&Banche di appoggio", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrBancApp"},
            {"mnuCausaliTrasporto", "Causali di &trasporto", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrCausTrasp"},
            {"mnuCDC", "Centri di costo", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrCDC"},
            {"mnuCodiciIVA", "Codici &I.V.A.", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrCodIVA"},
            {"mnuCondPag", "Condizioni di &pagamento", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrCondPag"},
            {"mnuProduttori", "P&roduttori articoli magazzino", D::Tabelle, 0, 1, E::Nessuno, true, "P", "frmBrTabelle"},
            {"mnuVettori", "&Vettori", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrVettori"},
        }},
        {"mnuOpzioni", "&Opzioni", {
            {"mnuPersonalizzazione", "&Personalizzazione", D::Amministratore, 0, 1, E::Nessuno, true, nullptr, "frmPersonalizzazione", true, int(S::Personalizzazione)},
            {"mnuPersDocGen", "Personalizzazione documenti &generici", D::Nessuno, 0, 1, E::Nessuno, true, nullptr, "frmPersonalizzaDocGen"},
            {"mnuFontStampa", "Tipi di &carattere per stampe", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmSelezionaFont", false},
            {"mnuDatiAzienda", "&Dati azienda", D::Amministratore, 0, 1, E::Nessuno, true, nullptr, "frmDatiDitta"},
            {"-mnuOpzSep1", ""},
            {"mnuCambioData", "Cambio data/esercizio", D::Nessuno, 0, 1, E::Nessuno, true, nullptr, "frmSceltaEsercizio"},
            {"-mnuOpzSep2", ""},
            {"mnuOpzEuro", "Conversione a EURO", D::Amministratore, 0, 1, E::Nessuno, true, nullptr, "frmConvertiEuro"},
        }},
        {"mnuHelp", "&?", {
            {"mnuGuida", "Guida in linea", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, nullptr, false, int(S::Guida)},
            {"mnuNovita", "Novità", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, nullptr, false, int(S::Novita)},
            {"mnuUsoGuida", "Uso della guida", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, nullptr, false, int(S::UsoGuida)},
            {"-mnuHelpSep1", ""},
            {"mnuManuale1", "Manuale con immagini", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, nullptr, false, int(S::Manuale1)},
            {"mnuManuale2", "Manuale senza immagini", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, nullptr, false, int(S::Manuale2)},
            {"-mnuHelpSep2", ""},
            {"mnuInformazioni", "Informazioni su Brevix...", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmAbout", false},
        }},
    };
    return menu;
}

namespace {

struct PulsanteToolbar {
    const char* testo;
    const char* chiave;
    const char* suggerimento;
    const char* voce;
};

const PulsanteToolbar Pulsanti[] = {
    {"Clienti", "Clienti", nullptr, "mnuClienti"},
    {"Forn.", "Fornitori", "Fornitori", "mnuFornitori"},
    {"Magazz.", "Magazzino", "Magazzino", "mnuMagazzino"},
    {"Prev.", "Preventivi", "Preventivi", "mnuPreventivi"},
    {"Ord. cli", "OrdCli", nullptr, "mnuOrdCli"},
    {"D.d.t.", "Ddt", "Documenti di trasporto", "mnuBolle"},
    {"Fatture", "Fatture", nullptr, "mnuFatture"},
    {"Ord. forn", "OrdForn", nullptr, "mnuOrdForn"},
    {"Contab.", "Primanota", "Contabilità", "mnuContabilita"},
    {"Fatt. acc.", "FattAcc", "Fatture accompagnatorie", "mnuFattAcc"},
    {"Vendita", "Vendita", "Vendita al banco", "mnuVendita"},
};

// Letter keys typed on the window itself.
const QHash<QChar, QString>& Lettere()
{
    static const QHash<QChar, QString> l = {
        {QLatin1Char('C'), QStringLiteral("mnuClienti")},   {QLatin1Char('O'), QStringLiteral("mnuFornitori")},
        {QLatin1Char('M'), QStringLiteral("mnuMagazzino")}, {QLatin1Char('R'), QStringLiteral("mnuPreventivi")},
        {QLatin1Char('E'), QStringLiteral("mnuOrdCli")},    {QLatin1Char('D'), QStringLiteral("mnuBolle")},
        {QLatin1Char('F'), QStringLiteral("mnuFatture")},   {QLatin1Char('N'), QStringLiteral("mnuOrdForn")},
        {QLatin1Char('A'), QStringLiteral("mnuFattAcc")},   {QLatin1Char('T'), QStringLiteral("mnuContabilita")},
        {QLatin1Char('V'), QStringLiteral("mnuVendita")},
    };
    return l;
}

}  // namespace

frmMain::frmMain(QWidget* genitore) : QMainWindow(genitore)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(TitoloBase());
    auto* sfondo = new SfondoPrincipale(this);
    sfondo->setObjectName(QStringLiteral("Sfondo"));
    setCentralWidget(sfondo);
    setFocusPolicy(Qt::StrongFocus);
    CreaMenu();
    CreaToolbar();
    resize(640, 420);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    modOpzioni::AllaLetturaMonetaDefault = [this](const QString& moneta) {
        if (moneta == QLatin1String("E")) {
            Voce(QStringLiteral("mnuOpzEuro"))->setVisible(false);
            Voce(QStringLiteral("mnuOpzSep2"))->setVisible(false);
        }
    };
}

frmMain::~frmMain() { modOpzioni::AllaLetturaMonetaDefault = nullptr; }

void frmMain::CreaMenu()
{
    m_voci = Comandi::CreaMenu(menuBar(), Menus(), [this](const QString& voce) { EseguiComando(voce); });
}

void frmMain::CreaToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto aggiungi = [this](const QString& testo, const QString& chiave, const char* suggerimento, const QString& voce) {
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(chiave);
        b->setText(testo);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(56);
        if (suggerimento)
            b->setToolTip(QString::fromUtf8(suggerimento));
        QAction* a = Toolbar1->addWidget(b);
        a->setObjectName(QStringLiteral("tb") + chiave);
        m_pulsanti.insert(chiave, b);
        connect(b, &QToolButton::clicked, this, [this, chiave] { EseguiPulsante(chiave); });
        Q_UNUSED(voce);
    };
    for (const PulsanteToolbar& p : Pulsanti)
        aggiungi(QString::fromUtf8(p.testo), QString::fromLatin1(p.chiave), p.suggerimento, QString::fromLatin1(p.voce));
    m_segnaposto = new QWidget(Toolbar1);
    m_segnaposto->setObjectName(QStringLiteral("Segnaposto"));
    m_segnaposto->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(m_segnaposto);
    aggiungi(QStringLiteral("Esci"), QStringLiteral("Esci"), nullptr, QStringLiteral("mnuEsci"));
}

QAction* frmMain::Voce(const QString& nome) const { return m_voci.value(nome); }
QToolButton* frmMain::Pulsante(const QString& chiave) const { return m_pulsanti.value(chiave); }

void frmMain::EseguiPulsante(const QString& chiave)
{
    if (chiave == QLatin1String("Esci")) {
        EseguiComando(QStringLiteral("mnuEsci"));
        return;
    }
    for (const PulsanteToolbar& p : Pulsanti)
        if (QLatin1String(p.chiave) == chiave) {
            EseguiComando(QString::fromLatin1(p.voce));
            return;
        }
}

void frmMain::EseguiComando(const QString& voce)
{
    if (const Comandi::Comando* c = Comandi::Trova(Menus(), voce))
        Esegui(*c);
}

void frmMain::Esegui(const Comandi::Comando& c)
{
    const bool opzioniDellaDitta = Contesto::Corrente().OpzioniDellaDitta;
    // A late opening (the firm refused at start-up) offers the years as start-up does, before
    // the command asks for one; the year window's own command shows it anyway. The backup and
    // the maintenance may have opened the firm already: their own opening offers no years.
    bool consentito = true;
    if (c.apreDb && m_eserciziDaProporre) {
        consentito = AperturaDitta::Apri(this);
        if (consentito) {
            m_eserciziDaProporre = false;
            if (DatiSessione.AnnoContabile == 0 && DatiSessione.AnnoIVA == 0
                && QLatin1String(c.finestra) != QLatin1String("frmSceltaEsercizio"))
                RegistroFinestre::Apri(QStringLiteral("frmSceltaEsercizio"), this);
        }
    }
    consentito = consentito && Comandi::Consentito(c, this);
    // A firm that opened only now brought its own settings: the menus follow them.
    if (!opzioniDellaDitta && Contesto::Corrente().OpzioniDellaDitta)
        ApplicaOpzioni();
    if (!consentito)
        return;
    switch (Speciale(c.speciale)) {
    case Speciale::Esci:
        close();
        return;
    case Speciale::Guida:
        modFinestre::MostraGuida(this, QStringLiteral("Default.htm"));
        return;
    case Speciale::Novita:
        modFinestre::MostraGuida(this, QStringLiteral("Novita.htm"));
        return;
    case Speciale::UsoGuida:
        modFinestre::MostraGuida(this, QStringLiteral("UsoGuida.htm"));
        return;
    case Speciale::Manuale1:
        ApriManuale(Manuale1);
        return;
    case Speciale::Manuale2:
        ApriManuale(Manuale2);
        return;
    case Speciale::Ddt:
        if (!ProgrammiEsterni.ProgrammaDdtInFinestraPrincipale.isEmpty()) {
            Clessidra clessidra(this);
            Esiti esiti;
            modSistema::EseguiProgrammaDocumento(ProgrammiEsterni.ProgrammaDdtInFinestraPrincipale, 0, esiti);
            avvisi::Mostra(esiti);
            return;
        }
        break;
    default:
        break;
    }
    Comandi::Apri(c, this);
    if (Speciale(c.speciale) == Speciale::Personalizzazione)
        ImpostaVisibilitaDocumetiGenerici();
    // A restored firm brings its own settings back; one that had not opened at start-up has its
    // year chosen now.
    if (Speciale(c.speciale) == Speciale::Ripristino) {
        ApplicaOpzioni();
        if (modDatabase::DatabaseDitta() && DatiSessione.AnnoContabile == 0 && DatiSessione.AnnoIVA == 0) {
            m_eserciziDaProporre = false;
            RegistroFinestre::Apri(QStringLiteral("frmSceltaEsercizio"), this);
        }
    }
}

void frmMain::ApriManuale(const QString& nome)
{
    const QString file = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("../") + nome));
    if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        Notifica(QStringLiteral("Impossibile visualizzare il manuale, probabilmente è necessario installare Adobe Acrobat Reader\r\n\r\n"
                                "Il CD di installazione di Brevix contiene il programma di installazione di Adobe Acrobat Reader"));
}

void frmMain::ApplicaOpzioni()
{
    Voce(QStringLiteral("mnuCDC"))->setVisible(UsaCentriDiCosto());
    ImpostaVisibilitaDocumetiGenerici();
    auto mostra = [this](const QString& chiave, bool visibile) {
        for (QAction* a : Toolbar1->actions())
            if (a->objectName() == QStringLiteral("tb") + chiave)
                a->setVisible(visibile);
    };
    mostra(QStringLiteral("Ddt"), OpzioniProgramma.Bolle.MostraPulsanteInToolbar);
    mostra(QStringLiteral("Fatture"), OpzioniProgramma.Fatturazione.MostraPulsanteInToolbar);
    mostra(QStringLiteral("FattAcc"), OpzioniProgramma.FattureAccompagnatorie.MostraPulsanteInToolbar);
}

void frmMain::ImpostaVisibilitaDocumetiGenerici()
{
    const bool attivi = DocumentiGenericiAttivi();
    Voce(QStringLiteral("mnuDocGen"))->setVisible(attivi);
    Voce(QStringLiteral("mnuPersDocGen"))->setVisible(attivi);
}

void frmMain::ImpostaVisibilitaManuali()
{
    const QDir programma(QDir::current().absoluteFilePath(QStringLiteral("..")));
    const bool presenti = QFileInfo::exists(programma.filePath(Manuale1)) && QFileInfo::exists(programma.filePath(Manuale2));
    for (const char* v : {"mnuManuale1", "mnuManuale2", "mnuHelpSep2"})
        Voce(QString::fromLatin1(v))->setVisible(presenti);
}

void frmMain::SistemaToolbar()
{
    int somma = 0;
    for (QAction* a : Toolbar1->actions())
        if (a->isVisible() && a->objectName().startsWith(QLatin1String("tb")))
            if (QWidget* w = Toolbar1->widgetForAction(a))
                somma += w->sizeHint().width() + Toolbar1->layout()->spacing();
    const int margine = 200 / modFinestre::TwipPerPixel;
    if (somma > width() - margine)
        resize(width() + (somma - (width() - margine)), height());
}

void frmMain::AvviaTimer() { Timer1->start(); }

void frmMain::Timer1_Timer()
{
    Timer1->stop();
    QApplication::processEvents();
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    QApplication::processEvents();
    hide();
    show();
}

void frmMain::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text().toUpper();
    if (t.size() == 1) {
        const QString voce = Lettere().value(t.at(0));
        if (!voce.isEmpty()) {
            if (QAction* a = Voce(voce); a && a->isVisible())
                EseguiComando(voce);
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

void frmMain::closeEvent(QCloseEvent* e)
{
    modDatabase::ChiudiDatabase();
    modFinestre::SalvaPosizione(this, false);
    e->accept();
}
