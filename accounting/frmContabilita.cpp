/*
 * Runs the accounting menu window from a single static table that ties each item's name to its
 * text, the right it needs and the window it opens. The menu, the picture buttons and the Alt keys
 * meet in EseguiComando, which looks the name up; Esegui then checks the permission and opens the
 * window. The change of accounting year takes its own path, because the firm has to be opened
 * again afterwards. The key filter sits on the whole application and must therefore pick out the
 * events that belong to this window.
 */
#include "accounting/frmContabilita.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "core/DatiSessione.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Comandi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmContabilita)

namespace {

// Both constants serve the one row checked by area, mnuRegPagInc; the other commands carry 0 and 1
// in these two places.
constexpr int AreaContabilita = 13;
constexpr int AzioneModifica = 3;

// The table is built at the first call and lives until the program ends. The first text of a row
// is its key: the constructor and eventFilter repeat some of these names as plain strings, so
// renaming mnuRegIVA, for instance, means changing it there too.
const Comandi::Tabella& Menus()
{
    using D = Comandi::Diritto;
    using E = Comandi::Esercizio;
    // The text before the window name is the parameter it is opened with. It lets two items share
    // one window: frmBrEsercizi is opened with "C" for the accounting years and with "I" for the
    // I.V.A. years.
    static const Comandi::Tabella m = {
        {"mnuReg", "&Registrazioni", {
            {"mnuRegIVA", "Registrazioni &con I.V.A.", D::Nessuno, 0, 1, E::ContabileEIva, true, nullptr, "frmBrPrimanota"},
            {"mnuRegNoIVA", "Registrazioni &senza I.V.A.", D::Nessuno, 0, 1, E::Contabile, true, nullptr, "frmBrLibroGiornale"},
            {"mnuRegPagInc", "&Pagamenti/incassi", D::Area, AreaContabilita, AzioneModifica, E::Contabile, true, nullptr, "frmPagamentiIncassi"},
            {"-"},
            {"mnuRegChiudiEconomico", "Chiusura conto &economico", D::Amministratore, 0, 1, E::Contabile, true, nullptr, "frmChiudiContoEconomico"},
            {"mnuRegChiudiPatrimoniale", "Chiusura stato pa&trimoniale", D::Amministratore, 0, 1, E::Contabile, true, nullptr, "frmChiudiStatoPatrimoniale"},
            {"-"},
            {"mnuRegCambioEsercizio", "Cambio &data/esercizio", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmSceltaEsercizio"},
        }},
        {"mnuTabelle", "&Tabelle", {
            {"mnuTabelleIVA", "Codici &I.V.A.", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrCodIVA"},
            {"mnuTabelleModelliIVA", "&Modelli contabili con I.V.A.", D::Tabelle, 0, 1, E::Nessuno, true, "I", "frmBrModelliPrimanota"},
            {"mnuTabelleModelliNoIVA", "M&odelli contabili senza I.V.A.", D::Tabelle, 0, 1, E::Nessuno, true, "N", "frmBrModelliPrimanota"},
            {"mnuTabellePianoConti", "Pia&no dei conti", D::Tabelle, 0, 1, E::Nessuno, true, nullptr, "frmBrPianoConti"},
            {"mnuTabEsercCont", "&Esercizi contabili", D::Tabelle, 0, 1, E::Nessuno, true, "C", "frmBrEsercizi"},
            {"mnuTabEsercIVA", "E&sercizi I.V.A.", D::Tabelle, 0, 1, E::Nessuno, true, "I", "frmBrEsercizi"},
        }},
        {"mnuStampe", "St&ampe", {
            {"mnuStampeIntest", "Intestazione bollati", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaBollati"},
            // Its definitive print numbers and records the pages of the year chosen.
            {"mnuStampeGiornale", "Libro giornale", D::Nessuno, 0, 1, E::Contabile, false, nullptr, "frmStampaLibroGiornale"},
            {"mnuStampeRegistriIVA", "Registri I.V.A.", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaRegistriIVA"},
            {"mnuStampeLiquidazioneIVA", "Liquidazione I.V.A.", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaLiquidazioneIVA"},
            {"mnuStampeBrogliaccio", "Brogliaccio", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaBrogliaccio"},
            {"-"},
            {"mnuStampeSitContabile", "Situazione contabile", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaSituazioneContabile"},
            {"mnuStampeSitContabileCliFor", "Situazione contabile clienti/fornitori", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaSitContCliFor"},
            {"mnuStampeBilContabile", "Bilancio contabile", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaBilancioContabile"},
            {"-"},
            // An empty text: no account chosen yet.
            {"mnuStampeSchedeConti", "Schede conti", D::Nessuno, 0, 1, E::Nessuno, false, "", "frmStampaSchedeConti"},
            {"mnuStampeSchedeCliFor", "Schede clienti/fornitori", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaSchedeCliFor"},
            {"-"},
            {"mnuStampeScadenzeCliFor", "Scadenzario clienti/fornitori", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaScadenzeCliFor"},
            {"mnuStampeEstrattoCliFor", "Estratto conto clienti/fornitori", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaEstrattoCliFor"},
            {"mnuStampaEleCliFor", "Elenco clienti/fornitori", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmEleContabCliFor"},
            {"mnuStampaComunicazioneIVA", "Comunicazione operazioni I.V.A.", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmComunicazioneOperazioniIVA"},
            {"-"},
            {"mnuStampeCertRit", "Certificazione ritenute d'acconto", D::Nessuno, 0, 1, E::Nessuno, false, nullptr, "frmStampaCertRitAcconto"},
            {"-"},
            // Commissions on the invoices collected in the period.
            {"mnuStaProvvigioni", "Calcolo provvigioni", D::Nessuno, 0, 1, E::Nessuno, false, "I", "frmCalcolaProvvigioniAgenti"},
        }},
    };
    return m;
}

}  // namespace

frmContabilita::frmContabilita(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmContabilita"));
    setWindowTitle(QStringLiteral("Contabilità"));

    auto* barra = new QMenuBar(this);
    barra->setObjectName(QStringLiteral("menuBar"));
    // The menu hands back only the item's name, so a click in the menu follows the same path as a
    // button or a key.
    Comandi::CreaMenu(barra, Menus(), [this](const QString& voce) { EseguiComando(voce); });

    // Makes a picture button for an existing menu item. The item must be in the table, because the
    // result of the lookup is used without a test. The tooltip is the menu text without its
    // mnemonic sign: "Registrazioni &con I.V.A." becomes "Registrazioni con I.V.A.".
    const auto immagine = [this](const char* nome, const char* voce, QStyle::StandardPixmap icona) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(style()->standardIcon(icona));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(QString::fromUtf8(Comandi::Trova(Menus(), QLatin1String(voce))->testo).remove(QLatin1Char('&')));
        // The name is copied into a QString captured by value, since the click comes long after
        // this function has returned.
        const QString v = QLatin1String(voce);
        connect(b, &QToolButton::clicked, this, [this, v] { EseguiComando(v); });
        return b;
    };
    cmdRegIVA = immagine("cmdRegIVA", "mnuRegIVA", QStyle::SP_FileDialogDetailedView);
    cmdRegNoIVA = immagine("cmdRegNoIVA", "mnuRegNoIVA", QStyle::SP_FileDialogListView);
    cmdPagamentiIncassi = immagine("cmdPagamentiIncassi", "mnuRegPagInc", QStyle::SP_DialogApplyButton);
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* immagini = new QHBoxLayout;
    for (QToolButton* b : {cmdRegIVA, cmdRegNoIVA, cmdPagamentiIncassi})
        immagini->addWidget(b);
    immagini->addStretch();
    auto* pulsanti = Controlli::RigaPulsanti({cmdChiudi, cmdHelp});
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(barra);
    l->addLayout(immagini);
    l->addStretch();
    l->addLayout(pulsanti);
    resize(420, 200);

    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("Contabilita.htm"));
    // On the application, the filter sees keys before the control with the focus does, but also
    // events of other windows, which eventFilter has to discard. Qt drops the filter by itself
    // when this window is destroyed.
    qApp->installEventFilter(this);

}

// Returns null when no action below this window has that object name.
QAction* frmContabilita::Voce(const QString& nome) const { return findChild<QAction*>(nome); }

void frmContabilita::EseguiComando(const QString& voce)
{
    // A name that is not in the table is ignored without a message.
    if (const Comandi::Comando* c = Comandi::Trova(Menus(), voce))
        Esegui(*c);
}

void frmContabilita::Esegui(const Comandi::Comando& c)
{
    // The check stands here, where the menu, the buttons and the keys come together, so none of
    // these routes can open a window without it. The year change below is subject to it as well.
    if (!Comandi::Consentito(c, this))
        return;
    if (QLatin1String(c.voce) == QLatin1String("mnuRegCambioEsercizio")) {
        CambioEsercizio();
        return;
    }
    Comandi::Apri(c, this);
}

void frmContabilita::CambioEsercizio()
{
    // Lives until the end of the method, so it spans both the choice of the year and the reopening
    // of the firm.
    Clessidra clessidra(this);
    RegistroFinestre::ApriComando(QStringLiteral("frmSceltaEsercizio"), QVariant(), this);
    // The firm open again, whatever happened meanwhile.
    AperturaDitta::Apri(this);
}

bool frmContabilita::eventFilter(QObject* oggetto, QEvent* evento)
{
    // This runs for every event of the application, so the cheap test on the type comes first. A
    // hidden window must not react to keys.
    if (evento->type() != QEvent::KeyPress || !isVisible())
        return false;
    // Qt also sends a key press to the native window object, which is not a QWidget; dropping it
    // here keeps one press from running the command twice. isAncestorOf stops at window borders,
    // so keys typed in a dialog opened from this one are left alone.
    auto* w = qobject_cast<QWidget*>(oggetto);
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    // Exactly Alt is wanted: Ctrl+Alt+C and Alt+Shift+C fail the comparison. The keypad flag is
    // outside the mask and so makes no difference.
    if ((tasto->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::AltModifier)
        return false;
    const char* voce = nullptr;
    switch (tasto->key()) {
    case Qt::Key_C: voce = "mnuRegIVA"; break;
    case Qt::Key_S: voce = "mnuRegNoIVA"; break;
    case Qt::Key_P: voce = "mnuRegPagInc"; break;
    // Other Alt combinations go on untouched, so that Alt+T, for example, can still reach the menu
    // &Tabelle.
    default: return false;
    }
    EseguiComando(QLatin1String(voce));
    // The key is consumed even if the command was refused, so the control with the focus does not
    // receive it too.
    return true;
}
