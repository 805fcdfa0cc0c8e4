#include "core/frmEditEsercizi.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modEsercizi.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

using namespace modMessaggi;

namespace {

const QString FinestraUtilizzi = QStringLiteral("frmUtilizziIVAF24");

QDate DataDaIso(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

QVariant DataPerDb(const QString& testo)
{
    if (!modDate::DataValida(testo))
        return QVariant();
    return modDate::ConvertiData(testo)->toString(Qt::ISODate);
}

}  // namespace

frmEditEsercizi::frmEditEsercizi(QWidget* genitore, db::Recordset& righe)
    : ModificaTabella(genitore, QStringLiteral("frmEditEsercizi"), QStringLiteral("InsVarEsercizi.htm"))
{
    m_tipo = StackParametri::Pop().toString();
    modEsercizi::Tabella(m_tipo);  // any other kind is an internal error
    rsAna = &righe;
    cmdAbort->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdHelp->setObjectName(QStringLiteral("cmdAiuto"));

    txtAnno = NuovaCasella("txtAnno");
    txtAnno->setMaxLength(9);  // any year code fits the 32-bit column
    filtrocasella::Applica(txtAnno, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    // Pasted text passes the key filter: other characters would save the code as 0.
    txtAnno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtAnno));
    txtDataIni = NuovaCasella("txtDataIni");
    txtDataFin = NuovaCasella("txtDataFin");
    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice"), txtAnno);
    campi->addRow(QStringLiteral("Data iniziale"), txtDataIni);
    campi->addRow(QStringLiteral("Data finale"), txtDataFin);
    Corpo()->addLayout(campi);
    cmdUtilizziF24 = NuovoPulsante("cmdUtilizziF24", QStringLiteral("&Utilizzi su F24"));
    connect(cmdUtilizziF24, &QPushButton::clicked, this, &frmEditEsercizi::cmdUtilizziF24_Click);

    // The F24 uses belong to a stored VAT year.
    cmdUtilizziF24->setVisible(m_tipo == u"I" && !Aggiunta());
    const QString oggetto = m_tipo == u"C" ? QStringLiteral("esercizi contabili") : QStringLiteral("esercizi I.V.A.");
    Carica(QStringLiteral("Aggiunta ") + oggetto, QStringLiteral("Modifica ") + oggetto);
}

void frmEditEsercizi::SvuotaControls()
{
    txtAnno->clear();
    txtDataIni->clear();
    txtDataFin->clear();
    DatiModificati = false;
}

void frmEditEsercizi::DaRecordAControls()
{
    txtAnno->setText(modTesto::NullAStringa(rsAna->Campo(QStringLiteral("Anno"))));
    txtDataIni->setText(modDate::DataInTesto(DataDaIso(rsAna->Campo(QStringLiteral("DataIni")))));
    txtDataFin->setText(modDate::DataInTesto(DataDaIso(rsAna->Campo(QStringLiteral("DataFin")))));
    RicordaValoriLetti();
}

bool frmEditEsercizi::RecordValidated()
{
    const auto rifiuta = [](const char* testo, QLineEdit* fuoco) {
        Messaggio(QString::fromUtf8(testo));
        fuoco->setFocus();
        return false;
    };
    if (modTesto::StringaVuota(txtAnno->text()))
        return rifiuta("Codice mancante", txtAnno);
    if (modTesto::StringaVuota(txtDataIni->text()))
        return rifiuta("Data iniziale mancante", txtDataIni);
    if (!modDate::DataValida(txtDataIni->text()))
        return rifiuta("Data iniziale non corretta", txtDataIni);
    if (modTesto::StringaVuota(txtDataFin->text()))
        return rifiuta("Data finale mancante", txtDataFin);
    if (!modDate::DataValida(txtDataFin->text()))
        return rifiuta("Data finale non corretta", txtDataFin);
    const QVariant escluso = Aggiunta() ? QVariant() : rsAna->Campo(QStringLiteral("Anno"));
    const QString errore = modEsercizi::ControllaDateEsercizio(*rsAna->ConnessioneDati(), m_tipo,
                                                               *modDate::ConvertiData(txtDataIni->text()),
                                                               *modDate::ConvertiData(txtDataFin->text()), escluso);
    if (!errore.isEmpty()) {
        Messaggio(errore);
        txtDataIni->setFocus();
        return false;
    }
    return true;
}

void frmEditEsercizi::DaControlsARecord()
{
    rsAna->Imposta(QStringLiteral("Anno"), txtAnno->text().trimmed().toInt());
    rsAna->Imposta(QStringLiteral("DataIni"), DataPerDb(txtDataIni->text()));
    rsAna->Imposta(QStringLiteral("DataFin"), DataPerDb(txtDataFin->text()));
}

int frmEditEsercizi::GestisciErroriParticolari(int numero, const QString&)
{
    if (numero == db::ErrChiaveDuplicata) {
        Messaggio(QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta"));
        txtAnno->setFocus();
        return modErroriCondivisione::Abbandonato;
    }
    if (numero == db::ErrRiferimento) {
        Messaggio(QStringLiteral("Impossibile modificare il codice di questo esercizio: è utilizzato in altri archivi"));
        txtAnno->setFocus();
        return modErroriCondivisione::Abbandonato;
    }
    return modErroriCondivisione::NonGestito;
}

modArchivi::AltreIstruzioni frmEditEsercizi::ControlloSovrapposizione()
{
    m_sovrapposizione.clear();
    return [this](modErroriCondivisione::Scrittura& s) {
        // The row is written: it cannot overlap itself under its new code.
        const QString errore = s.Passo([&] {
            return modEsercizi::ControllaDateEsercizio(s.Connessione(), m_tipo, *modDate::ConvertiData(txtDataIni->text()),
                                                       *modDate::ConvertiData(txtDataFin->text()),
                                                       txtAnno->text().trimmed().toInt());
        });
        if (!errore.isEmpty()) {
            m_sovrapposizione = errore;
            s.Rinuncia();
        }
    };
}

void frmEditEsercizi::MostraSovrapposizione()
{
    if (m_sovrapposizione.isEmpty())
        return;
    Messaggio(m_sovrapposizione);
    m_sovrapposizione.clear();
}

void frmEditEsercizi::cmdOK_Click()
{
    modArchivi::ConfermaRecord(*this, txtAnno, ControlloSovrapposizione());
    MostraSovrapposizione();
}

void frmEditEsercizi::cmdPrec_Click()
{
    modArchivi::RecordPrecedente(*this, ControlloSovrapposizione());
    MostraSovrapposizione();
}

void frmEditEsercizi::cmdSucc_Click()
{
    modArchivi::RecordSuccessivo(*this, ControlloSovrapposizione());
    MostraSovrapposizione();
}

void frmEditEsercizi::cmdUtilizziF24_Click()
{
    if (!RegistroFinestre::Esiste(FinestraUtilizzi)) {
        Notifica(QStringLiteral("Questa funzione non è ancora disponibile in questa versione di Brevix."));
        return;
    }
    // The year as stored, whatever the boxes hold now.
    StackParametri::Push(DataDaIso(rsAna->Campo(QStringLiteral("DataIni"))));
    StackParametri::Push(DataDaIso(rsAna->Campo(QStringLiteral("DataFin"))));
    StackParametri::Push(rsAna->Campo(QStringLiteral("Anno")).toInt());
    RegistroFinestre::Apri(FinestraUtilizzi, this);
}

QWidget* frmEditEsercizi::PrimoControllo() { return txtAnno; }
