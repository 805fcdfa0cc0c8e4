/*
 * Gathers the period, the amounts carried over and the rates of a VAT settlement, has
 * modLiquidazioneIVA write it through ProceduraReport, and may then store it as definitive. The
 * constructor opens the firm, reads the year's and the firm's data and fixes three flags
 * (quarterly, pro-rata, pro-rata register) that decide which boxes show and which checks
 * cmdOk_Click makes. m_ultimaLiquidazione links the steps: it gives the proposed period and the
 * label, bars storing a period that is not later, and moves on after a successful store.
 */
#include "fiscal/frmStampaLiquidazioneIVA.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/ui/AperturaDitta.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modStampanti.h"
#include "fiscal/IVAPeriodo.h"
#include "fiscal/ui/StampeIVA.h"
#include "fiscal/modLiquidazioneIVA.h"
#include "platform/Database.h"

using namespace modMessaggi;

REGISTRA_FINESTRA(frmStampaLiquidazioneIVA)

namespace {

// A sample used for the width of the amount boxes; it sets no limit on what can be typed. The
// rounding box adds a minus sign to it.
const char* const ImportoCampione = "999.999.999.999,99";

QLineEdit* Casella(QWidget* genitore, const char* nome, const QString& campione)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QLatin1String(nome));
    Controlli::LarghezzaPer(c, campione);
    return c;
}

}  // namespace

// Reduces the session's currency to two values: "L" stays "L" and anything else, even an empty
// value, becomes "E". Callers can therefore test for either letter.
QString frmStampaLiquidazioneIVA::Moneta() const
{
    return DatiSessione.MonetaEsercizio == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("E");
}

frmStampaLiquidazioneIVA::frmStampaLiquidazioneIVA(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaLiquidazioneIVA"));
    setWindowTitle(QStringLiteral("Stampa liquidazione I.V.A."));
    const QString campione = QString::fromLatin1(ImportoCampione);

    txtDataIni = new DateGiornoMeseUD(this);
    txtDataIni->setObjectName(QStringLiteral("txtDataIni"));
    txtDataFin = new DateGiornoMeseUD(this);
    txtDataFin->setObjectName(QStringLiteral("txtDataFin"));
    lblUltimaStampa = new QLabel(this);
    lblUltimaStampa->setObjectName(QStringLiteral("lblUltimaStampa"));
    lblUltimaStampa->setWordWrap(true);
    txtDebitoPrec = Casella(this, "txtDebitoPrec", campione);
    lblDebitoPrec = Controlli::Etichetta(this, QStringLiteral("Debito mese precedente"), txtDebitoPrec);
    lblDebitoPrec->setObjectName(QStringLiteral("lblDebitoPrec"));
    txtCreditoPrec = Casella(this, "txtCreditoPrec", campione);
    lblCreditoPrec = Controlli::Etichetta(this, QStringLiteral("Credito mese precedente"), txtCreditoPrec);
    lblCreditoPrec->setObjectName(QStringLiteral("lblCreditoPrec"));
    txtArrotondamento = Casella(this, "txtArrotondamento", QStringLiteral("-") + campione);
    txtImportoMinimoVersamento = Casella(this, "txtImportoMinimoVersamento", campione);
    txtInteressiTrim = Casella(this, "txtInteressiTrim", QStringLiteral("99,99"));
    lblInteressiTrim = Controlli::Etichetta(this, QStringLiteral("Interessi versamento trimestrale (%)"), txtInteressiTrim);
    lblInteressiTrim->setObjectName(QStringLiteral("lblInteressiTrim"));
    txtProRata = Casella(this, "txtProRata", QStringLiteral("999,99"));
    lblProRata = Controlli::Etichetta(this, QStringLiteral("Prorata di indetraibilità (%)"), txtProRata);
    lblProRata->setObjectName(QStringLiteral("lblProRata"));
    txtNRegistroIVAProrata = finestrastampa::CasellaNumero(this, "txtNRegistroIVAProrata", 1);
    lblNRegistroIVAProRata = Controlli::Etichetta(this, QStringLiteral("Registro I.V.A."), txtNRegistroIVAProrata);
    lblNRegistroIVAProRata->setObjectName(QStringLiteral("lblNRegistroIVAProRata"));
    txtVP16 = Casella(this, "txtVP16", campione);
    txtVP13 = Casella(this, "txtVP13", campione);
    txtAcconto = Casella(this, "txtAcconto", campione);
    m_pagine = stampeiva::CreaPagine(this);
    // These public pointers name the same widgets as m_pagine, which is kept whole because the
    // shared checks and the enabling of the output controls take it as one piece.
    lblBollati = m_pagine.lblBollati;
    txtEsercizio = m_pagine.txtEsercizio;
    lblSlash = m_pagine.lblSlash;
    txtNIni = m_pagine.txtNIni;
    chkDefinitiva = new QCheckBox(QStringLiteral("Stampa definitiva"), this);
    chkDefinitiva->setObjectName(QStringLiteral("chkDefinitiva"));
    const finestrastampa::Uscita uscita = finestrastampa::CreaUscita(this, false);
    Frame2 = uscita.Frame2;
    optStampante = uscita.optStampante;
    optVideo = uscita.optVideo;

    // Amounts in the year's currency; the rounding carried may be negative.
    for (QLineEdit* c : {txtDebitoPrec, txtCreditoPrec, txtImportoMinimoVersamento, txtVP16, txtVP13, txtAcconto})
        filtrocasella::Applica(c, [this](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::ImportoKeyPress(t, s, Moneta()); });
    // The filter asks for Moneta() at each key, so it follows the currency the session has at that
    // moment.
    filtrocasella::Applica(txtArrotondamento,
                           [this](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::ImportoNegKeyPress(t, s, Moneta()); });
    // The figures go with the samples that size the boxes: 99,99 has 5 characters and 2 decimals,
    // 999,99 has 6 and 2.
    filtrocasella::Applica(txtInteressiTrim, [](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::NDecKeyPress(t, s, 5, 2); });
    filtrocasella::Applica(txtProRata, [](char16_t t, modTastiera::StatoCasella& s) { return modTastiera::NDecKeyPress(t, s, 6, 2); });

    auto* campi = new QGridLayout;
    int r = 0;
    // Puts a label and its box on the current row, then moves to the next. Rows that span both
    // columns are added directly and must advance r themselves, or the next row would land on top
    // of them.
    const auto riga = [&](QWidget* etichetta, QWidget* campo) {
        campi->addWidget(etichetta, r, 0);
        campi->addWidget(campo, r++, 1, Qt::AlignLeft);
    };
    riga(Controlli::Etichetta(this, QStringLiteral("Data iniziale"), txtDataIni), txtDataIni);
    riga(Controlli::Etichetta(this, QStringLiteral("Data finale"), txtDataFin), txtDataFin);
    campi->addWidget(lblUltimaStampa, r++, 0, 1, 2);
    riga(lblDebitoPrec, txtDebitoPrec);
    riga(lblCreditoPrec, txtCreditoPrec);
    riga(Controlli::Etichetta(this, QStringLiteral("Arrotondamento versamento precedente"), txtArrotondamento), txtArrotondamento);
    riga(Controlli::Etichetta(this, QStringLiteral("Importo minimo per versamento"), txtImportoMinimoVersamento), txtImportoMinimoVersamento);
    riga(lblInteressiTrim, txtInteressiTrim);
    riga(lblProRata, txtProRata);
    riga(lblNRegistroIVAProRata, txtNRegistroIVAProrata);
    riga(Controlli::Etichetta(this, QStringLiteral("Credito I.V.A. compensabile (VP16)"), txtVP16), txtVP16);
    riga(Controlli::Etichetta(this, QStringLiteral("Utilizzi su F24 (VP13)"), txtVP13), txtVP13);
    riga(Controlli::Etichetta(this, QStringLiteral("Acconto versato nell'esercizio precedente"), txtAcconto), txtAcconto);
    campi->addWidget(chkDefinitiva, r++, 0, 1, 2);
    campi->addWidget(Frame2, r++, 0, 1, 2);
    campi->addLayout(m_pagine.riga, r++, 0, 1, 2);
    // r is now one past the last row; giving that empty row the stretch keeps the fields together
    // at the top.
    campi->setRowStretch(r, 1);

    const finestrastampa::Pulsanti pulsanti = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaLiquidazioneIva.htm"));
    cmdOk = pulsanti.cmdOk;
    cmdAbort = pulsanti.cmdAbort;
    cmdHelp = pulsanti.cmdHelp;
    resize(600, 480);

    connect(cmdOk, &QPushButton::clicked, this, &frmStampaLiquidazioneIVA::cmdOk_Click);
    // clicked comes from the user and not from setChecked, which is why the constructor also calls
    // AbilitaControlli itself.
    connect(optVideo, &QRadioButton::clicked, this, &frmStampaLiquidazioneIVA::AbilitaControlli);
    connect(optStampante, &QRadioButton::clicked, this, &frmStampaLiquidazioneIVA::AbilitaControlli);
    // Either date changes the period, so either one brings a new proposal for txtVP13.
    connect(txtDataIni, &DateGiornoUD::Change, this, &frmStampaLiquidazioneIVA::ProponiUtilizziF24);
    connect(txtDataFin, &DateGiornoUD::Change, this, &frmStampaLiquidazioneIVA::ProponiUtilizziF24);
    const bool euro = Moneta() == QLatin1String("E");
    for (QLineEdit* c : {txtVP13, txtVP16})
        connect(c, &QLineEdit::editingFinished, this, [c, euro] { modTesto::FormattaCampoImporto(c, euro); });
    for (QLineEdit* c : {txtCreditoPrec, txtAcconto})
        connect(c, &QLineEdit::editingFinished, this, [this, c] {
            // ValoreCurrency throws on text it cannot read, and an exception must not leave a slot
            // called by Qt, so it is caught here.
            try {
                c->setText(modTesto::FormattaImporto(modTesto::ValoreCurrency(c->text()), Moneta()));
            } catch (const modTesto::ErroreValore&) {
                // Left as typed: OK names it.
            }
        });

    // Holds back ProponiUtilizziF24 while the two dates are being filled in; otherwise it could
    // query a half-set period. It is called once at the end instead.
    m_inCaricamento = true;
    // Must come before the reads below, which depend on the session's VAT year and on an open firm
    // database.
    AperturaDitta::Apri(genitore);
    modLiquidazioneIVA::DatiEsercizio esercizio;
    modLiquidazioneIVA::DatiDitta ditta;
    // Without a VAT year or a firm database, the two structures keep their defaults and the window
    // still opens. The same goes for whatever was not yet read when a database error occurs.
    if (DatiSessione.AnnoIVA != 0 && modDatabase::DatabaseDitta()) {
        try {
            esercizio = modLiquidazioneIVA::LeggiEsercizio(modDatabase::Db(), DatiSessione.AnnoIVA);
            ditta = modLiquidazioneIVA::LeggiDatiDitta(modDatabase::Db());
        } catch (const db::ErroreDb& e) {
            Messaggio(e.descrizione());
        }
    }
    m_ultimaLiquidazione = esercizio.UltimaLiquidazione;
    txtCreditoPrec->setText(modTesto::FormattaImporto(esercizio.CreditoPrec, Moneta()));
    txtArrotondamento->setText(modTesto::FormattaImporto(esercizio.ArrotPrec, Moneta()));
    txtDebitoPrec->setText(modTesto::FormattaImporto(esercizio.DebitoPrec, Moneta()));
    // The rate and the minimum amount are fixed starting proposals, not values read from the firm;
    // the user can change them before printing.
    txtInteressiTrim->setText(QStringLiteral("1"));
    txtImportoMinimoVersamento->setText(QStringLiteral("25,82"));
    txtVP16->setText(modTesto::FormattaCampoImporto(QStringLiteral("0"), euro));
    txtAcconto->setText(modTesto::FormattaCampoImporto(QStringLiteral("0"), euro));

    // The firm's periodicity decides the wording of the labels, the interest box, the proposed
    // period and, on OK, what counts as a complete period.
    m_trimestrale = ditta.Trimestrale;
    const QString periodo = m_trimestrale ? QStringLiteral("trimestre") : QStringLiteral("mese");
    lblCreditoPrec->setText(QStringLiteral("Credito ") + periodo + QStringLiteral(" precedente"));
    lblDebitoPrec->setText(QStringLiteral("Debito ") + periodo + QStringLiteral(" precedente"));
    // Hiding the box does not empty it: its text is still read on OK, so it must hold a readable
    // number for monthly firms too.
    txtInteressiTrim->setVisible(m_trimestrale);
    lblInteressiTrim->setVisible(m_trimestrale);
    // A rate of zero means no pro-rata and hides its boxes. The register is asked for only when
    // there is a rate and more than one register to choose from.
    m_proRata = !ditta.ProRata.Zero();
    m_registroProRata = m_proRata && OpzioniProgramma.NRegistriIVA > 1;
    // Whole rates lose their decimals: 12,00 is shown as 12, while 12,50 stays as it is.
    txtProRata->setText(modTesto::FormattaCurrency(ditta.ProRata, 2).remove(QStringLiteral(",00")));
    txtProRata->setVisible(m_proRata);
    lblProRata->setVisible(m_proRata);
    txtNRegistroIVAProrata->setText(QString::number(ditta.NRegistroProRata));
    txtNRegistroIVAProrata->setVisible(m_registroProRata);
    lblNRegistroIVAProRata->setVisible(m_registroProRata);

    MostraUltimaStampa();
    // Proposes the period from the last settlement stored, the start of the VAT year and the
    // periodicity. A date that comes back invalid leaves its box empty.
    const modLiquidazioneIVA::Periodo p =
        modLiquidazioneIVA::PeriodoProposto(m_ultimaLiquidazione, DatiSessione.DataIniIVA, m_trimestrale);
    txtDataIni->SetText(p.Dal.isValid() ? modDate::DataInTesto(p.Dal) : QString());
    txtDataFin->SetText(p.Al.isValid() ? modDate::DataInTesto(p.Al) : QString());
    txtEsercizio->setText(DatiSessione.AnnoContabile ? QString::number(DatiSessione.AnnoContabile) : QString());
    AbilitaControlli();
    // The flag must be lowered before the call that follows, which would otherwise return at once
    // and leave txtVP13 without a proposal.
    m_inCaricamento = false;
    ProponiUtilizziF24();
}

void frmStampaLiquidazioneIVA::MostraUltimaStampa()
{
    lblUltimaStampa->setText(stampeiva::TestoUltimaStampa(m_ultimaLiquidazione));
}

// Rewrites txtVP13 with the F24 total of the period, replacing whatever was typed there. It runs
// at each change of date, so a date still being typed is normal: the query is skipped until both
// are valid, and the default amount is shown meanwhile. A database error is reported and also ends
// with the default amount.
void frmStampaLiquidazioneIVA::ProponiUtilizziF24()
{
    if (m_inCaricamento)
        return;
    Importo totale;
    if (modDatabase::DatabaseDitta() && modDate::DataValida(txtDataIni->Text()) && modDate::DataValida(txtDataFin->Text())) {
        try {
            totale = modLiquidazioneIVA::TotaleUtilizziF24(modDatabase::Db(), finestrastampa::Data(txtDataIni),
                                                           finestrastampa::Data(txtDataFin));
        } catch (const db::ErroreDb& e) {
            Messaggio(e.descrizione());
        }
    }
    txtVP13->setText(modTesto::FormattaCampoImporto(modTesto::FormattaImporto(totale, Moneta()), Moneta() == QLatin1String("E")));
}

// Matches the definitive box and the page fields to the chosen output, by the rule shared with the
// other VAT print window.
void frmStampaLiquidazioneIVA::AbilitaControlli()
{
    stampeiva::AbilitaUscita(optStampante->isChecked(), chkDefinitiva, m_pagine);
}

// Checks the period and the pro-rata register, reads the amounts, prints, and lastly offers to
// store the settlement. A failed check or a failed print returns with the window open and nothing
// stored.
void frmStampaLiquidazioneIVA::cmdOk_Click()
{
    Contesto& ctx = Contesto::Corrente();
    const bool stampante = optStampante->isChecked();
    // The page heading is built by the program when the stamped sheets are not already headed, and
    // on the printer alone.
    const bool pagine = OpzioniProgramma.BollatiNonPreintestati && stampante;
    QDate dal, al;
    if (!stampeiva::ControlliIniziali(chkDefinitiva->isChecked(), stampante, txtDataIni, txtDataFin, m_pagine, dal, al))
        return;
    // The definitive tick survives only for a complete month or quarter. For a monthly firm, 1 to
    // 31 March keeps it; 1 to 15 March asks for confirmation and then clears it. The whole VAT
    // year of the session is accepted without a question, but it clears the tick too.
    if (!(dal == DatiSessione.DataIniIVA && al == DatiSessione.DataFinIVA)) {
        if (!modLiquidazioneIVA::PeriodoCompleto(dal, al, m_trimestrale)) {
            if (!ChiediConfermaNo(QStringLiteral("Le date di inizio e fine non sono relative ad un ")
                                  + (m_trimestrale ? QStringLiteral("trimestre") : QStringLiteral("mese"))
                                  + QStringLiteral(" completo. Sei sicuro di voler proseguire?")))
                return;
            chkDefinitiva->setChecked(false);
        }
    } else {
        chkDefinitiva->setChecked(false);
    }
    // A count of zero is treated as one register, so the upper limit used below is at least 1.
    const int nRegistri = std::max<int>(1, OpzioniProgramma.NRegistriIVA);
    int registroProRata = 1;
    // With one register the pro-rata is register 1's: the hidden box is not checked.
    if (m_registroProRata) {
        const QString testo = txtNRegistroIVAProrata->text().trimmed();
        if (testo.isEmpty()) {
            Messaggio(QStringLiteral("Numero registro I.V.A. prorata mancante"));
            txtNRegistroIVAProrata->setFocus();
            return;
        }
        // toInt gives 0 for text that is not a number, so the lower limit catches that as well.
        // With 3 registers, 1 to 3 pass while 0 and 4 are refused.
        registroProRata = testo.toInt();
        if (registroProRata < 1 || registroProRata > nRegistri) {
            Messaggio(QStringLiteral("Numero registro I.V.A. prorata non corretto. Il valore massimo accettabile è ") + QString::number(nRegistri));
            txtNRegistroIVAProrata->setFocus();
            return;
        }
    }
    // An emptied rate counts as 0 instead of stopping the print as an unreadable amount. It is
    // written into the box because the text itself is passed on further down.
    if (txtProRata->text().trimmed().isEmpty())
        txtProRata->setText(QStringLiteral("0"));

    modLiquidazioneIVA::Parametri p;
    // The first amount that cannot be read throws and ends the command, leaving the partly filled
    // parameters unused. Hidden boxes are read like the others.
    try {
        const auto valore = [](QLineEdit* c) { return modTesto::ValoreCurrency(c->text()); };
        p.DebitoPrec = valore(txtDebitoPrec);
        p.CreditoPrec = valore(txtCreditoPrec);
        p.Arrotondamento = valore(txtArrotondamento);
        p.VP16 = valore(txtVP16);
        p.VP13 = valore(txtVP13);
        p.Acconto = valore(txtAcconto);
        p.ImportoMinimo = valore(txtImportoMinimoVersamento);
        p.InteressiTrim = valore(txtInteressiTrim);
        p.ProRata = valore(txtProRata);
    } catch (const modTesto::ErroreValore&) {
        Messaggio(QStringLiteral("Importo non corretto"));
        return;
    }
    p.TestoInteressi = txtInteressiTrim->text();
    p.ProRataAttivo = m_proRata;
    p.TestoProRata = txtProRata->text();
    // Register 1 unless the register box was shown and filled in.
    p.NRegistroProRata = registroProRata;
    p.Trimestrale = m_trimestrale;
    p.Lire = Moneta() == QLatin1String("L");
    p.PerCassa = ImpostazioniTesto.LiquidazioneIVAPerCassaCliente;
    p.NRegistri = nRegistri;

    db::Connessione& c = modDatabase::Db();
    ProceduraReport::ParametriStampa parametri = ProceduraReport::Elenchi();
    parametri.margineSuperiore = OpzioniProgramma.Contabilita.MargineSuperioreBollati;
    parametri.barraFinale = true;
    parametri.intestazioneBollato = pagine;
    // Declared outside the try because parametri keeps a pointer to it: it has to live until the
    // print is over.
    modStampa::IntestazioneRegistroT intestazioneRegistro;
    modLiquidazioneIVA::Esito esito;
    bool stampato = false;
    try {
        // Without this heading parametri.registro stays as Elenchi() left it. The reading is
        // inside the try because it uses the database and can fail like the print itself.
        if (pagine) {
            intestazioneRegistro = modLiquidazioneIVA::IntestazioneBollato(c, txtEsercizio->text(), qint16(txtNIni->text().toInt()),
                                                                           OpzioniProgramma.Contabilita.MargineSuperiore);
            parametri.registro = &intestazioneRegistro;
        }
        // The writing function has a second result: it leaves the computed settlement in esito,
        // which is what the definitive store needs later. A database or VAT data error raised
        // while writing comes out of this call.
        stampato = ProceduraReport::Esegui(
            this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
            modLiquidazioneIVA::Intestazione(modLiquidazioneIVA::Titolo(ctx, dal, al, m_trimestrale), OpzioniProgramma.BollatiNonPreintestati),
            [&](modStampa::FileStampa& f) { esito = modLiquidazioneIVA::ScriviLiquidazione(ctx, p, dal, al, f); }, parametri,
            windowTitle());
    } catch (const ivaperiodo::ErroreDatiIVA& e) {
        Messaggio(e.Messaggio());
        return;
    } catch (const db::ErroreDb& e) {
        Messaggio(e.descrizione());
        return;
    }
    // A print that did not complete must not be stored, so the window stays open as it was.
    if (!stampato)
        return;

    // Asked only once the settlement has reached the printer.
    if (stampante && chkDefinitiva->isChecked() && (!m_ultimaLiquidazione.isValid() || al > m_ultimaLiquidazione)) {
        // Getting here takes a printed settlement, the tick still set and an end date later than
        // the last one stored. If that is 31 March, reprinting February or March stores nothing,
        // while April can be stored; with no earlier settlement there is no date to beat.
        const int anno = DatiSessione.AnnoIVA;
        if (stampeiva::MemorizzaDefinitiva(c, [&](modErroriCondivisione::Scrittura& s) {
                modLiquidazioneIVA::MemorizzaLiquidazioneDefinitiva(s, anno, al, esito);
            })) {
            // Moved on only after the store succeeded, so that the label and the date test keep
            // matching what is in the database, even if the window is used again.
            m_ultimaLiquidazione = al;
            MostraUltimaStampa();
        }
    }
    // A print on paper ends the job; after a view on the screen the window stays open, so the same
    // choices can then be sent to the printer.
    if (stampante)
        accept();
}
