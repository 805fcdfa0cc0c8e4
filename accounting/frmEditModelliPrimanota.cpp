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
    : FinestraRecord(genitore, QStringLiteral("frmEditModelliPrimanota"), AzioneDallaPila(), ModelloContabile())
{
    m_tipo = StackParametri::Pop().toString();
    if (!qobject_cast<frmBrModelliPrimanota*>(genitore) || (m_tipo != QLatin1String("I") && m_tipo != QLatin1String("N"))
        || (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica))
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    setWindowTitle(Aggiunta() ? QStringLiteral("Aggiunta modelli contabili") : QStringLiteral("Modifica modelli contabili"));
    Costruisci();
    Svuota();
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

    m_righe = new griglie::ModelloModelli(m_record.Righe, this);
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
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testa);
    tutto->addWidget(grdModelli, 1);
    tutto->addLayout(RigaPulsanti());

    const bool conIva = m_tipo == QLatin1String("I");
    for (QWidget* w : {static_cast<QWidget*>(frIVA), static_cast<QWidget*>(lblIVA), static_cast<QWidget*>(cmbIva),
                       static_cast<QWidget*>(chkScadenze), static_cast<QWidget*>(chkNotaAccredito)})
        w->setVisible(conIva);
    frIVARif->setVisible(!conIva);
    modFinestre::ImpostaArgomentoGuida(this, Guida(m_tipo));

    m_legami.Testo(txtDescr, &ModelloContabile::Descrizione, QStringLiteral("Descrizione"));
    SeguiLegami();
    const auto cambiato = [this] {
        if (!m_caricamento)
            DatiModificati = true;
    };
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
    FinestraRecord::Mostra();
    const ModelloContabile& m = m_record;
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
}

Esiti frmEditModelliPrimanota::Prendi()
{
    const Esiti presi = FinestraRecord::Prendi();
    ModelloContabile& m = m_record;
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
    return presi;
}

Esiti frmEditModelliPrimanota::Controlla(Domande& domande)
{
    const Esiti e = FinestraRecord::Controlla(domande);
    m_righe->Aggiorna();  // the rows without an account at the end are gone
    return e;
}

QWidget* frmEditModelliPrimanota::ControlloDi(const QString& campo)
{
    if (campo == QLatin1String("Righe"))
        return grdModelli;
    return FinestraRecord::ControlloDi(campo);
}

void frmEditModelliPrimanota::ConfermaDigitazione() { grdModelli->ConfermaModifica(); }

int frmEditModelliPrimanota::ErroreParticolare(const db::ErroreDb& e)
{
    if (e.numero() != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(ModelloContabile::TestoDescrizioneDuplicata());
    return modErroriCondivisione::Abbandonato;
}

bool frmEditModelliPrimanota::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == cmbIva && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    return FinestraRecord::eventFilter(oggetto, evento);
}

frmEditModelliPrimanota::~frmEditModelliPrimanota()
{
    // The grid's model reads the window's rows: both go before the rows do.
    delete grdModelli;
    delete m_righe;
}
