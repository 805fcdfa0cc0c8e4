/*
 * Builds the dialog that closes the balance sheet of the session's accounting year and reopens it
 * in the next one. The constructor reads the warnings and the list of years, proposes the dates
 * and the following year, and settles whether the euro accounts take part. The OK handler then
 * checks the boxes, asks for confirmation, copies the input into one data structure and passes it
 * to modChiusure for the last check and the write. Conti() gives the list of account boxes to be
 * checked.
 */
#include "accounting/frmChiudiStatoPatrimoniale.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/modChiusure.h"
#include "accounting/modConti.h"
#include "accounting/ui/FinestraStampa.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/RegistroFinestre.h"

REGISTRA_FINESTRA(frmChiudiStatoPatrimoniale)

namespace S = SceltaStampaContabile;

frmChiudiStatoPatrimoniale::frmChiudiStatoPatrimoniale(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmChiudiStatoPatrimoniale"));
    setWindowTitle(QStringLiteral("Chiusura stato patrimoniale"));
    Contesto& c = Contesto::Corrente();
    // Read before the boxes exist and kept, because the list serves twice: it decides below
    // whether OK is enabled, and its text is shown when the window first appears.
    m_avvisi = modChiusure::AvvisiStatoPatrimoniale(modChiusure::LeggiMarche(c.Db(), c.Sessione.AnnoContabile));

    lblEsercizio = new QLabel(QStringLiteral("Esercizio corrente da chiudere: ") + QString::number(c.Sessione.AnnoContabile), this);
    lblEsercizio->setObjectName(QStringLiteral("lblEsercizio"));
    txtDataChiusura = S::CreaData(this, "txtDataChiusura", c.Sessione.DataFinContabile);
    contoChiusura = contichiusura::Crea(this, "txtContoChiusura", "lblContoChiusura");
    cmbEsercizioSuccessivo = new QComboBox(this);
    cmbEsercizioSuccessivo->setObjectName(QStringLiteral("cmbEsercizioSuccessivo"));
    // Starts empty because the date depends on the next year, which is known only after the list
    // of years has been read further down.
    txtDataApertura = S::CreaData(this, "txtDataApertura", QDate());
    contoApertura = contichiusura::Crea(this, "txtContoApertura", "lblContoApertura");
    txtDataReg = S::CreaData(this, "txtDataReg", modDate::DataLavoro(c));
    frEuro = new QGroupBox(QStringLiteral("Conversione a EURO"), this);
    frEuro->setObjectName(QStringLiteral("frEuro"));
    contoCorrezDare = contichiusura::Crea(frEuro, "txtContoCorrezDare", "lblContoCorrezDare");
    contoCorrezAvere = contichiusura::Crea(frEuro, "txtContoCorrezAvere", "lblContoCorrezAvere");
    auto* euro = new QGridLayout(frEuro);
    int e = 0;
    for (const auto& [cc, testo] : {std::pair{&contoCorrezDare, QStringLiteral("Conto differenze dare di conversione")},
                                    std::pair{&contoCorrezAvere, QStringLiteral("Conto differenze avere di conversione")}}) {
        euro->addWidget(Controlli::Etichetta(frEuro, testo, cc->txt), e, 0);
        euro->addWidget(cc->txt, e, 1);
        euro->addWidget(cc->lbl, e++, 2);
    }
    euro->setColumnStretch(2, 1);

    auto* campi = new QGridLayout;
    int r = 0;
    // The row counter is captured by reference, so these calls and the two direct addWidget calls
    // that span three columns share one numbering. Whoever adds a row by hand must advance r as
    // well.
    const auto riga = [&](const QString& testo, QWidget* campo, QWidget* accanto = nullptr) {
        campi->addWidget(Controlli::Etichetta(this, testo, campo), r, 0);
        campi->addWidget(campo, r, 1);
        if (accanto)
            campi->addWidget(accanto, r, 2);
        ++r;
    };
    campi->addWidget(lblEsercizio, r++, 0, 1, 3);
    riga(QStringLiteral("Data di competenza per la chiusura dell'esercizio corrente"), txtDataChiusura);
    riga(QStringLiteral("Conto per la chiusura dell'esercizio corrente"), contoChiusura.txt, contoChiusura.lbl);
    riga(QStringLiteral("Esercizio successivo da aprire"), cmbEsercizioSuccessivo);
    riga(QStringLiteral("Data di competenza per l'apertura dell'esercizio successivo"), txtDataApertura);
    riga(QStringLiteral("Conto per l'apertura dell'esercizio successivo"), contoApertura.txt, contoApertura.lbl);
    riga(QStringLiteral("Data di registrazione"), txtDataReg);
    campi->addWidget(frEuro, r++, 0, 1, 3);
    campi->setColumnStretch(2, 1);
    campi->setColumnMinimumWidth(2, 250);
    // The three buttons are created here, so whatever touches cmdOk, including its connection and
    // its enabling, has to come after this call.
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("ChiusuraStatoPatrimoniale.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    for (const contichiusura::CasellaConto* cc : Conti())
        cc->txt->installEventFilter(this);

    // The combo gets one item per year in the order of this list, so a combo index is also an
    // index into m_esercizi. Sorting or filtering only one of the two would open the wrong year.
    m_esercizi = modEsercizi::LeggiEserciziContabili(c.Db());
    int scelto = -1;
    for (const modEsercizi::Esercizio& es : m_esercizi) {
        cmbEsercizioSuccessivo->addItem(QString::number(es.Anno));
        // The next year is the first one starting the day after the current one ends: with an end
        // of 31/12/2001, the one with DataIni 01/01/2002. Without such a year scelto stays -1.
        if (scelto < 0 && es.DataIni == c.Sessione.DataFinContabile.addDays(1))
            scelto = int(cmbEsercizioSuccessivo->count() - 1);
    }
    // Set even when it is -1, since Qt selects the first item by itself when an empty combo is
    // filled. The signal is connected only later, so EsercizioScelto is called by hand to fill the
    // opening date.
    cmbEsercizioSuccessivo->setCurrentIndex(scelto);
    EsercizioScelto(scelto);
    // The test on scelto comes first because at(-1) would be out of range; with no following year
    // there is no conversion.
    m_conversione = scelto >= 0
                    && modChiusure::ConversioneEuro(modChiusure::EsercizioSelezionato(c).Moneta, m_esercizi.at(scelto).DataFin);
    frEuro->setVisible(m_conversione);
    connect(cmbEsercizioSuccessivo, &QComboBox::currentIndexChanged, this, &frmChiudiStatoPatrimoniale::EsercizioScelto);
    connect(cmdOk, &QPushButton::clicked, this, &frmChiudiStatoPatrimoniale::cmdOk_Click);
    cmdOk->setEnabled(m_avvisi.isEmpty());
}

// The difference accounts are listed only with a conversion. Otherwise their group is hidden, and
// a check on them would ask for accounts the user cannot see.
QList<const contichiusura::CasellaConto*> frmChiudiStatoPatrimoniale::Conti() const
{
    QList<const contichiusura::CasellaConto*> conti = {&contoChiusura, &contoApertura};
    if (m_conversione)
        conti << &contoCorrezDare << &contoCorrezAvere;
    return conti;
}

// An index outside the list, such as the -1 of an empty choice, clears the opening date instead of
// keeping that of the year chosen before.
void frmChiudiStatoPatrimoniale::EsercizioScelto(int indice)
{
    txtDataApertura->SetText(indice >= 0 && indice < m_esercizi.size() ? modDate::DataInTesto(m_esercizi.at(indice).DataIni) : QString());
}

void frmChiudiStatoPatrimoniale::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Show events can come again for the same window, so the flag limits focus and warnings to the
    // first. It is cleared before the warnings appear, so that another show event meanwhile does
    // not repeat them.
    if (m_primoShow) {
        m_primoShow = false;
        txtDataChiusura->setFocus();
        contichiusura::MostraAvvisi(m_avvisi, cmdOk);
    }
}

bool frmChiudiStatoPatrimoniale::eventFilter(QObject* oggetto, QEvent* evento)
{
    contichiusura::Lasciata(oggetto, evento, {&contoChiusura, &contoApertura, &contoCorrezDare, &contoCorrezAvere});
    return QDialog::eventFilter(oggetto, evento);
}

void frmChiudiStatoPatrimoniale::cmdOk_Click()
{
    Contesto& c = Contesto::Corrente();
    QDate date[3];
    // The order fixes the meaning of date[]: 0 registration, 1 opening, 2 closing. The year check
    // and the assignments below rely on these positions.
    DateGiornoMeseUD* caselle[] = {txtDataReg, txtDataApertura, txtDataChiusura};
    for (int i = 0; i < 3; ++i) {
        // Stops at the first date that cannot be converted and puts the focus there, so one
        // message appears at a time.
        const std::optional<QDate> d = modDate::ConvertiData(caselle[i]->Text());
        if (!d) {
            modMessaggi::Messaggio(QStringLiteral("Data non corretta"));
            caselle[i]->setFocus();
            return;
        }
        date[i] = *d;
    }
    if (cmbEsercizioSuccessivo->currentIndex() < 0) {
        modMessaggi::Messaggio(QStringLiteral("Non è stato selezionato l'esercizio successivo"));
        cmbEsercizioSuccessivo->setFocus();
        return;
    }
    if (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(c, date[2], QStringLiteral("data di chiusura")))) {
        txtDataChiusura->setFocus();
        return;
    }
    if (!contichiusura::ControllaConti(Conti()))
        return;
    if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Sei sicuro di voler procedere alla chiusura dello stato patrimoniale?")))
        return;

    modChiusure::DatiStatoPatrimoniale d;
    d.Anno = modChiusure::EsercizioSelezionato(c);
    d.DataRegistrazione = date[0];
    d.DataApertura = date[1];
    d.DataChiusura = date[2];
    d.ContoChiusura = contoChiusura.txt->text();
    d.ContoApertura = contoApertura.txt->text();
    d.Conversione = m_conversione;
    // Without a conversion the two difference accounts keep their default value in the structure.
    if (m_conversione) {
        d.ContoDifferenzeDare = contoCorrezDare.txt->text();
        d.ContoDifferenzeAvere = contoCorrezAvere.txt->text();
    }
    // This check needs the complete data and the database, so it follows the confirmation; if it
    // reports something, the dialog stays open with the input intact.
    if (!avvisi::Nessuno(modChiusure::ControllaStatoPatrimoniale(c.Db(), d)))
        return;
    // The function captures the locals c and d by reference, so it is valid only while this method
    // runs. The dialog is accepted only when Esegui returns true.
    if (contichiusura::Esegui(cmdOk, [&](modErroriCondivisione::Scrittura& s) { return modChiusure::ChiudiStatoPatrimoniale(s, c, d); }))
        accept();
}
