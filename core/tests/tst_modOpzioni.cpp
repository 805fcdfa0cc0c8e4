/*
 * Checks how the program options are loaded and saved, using a hand-written table of stored keys,
 * their default text and the record field behind each one. Small helpers turn a field into its
 * stored text and back, produce test values, and list the whole settings store so that it can be
 * compared with the table. The tests then go through the global options record: they prepare the
 * store or the firm database, load or save, and look at the record, the store, the database rows
 * and the messages shown. Since record and store are shared between tests, nearly all of them
 * begin by emptying both.
 */
#include <optional>
#include <QtTest>

#include "Fixture.h"
#include "core/Contesto.h"
#include "core/ControlloAccessiRicordato.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modFileIni.h"
#include "core/modImporti.h"
#include "core/modTesto.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "platform/Database.h"
#include "platform/Registro.h"

#include <variant>

namespace {

// Every stored key, written out independently of the program: section, key, the default as the
// store holds it, and the field it belongs to.
using Campo = std::variant<bool*, qint16*, float*, QString*, QDate*>;

// One row of the table. Section and key name the entry in the store, and the accessor leads to the
// field, so the same row can drive a write into the store, a check of the record and a check of
// the saved text.
struct Voce {
    QString sezione;
    QString chiave;
    // Text in the form the save produces: "-1" or "0" for booleans, plain digits for numbers,
    // nothing for a date not yet set. It is compared literally, so "1" for a boolean that is on
    // would fail.
    QString predefinito;
    // Takes the record as an argument instead of holding a pointer, so one row works on the global
    // options as well as on a scratch record. The pointer it returns is valid only as long as the
    // record passed in.
    std::function<Campo(OpzioniProgrammaT&)> campo;
    // When true, the tests store "-1" and still expect the field to be off after a load, while the
    // saved text must follow the field.
    bool soloScrittura = false;  // written by the save, never read
};

// A lambda is used rather than a pointer to member because the path may be nested or indexed, as
// in Fatturazione.TipoModulo or VenditaAlDettaglio.NomeUtente[0], which a single member pointer
// cannot express. The field's type picks the alternative of Campo, so a field of a type outside
// the variant does not compile.
#define V(sez, chiave, def, membro) Voce{QStringLiteral(sez), QStringLiteral(chiave), QStringLiteral(def), [](OpzioniProgrammaT& o) -> Campo { return &o.membro; }}
// Same row as V, but with the default fixed at "0" and the write-only mark set. The tests treat
// such a field as a boolean, storing "-1" in it and expecting "0" back.
#define W(sez, chiave, membro) Voce{QStringLiteral(sez), QStringLiteral(chiave), QStringLiteral("0"), [](OpzioniProgrammaT& o) -> Campo { return &o.membro; }, true}

// Builds the nine closing-note rows for one document. The member pointer selects which of the
// record's note blocks the rows refer to, so the five documents share one list of keys and
// defaults and differ only in section and block.
QList<Voce> NoteFinali(const char* sez, NoteFinaliDocumento OpzioniProgrammaT::*nf)
{
    const QString s = QString::fromUtf8(sez);
    // Joins two steps into one accessor: first from the record to the note block through nf, then
    // from the block to the field through accesso. The returned row copies both by value, because
    // it outlives this function and references to its locals would dangle.
    auto v = [&](const char* chiave, const char* def, auto accesso) {
        return Voce{s, QString::fromUtf8(chiave), QString::fromUtf8(def),
                    [nf, accesso](OpzioniProgrammaT& o) -> Campo { return accesso(o.*nf); }};
    };
    // The two margin defaults, 0 and 230, are the same for all the documents that use this list. A
    // document with other defaults would need them passed in as parameters.
    return {
        v("NF stampa", "0", [](NoteFinaliDocumento& n) -> Campo { return &n.Stampa; }),
        v("NF riga 1", "", [](NoteFinaliDocumento& n) -> Campo { return &n.Riga1; }),
        v("NF riga 2", "", [](NoteFinaliDocumento& n) -> Campo { return &n.Riga2; }),
        v("NF riga 3", "", [](NoteFinaliDocumento& n) -> Campo { return &n.Riga3; }),
        v("NF font nome", "Courier New", [](NoteFinaliDocumento& n) -> Campo { return &n.Carattere.Nome; }),
        v("NF font punti", "10", [](NoteFinaliDocumento& n) -> Campo { return &n.Carattere.Punti; }),
        v("NF font grassetto", "0", [](NoteFinaliDocumento& n) -> Campo { return &n.Carattere.Grassetto; }),
        v("NF margine sinistro", "0", [](NoteFinaliDocumento& n) -> Campo { return &n.MargineSinistro; }),
        v("NF margine superiore", "230", [](NoteFinaliDocumento& n) -> Campo { return &n.MargineSuperiore; }),
    };
}

// The table that the other helpers and tests walk. A row's index serves as its identity: the test
// values and the boolean positions are both derived from it, so callers must go through this one
// list in its own order. Keys are matched letter by letter, so a spelling that looks odd must stay
// as it is here unless the stored key changes too.
const QList<Voce>& Voci()
{
    // Built once, at the first call, and constant afterwards. That is why callers can keep
    // references or pointers to its rows, and why the indexes stay the same for the whole run.
    static const QList<Voce> voci = [] {
        QList<Voce> l = {
            V("Backup", "Data ultimo backup", "", DataUltimoBackup),
            V("Backup", "Data ultimo sollecito backup", "", DataUltimoSollecitoBackup),

            V("Opzioni", "Prezzi articoli IVA compresa", "0", PrezziArticoliIVACompresa),
            V("Opzioni", "Inserimenti multipli", "0", InserimentiMultipli),
            V("Opzioni", "Proporre elenchi su video", "-1", ProporreElenchiSuVideo),
            V("Opzioni", "Arrotondamento prezzi vendita", "1", ArrotondamentoPrezziVendita),
            V("Opzioni", "Criterio ricerca magazzino", "2", CriterioRicercaMagazzino),
            V("Opzioni", "Numero decimali quantita", "0", NumeroDecimaliQuantita),
            V("Opzioni", "Numero decimali costi unitari", "2", NumeroDecimaliCostiUnitari),
            V("Opzioni", "Gestire giornale di magazzino", "-1", GestireGiornaleDiMagazzino),
            V("Opzioni", "Criterio scarico distinta articoli", "C", CriterioScaricoDistintaArticoli),
            V("Opzioni", "Logica calcolo prezzo di vendita", "R", LogicaCalcoloPrezzoDiVendita),
            V("Opzioni", "Avvertire sotto scorta", "0", AvvertireSottoScorta),
            V("Opzioni", "Gestire quantita impegnata", "0", GestireQuantitaImpegnata),
            V("Opzioni", "Drive per backup", "A", DrivePerBackup),
            V("Opzioni", "Chiedere stampante da usare per elenchi", "0", ChiedereStampanteDaUsarePerElenchi),
            V("Opzioni", "Codice IVA preferenziale documenti", "", CodiceIVAPreferenzialeDocumenti),
            V("Opzioni", "Spessore riquadri stampa documenti", "1", SpessoreRiquadriStampaDocumenti),
            V("Opzioni", "Aggiorna prezzi magazzino durante carico", "-1", AggiornaPrezziMagazzinoDuranteCarico),
            V("Opzioni", "Aggiorna costi magazzino durante carico ordine fornitore", "-1", AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore),
            V("Opzioni", "Tipo intestazione documenti", "1", TipoIntestazioneDocumenti),
            V("Opzioni", "Sollecitare esecuzione copie", "-1", SollecitareEsecuzioneCopie),
            V("Opzioni", "Sollecitare esecuzione copie dopo giorni", "15", SollecitareEsecuzioneCopieDopoGiorni),
            V("Opzioni", "Adatta form per alta risoluzione", "-1", AdattaFormPerAltaRisoluzione),
            V("Opzioni", "Documenti IVA compresa", "0", DocumentiIVACompresa),
            V("Opzioni", "Documenti con descrizione estesa", "0", DocumentiConDescrizioneEstesa),
            V("Opzioni", "Font non proprzionale righe documenti", "0", FontNonProporzionaleRigheDocumenti),
            V("Opzioni", "Cercare cli/for anche per piva", "0", CercareCliForAnchePerPiva),
            V("Opzioni", "Attivare documenti generici 1", "0", AttivareDocumentiGenerici1),
            V("Opzioni", "Mostra totale righe documento", "0", MostraTotaleRigheDocumento),

            V("Fatturazione", "Fatture con ritenuta d'acconto", "0", FattureConRitenutaAcconto),
            V("Fatturazione", "Percentuale ritenuta d'acconto fatture", "0", PercentualeRitenutaAccontoFatture),
            V("Fatturazione", "Criterio scarico fattura", "2", CriterioScaricoFattura),
            V("Fatturazione", "Tipo modulo fattura", "4", Fatturazione.TipoModulo),
            V("Fatturazione", "Margine superiore", "40", Fatturazione.MargineSuperiore),
            V("Fatturazione", "Margine sinistro", "4", Fatturazione.MargineSinistro),
            V("Fatturazione", "Stampare dati ditta in fattura", "-1", Fatturazione.StampareDatiDitta),
            V("Fatturazione", "Margine superiore dati utente", "20", Fatturazione.MargineSuperioreDatiUtente),
            V("Fatturazione", "Margine sinistro dati utente", "22", Fatturazione.MargineSinistroDatiUtente),
            V("Fatturazione", "Chiedere stampante da usare", "0", Fatturazione.ChiedereStampanteDaUsare),
            V("Fatturazione", "Prezzi unitari I.V.A. compresa", "0", Fatturazione.PrezziUnitariIVACompresa),
            V("Fatturazione", "Mostra pulsante in toolbar", "-1", Fatturazione.MostraPulsanteInToolbar),
            W("Fatturazione", "Totale in entrambe le monete", Fatturazione.TotaleInEntrambeLeMonete),
            V("Fatturazione", "Controlla dicitura CONAI", "0", Fatturazione.ControllaDicituraCONAI),
            V("Fatturazione", "Testo dicitura CONAI", "CONTRIBUTO AMBIENTALE CONAI ASSOLTO", Fatturazione.TestoDicituraCONAI),
            V("Fatturazione", "Spese banca esenti IVA", "0", Fatturazione.SpeseBancaEsentiIVA),
            V("Fatturazione", "Stampa descr. IVA se aliquota 0", "-1", Fatturazione.StampaDescrIVASeAliquota0),
            V("Fatturazione", "Accorciare stampa", "0", Fatturazione.AccorciareStampa),
            V("Fatturazione", "Stampa lettera dopo numero", "0", Fatturazione.StampaLetteraDopoNumero),
            V("Fatturazione", "Lettera dopo numero", "", Fatturazione.LetteraDopoNumero),
            V("Fatturazione", "Stampa riquadro ritiro merce", "0", Fatturazione.StampaRiquadroRitiroMerce),
            V("Fatturazione", "Stampa scadenze", "0", Fatturazione.StampaScadenze),
            V("Fatturazione", "Stampa prezzi per ciascuna riga", "-1", Fatturazione.StampaPrezziPerCiascunaRiga),
            V("Fatturazione", "Margine superiore immagine prestampato", "0", Fatturazione.MargineSuperioreImmaginePrestampato),
            V("Fatturazione", "Margine sinistro immagine prestampato", "0", Fatturazione.MargineSinistroImmaginePrestampato),
            V("Fatturazione", "Numero copie", "1", Fatturazione.NumeroCopie),

            V("Bolle", "Proporre inizio trasporto in bolle", "0", Bolle.ProporreInizioTrasporto),
            V("Bolle", "Tipo modulo", "4", Bolle.TipoModulo),
            V("Bolle", "Margine superiore", "30", Bolle.MargineSuperiore),
            V("Bolle", "Margine sinistro", "4", Bolle.MargineSinistro),
            V("Bolle", "Stampare dati ditta", "-1", Bolle.StampareDatiDitta),
            V("Bolle", "Margine superiore dati utente", "20", Bolle.MargineSuperioreDatiUtente),
            V("Bolle", "Margine sinistro dati utente", "22", Bolle.MargineSinistroDatiUtente),
            V("Bolle", "Chiedere stampante da usare", "0", Bolle.ChiedereStampanteDaUsare),
            V("Bolle", "Prezzi unitari I.V.A. compresa", "0", Bolle.PrezziUnitariIVACompresa),
            V("Bolle", "Mostra pulsante in toolbar", "-1", Bolle.MostraPulsanteInToolbar),
            V("Bolle", "Personalizza testo in fatture differite", "0", Bolle.PersonalizzaTestoInFattureDifferite),
            V("Bolle", "Testo personalizzato in fatture differite", "Nostro d.d.t. n. $ del %:", Bolle.TestoPersonalizzatoInFattureDifferite),
            V("Bolle", "Accorciare stampa", "0", Bolle.AccorciareStampa),
            V("Bolle", "Scaricare magazzino", "-1", Bolle.ScaricareMagazzino),
            V("Bolle", "Stampa lettera dopo numero", "0", Bolle.StampaLetteraDopoNumero),
            V("Bolle", "Lettera dopo numero", "", Bolle.LetteraDopoNumero),
            V("Bolle", "Stampa prezzi", "0", Bolle.StampaPrezzi),
            V("Bolle", "Margine superiore immagine prestampato", "0", Bolle.MargineSuperioreImmaginePrestampato),
            V("Bolle", "Margine sinistro immagine prestampato", "0", Bolle.MargineSinistroImmaginePrestampato),
            V("Bolle", "Numero copie", "1", Bolle.NumeroCopie),

            V("Preventivi", "Tipo modulo", "4", Preventivi.TipoModulo),
            V("Preventivi", "Margine superiore", "40", Preventivi.MargineSuperiore),
            V("Preventivi", "Margine sinistro", "4", Preventivi.MargineSinistro),
            V("Preventivi", "Stampare dati ditta", "-1", Preventivi.StampareDatiDitta),
            V("Preventivi", "Margine superiore dati utente", "20", Preventivi.MargineSuperioreDatiUtente),
            V("Preventivi", "Margine sinistro dati utente", "20", Preventivi.MargineSinistroDatiUtente),
            V("Preventivi", "Chiedere stampante da usare", "0", Preventivi.ChiedereStampanteDaUsare),
            V("Preventivi", "Prezzi unitari I.V.A. compresa", "0", Preventivi.PrezziUnitariIVACompresa),
            W("Preventivi", "Totale in entrambe le monete", Preventivi.TotaleInEntrambeLeMonete),
            V("Preventivi", "Personalizza testo in fatture differite", "0", Preventivi.PersonalizzaTestoInFattureDifferite),
            V("Preventivi", "Testo personalizzato in fatture differite", "Nostro preventivo n. $ del %:", Preventivi.TestoPersonalizzatoInFattureDifferite),
            V("Preventivi", "Accorciare stampa", "0", Preventivi.AccorciareStampa),
            V("Preventivi", "Non stampare numero e totale", "0", Preventivi.NonStampareNumeroETotale),
            V("Preventivi", "Personalizza scritta PREVENTIVO", "0", Preventivi.PersonalizzaScritta),
            V("Preventivi", "Testo personalizzato scritta PREVENTIVO", "PREVENTIVO", Preventivi.TestoPersonalizzatoScritta),
            V("Preventivi", "Stampa prezzi per ciascuna riga", "-1", Preventivi.StampaPrezziPerCiascunaRiga),
            V("Preventivi", "Numero copie", "1", Preventivi.NumeroCopie),

            V("Ordini fornitore", "Tipo modulo", "4", OrdiniFornitore.TipoModulo),
            V("Ordini fornitore", "Margine superiore", "40", OrdiniFornitore.MargineSuperiore),
            V("Ordini fornitore", "Margine sinistro", "4", OrdiniFornitore.MargineSinistro),
            V("Ordini fornitore", "Stampare dati ditta", "-1", OrdiniFornitore.StampareDatiDitta),
            V("Ordini fornitore", "Margine superiore dati utente", "20", OrdiniFornitore.MargineSuperioreDatiUtente),
            V("Ordini fornitore", "Margine sinistro dati utente", "20", OrdiniFornitore.MargineSinistroDatiUtente),
            V("Ordini fornitore", "Chiedere stampante da usare", "0", OrdiniFornitore.ChiedereStampanteDaUsare),
            V("Ordini fornitore", "Prezzi unitari I.V.A. compresa", "0", OrdiniFornitore.PrezziUnitariIVACompresa),
            W("Ordini fornitore", "Totale in entrambe le monete", OrdiniFornitore.TotaleInEntrambeLeMonete),
            V("Ordini fornitore", "Accorciare stampa", "0", OrdiniFornitore.AccorciareStampa),
            V("Ordini fornitore", "Stampa codice presso fornitore", "0", OrdiniFornitore.StampaCodicePressoFornitore),
            V("Ordini fornitore", "Popup giacenza", "0", OrdiniFornitore.PopupGiacenza),
            V("Ordini fornitore", "Personalizza scritta ORDINE", "0", OrdiniFornitore.PersonalizzaScritta),
            V("Ordini fornitore", "Testo personalizzato scritta ORDINE", "ORDINE", OrdiniFornitore.TestoPersonalizzatoScritta),
            V("Ordini fornitore", "Numero copie", "1", OrdiniFornitore.NumeroCopie),

            V("Fatture accompagnatorie", "Proporre inizio trasporto", "0", FattureAccompagnatorie.ProporreInizioTrasporto),
            V("Fatture accompagnatorie", "Tipo modulo fattura", "4", FattureAccompagnatorie.TipoModulo),
            V("Fatture accompagnatorie", "Margine superiore", "30", FattureAccompagnatorie.MargineSuperiore),
            V("Fatture accompagnatorie", "Margine sinistro", "4", FattureAccompagnatorie.MargineSinistro),
            V("Fatture accompagnatorie", "Stampare dati ditta in fattura", "-1", FattureAccompagnatorie.StampareDatiDitta),
            V("Fatture accompagnatorie", "Margine superiore dati utente", "20", FattureAccompagnatorie.MargineSuperioreDatiUtente),
            V("Fatture accompagnatorie", "Margine sinistro dati utente", "22", FattureAccompagnatorie.MargineSinistroDatiUtente),
            V("Fatture accompagnatorie", "Chiedere stampante da usare", "0", FattureAccompagnatorie.ChiedereStampanteDaUsare),
            V("Fatture accompagnatorie", "Prezzi unitari I.V.A. compresa", "0", FattureAccompagnatorie.PrezziUnitariIVACompresa),
            V("Fatture accompagnatorie", "Mostra pulsante in toolbar", "0", FattureAccompagnatorie.MostraPulsanteInToolbar),
            W("Fatture accompagnatorie", "Totale in entrambe le monete", FattureAccompagnatorie.TotaleInEntrambeLeMonete),
            V("Fatture accompagnatorie", "Controlla dicitura CONAI", "0", FattureAccompagnatorie.ControllaDicituraCONAI),
            V("Fatture accompagnatorie", "Testo dicitura CONAI", "CONTRIBUTO AMBIENTALE CONAI ASSOLTO", FattureAccompagnatorie.TestoDicituraCONAI),
            V("Fatture accompagnatorie", "Accorciare stampa", "0", FattureAccompagnatorie.AccorciareStampa),
            V("Fatture accompagnatorie", "Personalizza scritta FATTURA ACCOMPAGNATORIA", "0", FattureAccompagnatorie.PersonalizzaScritta),
            V("Fatture accompagnatorie", "Testo personalizzato scritta FATTURA ACCOMPAGNATORIA", "FATTURA IMMEDIATA DI VENDITA", FattureAccompagnatorie.TestoPersonalizzatoScritta),
            V("Fatture accompagnatorie", "Stampa prezzi per ciascuna riga", "-1", FattureAccompagnatorie.StampaPrezziPerCiascunaRiga),
            V("Fatture accompagnatorie", "Margine superiore immagine prestampato", "0", FattureAccompagnatorie.MargineSuperioreImmaginePrestampato),
            V("Fatture accompagnatorie", "Margine sinistro immagine prestampato", "0", FattureAccompagnatorie.MargineSinistroImmaginePrestampato),
            V("Fatture accompagnatorie", "Numero copie", "1", FattureAccompagnatorie.NumeroCopie),

            V("Ricevute bancarie", "Margine superiore", "0", RicevuteBancarie.MargineSuperiore),
            V("Ricevute bancarie", "Margine sinistro", "10", RicevuteBancarie.MargineSinistro),
            V("Ricevute bancarie", "Chiedere stampante da usare", "0", RicevuteBancarie.ChiedereStampanteDaUsare),
            V("Contabilita", "Margine superiore", "30", Contabilita.MargineSuperiore),
            V("Contabilita", "Margine superiore bollati", "45", Contabilita.MargineSuperioreBollati),
            V("Contabilita", "Margine sinistro", "8", Contabilita.MargineSinistro),

            V("Carattere normale elenchi", "Nome", "Courier New", CarattereNormaleElenchi.Nome),
            V("Carattere normale elenchi", "Punti", "10", CarattereNormaleElenchi.Punti),
            V("Carattere normale elenchi", "Grassetto", "0", CarattereNormaleElenchi.Grassetto),
            V("Carattere compresso elenchi", "Scelta automatica", "-1", SceltaAutomaticaCarattereCompresso),
            V("Carattere compresso elenchi", "Nome", "Courier New", CarattereCompressoElenchi.Nome),
            V("Carattere compresso elenchi", "Punti", "8", CarattereCompressoElenchi.Punti),
            V("Carattere compresso elenchi", "Grassetto", "0", CarattereCompressoElenchi.Grassetto),
            V("Carattere stampa su carta intestata", "Nome", "Courier New", CarattereStampaSuCartaIntestata.Nome),
            V("Carattere stampa su carta intestata", "Punti", "10", CarattereStampaSuCartaIntestata.Punti),
            V("Carattere stampa su carta intestata", "Grassetto", "0", CarattereStampaSuCartaIntestata.Grassetto),
            V("Carattere normale moduli", "Nome", "Courier New", CarattereNormaleModuli.Nome),
            V("Carattere normale moduli", "Punti", "10", CarattereNormaleModuli.Punti),
            V("Carattere normale moduli", "Grassetto", "0", CarattereNormaleModuli.Grassetto),
            V("Carattere compresso moduli", "Nome", "Courier New", CarattereCompressoModuli.Nome),
            V("Carattere compresso moduli", "Punti", "8", CarattereCompressoModuli.Punti),
            V("Carattere compresso moduli", "Grassetto", "0", CarattereCompressoModuli.Grassetto),
            V("Carattere stampa su carta intestata con riquadri", "Nome", "Courier New", CarattereStampaSuCartaIntestataConRiquadri.Nome),
            V("Carattere stampa su carta intestata con riquadri", "Grassetto", "0", CarattereStampaSuCartaIntestataConRiquadri.Grassetto),

            V("Vendita al dettaglio", "Nome utente 1", "", VenditaAlDettaglio.NomeUtente[0]),
            V("Vendita al dettaglio", "Nome utente 2", "", VenditaAlDettaglio.NomeUtente[1]),
            V("Vendita al dettaglio", "Nome utente 3", "", VenditaAlDettaglio.NomeUtente[2]),
            V("Vendita al dettaglio", "Nome utente 4", "", VenditaAlDettaglio.NomeUtente[3]),
            V("Vendita al dettaglio", "Numero utenti", "2", VenditaAlDettaglio.NumeroUtenti),
            V("Vendita al dettaglio", "Gestisci barcode con prezzo", "0", VenditaAlDettaglio.GestisciBarcodeConPrezzo),
            V("Vendita al dettaglio", "Prefisso barcode con prezzo", "", VenditaAlDettaglio.PrefissoBarcodeConPrezzo),
            V("Vendita al dettaglio", "Posizione iniziale prezzo in barcode", "0", VenditaAlDettaglio.PosizioneInizialePrezzoInBarcode),
            V("Vendita al dettaglio", "Lunghezza prezzo in barcode", "0", VenditaAlDettaglio.LunghezzaPrezzoInBarcode),
            V("Vendita al dettaglio", "Decimali impliciti prezzo in barcode", "0", VenditaAlDettaglio.DecimaliImplicitiPrezzoInBarcode),
            V("Vendita al dettaglio", "Scarica magazzino", "-1", VenditaAlDettaglio.ScaricaMagazzino),
            V("Vendita al dettaglio", "Fascia di prezzo vendite", "1", VenditaAlDettaglio.FasciaDiPrezzoVendite),
            V("Vendita al dettaglio", "Stampa distinta articoli venduti", "0", VenditaAlDettaglio.StampaDistintaArticoliVenduti),
            V("Vendita al dettaglio", "Numero copie distinta articoli venduti", "1", VenditaAlDettaglio.NumeroCopieDistintaArticoliVenduti),
            V("Vendita al dettaglio", "Lunghezza codice in distinta vendite", "16", VenditaAlDettaglio.LunghezzaCodiceInDistintaVendite),
            V("Vendita al dettaglio", "Lunghezza descrizione in distinta vendite", "30", VenditaAlDettaglio.LunghezzaDescrizioneInDistintaVendite),
            V("Vendita al dettaglio", "Lunghezza quantita in distinta vendite", "6", VenditaAlDettaglio.LunghezzaQuantitaInDistintaVendite),
            V("Vendita al dettaglio", "Lunghezza prezzo in distinta vendite", "11", VenditaAlDettaglio.LunghezzaPrezzoInDistintaVendite),
            V("Vendita al dettaglio", "Lunghezza importo in distinta vendite", "11", VenditaAlDettaglio.LunghezzaImportoInDistintaVendite),
            V("Vendita al dettaglio", "Margine superiore distinta vendite", "30", VenditaAlDettaglio.MargineSuperioreDistintaVendite),
            V("Vendita al dettaglio", "Margine sinistro distinta vendite", "8", VenditaAlDettaglio.MargineSinistroDistintaVendite),
            V("Vendita al dettaglio", "Nome font distinta", "Courier New", VenditaAlDettaglio.CarattereDistinta.Nome),
            V("Vendita al dettaglio", "Punti font distinta", "9", VenditaAlDettaglio.CarattereDistinta.Punti),
            V("Vendita al dettaglio", "Grassetto font distinta", "0", VenditaAlDettaglio.CarattereDistinta.Grassetto),

            V("Registratore di cassa", "Stampare scontrino", "0", RegistratoreDiCassa.StampareScontrino),
            V("Registratore di cassa", "Porta da usare", "2", RegistratoreDiCassa.PortaDaUsare),
            V("Registratore di cassa", "Chiudere scontrino", "-1", RegistratoreDiCassa.ChiudereScontrino),
            V("Registratore di cassa", "Leggi reparto da collocazione", "0", RegistratoreDiCassa.LeggiRepartoDaCollocazione),
            V("Registratore di cassa", "Modello", "1", RegistratoreDiCassa.Modello),
            V("Registratore di cassa", "ISSarema", "", RegistratoreDiCassa.ISSarema),
            V("Registratore di cassa", "ISLanker", "", RegistratoreDiCassa.ISLanker),
            V("Registratore di cassa", "ISOlivettiNonEla", "", RegistratoreDiCassa.ISOlivettiNonEla),
            V("Registratore di cassa", "ISOlivettiEla", "", RegistratoreDiCassa.ISOlivettiEla),
            V("Registratore di cassa", "ISSweda", "", RegistratoreDiCassa.ISSweda),
            V("Registratore di cassa", "ISCasio", "", RegistratoreDiCassa.ISCasio),

            V("Documento generico 1", "Tipo modulo", "4", DocumentoGenerico1.TipoModulo),
            V("Documento generico 1", "Margine superiore", "40", DocumentoGenerico1.MargineSuperiore),
            V("Documento generico 1", "Margine sinistro", "4", DocumentoGenerico1.MargineSinistro),
            V("Documento generico 1", "Stampare dati ditta", "-1", DocumentoGenerico1.StampareDatiDitta),
            V("Documento generico 1", "Margine superiore dati utente", "20", DocumentoGenerico1.MargineSuperioreDatiUtente),
            V("Documento generico 1", "Margine sinistro dati utente", "20", DocumentoGenerico1.MargineSinistroDatiUtente),
            V("Documento generico 1", "Chiedere stampante da usare", "0", DocumentoGenerico1.ChiedereStampanteDaUsare),
            V("Documento generico 1", "Prezzi unitari I.V.A. compresa", "0", DocumentoGenerico1.PrezziUnitariIVACompresa),
            V("Documento generico 1", "Testo personalizzato in fatture differite", "Nostro doc. gen. n. $ del %:", DocumentoGenerico1.TestoPersonalizzatoInFattureDifferite),
            V("Documento generico 1", "Accorciare stampa", "0", DocumentoGenerico1.AccorciareStampa),
            V("Documento generico 1", "Non stampare numero e totale", "0", DocumentoGenerico1.NonStampareNumeroETotale),
            V("Documento generico 1", "Testo personalizzato scritta DOCUMENTO GENERICO", "DOCUMENTO GENERICO", DocumentoGenerico1.TestoPersonalizzatoScritta),
            V("Documento generico 1", "Stampa prezzi per ciascuna riga", "-1", DocumentoGenerico1.StampaPrezziPerCiascunaRiga),
            V("Documento generico 1", "Numero copie", "1", DocumentoGenerico1.NumeroCopie),

            V("Ordini cliente", "Tipo modulo", "4", OrdiniCliente.TipoModulo),
            V("Ordini cliente", "Margine superiore", "40", OrdiniCliente.MargineSuperiore),
            V("Ordini cliente", "Margine sinistro", "4", OrdiniCliente.MargineSinistro),
            V("Ordini cliente", "Stampare dati ditta", "-1", OrdiniCliente.StampareDatiDitta),
            V("Ordini cliente", "Margine superiore dati utente", "20", OrdiniCliente.MargineSuperioreDatiUtente),
            V("Ordini cliente", "Margine sinistro dati utente", "20", OrdiniCliente.MargineSinistroDatiUtente),
            V("Ordini cliente", "Chiedere stampante da usare", "0", OrdiniCliente.ChiedereStampanteDaUsare),
            V("Ordini cliente", "Prezzi unitari I.V.A. compresa", "0", OrdiniCliente.PrezziUnitariIVACompresa),
            V("Ordini cliente", "Accorciare stampa", "0", OrdiniCliente.AccorciareStampa),
            V("Ordini cliente", "Non stampare numero e totale", "0", OrdiniCliente.NonStampareNumeroETotale),
            V("Ordini cliente", "Stampa prezzi per ciascuna riga", "-1", OrdiniCliente.StampaPrezziPerCiascunaRiga),
            V("Ordini cliente", "Numero copie", "1", OrdiniCliente.NumeroCopie),
            V("Ordini cliente", "Personalizza scritta ORDINE CLIENTE", "0", OrdiniCliente.PersonalizzaScritta),
            V("Ordini cliente", "Testo personalizzato scritta ORDINE CLIENTE", "ORDINE CLIENTE", OrdiniCliente.TestoPersonalizzatoScritta),
            V("Ordini cliente", "Stampa riquadro firma per accettazione", "0", OrdiniCliente.StampaRiquadroFirmaPerAccettazione),
        };
        // The note rows go into sections that the list above already uses, told apart by their "NF
        // " prefix. They are appended at the end, so they take the last indexes and do not shift
        // the rows before them.
        l << NoteFinali("Preventivi", &OpzioniProgrammaT::NoteFinaliPreventivi)
          << NoteFinali("Bolle", &OpzioniProgrammaT::NoteFinaliBolle)
          << NoteFinali("Fatturazione", &OpzioniProgrammaT::NoteFinaliFatture)
          << NoteFinali("Fatture accompagnatorie", &OpzioniProgrammaT::NoteFinaliFattureAccompagnatorie)
          << NoteFinali("Ordini fornitore", &OpzioniProgrammaT::NoteFinaliOrdiniFornitore);
        return l;
    }();
    return voci;
}

// Gives a field the text that the save is expected to store, so record and table can be compared
// as strings. Imposta does the opposite, and the two must agree on the format of each type, or the
// round trip would fail for reasons that have nothing to do with the options code.
QString Testo(const Campo& c)
{
    return std::visit(
        [](auto* p) -> QString {
            using T = std::remove_pointer_t<decltype(p)>;
            // The branches must be chosen at compile time, since each one is valid only for its
            // own type: a QString, for instance, cannot be used as a condition. The last branch
            // takes what is left in the variant, the dates. Decimals use the Italian comma, so
            // 20.5 becomes "20,5", and a null date becomes empty text.
            if constexpr (std::is_same_v<T, bool>)
                return *p ? QStringLiteral("-1") : QStringLiteral("0");
            else if constexpr (std::is_same_v<T, qint16>)
                return QString::number(*p);
            else if constexpr (std::is_same_v<T, float>)
                return QLocale(QLocale::Italian).toString(double(*p), 'g', 7);
            else if constexpr (std::is_same_v<T, QString>)
                return *p;
            else
                return p->isNull() ? QString() : p->toString(QStringLiteral("dd/MM/yyyy"));
        },
        c);
}

// The position (from 1) of each boolean key among the boolean keys; 0 for the others.
const QList<int>& IndiciBooleani()
{
    // Has one entry per table row, so it can be indexed like the table. If the rows were bool,
    // number, bool, the result would be 1, 0, 2. Counting starts from 1 because position 0 has no
    // bit set and its boolean would never be changed in a numbered pass. Write-only rows take a
    // position as well, being booleans.
    static const QList<int> indici = [] {
        QList<int> l;
        OpzioniProgrammaT o;
        int n = 0;
        for (const Voce& v : Voci())
            l << (std::holds_alternative<bool*>(v.campo(o)) ? ++n : 0);
        return l;
    }();
    return indici;
}

// Passes enough to tell every boolean key from every other by the bits of its position.
int Passi()
{
    // The last boolean has the highest position, so the maximum is also the number of booleans in
    // the table.
    const int booleani = *std::max_element(IndiciBooleani().begin(), IndiciBooleani().end());
    int passi = 0;
    // Looks for the smallest number of bits that can hold the highest position. With 5 booleans,
    // 1, 2 and 4 are not above 5 but 8 is, so the result is 3 passes; with 8 booleans it is 4,
    // because position 8 needs a fourth bit. New booleans in the table therefore add passes by
    // themselves.
    while ((1 << passi) <= booleani)
        ++passi;
    return passi;
}

// A value of the field's type: distinct per key (i) and per pass (p), never the default. Booleans
// have one value besides the default, so a pass changes those whose position has bit p set (pass
// -1 changes them all).
QString ValoreDiverso(const Voce& v, int i, int p)
{
    // Used only to find out the type of the field; its contents are never read, so one static
    // record is enough for all calls.
    static OpzioniProgrammaT o;
    const Campo c = v.campo(o);
    // Take positions 5 (binary 101) and 6 (binary 110): pass 0 changes only the first, pass 1 only
    // the second, pass 2 both. If the program mixed up the two keys, passes 0 and 1 would show it.
    // A changed boolean gets the opposite of its default, and one whose bit is clear keeps the
    // default.
    if (std::holds_alternative<bool*>(c))
        return (p < 0 || ((IndiciBooleani().at(i) >> p) & 1)) ? (v.predefinito == QLatin1String("-1") ? QStringLiteral("0") : QStringLiteral("-1"))
                                              : v.predefinito;
    // Row 7 gets 707 in pass -1, 1007 in pass 0 and 1307 in pass 1. The step of 300 keeps the
    // passes from overlapping while the table has fewer than 300 rows. The lowest value, 700, lies
    // above every numeric default in the table, and the sums must stay within the 32767 that the
    // field can hold.
    if (std::holds_alternative<qint16*>(c))
        return QString::number(1000 + i + 300 * p);
    // The quarter keeps the value away from the defaults, which are whole numbers, and is exact in
    // binary, so it comes back unchanged from text. Row 30 in pass 2 gives "32,25". Rows differ
    // within one pass, though row 31 in pass 1 gives the same text.
    if (std::holds_alternative<float*>(c))
        return QLocale(QLocale::Italian).toString(i + p + 0.25, 'g', 7);
    // The accented letters make the text cross the store's encoding in both directions, so a loss
    // of non-ASCII characters would appear as a difference.
    if (std::holds_alternative<QString*>(c))
        return QStringLiteral("Valore %1/%2 àè").arg(i).arg(p);
    // Row 0 gives 01/01/2001 in pass 0, 10/02/2001 in pass 1 and 22/11/2000 in pass -1. The 40-day
    // step keeps passes apart as long as the date rows lie within 40 positions of each other; they
    // are the first two of the table.
    return QDate(2001, 1, 1).addDays(i + 40 * p).toString(QStringLiteral("dd/MM/yyyy"));
}

// Writes stored text into a field and does no checking of its own: for a boolean, anything but
// "-1" means off, and a number that cannot be read becomes 0. It is meant for text made by
// ValoreDiverso, not for trying out bad input, which has to go through the store and the real
// load.
void Imposta(const Campo& c, const QString& testo)
{
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>)
                *p = testo == QLatin1String("-1");
            else if constexpr (std::is_same_v<T, qint16>)
                *p = qint16(testo.toShort());
            else if constexpr (std::is_same_v<T, float>)
                *p = QLocale(QLocale::Italian).toFloat(testo);
            else if constexpr (std::is_same_v<T, QString>)
                *p = testo;
            else
                *p = QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
        },
        c);
}

// The load adds an entry to this section for the firm it reads. The tests look at it separately,
// because it would otherwise show up as an extra line in the comparison with the table.
const QString SezioneRicordo = QStringLiteral("Controllo accessi");

// Everything in the settings store of the current application name, as "section|key=value",
// but the firms' access control remembered by the reading (not a key of the record).
QStringList ContenutoRegistro()
{
    // The sections are taken from the file itself instead of from the table, so that a section the
    // program should not have written also ends up in the result and breaks the comparison.
    QSettings s(Registro::NomeFile(), QSettings::IniFormat);
    QStringList righe;
    for (const QString& gruppo : s.childGroups()) {
        // QSettings uses the slash to separate groups, so a slash inside a section name appears
        // here as "%2F". It is turned back because the Registro calls below and the table both use
        // the plain name.
        const QString sezione = QString(gruppo).replace(QLatin1String("%2F"), QLatin1String("/"));
        if (sezione == SezioneRicordo)
            continue;
        for (const QString& chiave : Registro::Chiavi(sezione))
            righe << sezione + QLatin1Char('|') + chiave + QLatin1Char('=') + Registro::Leggi(sezione, chiave);
    }
    righe.sort();
    return righe;
}

// Builds the lines that the store should contain, in the same "section|key=value" form as
// ContenutoRegistro. The callback supplies the value of each row, which lets one function serve
// both the check on the defaults and the checks on the single passes.
QStringList Attesi(const std::function<QString(int, const Voce&)>& valore)
{
    QStringList righe;
    for (int i = 0; i < Voci().size(); ++i) {
        const Voce& v = Voci().at(i);
        righe << v.sezione + QLatin1Char('|') + v.chiave + QLatin1Char('=') + valore(i, v);
    }
    // Both lists are sorted, so the comparison ignores the order in which the keys were written
    // but still notices an extra, absent or repeated line.
    righe.sort();
    return righe;
}

// Store and record have to be reset together. With only the file removed, a field that the load
// failed to set could keep a value from an earlier test. The file is that of the application name
// in force at the time of the call, so a test that uses two names must call this once for each.
void Svuota()
{
    QFile::remove(Registro::NomeFile());
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
}

}  // namespace

// Test Qt calls the private slots one after the other. A slot ending in _data fills the rows for
// the slot of the same name, which then runs once per row and fetches its columns. Each test makes
// its own AmbienteTest, which supplies the firm and records the messages, so the tests do not
// depend on their order.
class TestOpzioni : public QObject {
    Q_OBJECT

private slots:
    void predefinitiDaArchivioVuoto();
    void decimaliApplicati();
    void andataERitorno();
    void chiaviStoriche_data();
    void chiaviStoriche();
    void valoreNonValido_data();
    void valoreNonValido();
    void profilo();
    void valoriDellaDitta();
    void erroreLetturaArchivio_data();
    void erroreLetturaArchivio();
    void connessioneLasciataComeEra();
    void salvaControlloAccessi();
    void controlloAccessiBloccato_data();
    void controlloAccessiBloccato();
    void controlloAccessiRicordato_data();
    void controlloAccessiRicordato();
    void noteFinali();
    void fileImpostazioniLettoConLeOpzioni();
    void monetaDefault_data();
    void monetaDefault();
};

// Loads from an empty store and expects the table's default in each field, then saves and expects
// the same defaults in the store. Together the two halves show that the program's list of keys and
// this one are the same.
void TestOpzioni::predefinitiDaArchivioVuoto()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    for (const Voce& v : Voci())
        QVERIFY2(Testo(v.campo(OpzioniProgramma)) == v.predefinito, qPrintable(v.sezione + QLatin1Char('|') + v.chiave));
    // These four fields have no row in the table, so they are checked by name. The first two go
    // with the decimal counts, 0 for quantities and 2 for costs; the access control comes from the
    // firm database.
    QCOMPARE(OpzioniProgramma.QuantitaConDecimali, false);
    QCOMPARE(OpzioniProgramma.CostiConDecimali, true);
    QCOMPARE(OpzioniProgramma.AvvisoProgrIVADiverso, true);
    QCOMPARE(OpzioniProgramma.ControlloAccessi, false);
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    // No connection was open before the load, so none may be left open after it.
    QVERIFY(modDatabase::DatabaseDitta() == nullptr);
    // The remembered access control is the one thing that a load writes to the store. It must be a
    // single key, the one belonging to the current firm.
    QCOMPARE(Registro::Chiavi(SezioneRicordo), QStringList{modOpzioni::ChiaveControlloAccessi(Contesto::Corrente())});

    // The save writes exactly the listed keys with their defaults, nothing else.
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
    QCOMPARE(ContenutoRegistro(), Attesi([](int, const Voce& v) { return v.predefinito; }));
}

// The price and quantity masks follow the decimals at every load.
void TestOpzioni::decimaliApplicati()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Numero decimali costi unitari"), QStringLiteral("3"));
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Numero decimali quantita"), QStringLiteral("2"));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    // The masks are checked together with their point: ".000" does not end in ".00", so the test
    // accepts exactly the expected number of decimals, 3 for costs and 2 for quantities.
    QCOMPARE(Contesto::Corrente().Decimali.Costi, 3);
    QCOMPARE(Contesto::Corrente().Decimali.Quantita, 2);
    QVERIFY(Contesto::Corrente().Decimali.FormatoCosti.endsWith(QStringLiteral(".000")));
    QVERIFY(Contesto::Corrente().Decimali.FormatoQuantita.endsWith(QStringLiteral(".00")));
}

// Every key is read into its own field and written from it. Each pass holds a distinct value per
// key: the fields are set, saved, the store checked key by key, and a reload must give the same
// record. The first values are written into the store directly and loaded.
void TestOpzioni::andataERitorno()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    const int passi = Passi();
    for (int i = 0; i < Voci().size(); ++i) {
        const Voce& v = Voci().at(i);
        // Pass -1 changes all the booleans at once, so any key that is not read shows its default
        // and fails. Write-only keys are stored as "-1" for the opposite reason: the load must
        // leave their fields off all the same.
        Registro::Scrivi(v.sezione, v.chiave, v.soloScrittura ? QStringLiteral("-1") : ValoreDiverso(v, i, -1));
    }
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    for (int i = 0; i < Voci().size(); ++i) {
        const Voce& v = Voci().at(i);
        const QString atteso = v.soloScrittura ? QStringLiteral("0") : ValoreDiverso(v, i, -1);
        QVERIFY2(Testo(v.campo(OpzioniProgramma)) == atteso, qPrintable(v.sezione + QLatin1Char('|') + v.chiave));
    }

    for (int passo = 0; passo < passi; ++passo) {
        for (int i = 0; i < Voci().size(); ++i) {
            const Voce& v = Voci().at(i);
            // Each row is set again in every pass, so nothing carries over from the pass before.
            // Write-only fields are on each time, to show that the save writes the field's value
            // and not a constant "0".
            Imposta(v.campo(OpzioniProgramma), v.soloScrittura ? QStringLiteral("-1") : ValoreDiverso(v, i, passo));
        }
        // Copied before the save, so the final comparison uses what was set here, even if saving
        // or loading should alter the global record.
        const OpzioniProgrammaT salvato = OpzioniProgramma;
        modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
        // The store still holds the values of the previous round. A number, text or date that the
        // save skipped would keep its old text, which differs from pass to pass, and would be
        // caught here.
        QCOMPARE(ContenutoRegistro(), Attesi([&](int i, const Voce& v) {
                     return v.soloScrittura ? QStringLiteral("-1") : ValoreDiverso(v, i, passo);
                 }));

        // Without this reset the fields would still hold the values just set, and a load that read
        // nothing at all would pass.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        modOpzioni::LeggiOpzioni(Contesto::Corrente());
        for (int i = 0; i < Voci().size(); ++i) {
            const Voce& v = Voci().at(i);
            const QString atteso = v.soloScrittura ? QStringLiteral("0") : ValoreDiverso(v, i, passo);
            // This check comes before the one on the whole record because it names the key at
            // fault, while comparing the records only says that they differ.
            QVERIFY2(Testo(v.campo(OpzioniProgramma)) == atteso, qPrintable(v.sezione + QLatin1Char('|') + v.chiave));
        }
        // The loaded record may differ from the saved one in two known ways: the four write-only
        // fields come back off, and the flag for quantities with decimals is worked out again from
        // the count. Both are applied to the copy first. The comparison then also covers the
        // fields that have no row in the table.
        OpzioniProgrammaT atteso = salvato;
        for (OpzioniDocumento* d : {&atteso.Fatturazione, &atteso.FattureAccompagnatorie, &atteso.Preventivi,
                                    &atteso.OrdiniFornitore})
            d->TotaleInEntrambeLeMonete = false;
        atteso.QuantitaConDecimali = atteso.NumeroDecimaliQuantita > 0;
        QVERIFY(OpzioniProgramma == atteso);
    }
}

// Two older yes/no keys can still stand in for the decimal counts. These rows fix the order of
// choice: the count if stored, then the old key, then the default. An old key that is on means 2
// decimals for quantities and 4 for costs; one that is off gives the defaults, 0 and 2.
void TestOpzioni::chiaviStoriche_data()
{
    QTest::addColumn<QStringList>("registro");  // "key=value" of section "Opzioni"
    QTest::addColumn<int>("quantita");
    QTest::addColumn<int>("costi");
    QTest::addColumn<bool>("salva");

    QTest::newRow("nulla") << QStringList() << 0 << 2 << false;
    QTest::newRow("quantita con decimali") << QStringList{QStringLiteral("Quantità con decimali=-1")} << 2 << 2 << true;
    QTest::newRow("costi con decimali") << QStringList{QStringLiteral("Costi unitari con decimali=-1")} << 0 << 4 << true;
    QTest::newRow("legacy off") << QStringList{QStringLiteral("Quantità con decimali=0"), QStringLiteral("Costi unitari con decimali=0")}
                                << 0 << 2 << false;
    // The counts differ from what the old keys would give, 0 against 2 and 3 against 4, so the row
    // shows which of the two was used.
    QTest::newRow("nuove chiavi vincono")
        << QStringList{QStringLiteral("Quantità con decimali=-1"), QStringLiteral("Numero decimali quantita=0"),
                       QStringLiteral("Costi unitari con decimali=-1"), QStringLiteral("Numero decimali costi unitari=3")}
        << 0 << 3 << false;
    // A stored count of -1 is not taken as a number but as not set, so the old key decides and the
    // result is 2.
    QTest::newRow("-1 come assente")
        << QStringList{QStringLiteral("Quantità con decimali=-1"), QStringLiteral("Numero decimali quantita=-1")} << 2 << 2
        << false;
}

void TestOpzioni::chiaviStoriche()
{
    QFETCH(QStringList, registro);
    QFETCH(int, quantita);
    QFETCH(int, costi);
    QFETCH(bool, salva);

    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    // Splits at the first equals sign only: the first part is the key and all the rest is the
    // value, so "Quantità con decimali=-1" gives the value "-1".
    for (const QString& r : registro)
        Registro::Scrivi(QStringLiteral("Opzioni"), r.section(QLatin1Char('='), 0, 0), r.section(QLatin1Char('='), 1));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(int(OpzioniProgramma.NumeroDecimaliQuantita), quantita);
    // The flag for quantities depends on the resulting count, wherever that came from. The one for
    // costs is on in all these rows, whose cost counts are 2, 3 or 4.
    QCOMPARE(OpzioniProgramma.QuantitaConDecimali, quantita > 0);
    QCOMPARE(int(OpzioniProgramma.NumeroDecimaliCostiUnitari), costi);
    QCOMPARE(OpzioniProgramma.CostiConDecimali, true);
    // Only the rows in which an old key decided a count go on to the second half, which is about
    // what a save makes of that count.
    if (!salva)
        return;

    // The save writes the two counts; the legacy keys are left as they were and no longer matter.
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
    QCOMPARE(Registro::Leggi(QStringLiteral("Opzioni"), QStringLiteral("Numero decimali quantita")), QString::number(quantita));
    QCOMPARE(Registro::Leggi(QStringLiteral("Opzioni"), QStringLiteral("Numero decimali costi unitari")), QString::number(costi));
    // The save must neither add nor delete the old key. In the row with only the cost key, the
    // quantity key was never stored and still must not exist.
    QCOMPARE(Registro::Esiste(QStringLiteral("Opzioni"), QStringLiteral("Quantità con decimali")),
             registro.join(QString()).contains(QStringLiteral("Quantità")));
    // Switches both old keys on and loads again. In the cost row the save stored 0 for quantities;
    // if the old key still had a say, the result would now be 2. It stays 0, because a stored 0 is
    // a real count and not an absent one.
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Quantità con decimali"), QStringLiteral("-1"));
    Registro::Scrivi(QStringLiteral("Opzioni"), QStringLiteral("Costi unitari con decimali"), QStringLiteral("-1"));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(int(OpzioniProgramma.NumeroDecimaliQuantita), quantita);
    QCOMPARE(int(OpzioniProgramma.NumeroDecimaliCostiUnitari), costi);
}

// Rows of stored text that is unusual or unreadable, each with the text the field must give back.
// Where the result could be mistaken for the default, the key is chosen so that the two differ:
// "false" is tried on an option whose default is on, so "0" can only come from having understood
// the word.
void TestOpzioni::valoreNonValido_data()
{
    QTest::addColumn<QString>("sezione");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("memorizzato");
    QTest::addColumn<QString>("letto");  // the field as the save writes it

    const QString opz = QStringLiteral("Opzioni");
    const QString backup = QStringLiteral("Backup");
    QTest::newRow("booleano True") << opz << "Inserimenti multipli" << "True" << "-1";
    QTest::newRow("booleano false") << opz << "Proporre elenchi su video" << "false" << "0";
    QTest::newRow("booleano 1") << opz << "Inserimenti multipli" << "1" << "-1";
    // A word that is not a boolean falls back to the key's default, here "-1", and not simply to
    // off.
    QTest::newRow("booleano non valido") << opz << "Proporre elenchi su video" << "forse" << "-1";
    QTest::newRow("intero con lettere") << opz << "Sollecitare esecuzione copie dopo giorni" << "dieci" << "15";
    // 70000 does not fit in 16 bits. It must give the default 15 and not the 4464 that cutting off
    // the upper bits would leave.
    QTest::newRow("intero oltre 16 bit") << opz << "Sollecitare esecuzione copie dopo giorni" << "70000" << "15";
    // Spaces around the digits are accepted; 20 differs from the default 15, so the value was
    // really read.
    QTest::newRow("intero con spazi") << opz << "Sollecitare esecuzione copie dopo giorni" << " 20 " << "20";
    QTest::newRow("decimale con virgola") << "Fatturazione" << "Percentuale ritenuta d'acconto fatture" << "20,5" << "20,5";
    QTest::newRow("decimale non valido") << "Fatturazione" << "Percentuale ritenuta d'acconto fatture" << "venti" << "0";
    // 31 February does not exist, and the field must be left without a date instead of moving on
    // to March.
    QTest::newRow("data impossibile") << backup << "Data ultimo backup" << "31/02/2012" << "";
    QTest::newRow("data vuota") << backup << "Data ultimo backup" << "" << "";
    // A real calendar date, but one that the load does not accept, so the result is the same as
    // for no date at all.
    QTest::newRow("data fuori intervallo") << backup << "Data ultimo backup" << "01/01/1899" << "";
    // 2012 is a leap year, so this date exists and must come back unchanged. It guards against a
    // check that is too strict.
    QTest::newRow("data valida") << backup << "Data ultimo sollecito backup" << "29/02/2012" << "29/02/2012";
}

void TestOpzioni::valoreNonValido()
{
    QFETCH(QString, sezione);
    QFETCH(QString, chiave);
    QFETCH(QString, memorizzato);
    QFETCH(QString, letto);

    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    Registro::Scrivi(sezione, chiave, memorizzato);
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    // An unreadable value is replaced without telling the user.
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    const Voce* voce = nullptr;
    for (const Voce& v : Voci())
        if (v.sezione == sezione && v.chiave == chiave)
            voce = &v;
    // Section and key in the rows are typed by hand, so a misspelt one would find nothing. The
    // check stops the test here, before the pointer is used.
    QVERIFY(voce);
    QCOMPARE(Testo(voce->campo(OpzioniProgramma)), letto);
}

void TestOpzioni::profilo()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    // Called once before and once after the change of name, because each call removes only the
    // file of the name then in force. With one call, the other store could still contain an old
    // value.
    Svuota();
    Registro::ImpostaApplicazione(QStringLiteral("Prova"));
    Svuota();
    OpzioniProgramma.InserimentiMultipli = true;
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);
    QCOMPARE(Registro::Leggi(QStringLiteral("Opzioni"), QStringLiteral("Inserimenti multipli")), QStringLiteral("-1"));

    // Under "Brevix" nothing was written.
    Registro::ImpostaApplicazione(QString());
    // Looks for the key itself and not for its value, since an absent key and one stored as off
    // would both load as false.
    QVERIFY(!Registro::Esiste(QStringLiteral("Opzioni"), QStringLiteral("Inserimenti multipli")));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    // The record still held true from the lines above, so false shows that this load took its
    // values from the store of the default name.
    QCOMPARE(OpzioniProgramma.InserimentiMultipli, false);

    // The other way round: the record is now off, and only the store of "Prova" can turn it on
    // again.
    Registro::ImpostaApplicazione(QStringLiteral("Prova"));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.InserimentiMultipli, true);
    // The application name is not part of the options record, so emptying the store does not reset
    // it. Whatever runs next would otherwise read and write under "Prova".
    Registro::ImpostaApplicazione(QString());
}

// Covers the options kept in the firm database. A first load reads filled columns; a second one
// checks that columns set to null clear the earlier values instead of leaving them in place.
void TestOpzioni::valoriDellaDitta()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    {
        // The block limits this connection to the two updates, so that the load afterwards works
        // without a connection held by the test.
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = 'S'"));
        c.Esegui(QStringLiteral(
                     "UPDATE DatiAzienda SET CodIVASpBancEsenti = 7, ContoSpeseBancarie = '0101001', ContoSpeseTrasporto = NULL, "
                     "CDC = 'S', BollatiNonPreintestati = 'S', NRegistriIVA = 3, ReverseCharge = 'S', RCRegIva = 2, "
                     "RCidConto = '0202', RCidContoCliente = '0303', RCidCliFor = 42, RCDescrVendita = 'Vendita RC', "
                     "RCDescrVenditaIncasso = 'Incasso RC', RCDescrSenzaIva = 'Senza IVA RC', RCidContoIvaVendite = '0404'"));
    }
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    // A reference to the global record, not a copy, so after the second load the same name shows
    // the new values.
    const OpzioniProgrammaT& o = OpzioniProgramma;
    // "S" in KZER00.RIBA_Flag means that access control is on, "N" that it is off. The other
    // values checked here come from DatiAzienda.
    QCOMPARE(o.ControlloAccessi, true);
    QCOMPARE(o.CodIVASpBancEsenti.toInt(), 7);
    QCOMPARE(o.ContoSpeseBancarie, QStringLiteral("0101001"));
    // A null column gives empty text. QString counts null and empty as equal, so this comparison
    // does not tell them apart.
    QCOMPARE(o.ContoSpeseTrasporto, QString());
    QCOMPARE(o.CDC, true);
    QCOMPARE(o.BollatiNonPreintestati, true);
    QCOMPARE(int(o.NRegistriIVA), 3);
    QCOMPARE(o.ReverseCharge, true);
    QCOMPARE(int(o.RCRegIva), 2);
    QCOMPARE(o.RCidConto, QStringLiteral("0202"));
    QCOMPARE(o.RCidContoCliente, QStringLiteral("0303"));
    QCOMPARE(int(o.RCidCliFor), 42);
    QCOMPARE(o.RCDescrVendita, QStringLiteral("Vendita RC"));
    QCOMPARE(o.RCDescrVenditaIncasso, QStringLiteral("Incasso RC"));
    QCOMPARE(o.RCDescrSenzaIva, QStringLiteral("Senza IVA RC"));
    QCOMPARE(o.RCidContoIvaVendite, QStringLiteral("0404"));

    // The reverse-charge client removed: no client, and the columns after it are still read.
    {
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        c.Esegui(QStringLiteral("UPDATE DatiAzienda SET RCidCliFor = NULL, RCDescrVendita = 'Nuova', CodIVASpBancEsenti = NULL, "
                                "CDC = 'N', RCidContoIvaVendite = NULL"));
    }
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(int(o.RCidCliFor), 0);
    QCOMPARE(o.RCDescrVendita, QStringLiteral("Nuova"));
    QCOMPARE(o.RCidContoIvaVendite, QString());
    // This field keeps null as a state of its own, so a firm without a code is not confused with
    // one whose code is 0. The client number above has no such state and becomes 0.
    QVERIFY(o.CodIVASpBancEsenti.isNull());
    QCOMPARE(o.CDC, false);
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

// Each row breaks the firm database in a different place. If the settings row cannot be read,
// access control counts as on and the company data are not read either. If only the company data
// fail, access control has already been read and follows its row, which is off here.
void TestOpzioni::erroreLetturaArchivio_data()
{
    QTest::addColumn<QString>("guasto");  // SQL run on the firm database, or "" to remove the file
    QTest::addColumn<bool>("controlloAccessi");
    QTest::addColumn<bool>("dittaLetta");

    QTest::newRow("archivio mancante") << QString() << true << false;
    QTest::newRow("riga impostazioni mancante") << QStringLiteral("DELETE FROM KZER00") << true << false;
    QTest::newRow("tabella impostazioni mancante") << QStringLiteral("DROP TABLE KZER00") << true << false;
    QTest::newRow("dati azienda mancanti") << QStringLiteral("DELETE FROM DatiAzienda") << false << false;
    // The error comes in the middle of the company data: the bank expenses account is read before
    // the register count and the sales description after it, so only the first takes its new
    // value.
    QTest::newRow("numero registri non numerico") << QStringLiteral("UPDATE DatiAzienda SET NRegistriIVA = 'tre', CDC = 'S'")
                                                  << false << true;
}

// Loads once from a sound database to have known values, then changes them, breaks the database
// and loads again. What the record holds afterwards shows how far the second load got.
void TestOpzioni::erroreLetturaArchivio()
{
    QFETCH(QString, guasto);
    QFETCH(bool, controlloAccessi);
    QFETCH(bool, dittaLetta);

    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    {
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        c.Esegui(QStringLiteral("UPDATE DatiAzienda SET ContoSpeseBancarie = 'C1', NRegistriIVA = 2, RCDescrVendita = 'D'"));
    }
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.ControlloAccessi, false);
    QCOMPARE(OpzioniProgramma.RCDescrVendita, QStringLiteral("D"));

    // Removing the file is not an SQL command, so the empty text stands for it.
    if (guasto.isEmpty()) {
        QVERIFY(QFile::remove(QStringLiteral("Brevix.mdb")));
    } else {
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        // New values go in before the fault, so that old and new can be told apart: C1 and D were
        // loaded earlier, C2 and E are only in the database.
        c.Esegui(QStringLiteral("UPDATE DatiAzienda SET ContoSpeseBancarie = 'C2', RCDescrVendita = 'E'"));
        c.Esegui(guasto);
    }
    // The store has no such key, so a load that does its registry part must set the field back to
    // off. If the database error stopped everything, it would stay on.
    OpzioniProgramma.InserimentiMultipli = true;  // the registry part is read as usual
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.ControlloAccessi, controlloAccessi);
    // Values not read keep what they had; those read before the error are the new ones.
    QCOMPARE(OpzioniProgramma.ContoSpeseBancarie, dittaLetta ? QStringLiteral("C2") : QStringLiteral("C1"));
    // Remains "D" in all the rows: either the company data were not read at all, or reading
    // stopped before this column. The register count keeps its 2 in the same way, since "tre" is
    // not a number.
    QCOMPARE(OpzioniProgramma.RCDescrVendita, QStringLiteral("D"));
    QCOMPARE(int(OpzioniProgramma.NRegistriIVA), 2);
    QCOMPARE(OpzioniProgramma.InserimentiMultipli, false);
    QVERIFY(amb.messaggi.mostrati.isEmpty());
    QVERIFY(modDatabase::DatabaseDitta() == nullptr);
}

// The load may open the firm database for its own use, but must hand things back as it found them:
// closed if it was closed, and still the same connection if the caller had one open.
void TestOpzioni::connessioneLasciataComeEra()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QVERIFY(modDatabase::DatabaseDitta() == nullptr);

    modDatabase::ApriDatabase();
    // The address is kept so that the last check can tell the caller's connection from one closed
    // and opened again. Code holding a reference to it would be left with a dead object in that
    // case.
    db::Connessione* prima = modDatabase::DatabaseDitta();
    modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET NRegistriIVA = 4"));
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(int(OpzioniProgramma.NRegistriIVA), 4);
    QCOMPARE(modDatabase::DatabaseDitta(), prima);
}

// Follows one switch through the saves: not written when nothing changed, not written when only
// the store is saved, written once when the database part is included, and written by the direct
// call as well.
void TestOpzioni::salvaControlloAccessi()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    modDatabase::ApriDatabase();
    db::Connessione& c = modDatabase::Db();
    c.Esegui(QStringLiteral("CREATE TABLE Scritture (n INTEGER)"));
    // The trigger adds a row for each update of the settings row, even one that stores the same
    // value. Counting those rows shows whether a write took place, which reading the column could
    // not.
    c.Esegui(QStringLiteral("CREATE TRIGGER ScritturaKZER00 AFTER UPDATE ON KZER00 BEGIN INSERT INTO Scritture VALUES (1); END"));
    const auto utentiSalvati = [&] { return c.Valore(QStringLiteral("SELECT count(*) FROM Utenti")).toInt(); };

    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.ControlloAccessi, false);
    ElencoUtenti = {UtenteProgramma{QStringLiteral("ROSSI"), QString(), PermessiUtente{}}};

    // Unchanged: the settings row is not touched, the users are saved all the same.
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), true);
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM Scritture")).toInt(), 0);
    QCOMPARE(utentiSalvati(), 1);

    // The switch is turned on and the user list emptied in memory only. The save without the
    // database part must leave both the "N" and the one stored user as they are.
    OpzioniProgramma.ControlloAccessi = true;
    ElencoUtenti.clear();
    modOpzioni::SalvaOpzioni(Contesto::Corrente(), false);  // only the options window writes the database part
    QCOMPARE(c.Valore(QStringLiteral("SELECT RIBA_Flag FROM KZER00")).toString(), QStringLiteral("N"));
    QCOMPARE(utentiSalvati(), 1);

    modOpzioni::SalvaOpzioni(Contesto::Corrente(), true);
    QCOMPARE(c.Valore(QStringLiteral("SELECT RIBA_Flag FROM KZER00")).toString(), QStringLiteral("S"));
    QCOMPARE(c.Valore(QStringLiteral("SELECT count(*) FROM Scritture")).toInt(), 1);
    // The save must close its transaction; one left open could keep other users from writing.
    QVERIFY(!c.InTransazione());

    OpzioniProgramma.ControlloAccessi = false;
    QVERIFY(modOpzioni::SalvaControlloAccessi(Contesto::Corrente()));
    QCOMPARE(c.Valore(QStringLiteral("SELECT RIBA_Flag FROM KZER00")).toString(), QStringLiteral("N"));
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

void TestOpzioni::controlloAccessiBloccato_data()
{
    QTest::addColumn<bool>("bloccoBreve");
    QTest::addColumn<bool>("scritto");
    QTest::newRow("blocco atteso in silenzio") << true << true;
    QTest::newRow("blocco lungo, annulla") << false << false;
}

// Another user writes while the switch is saved: a short lock is waited out, a long one asks
// Retry/Cancel and Cancel leaves the row as it was.
void TestOpzioni::controlloAccessiBloccato()
{
    QFETCH(bool, bloccoBreve);
    QFETCH(bool, scritto);

    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    modDatabase::ApriDatabase();
    db::Connessione altro(QStringLiteral("Brevix.mdb"));
    // Kept in an optional so that the test can choose when the transaction ends, without waiting
    // for the end of the function.
    std::optional<db::Transazione> unitaAltro(std::in_place, altro);
    altro.Esegui(QStringLiteral("UPDATE DatiAzienda SET NRegistriIVA = 2"));
    QList<int> pause;
    // Called where the program would wait. It notes each wait, and in the short case confirms the
    // other transaction at the first one, so the next try succeeds. The check on InTransazione
    // prevents a second confirmation if it is called again.
    const auto prima = modErroriCondivisione::ImpostaPausa([&](int ms) {
        pause << ms;
        if (bloccoBreve && altro.InTransazione())
            unitaAltro->Conferma();
    });

    OpzioniProgramma.ControlloAccessi = true;
    amb.messaggi.risposte = {false};  // Cancel
    QCOMPARE(modOpzioni::SalvaControlloAccessi(Contesto::Corrente()), scritto);
    // The replacement refers to local variables of this test, so the earlier function must be put
    // back before they go out of scope.
    modErroriCondivisione::ImpostaPausa(prima);
    // Ends the other user's transaction if it is still open, as it is in the long case, before the
    // row is read back.
    unitaAltro.reset();

    QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT RIBA_Flag FROM KZER00")).toString(),
             scritto ? QStringLiteral("S") : QStringLiteral("N"));
    QVERIFY(!modDatabase::Db().InTransazione());
    // A short lock costs 2 - 1 = 1 wait and no message. A long one costs 2 - 0 = 2 waits, and then
    // the question is shown once.
    QCOMPARE(pause.size(), 2 - int(bloccoBreve));
    QCOMPARE(amb.messaggi.mostrati.size(), bloccoBreve ? 0 : 1);
    if (!bloccoBreve)
        QCOMPARE(amb.messaggi.mostrati.first().tipo, Messaggi::Tipo::RiprovaAnnulla);
    // Only a row written is remembered.
    QCOMPARE(Registro::Leggi(SezioneRicordo, modOpzioni::ChiaveControlloAccessi(Contesto::Corrente())),
             scritto ? QStringLiteral("-1") : QString());
}

// Null text means absent in these columns, which is different from a stored value. Of the
// remembered values only "0" turns access control off for a firm that does not open; "-1", nothing
// at all and a foreign word such as "no" all leave it on.
void TestOpzioni::controlloAccessiRicordato_data()
{
    QTest::addColumn<QString>("riga");  // KZER00.RIBA_Flag; null: no row to read
    QTest::addColumn<QString>("prima");  // remembered before; null: never
    QTest::addColumn<QString>("dopo");
    QTest::addColumn<bool>("nonAperta");  // access control when the firm then does not open
    QTest::newRow("riga spenta") << QStringLiteral("N") << QString() << QStringLiteral("0") << false;
    QTest::newRow("riga attiva") << QStringLiteral("S") << QStringLiteral("0") << QStringLiteral("-1") << true;
    QTest::newRow("senza riga, ricordata spenta") << QString() << QStringLiteral("0") << QStringLiteral("0") << false;
    QTest::newRow("senza riga, ricordata attiva") << QString() << QStringLiteral("-1") << QStringLiteral("-1") << true;
    QTest::newRow("senza riga, mai letta") << QString() << QString() << QString() << true;
    QTest::newRow("senza riga, valore estraneo") << QString() << QStringLiteral("no") << QStringLiteral("no") << true;
}

// The row read is remembered for the firm's folder; a row that cannot be read takes access
// control as on and leaves what was remembered, which decides only for a firm that does not open.
void TestOpzioni::controlloAccessiRicordato()
{
    QFETCH(QString, riga);
    QFETCH(QString, prima);
    QFETCH(QString, dopo);
    QFETCH(bool, nonAperta);
    AmbienteTest amb;
    // The firm is only created, not entered, and its folder is set in the context by hand. That
    // suits the case under test, in which access control must be known for a firm whose database
    // may not open.
    const QString cartella = amb.CreaDitta(QStringLiteral("Alfa"));
    Svuota();
    Contesto::Corrente().CartellaDitta = cartella;
    const QString chiave = modOpzioni::ChiaveControlloAccessi(Contesto::Corrente());
    // The key is the canonical path, so different ways of writing the same folder lead to the same
    // remembered value.
    QCOMPARE(chiave, QFileInfo(cartella).canonicalFilePath());
    {
        db::Connessione c(cartella + QStringLiteral("/Brevix.mdb"));
        if (riga.isNull())
            c.Esegui(QStringLiteral("DELETE FROM KZER00"));
        else
            c.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = ?"), {riga});
    }
    if (!prima.isNull())
        Registro::Scrivi(SezioneRicordo, chiave, prima);
    // Reads just the database part, so the registry options play no role here.
    modOpzioni::LeggiOpzioniArchivio(Contesto::Corrente());
    // A null row differs from "N" too, so the one expression covers both cases that must give on:
    // a row with "S" and no row at all.
    QCOMPARE(OpzioniProgramma.ControlloAccessi, riga != QLatin1String("N"));
    QCOMPARE(Registro::Leggi(SezioneRicordo, chiave), dopo);
    // Null and empty text compare as equal, so the line above cannot tell whether an empty entry
    // was created. The number of keys can.
    QCOMPARE(Registro::Chiavi(SezioneRicordo).size(), dopo.isNull() ? 0 : 1);
    // Now the remembered value decides. In the row without a settings row but with "0" remembered,
    // the load above gave on and this call turns it off.
    modOpzioni::ControlloAccessiDittaNonAperta(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.ControlloAccessi, nonAperta);
}

// Saves and reads one block of closing notes by itself, in a section given by the caller. Only the
// settings store is involved, so no firm is entered.
void TestOpzioni::noteFinali()
{
    AmbienteTest amb;
    Svuota();
    NoteFinaliDocumento n;
    // The values differ from the defaults passed to the reading below, 15 against 0 and 250
    // against 230, so equality at the end means they came from the store. The second line is left
    // empty on purpose: an empty line must come back empty.
    n.Stampa = true;
    n.Riga1 = QStringLiteral("Grazie");
    n.Riga3 = QStringLiteral("Arrivederci");
    n.Carattere = {QStringLiteral("Arial"), 12, true};
    n.MargineSinistro = 15;
    n.MargineSuperiore = 250;
    modOpzioni::SalvaNoteFinali(QStringLiteral("Bolle"), n);
    NoteFinaliDocumento letta;
    modOpzioni::LeggiNoteFinali(QStringLiteral("Bolle"), letta, 0, 230);
    QVERIFY(letta == n);

    // Absent keys take the defaults passed in.
    NoteFinaliDocumento vuota;
    // Filled beforehand so that the test can see it cleared. Reading an absent key must assign the
    // default and not leave the field alone.
    vuota.Riga2 = QStringLiteral("x");
    // Nothing was saved in this section, so the result also shows that the notes of "Bolle" do not
    // leak into another document.
    modOpzioni::LeggiNoteFinali(QStringLiteral("Preventivi"), vuota, 5, 200);
    QCOMPARE(vuota.Riga2, QString());
    QCOMPARE(int(vuota.MargineSinistro), 5);
    QCOMPARE(int(vuota.MargineSuperiore), 200);
    QCOMPARE(vuota.Carattere.Nome, QStringLiteral("Courier New"));
}

// The text file of settings is read again at each load. The test goes through no file, file
// present and file removed, to show that its values appear and also disappear.
void TestOpzioni::fileImpostazioniLettoConLeOpzioni()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    Svuota();
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile, false);

    QFile f(QStringLiteral("BrevixIni.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two kinds of line: a bare name, which switches an option on by being there, and a name with
    // a value after the equals sign. The lines end in carriage return and line feed, and the value
    // read must not contain either.
    f.write("AbilitaFiltroContiPerSituazioneContabile\r\nProgrammaDdtInFinestraPrincipale=ddt.exe\r\n");
    f.close();
    QCOMPARE(ProgrammiEsterni.ProgrammaDdtInFinestraPrincipale, QString());  // only at the next load
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile, true);
    QCOMPARE(ProgrammiEsterni.ProgrammaDdtInFinestraPrincipale, QStringLiteral("ddt.exe"));

    QVERIFY(QFile::remove(QStringLiteral("BrevixIni.txt")));
    // With the file gone, both values must return to off and empty. A reading that merely skipped
    // an absent file would leave "ddt.exe" in place.
    modOpzioni::LeggiOpzioni(Contesto::Corrente());
    QCOMPARE(OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile, false);
    QCOMPARE(ProgrammiEsterni.ProgrammaDdtInFinestraPrincipale, QString());
}

// "E" and "L" are accepted as account currency, and any other letter stands for a firm that must
// not be opened.
void TestOpzioni::monetaDefault_data()
{
    QTest::addColumn<QString>("moneta");
    QTest::addColumn<bool>("termina");
    QTest::newRow("euro") << "E" << false;
    QTest::newRow("lire") << "L" << false;
    QTest::newRow("altro") << "X" << true;
}

void TestOpzioni::monetaDefault()
{
    QFETCH(QString, moneta);
    QFETCH(bool, termina);

    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    {
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        // The currency is changed after entering the firm and on a connection of its own, so it is
        // the opening further down that meets the new value.
        c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = ?"), {moneta});
    }
    QString avvisata;
    // Records the currency passed to the hook. It starts empty, so an empty value afterwards means
    // that the hook was not called.
    modOpzioni::AllaLetturaMonetaDefault = [&](const QString& m) { avvisata = m; };
    if (termina) {
        // Refused, not ended: the currency in use stays.
        QVERIFY(!modDatabase::ApriDatabase());
        QVERIFY(amb.messaggi.Ultimo().startsWith(QStringLiteral("Impossibile aprire gli archivi: la moneta di conto della ditta")));
        // Compared with a newly made record, since the refused currency must not have reached the
        // global one.
        QCOMPARE(OpzioniProgramma.MonetaDefault, OpzioniProgrammaT().MonetaDefault);
        QVERIFY(avvisata.isEmpty());
    } else {
        modDatabase::ApriDatabase();
        QCOMPARE(OpzioniProgramma.MonetaDefault, moneta);
        QCOMPARE(avvisata, moneta);
    }
    // The hook refers to a local variable and would outlive it, so a later opening in another test
    // would write to memory no longer in use.
    modOpzioni::AllaLetturaMonetaDefault = nullptr;
}

// Supplies a main without a graphical application. The include after it brings in the generated
// meta-object code, which has to be part of this source because the test class is declared here
// and not in a header.
QTEST_GUILESS_MAIN(TestOpzioni)
#include "tst_modOpzioni.moc"
