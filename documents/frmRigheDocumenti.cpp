/*
 * Editor window for the rows of a document. The edits go to m_righe, which starts from the rows
 * passed in and is shown in the grid through ModelloRigheDocumento; done() assigns it to m_voci
 * only after the checks on closing have passed. Several commands first call ConfermaModifica(), so
 * that the cell being typed is counted, then change m_righe directly and call RigheAggiunte() to
 * bring the model up to date. The window can be given its arguments directly or take them from
 * StackParametri, and in the second case it also pushes a result there.
 */
#include "documents/frmRigheDocumenti.h"

#include "documents/ui/LetturaTerminale.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/TipiDocumento.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/Griglia.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/modGrigliaRighe.h"
#include "documents/ui/ModelloRigheDocumento.h"
#include "platform/ui/Modale.h"
#include "warehouse/ListeScarico.h"

namespace g = modGrigliaRighe;

namespace {

// Used by cmdConai_Click when the text in the settings is blank.
const QString TestoConai = QStringLiteral("CONTRIBUTO AMBIENTALE CONAI ASSOLTO");

// The order of the pops is the contract with whoever opens the window: values are pushed in
// reverse, so the extended description flag goes last, on top, and the currency just below it. The
// total price flag lies deepest and is popped only for an invoice; pushed for another kind it
// would remain on the stack and upset the next reader.
ArgomentiRigheDocumenti ArgomentiDaPila()
{
    ArgomentiRigheDocumenti a;
    a.descrizioneEstesa = StackParametri::Pop().toBool();
    a.moneta = Codici::MonetaDaDb(StackParametri::Pop(), Codici::DelDocumento);
    const auto tipo = Codici::TipoDocumentoDaCodice(StackParametri::Pop().toString());
    if (!tipo)
        modMessaggi::ErroreInterno(QStringLiteral("Tipo documento non gestito"));
    a.tipo = *tipo;
    a.prezziIvati = StackParametri::Pop().toBool();
    a.idCliFor = StackParametri::Pop().toInt();
    if (a.tipo == ::TipoDocumento::Fattura)
        a.prezziTotali = StackParametri::Pop().toBool();
    return a;
}

}  // namespace

// The model must exist before CreaControlli(), which gives it to the grid and connects its
// signals. The settings that follow fire those connections, so m_caricamento is cleared only at
// the very end: until then the handlers leave the focus alone.
frmRigheDocumenti::frmRigheDocumenti(Contesto& ctx, const ArgomentiRigheDocumenti& argomenti, VociDocumento& voci,
                                     QWidget* genitore)
    : QDialog(genitore), m_ctx(ctx), m_argomenti(argomenti), m_voci(voci), m_righe(voci)
{
    setObjectName(QStringLiteral("frmRigheDocumenti"));
    const g::Intestazione intestazione = g::IntestazioneRighe(ctx, argomenti.tipo, argomenti.prezziIvati);
    setWindowTitle(intestazione.titolo);
    modFinestre::ImpostaArgomentoGuida(this, intestazione.guida);
    modFinestre::ImpostaRidimensionabile(this);

    ParametriGrigliaRighe p;
    p.moneta = argomenti.moneta;
    p.tipo = argomenti.tipo;
    p.prezziIvati = argomenti.prezziIvati;
    p.idCliFor = argomenti.idCliFor;
    // Total prices exist for invoices only, so the flag is dropped for other kinds even if the
    // caller has set it.
    p.prezziTotali = argomenti.tipo == ::TipoDocumento::Fattura && argomenti.prezziTotali;
    p.soloLettura = false;
    m_modello = new ModelloRigheDocumento(ctx, m_righe, p, this);
    m_modello->ImpostaCarattereFisso(ctx.Opzioni.FontNonProporzionaleRigheDocumenti);
    CreaControlli();

    const bool acquisto = argomenti.tipo == ::TipoDocumento::OrdineFornitore;
    chkUltimoPrezzoFatture->setVisible(!acquisto);
    chkUltimoPrezzoMovimenti->setVisible(!acquisto);
    // The button is offered only for the two kinds that have this setting, the same two whose text
    // cmdConai_Click knows how to choose.
    bool conai = false;
    if (argomenti.tipo == ::TipoDocumento::Fattura)
        conai = ctx.Opzioni.Fatturazione.ControllaDicituraCONAI;
    else if (argomenti.tipo == ::TipoDocumento::FatturaAcc)
        conai = ctx.Opzioni.FattureAccompagnatorie.ControllaDicituraCONAI;
    cmdConai->setVisible(conai);
    cmdBarcode->setVisible(modTesto::FileEsiste(QStringLiteral("TermSerM.txt")));
    // The amount is typed in total-price mode, so it is never hidden then.
    TDBGrid1->setColumnHidden(g::ColImporto, !ctx.Opzioni.MostraTotaleRigheDocumento && !p.prezziTotali);

    // The option buttons are already connected, so ticking one also writes the mode back to the
    // model. A mode without a case of its own therefore becomes Famiglia in the model as well as
    // on screen.
    switch (m_modello->Ricerca()) {
    case RicercaArticoli::Codice: optCodice->setChecked(true); break;
    case RicercaArticoli::Barcode: optBarcode->setChecked(true); break;
    default: optFamiglia->setChecked(true); break;
    }
    if (argomenti.descrizioneEstesa) {
        // The toggled handler does nothing while m_caricamento is set, hence the direct call that
        // follows; together they apply the mode exactly once.
        chkDescrizioneEstesa->setChecked(true);
        DescrizioneEstesa(true);
    }
    AggiornaModificaArticolo();
    resize(TDBGrid1->isColumnHidden(g::ColImporto) ? 900 : 1000, 560);
    m_caricamento = false;
}

frmRigheDocumenti::frmRigheDocumenti(QWidget* genitore)
    : frmRigheDocumenti(Contesto::Corrente(), ArgomentiDaPila(), m_proprie, genitore)
{
    // Tells done() that the opener expects the extended description flag back on the stack.
    m_daPila = true;
}

frmRigheDocumenti::~frmRigheDocumenti() = default;

void frmRigheDocumenti::CreaControlli()
{
    TDBGrid1 = new griglie::GrigliaRegistrazione(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->ImpostaModello(m_modello);
    TDBGrid1->LarghezzeColonne(ModelloRigheDocumento::CampioniColonne(), g::ColDescrizione);
    // Lets eventFilter() take F5 and F12 before the grid handles them.
    TDBGrid1->installEventFilter(this);
    // Tells the model whether the focus has gone elsewhere. A cell editor is a descendant of the
    // grid and so counts as inside, and so does having no focused widget at all.
    m_modello->ImpostaFuoriGriglia([this] {
        QWidget* f = QApplication::focusWidget();
        return f && f != TDBGrid1 && !TDBGrid1->isAncestorOf(f);
    });

    const auto casella = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    chkUltimoPrezzoMovimenti = casella("chkUltimoPrezzoMovimenti", QStringLiteral("Proponi ultimo prezzo da movimenti di magazzino"));
    chkUltimoPrezzoFatture = casella("chkUltimoPrezzoFatture", QStringLiteral("Proponi ultimo prezzo da fatture"));
    chkACapo = casella("chkACapo", QStringLiteral("A capo a&utomatico"));
    chkDescrizioneEstesa = casella("chkDescrizioneEstesa", QStringLiteral("De&scrizione estesa, senza codici"));

    fraRicerca = new QGroupBox(QStringLiteral("Ricerca articoli per"), this);
    fraRicerca->setObjectName(QStringLiteral("fraRicerca"));
    const auto opzione = [this](const char* nome, const QString& testo) {
        auto* o = new QRadioButton(testo, fraRicerca);
        o->setObjectName(QLatin1String(nome));
        return o;
    };
    optDescrizione = opzione("optDescrizione", QStringLiteral("&Descrizione"));
    optBarcode = opzione("optBarcode", QStringLiteral("Cod. &barre"));
    optFamiglia = opzione("optFamiglia", QStringLiteral("&Famiglia"));
    optCodice = opzione("optCodice", QStringLiteral("C&odice"));
    auto* lr = new QHBoxLayout(fraRicerca);
    for (QRadioButton* o : {optDescrizione, optBarcode, optFamiglia, optCodice})
        lr->addWidget(o);

    cmdTotale = Controlli::Pulsante(this, "cmdTotale", QStringLiteral("€"));
    cmdBarcode = Controlli::Pulsante(this, "cmdBarcode", QStringLiteral("Barcode"));
    cmdModificaArticolo = Controlli::Pulsante(this, "cmdModificaArticolo", QStringLiteral("A&rticolo"));
    cmdConai = Controlli::Pulsante(this, "cmdConai", QStringLiteral("CO&NAI"));
    cmdCopia = Controlli::Pulsante(this, "cmdCopia", QStringLiteral("Co&pia"));
    cmdEliminaRiga = Controlli::Pulsante(this, "cmdEliminaRiga", QStringLiteral("&Elimina riga"));
    cmdAggiungiRiga = Controlli::Pulsante(this, "cmdAggiungiRiga", QStringLiteral("&Aggiungi riga"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("&Chiudi"));
    cmdChiudi->setDefault(true);
    // Push buttons in a dialog are auto-default, so one that has the focus would take Enter in
    // place of cmdChiudi.
    for (QPushButton* b : {cmdTotale, cmdBarcode, cmdModificaArticolo, cmdConai, cmdCopia, cmdEliminaRiga, cmdAggiungiRiga, cmdHelp})
        b->setAutoDefault(false);

    mnuCopia = new QMenu(QStringLiteral("Copia"), this);
    mnuCopia->setObjectName(QStringLiteral("mnuCopia"));
    const std::pair<const char*, ::TipoDocumento> copie[] = {
        {"Preventivo", ::TipoDocumento::Preventivo}, {"Ordine cliente", ::TipoDocumento::OrdineCliente},
        {"D.d.t.", ::TipoDocumento::Ddt},           {"Fattura", ::TipoDocumento::Fattura},
        {"Ordine fornitore", ::TipoDocumento::OrdineFornitore}, {"Fattura accompagnatoria", ::TipoDocumento::FatturaAcc}};
    for (const auto& [testo, tipo] : copie) {
        // A plain copy, because before C++20 a lambda cannot capture a name that comes from a
        // structured binding.
        const ::TipoDocumento t = tipo;
        mnuCopia->addAction(QString::fromUtf8(testo), this, [this, t] { CopiaRigheDocumento(t); });
    }
    cmdCopia->setMenu(mnuCopia);
    // The left button opens the menu; the filter is there for the right button, which shows the
    // margin.
    cmdCopia->installEventFilter(this);
    mnuBarcode = new QMenu(QStringLiteral("Barcode"), this);
    mnuBarcode->setObjectName(QStringLiteral("mnuBarcode"));
    mnuBarcode->addAction(QStringLiteral("Leggi &lista di scarico"), this, &frmRigheDocumenti::LeggiListaScarico);
    mnuBarcode->addAction(QStringLiteral("Leggi da &terminale"), this, [this] { LeggiTerminale(TerminaliBarcode::Terminale::A); });
    cmdBarcode->setMenu(mnuBarcode);

    auto* opzioni = new QVBoxLayout;
    opzioni->addWidget(chkUltimoPrezzoMovimenti);
    opzioni->addWidget(chkUltimoPrezzoFatture);
    auto* opzioni2 = new QVBoxLayout;
    opzioni2->addWidget(chkACapo);
    opzioni2->addWidget(chkDescrizioneEstesa);
    auto* riga1 = new QHBoxLayout;
    riga1->addLayout(opzioni);
    riga1->addLayout(opzioni2);
    riga1->addWidget(fraRicerca);
    riga1->addStretch();
    auto* riga2 = Controlli::RigaPulsanti(
        {cmdTotale, cmdBarcode, cmdModificaArticolo, cmdConai, cmdCopia, cmdEliminaRiga, cmdAggiungiRiga, cmdHelp, cmdChiudi});
    auto* l = new QVBoxLayout(this);
    l->addWidget(TDBGrid1, 1);
    l->addLayout(riga1);
    l->addLayout(riga2);

    // The two price boxes exclude each other, and unticking one runs the other handler at once.
    // With Fatture on, ticking Movimenti first unticks Fatture; its handler finds Movimenti
    // already ticked and sets that mode, then this one sets it again. Nessuno is reached only when
    // both are off.
    connect(chkUltimoPrezzoMovimenti, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkUltimoPrezzoFatture->setChecked(false);
        m_modello->ImpostaUltimoPrezzo(on ? ModelloRigheDocumento::UltimoPrezzo::Movimenti
                                          : chkUltimoPrezzoFatture->isChecked() ? ModelloRigheDocumento::UltimoPrezzo::Fatture
                                                                                : ModelloRigheDocumento::UltimoPrezzo::Nessuno);
        FuocoGriglia();
    });
    connect(chkUltimoPrezzoFatture, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkUltimoPrezzoMovimenti->setChecked(false);
        m_modello->ImpostaUltimoPrezzo(on ? ModelloRigheDocumento::UltimoPrezzo::Fatture
                                          : chkUltimoPrezzoMovimenti->isChecked() ? ModelloRigheDocumento::UltimoPrezzo::Movimenti
                                                                                  : ModelloRigheDocumento::UltimoPrezzo::Nessuno);
        FuocoGriglia();
    });
    connect(chkACapo, &QCheckBox::toggled, this, [this](bool on) {
        m_modello->ImpostaACapo(on);
        FuocoGriglia();
    });
    connect(chkDescrizioneEstesa, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_caricamento)
            DescrizioneEstesa(on);
    });
    const auto ricerca = [this](QRadioButton* o, RicercaArticoli r) {
        connect(o, &QRadioButton::toggled, this, [this, r](bool on) {
            // A change of choice fires toggled twice, for the button going off and for the one
            // going on; only the latter carries the new mode.
            if (!on)
                return;
            m_modello->ImpostaRicerca(r);
            FuocoGriglia();
        });
    };
    ricerca(optDescrizione, RicercaArticoli::Descrizione);
    ricerca(optBarcode, RicercaArticoli::Barcode);
    ricerca(optFamiglia, RicercaArticoli::Famiglia);
    ricerca(optCodice, RicercaArticoli::Codice);

    connect(cmdTotale, &QPushButton::clicked, this, &frmRigheDocumenti::cmdTotale_Click);
    connect(cmdConai, &QPushButton::clicked, this, &frmRigheDocumenti::cmdConai_Click);
    connect(cmdAggiungiRiga, &QPushButton::clicked, this, &frmRigheDocumenti::cmdAggiungiRiga_Click);
    connect(cmdEliminaRiga, &QPushButton::clicked, this, &frmRigheDocumenti::cmdEliminaRiga_Click);
    connect(cmdModificaArticolo, &QPushButton::clicked, this, &frmRigheDocumenti::cmdModificaArticolo_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);

    connect(m_modello, &ModelloRigheDocumento::ColonnaAggiornata, this, [this](int riga, int colonna) {
        if (colonna == g::ColCodice)
            CodiceAccettato(riga);
        AggiornaModificaArticolo();
    });
    connect(m_modello, &ModelloRigheDocumento::QuantitaAccettata, this, [this](int riga) {
        if (!g::ControlloSottoScorta(m_ctx, m_argomenti.tipo))
            return;
        // The warning waits until the value is confirmed, so its box does not open in the middle
        // of the edit. The text is captured by copy because avviso is gone by then.
        if (const auto avviso = g::AvvisoSottoScorta(m_ctx.Db(), m_righe, riga))
            m_modello->DopoConferma([testo = *avviso] { modMessaggi::Messaggio(testo); });
    });
    connect(m_modello, &ModelloRigheDocumento::ContinuaDescrizione, this, &frmRigheDocumenti::ContinuaDescrizione);
    // The view gets its selection model together with the data model, so this connection must come
    // after ImpostaModello().
    connect(TDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AggiornaModificaArticolo(); });
}

bool frmRigheDocumenti::descrizioneEstesa() const { return chkDescrizioneEstesa->isChecked(); }

// The focus goes back to the grid after each option, so typing can go on; while the window is
// being built the request is ignored.
void frmRigheDocumenti::FuocoGriglia()
{
    if (!m_caricamento)
        TDBGrid1->setFocus();
}

// Hides or shows the code column and keeps the current cell usable. If the cell was in the code
// column it moves to the description of the same row, since a hidden column cannot be edited.
void frmRigheDocumenti::DescrizioneEstesa(bool estesa)
{
    m_modello->ImpostaDescrizioneEstesa(estesa);
    TDBGrid1->setColumnHidden(g::ColCodice, estesa);
    // Runs the chkACapo handler, which updates the model. Wrapping follows the mode at each
    // switch, but the user may still change it on its own afterwards.
    chkACapo->setChecked(estesa);
    const QModelIndex corrente = TDBGrid1->currentIndex();
    if (estesa && corrente.isValid() && corrente.column() == g::ColCodice)
        TDBGrid1->setCurrentIndex(m_modello->index(corrente.row(), g::ColDescrizione));
    // Brings the code column back into view; without a current cell the row is -1, so row 0 is
    // used.
    if (!estesa)
        TDBGrid1->scrollTo(m_modello->index(qMax(0, corrente.row()), g::ColCodice));
    FuocoGriglia();
}

// Supplier orders only: tells the user when the article is not linked to the supplier of the
// order. It is just a notice, and the code stays in the row. Blank codes and indexes past the last
// stored row are passed over.
void frmRigheDocumenti::CodiceAccettato(int riga)
{
    if (m_argomenti.tipo != ::TipoDocumento::OrdineFornitore || riga >= m_righe.size())
        return;
    const QString codice = m_righe.at(riga).Codice.trimmed();
    if (!codice.isEmpty() && !g::ArticoloDelFornitore(m_ctx.Db(), codice, m_argomenti.idCliFor))
        m_modello->DopoConferma(
            [] { modMessaggi::Notifica(QStringLiteral("Nella scheda magazzino di questo articolo non compare questo fornitore")); });
}

// Queued, so that the key event which caused the wrap has finished before the editor is closed and
// another one opened. The lambda holds its own copy of resto, which may no longer exist at the
// caller when it runs. A wrap in row 3 commits that row and opens the description of row 4 with
// the rest of the text.
void frmRigheDocumenti::ContinuaDescrizione(int riga, const QString& resto)
{
    // After the key that wrapped: the row keeps its text, the next row takes the rest.
    QMetaObject::invokeMethod(
        this,
        [this, riga, resto] {
            TDBGrid1->ConfermaModifica();
            const QModelIndex prossima = m_modello->index(riga + 1, g::ColDescrizione);
            TDBGrid1->setCurrentIndex(prossima);
            TDBGrid1->edit(prossima);
            if (auto* casella = qobject_cast<QLineEdit*>(TDBGrid1->indexWidget(prossima))) {
                casella->setText(resto);
                // Puts the cursor after the text with nothing selected, so the next key adds to
                // the carried words and does not replace them.
                casella->end(false);
            }
        },
        Qt::QueuedConnection);
}

// The grid may have no current cell, which gives row -1, or may be on a row not yet in m_righe;
// both must be excluded before reading the code.
void frmRigheDocumenti::AggiornaModificaArticolo()
{
    const int riga = TDBGrid1->currentIndex().row();
    cmdModificaArticolo->setEnabled(riga >= 0 && riga < m_righe.size() && !modTesto::StringaVuota(m_righe.at(riga).Codice));
}

void frmRigheDocumenti::cmdTotale_Click()
{
    // The total is worked out from m_righe, so an amount still being typed would be left out
    // without this.
    TDBGrid1->ConfermaModifica();
    const auto totale = g::CalcolaTotaleRapido(m_righe, m_argomenti.prezziIvati, modImportiRiga::AliquoteDaArchivio(m_ctx.Db()));
    modMessaggi::Notifica(g::TestoTotaleRapido(totale));
}

void frmRigheDocumenti::cmdConai_Click()
{
    TDBGrid1->ConfermaModifica();
    // Anything but an invoice takes the accompanying invoice text, which is enough because the
    // button is visible only for those two kinds.
    const QString testo = m_argomenti.tipo == ::TipoDocumento::Fattura ? m_ctx.Opzioni.Fatturazione.TestoDicituraCONAI
                                                                       : m_ctx.Opzioni.FattureAccompagnatorie.TestoDicituraCONAI;
    g::AggiungiRigheTesto(m_righe, {modTesto::StringaVuota(testo) ? TestoConai : testo});
    m_modello->RigheAggiunte();
    TDBGrid1->setFocus();
}

// Reached with F5, on invoices only. Text, value and VAT code of the row come from the settings,
// and the model is told only when the helper reports that a row was added.
void frmRigheDocumenti::InserisciRigaPercentuale()
{
    if (m_argomenti.tipo != ::TipoDocumento::Fattura)
        return;
    TDBGrid1->ConfermaModifica();
    const ImpostazioniTestoT& i = m_ctx.Impostazioni;
    if (g::AggiungiRigaPercentuale(m_righe, i.RigaPercentualeImponibileTesto, i.RigaPercentualeImponibileValore,
                                   i.RigaPercentualeImponibileCodIva)) {
        m_modello->RigheAggiunte();
        TDBGrid1->setFocus();
    }
}

void frmRigheDocumenti::cmdAggiungiRiga_Click()
{
    TDBGrid1->ConfermaModifica();
    const QModelIndex corrente = TDBGrid1->currentIndex();
    // The new row takes the index of the current one, or goes after the last when there is no
    // current cell. The cursor then lands in the code, or in the description when codes are
    // hidden.
    const int riga = corrente.isValid() ? corrente.row() : m_modello->NumeroRighe();
    m_modello->InserisciRiga(riga);
    TDBGrid1->setCurrentIndex(m_modello->index(riga, TDBGrid1->isColumnHidden(g::ColCodice) ? g::ColDescrizione : g::ColCodice));
    TDBGrid1->setFocus();
}

void frmRigheDocumenti::cmdEliminaRiga_Click()
{
    TDBGrid1->EliminaRigaCorrente();
    TDBGrid1->setFocus();
}

void frmRigheDocumenti::cmdModificaArticolo_Click()
{
    TDBGrid1->ConfermaModifica();
    const int riga = TDBGrid1->currentIndex().row();
    if (riga < 0 || riga >= m_righe.size())
        return;
    const QString codice = m_righe.at(riga).Codice.trimmed();
    if (codice.isEmpty() || !g::EsisteArticolo(m_ctx.Db(), codice))
        return;
    // The depth before the two pushes shows whether an answer came back. From a depth of 4 the
    // pushes give 6; once the window has taken both, 4 means no answer and 5 means a code to pop.
    // The test holds only if the window consumes its two arguments.
    const int prima = StackParametri::Numero();
    StackParametri::Push(codice);
    StackParametri::Push(5);
    RegistroFinestre::Apri(QStringLiteral("frmEditMagazz"), this);
    if (StackParametri::Numero() > prima) {
        const QString nuovo = StackParametri::Pop().toString();
        // Only a different, non-empty code is written, so closing the window without changes
        // leaves the row as it was.
        if (!nuovo.isEmpty() && nuovo != codice) {
            m_righe[riga].Codice = nuovo;
            m_modello->RigheAggiunte();
        }
    }
    TDBGrid1->setFocus();
}

void frmRigheDocumenti::CopiaRigheDocumento(::TipoDocumento tipo)
{
    TDBGrid1->ConfermaModifica();
    // Giving up the choice leaves the rows untouched; a chosen document is copied using the
    // currency of the one being edited.
    if (const auto scelto = frmChiediNumeroAnno::Scegli(this, tipo, false)) {
        g::CopiaRigheDocumento(m_ctx, tipo, scelto->IdDocumento, m_argomenti.moneta, m_righe);
        m_modello->RigheAggiunte();
    }
    TDBGrid1->setFocus();
}

void frmRigheDocumenti::MostraMargine()
{
    const double margine = g::MargineRighe(m_ctx.Db(), m_righe);
    // Shown in thousands without decimals: a margin of 12340 appears as 12. The figure also
    // remains as the tooltip of the button until the next right click.
    cmdCopia->setToolTip(modTesto::FormattaDouble(margine / 1000, 0));
    QToolTip::showText(cmdCopia->mapToGlobal(QPoint(0, cmdCopia->height())), cmdCopia->toolTip(), cmdCopia);
}

// F5 and F12 count only without modifiers. The rest must go on to QDialog, which handles Esc and
// Enter.
void frmRigheDocumenti::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F5 && evento->modifiers() == Qt::NoModifier) {
        InserisciRigaPercentuale();
        return;
    }
    // The key reads terminal B, while the menu entry reads terminal A; it works even when
    // cmdBarcode is hidden.
    if (evento->key() == Qt::Key_F12 && evento->modifiers() == Qt::NoModifier) {
        LeggiTerminale(TerminaliBarcode::Terminale::B);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmRigheDocumenti::LeggiListaScarico()
{
    TDBGrid1->ConfermaModifica();
    // A file that cannot be read offers no choice at all.
    if (!ListeScarico::LeggiListe(m_ctx)) {
        modMessaggi::Messaggio(ListeScarico::TestoArchivioIlleggibile());
        TDBGrid1->setFocus();
        return;
    }
    const int prima = StackParametri::Numero();
    RegistroFinestre::Apri(QStringLiteral("frmScegliListaScarico"), this);
    // Closing the list window without pushing anything is treated like an answer of -1, that is,
    // no list chosen.
    const qint32 idLista = StackParametri::Numero() > prima ? StackParametri::Pop().toInt() : -1;
    if (idLista == -1) {
        TDBGrid1->setFocus();
        return;
    }
    // The rows are built apart and joined at the end, so that the empty rows closing m_righe can
    // be removed first. With 5 rows of which the last 2 are empty, reading 3 gives 6 rows with no
    // gap.
    VociDocumento temporanea;
    Esiti avvisi;
    // An empty optional means the archive could not be read, which is different from a list
    // without rows.
    std::optional<QList<ListeScarico::RigaLista>> righe;
    {
        // Ends with this block, so it is gone before the messages below are shown.
        Clessidra clessidra(this);
        righe = ListeScarico::LeggiRighe(m_ctx, idLista);
        if (righe) {
            for (const ListeScarico::RigaLista& r : *righe)
                m_modello->AggiungiRigaDaBarcode(r.barcode, r.quantita, temporanea, avvisi);
            modRigheDocumento::EliminaRigheVuoteFinali(m_righe);
            m_righe += temporanea;
            m_modello->RigheAggiunte();
        }
    }
    if (!righe)
        modMessaggi::Messaggio(ListeScarico::TestoArchivioIlleggibile());
    avvisi::Mostra(avvisi);
    TDBGrid1->setFocus();
}

void frmRigheDocumenti::LeggiTerminale(TerminaliBarcode::Terminale t)
{
    const TerminaliBarcode::Documento d{m_argomenti.tipo, m_argomenti.moneta, m_argomenti.prezziIvati, m_argomenti.idCliFor};
    // Leggi receives m_righe itself, so the model has to be told afterwards when it reports
    // success.
    if (LetturaTerminale::Leggi(this, m_ctx, t, d, m_righe))
        m_modello->RigheAggiunte();
}

bool frmRigheDocumenti::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == cmdCopia && evento->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
        MostraMargine();
        return true;
    }
    if (oggetto == TDBGrid1 && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->key() == Qt::Key_F5 || k->key() == Qt::Key_F12) && k->modifiers() == Qt::NoModifier) {
            // Handing the key to the handler of the window keeps the two shortcuts in one place;
            // returning true stops the grid from acting on them too.
            keyPressEvent(const_cast<QKeyEvent*>(k));
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Esc, the title bar and Chiudi all end up here, so the checks cannot be bypassed. The result code
// passed in is ignored: closing means keeping the edits.
void frmRigheDocumenti::done(int)
{
    // Closing, whichever way: the row being typed is kept, then every priced row needs a valid
    // VAT code; otherwise the window stays open.
    bool rifiutato = false;
    // Listens only during the commit below. The lambda refers to a local variable, so it must be
    // disconnected before this method returns.
    const QMetaObject::Connection rifiuto =
        connect(m_modello, &ModelloRigheDocumento::ValoreRifiutato, this, [&rifiutato] { rifiutato = true; });
    m_modello->SaltaRicerca(true);
    TDBGrid1->ConfermaModifica();
    // Switched back at once, because after a refusal the window stays open and typing must find
    // the usual search again.
    m_modello->SaltaRicerca(false);
    disconnect(rifiuto);
    // A refused value has been told about: the window stays open for it.
    if (rifiutato) {
        TDBGrid1->setFocus();
        return;
    }
    // The result counts rows from 1 and is not positive when all is well: a 3 puts the cursor on
    // model row 2, in the VAT column.
    const int errata = g::RigaConIvaNonValida(m_righe, [this](qint32 codice) { return g::EsisteCodiceIva(m_ctx.Db(), codice); });
    if (errata > 0) {
        modMessaggi::Messaggio(g::MessaggioIvaNonValida(errata));
        TDBGrid1->setCurrentIndex(m_modello->index(errata - 1, g::ColIVA));
        TDBGrid1->setFocus();
        return;
    }
    // Assigned only after both checks, so a refused closing leaves m_voci as it was.
    m_voci = m_righe;
    // Pushed before the dialog ends, so the flag is already on the stack when the opener resumes.
    if (m_daPila)
        StackParametri::Push(descrizioneEstesa());
    QDialog::done(QDialog::Accepted);
}

REGISTRA_FINESTRA(frmRigheDocumenti)
