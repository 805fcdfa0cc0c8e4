/*
 * Collects the choices for a provisional journal print, checks them and passes them to
 * modBrogliaccio, whose writer runs inside ProceduraReport::Esegui. The constructor opens the firm
 * and puts the work date in all four date boxes. The user check box then decides which pair of
 * dates is shown, and cmdOk_Click reads and checks that pair alone. A completed printer run closes
 * the window; a screen run, a failed check or a database error leaves it open with the choices
 * still in place.
 */
#include "accounting/frmStampaBrogliaccio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/modBrogliaccio.h"
#include "accounting/modConti.h"
#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modSistema.h"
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

using namespace modMessaggi;

REGISTRA_FINESTRA(frmStampaBrogliaccio)

namespace {

constexpr int AreaContabilita = 13;

using finestrastampa::Data;

// The box belongs to genitore through Qt's parent ownership, so nobody deletes it by hand. The
// parent also decides where it lives: the insertion dates are given the group box instead of the
// window, so they move and hide with it.
DateGiornoMeseUD* CasellaData(QWidget* genitore, const char* nome)
{
    auto* d = new DateGiornoMeseUD(genitore);
    d->setObjectName(QLatin1String(nome));
    return d;
}

}  // namespace

frmStampaBrogliaccio::frmStampaBrogliaccio(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaBrogliaccio"));
    setWindowTitle(QStringLiteral("Stampa brogliaccio"));

    txtDataIni = CasellaData(this, "txtDataIni");
    txtDataFin = CasellaData(this, "txtDataFin");
    m_lblDataIni = Controlli::Etichetta(this, QStringLiteral("Data di registrazione iniziale"), txtDataIni);
    m_lblDataFin = Controlli::Etichetta(this, QStringLiteral("Data di registrazione finale"), txtDataFin);

    frSoloQuestoUtente = new QGroupBox(this);
    frSoloQuestoUtente->setObjectName(QStringLiteral("frSoloQuestoUtente"));
    chkSoloQuestoUtente = new QCheckBox(QStringLiteral("Stampa solo le registrazioni inserite da questo utente"), frSoloQuestoUtente);
    chkSoloQuestoUtente->setObjectName(QStringLiteral("chkSoloQuestoUtente"));
    txtDataInsIni = CasellaData(frSoloQuestoUtente, "txtDataInsIni");
    txtDataInsFin = CasellaData(frSoloQuestoUtente, "txtDataInsFin");
    m_lblDataInsIni = Controlli::Etichetta(frSoloQuestoUtente, QStringLiteral("Stampa le registrazioni inserite dal giorno"), txtDataInsIni);
    m_lblDataInsFin = Controlli::Etichetta(frSoloQuestoUtente, QStringLiteral("al giorno"), txtDataInsFin);
    auto* utente = new QGridLayout(frSoloQuestoUtente);
    utente->addWidget(chkSoloQuestoUtente, 0, 0, 1, 4);
    utente->addWidget(m_lblDataInsIni, 1, 0);
    utente->addWidget(txtDataInsIni, 1, 1);
    utente->addWidget(m_lblDataInsFin, 1, 2);
    utente->addWidget(txtDataInsFin, 1, 3);

    chkEsercPrec = new QCheckBox(QStringLiteral("Stampa solo le registrazioni di competenza dell'esercizio precedente"), this);
    chkEsercPrec->setObjectName(QStringLiteral("chkEsercPrec"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, true);
    Frame2 = uscita.Frame2;
    optStampante = uscita.optStampante;
    optVideo = uscita.optVideo;

    auto* campi = new QGridLayout;
    campi->addWidget(m_lblDataIni, 0, 0);
    campi->addWidget(txtDataIni, 0, 1);
    campi->addWidget(m_lblDataFin, 1, 0);
    campi->addWidget(txtDataFin, 1, 1);
    campi->addWidget(frSoloQuestoUtente, 2, 0, 1, 2);
    campi->addWidget(chkEsercPrec, 3, 0, 1, 2);
    campi->addWidget(Frame2, 4, 0, 1, 2);
    // Row 5 holds nothing; giving it the stretch makes it absorb spare height, so the fields stay
    // packed at the top when the window grows.
    campi->setRowStretch(5, 1);

    const finestrastampa::Pulsanti pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaBrogliaccio.htm"));
    cmdOk = pulsanti.cmdOk;
    cmdAbort = pulsanti.cmdAbort;
    cmdHelp = pulsanti.cmdHelp;
    resize(640, 300);

    connect(cmdOk, &QPushButton::clicked, this, &frmStampaBrogliaccio::cmdOk_Click);
    // The clicked signal follows the user's action and not a setChecked from code, so the
    // constructor has to call Visibilita itself to set the first state.
    connect(chkSoloQuestoUtente, &QCheckBox::clicked, this, &frmStampaBrogliaccio::Visibilita);

    // Runs before the work date is read, so the boxes take the date in force once the firm has
    // been opened.
    AperturaDitta::Apri(genitore);
    const QString oggi = modDate::DataInTesto(modDate::DataLavoro(Contesto::Corrente()));
    for (DateGiornoMeseUD* d : {txtDataIni, txtDataFin, txtDataInsIni, txtDataInsFin})
        d->SetText(oggi);
    Visibilita();
}

// Shows one pair of dates at a time: registration dates while the box is unchecked, insertion days
// while it is checked. Hidden boxes keep their text, so switching back and forth loses nothing
// typed, and cmdOk_Click must follow the same check box to know which pair counts.
void frmStampaBrogliaccio::Visibilita()
{
    const bool utente = chkSoloQuestoUtente->isChecked();
    // The casts give the braced list a single element type; labels and date boxes mixed without
    // them would not compile.
    for (QWidget* w : {static_cast<QWidget*>(m_lblDataInsIni), static_cast<QWidget*>(txtDataInsIni),
                       static_cast<QWidget*>(m_lblDataInsFin), static_cast<QWidget*>(txtDataInsFin)})
        w->setVisible(utente);
    for (QWidget* w : {static_cast<QWidget*>(m_lblDataIni), static_cast<QWidget*>(txtDataIni), static_cast<QWidget*>(m_lblDataFin),
                       static_cast<QWidget*>(txtDataFin)})
        w->setVisible(!utente);
}

// Runs the checks from the general to the particular: access right, printers and database, then
// the dates of the visible pair. Each failure returns before anything is printed.
void frmStampaBrogliaccio::cmdOk_Click()
{
    if (!permessi::VerificaPermesso(Contesto::Corrente(), AreaContabilita, 1))
        return;
    // Asked for screen output too, since the test comes before the output choice is read. The
    // firm's database must be open here because Db() is used as a reference further down.
    if (!modStampanti::ControllaStampanti() || !modDatabase::DatabaseDitta())
        return;
    // Only the fields of the chosen branch are filled; the other pair of dates keeps its initial
    // value, so later code must look at SoloQuestoUtente before using either.
    modBrogliaccio::OpzioniBrogliaccio o;
    o.SoloQuestoUtente = chkSoloQuestoUtente->isChecked();
    if (o.SoloQuestoUtente) {
        // The text is validated before Data() converts it, so the options never receive a date
        // from unreadable text.
        if (!modDate::DataValida(txtDataInsIni->Text()) || !modDate::DataValida(txtDataInsFin->Text())) {
            Messaggio(QStringLiteral("Data di inserimento non corretta"));
            return;
        }
        o.DataInsIni = Data(txtDataInsIni);
        o.DataInsFin = Data(txtDataInsFin);
        // The second date is examined only if the first raised no objection, so the user deals
        // with one notice at a time.
        if (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), o.DataInsIni, QStringLiteral("data di inserimento iniziale")))
            || !avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), o.DataInsFin, QStringLiteral("data di inserimento finale"))))
            return;
        // The filter takes the Windows account name, so the print covers whoever is logged on to
        // the machine; nothing in the window can change it.
        o.NomeUtente = modSistema::NomeUtenteWindows();
    } else {
        if (!modDate::DataValida(txtDataIni->Text()) || !modDate::DataValida(txtDataFin->Text())) {
            Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
            return;
        }
        o.DataIni = Data(txtDataIni);
        o.DataFin = Data(txtDataFin);
        if (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), o.DataIni, QStringLiteral("data inizio")))
            || !avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(Contesto::Corrente(), o.DataFin, QStringLiteral("data fine"))))
            return;
        // Equal dates pass and give a one-day print: 31/03 to 31/03 goes on, 01/04 to 31/03 stops.
        if (o.DataIni > o.DataFin) {
            Messaggio(QStringLiteral("La data finale è precedente alla data iniziale"));
            return;
        }
    }
    o.SoloEsercizioPrecedente = chkEsercPrec->isChecked();
    o.CentriDiCosto = OpzioniProgramma.CDC;
    o.Valuta = modLibroGiornale::ValutaEsercizio::DaSessione(DatiSessione);

    const bool stampante = optStampante->isChecked();
    db::Connessione& c = modDatabase::Db();
    // The heading has to show the same pair of dates the writer filters by, hence the repeated
    // choice on SoloQuestoUtente.
    const QStringList intestazione =
        modBrogliaccio::Intestazione(modLetture::RagioneSocialeDitta(Contesto::Corrente().Db()), modDate::DataLavoro(Contesto::Corrente()),
                                     o.SoloQuestoUtente ? o.DataInsIni : o.DataIni,
                                     o.SoloQuestoUtente ? o.DataInsFin : o.DataFin, stampante);
    bool stampato = false;
    try {
        // The lambda holds c and o by reference, so it is valid only while this call lasts. A
        // database error that leaves the writer or Esegui is shown below and ends the attempt
        // without closing the window.
        stampato = ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                                           intestazione, [&](modStampa::FileStampa& f) { modBrogliaccio::ScriviBrogliaccio(c, o, f); },
                                           ProceduraReport::Elenchi(), windowTitle());
    } catch (const db::ErroreDb& e) {
        Messaggio(e.descrizione());
        return;
    }
    if (stampato && stampante)
        accept();
}
