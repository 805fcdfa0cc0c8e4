#include "accounting/frmEditLibroGiornale.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounting/ValoriDb.h"
#include "accounting/frmBrLibroGiornale.h"
#include "accounting/modConti.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmEditLibroGiornale)

using contabilita::Moneta;

namespace {

const QString TestoModificatiDaAltri =
    QStringLiteral("Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le modifiche.");

QString CodiceMoneta(Moneta m) { return m == Moneta::Lire ? QStringLiteral("L") : QStringLiteral("E"); }

QLineEdit* Totale(QWidget* genitore, const char* nome)
{
    auto* t = new QLineEdit(genitore);
    t->setObjectName(QLatin1String(nome));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(t, QStringLiteral("-999.999.999.999,99"));
    return t;
}

}  // namespace

frmEditLibroGiornale::frmEditLibroGiornale(QWidget* genitore)
    : ModificaTabella(genitore, QStringLiteral("frmEditLibroGiornale"), QStringLiteral("InsVarArticoloContabile.htm"))
{
    if (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    std::optional<qint32> id;
    if (CurAz == modArchivi::AzModifica)
        id = StackParametri::Pop().toInt();
    m_articolo = ArticoloSenzaIVA::Nuovo(Contesto::Corrente());
    Costruisci();
    if (id) {
        if (auto letto = ArticoloSenzaIVA::Leggi(Contesto::Corrente(), *id))
            m_articolo = *letto;
    }
    // "&Prec." and "&Succ." move along the browse that opened the window.
    if (!qobject_cast<frmBrLibroGiornale*>(genitore)) {
        cmdPrec->hide();
        cmdSucc->hide();
    }
    Carica(QStringLiteral("Aggiunta registrazioni contabili"), QStringLiteral("Modifica registrazioni contabili"));
}

void frmEditLibroGiornale::Costruisci()
{
    txtData = new DateGiornoUD(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtDataCompetenza = new DateGiornoUD(this);
    txtDataCompetenza->setObjectName(QStringLiteral("txtDataCompetenza"));
    txtDescrizione = new QLineEdit(this);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    cmbModelli = new QComboBox(this);
    cmbModelli->setObjectName(QStringLiteral("cmbModelli"));
    modScelte::CaricaComboModelli(cmbModelli, QStringLiteral("N"), QStringLiteral("N"));
    cmbModelli->setMinimumContentsLength(30);
    txtImporto = new QLineEdit(this);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    txtImporto->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(txtImporto, QStringLiteral("-999.999.999.999,99"));
    filtrocasella::Applica(txtImporto, [this](char16_t c, modTastiera::StatoCasella& s) {
        return modTastiera::ImportoKeyPress(c, s, CodiceMoneta(m_articolo.MonetaArticolo));
    });

    m_modello = new griglie::ModelloGiornale(m_articolo.Righe, m_articolo.MonetaArticolo, true, this);
    m_modello->ImpostaTitoli({QStringLiteral("Conto"), QStringLiteral("Descr. conto"), QStringLiteral("Descr. aggiuntiva"),
                              QStringLiteral("Dare"), QStringLiteral("Avere"), QStringLiteral("CDC"), QStringLiteral("Patr/Econ"),
                              QStringLiteral("Cli/Forn"), QStringLiteral("Conto cli/for")});
    grdConti = new griglie::GrigliaRegistrazione(this);
    grdConti->setObjectName(QStringLiteral("grdConti"));
    grdConti->ImpostaModello(m_modello);
    grdConti->setColumnHidden(5, !Contesto::Corrente().Opzioni.CDC);
    Controlli::AdattaColonne(grdConti, 2);
    grdConti->setMinimumSize(900, 260);

    txtTotDare = Totale(this, "txtTotDare");
    txtTotAvere = Totale(this, "txtTotAvere");
    txtDifferenza = Totale(this, "txtDifferenza");
    lblNonModificabile = new QLabel(QStringLiteral("Non modificabile"), this);
    lblNonModificabile->setObjectName(QStringLiteral("lblNonModificabile"));
    lblNonModificabile->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblImportoInLire = new QLabel(QStringLiteral("Importo in lire"), this);
    lblImportoInLire->setObjectName(QStringLiteral("lblImportoInLire"));

    auto* testa = new QGridLayout;
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Data registrazione"), txtData), 0, 0);
    testa->addWidget(txtData, 0, 1);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Data competenza"), txtDataCompetenza), 0, 2);
    testa->addWidget(txtDataCompetenza, 0, 3);
    testa->addWidget(lblNonModificabile, 0, 4);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescrizione), 1, 0);
    testa->addWidget(txtDescrizione, 1, 1, 1, 4);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Modello"), cmbModelli), 2, 0);
    testa->addWidget(cmbModelli, 2, 1, 1, 2);
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Importo"), txtImporto), 2, 3);
    auto* importo = new QHBoxLayout;
    importo->addWidget(txtImporto);
    importo->addWidget(lblImportoInLire);
    importo->addStretch(1);
    testa->addLayout(importo, 2, 4);
    testa->setColumnStretch(4, 1);
    Corpo()->addLayout(testa);
    Corpo()->addWidget(grdConti, 1);
    auto* totali = new QHBoxLayout;
    totali->addStretch(1);
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("Totale dare"), txtTotDare));
    totali->addWidget(txtTotDare);
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("Totale avere"), txtTotAvere));
    totali->addWidget(txtTotAvere);
    totali->addWidget(Controlli::Etichetta(this, QStringLiteral("Differenza"), txtDifferenza));
    totali->addWidget(txtDifferenza);
    Corpo()->addLayout(totali);
    cmdSaldoConto = NuovoPulsante("cmdSaldoConto", QStringLiteral("S&aldo conto"));
    cmdSchedaConto = NuovoPulsante("cmdSchedaConto", QStringLiteral("S&cheda conto"));

    setTabOrder(txtData->txtData(), txtDataCompetenza->txtData());
    setTabOrder(txtDataCompetenza->txtData(), txtDescrizione);
    setTabOrder(txtDescrizione, cmbModelli);
    setTabOrder(cmbModelli, txtImporto);
    setTabOrder(txtImporto, grdConti);
    setTabOrder(grdConti, cmdPrec);
    setTabOrder(cmdPrec, cmdSucc);
    setTabOrder(cmdSucc, cmdSaldoConto);
    setTabOrder(cmdSaldoConto, cmdSchedaConto);
    setTabOrder(cmdSchedaConto, cmdOK);

    const auto cambiato = [this] {
        if (!m_caricando)
            DatiModificati = true;
    };
    connect(txtData, &DateGiornoUD::Change, this, cambiato);
    connect(txtDataCompetenza, &DateGiornoUD::Change, this, [this, cambiato] {
        if (!m_caricando)
            m_competenzaModificata = true;
        cambiato();
    });
    connect(txtDescrizione, &QLineEdit::textEdited, this, cambiato);
    connect(cmbModelli, &QComboBox::currentIndexChanged, this, cambiato);
    connect(m_modello, &griglie::ModelloGriglia::Modificato, this, [this, cambiato] {
        cambiato();
        Totali();
    });
    connect(cmdSaldoConto, &QPushButton::clicked, this, [this] {
        const int r = grdConti->currentIndex().row();
        if (r >= 0 && r < m_articolo.Righe.size())
            modConti::MostraSaldoConto(Contesto::Corrente(), m_articolo.Righe.at(r).idConto, modConti::DescrizioneConto(m_articolo.Righe.at(r).idConto));
    });
    connect(cmdSchedaConto, &QPushButton::clicked, this, [this] {
        const int r = grdConti->currentIndex().row();
        if (r >= 0 && r < m_articolo.Righe.size() && !m_articolo.Righe.at(r).idConto.trimmed().isEmpty())
            RegistroFinestre::ApriComando(QStringLiteral("frmStampaSchedeConti"), m_articolo.Righe.at(r).idConto, this);
    });
    for (QObject* o : {static_cast<QObject*>(txtData->txtData()), static_cast<QObject*>(txtDataCompetenza->txtData()),
                       static_cast<QObject*>(txtDescrizione), static_cast<QObject*>(cmbModelli), static_cast<QObject*>(txtImporto)})
        o->installEventFilter(this);
}

QWidget* frmEditLibroGiornale::PrimoControllo() { return txtImporto; }

void frmEditLibroGiornale::AbilitaInput(bool abilitato)
{
    for (QWidget* w : {static_cast<QWidget*>(txtData), static_cast<QWidget*>(txtDataCompetenza), static_cast<QWidget*>(txtDescrizione),
                       static_cast<QWidget*>(grdConti), static_cast<QWidget*>(txtImporto), static_cast<QWidget*>(cmbModelli),
                       static_cast<QWidget*>(cmdSaldoConto), static_cast<QWidget*>(cmdSchedaConto)})
        w->setEnabled(abilitato);
    lblNonModificabile->setVisible(!abilitato);
}

void frmEditLibroGiornale::ImpostaMoneta(Moneta moneta)
{
    m_articolo.MonetaArticolo = moneta;
    m_modello->ImpostaMoneta(moneta);
    lblImportoInLire->setVisible(moneta == Moneta::Lire && DatiSessione.MonetaEsercizio != QLatin1String("L"));
}

void frmEditLibroGiornale::Mostra(const ArticoloSenzaIVA& a)
{
    m_caricando = true;
    m_articolo = a;
    m_modello->Aggiorna();  // the grid follows the rows at once
    txtData->SetText(a.TestoData);
    txtDataCompetenza->SetText(a.TestoCompetenza);
    txtDescrizione->setText(a.Descrizione);
    modScelte::SelezionaInCombo(cmbModelli, a.idModello ? QVariant(*a.idModello) : QVariant());
    if (!a.idModello)
        cmbModelli->setCurrentIndex(-1);
    txtImporto->clear();
    AbilitaInput(!a.NonModificabile());
    ImpostaMoneta(a.MonetaArticolo);
    m_modello->Aggiorna();
    Totali();
    m_caricando = false;
    DatiModificati = false;
    m_competenzaModificata = false;
}

void frmEditLibroGiornale::SvuotaControls() { Mostra(ArticoloSenzaIVA::Nuovo(Contesto::Corrente())); }

void frmEditLibroGiornale::DaRecordAControls()
{
    if (m_articolo.idTestata) {
        if (auto letto = ArticoloSenzaIVA::Leggi(Contesto::Corrente(), *m_articolo.idTestata)) {
            Mostra(*letto);
            return;
        }
    }
    Mostra(m_articolo);
}

void frmEditLibroGiornale::DaControlsARecord()
{
    m_articolo.TestoData = txtData->Text();
    m_articolo.TestoCompetenza = txtDataCompetenza->Text();
    m_articolo.Descrizione = txtDescrizione->text();
    const QVariant modello = cmbModelli->currentIndex() >= 0 ? cmbModelli->currentData() : QVariant();
    m_articolo.idModello = modello.isValid() && !modello.isNull() ? std::optional<qint32>(modello.toInt()) : std::nullopt;
}

void frmEditLibroGiornale::Totali()
{
    griglie::MostraTotaliGiornale(m_articolo.Righe, m_articolo.MonetaArticolo, txtTotDare, txtTotAvere, txtDifferenza);
}

bool frmEditLibroGiornale::RecordValidated()
{
    grdConti->ConfermaModifica();
    DaControlsARecord();
    DomandeUtente domande;
    const Esiti e = m_articolo.Valida(Contesto::Corrente(), domande);
    m_modello->Aggiorna();  // the trailing empty rows are gone
    for (const Esito& esito : e.Elenco())
        if (esito.tipo == Esito::Tipo::Avviso)
            modMessaggi::Notifica(esito.messaggio);  // never a refusal
        else if (esito.tipo == Esito::Tipo::Rifiuto)
            modMessaggi::Messaggio(esito.messaggio);
    if (!e.Valido()) {
        const QString campo = e.CampoFuoco();
        if (campo == QLatin1String("DataArticolo"))
            txtData->txtData()->setFocus();
        else if (campo == QLatin1String("DataCompetenza"))
            txtDataCompetenza->txtData()->setFocus();
        else if (campo == QLatin1String("Righe"))
            grdConti->setFocus();
        return false;
    }
    txtData->SetText(m_articolo.TestoData);
    return true;
}

bool frmEditLibroGiornale::SalvaArticoloSenzaIVA()
{
    if (!RecordValidated())
        return false;
    bool cambiatoDaAltri = false;
    ArticoloSenzaIVA::Scritto scritto;
    const bool salvato = modErroriCondivisione::EseguiScrittura(Contesto::Corrente().Db(), [&](modErroriCondivisione::Scrittura& s) {
        try {
            scritto = m_articolo.Scrivi(s, Contesto::Corrente());
        } catch (const db::ErroreDb& e) {
            if (e.numero() != db::ErrRecordModificato && e.numero() != db::ErrRecordEliminato)
                throw;
            cambiatoDaAltri = true;
            s.Rinuncia();
        }
    });
    if (cambiatoDaAltri)
        modMessaggi::Messaggio(TestoModificatiDaAltri);
    if (!salvato)
        return false;
    m_articolo.Applica(Contesto::Corrente(), scritto);
    m_modello->Aggiorna();
    DatiModificati = false;
    m_competenzaModificata = false;
    setProperty("idUltimoSalvato", scritto.chiave);
    setProperty("dataUltimoSalvato", contabilita::DataDb(*modDate::ConvertiData(m_articolo.TestoData)));
    return true;
}

void frmEditLibroGiornale::cmdOK_Click()
{
    if (m_articolo.NonModificabile()) {
        accept();
        return;
    }
    txtDescrizione->setFocus();
    grdConti->ConfermaModifica();
    if (DatiModificati) {
        if (!SalvaArticoloSenzaIVA())
            return;
        if (Aggiunta()) {
            AggiuntiRecords = true;
            if (Contesto::Corrente().Opzioni.InserimentiMultipli) {
                SvuotaControls();
                txtImporto->setFocus();
                return;
            }
        }
    }
    accept();
}

void frmEditLibroGiornale::Sposta(bool avanti)
{
    auto* elenco = qobject_cast<frmBrLibroGiornale*>(parentWidget());
    if (!elenco || Aggiunta())
        return;
    grdConti->ConfermaModifica();
    if (DatiModificati && !m_articolo.NonModificabile() && !SalvaArticoloSenzaIVA())
        return;
    const auto id = elenco->Sposta(avanti);
    if (!id)
        return;
    if (auto letto = ArticoloSenzaIVA::Leggi(Contesto::Corrente(), *id))
        Mostra(*letto);
    grdConti->setCurrentIndex(m_modello->index(0, 0));
}

void frmEditLibroGiornale::LasciaData()
{
    if (Aggiunta() && !m_competenzaModificata) {
        m_caricando = true;
        txtDataCompetenza->SetText(txtData->Text());
        m_caricando = false;
        LasciaCompetenza();
    }
}

void frmEditLibroGiornale::LasciaCompetenza()
{
    const Moneta nuova = ArticoloSenzaIVA::MonetaPerCompetenza(Contesto::Corrente(), txtDataCompetenza->Text());
    if (nuova == m_articolo.MonetaArticolo)
        return;
    // The amounts typed were in the other currency.
    m_articolo.Righe.clear();
    m_modello->Aggiorna();
    ImpostaMoneta(nuova);
    Totali();
}

void frmEditLibroGiornale::LasciaModello()
{
    const QVariant id = cmbModelli->currentIndex() >= 0 ? cmbModelli->currentData() : QVariant();
    if (!id.isValid() || id.isNull())
        return;
    const Importo importo = Importo::DaTesto(txtImporto->text()).value_or(Importo());
    m_articolo.Descrizione = txtDescrizione->text();
    if (!m_articolo.ApplicaModello(Contesto::Corrente(), id.toInt(), cmbModelli->currentText(), importo))
        return;
    m_modello->Aggiorna();
    txtDescrizione->setText(m_articolo.Descrizione);
    Totali();
    DatiModificati = true;
}

bool frmEditLibroGiornale::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (oggetto == txtData->txtData())
            LasciaData();
        else if (oggetto == txtDataCompetenza->txtData())
            LasciaCompetenza();
        else if (oggetto == cmbModelli)
            LasciaModello();
        else if (oggetto == txtImporto) {
            if (const auto v = Importo::DaTesto(txtImporto->text()))
                txtImporto->setText(modTesto::FormattaImporto(*v, CodiceMoneta(m_articolo.MonetaArticolo)));
        }
    } else if (evento->type() == QEvent::FocusIn && oggetto == txtDescrizione) {
        QMetaObject::invokeMethod(txtDescrizione, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::KeyPress && oggetto == cmbModelli) {
        if (Controlli::SvuotaListaDaTasto(oggetto, evento))
            return true;
    }
    return ModificaTabella::eventFilter(oggetto, evento);
}

frmEditLibroGiornale::~frmEditLibroGiornale()
{
    // The grid's model reads the window's rows: both go before the rows do.
    delete grdConti;
    delete m_modello;
}
