#pragma once
// The options record every subsystem reads, and its storage: the per-user settings store
// (sections and keys under the application name), the settings row KZER00, the firm record
// DatiAzienda and the settings file BrevixIni.txt.

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

// A printer font.
struct CarattereStampa {
    QString Nome = QStringLiteral("Courier New");
    qint16 Punti = 10;
    bool Grassetto = false;

    friend bool operator==(const CarattereStampa&, const CarattereStampa&) = default;
};

// The final notes printed at the end of a document kind.
struct NoteFinaliDocumento {
    bool Stampa = false;
    QString Riga1;
    QString Riga2;
    QString Riga3;
    CarattereStampa Carattere;
    qint16 MargineSuperiore = 230;  // mm from the top of the page
    qint16 MargineSinistro = 0;     // mm from the left

    friend bool operator==(const NoteFinaliDocumento&, const NoteFinaliDocumento&) = default;
};

// The options of one document kind. One shape for the seven kinds; each kind stores only its
// own keys (a field without a key in that section keeps its initial value). Where two kinds
// spell a key differently the field is the same: "Tipo modulo fattura"/"Tipo modulo" is
// TipoModulo, "Stampare dati ditta in fattura"/"Stampare dati ditta" is StampareDatiDitta,
// "Proporre inizio trasporto in bolle"/"Proporre inizio trasporto" is ProporreInizioTrasporto,
// and "Personalizza scritta PREVENTIVO" (ORDINE, ORDINE CLIENTE, FATTURA ACCOMPAGNATORIA) with
// its "Testo personalizzato scritta ..." are PersonalizzaScritta and TestoPersonalizzatoScritta.
struct OpzioniDocumento {
    bool ProporreInizioTrasporto = false;
    qint16 TipoModulo = 4;  // 1 pre-printed form, 3 plain letterhead, 4 letterhead with drawn boxes
    qint16 MargineSuperiore = 40;
    qint16 MargineSinistro = 4;
    bool StampareDatiDitta = true;
    qint16 MargineSuperioreDatiUtente = 20;
    qint16 MargineSinistroDatiUtente = 20;
    bool ChiedereStampanteDaUsare = false;
    bool PrezziUnitariIVACompresa = false;
    bool MostraPulsanteInToolbar = false;
    bool TotaleInEntrambeLeMonete = false;  // written, never read: every load sets it to no
    bool ControllaDicituraCONAI = false;
    QString TestoDicituraCONAI;
    bool SpeseBancaEsentiIVA = false;
    bool StampaDescrIVASeAliquota0 = false;
    bool PersonalizzaTestoInFattureDifferite = false;
    QString TestoPersonalizzatoInFattureDifferite;  // "$" the number, "%" the date
    qint16 AccorciareStampa = 0;
    bool ScaricareMagazzino = false;
    bool StampaLetteraDopoNumero = false;
    QString LetteraDopoNumero;
    bool StampaPrezzi = false;
    bool NonStampareNumeroETotale = false;
    bool StampaCodicePressoFornitore = false;
    bool PopupGiacenza = false;
    bool PersonalizzaScritta = false;
    QString TestoPersonalizzatoScritta;
    bool StampaRiquadroRitiroMerce = false;
    bool StampaScadenze = false;
    bool StampaRiquadroFirmaPerAccettazione = false;
    bool StampaPrezziPerCiascunaRiga = false;
    qint16 MargineSuperioreImmaginePrestampato = 0;
    qint16 MargineSinistroImmaginePrestampato = 0;
    qint16 NumeroCopie = 1;

    friend bool operator==(const OpzioniDocumento&, const OpzioniDocumento&) = default;
};

// Paper bank receipts, section "Ricevute bancarie".
struct OpzioniRicevuteBancarie {
    qint16 MargineSuperiore = 0;
    qint16 MargineSinistro = 10;
    bool ChiedereStampanteDaUsare = false;

    friend bool operator==(const OpzioniRicevuteBancarie&, const OpzioniRicevuteBancarie&) = default;
};

// Text-report margins, section "Contabilita".
struct OpzioniContabilita {
    qint16 MargineSuperiore = 30;
    qint16 MargineSuperioreBollati = 45;
    qint16 MargineSinistro = 8;

    friend bool operator==(const OpzioniContabilita&, const OpzioniContabilita&) = default;
};

// Section "Vendita al dettaglio".
struct OpzioniVenditaAlDettaglio {
    std::array<QString, 4> NomeUtente;  // "Nome utente 1" .. "Nome utente 4"
    qint16 NumeroUtenti = 2;
    bool GestisciBarcodeConPrezzo = false;
    QString PrefissoBarcodeConPrezzo;
    qint16 PosizioneInizialePrezzoInBarcode = 0;
    qint16 LunghezzaPrezzoInBarcode = 0;
    qint16 DecimaliImplicitiPrezzoInBarcode = 0;
    bool ScaricaMagazzino = true;
    qint16 FasciaDiPrezzoVendite = 1;
    bool StampaDistintaArticoliVenduti = false;
    qint16 NumeroCopieDistintaArticoliVenduti = 1;
    qint16 LunghezzaCodiceInDistintaVendite = 16;
    qint16 LunghezzaDescrizioneInDistintaVendite = 30;
    qint16 LunghezzaQuantitaInDistintaVendite = 6;
    qint16 LunghezzaPrezzoInDistintaVendite = 11;
    qint16 LunghezzaImportoInDistintaVendite = 11;
    qint16 MargineSuperioreDistintaVendite = 30;
    qint16 MargineSinistroDistintaVendite = 8;
    CarattereStampa CarattereDistinta{QStringLiteral("Courier New"), 9, false};

    friend bool operator==(const OpzioniVenditaAlDettaglio&, const OpzioniVenditaAlDettaglio&) = default;
};

// Section "Registratore di cassa".
struct OpzioniRegistratoreDiCassa {
    bool StampareScontrino = false;
    qint16 PortaDaUsare = 2;
    bool ChiudereScontrino = true;
    bool LeggiRepartoDaCollocazione = false;
    qint16 Modello = 1;
    QString ISSarema;
    QString ISLanker;
    QString ISOlivettiNonEla;
    QString ISOlivettiEla;
    QString ISSweda;
    QString ISCasio;

    friend bool operator==(const OpzioniRegistratoreDiCassa&, const OpzioniRegistratoreDiCassa&) = default;
};

struct OpzioniProgrammaT {
    OpzioniProgrammaT();

    // 1. From the firm database.
    bool BollatiNonPreintestati = false;
    qint16 NRegistriIVA = 1;
    bool CDC = false;               // cost centres in use
    bool ControlloAccessi = false;  // KZER00.RIBA_Flag = "S": program users and login

    // 2. Section "Opzioni", with three keys of section "Fatturazione".
    bool FattureConRitenutaAcconto = false;           // "Fatturazione": "Fatture con ritenuta d'acconto"
    float PercentualeRitenutaAccontoFatture = 0;      // "Fatturazione": "Percentuale ritenuta d'acconto fatture"
    bool PrezziArticoliIVACompresa = false;
    bool InserimentiMultipli = false;
    bool ProporreElenchiSuVideo = true;
    qint16 ArrotondamentoPrezziVendita = 1;  // 1 none, 2 to 0.1 euro, 3 to 1 euro
    qint16 CriterioRicercaMagazzino = 2;     // 1 code, 2 family, 3 barcode
    bool QuantitaConDecimali = false;        // derived: NumeroDecimaliQuantita > 0
    qint16 NumeroDecimaliQuantita = 0;
    bool CostiConDecimali = true;            // always yes after a load
    qint16 NumeroDecimaliCostiUnitari = 2;
    bool GestireGiornaleDiMagazzino = true;
    QString CriterioScaricoDistintaArticoli = QStringLiteral("C");  // "C", "S" or "N"
    QString LogicaCalcoloPrezzoDiVendita = QStringLiteral("R");     // "R" markup, "S" discount
    bool AvvertireSottoScorta = false;
    bool GestireQuantitaImpegnata = false;
    QString DrivePerBackup = QStringLiteral("A");
    bool ChiedereStampanteDaUsarePerElenchi = false;
    QString CodiceIVAPreferenzialeDocumenti;  // the VAT code's identifier as text; empty = none
    qint16 SpessoreRiquadriStampaDocumenti = 1;  // 1 normal, 3 thicker
    bool AggiornaPrezziMagazzinoDuranteCarico = true;
    bool AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore = true;
    qint16 TipoIntestazioneDocumenti = 1;  // 1 text, 2 image
    bool SollecitareEsecuzioneCopie = true;
    qint16 SollecitareEsecuzioneCopieDopoGiorni = 15;
    bool AdattaFormPerAltaRisoluzione = true;
    bool DocumentiIVACompresa = false;
    bool DocumentiConDescrizioneEstesa = false;
    bool FontNonProporzionaleRigheDocumenti = false;  // key "Font non proprzionale righe documenti"
    bool CercareCliForAnchePerPiva = false;
    bool AttivareDocumentiGenerici1 = false;
    bool MostraTotaleRigheDocumento = false;
    qint16 CriterioScaricoFattura = 2;  // "Fatturazione": 1 never, 2 ask, 3 always

    // 3. Section "Fatturazione".
    OpzioniDocumento Fatturazione;

    // 4. From DatiAzienda.
    QVariant CodIVASpBancEsenti;  // as stored, Null when none
    QString ContoSpeseBancarie;
    QString ContoSpeseTrasporto;

    // 5. Set by every load; the invoice window uses it while open. Never stored.
    bool AvvisoProgrIVADiverso = true;

    // 6. Sections "Bolle", "Preventivi", "Ordini fornitore", "Fatture accompagnatorie".
    OpzioniDocumento Bolle;
    OpzioniDocumento Preventivi;
    OpzioniDocumento OrdiniFornitore;
    OpzioniDocumento FattureAccompagnatorie;

    // 7. Sections "Ricevute bancarie" and "Contabilita".
    OpzioniRicevuteBancarie RicevuteBancarie;
    OpzioniContabilita Contabilita;

    // 8. Printer fonts.
    bool SceltaAutomaticaCarattereCompresso = true;  // "Carattere compresso elenchi": "Scelta automatica"
    CarattereStampa CarattereNormaleElenchi;
    CarattereStampa CarattereCompressoElenchi{QStringLiteral("Courier New"), 8, false};
    CarattereStampa CarattereStampaSuCartaIntestata;
    CarattereStampa CarattereNormaleModuli;
    CarattereStampa CarattereCompressoModuli{QStringLiteral("Courier New"), 8, false};
    CarattereStampa CarattereStampaSuCartaIntestataConRiquadri;  // its size is never stored

    // 9. Section "Backup": null dates = none.
    QDate DataUltimoBackup;
    QDate DataUltimoSollecitoBackup;

    // 10. Retail sale and cash register.
    OpzioniVenditaAlDettaglio VenditaAlDettaglio;
    OpzioniRegistratoreDiCassa RegistratoreDiCassa;

    // 11. Sections "Documento generico 1" and "Ordini cliente".
    OpzioniDocumento DocumentoGenerico1;
    OpzioniDocumento OrdiniCliente;

    // 12. KZER00.MonetaDefault, refreshed at every database opening.
    QString MonetaDefault = QStringLiteral("E");

    // 13. Reverse charge, from DatiAzienda.
    bool ReverseCharge = false;
    qint16 RCRegIva = 0;
    QString RCidConto;
    QString RCidContoCliente;
    qint32 RCidCliFor = 0;  // 0 = none
    QString RCidContoIvaVendite;
    QString RCDescrVendita;
    QString RCDescrVenditaIncasso;
    QString RCDescrSenzaIva;

    // 14. Final notes.
    NoteFinaliDocumento NoteFinaliPreventivi;
    NoteFinaliDocumento NoteFinaliBolle;
    NoteFinaliDocumento NoteFinaliFatture;
    NoteFinaliDocumento NoteFinaliFattureAccompagnatorie;
    NoteFinaliDocumento NoteFinaliOrdiniFornitore;

    // Never stored.
    bool AbilitaFiltroContiPerSituazioneContabile = false;  // flag line of BrevixIni.txt
    bool SoloArticoliPresenti = false;                      // the article chooser's last choice

    friend bool operator==(const OpzioniProgrammaT&, const OpzioniProgrammaT&) = default;
};

class Contesto;

namespace modOpzioni {

// Fills the whole record: firm database, settings file, settings store, decimals. The current
// folder must be the chosen firm's folder. Returns the notices for the window to show: the
// users whose stored row failed its check, then those of the settings file.
// Without the firm database (`conArchivio` false: a file another user holds, which would only be
// waited for again) the firm's values stay as they are.
QStringList LeggiOpzioni(Contesto& c, bool conArchivio = true);
// The options of the settings store alone, and the formats that follow from them.
void LeggiImpostazioniUtente(Contesto& c);
// What LeggiOpzioniArchivio could read of the firm database.
struct LetturaArchivio {
    bool riga = false;    // the settings row: the access control is the firm's own
    bool utenti = false;  // the program users too
    // Not read because another user holds the firm or a lock on it (waited for first): the
    // opening's words for it. A busy firm is not a damaged one.
    QString occupata;
};

// The values of the firm database: access control, program users, firm values. Opens the
// database when it is closed (and closes it again); never shows a message. When the settings
// row cannot be read ControlloAccessi is taken as yes, so that login is never skipped;
// `lettura`, when given, tells what was read. Returns the names of the users whose stored row
// failed its check.
QStringList LeggiOpzioniArchivio(Contesto& c, LetturaArchivio* lettura = nullptr);
// Writes every stored option; with salvaArchivio also the access-control switch and the
// program users.
void SalvaOpzioni(Contesto& c, bool salvaArchivio);
// Writes ControlloAccessi into KZER00.RIBA_Flag when it differs. DatabaseDitta must be open.
// False when the write was abandoned (the user gave up after a sharing error).
bool SalvaControlloAccessi(Contesto& c);

// The nine final-notes keys of a section.
void LeggiNoteFinali(const QString& sezione, NoteFinaliDocumento& note, qint16 margineSinistro, qint16 margineSuperiore);
void SalvaNoteFinali(const QString& sezione, const NoteFinaliDocumento& note);

// The record as an empty settings store and firm database leave it.
OpzioniProgrammaT OpzioniPredefinite();

// Fills the options' MonetaDefault from KZER00; DatabaseDitta must be open. Throws
// db::ErroreDb when it cannot be read.
void LeggiMonetaDefault(Contesto& c);

// Called with the default currency each time it is read; the main window hides its euro
// conversion item through it.
extern std::function<void(const QString&)> AllaLetturaMonetaDefault;

}  // namespace modOpzioni

#include "core/Contesto.h"  // the context behind the names above
