#include "masterdata/frmEditAgenti.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/RecordCondivisi.h"
#include "core/StackParametri.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "masterdata/frmBrAgenti.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

namespace {

QLabel* Etichetta(QWidget* finestra, const QString& nome, const QString& testo, QWidget* amico)
{
    QLabel* l = Controlli::Etichetta(finestra, testo, amico);
    l->setObjectName(nome);
    return l;
}

void FiltroPercentuale(QLineEdit* casella)
{
    filtrocasella::Applica(casella, [](char16_t tasto, modTastiera::StatoCasella& c) { return modTastiera::NDecKeyPress(tasto, c, 6, 2); });
}

}  // namespace

frmEditAgenti::frmEditAgenti(frmBrAgenti& elenco) : ModificaTabella(&elenco, QStringLiteral("frmEditAgenti"), QStringLiteral("InsVarAgenti.htm"))
{
    rsAna = &elenco.Data1().Recordset();

    txtCliente = NuovaCasella("txtCliente");
    TestoMaiuscolo(txtCliente);
    txtCliente->installEventFilter(this);
    cmdVariaCliente = Controlli::Pulsante(this, "cmdVariaCliente", QStringLiteral("..."));
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Nominativo"), this));
    riga->addWidget(txtCliente, 1);
    riga->addWidget(cmdVariaCliente);
    Corpo()->addLayout(riga);

    auto* metodo = new QGroupBox(QStringLiteral("Metodo di calcolo della provvigione"), this);
    metodo->setObjectName(QStringLiteral("frMetodo"));
    optProvvFissa = new QRadioButton(QStringLiteral("Provvigione fissa"), metodo);
    optProvvSconto = new QRadioButton(QStringLiteral("Provvigione variabile con lo sconto applicato in fattura"), metodo);
    optProvvMagazzino = new QRadioButton(QStringLiteral("Provvigione specificata negli articoli di magazzino"), metodo);
    optProvvFissa->setObjectName(QStringLiteral("optProvvFissa"));
    optProvvSconto->setObjectName(QStringLiteral("optProvvSconto"));
    optProvvMagazzino->setObjectName(QStringLiteral("optProvvMagazzino"));
    auto* lm = new QVBoxLayout(metodo);
    for (QRadioButton* o : {optProvvFissa, optProvvSconto, optProvvMagazzino}) {
        lm->addWidget(o);
        Segui(o);
        connect(o, &QRadioButton::toggled, this, &frmEditAgenti::MostraMetodo);
    }
    Corpo()->addWidget(metodo);

    txtProvvFissa = NuovaCasella("txtProvvFissa");
    FiltroPercentuale(txtProvvFissa);
    lblProvvFissa = Etichetta(this, QStringLiteral("lblProvvFissa"), QStringLiteral("Provvigione fissa da utilizzare"), txtProvvFissa);
    auto* fissa = new QHBoxLayout;
    fissa->addWidget(lblProvvFissa);
    fissa->addWidget(txtProvvFissa);
    fissa->addStretch();
    Corpo()->addLayout(fissa);

    auto* fasce = new QGridLayout;
    for (int i = 0; i < modAgenti::NumeroFasce; ++i) {
        const QByteArray n = QByteArray::number(i);
        txtFasciaFin[i] = NuovaCasella(QByteArray("txtFasciaFin" + n).constData());
        txtFasciaProvv[i] = NuovaCasella(QByteArray("txtFasciaProvv" + n).constData());
        FiltroPercentuale(txtFasciaFin[i]);
        FiltroPercentuale(txtFasciaProvv[i]);
        auto* fin = Etichetta(this, QStringLiteral("lblFasciaFin%1").arg(i), QStringLiteral("Per sconti fino a"), txtFasciaFin[i]);
        auto* provv = Etichetta(this, QStringLiteral("lblFasciaProvv%1").arg(i), QStringLiteral("usa questa provvigione:"),
                                           txtFasciaProvv[i]);
        fasce->addWidget(fin, i, 0);
        fasce->addWidget(txtFasciaFin[i], i, 1);
        fasce->addWidget(provv, i, 2);
        fasce->addWidget(txtFasciaProvv[i], i, 3);
        m_rigaFascia[i] = {fin, txtFasciaFin[i], provv, txtFasciaProvv[i]};
    }
    Corpo()->addLayout(fasce);

    connect(cmdVariaCliente, &QPushButton::clicked, this, &frmEditAgenti::cmdVariaCliente_Click);
    MostraMetodo();
    Carica(QStringLiteral("Aggiunta agenti"), QStringLiteral("Modifica agenti"));
    // An agent's party never changes.
    txtCliente->setEnabled(Aggiunta());
}

QString frmEditAgenti::Metodo() const
{
    if (optProvvFissa->isChecked())
        return QStringLiteral("F");
    if (optProvvSconto->isChecked())
        return QStringLiteral("S");
    if (optProvvMagazzino->isChecked())
        return QStringLiteral("A");
    return QString();
}

void frmEditAgenti::MostraMetodo()
{
    const bool fissa = optProvvFissa->isChecked();
    lblProvvFissa->setVisible(fissa);
    txtProvvFissa->setVisible(fissa);
    for (const QList<QWidget*>& r : m_rigaFascia)
        for (QWidget* w : r)
            w->setVisible(optProvvSconto->isChecked());
}

void frmEditAgenti::SvuotaControls()
{
    txtCliente->clear();
    m_idCliFor = -1;
    optProvvFissa->setChecked(true);
    txtProvvFissa->clear();
    for (int i = 0; i < modAgenti::NumeroFasce; ++i) {
        txtFasciaFin[i]->clear();
        txtFasciaProvv[i]->clear();
    }
}

void frmEditAgenti::DaRecordAControls()
{
    m_idCliFor = rsAna->Campo(QStringLiteral("idCliFor")).toInt();
    txtCliente->setText(modLetture::NomeCliFor(m_idCliFor));
    const QString tipo = rsAna->Campo(QStringLiteral("TipoProvvigione")).toString();
    optProvvFissa->setChecked(tipo == QLatin1String("F"));
    optProvvSconto->setChecked(tipo == QLatin1String("S"));
    optProvvMagazzino->setChecked(tipo == QLatin1String("A"));
    txtProvvFissa->setText(modAgenti::TestoPercentuale(rsAna->Campo(QStringLiteral("ProvvFissa"))));
    for (int i = 0; i < modAgenti::NumeroFasce; ++i) {
        txtFasciaFin[i]->setText(modAgenti::TestoPercentuale(rsAna->Campo(QStringLiteral("Fascia%1Fin").arg(i + 1))));
        txtFasciaProvv[i]->setText(modAgenti::TestoPercentuale(rsAna->Campo(QStringLiteral("Fascia%1Provv").arg(i + 1))));
    }
    RicordaValoriLetti();
}

bool frmEditAgenti::RecordValidated()
{
    modAgenti::DatiAgente d;
    d.nominativoScelto = m_idCliFor >= 0 && !txtCliente->text().isEmpty();
    d.TipoProvvigione = Metodo();
    d.ProvvFissa = txtProvvFissa->text();
    for (int i = 0; i < modAgenti::NumeroFasce; ++i) {
        d.FasciaFin[i] = txtFasciaFin[i]->text();
        d.FasciaProvv[i] = txtFasciaProvv[i]->text();
    }
    const modAgenti::Esito e = modAgenti::Valida(d);
    if (e.messaggio.isEmpty())
        return true;
    modMessaggi::Messaggio(e.messaggio);
    if (auto* w = findChild<QWidget*>(e.fuoco))
        w->setFocus();
    return false;
}

void frmEditAgenti::DaControlsARecord()
{
    if (Aggiunta())
        rsAna->Imposta(QStringLiteral("idCliFor"), m_idCliFor);
    rsAna->Imposta(QStringLiteral("TipoProvvigione"), Metodo());
    rsAna->Imposta(QStringLiteral("ProvvFissa"), modAgenti::ValorePercentuale(txtProvvFissa->text()));
    // Every band is written, whatever the method.
    for (int i = 0; i < modAgenti::NumeroFasce; ++i) {
        rsAna->Imposta(QStringLiteral("Fascia%1Fin").arg(i + 1), modAgenti::ValorePercentuale(txtFasciaFin[i]->text()));
        rsAna->Imposta(QStringLiteral("Fascia%1Provv").arg(i + 1), modAgenti::ValorePercentuale(txtFasciaProvv[i]->text()));
    }
}

int frmEditAgenti::GestisciErroriParticolari(int numero, const QString&)
{
    if (numero != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(modAgenti::TestoGiaAgente());
    return modErroriCondivisione::Abbandonato;
}

bool frmEditAgenti::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtCliente) {
        if (evento->type() == QEvent::FocusIn)
            m_testoAllIngresso = txtCliente->text();
        else if (evento->type() == QEvent::FocusOut && QApplication::focusWidget() != cmdAbort)
            txtCliente_LostFocus();
    }
    return ModificaTabella::eventFilter(oggetto, evento);
}

void frmEditAgenti::txtCliente_LostFocus()
{
    if (!Aggiunta() || txtCliente->text().isEmpty())
        return;
    if (txtCliente->text() == m_testoAllIngresso && !m_ricercaFallita)
        return;
    if (const modScelte::CliForScelto scelto = modScelte::ScegliFornitore(txtCliente->text(), true)) {
        m_ricercaFallita = false;
        m_idCliFor = scelto->IdClifor.toInt();
        txtCliente->setText(scelto->nomeAbituale);
        m_testoAllIngresso = txtCliente->text();
    } else {
        m_ricercaFallita = true;
        m_idCliFor = -1;
        txtCliente->setFocus();
    }
}

void frmEditAgenti::cmdVariaCliente_Click()
{
    if (m_idCliFor < 0 || !modUtenti::VerificaPermesso(Contesto::Corrente(), 2, 3))
        return;
    StackParametri::Push(m_idCliFor);
    StackParametri::Push(QStringLiteral("F"));
    StackParametri::Push(int(modArchivi::AzModificaEsterna));
    if (RegistroFinestre::Apri(QStringLiteral("frmEditCliFor"), this) >= 0) {
        txtCliente->setText(StackParametri::Pop().toString());
    } else {
        for (int i = 0; i < 3; ++i)
            StackParametri::Pop();
    }
}
