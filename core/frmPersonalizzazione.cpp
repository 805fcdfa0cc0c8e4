/*
 * Builds the program's settings dialog in code, one tab per area, and ties its controls to fields
 * of the global OpzioniProgramma record. The page builders push load, validate and save closures
 * into m_legami and refusal checks into m_controlli; the constructor then loads the record into
 * the controls. OK runs the checks, then the validators, then the saves. The firm-data frame is
 * one widget shared by six document pages: its contents live in m_datiUtente and are swapped when
 * the tab changes. The serial port string is an exception, written as soon as its own window
 * returns.
 */
#include "core/frmPersonalizzazione.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modCopie.h"
#include "core/modImporti.h"
#include "core/modMessaggi.h"
#include "core/modPersonalizzazione.h"
#include "core/modTastiera.h"
#include "core/modUtenti.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmPersonalizzazione)

using modPersonalizzazione::Numero16;

namespace {

// Tabs in their order: caption, page index, help topic.
struct Scheda {
    const char* titolo;
    // The logical page number, not the tab position: "Ord. cli" is the tab at position 4 but has
    // number 8, and "D.d.t." at position 5 has number 4. m_pagina holds this number, and
    // m_datiUtente, m_postoDatiUtente and m_regoleModulo are indexed by it.
    int indice;
    const char* guida;
};
// The captions double as keys: NuovaPagina compares its title with them to append a page number to
// m_indici. A title with no match here would append nothing, leaving m_indici one entry short and
// the tabs after it mapped to the wrong pages.
const Scheda Schede[] = {{"Generale", 0, "PersonalizzazioneGenerale.htm"},
                         {"Magazz.", 1, "PersonalizzazioneMagazzino.htm"},
                         {"Dist. base", 2, "PersonalizzazioneDistinteBase.htm"},
                         {"Prev.", 3, "PersonalizzazionePreventivi.htm"},
                         {"Ord. cli", 8, "PersonalizzazioneOrdCli.htm"},
                         {"D.d.t.", 4, "PersonalizzazioneDdt.htm"},
                         {"Fatture", 5, "PersonalizzazioneFatture.htm"},
                         {"Ord. forn.", 6, "PersonalizzazioneOrdForn.htm"},
                         {"Fatt. acc.", 7, "PersonalizzazioneFattAcc.htm"},
                         {"Vendite", 9, "PersonalizzazioneVenditaDettaglio.htm"},
                         {"Elenchi", 10, "PersonalizzazioneElenchi.htm"}};

// Pages 3 to 8 are the six built by PaginaDocumento, which have a slot for the shared firm-data
// frame. The loops over m_datiUtente use the same bounds, so a document page numbered outside this
// range would need those loops changed too.
bool ConDatiUtente(int indice) { return indice >= 3 && indice <= 8; }

// Picks the key filter of a number box: the signed one also receives the box's state, the unsigned
// one judges the key alone. It does not replace the Numero16 test made on OK, which refuses text
// that gives no 16-bit number.
void Filtro(QLineEdit* t, bool conSegno)
{
    if (conSegno)
        filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella& c) { return modTastiera::CifreConSegno(tasto, c); });
    else
        filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
}

// Returns false so that a validator can show the message, move the focus and fail in a single
// expression.
bool NumeroNonCorretto(QLineEdit* casella)
{
    modMessaggi::Messaggio(QStringLiteral("Valore numerico non corretto"));
    casella->setFocus();
    return false;
}

}  // namespace

// The order inside matters: pages first, since they create the controls and register the closures;
// then the checks that look those controls up by name; then the loading; and last the rules and
// the tab-change connection, which need both controls and values.
frmPersonalizzazione::frmPersonalizzazione(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmPersonalizzazione"));
    setWindowTitle(QStringLiteral("Personalizzazione"));
    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setUsesScrollButtons(false);

    // The shared firm-data frame, moved onto the document page on show.
    frDatiUtente = new QGroupBox(QStringLiteral("Dati utente"), this);
    frDatiUtente->setObjectName(QStringLiteral("frDatiUtente"));
    chkStampaDatiDitta = new QCheckBox(QStringLiteral("Stampa dati utente"), frDatiUtente);
    chkStampaDatiDitta->setObjectName(QStringLiteral("chkStampaDatiDitta"));
    // Casella parents the box to the dialog; addRow below moves it into frDatiUtente, so it
    // travels with the frame from page to page.
    txtStUtY = Casella("txtStUtY");
    txtStUtX = Casella("txtStUtX");
    cmdModiDatiUtente = Controlli::Pulsante(frDatiUtente, "cmdModiDatiUtente", QStringLiteral("Modifica..."));
    auto* lu = new QFormLayout(frDatiUtente);
    lu->addRow(chkStampaDatiDitta);
    lu->addRow(Controlli::Etichetta(frDatiUtente, QStringLiteral("Margine sup. (mm)"), txtStUtY), txtStUtY);
    lu->addRow(Controlli::Etichetta(frDatiUtente, QStringLiteral("Margine sin. (mm)"), txtStUtX), txtStUtX);
    lu->addRow(cmdModiDatiUtente);
    // This also runs the rule at once: the box is still unticked here, so the margins, their
    // labels and the button start hidden until CaricaDatiUtente ticks it.
    Visibile(chkStampaDatiDitta, {txtStUtY, txtStUtX, cmdModiDatiUtente});
    connect(cmdModiDatiUtente, &QPushButton::clicked, this, [this] {
        Clessidra c(this);
        RegistroFinestre::ApriComando(QStringLiteral("frmDatiUtente"), QVariant(), this);
    });

    // The order of the page calls from here on is the order of the tabs, because NuovaPagina
    // appends to the tab bar and to m_indici together.
    PaginaGenerale();
    PaginaMagazzino();
    PaginaDistinta();
    // The helpers take fields of this record by reference and keep those references in closures,
    // so the record has to stay in place as long as the dialog lives.
    OpzioniProgrammaT& o = OpzioniProgramma;
    // Filled by PaginaDocumento: after a call it points at the left column of the new page, and
    // the rows added next go there.
    QFormLayout* c = nullptr;
    // The strings are fragments of object names and differ from one kind of control to the next:
    // here they give optStaPrevCartaSemplice, txtMargSupPreventivo, txtAccorciaStampaPrev and
    // cmdNotePreventivo. The nullptr leaves out the pre-printed form option and its button.
    PaginaDocumento(3, QStringLiteral("Prev."), o.Preventivi, "Prev", "Preventivo", "Prev", "Prev", "Preventivo", nullptr,
                    QStringLiteral("P_"), c);
    {
        QCheckBox* chk = Spunta(c, "chkPersonalizzaFattDiffPrev", QStringLiteral("Personalizza dicitura per fatture differite"),
                                o.Preventivi.PersonalizzaTestoInFattureDifferite);
        QLineEdit* t = Testo(c, "txtPersonalizzaFattDiffPrev", QStringLiteral("Dicitura"), o.Preventivi.TestoPersonalizzatoInFattureDifferite);
        Abilita(chk, {t});
        m_controlli << [chk, t] {
            // With the option off the text is not examined, so a malformed wording can stay
            // stored; it is judged at an OK with the box ticked.
            if (!chk->isChecked() || modPersonalizzazione::DicituraValida(t->text()))
                return true;
            const QString cr2 = QStringLiteral("\r\r");
            modMessaggi::Messaggio(QStringLiteral("La dicitura personalizzata per l'identificazione dei preventivi nelle fatture differite non "
                                                  "è corretta.")
                                   + cr2 + QStringLiteral("La dicitura deve contenere un solo simbolo $ e un solo simbolo %") + cr2
                                   + QStringLiteral("Potete fare riferimento alla guida per ulteriori informazioni o premere il pulsante "
                                                    "Annulla per chiudere questa finestra."));
            return false;
        };
        Spunta(c, "chkPreventiviSenzaNumeroETotale", QStringLiteral("Non stampare n. preventivo e importo totale"),
               o.Preventivi.NonStampareNumeroETotale);
        QCheckBox* scritta = Spunta(c, "chkPersonalizzaScrittaPREVENTIVO", QStringLiteral("Personalizza scritta \"PREVENTIVO\" in stampa"),
                                    o.Preventivi.PersonalizzaScritta);
        QLineEdit* ts = Testo(c, "txtTestoPersonalizzatoPREVENTIVO", QStringLiteral("Dicitura"), o.Preventivi.TestoPersonalizzatoScritta);
        Abilita(scritta, {ts});
        Spunta(c, "chkStampaPrezziRigaPrev", QStringLiteral("Stampa i prezzi per ciascuna riga"), o.Preventivi.StampaPrezziPerCiascunaRiga);
        // Created just above by PaginaDocumento, which builds this name from the fragment "Prev".
        // findChild returns null if the two ever disagree, and the rule below would then
        // dereference it.
        auto* riquadri = findChild<QRadioButton*>(QStringLiteral("optStaPrevCartaRiquadri"));
        // The rule is stored here, not run. PaginaDocumento has already connected the print-style
        // buttons to RegoleModulo, which looks the entry up at the moment of the call, so it can
        // be set afterwards. The custom title and its text show with the framed paper and hide
        // with the plain one.
        m_regoleModulo[3] = [this, riquadri, scritta, ts] {
            for (QWidget* w : {static_cast<QWidget*>(scritta), static_cast<QWidget*>(ts)})
                Mostra(w, riquadri->isChecked());
        };
    }
    // Two nullptr: this page gets neither a notes button nor the pre-printed form option.
    PaginaDocumento(8, QStringLiteral("Ord. cli"), o.OrdiniCliente, "OrdCli", "OrdCli", "OrdCli", "OrdCli", nullptr, nullptr,
                    QStringLiteral("OC"), c);
    {
        Spunta(c, "chkOrdCliSenzaNumeroETotale", QStringLiteral("Non stampare n. ordine e importo totale"), o.OrdiniCliente.NonStampareNumeroETotale);
        QCheckBox* scritta = Spunta(c, "chkPersonalizzaScrittaORDINECLIENTE",
                                    QStringLiteral("Personalizza scritta \"ORDINE CLIENTE\" in stampa"), o.OrdiniCliente.PersonalizzaScritta);
        QLineEdit* ts = Testo(c, "txtTestoPersonalizzatoORDINECLIENTE", QStringLiteral("Dicitura"), o.OrdiniCliente.TestoPersonalizzatoScritta);
        Abilita(scritta, {ts});
        Spunta(c, "chkStampaPrezziRigaOrdCli", QStringLiteral("Stampa i prezzi per ciascuna riga"), o.OrdiniCliente.StampaPrezziPerCiascunaRiga);
        Spunta(c, "chkStRiqFirmaOrdCli", QStringLiteral("Stampa riquadro con firma per accettazione"),
               o.OrdiniCliente.StampaRiquadroFirmaPerAccettazione);
    }
    // The non-null last fragment adds the "Modulo prestampato" option, stored as 1, and the button
    // cmdPersStampaBolle.
    PaginaDocumento(4, QStringLiteral("D.d.t."), o.Bolle, "Boll", "Bolla", "Boll", "Bolla", "Bolle", "Bolle",
                    QStringLiteral("B_"), c);
    {
        Spunta(c, "chkIniTrasp", QStringLiteral("Proporre data inizio trasporto nei documenti di trasporto"), o.Bolle.ProporreInizioTrasporto);
        Spunta(c, "chkMostraPulsanteBoll", QStringLiteral("Mostra pulsante in finestra principale"), o.Bolle.MostraPulsanteInToolbar);
        QCheckBox* chk = Spunta(c, "chkPersonalizzaFattDiffDDT", QStringLiteral("Personalizza dicitura per fatture differite"),
                                o.Bolle.PersonalizzaTestoInFattureDifferite);
        QLineEdit* t = Testo(c, "txtPersonalizzaFattDiffDDT", QStringLiteral("Dicitura"), o.Bolle.TestoPersonalizzatoInFattureDifferite);
        Abilita(chk, {t});
        // Checked before the quotes' text.
        m_controlli.insert(m_controlli.size() - 1, [chk, t] {
            // The insertion point size() - 1 counts on what is already in the list: the users
            // check from PaginaGenerale at 0 and the quotes' check at 1. This one goes in at 1 and
            // pushes the quotes' check to 2. A further check registered between the two pages
            // would change which entry it lands in front of.
            if (!chk->isChecked() || modPersonalizzazione::DicituraValida(t->text()))
                return true;
            const QString cr2 = QStringLiteral("\r\r");
            modMessaggi::Messaggio(QStringLiteral("La dicitura personalizzata per l'identificazione dei documenti di trasporto nelle fatture "
                                                  "differite non è corretta.")
                                   + cr2 + QStringLiteral("La dicitura deve contenere un solo simbolo $ e un solo simbolo %") + cr2
                                   + QStringLiteral("Potete fare riferimento alla guida per ulteriori informazioni o premere il pulsante "
                                                    "Annulla per chiudere questa finestra."));
            return false;
        });
        Spunta(c, "chkScaricaMagazzinoBolla", QStringLiteral("Scarica magazzino"), o.Bolle.ScaricareMagazzino);
        QCheckBox* lettera = Spunta(c, "chkStampaLetteraDopoNumeroBolla", QStringLiteral("Lettera dopo numero d.d.t."), o.Bolle.StampaLetteraDopoNumero);
        QLineEdit* tl = Testo(c, "txtLetteraDopoNumeroBolla", QStringLiteral("Lettera:"), o.Bolle.LetteraDopoNumero);
        limitecolonna::Applica(tl, Colonne::TestataBolle::LetteraDopoNumero);
        TestoMaiuscolo(tl);
        Visibile(lettera, {tl});
        QCheckBox* prezzi = Spunta(c, "chkStampaPrezziInBolla", QStringLiteral("Stampa anche i prezzi degli articoli"), o.Bolle.StampaPrezzi);
        auto* riquadri = findChild<QRadioButton*>(QStringLiteral("optStaBollCartaRiquadri"));
        m_regoleModulo[4] = [this, riquadri, prezzi] { Mostra(prezzi, riquadri->isChecked()); };
    }
    PaginaDocumento(5, QStringLiteral("Fatture"), o.Fatturazione, "Fatt", "Fattura", "Fatt", "Fattura", "Fattura", "Fatture",
                    QStringLiteral("F_"), c);
    {
        QCheckBox* rit = Spunta(c, "chkRitAcc", QStringLiteral("Fatture con ritenuta d'acconto"), o.FattureConRitenutaAcconto);
        // Built by hand and not through Numero because the rate is a decimal, not a 16-bit
        // integer: another key filter and other conversions, but the same load, validate and save
        // triple. The save dereferences the parsed value without a test, which holds because
        // cmdOk_Click has run the validator first.
        QLineEdit* tr = Casella("txtRitAcc");
        filtrocasella::Applica(tr, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::Decimale(tasto); });
        c->addRow(Controlli::Etichetta(tr->parentWidget(), QStringLiteral("Percentuale ritenuta d'acconto"), tr), tr);
        m_legami << Legame{[tr] { tr->setText(modPersonalizzazione::TestoPercentuale(OpzioniProgramma.PercentualeRitenutaAccontoFatture)); },
                           [tr] { return modPersonalizzazione::Percentuale(tr->text()) ? true : NumeroNonCorretto(tr); },
                           [tr] { OpzioniProgramma.PercentualeRitenutaAccontoFatture = *modPersonalizzazione::Percentuale(tr->text()); }};
        Visibile(rit, {tr});
        // The numbers are what is stored, so renumbering them would change the meaning of settings
        // already saved; the captions and the order of the buttons can change freely.
        Scelta<qint16>(c, QStringLiteral("Scarico magazzino da fattura"),
                       {{"optScarFattMai", QStringLiteral("Mai"), 1}, {"optScarFattChiedere", QStringLiteral("Chiedere"), 2},
                        {"optScarFattSempre", QStringLiteral("Sempre"), 3}},
                       o.CriterioScaricoFattura);
        Spunta(c, "chkMostraPulsanteFatt", QStringLiteral("Mostra pulsante in finestra principale"), o.Fatturazione.MostraPulsanteInToolbar);
        QCheckBox* conai = Spunta(c, "chkCONAIFattura", QStringLiteral("CONAI"), o.Fatturazione.ControllaDicituraCONAI);
        Abilita(conai, {Testo(c, "txtCONAIFattura", QString(), o.Fatturazione.TestoDicituraCONAI)});
        Spunta(c, "chkSpeseBancaEsentiIVAFattura", QStringLiteral("Spese banca esenti I.V.A."), o.Fatturazione.SpeseBancaEsentiIVA);
        Spunta(c, "chkStampaDescrIVAEsenteFattura", QStringLiteral("Stampa descr. codice IVA se aliquota 0"), o.Fatturazione.StampaDescrIVASeAliquota0);
        QCheckBox* lettera = Spunta(c, "chkStampaLetteraDopoNumeroFattura", QStringLiteral("Lettera dopo numero fattura"),
                                    o.Fatturazione.StampaLetteraDopoNumero);
        QLineEdit* tl = Testo(c, "txtLetteraDopoNumeroFattura", QStringLiteral("Lettera:"), o.Fatturazione.LetteraDopoNumero);
        limitecolonna::Applica(tl, Colonne::TestataFatture::LetteraDopoNumero);
        TestoMaiuscolo(tl);
        Visibile(lettera, {tl});
        QCheckBox* firma = Spunta(c, "chkFirmaRitiroMerceFattura", QStringLiteral("Stampa riquadro per firma ritiro merce"),
                                  o.Fatturazione.StampaRiquadroRitiroMerce);
        QCheckBox* scadenze = Spunta(c, "chkStampaScadenzeFattura", QStringLiteral("Stampa scadenze di pagamento"), o.Fatturazione.StampaScadenze);
        Spunta(c, "chkStampaPrezziRigaFattura", QStringLiteral("Stampa i prezzi per ciascuna riga"), o.Fatturazione.StampaPrezziPerCiascunaRiga);
        auto* riquadri = findChild<QRadioButton*>(QStringLiteral("optStaFattCartaRiquadri"));
        // Hiding does not clear a choice: both boxes keep their tick, and it is still saved while
        // another paper is selected.
        m_regoleModulo[5] = [this, riquadri, firma, scadenze] {
            Mostra(firma, riquadri->isChecked());
            Mostra(scadenze, riquadri->isChecked());
        };
    }
    PaginaDocumento(6, QStringLiteral("Ord. forn."), o.OrdiniFornitore, "Ordf", "Ordf", "Ordf", "OrdForn", "OrdForn", nullptr,
                    QStringLiteral("OF"), c);
    {
        Spunta(c, "chkStampaCodPFornOrdForn", QStringLiteral("Stampa codice presso fornitore"), o.OrdiniFornitore.StampaCodicePressoFornitore);
        Spunta(c, "chkPopupGiacenzaOrdf", QStringLiteral("Visualizza giacenza articoli"), o.OrdiniFornitore.PopupGiacenza);
        QCheckBox* scritta = Spunta(c, "chkPersonalizzaScrittaORDINE", QStringLiteral("Personalizza scritta \"ORDINE\" in stampa"),
                                    o.OrdiniFornitore.PersonalizzaScritta);
        QLineEdit* ts = Testo(c, "txtTestoPersonalizzatoORDINE", QStringLiteral("Dicitura"), o.OrdiniFornitore.TestoPersonalizzatoScritta);
        Abilita(scritta, {ts});
        auto* riquadri = findChild<QRadioButton*>(QStringLiteral("optStaOrdfCartaRiquadri"));
        m_regoleModulo[6] = [this, riquadri, scritta, ts] {
            Mostra(scritta, riquadri->isChecked());
            Mostra(ts, riquadri->isChecked());
        };
    }
    // No entry in m_regoleModulo goes with this page, so the controls added below stay visible
    // whatever print style is chosen.
    PaginaDocumento(7, QStringLiteral("Fatt. acc."), o.FattureAccompagnatorie, "Facc", "Facc", "Facc", "FattAcc", "FattAcc", "Facc",
                    QStringLiteral("FA"), c);
    {
        OpzioniDocumento& f = o.FattureAccompagnatorie;
        Spunta(c, "chkIniTraspFacc", QStringLiteral("Proporre data inizio trasporto"), f.ProporreInizioTrasporto);
        Spunta(c, "chkMostraPulsanteFacc", QStringLiteral("Mostra pulsante in finestra principale"), f.MostraPulsanteInToolbar);
        QCheckBox* conai = Spunta(c, "chkCONAIFattAcc", QStringLiteral("CONAI"), f.ControllaDicituraCONAI);
        Abilita(conai, {Testo(c, "txtCONAIFattAcc", QString(), f.TestoDicituraCONAI)});
        QCheckBox* scritta = Spunta(c, "chkPersonalizzaScrittaFattAcc",
                                    QStringLiteral("Personalizza la scritta \"FATTURA ACCOMPAGNATORIA\" in stampa"), f.PersonalizzaScritta);
        Abilita(scritta, {Testo(c, "txtTestoPersonalizzatoFattAcc", QStringLiteral("Dicitura"), f.TestoPersonalizzatoScritta)});
        Spunta(c, "chkStampaPrezziRigaFattAcc", QStringLiteral("Stampa i prezzi per ciascuna riga"), f.StampaPrezziPerCiascunaRiga);
    }
    PaginaVendite();
    PaginaElenchi();

    // The shortening limits, in the order of the checks.
    for (const auto& [tipo, nome] : {std::pair{"F_", "txtAccorciaStampaFatt"}, std::pair{"B_", "txtAccorciaStampaBoll"},
                                     std::pair{"P_", "txtAccorciaStampaPrev"}, std::pair{"OF", "txtAccorciaStampaOrdf"},
                                     std::pair{"FA", "txtAccorciaStampaFacc"}}) {
        // PaginaDocumento made these names from its parteAccorcia fragments. If one changes in a
        // single place, findChild returns null and the check below would dereference it.
        QLineEdit* t = findChild<QLineEdit*>(QLatin1String(nome));
        const QString codice = QLatin1String(tipo);
        m_controlli << [t, codice] {
            // Text that yields no number counts as 0 for this check; the box's own validator,
            // which runs later, reports it as incorrect.
            const QString rifiuto = modPersonalizzazione::ControllaAccorciamento(codice, Numero16(t->text()).value_or(0));
            if (rifiuto.isEmpty())
                return true;
            modMessaggi::Messaggio(rifiuto);
            return false;
        };
    }
    m_controlli << [this] {
        auto* distinta = findChild<QCheckBox*>(QStringLiteral("chkStampaDistintaVendite"));
        auto* copie = findChild<QLineEdit*>(QStringLiteral("txtNCopieDistintaVendite"));
        // With the list ticked, a count that is zero, negative or unreadable is refused; with it
        // unticked the count does not matter to this check.
        if (!distinta->isChecked() || Numero16(copie->text()).value_or(0) > 0)
            return true;
        modMessaggi::Messaggio(QStringLiteral("E' necessario specificare il numero di copie da stampare per la distinta vendite al dettaglio"));
        return false;
    };
    m_controlli << [this] {
        // DrivePerBackup still holds the old value at this point, because the saves come after the
        // checks. Emptying a box that showed a folder is refused; leaving it empty when no folder
        // was set passes, so the other settings can still be saved.
        if (!findChild<QLineEdit*>(QStringLiteral("txtDriveBackup"))->text().trimmed().isEmpty()
            || modCopie::CartellaImpostata(OpzioniProgramma.DrivePerBackup).isEmpty())
            return true;
        modMessaggi::Messaggio(QStringLiteral("Non è stata specificata la cartella per l'esecuzione copie"));
        return false;
    };

    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(TabStrip1);
    tutto->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));
    connect(cmdOk, &QPushButton::clicked, this, &frmPersonalizzazione::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &frmPersonalizzazione::cmdAbort_Click);
    modFinestre::ImpostaArgomentoGuida(this, Guida());

    // Filled from the record; the show and enable rules follow the loaded values.
    for (const Legame& l : m_legami)
        l.carica();
    // These fields are not in m_legami because six records share one set of boxes. The margins are
    // kept as text, not as numbers, so that a mistyped one survives a change of tab and is
    // reported on OK.
    for (int i = 3; i <= 8; ++i) {
        OpzioniDocumento* d = m_datiUtente[i].documento;
        m_datiUtente[i].stampa = d->StampareDatiDitta;
        m_datiUtente[i].y = QString::number(d->MargineSuperioreDatiUtente);
        m_datiUtente[i].x = QString::number(d->MargineSinistroDatiUtente);
    }
    // Needed for the rules that no signal has run: a button or box whose loaded value equals its
    // starting state emits no toggled. Index 0 is the backup reminder, 3 to 6 are document pages
    // with a rule of their own.
    for (int i = 0; i <= 8; ++i)
        RegoleModulo(i);
    RegoleRegistratore();
    frDatiUtente->hide();
    // Connected this late because adding the first tab already emits currentChanged, while
    // CambioPagina needs m_indici and m_datiUtente filled.
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmPersonalizzazione::CambioPagina);
    // With access control on, a user who is not an administrator can neither switch it off nor
    // open the users list from here. This has to follow the loading: ticking chkControllaUtenti
    // runs the Abilita rule, which would enable the button again.
    if (OpzioniProgramma.ControlloAccessi && !UtenteCorrente.Permessi.Amministratore) {
        findChild<QCheckBox*>(QStringLiteral("chkControllaUtenti"))->setEnabled(false);
        findChild<QPushButton*>(QStringLiteral("cmdControllaUtenti"))->setEnabled(false);
    }
    resize(900, 600);
    TabStrip1->setCurrentIndex(0);
    findChild<QCheckBox*>(QStringLiteral("chkEleVideo"))->setFocus();
}

// Searches by page number because a row's position in Schede differs from it for the tabs from
// "Ord. cli" to "Fatt. acc.". A number not in the table gives an empty topic.
QString frmPersonalizzazione::Guida() const
{
    for (const Scheda& s : Schede)
        if (s.indice == m_pagina)
            return QLatin1String(s.guida);
    return QString();
}

// Appends a tab and hands back two things: the page widget as the result and its form layout
// through campi. Callers that want columns replace that layout straight away, before adding rows.
QWidget* frmPersonalizzazione::NuovaPagina(const QString& titolo, QFormLayout*& campi, bool scorre)
{
    // No parent yet: addTab, or setWidget for a scrolling page, takes ownership further down.
    auto* pagina = new QWidget;
    // Numbered by tab position, as m_pagine has not grown yet: the first page is Pagina0, and
    // "Ord. cli" is Pagina4, not Pagina8.
    pagina->setObjectName(QStringLiteral("Pagina") + QString::number(m_pagine.size()));
    campi = new QFormLayout(pagina);
    campi->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    if (!scorre) {
        // Shown whole: the window is as large as the page needs.
        TabStrip1->addTab(pagina, titolo);
    } else {
        // The longest pages scroll, so the window fits a 768-pixel screen.
        auto* scorrimento = new QScrollArea;
        scorrimento->setWidgetResizable(true);
        scorrimento->setFrameShape(QFrame::NoFrame);
        scorrimento->setFocusPolicy(Qt::NoFocus);  // no stop of its own: Tab goes to its controls
        scorrimento->setWidget(pagina);
        TabStrip1->addTab(scorrimento, titolo);
    }
    m_pagine << pagina;
    // Position n of m_indici ends up holding the page number of tab n, for example 8 at position
    // 4. CambioPagina reads it from position to number, cmdOk_Click the other way with indexOf.
    for (const Scheda& s : Schede)
        if (titolo == QLatin1String(s.titolo))
            m_indici << s.indice;
    return pagina;
}

// The dialog is a first parent; the layout gives the box to its page when a row takes it. The
// object name matters as much as the pointer, since several rules and checks find their boxes by
// name.
QLineEdit* frmPersonalizzazione::Casella(const char* nome)
{
    auto* t = new QLineEdit(this);
    t->setObjectName(QLatin1String(nome));
    return t;
}

// Adds a check box and registers its closures. campo is captured by reference, which binds to the
// option field itself and not to the parameter, so the closures stay valid after this method
// returns. A bool has no wrong value, hence the validator that accepts without looking.
QCheckBox* frmPersonalizzazione::Spunta(QFormLayout* campi, const char* nome, const QString& testo, bool& campo)
{
    auto* c = new QCheckBox(testo);
    c->setObjectName(QLatin1String(nome));
    campi->addRow(c);
    m_legami << Legame{[c, &campo] { c->setChecked(campo); }, [] { return true; }, [c, &campo] { campo = c->isChecked(); }};
    return c;
}

// The text is stored exactly as typed, without trimming or validation; limits on it come from the
// caller or from a check in m_controlli.
QLineEdit* frmPersonalizzazione::Testo(QFormLayout* campi, const char* nome, const QString& etichetta, QString& campo)
{
    QLineEdit* t = Casella(nome);
    // With an empty caption addRow creates no label, so EtichettaDi later finds none for this box.
    if (etichetta.isEmpty())
        campi->addRow(QString(), t);
    else
        campi->addRow(Controlli::Etichetta(this, etichetta, t), t);
    m_legami << Legame{[t, &campo] { t->setText(campo); }, [] { return true; }, [t, &campo] { campo = t->text(); }};
    return t;
}

// Registers a box for a 16-bit number. conSegno picks the signed key filter, zeroVuoto loads the
// value through ZeroAVuoto, and copie passes the number through Copie on its way into the record.
QLineEdit* frmPersonalizzazione::Numero(QFormLayout* campi, const char* nome, const QString& etichetta, qint16& campo, bool conSegno,
                                        bool zeroVuoto, bool copie)
{
    QLineEdit* t = Casella(nome);
    Filtro(t, conSegno);
    campi->addRow(Controlli::Etichetta(this, etichetta, t), t);
    m_legami << Legame{[t, &campo, zeroVuoto] { t->setText(zeroVuoto ? modPersonalizzazione::ZeroAVuoto(campo) : QString::number(campo)); },
                       [t] { return Numero16(t->text()) ? true : NumeroNonCorretto(t); },
                       [t, &campo, copie] {
                           // This dereference relies on the validator above having passed; running
                           // salva() without valida() on bad text would read an empty optional.
                           const qint16 n = *Numero16(t->text());
                           campo = copie ? modPersonalizzazione::Copie(n) : n;
                       }};
    return t;
}

// Builds a set of radio buttons from tuples of object name, caption and stored value, and returns
// the buttons in that order. pulsanti and valori run in parallel: position i in one belongs to
// position i in the other. T is the type of the stored field, a number or a letter code.
template <class T>
QList<QRadioButton*> frmPersonalizzazione::Scelta(QFormLayout* campi, const QString& titolo,
                                                  const QList<std::tuple<const char*, QString, T>>& voci, T& campo)
{
    // Without a title the options go straight into the caller's frame.
    QWidget* riquadro = titolo.isEmpty() ? new QWidget : new QGroupBox(titolo);
    auto* l = new QVBoxLayout(riquadro);
    if (titolo.isEmpty())
        l->setContentsMargins(0, 0, 0, 0);
    // Besides keeping the choice exclusive among these buttons, the group gives the load closure a
    // way to suspend that.
    auto* gruppo = new QButtonGroup(riquadro);
    QList<QRadioButton*> pulsanti;
    QList<T> valori;
    for (const auto& [nome, testo, valore] : voci) {
        auto* o = new QRadioButton(testo, riquadro);
        o->setObjectName(QLatin1String(nome));
        gruppo->addButton(o);
        l->addWidget(o);
        pulsanti << o;
        valori << valore;
    }
    campi->addRow(riquadro);
    m_legami << Legame{[pulsanti, valori, &campo, gruppo] {
                           // Customer orders offer the values 3 and 4: a stored 4 gives position 1
                           // and ticks the framed paper, while a stored 1 gives -1 and takes the
                           // branch that leaves the buttons blank.
                           const qsizetype i = valori.indexOf(campo);
                           if (i >= 0) {
                               pulsanti.at(i)->setChecked(true);
                           } else {
                               // Nothing chosen for a value outside the list (a settings file
                               // edited by hand): the stored value stays until one is chosen.
                               gruppo->setExclusive(false);
                               // Exclusivity is off during this loop because an exclusive group
                               // does not let its current button be unticked; it is back on before
                               // the user can click.
                               for (QRadioButton* p : pulsanti)
                                   p->setChecked(false);
                               gruppo->setExclusive(true);
                           }
                       },
                       [] { return true; },
                       [pulsanti, valori, &campo] {
                           for (qsizetype i = 0; i < pulsanti.size(); ++i)
                               if (pulsanti.at(i)->isChecked())
                                   campo = valori.at(i);
                       }};
    return pulsanti;
}

// Finds a control's label through the buddy link, so callers need not keep pointers to labels. It
// searches the dialog's labels at the time of the call and gives nullptr for controls without one,
// such as check boxes and buttons.
QLabel* frmPersonalizzazione::EtichettaDi(QWidget* controllo) const
{
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == controllo)
            return l;
    return nullptr;
}

// Treats a control and its caption as one: hiding the box alone would leave its label standing in
// the form.
void frmPersonalizzazione::Mostra(QWidget* controllo, bool visibile)
{
    controllo->setVisible(visibile);
    if (QLabel* l = EtichettaDi(controllo))
        l->setVisible(visibile);
}

// The rule is run once here besides being connected. A new check box is unticked, and loading a
// stored false into it emits no toggled, so without this first run the dependent controls would
// stay enabled beside an empty box.
void frmPersonalizzazione::Abilita(QCheckBox* spunta, QList<QWidget*> controlli)
{
    const auto regola = [spunta, controlli] {
        for (QWidget* w : controlli)
            w->setEnabled(spunta->isChecked());
    };
    connect(spunta, &QCheckBox::toggled, this, regola);
    regola();
}

// Works like Abilita but goes through Mostra, so the labels vanish with their boxes. The labels
// are looked up whenever the rule runs, not captured here.
void frmPersonalizzazione::Visibile(QCheckBox* spunta, QList<QWidget*> controlli)
{
    const auto regola = [this, spunta, controlli] {
        for (QWidget* w : controlli)
            Mostra(w, spunta->isChecked());
    };
    connect(spunta, &QCheckBox::toggled, this, regola);
    regola();
}

// Fills one column after the other: c points at the left form until it is reassigned to destra,
// and the rows after that go right. The tab order at the end lists the controls by name, so a
// control added here needs a place in that list as well.
void frmPersonalizzazione::PaginaGenerale()
{
    OpzioniProgrammaT& o = OpzioniProgramma;
    QFormLayout* c = nullptr;
    // The page the window opens on, in two columns so that it shows whole on a 768-pixel
    // screen: the lists and the documents on the left; the screen, the copies, the users and
    // the transport card on the right. Tab goes down the left column, then down the right one.
    QWidget* pagina = NuovaPagina(QStringLiteral("Generale"), c, false);
    auto* colonne = new QHBoxLayout;
    auto* destra = new QFormLayout;
    destra->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A widget holds one layout at a time and setLayout refuses a second, so the form made by
    // NuovaPagina has to go first. That leaves c dangling until the next line gives it a new form.
    delete pagina->layout();
    c = new QFormLayout;
    c->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    colonne->addLayout(c, 1);
    colonne->addLayout(destra, 1);
    pagina->setLayout(colonne);
    Spunta(c, "chkEleVideo", QStringLiteral("Elenchi e stampe su video"), o.ProporreElenchiSuVideo);
    Spunta(c, "chkInsMultipli", QStringLiteral("Inserimenti multipli successivi"), o.InserimentiMultipli);

    auto* quantita = new QComboBox;
    quantita->setObjectName(QStringLiteral("cmbQMagDecimali"));
    // The list starts at 0, so the combo index is itself the number of decimals.
    for (int i = 0; i <= 4; ++i)
        quantita->addItem(QString::number(i));
    c->addRow(Controlli::Etichetta(this, QStringLiteral("N. di decimali per le quantità"), quantita), quantita);
    auto* costi = new QComboBox;
    costi->setObjectName(QStringLiteral("cmbCostiDecimali"));
    // The list starts at 2, so the index is the number of decimals minus 2: 5 decimals sit at
    // index 3. The load and save closures below both carry this offset.
    for (int i = 2; i <= 7; ++i)
        costi->addItem(QString::number(i));
    c->addRow(Controlli::Etichetta(this, QStringLiteral("N. di decimali per gli importi unitari"), costi), costi);
    m_legami << Legame{[quantita, costi] {
                           // A stored number outside the lists falls back to the first entry, and
                           // OK then writes that one: 9 decimals for unit amounts would show as 2
                           // and be saved as 2. Scelta behaves differently and preserves unlisted
                           // values.
                           const int q = OpzioniProgramma.NumeroDecimaliQuantita;
                           quantita->setCurrentIndex(q >= 0 && q <= 4 ? q : 0);
                           const int k = OpzioniProgramma.NumeroDecimaliCostiUnitari;
                           costi->setCurrentIndex(k >= 2 && k <= 7 ? k - 2 : 0);
                       },
                       [] { return true; },
                       [quantita, costi] {
                           // max() covers index -1, a combo with nothing selected.
                           // QuantitaConDecimali is derived from the count in the same step so
                           // that the two cannot disagree: 0 gives false, 1 to 4 give true.
                           OpzioniProgramma.NumeroDecimaliQuantita = qint16(std::max(0, quantita->currentIndex()));
                           OpzioniProgramma.QuantitaConDecimali = OpzioniProgramma.NumeroDecimaliQuantita > 0;
                           OpzioniProgramma.NumeroDecimaliCostiUnitari = qint16(std::max(0, costi->currentIndex()) + 2);
                       }};

    auto* iva = new QComboBox;
    iva->setObjectName(QStringLiteral("cmbCodIvaPrefDocumenti"));
    // Routes the combo's events through eventFilter, which offers them to SvuotaListaDaTasto. The
    // save closure allows for a combo with nothing selected and stores an empty code.
    iva->installEventFilter(this);
    c->addRow(Controlli::Etichetta(this, QStringLiteral("I.V.A. preferenziale fatture, d.d.t. ecc."), iva), iva);
    m_legami << Legame{[iva] {
                           modScelte::CaricaComboIva(iva);
                           // The code is stored as text but looked up as a number. An empty code
                           // becomes a null QVariant and not 0, which would itself be a number to
                           // search for.
                           const QString codice = OpzioniProgramma.CodiceIVAPreferenzialeDocumenti;
                           modScelte::SelezionaInCombo(iva, codice.isEmpty() ? QVariant() : QVariant(codice.toLongLong()));
                       },
                       [] { return true; },
                       [iva] {
                           OpzioniProgramma.CodiceIVAPreferenzialeDocumenti =
                               iva->currentIndex() < 0 ? QString() : iva->currentData().toString();
                       }};

    auto* spessore = new QCheckBox(QStringLiteral("Aumenta spessore riquadri stampa fatture ecc."));
    spessore->setObjectName(QStringLiteral("chkAumentaSpessoreRiquadriStampaDocumenti"));
    c->addRow(spessore);
    // The field is a number but the box offers just two values, 3 ticked and 1 unticked. A stored
    // 2 would show as unticked and turn into 1 on OK.
    m_legami << Legame{[spessore] { spessore->setChecked(OpzioniProgramma.SpessoreRiquadriStampaDocumenti == 3); }, [] { return true; },
                       [spessore] { OpzioniProgramma.SpessoreRiquadriStampaDocumenti = spessore->isChecked() ? 3 : 1; }};
    Spunta(c, "chkCercaCliForPerPIVA", QStringLiteral("Cercare clienti e fornitori anche per partita IVA"), o.CercareCliForAnchePerPiva);
    Spunta(c, "chkAttivaDocumentiGenerici1", QStringLiteral("Abilita documenti generici"), o.AttivareDocumentiGenerici1);
    Spunta(c, "chkMostraTotaleRigheDocumento", QStringLiteral("Mostra totale in righe fatture, ddt ecc."), o.MostraTotaleRigheDocumento);
    Spunta(c, "chkDocumentiIVACompresa", QStringLiteral("Visualizzare importo documenti I.V.A. compresa"), o.DocumentiIVACompresa);
    Spunta(c, "chkDocumentiDescrizioneEstesa", QStringLiteral("Niente codice, descrizione allungata in fatture, d.d.t. ecc."),
           o.DocumentiConDescrizioneEstesa);
    Spunta(c, "chkFontNonProporzRigheDocumenti", QStringLiteral("Carattere a spaziatura fissa in righe fatture ecc."),
           o.FontNonProporzionaleRigheDocumenti);
    c = destra;
    Spunta(c, "chkAdattaRisoluzione", QStringLiteral("Adatta finestre a risoluzione schermo"), o.AdattaFormPerAltaRisoluzione);
    QCheckBox* sollecito = Spunta(c, "chkSollecitareBackup", QStringLiteral("Sollecitare esecuzione copie"), o.SollecitareEsecuzioneCopie);
    QLineEdit* giorni = Numero(c, "txtSollecitareBackupGiorni", QStringLiteral("Sollecitare dopo"), o.SollecitareEsecuzioneCopieDopoGiorni);
    auto* dopo = new QLabel(QStringLiteral("giorni dall'ultima copia"));
    dopo->setObjectName(QStringLiteral("lblGiorniUltimaCopia"));
    c->addRow(QString(), dopo);
    // The trailing text is a label of its own and not the buddy label of the days box, so Mostra
    // does not reach it and it is switched separately.
    const auto regola = [this, sollecito, giorni, dopo] {
        Mostra(giorni, sollecito->isChecked());
        dopo->setVisible(sollecito->isChecked());
    };
    connect(sollecito, &QCheckBox::toggled, this, regola);
    // Filed under page 0 so that the constructor's loop over RegoleModulo runs it after loading; a
    // reminder loaded as unticked emits no signal that would do it.
    m_regoleModulo[0] = regola;
    // The backup folder: a USB key's mount point or any folder, kept as typed.
    QLineEdit* drive = Casella("txtDriveBackup");
    auto* sfoglia = Controlli::Pulsante(this, "cmdDriveBackup", QStringLiteral("..."));
    auto* rigaDrive = new QHBoxLayout;
    rigaDrive->addWidget(drive, 1);
    rigaDrive->addWidget(sfoglia);
    // Under its label: a folder's path takes the column's whole width.
    c->addRow(Controlli::Etichetta(this, QStringLiteral("Cartella per esecuzione copie"), drive));
    c->addRow(rigaDrive);
    // A drive letter (the old default) names no folder: the box shows none, and the letter
    // stays stored until a folder is chosen.
    m_legami << Legame{[drive, &cartella = o.DrivePerBackup] { drive->setText(modCopie::CartellaImpostata(cartella)); },
                       [] { return true; },
                       [drive, &cartella = o.DrivePerBackup] {
                           // A typed folder is stored as it stands. A blank box over a stored
                           // drive letter changes nothing, since CartellaImpostata gives an empty
                           // text for the letter. A blank box over a real folder would clear it,
                           // but the folder check in m_controlli refuses that OK earlier.
                           if (!drive->text().trimmed().isEmpty() || !modCopie::CartellaImpostata(cartella).isEmpty())
                               cartella = drive->text();
                       }};
    connect(sfoglia, &QPushButton::clicked, this, [this, drive] {
        // A file dialog can change the working directory of the whole process, so it is noted here
        // and put back afterwards, on cancel as well; a relative path would otherwise resolve
        // differently.
        const QString corrente = QDir::currentPath();
        QFileDialog dialogo(this, QStringLiteral("Cartella per esecuzione copie"), drive->text());
        dialogo.setObjectName(QStringLiteral("dlgCartella"));
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        // Cancelling, or accepting with an empty selection, leaves the typed path alone. The
        // choice goes into the box and not into the record, so "Annulla" still discards it.
        if (Modale::Mostra(&dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
            drive->setText(dialogo.selectedFiles().first());
        QDir::setCurrent(corrente);
    });

    auto* accessi = new QGroupBox(QStringLiteral("Controllo accessi (password)"));
    auto* la = new QHBoxLayout(accessi);
    auto* controlla = new QCheckBox(QStringLiteral("Abilita controllo utenti"), accessi);
    controlla->setObjectName(QStringLiteral("chkControllaUtenti"));
    auto* utenti = Controlli::Pulsante(accessi, "cmdControllaUtenti", QStringLiteral("Imposta utenti"));
    la->addWidget(controlla);
    la->addWidget(utenti);
    c->addRow(accessi);
    // Registered by hand because Spunta would put the box in a form row of its own, while this one
    // sits beside its button inside the group.
    m_legami << Legame{[controlla] { controlla->setChecked(OpzioniProgramma.ControlloAccessi); }, [] { return true; },
                       [controlla] { OpzioniProgramma.ControlloAccessi = controlla->isChecked(); }};
    Abilita(controlla, {utenti});
    connect(utenti, &QPushButton::clicked, this, [this] { RegistroFinestre::ApriComando(QStringLiteral("frmUtentiBrowse"), QVariant(), this); });
    // The first entry of m_controlli, so it runs before the other checks on OK. The refusal text
    // doubles as the result: empty means accepted.
    m_controlli << [controlla] {
        const QString rifiuto = modPersonalizzazione::ControllaUtenti(Contesto::Corrente(), controlla->isChecked());
        if (!rifiuto.isEmpty())
            modMessaggi::Messaggio(rifiuto);
        return rifiuto.isEmpty();
    };
    auto* scheda = Controlli::Pulsante(this, "cmdSchedaTrasporto", QStringLiteral("Scheda di trasporto"));
    c->addRow(scheda);
    connect(scheda, &QPushButton::clicked, this, [this] {
        Clessidra cl(this);
        RegistroFinestre::ApriComando(QStringLiteral("frmDatiSchedaTrasporto"), QVariant(), this);
    });

    // Tab goes down one column, then down the other: the screen's order would go across them.
    QList<QWidget*> ordine;
    // findChild gives null for a name that no control bears, and the null would go into the list,
    // so a control renamed above must be renamed here too.
    for (const char* nome : {"chkEleVideo", "chkInsMultipli", "cmbQMagDecimali", "cmbCostiDecimali", "cmbCodIvaPrefDocumenti",
                             "chkAumentaSpessoreRiquadriStampaDocumenti", "chkCercaCliForPerPIVA", "chkAttivaDocumentiGenerici1",
                             "chkMostraTotaleRigheDocumento", "chkDocumentiIVACompresa", "chkDocumentiDescrizioneEstesa",
                             "chkFontNonProporzRigheDocumenti", "chkAdattaRisoluzione", "chkSollecitareBackup",
                             "txtSollecitareBackupGiorni", "txtDriveBackup", "cmdDriveBackup", "chkControllaUtenti",
                             "cmdControllaUtenti", "cmdSchedaTrasporto"})
        ordine << findChild<QWidget*>(QLatin1String(nome));
    modFinestre::ImpostaOrdineTab(this, ordine);
}

// No control on this page depends on another, so it registers loads and saves but neither rules
// nor checks.
void frmPersonalizzazione::PaginaMagazzino()
{
    OpzioniProgrammaT& o = OpzioniProgramma;
    QFormLayout* c = nullptr;
    NuovaPagina(QStringLiteral("Magazz."), c);
    Spunta(c, "chkVConIva", QStringLiteral("Visualizzare prezzi di vendita articoli comprensivi di I.V.A."), o.PrezziArticoliIVACompresa);
    Scelta<qint16>(c, QStringLiteral("Arrotondamento prezzi di vendita"),
                   {{"opt1Cent", QStringLiteral("Nessuno"), 1}, {"opt10Cent", QStringLiteral("0,1 euro"), 2}, {"opt1Euro", QStringLiteral("1 euro"), 3}},
                   o.ArrotondamentoPrezziVendita);
    Scelta<qint16>(c, QStringLiteral("Cercare articoli per"),
                   {{"optCercaCodice", QStringLiteral("Codice"), 1}, {"optCercaFamiglia", QStringLiteral("Famiglia"), 2},
                    {"optCercaBarcode", QStringLiteral("Cod. barre"), 3}},
                   o.CriterioRicercaMagazzino);
    // The stored value is a letter here, so T is QString and the load compares strings: a
    // lower-case "r" would match nothing and leave both buttons clear.
    Scelta<QString>(c, QStringLiteral("Determinazione prezzi di vendita"),
                    {{"optRicarico", QStringLiteral("Ricarico su costo di acquisto"), QStringLiteral("R")},
                     {"optSconto", QStringLiteral("Sconto su listino"), QStringLiteral("S")}},
                    o.LogicaCalcoloPrezzoDiVendita);
    Spunta(c, "chkGMag", QStringLiteral("Gestire il giornale di magazzino"), o.GestireGiornaleDiMagazzino);
    Spunta(c, "chkAvvertiSottoScorta", QStringLiteral("Avvertire se gli articoli vanno sotto scorta"), o.AvvertireSottoScorta);
    Spunta(c, "chkGestireImpegnato", QStringLiteral("Gestire le quantità impegnate"), o.GestireQuantitaImpegnata);
}

void frmPersonalizzazione::PaginaDistinta()
{
    QFormLayout* c = nullptr;
    NuovaPagina(QStringLiteral("Dist. base"), c);
    Scelta<QString>(c, QStringLiteral("Scaricare componenti distinta"),
                    {{"optDistCarica", QStringLiteral("Quando si CARICA il complessivo"), QStringLiteral("C")},
                     {"optDistScarica", QStringLiteral("Quando si SCARICA il complessivo"), QStringLiteral("S")},
                     {"optDistNoScarica", QStringLiteral("Non scaricare i componenti"), QStringLiteral("N")}},
                    OpzioniProgramma.CriterioScaricoDistintaArticoli);
}

// Builds the part the six document pages have in common and returns the left column in campi for
// the caller's own rows. The fragments complete the object names. A null parteNote drops the notes
// button; a null partePersonalizza drops the pre-printed option and its button. codice tells the
// windows opened by those buttons which document they are for.
void frmPersonalizzazione::PaginaDocumento(int indice, const QString& titolo, OpzioniDocumento& o, const char* parteOpzioni,
                                           const char* parteCaselle, const char* parteAccorcia, const char* parteCopie,
                                           const char* parteNote, const char* partePersonalizza, const QString& codice,
                                           QFormLayout*& campi)
{
    // The result is a temporary: constData() on it lasts to the end of the calling expression,
    // long enough for Casella and Spunta to copy the name into the control.
    const auto nome = [](const char* a, const char* b) { return QByteArray(a) + QByteArray(b); };
    QWidget* pagina = NuovaPagina(titolo, campi);
    // The page's own controls on the left, the shared firm-data frame on the right.
    auto* colonne = new QHBoxLayout;
    auto* sinistra = new QFormLayout;
    // An empty slot for now; CaricaDatiUtente puts the shared frame in it when this page becomes
    // current.
    m_postoDatiUtente[indice] = new QVBoxLayout;
    colonne->addLayout(sinistra, 1);
    colonne->addLayout(m_postoDatiUtente[indice]);
    // campi still points at the form destroyed here, so it is redirected before rows are added.
    // setLayout also comes before the rows, so that new controls join the dialog's tree as they
    // are added and findChild can reach them.
    delete pagina->layout();
    pagina->setLayout(colonne);
    campi = sinistra;

    QList<std::tuple<const char*, QString, qint16>> voci;
    // voci holds bare pointers into these arrays. When the list grows it moves the QByteArray
    // objects but not their character buffers, so pointers taken earlier stay valid.
    static QList<QByteArray> nomi;  // the option names outlive this call
    if (partePersonalizza) {
        nomi << nome("optSta", parteOpzioni) + "Modulo";
        voci.append({nomi.last().constData(), QStringLiteral("Modulo prestampato"), qint16(1)});
    }
    nomi << nome("optSta", parteOpzioni) + "CartaSemplice";
    voci.append({nomi.last().constData(), QStringLiteral("Carta intestata semplice"), qint16(3)});
    nomi << nome("optSta", parteOpzioni) + "CartaRiquadri";
    voci.append({nomi.last().constData(), QStringLiteral("Carta intestata con riquadri"), qint16(4)});
    const QList<QRadioButton*> modulo = Scelta<qint16>(campi, QStringLiteral("Stampa su"), voci, o.TipoModulo);
    QPushButton* personalizza = nullptr;
    if (partePersonalizza) {
        personalizza = Controlli::Pulsante(this, nome("cmdPersStampa", partePersonalizza).constData(), QStringLiteral("Personalizza..."));
        campi->addRow(personalizza);
        // codice is copied into the closure because the parameter is gone by the time the button
        // is pressed.
        connect(personalizza, &QPushButton::clicked, this, [this, codice] {
            Clessidra c(this);
            RegistroFinestre::ApriComando(QStringLiteral("frmPersStDocumenti"), codice, this);
        });
    }
    Numero(campi, nome("txtMargSup", parteCaselle).constData(), QStringLiteral("Margine superiore (mm)"), o.MargineSuperiore);
    Numero(campi, nome("txtMargSin", parteCaselle).constData(), QStringLiteral("Margine sinistro (mm)"), o.MargineSinistro);
    Spunta(campi, nome("chkChiediStampante", parteCaselle).constData(), QStringLiteral("Chiedi stampante da usare"), o.ChiedereStampanteDaUsare);
    Spunta(campi, nome("chkPrIVACompr", parteCaselle).constData(), QStringLiteral("Prezzi unitari I.V.A. compresa"), o.PrezziUnitariIVACompresa);
    // The two flags ask for the signed key filter and for ZeroAVuoto on load. The pointer is kept
    // because the shared rules show this box with the framed paper and hide it with the other
    // styles.
    QLineEdit* accorcia = Numero(campi, nome("txtAccorciaStampa", parteAccorcia).constData(), QStringLiteral("Accorciare stampa di mm."),
                                 o.AccorciareStampa, true, true);
    Numero(campi, nome("txtNCopieStampa", parteCopie).constData(), QStringLiteral("Copie da stampare"), o.NumeroCopie, false, false, true);
    if (parteNote) {
        QPushButton* note = Controlli::Pulsante(this, nome("cmdNote", parteNote).constData(), QStringLiteral("Note..."));
        campi->addRow(note);
        connect(note, &QPushButton::clicked, this, [this, codice] { RegistroFinestre::ApriComando(QStringLiteral("frmNoteDocumento"), codice, this); });
    }
    // Points into the global record: the constructor reads this document's firm-data fields
    // through it, and cmdOk_Click writes them back.
    m_datiUtente[indice].documento = &o;
    // The framed paper is appended last whether or not there is a pre-printed option, so last()
    // finds it. first() is the pre-printed form just when that option was added, hence the null
    // otherwise.
    QRadioButton* riquadri = modulo.last();
    QRadioButton* prestampato = partePersonalizza ? modulo.first() : nullptr;
    // The page's own rules, set once the page is complete, follow the print style too.
    for (QRadioButton* opzione : modulo)
        connect(opzione, &QRadioButton::toggled, this, [this, indice] { RegoleModulo(indice); });
    // The rules every document page shares.
    const auto comuni = [this, accorcia, riquadri, prestampato, personalizza] {
        Mostra(accorcia, riquadri->isChecked());
        // personalizza and prestampato are either both set or both null, so testing one covers the
        // other.
        if (personalizza)
            personalizza->setEnabled(prestampato->isChecked());
    };
    connect(riquadri, &QRadioButton::toggled, this, comuni);
    if (prestampato)
        connect(prestampato, &QRadioButton::toggled, this, comuni);
    // A load step with nothing to validate or save. Registered after the print style, it runs once
    // that value is in place and sets the shortening box and the button even if loading emitted no
    // signal.
    m_legami << Legame{comuni, [] { return true; }, [] {}};
}

// The constructor calls it with 0 to 8, the print-style buttons with their own page number. Pages
// 1, 2, 7 and 8 register no rule, and their empty entries are why the call is guarded.
void frmPersonalizzazione::RegoleModulo(int indice)
{
    if (m_regoleModulo[indice])
        m_regoleModulo[indice]();
}

// The cash register controls are kept in members because RegoleRegistratore and Modello use them
// after this method returns. Their signals are connected at the very end, once the controls those
// two methods touch exist.
void frmPersonalizzazione::PaginaVendite()
{
    OpzioniVenditaAlDettaglio& v = OpzioniProgramma.VenditaAlDettaglio;
    OpzioniRegistratoreDiCassa& r = OpzioniProgramma.RegistratoreDiCassa;
    QFormLayout* c = nullptr;
    NuovaPagina(QStringLiteral("Vendite"), c);
    auto* utenti = new QComboBox;
    utenti->setObjectName(QStringLiteral("cmbNUtenti"));
    for (int i = 1; i <= 4; ++i)
        utenti->addItem(QString::number(i));
    c->addRow(Controlli::Etichetta(this, QStringLiteral("Numero di utenti da gestire"), utenti), utenti);
    QList<QLineEdit*> nomi;
    // Object names count from 1 and NomeUtente from 0: txtUtente1 edits NomeUtente[0].
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = "txtUtente" + QByteArray::number(i + 1);
        nomi << Testo(c, n.constData(), QStringLiteral("Nome utente %1").arg(i + 1), v.NomeUtente[i]);
    }
    // Index 1 means two users: boxes 0 and 1 are enabled, 2 and 3 greyed. Index -1 greys all four.
    // A greyed name is still saved, so lowering the number of users does not lose it.
    const auto regolaUtenti = [utenti, nomi] {
        for (int i = 0; i < 4; ++i)
            nomi.at(i)->setEnabled(utenti->currentIndex() >= 0 && i <= utenti->currentIndex());
    };
    connect(utenti, &QComboBox::currentIndexChanged, this, regolaUtenti);
    m_legami << Legame{[utenti, regolaUtenti] {
                           const int n = OpzioniProgramma.VenditaAlDettaglio.NumeroUtenti;
                           // 1 to 4 map to index 0 to 3. Another number clears the selection, and
                           // the save closure then leaves the stored number alone.
                           utenti->setCurrentIndex(n >= 1 && n <= 4 ? n - 1 : -1);
                           // Called directly because setCurrentIndex emits nothing when the index
                           // does not change, as with one user: filling the combo has already
                           // selected index 0.
                           regolaUtenti();
                       },
                       [] { return true; },
                       [utenti] {
                           if (utenti->currentIndex() >= 0)
                               OpzioniProgramma.VenditaAlDettaglio.NumeroUtenti = qint16(utenti->currentIndex() + 1);
                       }};

    QCheckBox* barcode = Spunta(c, "chkGestisciBarcodeConPrezzo", QStringLiteral("Gestisci codice a barre con prezzo"), v.GestisciBarcodeConPrezzo);
    // A braced list is evaluated left to right, so the four rows enter the form in the order
    // written here.
    Visibile(barcode, {Testo(c, "txtPrefissoBarcodeConPrezzo", QStringLiteral("Prefisso"), v.PrefissoBarcodeConPrezzo),
                       Numero(c, "txtPosIniBarcodeConPrezzo", QStringLiteral("Posizione iniziale"), v.PosizioneInizialePrezzoInBarcode),
                       Numero(c, "txtLunghezzaBarcodeConPrezzo", QStringLiteral("Lunghezza"), v.LunghezzaPrezzoInBarcode),
                       Numero(c, "txtNDecImplicitiBarcodeConPrezzo", QStringLiteral("N. decimali impliciti"), v.DecimaliImplicitiPrezzoInBarcode)});
    Spunta(c, "chkScaricaMagazzinoVendite", QStringLiteral("Scarica magazzino"), v.ScaricaMagazzino);
    QCheckBox* distinta = Spunta(c, "chkStampaDistintaVendite", QStringLiteral("Stampa distinta articoli venduti"), v.StampaDistintaArticoliVenduti);
    QLineEdit* copie = Numero(c, "txtNCopieDistintaVendite", QStringLiteral("Numero di copie"), v.NumeroCopieDistintaArticoliVenduti);
    auto* persDistinta = Controlli::Pulsante(this, "cmdPersDistintaVendite", QStringLiteral("Personalizza..."));
    c->addRow(persDistinta);
    connect(persDistinta, &QPushButton::clicked, this, [this] { RegistroFinestre::ApriComando(QStringLiteral("frmDistintaVendite"), QVariant(), this); });
    Visibile(distinta, {copie, persDistinta});

    m_chkStampaScontrino = Spunta(c, "chkStampaScontrino", QStringLiteral("Stampa scontrino su registratore di cassa"), r.StampareScontrino);
    m_frPorta = new QGroupBox(QStringLiteral("Porta da usare"));
    auto* lp = new QHBoxLayout(m_frPorta);
    // Scelta adds its buttons as a row of a form, so it is lent one that is then placed inside the
    // group box. The empty title keeps it from drawing a second frame within m_frPorta.
    QFormLayout* appoggio = new QFormLayout;
    Scelta<qint16>(appoggio, QString(),
                   {{"optCOM1", QStringLiteral("COM1"), 1}, {"optCOM2", QStringLiteral("COM2"), 2}, {"optCOM3", QStringLiteral("COM3"), 3},
                    {"optCOM4", QStringLiteral("COM4"), 4}},
                   r.PortaDaUsare);
    lp->addLayout(appoggio);
    c->addRow(m_frPorta);
    m_chkChiudiScontrino = Spunta(c, "chkChiudiScontrino", QStringLiteral("Chiudi scontrino da programma"), r.ChiudereScontrino);
    m_chkRepartoInCollocazione = Spunta(c, "chkRepartoInCollocazione", QStringLiteral("Leggi reparto da collocazione articolo"),
                                        r.LeggiRepartoDaCollocazione);
    m_frModello = new QGroupBox(QStringLiteral("Marca registratore"));
    auto* lm = new QVBoxLayout(m_frModello);
    QFormLayout* appoggioModelli = new QFormLayout;
    // The order and the values here must match the table in Modello(), which turns a button's
    // position back into its number. The values are not consecutive: 3 is skipped.
    m_modelli = Scelta<qint16>(appoggioModelli, QString(),
                               {{"optRegSarema", QStringLiteral("SAREMA"), 1},
                                {"optRegLanker", QStringLiteral("GRAPHICS/LANKER"), 2},
                                {"optRegOlivettiELA", QStringLiteral("OLIVETTI (ELA)"), 4},
                                {"optRegSweda", QStringLiteral("SWEDA"), 5},
                                {"optRegMicropos", QStringLiteral("MICROPOS/CASIO"), 6},
                                {"optRegOlivettiELAGestionale", QStringLiteral("OLIVETTI (ELA Gestionale)"), 7},
                                {"optRegOlivettiElaGestionaleDriver", QStringLiteral("OLIVETTI (ELA Gestionale Driver)"), 8},
                                {"optRegDitron", QStringLiteral("DITRON"), 9},
                                {"optRegDataprocess", QStringLiteral("DATAPROCESS"), 10}},
                               r.Modello);
    lm->addLayout(appoggioModelli);
    c->addRow(m_frModello);
    m_cmdImpostaSeriale = Controlli::Pulsante(this, "cmdImpostaSeriale", QStringLiteral("Porta seriale..."));
    c->addRow(m_cmdImpostaSeriale);
    connect(m_cmdImpostaSeriale, &QPushButton::clicked, this, &frmPersonalizzazione::cmdImpostaSeriale_Click);
    connect(m_chkStampaScontrino, &QCheckBox::toggled, this, &frmPersonalizzazione::RegoleRegistratore);
    for (QRadioButton* m : m_modelli)
        connect(m, &QRadioButton::toggled, this, &frmPersonalizzazione::RegoleRegistratore);
}

// Reads the buttons and not the record, so a choice not yet saved counts. The fourth button, at
// position 3, gives 5; nothing ticked gives 0, which is no model's number.
int frmPersonalizzazione::Modello() const
{
    static const int valori[] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
    for (qsizetype i = 0; i < m_modelli.size(); ++i)
        if (m_modelli.at(i)->isChecked())
            return valori[i];
    return 0;
}

// Recomputes its settings from the current buttons, so it does no harm that a change of model
// calls it twice, for the button released and for the one pressed. The constructor also runs it
// once after loading, in case no signal did.
void frmPersonalizzazione::RegoleRegistratore()
{
    const bool scontrino = m_chkStampaScontrino->isChecked();
    // These are greyed, not cleared, and still saved: turning the receipt off keeps the chosen
    // port and model.
    for (QWidget* w : {static_cast<QWidget*>(m_frPorta), static_cast<QWidget*>(m_chkChiudiScontrino),
                       static_cast<QWidget*>(m_chkRepartoInCollocazione), static_cast<QWidget*>(m_frModello)})
        w->setEnabled(scontrino);
    const int modello = Modello();
    // Visibility depends on the model, while enabling these two boxes depends on the receipt.
    // Models 4, 7 and 8 lose the closing option and 4 alone loses the department one; with no
    // model ticked, 0, both are shown.
    m_chkChiudiScontrino->setVisible(modello != 4 && modello != 7 && modello != 8);
    m_chkRepartoInCollocazione->setVisible(modello != 4);
    // Independent of the receipt box: the serial settings can be opened with receipt printing off,
    // except for models 8 and 9.
    m_cmdImpostaSeriale->setEnabled(modello != 8 && modello != 9);
}

// Opens the serial settings for the model ticked at this moment. campo points into the record, or
// is null when SerialeDelModello has no field for the model; the window then opens on an empty
// text and its answer is dropped.
void frmPersonalizzazione::cmdImpostaSeriale_Click()
{
    const int modello = Modello();
    QString* campo = modPersonalizzazione::SerialeDelModello(OpzioniProgramma, modello);
    QString testo;
    // A blank setting starts from the model's default. If that default comes back unchanged it is
    // not written, so the field stays blank and the default is offered again next time.
    if (campo)
        testo = campo->isEmpty() ? modPersonalizzazione::SerialePredefinito(modello) : *campo;
    if (!RegistroFinestre::ApriComando(QStringLiteral("frmImpostazioniSeriale"), testo, this))
        return;
    // The result comes back on StackParametri, so it is popped once and just after ApriComando has
    // reported success; on failure the stack is left alone.
    const QString nuovo = StackParametri::Pop().toString();
    // Kept at once: it stays even if this window is then cancelled.
    if (nuovo != testo && campo)
        *campo = nuovo;
}

// The margins belong to the Contabilita section, while the printer question is a field of the main
// record itself.
void frmPersonalizzazione::PaginaElenchi()
{
    OpzioniContabilita& k = OpzioniProgramma.Contabilita;
    QFormLayout* c = nullptr;
    NuovaPagina(QStringLiteral("Elenchi"), c);
    Numero(c, "txtMargSupContab", QStringLiteral("Margine superiore (mm)"), k.MargineSuperiore);
    Numero(c, "txtMargSinContab", QStringLiteral("Margine sinistro (mm)"), k.MargineSinistro);
    Numero(c, "txtMargSupBollatiContab", QStringLiteral("Margine superiore bollati (mm)"), k.MargineSuperioreBollati);
    Spunta(c, "chkChiediStampanteElenchi", QStringLiteral("Chiedi stampante da usare"), OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi);
}

// Must run while m_pagina still names the page whose text is in the boxes; called later it would
// file one document's margins under another. On pages without firm data the frame is hidden and
// there is nothing to store.
void frmPersonalizzazione::SalvaDatiUtente()
{
    if (!ConDatiUtente(m_pagina))
        return;
    m_datiUtente[m_pagina].stampa = chkStampaDatiDitta->isChecked();
    m_datiUtente[m_pagina].y = txtStUtY->text();
    m_datiUtente[m_pagina].x = txtStUtX->text();
}

// Adding the frame to another layout takes it out of the previous one, which is how a single
// widget serves six pages. On a page without firm data it is just hidden where it is.
void frmPersonalizzazione::CaricaDatiUtente()
{
    if (!ConDatiUtente(m_pagina)) {
        frDatiUtente->hide();
        return;
    }
    m_postoDatiUtente[m_pagina]->addWidget(frDatiUtente);
    // A change of tick here runs the Visibile rule, so the margin boxes and the button appear or
    // vanish with this document's own setting.
    chkStampaDatiDitta->setChecked(m_datiUtente[m_pagina].stampa);
    txtStUtY->setText(m_datiUtente[m_pagina].y);
    txtStUtX->setText(m_datiUtente[m_pagina].x);
    frDatiUtente->show();
}

// Save, switch, load, in that order: m_pagina is the key for both halves and has to change between
// them. Guida() reads it too, so the help topic is set after the change.
void frmPersonalizzazione::CambioPagina(int tab)
{
    SalvaDatiUtente();
    // value() gives 0 for a position outside the list, such as the -1 of a tab bar without tabs.
    m_pagina = m_indici.value(tab);
    modFinestre::ImpostaArgomentoGuida(this, Guida());
    CaricaDatiUtente();
}

// Each early return leaves the dialog open for correction with no option written by this call.
// Checks and validators stop at the first failure, so one press of OK shows one message.
void frmPersonalizzazione::cmdOk_Click()
{
    for (const std::function<bool()>& controllo : m_controlli)
        if (!controllo())
            return;
    for (const Legame& l : m_legami)
        if (!l.valida())
            return;
    // The boxes of the page on screen have not been copied back yet, since CambioPagina does that
    // when a page is left.
    SalvaDatiUtente();
    for (int i = 3; i <= 8; ++i) {
        const DatiUtente& d = m_datiUtente[i];
        const std::optional<qint16> y = Numero16(d.y);
        const std::optional<qint16> x = Numero16(d.x);
        if (!y || !x) {
            // Goes from page number back to tab position: 8 gives tab 4. The change of tab loads
            // that page's margins into the shared boxes, so the focus lands on the text that is
            // wrong. When both margins are wrong, the top one is reported.
            TabStrip1->setCurrentIndex(int(m_indici.indexOf(i)));
            return (void)NumeroNonCorretto(y ? txtStUtX : txtStUtY);
        }
    }
    for (const Legame& l : m_legami)
        l.salva();
    // The dereferences rest on the loop above, which returned if either text failed to parse; the
    // texts have not changed since.
    for (int i = 3; i <= 8; ++i) {
        DatiUtente& d = m_datiUtente[i];
        d.documento->StampareDatiDitta = d.stampa;
        d.documento->MargineSuperioreDatiUtente = *Numero16(d.y);
        d.documento->MargineSinistroDatiUtente = *Numero16(d.x);
    }
    // The steps from here on need the saves done: earlier, SalvaOpzioni would find the old values
    // in the record and ImpostaEspansione would be given the old AdattaFormPerAltaRisoluzione.
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), true);
    modImporti::ImpostaFormatiImporti(Contesto::Corrente());
    modFinestre::ImpostaEspansione(OpzioniProgramma.AdattaFormPerAltaRisoluzione);
    accept();
}

// Installed on the preferred I.V.A. combo. Returning true stops an event that SvuotaListaDaTasto
// has taken; the others go on to QDialog.
bool frmPersonalizzazione::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    return QDialog::eventFilter(oggetto, evento);
}
