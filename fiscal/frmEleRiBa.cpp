/*
 * Turns a period, taken by due date or by invoice date, into a set of bank receipts and sends them
 * to screen, printer or a text file for the bank. SelezionaScadenzeRiBa reads the period into
 * m_selezione and fills the grid from it; the grid hands back positions in that list, so the two
 * must change together. On OK, RaccogliScadenzeRiBa copies the receipts to output into m_raccolte,
 * and both the report and the file read that copy. It is still there when the window closes, where
 * done() can mark its receipts as printed.
 */
#include "fiscal/frmEleRiBa.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/FinestraRecord.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/DimensioneFinestre.h"
#include "core/ui/modFinestre.h"
#include "fiscal/ui/ElencoScadenze.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmEleRiBa)

using namespace ricevute;

namespace {

Moneta MonetaDitta() { return Codici::MonetaInUso(OpzioniProgramma.MonetaDefault); }

QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The window grows or shrinks in height only: OK stays where the mouse left it.
void AltezzaAlContenuto(QWidget* finestra)
{
    // The height comes from the size hint, which leaves out hidden widgets, so callers must show
    // or hide their parts before calling this.
    modFinestre::Ridimensiona(finestra, QSize(finestra->width(), finestra->sizeHint().height()));
}

}  // namespace

// The order matters: the fields get their starting values, the minimum width is measured with
// every part in view, the optional parts are hidden, and only then are the signals connected, so
// that no starting value sets off a slot.
frmEleRiBa::frmEleRiBa(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleRiBa"));
    setWindowTitle(QStringLiteral("Elenco/dischetto RIBA"));

    auto* Frame1 = new QGroupBox(QStringLiteral("Selezionare per"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optDataScadenza = new QRadioButton(QStringLiteral("Data di scadenza"), Frame1);
    optDataScadenza->setObjectName(QStringLiteral("optDataScadenza"));
    optDataFattura = new QRadioButton(QStringLiteral("Data fattura"), Frame1);
    optDataFattura->setObjectName(QStringLiteral("optDataFattura"));
    // One of the two must be on from the start: the code that builds a Periodo looks at this
    // button alone and takes off to mean the due date.
    optDataFattura->setChecked(true);
    auto* f1 = new QVBoxLayout(Frame1);
    f1->addWidget(optDataScadenza);
    f1->addWidget(optDataFattura);

    const QDate lavoro = modDate::DataLavoro(Contesto::Corrente());
    txtDataIni = new DateGiornoMeseUD(this);
    txtDataIni->setObjectName(QStringLiteral("txtDataIni"));
    // With a work date of 17 May the period proposed is 1 May to 17 May.
    txtDataIni->SetText(Data(QDate(lavoro.year(), lavoro.month(), 1)));
    txtDataFin = new DateGiornoMeseUD(this);
    txtDataFin->setObjectName(QStringLiteral("txtDataFin"));
    txtDataFin->SetText(Data(lavoro));

    chkScegliScadenze = new QCheckBox(QStringLiteral("Presenta solo alcune ricevute"), this);
    chkScegliScadenze->setObjectName(QStringLiteral("chkScegliScadenze"));

    m_elenco = new ElencoScadenze(this);
    TDBGrid1 = m_elenco->Griglia();
    txtTotale = new QLineEdit(this);
    txtTotale->setObjectName(QStringLiteral("txtTotale"));
    txtTotale->setReadOnly(true);
    txtTotale->setFocusPolicy(Qt::NoFocus);
    txtTotale->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(txtTotale, QStringLiteral("9.999.999.999,99"));
    lblTotale = Controlli::Etichetta(this, QStringLiteral("Totale"), txtTotale);
    lblTotale->setObjectName(QStringLiteral("lblTotale"));

    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, true);
    optVideo = uscita.optVideo;
    optStampante = uscita.optStampante;
    // Frame2 has to be the parent: Qt makes radio buttons exclusive among siblings, so under
    // another parent this one could be on together with screen or printer.
    optDischetto = new QRadioButton(QStringLiteral("Dischetto"), uscita.Frame2);
    optDischetto->setObjectName(QStringLiteral("optDischetto"));
    uscita.Frame2->layout()->addWidget(optDischetto);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    const auto casella = [this](const char* nome, int lunghezza) {
        auto* t = new QLineEdit(Picture1);
        t->setObjectName(QLatin1String(nome));
        t->setMaxLength(lunghezza);
        TestoMaiuscolo(t);
        Controlli::LarghezzaPer(t, QString(lunghezza, QLatin1Char('W')));
        return t;
    };
    txtCodAzienda = casella("txtCodAzienda", 5);
    txtABI = finestrastampa::CasellaNumero(Picture1, "txtABI", 5);
    txtCAB = finestrastampa::CasellaNumero(Picture1, "txtCAB", 5);
    txtCC = casella("txtCC", 12);
    txtRagSoc = casella("txtRagSoc", 20);
    txtDataPresentazione = new DateGiornoUD(Picture1);
    txtDataPresentazione->setObjectName(QStringLiteral("txtDataPresentazione"));
    txtDataPresentazione->SetText(Data(lavoro));
    auto* p1 = new QGridLayout(Picture1);
    p1->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    for (const auto& [testo, w] : QList<std::pair<QString, QWidget*>>{
             {QStringLiteral("Codice azienda del presentatore"), txtCodAzienda},
             {QStringLiteral("Codice ABI della banca assuntrice"), txtABI},
             {QStringLiteral("Codice CAB della banca assuntrice"), txtCAB},
             {QStringLiteral("Conto corrente da accreditare"), txtCC},
             {QStringLiteral("Ragione sociale del presentatore"), txtRagSoc},
             {QStringLiteral("Data di presentazione"), txtDataPresentazione}}) {
        p1->addWidget(Controlli::Etichetta(Picture1, testo, w), r, 0);
        p1->addWidget(w, r++, 1, Qt::AlignLeft);
    }
    const DatiPresentatore d = LeggiDatiPresentatore(Contesto::Corrente().Db());
    txtCodAzienda->setText(d.codiceAzienda);
    txtABI->setText(d.abi);
    txtCAB->setText(d.cab);
    txtCC->setText(d.contoCorrente);
    txtRagSoc->setText(d.ragioneSociale);

    auto* campi = new QGridLayout;
    campi->addWidget(Frame1, 0, 0, 2, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data iniziale"), txtDataIni), 0, 1);
    campi->addWidget(txtDataIni, 0, 2);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data finale"), txtDataFin), 1, 1);
    campi->addWidget(txtDataFin, 1, 2);
    campi->addWidget(chkScegliScadenze, 2, 0, 1, 3);
    campi->addWidget(TDBGrid1, 3, 0, 1, 4);
    auto* totale = new QHBoxLayout;
    totale->addStretch();
    totale->addWidget(lblTotale);
    totale->addWidget(txtTotale);
    campi->addLayout(totale, 4, 0, 1, 4);
    campi->addWidget(uscita.Frame2, 5, 0, 1, 4);
    campi->addWidget(Picture1, 6, 0, 1, 4);
    campi->setColumnStretch(3, 1);
    const finestrastampa::Pulsanti pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("ElencoDischettoRiBa.htm"));
    cmdOk = pulsanti.cmdOk;
    cmdAbort = pulsanti.cmdAbort;
    cmdHelp = pulsanti.cmdHelp;

    // Wide enough from the start for the parts shown later.
    setMinimumWidth(sizeHint().width());
    for (QWidget* w : {static_cast<QWidget*>(TDBGrid1), static_cast<QWidget*>(lblTotale), static_cast<QWidget*>(txtTotale), Picture1})
        w->setVisible(false);

    // Ticking reads the receipts for the dates typed so far, before the grid appears. Unticking
    // leaves m_selezione filled; cmdOk_Click reads it again in that case.
    connect(chkScegliScadenze, &QCheckBox::toggled, this, [this](bool acceso) {
        if (acceso)
            SelezionaScadenzeRiBa();
        for (QWidget* w : {static_cast<QWidget*>(TDBGrid1), static_cast<QWidget*>(lblTotale), static_cast<QWidget*>(txtTotale)})
            w->setVisible(acceso);
        AltezzaAlContenuto(this);
    });
    for (QRadioButton* o : {optVideo, optStampante, optDischetto})
        connect(o, &QRadioButton::toggled, this, &frmEleRiBa::MostraDatiPresentatoreRiBa);
    connect(m_elenco, &ElencoScadenze::SceltaCambiata, this, &frmEleRiBa::TotaleRiBaSelezionate);
    connect(cmdOk, &QPushButton::clicked, this, &frmEleRiBa::cmdOk_Click);
    TotaleRiBaSelezionate();
    // The first field is the choice of date, on the option chosen.
    optDataFattura->setFocus();
}

void frmEleRiBa::MostraDatiPresentatoreRiBa()
{
    Picture1->setVisible(optDischetto->isChecked());
    AltezzaAlContenuto(this);
}

// False means the dates were refused, the user has been told, and m_selezione and the grid are as
// before. A period with no receipts still returns true, so the caller must check m_selezione for
// that.
bool frmEleRiBa::SelezionaScadenzeRiBa()
{
    if (txtDataIni->Text().trimmed().isEmpty() || txtDataFin->Text().trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale mancante"));
        return false;
    }
    // The conversions further down are dereferenced with no check of their own, so both texts have
    // to pass here first.
    if (!modDate::DataValida(txtDataIni->Text()) || !modDate::DataValida(txtDataFin->Text())) {
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        return false;
    }
    Clessidra clessidra(this);
    const Periodo p{optDataFattura->isChecked(), *modDate::ConvertiData(txtDataIni->Text()),
                    *modDate::ConvertiData(txtDataFin->Text())};
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function. The list is replaced before the grid is filled, so a total worked out during
    // Mostra would already read the new receipts.
    m_selezione = ricevute::SelezionaScadenzeRiBa(Contesto::Corrente().Db(), p);
    QList<ElencoScadenze::Riga> righe;
    for (const RigaRiBa& r : m_selezione)
        righe << ElencoScadenze::Riga{r.ricevuta.dataScadenza, r.ricevuta.importo, QString::number(r.ricevuta.numeroFattura),
                                      r.ricevuta.dataFattura, r.NomeAbituale};
    m_elenco->Mostra(righe);
    return true;
}

// Adds up the chosen rows by position: with amounts 100, 50 and 25 and an Ordine of 2, 0 the total
// is 125. Each position must lie within m_selezione, as at() requires.
void frmEleRiBa::TotaleRiBaSelezionate()
{
    Importo totale;
    for (int i : m_elenco->Ordine())
        totale += m_selezione.at(i).ricevuta.importo;
    txtTotale->setText(modTesto::FormattaImporto(totale, OpzioniProgramma.MonetaDefault));
}

// Starts from an empty list, so a second OK does not add to the first. With the box ticked the
// receipts follow the grid's Ordine: 2, 0 puts the third receipt before the first. Otherwise the
// whole period goes out in the order it was read.
void frmEleRiBa::RaccogliScadenzeRiBa()
{
    m_raccolte.clear();
    if (chkScegliScadenze->isChecked()) {
        for (int i : m_elenco->Ordine())
            m_raccolte << m_selezione.at(i);
    } else {
        m_raccolte = m_selezione;
    }
}

// The values are matched by position, so their order must stay that of DatiPresentatore. The date
// goes in as typed text, not yet converted.
DatiPresentatore frmEleRiBa::Presentatore() const
{
    return {txtCodAzienda->text(), txtABI->text(), txtCAB->text(), txtCC->text(), txtRagSoc->text(), txtDataPresentazione->Text()};
}

void frmEleRiBa::CreaDischettoRiBa()
{
    QFileDialog dialogo(this, QStringLiteral("Crea dischetto RIBA"));
    dialogo.setObjectName(QStringLiteral("dlgDischetto"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters({QStringLiteral("File di testo (*.txt)"), QStringLiteral("Tutti i files (*)")});
    dialogo.setDirectory(QDir::homePath());
    dialogo.selectFile(QStringLiteral("RIBA.txt"));
    if (Modale::Mostra(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    // The first Presentatore() reads the boxes, the second asks that value for the form modRiBa
    // takes. The lambda is called on the spot and strips each collected row down to its receipt,
    // keeping the order of m_raccolte.
    const modRiBa::RisultatoDischetto esito =
        modRiBa::CreaDischettoRiBa(dialogo.selectedFiles().constFirst(), Presentatore().Presentatore(), [this] {
            QList<modRiBa::RicevutaRiBa> r;
            for (const RigaRiBa& x : m_raccolte)
                r << x.ricevuta;
            return r;
        }(), MonetaDitta());
    if (esito.esito == modRiBa::EsitoDischetto::Creato)
        modMessaggi::Notifica(esito.messaggio);
    else
        modMessaggi::Messaggio(esito.messaggio);
}

void frmEleRiBa::cmdOk_Click()
{
    // With the box ticked at least one row must be chosen. A chosen row also means that
    // m_selezione is not empty, so the later check on it serves the unticked case.
    if (chkScegliScadenze->isChecked() && m_elenco->Ordine().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Non è stata selezionata nessuna scadenza.\n\nE' possibile consultare la guida in "
                                              "linea (pulsante ?) per ottenere istruzioni dettagliate."));
        return;
    }
    // Unticked, the period is read again at every OK, so dates changed since the last one count.
    // Ticked, it is not: the grid's positions refer to the list already loaded, and replacing it
    // would detach the user's choice from it.
    if (!chkScegliScadenze->isChecked() && !SelezionaScadenzeRiBa())
        return;
    if (m_selezione.isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Non è stata trovata nessuna scadenza"));
        return;
    }
    // The presenter's details are checked before anything is collected, so a refusal leaves
    // m_raccolte untouched.
    if (optDischetto->isChecked()) {
        const Esiti esiti = Presentatore().Valida();
        if (!esiti.Valido()) {
            // CampoFuoco gives an object name, so the names set in the constructor must match
            // those Valida uses. For the date the focus goes to the box inside the widget.
            QWidget* fuoco = findChild<QWidget*>(esiti.CampoFuoco());
            if (fuoco == txtDataPresentazione)
                fuoco = txtDataPresentazione->txtData();
            FinestraRecordBase::MostraEsiti(esiti, fuoco);
            return;
        }
    }
    RaccogliScadenzeRiBa();
    bool uscito = true;
    if (optDischetto->isChecked()) {
        CreaDischettoRiBa();
        // Kept whatever became of the file, also after a cancelled file dialog.
        const DatiPresentatore d = Presentatore();
        modErroriCondivisione::EseguiScrittura(Contesto::Corrente().Db(),
                                               [&](modErroriCondivisione::Scrittura& s) { SalvaDatiPresentatoreRiBa(s, d); });
    } else {
        const bool stampante = optStampante->isChecked();
        const Periodo p{optDataFattura->isChecked(), *modDate::ConvertiData(txtDataIni->Text()),
                        *modDate::ConvertiData(txtDataFin->Text())};
        const QStringList intestazione = Intestazione(p, modLetture::RagioneSocialeDitta(Contesto::Corrente().Db()),
                                                      modDate::DataLavoro(Contesto::Corrente()), stampante);
        bool senzaPartitaIVA = false;
        uscito = ProceduraReport::Esegui(
            this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video, intestazione,
            [&](modStampa::FileStampa& f) { senzaPartitaIVA = ScriviElencoRiBa(f, m_raccolte, MonetaDitta()); });
        if (senzaPartitaIVA)
            modMessaggi::Messaggio(TestoSenzaPartitaIVA);
    }
    if (!uscito)
        return;
    // After an output the choice is frozen, so another OK, for instance to print what was seen on
    // screen, works on the same chosen receipts. Only a ticked run sets m_parziale; the output of
    // a whole period raises no question on closing.
    TDBGrid1->setEnabled(false);
    chkScegliScadenze->setEnabled(false);
    if (chkScegliScadenze->isChecked())
        m_parziale = true;
}

// QDialog's accept, its reject and the window's close button all end in done, so the question is
// put whichever way the user leaves. m_raccolte holds the last output alone; the freeze in
// cmdOk_Click keeps earlier partial ones equal to it.
void frmEleRiBa::done(int risultato)
{
    if (m_parziale &&
        modMessaggi::ChiediConferma(
            QStringLiteral("Sono state stampate le ricevute bancarie per alcune scadenze. Devo considerare definitiva la stampa?"
                           "\n\nPremere SI se la stampa è andata a buon fine e non si vogliono più visualizzare queste scadenze."
                           "\n\nPremere NO se la stampa non è definitiva e si vogliono visualizzare le scadenze stampate la "
                           "prossima volta che si aprirà questa finestra."))) {
        const QList<RigaRiBa> raccolte = m_raccolte;
        modErroriCondivisione::EseguiScrittura(Contesto::Corrente().Db(),
                                               [&](modErroriCondivisione::Scrittura& s) { SegnaRiBaStampate(s, raccolte); });
    }
    // Cleared whatever the answer, so a second call does not ask again. After a No nothing is
    // written and the receipts stay unmarked.
    m_parziale = false;
    QDialog::done(risultato);
}
