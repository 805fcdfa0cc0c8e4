#include "core/frmEditEsercizi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modDate.h"
#include "core/modEsercizi.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modTesto.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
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

frmEditEsercizi::frmEditEsercizi(QWidget* genitore, db::Recordset& righe) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEditEsercizi"));
    CurAz = StackParametri::Pop().toInt();
    m_tipo = StackParametri::Pop().toString();
    modEsercizi::Tabella(m_tipo);  // any other kind is an internal error
    AggiuntiRecords = false;
    rsAna = &righe;

    const auto casella = [this](const char* nome) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        connect(t, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });
        return t;
    };
    txtAnno = casella("txtAnno");
    txtAnno->setMaxLength(9);  // any year code fits the 32-bit column
    filtrocasella::Applica(txtAnno, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    // Pasted text passes the key filter: other characters would save the code as 0.
    txtAnno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtAnno));
    txtDataIni = casella("txtDataIni");
    txtDataFin = casella("txtDataFin");
    auto* campi = new QGridLayout;
    const auto riga = [this, campi](int r, const QString& testo, QLineEdit* t) {
        campi->addWidget(Controlli::Etichetta(this, testo, t), r, 0);
        campi->addWidget(t, r, 1);
    };
    riga(0, QStringLiteral("Codice"), txtAnno);
    riga(1, QStringLiteral("Data iniziale"), txtDataIni);
    riga(2, QStringLiteral("Data finale"), txtDataFin);
    campi->setRowStretch(3, 1);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdPrec = Controlli::Pulsante(this, "cmdPrec", QStringLiteral("&Prec."));
    cmdSucc = Controlli::Pulsante(this, "cmdSucc", QStringLiteral("&Succ."));
    cmdUtilizziF24 = Controlli::Pulsante(this, "cmdUtilizziF24", QStringLiteral("&Utilizzi su F24"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* pulsanti = Controlli::ColonnaPulsanti({cmdOK, cmdAnnulla, cmdPrec, cmdSucc, cmdUtilizziF24, cmdAiuto});
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(campi, 1);
    principale->addLayout(pulsanti);
    resize(380, 200);

    connect(cmdOK, &QPushButton::clicked, this, &frmEditEsercizi::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrec, &QPushButton::clicked, this, [this] { cmdPrec_Click(); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });
    connect(cmdUtilizziF24, &QPushButton::clicked, this, &frmEditEsercizi::cmdUtilizziF24_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("InsVarEsercizi.htm"));

    const QString oggetto = m_tipo == u"C" ? QStringLiteral("esercizi contabili") : QStringLiteral("esercizi I.V.A.");
    if (Aggiunta()) {
        setWindowTitle(QStringLiteral("Aggiunta ") + oggetto);
        cmdPrec->hide();
        cmdSucc->hide();
        SvuotaControls();
    } else {
        setWindowTitle(QStringLiteral("Modifica ") + oggetto);
        DaRecordAControls();
    }
    // The F24 uses belong to a stored VAT year.
    cmdUtilizziF24->setVisible(m_tipo == u"I" && !Aggiunta());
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

void frmEditEsercizi::keyPressEvent(QKeyEvent* evento)
{
    if (!modArchivi::TastiPagina(*this, evento))
        QDialog::keyPressEvent(evento);
}
