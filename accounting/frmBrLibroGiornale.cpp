#include "accounting/frmBrLibroGiornale.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "accounting/ArticoloSenzaIVA.h"
#include "accounting/SaldiChiusi.h"
#include "accounting/ValoriDb.h"
#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modImporti.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modArchivi.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"
#include "platform/ui/ModelloPaginato.h"

REGISTRA_FINESTRA(frmBrLibroGiornale)

namespace {

QString ContoConDescrizione(const QString& conto)
{
    if (conto.toUpper() == QLatin1String("DIVERSI"))
        return conto;
    return conto + QStringLiteral(" - ") + modConti::DescrizioneConto(Contesto::Corrente().Db(), conto);
}

}  // namespace

frmBrLibroGiornale::frmBrLibroGiornale(QWidget* genitore)
    : ElencoPaginato(genitore, "frmBrLibroGiornale", QStringLiteral("Seleziona articolo contabile"),
                     QStringLiteral("SelezioneArticoloContabile.htm"))
{
    m_moneta = DatiSessione.MonetaEsercizio == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("E");

    txtSelezionaData = new DateGiornoMeseUD(this);
    txtSelezionaData->setObjectName(QStringLiteral("txtSelezionaData"));
    txtImporto = new QLineEdit(this);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    txtImporto->setAlignment(Qt::AlignRight);
    Controlli::LarghezzaPer(txtImporto, QStringLiteral("-999.999.999.999,99"));
    filtrocasella::Applica(txtImporto, [this](char16_t c, modTastiera::StatoCasella& s) { return modTastiera::ImportoKeyPress(c, s, m_moneta); });
    txtImporto->installEventFilter(this);
    chkSoloSenzaIVA = new QCheckBox(QStringLiteral("Solo registrazioni senza I.V.A."), this);
    chkSoloSenzaIVA->setObjectName(QStringLiteral("chkSoloSenzaIVA"));
    cmdSeleziona = Controlli::Pulsante(this, "cmdSeleziona", QStringLiteral("Sele&ziona"));

    auto* filtri = new QHBoxLayout;
    filtri->addWidget(Controlli::Etichetta(this, QStringLiteral("Data"), txtSelezionaData));
    filtri->addWidget(txtSelezionaData);
    filtri->addWidget(Controlli::Etichetta(this, QStringLiteral("Importo"), txtImporto));
    filtri->addWidget(txtImporto);
    filtri->addWidget(chkSoloSenzaIVA);
    filtri->addStretch(1);
    filtri->addWidget(cmdSeleziona);
    Sopra()->addLayout(filtri);

    txtDescrizione = new QPlainTextEdit(this);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtDescrizione->setReadOnly(true);
    txtDescrizione->setTabChangesFocus(true);
    txtDescrizione->setFixedHeight(txtDescrizione->fontMetrics().lineSpacing() * 3 + 12);
    Sotto()->addWidget(txtDescrizione);
    setTabOrder(txtSelezionaData, txtImporto);
    setTabOrder(txtImporto, chkSoloSenzaIVA);
    setTabOrder(chkSoloSenzaIVA, cmdSeleziona);
    setTabOrder(cmdSeleziona, DBGrid1);

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmBrLibroGiornale::cmdSeleziona_Click);
    connect(chkSoloSenzaIVA, &QCheckBox::clicked, this, &frmBrLibroGiornale::cmdSeleziona_Click);
    connect(txtSelezionaData, &DateGiornoUD::Change, this, [this] { cmdSeleziona->setDefault(true); });
    // While the date has the focus its own keys stay its own.
    txtSelezionaData->txtData()->installEventFilter(this);

    // The free width goes to the hidden description: dates, accounts and amounts keep their
    // values' width.
    ImpostaModello(rsTutto(), {ColPrimanota, ColDescrizione}, ColDescrizione);
    Fuoco();
}

std::unique_ptr<ModelloPaginato> frmBrLibroGiornale::Elenco(const elenchi::Filtro& filtro)
{
    const QString moneta = m_moneta;
    const auto data = [](const QVariant& v) { return modDate::DataInTesto(contabilita::DataDaDb(v)); };
    const auto importo = [moneta](const QVariant& v) { return modTesto::FormattaImporto(Importo::DaDb(v), moneta); };
    const QList<ModelloPaginato::Colonna> colonne = {
        {QStringLiteral("Data"), QStringLiteral("DataArticolo"), data},
        {QStringLiteral("Conto Dare"), QStringLiteral("ContoDare"), {}},
        {QStringLiteral("Conto Avere"), QStringLiteral("ContoAvere"), {}},
        {QStringLiteral("Importo"), moneta == QLatin1String("L") ? QStringLiteral("Importo") : QStringLiteral("ImportoEuro"), importo,
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("idPrimanota"), QStringLiteral("idPrimanota"), {}},
        {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}},
    };
    return std::make_unique<ModelloPaginato>(Contesto::Corrente().Db(), QStringLiteral("GiornaleTestata"),
                                             QStringList{QStringLiteral("DataArticolo"), QStringLiteral("idTestata")}, colonne,
                                             filtro.condizione, filtro.valori, 100, nullptr, ModelloPaginato::Verso::Decrescente);
}

std::unique_ptr<ModelloPaginato> frmBrLibroGiornale::rsTutto()
{
    return Elenco(elenchi::FiltroArticoli(Contesto::Corrente(), chkSoloSenzaIVA->isChecked()));
}

void frmBrLibroGiornale::cmdSeleziona_Click()
{
    const QString data = txtSelezionaData->Text();
    const elenchi::Filtro filtro = elenchi::FiltroArticoli(Contesto::Corrente(), data, txtImporto->text(), chkSoloSenzaIVA->isChecked());
    if (!filtro.errore.isEmpty()) {
        modMessaggi::Messaggio(filtro.errore);
        if (filtro.campo == QLatin1String("importo"))
            txtImporto->setFocus();
        else
            txtSelezionaData->txtData()->setFocus();
        return;
    }
    {
        Clessidra clessidra(this);
        std::unique_ptr<ModelloPaginato> nuovo = Elenco(filtro);
        const bool filtrato = !modTesto::StringaVuota(data) || !modTesto::StringaVuota(txtImporto->text());
        if (filtrato && nuovo->rowCount() == 0) {
            modMessaggi::Messaggio(QStringLiteral("Non è stata trovata nessuna registrazione"));
            txtSelezionaData->txtData()->setFocus();
            return;
        }
        ImpostaModello(std::move(nuovo), {ColPrimanota, ColDescrizione}, ColDescrizione);
    }
    cmdVar->setDefault(true);
    Fuoco();
}

std::optional<qint32> frmBrLibroGiornale::IdCorrente() const
{
    const QVariantList k = ChiaveCorrente();
    return k.size() == 2 ? std::optional<qint32>(k.at(1).toInt()) : std::nullopt;
}

QVariant frmBrLibroGiornale::Aspetto(int riga, int, int ruolo) const
{
    if (ruolo == Qt::ForegroundRole && !Valore(riga, ColPrimanota).toString().isEmpty())
        return palette().color(QPalette::Disabled, QPalette::Text);
    return {};
}

void frmBrLibroGiornale::RigaCambiata()
{
    ElencoPaginato::RigaCambiata();
    const int riga = RigaCorrente();
    const bool senzaIVA = riga >= 0 && Valore(riga, ColPrimanota).toString().isEmpty();
    cmdDel->setEnabled(senzaIVA);
    if (riga < 0) {
        txtDescrizione->clear();
        return;
    }
    txtDescrizione->setPlainText(ContoConDescrizione(Valore(riga, ColDare).toString()) + QStringLiteral("\n")
                                 + ContoConDescrizione(Valore(riga, ColAvere).toString()) + QStringLiteral("\n")
                                 + Valore(riga, ColDescrizione).toString());
}

void frmBrLibroGiornale::cmdIns_Click() { Aggiungi(QStringLiteral("frmEditLibroGiornale")); }

void frmBrLibroGiornale::cmdVar_Click() { Modifica(QStringLiteral("frmEditLibroGiornale")); }

void frmBrLibroGiornale::cmdDel_Click()
{
    const auto id = IdCorrente();
    if (!id || !Valore(RigaCorrente(), ColPrimanota).toString().isEmpty() || !PermessoRegistrazioni(4))
        return;
    const QVariantList chiave = ChiaveCorrente();
    const QDate data = QDate::fromString(chiave.at(0).toString().left(10), Qt::ISODate);
    if (!modMessaggi::ChiediConfermaNo(elenchi::DomandaEliminaArticolo(Contesto::Corrente(), data)))
        return;
    DomandeUtente domande;
    if (!saldichiusi::ConfermaEliminaArticolo(Contesto::Corrente().Db(), domande, *id))
        return;
    EliminaCorrente([](modErroriCondivisione::Scrittura& s, qint32 id) { ArticoloSenzaIVA::Elimina(s, id); },
                    QStringLiteral("Impossibile eliminare questo articolo: è utilizzato in altri archivi"));
    Fuoco();
}

bool frmBrLibroGiornale::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtImporto && evento->type() == QEvent::FocusOut) {
        if (const auto v = Importo::DaTesto(txtImporto->text()))
            txtImporto->setText(modImporti::FormattaImportoNoZero(*v, m_moneta));
    }
    // Ins and Del act on the list also from the amount box, not from the date.
    if (oggetto == txtImporto && evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        if ((e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete) && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(e);
            return true;
        }
    }
    return ElencoPaginato::eventFilter(oggetto, evento);
}
