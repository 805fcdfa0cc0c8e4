/*
 * Prints a period of the journal book with numbered articles and, on request, records it as
 * definitive. The constructor reads the last definitive date and proposes the period that follows
 * it; cmdOk_Click checks rights, dates and page fields, settles the first number, prints, and only
 * then offers to record. m_ultimaStampa ties these steps together: it drives the proposed dates,
 * the label, the reprint warning and the decision to record. An invalid date there means that no
 * definitive print is known.
 */
#include "accounting/frmStampaLibroGiornale.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/modConti.h"
#include "accounting/modLibroGiornale.h"
#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/Contatori.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/Permessi.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modStampanti.h"
#include "platform/Database.h"
#include "platform/ui/Modale.h"

using namespace modMessaggi;

REGISTRA_FINESTRA(frmStampaLibroGiornale)

namespace {

constexpr int AreaContabilita = 13;

using finestrastampa::Data;

// The leading digits of an answer as a 32-bit number; 0 for anything else.
qint32 ValoreNumerico(const QString& testo)
{
    const QString t = testo.trimmed();
    int n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    // Without leading digits the text to convert is empty, ok stays false and the answer is 0. "12
    // bis" gives 12, "-5" gives 0 because the sign is not a digit, and "3000000000" gives 0
    // because it fits 64 bits but exceeds the 32-bit maximum of 2147483647.
    bool ok = false;
    const qint64 v = t.left(n).toLongLong(&ok);
    return ok && v <= std::numeric_limits<qint32>::max() ? qint32(v) : 0;
}

}  // namespace

frmStampaLibroGiornale::frmStampaLibroGiornale(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaLibroGiornale"));
    setWindowTitle(QStringLiteral("Stampa libro giornale"));

    txtDataIni = new DateGiornoMeseUD(this);
    txtDataIni->setObjectName(QStringLiteral("txtDataIni"));
    txtDataFin = new DateGiornoMeseUD(this);
    txtDataFin->setObjectName(QStringLiteral("txtDataFin"));
    chkModificaProgressivo = new QCheckBox(QStringLiteral("Modifica progressivo"), this);
    chkModificaProgressivo->setObjectName(QStringLiteral("chkModificaProgressivo"));
    chkDefinitiva = new QCheckBox(QStringLiteral("Stampa definitiva"), this);
    chkDefinitiva->setObjectName(QStringLiteral("chkDefinitiva"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, false);
    Frame2 = uscita.Frame2;
    optStampante = uscita.optStampante;
    optVideo = uscita.optVideo;

    txtEsercizio = new QLineEdit(this);
    txtEsercizio->setObjectName(QStringLiteral("txtEsercizio"));
    txtEsercizio->setMaxLength(10);
    Controlli::LarghezzaPer(txtEsercizio, QStringLiteral("9999999999"));
    lblBollati = Controlli::Etichetta(this, QStringLiteral("Pagina iniziale intestazione bollato"), txtEsercizio);
    lblBollati->setObjectName(QStringLiteral("lblBollati"));
    lblSlash = new QLabel(QStringLiteral("/"), this);
    lblSlash->setObjectName(QStringLiteral("lblSlash"));
    // The register header keeps its page number in 16 bits: checked on OK.
    txtNIni = finestrastampa::CasellaNumero(this, "txtNIni", 5);
    lblUltimaStampa = new QLabel(this);
    lblUltimaStampa->setObjectName(QStringLiteral("lblUltimaStampa"));
    lblUltimaStampa->setWordWrap(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data iniziale"), txtDataIni), 0, 0);
    campi->addWidget(txtDataIni, 0, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data finale"), txtDataFin), 1, 0);
    campi->addWidget(txtDataFin, 1, 1);
    campi->addWidget(chkModificaProgressivo, 2, 0, 1, 2);
    campi->addWidget(chkDefinitiva, 3, 0, 1, 2);
    campi->addWidget(Frame2, 4, 0, 1, 2);
    auto* bollato = new QHBoxLayout;
    bollato->addWidget(lblBollati);
    bollato->addWidget(txtEsercizio);
    bollato->addWidget(lblSlash);
    bollato->addWidget(txtNIni);
    bollato->addStretch();
    campi->addLayout(bollato, 5, 0, 1, 2);
    campi->addWidget(lblUltimaStampa, 6, 0, 1, 2);
    campi->setRowStretch(7, 1);

    const finestrastampa::Pulsanti pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaLibroGiornale.htm"));
    cmdOk = pulsanti.cmdOk;
    cmdAbort = pulsanti.cmdAbort;
    cmdHelp = pulsanti.cmdHelp;
    resize(520, 300);

    connect(cmdOk, &QPushButton::clicked, this, &frmStampaLibroGiornale::cmdOk_Click);
    // Both buttons need the connection, since clicked comes only from the button the user pressed
    // and not from the one that was switched off by it.
    connect(optVideo, &QRadioButton::clicked, this, &frmStampaLibroGiornale::AbilitaControlli);
    connect(optStampante, &QRadioButton::clicked, this, &frmStampaLibroGiornale::AbilitaControlli);

    // The accounting menu does not open the firm for its prints.
    AperturaDitta::Apri(genitore);
    // Without a chosen year or an open database, or after a read error, m_ultimaStampa stays
    // invalid and the window behaves as if no definitive print existed.
    if (DatiSessione.AnnoContabile != 0 && modDatabase::DatabaseDitta()) {
        try {
            m_ultimaStampa = modLibroGiornale::UltimaStampaDefinitiva(modDatabase::Db(), DatiSessione.AnnoContabile);
        } catch (const db::ErroreDb& e) {
            Messaggio(e.descrizione());
        }
    }
    MostraUltimaStampa();
    // The proposal starts the day after the last definitive print, so periods follow each other
    // without gaps: after 31/03 it is 01/04, with the end taken from FineMese of that day. With no
    // earlier print it starts at the beginning of the accounting year. Both boxes can still be
    // changed.
    const QDate inizio = m_ultimaStampa.isValid() ? m_ultimaStampa.addDays(1) : DatiSessione.DataIniContabile;
    txtDataIni->SetText(modDate::DataInTesto(inizio));
    txtDataFin->SetText(modDate::FineMese(modDate::DataInTesto(inizio)));
    txtEsercizio->setText(DatiSessione.AnnoContabile ? QString::number(DatiSessione.AnnoContabile) : QString());
    AbilitaControlli();
}

// The label does not follow m_ultimaStampa by itself, so this must be called after each change to
// that date.
void frmStampaLibroGiornale::MostraUltimaStampa()
{
    lblUltimaStampa->setText(m_ultimaStampa.isValid()
                                 ? QStringLiteral("Stampa definitiva effettuata fino al ") + modDate::DataInTesto(m_ultimaStampa)
                                 : QStringLiteral("Questa stampa non è ancora stata effettuata per questo esercizio"));
}

// Keeps the dependent controls in line with the output choice. It is called once by the
// constructor for the first state and then at each click on the two output buttons.
void frmStampaLibroGiornale::AbilitaControlli()
{
    const bool stampante = optStampante->isChecked();
    // Only a printer run can become definitive. Disabling a check box does not clear it, and
    // cmdOk_Click reads isChecked, so the tick has to be removed as well. Going back to the
    // printer enables the box but does not restore the tick.
    if (!stampante)
        chkDefinitiva->setChecked(false);
    chkDefinitiva->setEnabled(stampante);
    // cmdOk_Click computes the same condition to decide whether to check the page fields; if the
    // two differed, the user could be stopped by an error in a box that is not shown.
    const bool pagine = OpzioniProgramma.BollatiNonPreintestati && stampante;
    for (QWidget* w : {static_cast<QWidget*>(lblBollati), static_cast<QWidget*>(txtEsercizio), static_cast<QWidget*>(lblSlash),
                       static_cast<QWidget*>(txtNIni)})
        w->setVisible(pagine);
}

// A cancelled question, an answer without a positive number and a refused confirmation all end in
// 0, which the caller takes as the order to stop. The number is repeated in the confirmation
// because the answer is read leniently: "250 bis" asks whether to start from 250, so a misread
// answer can still be refused.
qint32 frmStampaLibroGiornale::ChiediProgressivo(const QString& domanda)
{
    const std::optional<QString> risposta = Modale::ChiediTesto(domanda);
    const qint32 numero = risposta ? ValoreNumerico(*risposta) : 0;
    if (numero <= 0)
        return 0;
    if (!ChiediConfermaNo(QStringLiteral("Procedo con la stampa, partendo dal numero ") + QString::number(numero) + QLatin1Char('?')))
        return 0;
    return numero;
}

void frmStampaLibroGiornale::cmdOk_Click()
{
    // Every accounting print needs the access right; the definitive one writes.
    if (!permessi::VerificaPermesso(Contesto::Corrente(), AreaContabilita, 1))
        return;
    if (chkDefinitiva->isChecked() && !permessi::VerificaPermesso(Contesto::Corrente(), AreaContabilita, 3))
        return;
    if (!modStampanti::ControllaStampanti() || !modDatabase::DatabaseDitta())
        return;
    if (!modDate::DataValida(txtDataIni->Text()) || !modDate::DataValida(txtDataFin->Text())) {
        Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        return;
    }
    const QDate dal = Data(txtDataIni), al = Data(txtDataFin);
    if (dal > al) {
        Messaggio(QStringLiteral("La data finale è precedente alla data iniziale"));
        return;
    }
    if (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), dal, QStringLiteral("data inizio")))
        || !avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), al, QStringLiteral("data fine"))))
        return;
    const bool stampante = optStampante->isChecked();
    const bool pagine = OpzioniProgramma.BollatiNonPreintestati && stampante;
    if (pagine) {
        for (QLineEdit* casella : {txtEsercizio, txtNIni}) {
            // The page number is cast to qint16 further down, where 32768 would turn into -32768;
            // the box accepts five characters, so 99999 could otherwise get that far. The upper
            // limit applies to txtNIni alone, while an empty text stops either box.
            if (casella->text().trimmed().isEmpty() || (casella == txtNIni && txtNIni->text().toInt() > 32767)) {
                Messaggio(QStringLiteral("Pagina iniziale non corretta"));
                casella->setFocus();
                return;
            }
        }
    }

    db::Connessione& c = modDatabase::Db();
    // Kept in a local so that reading the counter and recording the print use the same year, and
    // so that it can be compared with the session's year at the end.
    const int anno = DatiSessione.AnnoContabile;
    qint32 numero = 0;
    // The number is either typed by the user or taken from the journal counter of the year. The
    // typed one is used as it stands and is not compared with the counter.
    if (chkModificaProgressivo->isChecked()) {
        numero = ChiediProgressivo(QStringLiteral(
            "Si è deciso di impostare manualmente il primo progressivo da utilizzare invece di farlo determinare automaticamente dal "
            "programma: è necessario introdurre il numero del primo progressivo da utilizzare nella stampa. Per procedere è necessario "
            "inserire il numero nella casella e premere OK."));
        if (numero == 0)
            return;
    } else {
        numero = Contatori::ProssimoProgressivoGiornale(c, anno);
    }
    // The chosen start lies before the last definitive date: with a last print of 31/03, starting
    // from 01/03 is a reprint, while starting from 01/04 is not. The counter cannot supply the
    // number of an older article, so the answer given here replaces numero, even one typed just
    // above.
    if (m_ultimaStampa.isValid() && m_ultimaStampa > dal) {
        if (!ChiediConfermaNo(QStringLiteral("Per queste date è già stata effettuata una stampa definitiva: sei sicuro di voler proseguire?")))
            return;
        numero = ChiediProgressivo(QStringLiteral(
            "Si è deciso di ristampare una parte già stampata in modo definitivo: è necessario introdurre il numero del primo progressivo "
            "da utilizzare nella stampa poiché il programma non è in grado di determinarlo automaticamente. Per procedere è necessario "
            "inserire il numero nella casella e premere OK."));
        if (numero == 0)
            return;
    }

    modLibroGiornale::OpzioniLibroGiornale o;
    o.DataIni = dal;
    o.DataFin = al;
    o.PrimoNumero = numero;
    o.Valuta = modLibroGiornale::ValutaEsercizio::DaSessione(DatiSessione);
    // Starts equal to the first number, so if the writer assigns nothing, prossimo - 1 is simply
    // the number before this print.
    qint32 prossimo = numero;
    ProceduraReport::ParametriStampa parametri = ProceduraReport::Elenchi();
    // Two different margins are in play: MargineSuperioreBollati goes to the print itself,
    // MargineSuperiore to the register heading built below.
    parametri.margineSuperiore = OpzioniProgramma.Contabilita.MargineSuperioreBollati;
    parametri.barraFinale = true;
    parametri.intestazioneBollato = pagine;
    // Declared outside the if because parametri keeps its address and Esegui reads it later;
    // inside the block the pointer would outlive the object.
    modStampa::IntestazioneRegistroT registro;
    if (pagine) {
        registro = modLibroGiornale::IntestazioneBollato(c, txtEsercizio->text(), qint16(txtNIni->text().toInt()),
                                                         OpzioniProgramma.Contabilita.MargineSuperiore);
        parametri.registro = &registro;
    }
    bool stampato = false;
    try {
        // Besides writing the pages, the lambda brings back in prossimo the number following the
        // last article, which the recording step depends on.
        stampato = ProceduraReport::Esegui(
            this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
            modLibroGiornale::Intestazione(dal, al),
            [&](modStampa::FileStampa& f) { prossimo = modLibroGiornale::ScriviLibroGiornale(c, o, f); }, parametri,
            windowTitle());
    } catch (const db::ErroreDb& e) {
        Messaggio(e.descrizione());
        return;
    }
    if (!stampato)
        return;

    // The question comes last, so it is asked only when there is something to record. A period
    // ending on or before the last definitive date is never recorded, so a reprint up to 28/02
    // cannot pull a last date of 31/03 backwards.
    if (chkDefinitiva->isChecked() && (!m_ultimaStampa.isValid() || al > m_ultimaStampa)
        && ChiediConfermaNo(QStringLiteral("Considero la stampa come definitiva?"))) {
        const bool registrata = modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) {
            // The writer returns the next free number and the last one used is stored: a print
            // from 101 with 40 articles returns 141 and records 140.
            modLibroGiornale::RegistraStampaDefinitiva(s, anno, al, prossimo - 1);
        });
        // The window and the session take the new date only after the write succeeded, so they do
        // not announce a definitive print the database lacks.
        if (registrata) {
            m_ultimaStampa = al;
            // The session holds the date of its current year; if that is no longer the year
            // printed, the date must not be copied into it.
            if (DatiSessione.AnnoContabile == anno)
                DatiSessione.UltimaStampaGiornale = al;
            MostraUltimaStampa();
        } else {
            Notifica(QStringLiteral("Non è stato possibile memorizzare questa stampa come definitiva"));
        }
    }
    // The window closes after a printer run even when the user declined to record it or the
    // recording failed, since the pages are already out.
    if (stampante)
        accept();
}
