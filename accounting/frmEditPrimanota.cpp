#include "accounting/frmEditPrimanota.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/ValoriDb.h"
#include "accounting/frmEditMovimentiPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Codici.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modImporti.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmEditPrimanota)

using contabilita::Moneta;

namespace {

const QString ImportoMassimo = QStringLiteral("999.999.999.999,99");

// The questions of a payment whose default answer is Yes.
class DomandeSi : public Domande {
public:
    bool Chiedi(const QString& domanda) override { return modMessaggi::ChiediConferma(domanda); }
};

QString TestoImporto(const Importo& i, Moneta m) { return modImporti::FormattaImportoNoZero(i, contabilita::CodiceMoneta(m)); }

std::optional<QDate> DataDa(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    return modDate::ConvertiData(testo).value_or(QDate());
}

}  // namespace

frmEditPrimanota::frmEditPrimanota(QWidget* genitore, db::Recordset* rsElenco) : QDialog(genitore)
{
    CurAz = StackParametri::Pop().toInt();
    if (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    rsAna = rsElenco;
    Costruisci();
    Carica();
}

frmEditPrimanota::frmEditPrimanota(QWidget* genitore) : QDialog(genitore)
{
    // By name: the registrations browse (1 add, 2 change with the id under the action) or
    // another window (4 add, 5 change). The browse pages its rows, so the window reads its own.
    CurAz = StackParametri::Pop().toInt();
    QVariant id = -1;
    if (CurAz == modArchivi::AzModificaEsterna || CurAz == modArchivi::AzModifica)
        id = StackParametri::Pop();
    else if (CurAz != modArchivi::AzAggiuntaEsterna && CurAz != modArchivi::AzAggiunta)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    m_rsProprio = std::make_unique<db::Recordset>(db::Recordset::ApriTabella(
        modDatabase::Db(), QStringLiteral("PrimanotaDocumenti"),
        QStringLiteral("SELECT * FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {id}));
    rsAna = m_rsProprio.get();
    Costruisci();
    Carica();
    cmdPrec->hide();
    cmdSucc->hide();
}

frmEditPrimanota::~frmEditPrimanota()
{
    // The grids read the registration, which goes before the window's children.
    for (griglie::GrigliaRegistrazione* g : {grdIVA, grdConti, grdScadenze})
        delete g;
}

void frmEditPrimanota::Costruisci()
{
    setObjectName(QStringLiteral("frmEditPrimanota"));
    setWindowTitle(QStringLiteral("Registrazioni I.V.A."));
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("InsVarRegistrazioniConIva.htm"));
    const auto casella = [this](const char* nome, const QString& campione) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        if (!campione.isEmpty())
            Controlli::LarghezzaPer(c, campione);
        return c;
    };
    const auto data = [this](const char* nome) {
        auto* d = new DateGiornoUD(this);
        d->setObjectName(QLatin1String(nome));
        d->txtData()->setObjectName(QLatin1String(nome) + QStringLiteral("Testo"));
        Controlli::LarghezzaPer(d->txtData(), QStringLiteral("28/08/2088"));
        return d;
    };
    const auto lista = [this](const char* nome) {
        auto* l = new QComboBox(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    const auto spunta = [this](const char* nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    const auto griglia = [this](const char* nome) {
        auto* g = new griglie::GrigliaRegistrazione(this);
        g->setObjectName(QLatin1String(nome));
        return g;
    };
    txtDataReg = data("txtDataReg");
    txtNDoc = casella("txtNDoc", QStringLiteral("WWWWWWWWWWWW"));
    txtDataDoc = data("txtDataDoc");
    lblCliFor = new QLabel(QStringLiteral("Fornitore"), this);
    lblCliFor->setObjectName(QStringLiteral("lblCliFor"));
    txtCliFor = casella("txtCliFor", QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    cmdNuovoCliFor = Controlli::Pulsante(this, "cmdNuovoCliFor", QStringLiteral("+"));
    txtTotDocumento = casella("txtTotDocumento", ImportoMassimo);
    txtTotDocumento->setAlignment(Qt::AlignRight);
    cmbModelli = lista("cmbModelli");
    cmbModelli->setMinimumContentsLength(24);
    cmbCondPag = lista("cmbCondPag");
    cmbCondPag->setMinimumContentsLength(20);
    txtNRegistroIVA = casella("txtNRegistroIVA", QStringLiteral("99999"));
    txtProgrIVA = casella("txtProgrIVA", QStringLiteral("9999999999"));
    frIVA = new QGroupBox(QStringLiteral("I.V.A."), this);
    frIVA->setObjectName(QStringLiteral("frIVA"));
    const auto opzione = [this](const char* nome, const QString& testo, const QString& suggerimento) {
        auto* o = new QRadioButton(testo, frIVA);
        o->setObjectName(QLatin1String(nome));
        o->setToolTip(suggerimento);
        return o;
    };
    optAcquisti = opzione("optAcquisti", QStringLiteral("Acq."), QStringLiteral("Registro I.V.A. acquisti"));
    optVendite = opzione("optVendite", QStringLiteral("Vend."), QStringLiteral("Registro I.V.A. vendite"));
    optCorrispScorporo = opzione("optCorrispScorporo", QStringLiteral("Corrisp."), QStringLiteral("Corrispettivi scorporo"));
    optAcquisti->setChecked(true);
    chkScadenze = spunta("chkScadenze", QStringLiteral("Scadenze pag./inc."));
    chkNotaAccredito = spunta("chkNotaAccredito", QStringLiteral("Nota accredito"));
    chkNotaAccreditoAnniPrecedenti = spunta("chkNotaAccreditoAnniPrecedenti", QStringLiteral("Anni prec."));
    cmbComunicazioneIVA = lista("cmbComunicazioneIVA");
    cmbComunicazioneIVA->addItems({QStringLiteral("Inviare"), QStringLiteral("Non inviare"),
                                   QStringLiteral("Inviare come documento riepilogativo")});
    cmbNoleggioLeasing = lista("cmbNoleggioLeasing");
    cmbNoleggioLeasing->addItems({QString(), QStringLiteral("Autovettura"), QStringLiteral("Caravan"), QStringLiteral("Altri veicoli"),
                                  QStringLiteral("Unità da diporto"), QStringLiteral("Aeromobili")});
    txtImpNonSoggRitenuta = casella("txtImpNonSoggRitenuta", ImportoMassimo);
    txtImpNonSoggRitenuta->setAlignment(Qt::AlignRight);
    txtDescrizione = casella("txtDescrizione", QString());
    grdIVA = griglia("grdIVA");
    grdConti = griglia("grdConti");
    grdScadenze = griglia("grdScadenze");
    cmdMovimenti = Controlli::Pulsante(this, "cmdMovimenti", QStringLiteral("Incassi/Pagamenti"));
    cmdPrec = Controlli::Pulsante(this, "cmdPrec", QStringLiteral("&Prec."));
    cmdSucc = Controlli::Pulsante(this, "cmdSucc", QStringLiteral("&Succ."));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    cmdOk->setDefault(true);

    // Layout: header fields in three rows, then VAT rows beside the due dates, the journal
    // rows with their totals, and the buttons.
    auto* tipo = new QHBoxLayout(frIVA);
    tipo->setContentsMargins(6, 2, 6, 2);
    tipo->addWidget(optAcquisti);
    tipo->addWidget(optVendite);
    tipo->addWidget(optCorrispScorporo);
    const auto et = [this](const QString& testo, QWidget* amico) { return Controlli::Etichetta(this, testo, amico); };
    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(et(QStringLiteral("Modello"), cmbModelli));
    riga1->addWidget(cmbModelli);
    riga1->addWidget(frIVA);
    auto* lblNRegistroIVA = et(QStringLiteral("Numero registro I.V.A."), txtNRegistroIVA);
    lblNRegistroIVA->setObjectName(QStringLiteral("lblNRegistroIVA"));
    riga1->addWidget(lblNRegistroIVA);
    riga1->addWidget(txtNRegistroIVA);
    riga1->addWidget(et(QStringLiteral("Progressivo I.V.A."), txtProgrIVA));
    riga1->addWidget(txtProgrIVA);
    riga1->addStretch();
    auto* riga2 = new QHBoxLayout;
    riga2->addWidget(et(QStringLiteral("Data registrazione"), txtDataReg));
    riga2->addWidget(txtDataReg);
    auto* lblNDoc = et(QStringLiteral("Documento n."), txtNDoc);
    lblNDoc->setObjectName(QStringLiteral("lblNDoc"));
    riga2->addWidget(lblNDoc);
    riga2->addWidget(txtNDoc);
    auto* lblDataDoc = et(QStringLiteral("del"), txtDataDoc);
    lblDataDoc->setObjectName(QStringLiteral("lblDataDoc"));
    riga2->addWidget(lblDataDoc);
    riga2->addWidget(txtDataDoc);
    lblCliFor->setBuddy(txtCliFor);
    riga2->addWidget(lblCliFor);
    riga2->addWidget(txtCliFor, 1);
    riga2->addWidget(cmdNuovoCliFor);
    auto* riga3 = new QHBoxLayout;
    riga3->addWidget(et(QStringLiteral("Totale documento"), txtTotDocumento));
    riga3->addWidget(txtTotDocumento);
    riga3->addWidget(chkScadenze);
    riga3->addWidget(chkNotaAccredito);
    riga3->addWidget(chkNotaAccreditoAnniPrecedenti);
    auto* lblCondPag = et(QStringLiteral("Cond. pag."), cmbCondPag);
    lblCondPag->setObjectName(QStringLiteral("lblCondPag"));
    riga3->addWidget(lblCondPag);
    riga3->addWidget(cmbCondPag);
    riga3->addStretch();
    auto* riga4 = new QHBoxLayout;
    riga4->addWidget(et(QStringLiteral("Comunicazione operazioni I.V.A."), cmbComunicazioneIVA));
    riga4->addWidget(cmbComunicazioneIVA);
    riga4->addWidget(et(QStringLiteral("Noleggio/Leasing"), cmbNoleggioLeasing));
    riga4->addWidget(cmbNoleggioLeasing);
    auto* lblRitenuta = et(QStringLiteral("Importo non sogg. ritenuta"), txtImpNonSoggRitenuta);
    lblRitenuta->setObjectName(QStringLiteral("lblImpNonSoggRitenuta"));
    riga4->addWidget(lblRitenuta);
    riga4->addWidget(txtImpNonSoggRitenuta);
    riga4->addStretch();
    auto* riga5 = new QHBoxLayout;
    riga5->addWidget(et(QStringLiteral("Descrizione"), txtDescrizione));
    riga5->addWidget(txtDescrizione, 1);
    auto* scadenze = new QVBoxLayout;
    scadenze->addWidget(grdScadenze, 1);
    scadenze->addWidget(cmdMovimenti, 0, Qt::AlignRight);
    auto* centro = new QHBoxLayout;
    centro->addWidget(grdIVA, 3);
    centro->addLayout(scadenze, 2);
    QHBoxLayout* totali = griglie::RigaTotali(this, txtTotDare, txtTotAvere, txtDifferenza);
    auto* pulsanti = Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp});
    pulsanti->insertWidget(0, cmdPrec);
    pulsanti->insertWidget(1, cmdSucc);
    auto* principale = new QVBoxLayout(this);
    for (QLayout* l : {static_cast<QLayout*>(riga1), static_cast<QLayout*>(riga2), static_cast<QLayout*>(riga3),
                       static_cast<QLayout*>(riga4), static_cast<QLayout*>(riga5)})
        principale->addLayout(l);
    principale->addLayout(centro, 2);
    principale->addWidget(grdConti, 3);
    principale->addLayout(totali);
    principale->addLayout(pulsanti);
    grdIVA->setMinimumHeight(110);
    grdScadenze->setMinimumHeight(80);
    grdConti->setMinimumHeight(150);

    QWidget* ordine[] = {cmbModelli, optAcquisti, optVendite, optCorrispScorporo, txtNRegistroIVA, txtProgrIVA,
                         txtDataReg->txtData(), txtNDoc, txtDataDoc->txtData(), txtCliFor, cmdNuovoCliFor, txtTotDocumento,
                         chkScadenze, chkNotaAccredito, chkNotaAccreditoAnniPrecedenti, cmbCondPag, cmbComunicazioneIVA,
                         cmbNoleggioLeasing, txtImpNonSoggRitenuta, txtDescrizione, grdIVA, grdScadenze, cmdMovimenti,
                         grdConti, cmdPrec, cmdSucc, cmdOk};
    for (size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    // Key filters.
    filtrocasella::Applica(txtNRegistroIVA, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(t); });
    filtrocasella::Applica(txtProgrIVA, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(t); });
    filtrocasella::Applica(txtTotDocumento, [this](char16_t t, modTastiera::StatoCasella& s) {
        return modTastiera::ImportoKeyPress(t, s, contabilita::CodiceMoneta(MonetaEsercizio()));
    });
    filtrocasella::Applica(txtImpNonSoggRitenuta, [this](char16_t t, modTastiera::StatoCasella& s) {
        return modTastiera::ImportoKeyPress(t, s, contabilita::CodiceMoneta(MonetaDefault()));
    });
    filtrocasella::Applica(txtCliFor, [](char16_t t, modTastiera::StatoCasella&) { return QChar(t).toUpper().unicode(); });

    // Every change marks the data changed; date and description also the journal article.
    const auto cambia = [this] { Modificato(); };
    for (QLineEdit* t : {txtNDoc, txtCliFor, txtTotDocumento, txtNRegistroIVA, txtProgrIVA, txtImpNonSoggRitenuta})
        connect(t, &QLineEdit::textChanged, this, cambia);
    for (QComboBox* c : {cmbModelli, cmbCondPag, cmbComunicazioneIVA, cmbNoleggioLeasing})
        connect(c, &QComboBox::currentIndexChanged, this, cambia);
    for (QCheckBox* c : {chkScadenze, chkNotaAccredito, chkNotaAccreditoAnniPrecedenti})
        connect(c, &QCheckBox::toggled, this, [this] {
            Modificato();
            AggiornaVisibilita();
        });
    for (QRadioButton* o : {optAcquisti, optVendite, optCorrispScorporo})
        connect(o, &QRadioButton::clicked, this, [this] {
            Modificato();
            ProponiProgressivoIVAPrimanota();
            AggiornaVisibilita();
        });
    connect(txtDataReg, &DateGiornoUD::Change, this, [this] {
        Modificato();
        if (!m_inCaricamento)
            ArticoloModificato = true;
    });
    connect(txtDescrizione, &QLineEdit::textChanged, this, [this] {
        Modificato();
        if (!m_inCaricamento)
            ArticoloModificato = true;
    });
    connect(txtDataDoc, &DateGiornoUD::Change, this, [this] {
        Modificato();
        if (!m_inCaricamento)
            DataDocumentoDigitata = true;
    });

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
    connect(cmdPrec, &QPushButton::clicked, this, [this] { cmdPrec_Click(); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });
    connect(cmdMovimenti, &QPushButton::clicked, this, [this] { cmdMovimenti_Click(); });
    connect(grdScadenze, &QAbstractItemView::doubleClicked, this, [this] { cmdMovimenti_Click(); });
    connect(cmdNuovoCliFor, &QPushButton::clicked, this, [this] { cmdNuovoCliFor_Click(); });

    for (QWidget* w : {static_cast<QWidget*>(cmbModelli), static_cast<QWidget*>(cmbCondPag), static_cast<QWidget*>(txtCliFor),
                       static_cast<QWidget*>(txtNRegistroIVA), static_cast<QWidget*>(txtDataReg->txtData()),
                       static_cast<QWidget*>(grdConti), static_cast<QWidget*>(cmdAbort)})
        w->installEventFilter(this);
}

void frmEditPrimanota::Carica()
{
    m_inCaricamento = true;
    AggiuntiRecords = false;
    modScelte::CaricaComboModelli(cmbModelli, QStringLiteral("I"), QString());
    modScelte::CaricaComboCondPag(cmbCondPag);
    Contesto& ctx = Contesto::Corrente();

    m_iva = new griglie::ModelloIVA(m_reg.Parti.RigheIVA, MonetaEsercizio(), this);
    m_conti = new griglie::ModelloGiornale(m_reg.Parti.RigheArticolo, MonetaEsercizio(), false, this);
    m_scadenze = new griglie::ModelloScadenze(m_reg.Parti.ElencoScadenze, m_reg.Parti.CacheMovimentiGiornale, MonetaDefault(),
                                              [this] { return griglie::LeggiImporto(txtTotDocumento->text()); }, this);
    grdIVA->ImpostaModello(m_iva);
    grdConti->ImpostaModello(m_conti);
    grdScadenze->ImpostaModello(m_scadenze);
    m_iva->RiempiElencoCodiciIVA();
    const QString importo = ImportoMassimo + QLatin1Char(' ');
    grdIVA->LarghezzeColonne({QString(), importo, importo, importo}, 0);
    grdScadenze->LarghezzeColonne({QStringLiteral("28/08/2088"), importo, QStringLiteral("28/08/2088")}, 1);
    grdConti->LarghezzeColonne(griglie::CampioniGiornale(), 2);
    // Without cost centres their column is hidden.
    grdConti->setColumnHidden(5, !ctx.Opzioni.CDC);
    grdConti->setColumnHidden(6, true);
    for (griglie::ModelloGriglia* m : {static_cast<griglie::ModelloGriglia*>(m_iva), static_cast<griglie::ModelloGriglia*>(m_conti),
                                       static_cast<griglie::ModelloGriglia*>(m_scadenze)})
        connect(m, &griglie::ModelloGriglia::Modificato, this, [this] { Modificato(); });
    connect(m_conti, &griglie::ModelloGriglia::Modificato, this, [this] {
        if (!m_inCaricamento)
            ArticoloModificato = true;
    });
    connect(m_conti, &griglie::ModelloGriglia::ColonnaAggiornata, this, [this](int, int colonna) {
        if (colonna == 3 || colonna == 4)
            TotaliGiornale();
    });
    connect(m_conti, &griglie::ModelloGriglia::RigaEliminata, this, [this] { TotaliGiornale(); });
    connect(m_iva, &griglie::ModelloGriglia::ColonnaAggiornata, this, [this](int, int colonna) {
        if (colonna >= 1)
            TotaliIVA();
    });
    connect(m_iva, &griglie::ModelloGriglia::RigaEliminata, this, [this] { TotaliIVA(); });

    if (Aggiunta()) {
        setWindowTitle(QStringLiteral("Aggiunta registrazioni con I.V.A."));
        cmdPrec->hide();
        cmdSucc->hide();
        SvuotaControls();
    } else {
        setWindowTitle(QStringLiteral("Modifica registrazioni con I.V.A."));
        DaRecordAControls();
        for (QWidget* w : {static_cast<QWidget*>(cmbModelli), static_cast<QWidget*>(txtNRegistroIVA),
                           static_cast<QWidget*>(frIVA), static_cast<QWidget*>(chkScadenze),
                           static_cast<QWidget*>(chkNotaAccredito), static_cast<QWidget*>(txtProgrIVA)})
            w->setEnabled(false);
        cmdNuovoCliFor->setFocusPolicy(Qt::NoFocus);
    }
    m_inCaricamento = false;
}

// ---- showing and emptying ----

Moneta frmEditPrimanota::MonetaEsercizio() const
{
    return Codici::MonetaDaCodice(Contesto::Corrente().Sessione.MonetaEsercizio).value_or(Moneta::Euro);
}

Moneta frmEditPrimanota::MonetaDefault() const
{
    return Codici::MonetaDaCodice(Contesto::Corrente().Opzioni.MonetaDefault).value_or(Moneta::Euro);
}

QString frmEditPrimanota::TipoIVA() const
{
    if (optVendite->isChecked())
        return QStringLiteral("V");
    if (optCorrispScorporo->isChecked())
        return QStringLiteral("C");
    return QStringLiteral("A");
}

void frmEditPrimanota::MostraTipoIVA()
{
    if (m_reg.TipoIVA == u"A")
        optAcquisti->setChecked(true);
    else if (m_reg.TipoIVA == u"V")
        optVendite->setChecked(true);
    else if (m_reg.TipoIVA == u"C")
        optCorrispScorporo->setChecked(true);
    else
        modMessaggi::ErroreInterno(QStringLiteral("errore tipo iva"));
    // Takings: only the total is typed, and split.
    m_iva->BloccaColonna(1, m_reg.TipoIVA == u"C");
    m_iva->BloccaColonna(2, m_reg.TipoIVA == u"C");
    m_iva->Aggiorna();
}

void frmEditPrimanota::Modificato()
{
    if (!m_inCaricamento)
        DatiModificati = true;
}

void frmEditPrimanota::MostraRegistrazione()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    const Moneta anno = MonetaEsercizio();
    txtDataReg->SetText(m_reg.DataRegistrazione ? modDate::DataInTesto(*m_reg.DataRegistrazione) : QString());
    txtDataDoc->SetText(m_reg.DataDocumento ? modDate::DataInTesto(*m_reg.DataDocumento) : QString());
    txtNDoc->setText(m_reg.NDocumento);
    txtProgrIVA->setText(m_reg.progrIVA > 0 ? QString::number(m_reg.progrIVA) : QString());
    txtNRegistroIVA->setText(m_reg.NRegistroIVA ? QString::number(*m_reg.NRegistroIVA) : QString());
    MostraCliFor(m_reg.IdCliForDocumento);
    txtTotDocumento->setText(TestoImporto(m_reg.ImportoTotale, anno));
    txtImpNonSoggRitenuta->setText(TestoImporto(m_reg.ImpNonSoggRitenuta, MonetaDefault()));
    cmbComunicazioneIVA->setCurrentIndex(m_reg.ComunicazioneIVA == 3 ? 1 : (m_reg.ComunicazioneIVA == 5 ? 2 : 0));
    const int noleggio = m_reg.NoleggioLeasing.size() == 1 ? m_reg.NoleggioLeasing.at(0).unicode() - u'A' + 1 : 0;
    cmbNoleggioLeasing->setCurrentIndex(noleggio >= 1 && noleggio <= 5 ? noleggio : 0);
    modScelte::SelezionaInCombo(cmbModelli, m_reg.idModello ? QVariant(*m_reg.idModello) : QVariant());
    modScelte::SelezionaInCombo(cmbCondPag, m_reg.idCondPag ? QVariant(*m_reg.idCondPag) : QVariant());
    MostraTipoIVA();
    chkScadenze->setChecked(m_reg.Scadenze);
    chkNotaAccredito->setChecked(m_reg.NotaAccredito);
    chkNotaAccreditoAnniPrecedenti->setChecked(m_reg.NotaAccreditoAnniPrecedenti);
    txtDescrizione->setText(m_reg.Descrizione);
    m_conti->Aggiorna();
    m_scadenze->Aggiorna();
    TotaliGiornale();
    AggiornaVisibilita();
    m_inCaricamento = prima;
}

void frmEditPrimanota::MostraCliFor(qint32 id)
{
    IdCliForDocumento = id;
    bool ritenuta = false;
    if (id > 0) {
        DatiCliFor d;
        d.IdClifor = QString::number(id);
        modLetture::LeggiCliFor(d);
        txtCliFor->setText(d.NonTrovato ? QString() : d.nomeAbituale);
        ritenuta = !d.NonTrovato && d.Ritenuta;
    } else {
        txtCliFor->clear();
    }
    txtImpNonSoggRitenuta->setProperty("ritenuta", ritenuta);
    m_testoCliForPrecedente = txtCliFor->text();
}

void frmEditPrimanota::AggiornaVisibilita()
{
    const QString tipo = TipoIVA();
    const bool corrispettivi = tipo == u"C";
    lblCliFor->setText(tipo == u"V" ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
    for (QWidget* w : {static_cast<QWidget*>(lblCliFor), static_cast<QWidget*>(txtCliFor), static_cast<QWidget*>(cmdNuovoCliFor),
                       static_cast<QWidget*>(txtNDoc), static_cast<QWidget*>(txtDataDoc)})
        w->setVisible(!corrispettivi);
    for (const char* nome : {"lblNDoc", "lblDataDoc"})
        findChild<QLabel*>(QLatin1String(nome))->setVisible(!corrispettivi);
    const bool scadenze = chkScadenze->isChecked();
    grdScadenze->setVisible(scadenze);
    cmbCondPag->setVisible(scadenze);
    findChild<QLabel*>(QStringLiteral("lblCondPag"))->setVisible(scadenze);
    cmdMovimenti->setVisible(scadenze);
    chkNotaAccreditoAnniPrecedenti->setVisible(chkNotaAccredito->isChecked());
    const bool ritenuta = txtImpNonSoggRitenuta->property("ritenuta").toBool() && !corrispettivi;
    txtImpNonSoggRitenuta->setVisible(ritenuta);
    findChild<QLabel*>(QStringLiteral("lblImpNonSoggRitenuta"))->setVisible(ritenuta);
    const bool registri = Contesto::Corrente().Opzioni.NRegistriIVA > 1;
    txtNRegistroIVA->setVisible(registri);
    findChild<QLabel*>(QStringLiteral("lblNRegistroIVA"))->setVisible(registri);
}

void frmEditPrimanota::SvuotaControls()
{
    Svuota();
    PreparaInserimento();
}

void frmEditPrimanota::Svuota()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    const AzioneRegistrazione azione = CurAz == modArchivi::AzAggiuntaEsterna ? AzioneRegistrazione::AggiuntaEsterna
                                                                                : AzioneRegistrazione::Aggiunta;
    m_reg = RegistrazioneIVA::Nuova(Contesto::Corrente(), azione);
    m_reg.TipoIVA = TipoIVA();
    m_reg.DataRegistrazione.reset();
    m_reg.DataDocumento.reset();
    MostraRegistrazione();
    cmbModelli->setCurrentIndex(-1);
    cmbCondPag->setCurrentIndex(-1);
    ProponiProgressivoIVAPrimanota();
    PagamentiModificati = false;
    DataDocumentoDigitata = false;
    ArticoloModificato = false;
    VerificaCliFor = false;
    m_inCaricamento = prima;
    DatiModificati = false;
    if (!m_inCaricamento)
        cmbModelli->setFocus();
}

void frmEditPrimanota::PreparaInserimento()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    txtDataReg->SetText(modDate::DataInTesto(Contesto::Corrente().DataProposta));
    txtDataDoc->SetText(txtDataReg->Text());
    m_inCaricamento = prima;
}

void frmEditPrimanota::DaRecordAControls()
{
    const qint32 id = rsAna->Campo(QStringLiteral("idPrimanota")).toInt();
    QStringList avvisi;
    const AzioneRegistrazione azione = CurAz == modArchivi::AzModificaEsterna ? AzioneRegistrazione::ModificaEsterna
                                                                                : AzioneRegistrazione::Modifica;
    auto letta = RegistrazioneIVA::Leggi(Contesto::Corrente(), id, &avvisi, azione);
    if (!letta)
        modMessaggi::ErroreInterno(QStringLiteral("Registrazione non trovata"));
    m_reg = std::move(*letta);
    MostraRegistrazione();
    for (const QString& a : avvisi)
        modMessaggi::Messaggio(a);
    DatiModificati = false;
    PagamentiModificati = false;
    DataDocumentoDigitata = false;
    ArticoloModificato = false;
    VerificaCliFor = false;
}

// ---- controls to the registration, validation and save ----

void frmEditPrimanota::DaControlsARecord()
{
    m_reg.DataRegistrazione = DataDa(txtDataReg->Text());
    m_reg.DataDocumento = TipoIVA() == u"C" ? std::nullopt : DataDa(txtDataDoc->Text());
    m_reg.NDocumento = TipoIVA() == u"C" ? QString() : txtNDoc->text().trimmed();
    m_reg.progrIVA = txtProgrIVA->text().toInt();
    if (txtNRegistroIVA->text().trimmed().isEmpty())
        m_reg.NRegistroIVA.reset();
    else
        m_reg.NRegistroIVA = qint16(txtNRegistroIVA->text().toInt());
    m_reg.IdCliForDocumento = IdCliForDocumento;
    m_reg.ImportoTotale = griglie::LeggiImporto(txtTotDocumento->text());
    m_reg.ImpNonSoggRitenuta = txtImpNonSoggRitenuta->isVisible() ? griglie::LeggiImporto(txtImpNonSoggRitenuta->text()) : Importo();
    m_reg.ComunicazioneIVA = qint16(cmbComunicazioneIVA->currentIndex() == 1 ? 3 : (cmbComunicazioneIVA->currentIndex() == 2 ? 5 : 1));
    const int noleggio = cmbNoleggioLeasing->currentIndex();
    m_reg.NoleggioLeasing = noleggio >= 1 && noleggio <= 5 ? QString(QChar(u'A' + noleggio - 1)) : QString();
    m_reg.idModello = cmbModelli->currentIndex() >= 0 ? std::optional<qint32>(cmbModelli->currentData().toInt()) : std::nullopt;
    m_reg.idCondPag = cmbCondPag->currentIndex() >= 0 ? std::optional<qint32>(cmbCondPag->currentData().toInt()) : std::nullopt;
    m_reg.TipoIVA = TipoIVA();
    m_reg.Scadenze = chkScadenze->isChecked();
    m_reg.NotaAccredito = chkNotaAccredito->isChecked();
    m_reg.NotaAccreditoAnniPrecedenti = chkNotaAccreditoAnniPrecedenti->isChecked();
    m_reg.Descrizione = txtDescrizione->text();
    m_reg.DatiModificati = DatiModificati;
    m_reg.ArticoloModificato = ArticoloModificato || Aggiunta();
}

bool frmEditPrimanota::RecordValidated()
{
    ConfermaGriglie();
    DaControlsARecord();
    DomandeUtente domande;
    const Esiti e = m_reg.Valida(Contesto::Corrente(), domande);
    // Trailing empty journal rows were dropped.
    m_conti->Aggiorna();
    for (const Esito& esito : e.Elenco())
        if (esito.tipo == Esito::Tipo::Avviso)
            modMessaggi::Notifica(esito.messaggio);  // never a refusal
        else if (esito.tipo == Esito::Tipo::Rifiuto)
            modMessaggi::Messaggio(esito.messaggio);
    if (!e.Valido()) {
        if (QWidget* w = findChild<QWidget*>(e.CampoFuoco())) {
            if (auto* d = qobject_cast<DateGiornoUD*>(w))
                d->txtData()->setFocus();
            else
                w->setFocus();
        }
    }
    return e.Valido();
}

QVariant frmEditPrimanota::ScriviRecord(modErroriCondivisione::Scrittura& s)
{
    m_scritta = m_reg.Scrivi(s, Contesto::Corrente());
    if (m_scritta.Rifiuto) {
        s.Rinuncia();
        return {};
    }
    return m_scritta.idPrimanota;
}

void frmEditPrimanota::RecordConfermato()
{
    m_reg.Applica(Contesto::Corrente(), m_scritta);
    // The browse that opened the window moves to the row saved.
    setProperty("idUltimoSalvato", m_scritta.idPrimanota);
    setProperty("dataUltimoSalvato", contabilita::DataDb(m_reg.DataRegistrazione.value_or(QDate())));
}

bool frmEditPrimanota::PrimUpdateTables()
{
    m_scritta = RegistrazioneScritta();
    const bool salvato = modArchivi::SalvaRecord(*this);
    if (!salvato && m_scritta.Rifiuto)
        modMessaggi::Messaggio(*m_scritta.Rifiuto);
    if (salvato) {
        DatiModificati = false;
        PagamentiModificati = false;
        ArticoloModificato = false;
    }
    return salvato;
}

void frmEditPrimanota::RiordinaAddNew()
{
    if (m_rsProprio) {
        // Opened by name: its own row is the registration just saved.
        *m_rsProprio = db::Recordset::ApriTabella(modDatabase::Db(), QStringLiteral("PrimanotaDocumenti"),
                                                  QStringLiteral("SELECT * FROM PrimanotaDocumenti WHERE idPrimanota = ?"),
                                                  {UltimoSalvato()});
        return;
    }
    const QVariant id = rsAna->Campo(QStringLiteral("idPrimanota"));
    rsAna->Requery();
    rsAna->SetBookmark(UltimoSalvato().isValid() ? UltimoSalvato() : id);
}

// ---- aids ----

void frmEditPrimanota::ProponiProgressivoIVAPrimanota()
{
    if (!Aggiunta())
        return;
    if (txtNRegistroIVA->text().trimmed().isEmpty())
        txtNRegistroIVA->setText(QStringLiteral("1"));
    m_reg.TipoIVA = TipoIVA();
    m_reg.NRegistroIVA = qint16(txtNRegistroIVA->text().toInt());
    const qint32 progressivo = m_reg.ProssimoProgressivo(Contesto::Corrente());
    if (progressivo == 0)
        modMessaggi::ErroreInterno(QStringLiteral("Errore calcolo progressivo IVA"));
    txtProgrIVA->setText(QString::number(progressivo));
}

void frmEditPrimanota::SceltaModello()
{
    if (cmbModelli->currentIndex() < 0 || (CurAz == modArchivi::AzModifica && !m_reg.Parti.RigheIVA.isEmpty()))
        return;
    Contesto& ctx = Contesto::Corrente();
    DaControlsARecord();
    if (!m_reg.ApplicaModello(ctx, cmbModelli->currentData().toInt())) {
        modMessaggi::Messaggio(RegistrazioneIVA::TestoModelloNonTrovato());
        return;
    }
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    MostraTipoIVA();
    chkScadenze->setChecked(m_reg.Scadenze);
    chkNotaAccredito->setChecked(m_reg.NotaAccredito);
    txtDescrizione->setText(m_reg.Descrizione);
    m_inCaricamento = prima;
    ProponiProgressivoIVAPrimanota();
    AggiornaVisibilita();
    Modificato();
}

void frmEditPrimanota::RigheDaModello()
{
    ArticoloModificato = true;
    if (!m_reg.Parti.RigheArticolo.isEmpty() || cmbModelli->currentIndex() < 0)
        return;
    ConfermaGriglie();
    DaControlsARecord();
    m_reg.RigheDaModello(Contesto::Corrente());
    m_conti->Aggiorna();
    TotaliGiornale();
}

void frmEditPrimanota::TotaliIVA()
{
    grdIVA->ConfermaModifica();
    const auto t = m_reg.Totali(Contesto::Corrente());
    txtTotDocumento->setText(modTesto::FormattaImporto(t.Totale(), contabilita::CodiceMoneta(MonetaEsercizio())));
    // Terms filled before the total was known (from the party) give their due dates now.
    if (m_reg.Parti.ElencoScadenze.isEmpty() && cmbCondPag->currentIndex() >= 0 && cmbCondPag->isVisible())
        ScadenzeDaCondizioni();
}

void frmEditPrimanota::TotaliGiornale()
{
    griglie::MostraTotaliGiornale(m_reg.Parti.RigheArticolo, MonetaEsercizio(), txtTotDare, txtTotAvere, txtDifferenza);
}

void frmEditPrimanota::ScadenzeDaCondizioni()
{
    DaControlsARecord();
    if (m_reg.CalcolaScadenze(Contesto::Corrente())) {
        m_scadenze->Aggiorna();
        DatiModificati = true;
    }
}

void frmEditPrimanota::cmdMovimenti_Click()
{
    grdScadenze->ConfermaModifica();
    const int indice = grdScadenze->currentIndex().row();
    if (indice < 0 || indice >= m_reg.Parti.ElencoScadenze.size())
        return;
    const Scadenza scadenza = m_reg.Parti.ElencoScadenze.at(indice);
    CacheMovimentiGiornale& cache = m_reg.Parti.CacheMovimentiGiornale;
    cache.TestataMovimento.Link = qint16(scadenza.Link);
    cache.TestataMovimento.Tipo = QStringLiteral("M");
    cache.TestataMovimento.idPrimanota = m_reg.idPrimanota;
    modMovimentiGiornale::LeggiMovimentoGiornale(cache, cache.TestataMovimento, cache.RigheMovimento);
    if (!cache.TestataMovimento.DataArticolo.isValid())
        cache.TestataMovimento.DataArticolo = scadenza.DataScadenza;
    StackParametri::Push(QVariant::fromValue(scadenza.Importo));
    StackParametri::Push(TipoIVA());
    {
        frmEditMovimentiPrimanota f(cache, this);
        Modale::Mostra(&f);
    }
    if (StackParametri::Pop().toBool()) {
        DomandeSi domande;
        m_reg.PagaScadenza(Contesto::Corrente(), indice, cache.TestataMovimento, cache.RigheMovimento, domande);
        m_scadenze->Aggiorna();
    }
    PagamentiModificati = true;
}

void frmEditPrimanota::LasciaCliFor()
{
    QApplication::processEvents();
    if (cmdAbort->property("premuto").toBool())
        return;
    const QString testo = txtCliFor->text();
    if (testo == m_testoCliForPrecedente && !VerificaCliFor)
        return;
    if (testo.trimmed().isEmpty()) {
        IdCliForDocumento = -1;
        VerificaCliFor = true;
        txtCliFor->setFocus();
        return;
    }
    const auto scelto = [&] {
        Clessidra c(this);
        return modScelte::ScegliCliFor(testo, TipoIVA() == u"A" ? QStringLiteral("F") : QStringLiteral("C"), true);
    }();
    if (!scelto)
        return;
    MostraCliFor(scelto->IdClifor.toInt());
    modScelte::SelezionaInCombo(cmbCondPag, scelto->idCondPag.isEmpty() ? QVariant() : QVariant(scelto->idCondPag));
    // Terms the program fills give their due dates as terms the user chooses do.
    if (!scelto->idCondPag.isEmpty())
        ScadenzeDaCondizioni();
    VerificaCliFor = false;
    AggiornaVisibilita();
}

void frmEditPrimanota::cmdNuovoCliFor_Click()
{
    const bool fornitore = TipoIVA() == u"A";
    // The party register's own right comes first.
    if (!modUtenti::VerificaPermesso(fornitore ? 2 : 1, 2))
        return;
    StackParametri::Push(fornitore ? QStringLiteral("F") : QStringLiteral("C"));
    StackParametri::Push(int(modArchivi::AzAggiuntaEsterna));
    RegistroFinestre::Apri(QStringLiteral("frmEditCliFor"), this);
    const qint32 id = StackParametri::Numero() > 0 ? StackParametri::Pop().toInt() : -1;
    if (id <= 0)
        return;
    txtCliFor->setText(modLetture::NomeCliFor(id));
    IdCliForDocumento = id;
    VerificaCliFor = true;
    LasciaCliFor();
    cmdNuovoCliFor->setFocus();
}

// ---- buttons and moves ----

void frmEditPrimanota::ConfermaGriglie()
{
    for (griglie::GrigliaRegistrazione* g : {grdIVA, grdScadenze, grdConti})
        g->ConfermaModifica();
}

void frmEditPrimanota::cmdOk_Click()
{
    txtDataReg->txtData()->setFocus();
    QApplication::processEvents();
    ConfermaGriglie();
    if (DatiModificati || PagamentiModificati) {
        if (!PrimUpdateTables())
            return;
        if (CurAz == modArchivi::AzAggiunta) {
            AggiuntiRecords = true;
            if (Contesto::Corrente().Opzioni.InserimentiMultipli) {
                SvuotaControls();
                cmbModelli->setFocus();
                return;
            }
        }
    }
    accept();
}

void frmEditPrimanota::Sposta(bool avanti)
{
    if (Aggiunta() || !rsAna)
        return;
    ConfermaGriglie();
    // A change of payments alone is saved too before moving.
    if (PagamentiModificati && !DatiModificati) {
        Clessidra c(this);
        if (!PrimUpdateTables())
            return;
    }
    modArchivi::SpostaRecord(*this, [this] { return PrimUpdateTables(); }, avanti);
}

void frmEditPrimanota::cmdPrec_Click() { Sposta(false); }
void frmEditPrimanota::cmdSucc_Click() { Sposta(true); }

void frmEditPrimanota::keyPressEvent(QKeyEvent* e)
{
    if (modArchivi::TastiPagina(*this, e))
        return;
    QDialog::keyPressEvent(e);
}

void frmEditPrimanota::Fuoco()
{
    if (txtNRegistroIVA->isVisible() && txtNRegistroIVA->isEnabled())
        txtNRegistroIVA->setFocus();
    else if (cmbModelli->isEnabled())
        cmbModelli->setFocus();
    else if (txtDataReg->isVisible())
        txtDataReg->txtData()->setFocus();
}

void frmEditPrimanota::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Fuoco();
}

void frmEditPrimanota::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A resized window starts again from its first box, as a shown one does.
    if (isVisible() && !m_inCaricamento)
        Fuoco();
}

bool frmEditPrimanota::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && (oggetto == cmbModelli || oggetto == cmbCondPag)
        && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == txtCliFor) {
            m_testoCliForPrecedente = txtCliFor->text();
        } else if (oggetto == grdConti) {
            RigheDaModello();
        } else if (oggetto == cmdAbort) {
            cmdAbort->setProperty("premuto", true);
        }
    }
    if (evento->type() == QEvent::FocusOut && !m_inCaricamento) {
        if (oggetto == cmbModelli) {
            SceltaModello();
        } else if (oggetto == cmbCondPag) {
            ScadenzeDaCondizioni();
        } else if (oggetto == txtCliFor) {
            LasciaCliFor();
        } else if (oggetto == txtNRegistroIVA) {
            ProponiProgressivoIVAPrimanota();
        } else if (oggetto == txtDataReg->txtData()) {
            if (CurAz == modArchivi::AzAggiunta && !DataDocumentoDigitata) {
                const bool prima = m_inCaricamento;
                m_inCaricamento = true;
                txtDataDoc->SetText(modDate::NormalizzaData(txtDataReg->Text()));
                m_inCaricamento = prima;
            }
        } else if (oggetto == cmdAbort) {
            cmdAbort->setProperty("premuto", false);
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmEditPrimanota::done(int risultato)
{
    if (!m_chiusa) {
        m_chiusa = true;
        modArchivi::RiposizionaDopoAggiunta(*this);
    }
    QDialog::done(risultato);
}
