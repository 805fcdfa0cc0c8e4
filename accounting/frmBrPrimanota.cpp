#include "accounting/frmBrPrimanota.h"

#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

#include "accounting/RegistrazioneIVA.h"
#include "accounting/SaldiChiusi.h"
#include "accounting/ValoriDb.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modNumeriDocumento.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modArchivi.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"

REGISTRA_FINESTRA(frmBrPrimanota)

namespace {

constexpr int AreaMovimentiMagazzino = 5;

// The style's pictures, decoded once for the program: making them was a good part of opening
// the list. Never freed, as pictures must not outlive the application.
QIcon Icona(QStyle::StandardPixmap quale)
{
    static auto* icone = new QHash<int, QIcon>;
    auto it = icone->find(quale);
    if (it == icone->end())
        it = icone->insert(quale, QApplication::style()->standardIcon(quale));
    return *it;
}

}  // namespace

frmBrPrimanota::frmBrPrimanota(QWidget* genitore)
    : ElencoPaginato(genitore, "frmBrPrimanota", QStringLiteral("Registrazioni con I.V.A."),
                     QStringLiteral("SelezioneRegistrazioneConIva.htm"))
{
    m_moneta = DatiSessione.MonetaEsercizio == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("E");
    m_pagata = Icona(QStyle::SP_DialogApplyButton);
    m_nonPagata = Icona(QStyle::SP_DialogCancelButton);
    m_senzaScadenze = Icona(QStyle::SP_DialogNoButton);

    Frame1 = new QGroupBox(QStringLiteral("Selezionare"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optTutti = new QRadioButton(QStringLiteral("&Tutti"), Frame1);
    optTutti->setObjectName(QStringLiteral("optTutti"));
    optFornitore = new QRadioButton(QStringLiteral("&Fornitori"), Frame1);
    optFornitore->setObjectName(QStringLiteral("optFornitore"));
    optCliente = new QRadioButton(QStringLiteral("&Clienti"), Frame1);
    optCliente->setObjectName(QStringLiteral("optCliente"));
    auto* opzioni = new QHBoxLayout(Frame1);
    opzioni->addWidget(optTutti);
    opzioni->addWidget(optFornitore);
    opzioni->addWidget(optCliente);
    optTutti->setChecked(true);

    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    TestoMaiuscolo(txtCliente);
    filtrocasella::Applica(txtCliente, [](char16_t c, modTastiera::StatoCasella&) { return modTastiera::BloccaInvio(c); });
    txtCliente->setEnabled(false);
    txtCliente->installEventFilter(this);
    cmdSeleziona = Controlli::Pulsante(this, "cmdSeleziona", QStringLiteral("Sele&ziona"));

    auto* filtri = new QHBoxLayout;
    filtri->addWidget(Frame1);
    filtri->addWidget(txtCliente, 1);
    filtri->addWidget(cmdSeleziona);
    Sopra()->addLayout(filtri);
    setTabOrder(optCliente, txtCliente);
    setTabOrder(txtCliente, cmdSeleziona);
    setTabOrder(cmdSeleziona, DBGrid1);

    connect(optTutti, &QRadioButton::clicked, this, &frmBrPrimanota::Opzione);
    connect(optFornitore, &QRadioButton::clicked, this, &frmBrPrimanota::Opzione);
    connect(optCliente, &QRadioButton::clicked, this, &frmBrPrimanota::Opzione);
    connect(cmdSeleziona, &QPushButton::clicked, this, &frmBrPrimanota::cmdSeleziona_Click);
    connect(txtCliente, &QLineEdit::textEdited, this, [this] {
        m_idCliFor.reset();
        cmdSeleziona->setDefault(true);
    });

    ImpostaModello(rsTutto(), {ColTipo, ColNota, ColCreatoDa, ColStatoSaldo});
    Fuoco();
}

std::unique_ptr<ModelloPaginato> frmBrPrimanota::Elenco(const elenchi::Filtro& filtro)
{
    const QString moneta = m_moneta;
    const auto data = [](const QVariant& v) { return modDate::DataInTesto(contabilita::DataDaDb(v)); };
    const auto importo = [moneta](const QVariant& v) { return modTesto::FormattaImporto(Importo::DaDb(v), moneta); };
    const auto nessuno = [](const QVariant&) { return QString(); };
    const QList<ModelloPaginato::Colonna> colonne = {
        {QStringLiteral("N."), QStringLiteral("NDocumento"), {}},
        {QStringLiteral("Registrazione"), QStringLiteral("DataRegistrazione"), data},
        {QStringLiteral("Importo"), QStringLiteral("ImportoNellAnno"), importo, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Saldato"), QStringLiteral("Saldato"), nessuno},
        {QStringLiteral("Nominativo"), QStringLiteral("NomeAbituale"), {}},
        {QStringLiteral("TipoIVA"), QStringLiteral("TipoIVA"), {}},
        {QStringLiteral("NotaAccredito"), QStringLiteral("NotaAccredito"), {}},
        {QStringLiteral("CreatoDa"), QStringLiteral("CreatoDa"), {}},
        {QStringLiteral("Saldato"), QStringLiteral("Saldato"), {}},
    };
    Contesto& ctx = Contesto::Corrente();
    return std::make_unique<ModelloPaginato>(ctx.Db(), elenchi::SorgenteRegistrazioni(ctx),
                                             QStringList{QStringLiteral("DataRegistrazione"), QStringLiteral("idPrimanota")}, colonne,
                                             filtro.condizione, filtro.valori, 100, nullptr, ModelloPaginato::Verso::Decrescente);
}

std::unique_ptr<ModelloPaginato> frmBrPrimanota::rsTutto()
{
    return Elenco(elenchi::FiltroRegistrazioni(Contesto::Corrente(), std::nullopt, QString()));
}

void frmBrPrimanota::Opzione()
{
    txtCliente->clear();
    m_idCliFor.reset();
    txtCliente->setEnabled(!optTutti->isChecked());
    cmdSeleziona_Click();
}

void frmBrPrimanota::CercaParte()
{
    if (modTesto::StringaVuota(txtCliente->text()))
        return;
    // Leaving the box for "Chiudi" closes the window without opening the chooser.
    if (QApplication::focusWidget() == cmdChiudi)
        return;
    const modScelte::CliForScelto scelto = optCliente->isChecked() ? modScelte::ScegliCliente(txtCliente->text(), false)
                                                                   : modScelte::ScegliFornitore(txtCliente->text(), false);
    if (scelto) {
        txtCliente->setText(scelto->nomeAbituale);
        m_idCliFor = scelto->idCliFor;
    } else {
        m_idCliFor.reset();
        txtCliente->setFocus();
    }
}

void frmBrPrimanota::cmdSeleziona_Click()
{
    // Leaving the box looks its text up: a lookup cancelled there does not run again here.
    const bool lasciata = QApplication::focusWidget() == txtCliente;
    cmdSeleziona->setFocus();
    const bool conParte = !modTesto::StringaVuota(txtCliente->text());
    if (conParte && !m_idCliFor && !lasciata)
        CercaParte();
    if (conParte && !m_idCliFor) {
        txtCliente->setFocus();
        return;
    }
    {
        Clessidra clessidra(this);
        const QString tipo = optTutti->isChecked() ? QString() : (optCliente->isChecked() ? QStringLiteral("V") : QStringLiteral("A"));
        if (!conParte && tipo.isEmpty()) {
            ImpostaModello(rsTutto(), {ColTipo, ColNota, ColCreatoDa, ColStatoSaldo});
        } else {
            std::unique_ptr<ModelloPaginato> nuovo =
                Elenco(elenchi::FiltroRegistrazioni(Contesto::Corrente(), conParte ? m_idCliFor : std::nullopt, tipo));
            if (nuovo->rowCount() == 0) {
                modMessaggi::Messaggio(QStringLiteral("Non è stato trovata nessuna registrazione"));
                txtCliente->setFocus();
                return;
            }
            ImpostaModello(std::move(nuovo), {ColTipo, ColNota, ColCreatoDa, ColStatoSaldo});
        }
    }
    cmdVar->setDefault(true);
    Fuoco();
}

QVariant frmBrPrimanota::Aspetto(int riga, int colonna, int ruolo) const
{
    if (ruolo == Qt::ForegroundRole) {
        const QString tipo = Valore(riga, ColTipo).toString();
        const QString nota = Valore(riga, ColNota).toString();
        if ((tipo == QLatin1String("V") && nota == QLatin1String("S")) || (tipo == QLatin1String("A") && nota == QLatin1String("N")))
            return QColor(Qt::red);
        return {};
    }
    if (ruolo == Qt::DecorationRole && colonna == ColSaldato) {
        const QString saldato = Valore(riga, ColStatoSaldo).toString();
        return saldato == QLatin1String("S") ? m_pagata : saldato == QLatin1String("N") ? m_nonPagata : m_senzaScadenze;
    }
    return {};
}

void frmBrPrimanota::RigaCambiata()
{
    ElencoPaginato::RigaCambiata();
    const int riga = RigaCorrente();
    // Registrations made by invoices go with their documents.
    cmdDel->setEnabled(riga >= 0 && Valore(riga, ColCreatoDa).toString() == QLatin1String("P_"));
}

void frmBrPrimanota::cmdIns_Click() { Aggiungi(QStringLiteral("frmEditPrimanota")); }

void frmBrPrimanota::cmdVar_Click() { Modifica(QStringLiteral("frmEditPrimanota")); }

void frmBrPrimanota::cmdDel_Click()
{
    const int riga = RigaCorrente();
    const QVariantList chiave = ChiaveCorrente();
    if (riga < 0 || chiave.size() != 2 || Valore(riga, ColCreatoDa).toString() != QLatin1String("P_") || !PermessoRegistrazioni(4))
        return;
    const QDate data = contabilita::DataDaDb(chiave.at(0));
    const QString domanda = RegistrazioneIVA::DomandaElimina(Contesto::Corrente(), chiave.at(1).toInt(), data, Valore(riga, ColTipo).toString());
    if (!modMessaggi::ChiediConfermaNo(domanda))
        return;
    DomandeUtente domande;
    if (!saldichiusi::ConfermaEliminaRegistrazione(Contesto::Corrente().Db(), domande, chiave.at(1).toInt()))
        return;
    // A reverse-charge purchase takes its sale with it: the list is read again without it.
    const bool conVendita = RegistrazioneIVA::VenditaDellAcquisto(Contesto::Corrente().Db(), chiave.at(1).toInt()).has_value();
    EliminaCorrente([](modErroriCondivisione::Scrittura& s, qint32 id) { RegistrazioneIVA::Elimina(s, id); },
                    QStringLiteral("Impossibile eliminare questa registrazione."));
    if (conVendita)
        Rileggi(ChiaveCorrente());
    Fuoco();
}

void frmBrPrimanota::CaricoMagazzino()
{
    // The stock-load window writes stock movements: its own register's right first.
    if (!permessi::VerificaPermesso(Contesto::Corrente(), AreaMovimentiMagazzino, 2))
        return;
    modNumeriDocumento::SalvaRipristinaValori(Contesto::Corrente().UltimoDocumentoAcquisto, false);
    StackParametri::Push(QStringLiteral("C"));
    StackParametri::Push(QString());
    if (!RegistroFinestre::ApriComando(QStringLiteral("frmCarScar"), QVariant(), this)) {
        StackParametri::Pop();
        StackParametri::Pop();
    }
}

void frmBrPrimanota::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_M && e->modifiers() == Qt::ControlModifier) {
        CaricoMagazzino();
        return;
    }
    ElencoPaginato::keyPressEvent(e);
}

bool frmBrPrimanota::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtCliente) {
        if (evento->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(txtCliente, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (evento->type() == QEvent::FocusOut && !m_idCliFor)
            CercaParte();
        return false;
    }
    if (oggetto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (e->key() == Qt::Key_M && e->modifiers() == Qt::ControlModifier) {
            CaricoMagazzino();
            return true;
        }
    }
    return ElencoPaginato::eventFilter(oggetto, evento);
}
