#include "accounting/frmEditModelliPrimanota.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/frmBrModelliPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

REGISTRA_FINESTRA(frmEditModelliPrimanota)

namespace {

QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* o = new QRadioButton(testo, genitore);
    o->setObjectName(QLatin1String(nome));
    return o;
}

QString Guida(const QString& tipo)
{
    return tipo == QLatin1String("N") ? QStringLiteral("InsVarModelliContabiliSenzaIva.htm")
                                      : QStringLiteral("InsVarModelliContabiliConIva.htm");
}

}  // namespace

frmEditModelliPrimanota::frmEditModelliPrimanota(frmBrModelliPrimanota& elenco) : frmEditModelliPrimanota(static_cast<QWidget*>(&elenco))
{
}

frmEditModelliPrimanota::frmEditModelliPrimanota(QWidget* genitore)
    : ModificaTabella(genitore, QStringLiteral("frmEditModelliPrimanota"), QString())
{
    m_tipo = StackParametri::Pop().toString();
    auto* elenco = qobject_cast<frmBrModelliPrimanota*>(genitore);
    if (!elenco || (m_tipo != QLatin1String("I") && m_tipo != QLatin1String("N"))
        || (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica))
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    setWindowTitle(QStringLiteral("Modelli primanota"));
    rsAna = &elenco->Data1().Recordset();
    Costruisci();
    Carica(QStringLiteral("Aggiunta modelli contabili"), QStringLiteral("Modifica modelli contabili"));
}

void frmEditModelliPrimanota::Costruisci()
{
    txtDescr = new QLineEdit(this);
    txtDescr->setObjectName(QStringLiteral("txtDescr"));
    Controlli::LarghezzaPer(txtDescr, QString(40, QLatin1Char('W')));

    frIVA = new QGroupBox(QStringLiteral("I.V.A."), this);
    frIVA->setObjectName(QStringLiteral("frIVA"));
    optAcquisti = Opzione(frIVA, "optAcquisti", QStringLiteral("Acquisti"));
    optVendite = Opzione(frIVA, "optVendite", QStringLiteral("Vendite"));
    optCorrispScorporo = Opzione(frIVA, "optCorrispScorporo", QStringLiteral("Corrispettivi scorporo"));
    auto* iva = new QHBoxLayout(frIVA);
    for (QRadioButton* o : {optAcquisti, optVendite, optCorrispScorporo})
        iva->addWidget(o);

    frIVARif = new QGroupBox(QStringLiteral("I.V.A. doc. riferimento"), this);
    frIVARif->setObjectName(QStringLiteral("frIVARif"));
    optRifNessuna = Opzione(frIVARif, "optRifNessuna", QStringLiteral("Nessuna"));
    optRifAcquisti = Opzione(frIVARif, "optRifAcquisti", QStringLiteral("Acquisti"));
    optRifVendite = Opzione(frIVARif, "optRifVendite", QStringLiteral("Vendite"));
    optRifCorrispScorporo = Opzione(frIVARif, "optRifCorrispScorporo", QStringLiteral("Corrispettivi scorporo"));
    auto* rif = new QHBoxLayout(frIVARif);
    for (QRadioButton* o : {optRifNessuna, optRifAcquisti, optRifVendite, optRifCorrispScorporo})
        rif->addWidget(o);

    cmbIva = new QComboBox(this);
    cmbIva->setObjectName(QStringLiteral("cmbIva"));
    modScelte::CaricaComboIva(cmbIva);
    cmbIva->installEventFilter(this);
    lblIVA = Controlli::Etichetta(this, QStringLiteral("I.V.A."), cmbIva);
    lblIVA->setObjectName(QStringLiteral("lblIVA"));
    chkScadenze = new QCheckBox(QStringLiteral("Genera scadenze di pagamento/incasso"), this);
    chkScadenze->setObjectName(QStringLiteral("chkScadenze"));
    chkNotaAccredito = new QCheckBox(QStringLiteral("Nota di accredito"), this);
    chkNotaAccredito->setObjectName(QStringLiteral("chkNotaAccredito"));

    m_righe = new griglie::ModelloModelli(m_modello.Righe, this);
    m_righe->ImpostaTitoli({QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Dare/Avere"), QStringLiteral("Importo")});
    if (m_tipo == QLatin1String("I"))
        m_righe->AggiungiTipiImporto({{QStringLiteral("IMP"), QStringLiteral("Imponibile")}, {QStringLiteral("IVA"), QStringLiteral("I.V.A.")}});
    grdModelli = new griglie::GrigliaRegistrazione(this);
    grdModelli->setObjectName(QStringLiteral("grdModelli"));
    grdModelli->ImpostaModello(m_righe);
    Controlli::AdattaColonne(grdModelli, 1);
    grdModelli->setMinimumSize(640, 220);

    auto* testa = new QGridLayout;
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescr), 0, 0);
    testa->addWidget(txtDescr, 0, 1, 1, 2);
    testa->addWidget(frIVA, 1, 0, 1, 3);
    testa->addWidget(frIVARif, 2, 0, 1, 3);
    testa->addWidget(lblIVA, 3, 0);
    testa->addWidget(cmbIva, 3, 1, 1, 2);
    testa->addWidget(chkScadenze, 4, 1);
    testa->addWidget(chkNotaAccredito, 4, 2);
    Corpo()->addLayout(testa);
    Corpo()->addWidget(grdModelli, 1);

    const bool conIva = m_tipo == QLatin1String("I");
    for (QWidget* w : {static_cast<QWidget*>(frIVA), static_cast<QWidget*>(lblIVA), static_cast<QWidget*>(cmbIva),
                       static_cast<QWidget*>(chkScadenze), static_cast<QWidget*>(chkNotaAccredito)})
        w->setVisible(conIva);
    frIVARif->setVisible(!conIva);
    modFinestre::ImpostaArgomentoGuida(this, Guida(m_tipo));

    const auto cambiato = [this] {
        if (!m_caricando)
            DatiModificati = true;
    };
    connect(txtDescr, &QLineEdit::textChanged, this, cambiato);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{optAcquisti, optVendite, optCorrispScorporo, optRifNessuna,
                                                                       optRifAcquisti, optRifVendite, optRifCorrispScorporo,
                                                                       chkScadenze, chkNotaAccredito})
        connect(b, &QAbstractButton::toggled, this, cambiato);
    connect(cmbIva, &QComboBox::currentIndexChanged, this, cambiato);
    connect(m_righe, &griglie::ModelloGriglia::Modificato, this, cambiato);
}

QWidget* frmEditModelliPrimanota::PrimoControllo() { return txtDescr; }

void frmEditModelliPrimanota::Mostra()
{
    m_caricando = true;
    const ModelloContabile& m = m_modello;
    txtDescr->setText(m.Descrizione);
    if (m_tipo == QLatin1String("I")) {
        if (m.TipoIVA == QLatin1String("A"))
            optAcquisti->setChecked(true);
        else if (m.TipoIVA == QLatin1String("V"))
            optVendite->setChecked(true);
        else if (m.TipoIVA == QLatin1String("C"))
            optCorrispScorporo->setChecked(true);
        else
            modMessaggi::ErroreInterno(QStringLiteral("errore tipo iva"));
    }
    const QString r = m.TipoIVARiferimento;
    (r == QLatin1String("A")   ? optRifAcquisti
     : r == QLatin1String("V") ? optRifVendite
     : r == QLatin1String("C") ? optRifCorrispScorporo
                               : optRifNessuna)
        ->setChecked(true);
    modScelte::SelezionaInCombo(cmbIva, m.idTabIVA ? QVariant(*m.idTabIVA) : QVariant());
    chkScadenze->setChecked(m.Scadenze == QLatin1String("S"));
    chkNotaAccredito->setChecked(m.NotaAccredito == QLatin1String("S"));
    m_righe->Aggiorna();
    m_caricando = false;
    DatiModificati = false;
}

void frmEditModelliPrimanota::SvuotaControls()
{
    m_modello = ModelloContabile::Nuovo(m_tipo);
    Mostra();
}

void frmEditModelliPrimanota::DaRecordAControls()
{
    const qint32 id = rsAna->Campo(QStringLiteral("idModello")).toInt();
    if (auto letto = ModelloContabile::Leggi(Contesto::Corrente(), id))
        m_modello = *letto;
    Mostra();
    RicordaValoriLetti();
}

void frmEditModelliPrimanota::Prendi()
{
    ModelloContabile& m = m_modello;
    m.Descrizione = txtDescr->text();
    if (m_tipo == QLatin1String("I")) {
        if (optAcquisti->isChecked())
            m.TipoIVA = QStringLiteral("A");
        else if (optVendite->isChecked())
            m.TipoIVA = QStringLiteral("V");
        else if (optCorrispScorporo->isChecked())
            m.TipoIVA = QStringLiteral("C");
        else
            modMessaggi::ErroreInterno(QStringLiteral("Tipo iva non valido"));
        const QVariant iva = cmbIva->currentIndex() >= 0 ? cmbIva->currentData() : QVariant();
        m.idTabIVA = iva.isValid() && !iva.isNull() ? std::optional<qint32>(iva.toInt()) : std::nullopt;
        m.Scadenze = chkScadenze->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        m.NotaAccredito = chkNotaAccredito->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    } else {
        m.TipoIVA = QStringLiteral("N");
        m.TipoIVARiferimento = optRifAcquisti->isChecked()          ? QStringLiteral("A")
                               : optRifVendite->isChecked()         ? QStringLiteral("V")
                               : optRifCorrispScorporo->isChecked() ? QStringLiteral("C")
                                                                    : QStringLiteral("N");
    }
}

void frmEditModelliPrimanota::DaControlsARecord() { Prendi(); }

bool frmEditModelliPrimanota::RecordValidated()
{
    grdModelli->ConfermaModifica();
    Prendi();
    DomandeUtente domande;
    const Esiti e = m_modello.Valida(Contesto::Corrente(), domande);
    m_righe->Aggiorna();  // the rows without an account at the end are gone
    for (const Esito& esito : e.Elenco())
        if (esito.tipo == Esito::Tipo::Rifiuto)
            modMessaggi::Messaggio(esito.messaggio);
    if (!e.Valido())
        (e.CampoFuoco() == QLatin1String("Descrizione") ? static_cast<QWidget*>(txtDescr) : grdModelli)->setFocus();
    return e.Valido();
}

bool frmEditModelliPrimanota::SalvaModello() { return modArchivi::SalvaRecord(*this); }

QVariant frmEditModelliPrimanota::ScriviRecord(modErroriCondivisione::Scrittura& s)
{
    m_scritto = m_modello.Scrivi(s, Contesto::Corrente());
    return m_scritto.chiave;
}

void frmEditModelliPrimanota::RecordConfermato() { m_modello.Applica(Contesto::Corrente(), m_scritto); }

int frmEditModelliPrimanota::GestisciErroriParticolari(int numero, const QString&)
{
    if (numero != db::ErrChiaveDuplicata)
        return 1;
    modMessaggi::Messaggio(ModelloContabile::TestoDescrizioneDuplicata());
    return 2;
}

bool frmEditModelliPrimanota::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == cmbIva && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    return ModificaTabella::eventFilter(oggetto, evento);
}

frmEditModelliPrimanota::~frmEditModelliPrimanota()
{
    // The grid's model reads the window's rows: both go before the rows do.
    delete grdModelli;
    delete m_righe;
}
