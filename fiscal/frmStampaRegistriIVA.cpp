/*
 * Prints one VAT register (purchases, sales or takings) for a period, on the screen or on paper,
 * and may store the print as definitive. The type buttons drive the window: TipoScelto turns them
 * into a letter, and LeggiUltimaStampa uses it to read that register's last definitive date into
 * m_ultimaStampa and to propose the month after it. cmdOk_Click checks the entries, prints through
 * ProceduraReport and, after a successful store, brings the session and the label up to date. The
 * firm must be open before the first reading.
 */
#include "fiscal/frmStampaRegistriIVA.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modStampanti.h"
#include "fiscal/IVAPeriodo.h"
#include "fiscal/ui/StampeIVA.h"
#include "fiscal/modRegistriIVA.h"
#include "platform/Database.h"

using namespace modMessaggi;

REGISTRA_FINESTRA(frmStampaRegistriIVA)

frmStampaRegistriIVA::frmStampaRegistriIVA(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaRegistriIVA"));
    setWindowTitle(QStringLiteral("Stampa registri I.V.A."));

    frIVA = new QGroupBox(QStringLiteral("Tipo di registro"), this);
    frIVA->setObjectName(QStringLiteral("frIVA"));
    // The three buttons are children of frIVA, which makes them exclusive among themselves and
    // separate from the screen and printer buttons.
    optAcquisti = new QRadioButton(QStringLiteral("Acquisti"), frIVA);
    optAcquisti->setObjectName(QStringLiteral("optAcquisti"));
    optVendite = new QRadioButton(QStringLiteral("Vendite"), frIVA);
    optVendite->setObjectName(QStringLiteral("optVendite"));
    optCorrispScorporo = new QRadioButton(QStringLiteral("Corrispettivi scorporo"), frIVA);
    optCorrispScorporo->setObjectName(QStringLiteral("optCorrispScorporo"));
    auto* tipi = new QHBoxLayout(frIVA);
    for (QRadioButton* b : {optAcquisti, optVendite, optCorrispScorporo})
        tipi->addWidget(b);
    // One type must be chosen from the start, since the first LeggiUltimaStampa reads the date of
    // the chosen register.
    optAcquisti->setChecked(true);

    txtDataIni = new DateGiornoMeseUD(this);
    txtDataIni->setObjectName(QStringLiteral("txtDataIni"));
    txtDataFin = new DateGiornoMeseUD(this);
    txtDataFin->setObjectName(QStringLiteral("txtDataFin"));
    txtNRegistroIVA = finestrastampa::CasellaNumero(this, "txtNRegistroIVA", 1);
    lblNRegistroIVA = Controlli::Etichetta(this, QStringLiteral("Numero registro I.V.A."), txtNRegistroIVA);
    lblNRegistroIVA->setObjectName(QStringLiteral("lblNRegistroIVA"));
    chkStampaSoloRiepilogo = new QCheckBox(QStringLiteral("Stampa solo il riquadro riepilogativo"), this);
    chkStampaSoloRiepilogo->setObjectName(QStringLiteral("chkStampaSoloRiepilogo"));
    chkDefinitiva = new QCheckBox(QStringLiteral("Stampa definitiva"), this);
    chkDefinitiva->setObjectName(QStringLiteral("chkDefinitiva"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, false);
    Frame2 = uscita.Frame2;
    optStampante = uscita.optStampante;
    optVideo = uscita.optVideo;
    m_pagine = stampeiva::CreaPagine(this);
    // The public pointers share their widgets with m_pagine, which is passed whole to the common
    // VAT print functions.
    lblBollati = m_pagine.lblBollati;
    txtEsercizio = m_pagine.txtEsercizio;
    lblSlash = m_pagine.lblSlash;
    txtNIni = m_pagine.txtNIni;
    lblUltimaStampa = new QLabel(this);
    lblUltimaStampa->setObjectName(QStringLiteral("lblUltimaStampa"));
    lblUltimaStampa->setWordWrap(true);

    auto* campi = new QGridLayout;
    campi->addWidget(frIVA, 0, 0, 1, 2);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data iniziale"), txtDataIni), 1, 0);
    campi->addWidget(txtDataIni, 1, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data finale"), txtDataFin), 2, 0);
    campi->addWidget(txtDataFin, 2, 1, Qt::AlignLeft);
    campi->addWidget(lblUltimaStampa, 3, 0, 1, 2);
    campi->addWidget(lblNRegistroIVA, 4, 0);
    campi->addWidget(txtNRegistroIVA, 4, 1, Qt::AlignLeft);
    campi->addWidget(chkStampaSoloRiepilogo, 5, 0, 1, 2);
    campi->addWidget(chkDefinitiva, 6, 0, 1, 2);
    campi->addWidget(Frame2, 7, 0, 1, 2);
    campi->addLayout(m_pagine.riga, 8, 0, 1, 2);
    // The empty row after the last one takes the spare height, so the fields stay together at the
    // top.
    campi->setRowStretch(9, 1);

    const finestrastampa::Pulsanti pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaRegistriIva.htm"));
    cmdOk = pulsanti.cmdOk;
    cmdAbort = pulsanti.cmdAbort;
    cmdHelp = pulsanti.cmdHelp;
    resize(560, 380);

    connect(cmdOk, &QPushButton::clicked, this, &frmStampaRegistriIVA::cmdOk_Click);
    // These signals answer to the user's clicks, not to setChecked, so the constructor makes the
    // first calls itself.
    connect(optVideo, &QRadioButton::clicked, this, &frmStampaRegistriIVA::AbilitaControlli);
    connect(optStampante, &QRadioButton::clicked, this, &frmStampaRegistriIVA::AbilitaControlli);
    for (QRadioButton* b : {optAcquisti, optVendite, optCorrispScorporo})
        connect(b, &QRadioButton::clicked, this, &frmStampaRegistriIVA::LeggiUltimaStampa);

    // The accounting menu does not open the firm for its prints.
    AperturaDitta::Apri(genitore);
    // Has to follow the opening of the firm, because it needs the VAT year, the database and the
    // start of the VAT period.
    LeggiUltimaStampa();
    // An accounting year of 0 means none is set and leaves the box empty instead of showing a
    // zero.
    txtEsercizio->setText(DatiSessione.AnnoContabile ? QString::number(DatiSessione.AnnoContabile) : QString());
    txtNRegistroIVA->setText(QStringLiteral("1"));
    // With a single register the number is not asked for, and cmdOk_Click then uses 1 without
    // reading the hidden box.
    const bool registri = OpzioniProgramma.NRegistriIVA > 1;
    txtNRegistroIVA->setVisible(registri);
    lblNRegistroIVA->setVisible(registri);
    AbilitaControlli();
}

// Gives the letter under which the register is read, printed and stored: V for sales, C for
// takings and A for purchases, which is also the answer when neither of the other two is checked.
QString frmStampaRegistriIVA::TipoScelto() const
{
    return optVendite->isChecked() ? QStringLiteral("V") : optCorrispScorporo->isChecked() ? QStringLiteral("C") : QStringLiteral("A");
}

// Runs at opening and at each click on a type, since every register has its own last print. Both
// dates are replaced, even if they had been typed by hand.
void frmStampaRegistriIVA::LeggiUltimaStampa()
{
    // Cleared first, so that a missing year or a failed reading cannot leave the date of the type
    // chosen before.
    m_ultimaStampa = QDate();
    if (DatiSessione.AnnoIVA != 0 && modDatabase::DatabaseDitta()) {
        try {
            m_ultimaStampa = modRegistriIVA::UltimaStampa(modDatabase::Db(), DatiSessione.AnnoIVA, TipoScelto());
        } catch (const db::ErroreDb& e) {
            Messaggio(e.descrizione());
        }
    }
    MostraUltimaStampa();
    // Proposes the month that follows: after a print up to 31 March, the period is 1 to 30 April.
    // With no earlier print it starts from the first day of the VAT period and ends with that
    // month.
    const QDate inizio = m_ultimaStampa.isValid() ? m_ultimaStampa.addDays(1) : DatiSessione.DataIniIVA;
    txtDataIni->SetText(modDate::DataInTesto(inizio));
    txtDataFin->SetText(modDate::FineMese(modDate::DataInTesto(inizio)));
}

void frmStampaRegistriIVA::MostraUltimaStampa()
{
    lblUltimaStampa->setText(stampeiva::TestoUltimaStampa(m_ultimaStampa));
}

// The definitive box and the page fields depend on the output chosen; the rule is the one used for
// the settlement.
void frmStampaRegistriIVA::AbilitaControlli()
{
    stampeiva::AbilitaUscita(optStampante->isChecked(), chkDefinitiva, m_pagine);
}

// Nothing is stored unless the checks pass and the print succeeds; each earlier failure returns
// with the window open, so the entries can be corrected.
void frmStampaRegistriIVA::cmdOk_Click()
{
    Contesto& ctx = Contesto::Corrente();
    const bool stampante = optStampante->isChecked();
    // True when the program itself must head the stamped pages; a print on the screen does without
    // them.
    const bool pagine = OpzioniProgramma.BollatiNonPreintestati && stampante;
    QDate dal, al;
    // Checks the entries common to the VAT prints and gives back the two dates, which are used
    // from here on in place of the boxes.
    if (!stampeiva::ControlliIniziali(chkDefinitiva->isChecked(), stampante, txtDataIni, txtDataFin, m_pagine, dal, al))
        return;
    const int nRegistri = OpzioniProgramma.NRegistriIVA;
    int registro = 1;
    if (nRegistri > 1) {
        const QString testo = txtNRegistroIVA->text().trimmed();
        if (testo.isEmpty()) {
            Messaggio(QStringLiteral("Numero registro I.V.A. mancante"));
            txtNRegistroIVA->setFocus();
            return;
        }
        // Text that is not a number becomes 0 and is refused with the message about the minimum.
        registro = testo.toInt();
        // Registers are numbered from 1: there is no register 0 to print.
        if (registro < 1 || registro > nRegistri) {
            Messaggio(registro < 1 ? QStringLiteral("Numero registro I.V.A. non corretto. Il valore minimo accettabile è 1")
                                   : QStringLiteral("Numero registro I.V.A. non corretto. Il valore massimo accettabile è ")
                                         + QString::number(nRegistri));
            txtNRegistroIVA->setFocus();
            return;
        }
    }

    modRegistriIVA::OpzioniRegistro o;
    // The type is fixed here once, so the heading, the body and the definitive store below all
    // concern the same register.
    o.Tipo = TipoScelto();
    o.DataIni = dal;
    o.DataFin = al;
    o.NRegistro = registro;
    o.SoloRiepilogo = chkStampaSoloRiepilogo->isChecked();
    // Only the summary: no heading on the screen, a blank one on the printed pages.
    const QStringList intestazione = !o.SoloRiepilogo ? modRegistriIVA::Intestazione(ctx, o)
                                     : stampante      ? QStringList{QString(116, u' ')}
                                                      : QStringList();
    db::Connessione& c = modDatabase::Db();
    ProceduraReport::ParametriStampa parametri = ProceduraReport::Elenchi();
    parametri.margineSuperiore = OpzioniProgramma.Contabilita.MargineSuperioreBollati;
    // The closing bar belongs to the full register and is left out when only the summary is
    // printed.
    parametri.barraFinale = !o.SoloRiepilogo;
    parametri.intestazioneBollato = pagine;
    // parametri holds a pointer to this, so it is declared outside the try and outlives the print.
    modStampa::IntestazioneRegistroT intestazioneRegistro;
    bool stampato = false;
    try {
        if (pagine) {
            // Builds the page heading from the year and first page number typed in the window; it
            // needs the database, hence its place inside the try.
            intestazioneRegistro = modRegistriIVA::IntestazioneBollato(c, o.Tipo, txtEsercizio->text(), qint16(txtNIni->text().toInt()),
                                                                       OpzioniProgramma.Contabilita.MargineSuperiore);
            parametri.registro = &intestazioneRegistro;
        }
        // The body is written by the function passed here, which takes its choices from o by
        // reference. Errors in the VAT data or in the database come out of this call and are
        // reported below, ending the command before any store.
        stampato = ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                                           intestazione, [&](modStampa::FileStampa& f) { modRegistriIVA::ScriviRegistro(ctx, o, f); },
                                           parametri, windowTitle());
    } catch (const ivaperiodo::ErroreDatiIVA& e) {
        Messaggio(e.Messaggio());
        return;
    } catch (const db::ErroreDb& e) {
        Messaggio(e.descrizione());
        return;
    }
    // A print that was not completed leaves the last date alone and the window open.
    if (!stampato)
        return;

    // Asked only once the register has reached the printer.
    if (stampante && chkDefinitiva->isChecked() && (!m_ultimaStampa.isValid() || al > m_ultimaStampa)) {
        // Only a later end date gets here. With a last print of 31 March, printing March again
        // changes nothing, while April can be stored; a register without an earlier print has no
        // date to pass.
        const int anno = DatiSessione.AnnoIVA;
        if (stampeiva::MemorizzaDefinitiva(
                c, [&](modErroriCondivisione::Scrittura& s) { modRegistriIVA::MemorizzaStampaDefinitiva(s, anno, o.Tipo, al); })) {
            // The window's own date follows the stored one only if the store succeeded, so another
            // print from this window is compared with the right date.
            m_ultimaStampa = al;
            // The entry windows refuse registrations in printed periods from now on.
            modRegistriIVA::AggiornaSessione(ctx, anno, o.Tipo, al);
            MostraUltimaStampa();
        }
    }
    // Paper closes the window; the screen leaves it open, ready to print what was just viewed.
    if (stampante)
        accept();
}
