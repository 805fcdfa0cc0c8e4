#include "masterdata/frmEditPianoConti.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "masterdata/frmBrPianoConti.h"
#include "masterdata/modPianoConti.h"
#include "core/ui/FiltroCasella.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmEditPianoConti)

namespace {

const QString Nome = QStringLiteral("frmEditPianoConti");
const QString Guida = QStringLiteral("InsVarConto.htm");
const QString TitoloAggiunta = QStringLiteral("Aggiunta conti");
const QString TitoloModifica = QStringLiteral("Modifica conti");

QString Testo(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

frmEditPianoConti::frmEditPianoConti(frmBrPianoConti& elenco) : ModificaTabella(&elenco, Nome, Guida)
{
    if (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    Costruisci();
    rsAna = &elenco.Data1().Recordset();
    Carica(TitoloAggiunta, TitoloModifica);
}

frmEditPianoConti::frmEditPianoConti(QWidget* genitore) : ModificaTabella(genitore, Nome, Guida)
{
    if (CurAz != modArchivi::AzAggiuntaEsterna)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    Costruisci();
    // A query that returns no row: the window only adds to it.
    m_rsProprio = std::make_unique<db::Recordset>(db::Recordset::ApriTabella(
        modDatabase::Db(), QStringLiteral("PianoConti"), QStringLiteral("SELECT * FROM PianoConti WHERE idConto = ?"),
        {QStringLiteral("@@@zz")}));
    rsAna = m_rsProprio.get();
    Carica(TitoloAggiunta, TitoloModifica);
}

void frmEditPianoConti::Costruisci()
{
    setWindowTitle(QStringLiteral("Piano dei conti"));
    const auto opzione = [this](const char* nome, const QString& testo, QWidget* genitore) {
        auto* o = new QRadioButton(testo, genitore);
        o->setObjectName(QLatin1String(nome));
        Segui(o);
        return o;
    };
    txtCodice = NuovaCasella("txtCodice");
    txtDescr = NuovaCasella("txtDescr");
    chkClienti = NuovaSpunta("chkClienti", QStringLiteral("Clienti"));
    chkFornitori = NuovaSpunta("chkFornitori", QStringLiteral("Fornitori"));
    frTipoConto = new QGroupBox(QStringLiteral("Tipo di conto"), this);
    frTipoConto->setObjectName(QStringLiteral("frTipoConto"));
    optEconomico = opzione("optEconomico", QStringLiteral("Economico"), frTipoConto);
    optPatrimoniale = opzione("optPatrimoniale", QStringLiteral("Patrimoniale"), frTipoConto);
    frSuddivisione = new QGroupBox(QStringLiteral("Suddivisione"), this);
    frSuddivisione->setObjectName(QStringLiteral("frSuddivisione"));
    optAttivitaCosti = opzione("optAttivitaCosti", QStringLiteral("Attività/Costi"), frSuddivisione);
    optPassivitaRicavi = opzione("optPassivitaRicavi", QStringLiteral("Passività/Ricavi"), frSuddivisione);
    chkConsideraContoPerSitCont =
        NuovaSpunta("chkConsideraContoPerSitCont", QStringLiteral("Considera questo conto per stampa della situazione contabile"));
    cmdSaldoConto = Controlli::Pulsante(this, "cmdSaldoConto", QStringLiteral("Sal&do conto"));

    auto* tipo = new QVBoxLayout(frTipoConto);
    tipo->addWidget(optEconomico);
    tipo->addWidget(optPatrimoniale);
    auto* suddivisione = new QVBoxLayout(frSuddivisione);
    suddivisione->addWidget(optAttivitaCosti);
    suddivisione->addWidget(optPassivitaRicavi);
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtCodice);
    campi->addRow(QStringLiteral("Descrizione"), txtDescr);
    auto* clifor = new QHBoxLayout;
    clifor->addWidget(chkClienti);
    clifor->addWidget(chkFornitori);
    clifor->addStretch();
    auto* riquadri = new QHBoxLayout;
    riquadri->addWidget(frTipoConto);
    riquadri->addWidget(frSuddivisione);
    Corpo()->addLayout(campi);
    Corpo()->addLayout(clifor);
    Corpo()->addLayout(riquadri);
    Corpo()->addWidget(chkConsideraContoPerSitCont);
    Corpo()->addWidget(cmdSaldoConto, 0, Qt::AlignLeft);

    // A new window shows "Patrimoniale" and "Attività/Costi"; clearing keeps the options.
    optPatrimoniale->setChecked(true);
    optAttivitaCosti->setChecked(true);
    chkConsideraContoPerSitCont->setVisible(OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile);

    filtrocasella::Applica(txtCodice, [](char16_t tasto, modTastiera::StatoCasella&) {
        return tasto == u'.' ? tasto : modTastiera::SoloCifre(tasto);
    });
    // A mastro is being typed while the code holds no point: only a mastro chooses its kind.
    connect(txtCodice, &QLineEdit::textChanged, this,
            [this](const QString& testo) { AbilitaTipo(!testo.contains(QLatin1Char('.'))); });
    connect(chkClienti, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkFornitori->setChecked(false);
    });
    connect(chkFornitori, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkClienti->setChecked(false);
    });
    connect(cmdSaldoConto, &QPushButton::clicked, this, [this] {
        setCursor(Qt::WaitCursor);
        modConti::MostraSaldoConto(txtCodice->text(), txtDescr->text());
        unsetCursor();
    });
}

void frmEditPianoConti::AbilitaTipo(bool abilitato)
{
    frTipoConto->setEnabled(abilitato);
    frSuddivisione->setEnabled(abilitato);
}

void frmEditPianoConti::SvuotaSuddivisione()
{
    for (QRadioButton* o : {optAttivitaCosti, optPassivitaRicavi}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void frmEditPianoConti::SvuotaControls()
{
    txtCodice->clear();
    txtDescr->clear();
    chkClienti->setChecked(false);
    chkFornitori->setChecked(false);
    cmdSaldoConto->hide();
    chkConsideraContoPerSitCont->setChecked(false);
    DatiModificati = false;
}

void frmEditPianoConti::DaRecordAControls()
{
    txtCodice->setText(Testo(rsAna->Campo(QStringLiteral("idConto"))));
    txtDescr->setText(Testo(rsAna->Campo(QStringLiteral("Descrizione"))));
    const QString cf = Testo(rsAna->Campo(QStringLiteral("ClienteFornitore")));
    chkClienti->setChecked(cf == QLatin1String("C"));
    chkFornitori->setChecked(cf == QLatin1String("F"));
    if (Testo(rsAna->Campo(QStringLiteral("Tipo"))) == QLatin1String("CE"))
        optEconomico->setChecked(true);
    else
        optPatrimoniale->setChecked(true);
    // A ticked box leaves the account out of the filtered prints.
    chkConsideraContoPerSitCont->setChecked(Testo(rsAna->Campo(QStringLiteral("IgnoraInSituazioneContabile"))) == QLatin1String("S"));
    SvuotaSuddivisione();
    const QString tipo2 = Testo(rsAna->Campo(QStringLiteral("Tipo2")));
    if (tipo2 == QLatin1String("AC"))
        optAttivitaCosti->setChecked(true);
    else if (tipo2 == QLatin1String("PR"))
        optPassivitaRicavi->setChecked(true);
    const modPianoConti::Livello livello =
        modPianoConti::LivelloNodo(rsAna->Campo(QStringLiteral("SConto")), rsAna->Campo(QStringLiteral("SSConto")));
    AbilitaTipo(livello == modPianoConti::Livello::Mastro);
    RicordaValoriLetti();
    cmdSaldoConto->setVisible(livello == modPianoConti::Livello::Sottoconto);
}

bool frmEditPianoConti::RecordValidated()
{
    const QString precedente = Aggiunta() ? QString() : Testo(rsAna->Campo(QStringLiteral("idConto")));
    const modPianoConti::EsitoValidazione e =
        modPianoConti::ValidaConto(modDatabase::Db(), txtCodice->text(), txtDescr->text(), precedente);
    if (e.mastroTrovato) {
        // A conto or sottoconto takes the kind of its mastro, even when its conto is missing.
        if (e.tipoMastro == QLatin1String("CE"))
            optEconomico->setChecked(true);
        else
            optPatrimoniale->setChecked(true);
        AbilitaTipo(false);
    }
    if (!e.Valido()) {
        modMessaggi::Messaggio(e.messaggio);
        return false;
    }
    return true;
}

void frmEditPianoConti::DaControlsARecord()
{
    rsAna->Imposta(QStringLiteral("idConto"), CodiceConto.Codice);
    rsAna->Imposta(QStringLiteral("Conto"), CodiceConto.Mastro);
    rsAna->Imposta(QStringLiteral("SConto"), CodiceConto.Conto);
    rsAna->Imposta(QStringLiteral("SSConto"), CodiceConto.Sottoconto);
    rsAna->Imposta(QStringLiteral("Descrizione"), txtDescr->text());
    QString cf = QStringLiteral("A");
    if (chkClienti->isChecked())
        cf = QStringLiteral("C");
    if (chkFornitori->isChecked())
        cf = QStringLiteral("F");
    rsAna->Imposta(QStringLiteral("ClienteFornitore"), cf);
    rsAna->Imposta(QStringLiteral("IgnoraInSituazioneContabile"),
                   chkConsideraContoPerSitCont->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    rsAna->Imposta(QStringLiteral("Tipo"), optEconomico->isChecked() ? QStringLiteral("CE") : QStringLiteral("SP"));
    if (optAttivitaCosti->isChecked())
        rsAna->Imposta(QStringLiteral("Tipo2"), QStringLiteral("AC"));
    else if (optPassivitaRicavi->isChecked())
        rsAna->Imposta(QStringLiteral("Tipo2"), QStringLiteral("PR"));
}

modArchivi::AltreIstruzioni frmEditPianoConti::AltreIstruzioni()
{
    if (txtCodice->text().contains(QLatin1Char('.')) || !DatiModificati)
        return {};
    // Run after the row is written: the code has been read by the checks by then.
    return [this](modErroriCondivisione::Scrittura& s) {
        QString tipo2;
        if (optAttivitaCosti->isChecked())
            tipo2 = QStringLiteral("AC");
        else if (optPassivitaRicavi->isChecked())
            tipo2 = QStringLiteral("PR");
        modPianoConti::AggiornaTipoMastro(s, CodiceConto.Codice,
                                          optEconomico->isChecked() ? QStringLiteral("CE") : QStringLiteral("SP"), tipo2);
    };
}

int frmEditPianoConti::GestisciErroriParticolari(int numero, const QString&)
{
    if (numero == db::ErrChiaveDuplicata) {
        modMessaggi::Messaggio(modPianoConti::TestoCodiceDoppio());
        return modErroriCondivisione::Abbandonato;
    }
    // The code of an account that journal rows, templates or parties use cannot change.
    if (numero == db::ErrRiferimento) {
        modMessaggi::Messaggio(modPianoConti::TestoCodiceInUso());
        return modErroriCondivisione::Abbandonato;
    }
    return modErroriCondivisione::NonGestito;
}

QWidget* frmEditPianoConti::PrimoControllo() { return txtCodice; }

void frmEditPianoConti::AllaChiusura()
{
    if (CurAz != modArchivi::AzAggiuntaEsterna)
        return;
    if (rsAna->RecordCount() == 0) {
        StackParametri::Push(QString());
        return;
    }
    rsAna->SetBookmark(rsAna->LastModified());
    StackParametri::Push(rsAna->Campo(QStringLiteral("idConto")).toString());
}
