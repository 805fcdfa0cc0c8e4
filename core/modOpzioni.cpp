/*
 * Loads and saves the program's options, which come from two places: the user's keys in the
 * settings store and the firm's rows in its database. A single key list, Visita, is walked by a
 * reader or by a writer, so that loading, saving and the defaults cannot drift apart in their key
 * names. LeggiOpzioni takes the firm's data first, then the ini file, then the user's keys, and
 * ends with the amount formats. The firm's access-control flag is also remembered in the settings
 * store, for the times when the firm's file cannot be opened.
 */
#include "core/modOpzioni.h"

#include "core/Codici.h"
#include "core/ControlloAccessiRicordato.h"
#include "core/RifiutoOperazione.h"
#include "core/modDatabase.h"
#include "core/modImporti.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modFileIni.h"
#include "core/modUtenti.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Registro.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <optional>

namespace modOpzioni {

// May be empty; LeggiMonetaDefault calls it with the currency code once the context already holds
// that code.
std::function<void(const QString&)> AllaLetturaMonetaDefault;

namespace {

constexpr QLatin1String sBackup("Backup");
constexpr QLatin1String sOpzioni("Opzioni");
constexpr QLatin1String sFatturazione("Fatturazione");
constexpr QLatin1String sBolle("Bolle");
constexpr QLatin1String sPreventivi("Preventivi");
constexpr QLatin1String sOrdiniFornitore("Ordini fornitore");
constexpr QLatin1String sFattureAccompagnatorie("Fatture accompagnatorie");
constexpr QLatin1String sRicevuteBancarie("Ricevute bancarie");
constexpr QLatin1String sContabilita("Contabilita");
constexpr QLatin1String sNormaleElenchi("Carattere normale elenchi");
constexpr QLatin1String sCompressoElenchi("Carattere compresso elenchi");
constexpr QLatin1String sCartaIntestata("Carattere stampa su carta intestata");
constexpr QLatin1String sNormaleModuli("Carattere normale moduli");
constexpr QLatin1String sCompressoModuli("Carattere compresso moduli");
constexpr QLatin1String sCartaIntestataRiquadri("Carattere stampa su carta intestata con riquadri");
constexpr QLatin1String sVendita("Vendita al dettaglio");
constexpr QLatin1String sRegistratore("Registratore di cassa");
constexpr QLatin1String sDocumentoGenerico1("Documento generico 1");
constexpr QLatin1String sOrdiniCliente("Ordini cliente");

// Both float conversions use this fixed locale, so a value stored as "12,5" reads back the same
// whatever the machine's own locale is. Leaving out the group separator writes 1234.5 as "1234,5".
QLocale Italiano()
{
    QLocale l(QLocale::Italian, QLocale::Italy);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// ---- conversions between stored texts and values; false when the text does not convert ----

bool DaTesto(const QString& t, bool& v)
{
    // Accepts the two words in either case and whole numbers, where anything but 0 is true: "-1"
    // and "1" both read as true. An empty text does not convert, and then `v` is left alone.
    const QString s = t.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        v = true;
        return true;
    }
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        v = false;
        return true;
    }
    bool ok = false;
    const int n = s.toInt(&ok);
    if (ok)
        v = n != 0;
    return ok;
}

bool DaTesto(const QString& t, qint16& v)
{
    bool ok = false;
    // toShort also fails out of range, so "40000" counts as not converting and is not cut down to
    // 16 bits.
    const short n = t.trimmed().toShort(&ok);
    if (ok)
        v = n;
    return ok;
}

bool DaTesto(const QString& t, float& v)
{
    bool ok = false;
    const float f = Italiano().toFloat(t.trimmed(), &ok);
    if (ok)
        v = f;
    return ok;
}

bool DaTesto(const QString& t, QString& v)
{
    // Taken as it stands, without trimming, and it always converts: a stored empty text is a value
    // and wins over a default such as "Courier New".
    v = t;
    return true;
}

// A date that is not valid reads as no date.
bool DaTesto(const QString& t, QDate& v)
{
    v = QDate();
    if (!modTesto::StringaVuota(t) && modDate::DataValida(t))
        v = modDate::ConvertiData(t).value_or(QDate());
    return true;
}

// Must stay readable by the bool version of DaTesto, which takes -1 as true like any other number
// that is not 0.
QString InTesto(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }
QString InTesto(qint16 v) { return QString::number(v); }
// Seven significant digits are about what a float holds: 0.1f is stored as "0,1" and not with the
// extra digits its double value shows.
QString InTesto(float v) { return Italiano().toString(double(v), 'g', 7); }
QString InTesto(const QString& v) { return v; }
QString InTesto(const QDate& v) { return modDate::DataInTesto(v); }

// ---- the three uses of the key list ----

using Sorgente = std::function<std::optional<QString>(const QString& sezione, const QString& chiave)>;

// Reads each key from a source; an absent key or a value that does not convert takes the
// default.
class Lettore {
public:
    explicit Lettore(Sorgente s) : m_sorgente(std::move(s)) {}
    template <class S, class T, class D>
    void operator()(const S& sezione, const char* chiave, T& campo, const D& predefinito)
    {
        // The default goes in before the source is asked, so a second load never keeps a value
        // from the first when the key has gone. The cast lets the key list give plain int literals
        // for qint16 and float fields.
        campo = T(predefinito);
        if (const auto testo = m_sorgente(QString(sezione), QString::fromUtf8(chiave))) {
            // The conversion works on a copy, and the field changes only when it succeeds.
            T letto = campo;
            if (DaTesto(*testo, letto))
                campo = letto;
        }
    }
    // Loading passes over these keys without touching the field; Completa gives the fields their
    // value afterwards.
    template <class S>
    void SoloScrittura(const S&, const char*, bool&) {}

private:
    Sorgente m_sorgente;
};

// The writing counterpart of Lettore, with the same call shape so that the same key list drives
// both. It ignores the default and writes each key it is given, even when the value equals the
// default. After one save, changing a default in the key list therefore no longer affects that
// user.
class Scrittore {
public:
    template <class S, class T, class D>
    void operator()(const S& sezione, const char* chiave, const T& campo, const D&)
    {
        Registro::Scrivi(QString(sezione), QString::fromUtf8(chiave), InTesto(campo));
    }
    // Stores a flag that Lettore does not read back.
    template <class S>
    void SoloScrittura(const S& sezione, const char* chiave, const bool& campo)
    {
        Registro::Scrivi(QString(sezione), QString::fromUtf8(chiave), InTesto(campo));
    }
};

// Without `conPunti` the size takes part in neither the load nor the save, and the field keeps
// what it had.
template <class V, class S>
void VisitaCarattere(V& v, const S& s, CarattereStampa& c, qint16 punti, bool conPunti = true)
{
    v(s, "Nome", c.Nome, QStringLiteral("Courier New"));
    if (conPunti)
        v(s, "Punti", c.Punti, punti);
    v(s, "Grassetto", c.Grassetto, false);
}

// These keys live in the same section as those of the document they belong to. The "NF " prefix
// keeps them apart: without it "NF margine sinistro" would collide with the "Margine sinistro"
// that VisitaDocumento stores there.
template <class V, class S>
void VisitaNoteFinali(V& v, const S& s, NoteFinaliDocumento& n, qint16 margineSinistro, qint16 margineSuperiore)
{
    v(s, "NF stampa", n.Stampa, false);
    v(s, "NF riga 1", n.Riga1, QString());
    v(s, "NF riga 2", n.Riga2, QString());
    v(s, "NF riga 3", n.Riga3, QString());
    v(s, "NF font nome", n.Carattere.Nome, QStringLiteral("Courier New"));
    v(s, "NF font punti", n.Carattere.Punti, 10);
    v(s, "NF font grassetto", n.Carattere.Grassetto, false);
    v(s, "NF margine sinistro", n.MargineSinistro, margineSinistro);
    v(s, "NF margine superiore", n.MargineSuperiore, margineSuperiore);
}

// Selects keys and defaults in VisitaDocumento; Visita pairs each value with its section, and the
// two must match or one kind would be read with the keys and defaults of another.
enum class Tipo { F, FA, B, P, OF, OC, D1 };

// The keys of one document kind and their defaults for that kind.
template <class V, class S>
void VisitaDocumento(V& v, const S& s, Tipo k, OpzioniDocumento& d)
{
    // True when the kind being visited is in the list. A field whose test fails is neither read
    // nor written for that kind and keeps the value it had.
    auto tra = [k](std::initializer_list<Tipo> tipi) { return std::find(tipi.begin(), tipi.end(), k) != tipi.end(); };
    using enum Tipo;
    const bool fattura = tra({F, FA});

    // One field has two key names, depending on the kind. The names are the link to what users
    // have already stored, so a renamed key would read as absent and fall back to its default.
    if (k == B)
        v(s, "Proporre inizio trasporto in bolle", d.ProporreInizioTrasporto, false);
    if (k == FA)
        v(s, "Proporre inizio trasporto", d.ProporreInizioTrasporto, false);
    v(s, fattura ? "Tipo modulo fattura" : "Tipo modulo", d.TipoModulo, 4);
    // The default depends on the kind: 30 for FA and B, 40 for the other five.
    v(s, "Margine superiore", d.MargineSuperiore, tra({FA, B}) ? 30 : 40);
    v(s, "Margine sinistro", d.MargineSinistro, 4);
    v(s, fattura ? "Stampare dati ditta in fattura" : "Stampare dati ditta", d.StampareDatiDitta, true);
    v(s, "Margine superiore dati utente", d.MargineSuperioreDatiUtente, 20);
    v(s, "Margine sinistro dati utente", d.MargineSinistroDatiUtente, tra({F, FA, B}) ? 22 : 20);
    v(s, "Chiedere stampante da usare", d.ChiedereStampanteDaUsare, false);
    v(s, "Prezzi unitari I.V.A. compresa", d.PrezziUnitariIVACompresa, false);
    // Here the default is itself a test: true for F and B, false for FA.
    if (tra({F, FA, B}))
        v(s, "Mostra pulsante in toolbar", d.MostraPulsanteInToolbar, k != FA);
    // These four kinds are the ones whose flag Completa sets to false after each load; a kind
    // added here needs its line there too.
    if (tra({F, FA, P, OF}))
        v.SoloScrittura(s, "Totale in entrambe le monete", d.TotaleInEntrambeLeMonete);
    if (fattura) {
        v(s, "Controlla dicitura CONAI", d.ControllaDicituraCONAI, false);
        v(s, "Testo dicitura CONAI", d.TestoDicituraCONAI, QStringLiteral("CONTRIBUTO AMBIENTALE CONAI ASSOLTO"));
    }
    if (k == F) {
        v(s, "Spese banca esenti IVA", d.SpeseBancaEsentiIVA, false);
        v(s, "Stampa descr. IVA se aliquota 0", d.StampaDescrIVASeAliquota0, true);
    }
    if (tra({B, P}))
        v(s, "Personalizza testo in fatture differite", d.PersonalizzaTestoInFattureDifferite, false);
    if (k == B)
        v(s, "Testo personalizzato in fatture differite", d.TestoPersonalizzatoInFattureDifferite,
          QStringLiteral("Nostro d.d.t. n. $ del %:"));
    if (k == P)
        v(s, "Testo personalizzato in fatture differite", d.TestoPersonalizzatoInFattureDifferite,
          QStringLiteral("Nostro preventivo n. $ del %:"));
    // This kind has a text but no on/off key, which only B and P have, so the visit leaves its
    // PersonalizzaTestoInFattureDifferite untouched.
    if (k == D1)
        v(s, "Testo personalizzato in fatture differite", d.TestoPersonalizzatoInFattureDifferite,
          QStringLiteral("Nostro doc. gen. n. $ del %:"));
    v(s, "Accorciare stampa", d.AccorciareStampa, 0);
    if (k == B)
        v(s, "Scaricare magazzino", d.ScaricareMagazzino, true);
    if (tra({F, B})) {
        v(s, "Stampa lettera dopo numero", d.StampaLetteraDopoNumero, false);
        v(s, "Lettera dopo numero", d.LetteraDopoNumero, QString());
    }
    if (k == B)
        v(s, "Stampa prezzi", d.StampaPrezzi, false);
    if (tra({P, OC, D1}))
        v(s, "Non stampare numero e totale", d.NonStampareNumeroETotale, false);
    if (k == OF) {
        v(s, "Stampa codice presso fornitore", d.StampaCodicePressoFornitore, false);
        v(s, "Popup giacenza", d.PopupGiacenza, false);
    }
    if (k == P) {
        v(s, "Personalizza scritta PREVENTIVO", d.PersonalizzaScritta, false);
        v(s, "Testo personalizzato scritta PREVENTIVO", d.TestoPersonalizzatoScritta, QStringLiteral("PREVENTIVO"));
    }
    if (k == OF) {
        v(s, "Personalizza scritta ORDINE", d.PersonalizzaScritta, false);
        v(s, "Testo personalizzato scritta ORDINE", d.TestoPersonalizzatoScritta, QStringLiteral("ORDINE"));
    }
    if (k == OC) {
        v(s, "Personalizza scritta ORDINE CLIENTE", d.PersonalizzaScritta, false);
        v(s, "Testo personalizzato scritta ORDINE CLIENTE", d.TestoPersonalizzatoScritta, QStringLiteral("ORDINE CLIENTE"));
    }
    if (k == FA) {
        v(s, "Personalizza scritta FATTURA ACCOMPAGNATORIA", d.PersonalizzaScritta, false);
        v(s, "Testo personalizzato scritta FATTURA ACCOMPAGNATORIA", d.TestoPersonalizzatoScritta,
          QStringLiteral("FATTURA IMMEDIATA DI VENDITA"));
    }
    if (k == D1)
        v(s, "Testo personalizzato scritta DOCUMENTO GENERICO", d.TestoPersonalizzatoScritta,
          QStringLiteral("DOCUMENTO GENERICO"));
    if (k == F) {
        v(s, "Stampa riquadro ritiro merce", d.StampaRiquadroRitiroMerce, false);
        v(s, "Stampa scadenze", d.StampaScadenze, false);
    }
    if (k == OC)
        v(s, "Stampa riquadro firma per accettazione", d.StampaRiquadroFirmaPerAccettazione, false);
    if (tra({F, FA, P, OC, D1}))
        v(s, "Stampa prezzi per ciascuna riga", d.StampaPrezziPerCiascunaRiga, true);
    if (tra({F, FA, B})) {
        v(s, "Margine superiore immagine prestampato", d.MargineSuperioreImmaginePrestampato, 0);
        v(s, "Margine sinistro immagine prestampato", d.MargineSinistroImmaginePrestampato, 0);
    }
    v(s, "Numero copie", d.NumeroCopie, 1);
}

// Every stored key, section by section in the order of the load.
template <class V>
void Visita(V& v, OpzioniProgrammaT& o)
{
    v(sBackup, "Data ultimo backup", o.DataUltimoBackup, QDate());
    v(sBackup, "Data ultimo sollecito backup", o.DataUltimoSollecitoBackup, QDate());

    // The general options share this section, except three that are stored in the invoice section:
    // the two about the ritenuta d'acconto and the criterion for unloading stock from an invoice.
    const QLatin1String s = sOpzioni;
    v(sFatturazione, "Fatture con ritenuta d'acconto", o.FattureConRitenutaAcconto, false);
    v(sFatturazione, "Percentuale ritenuta d'acconto fatture", o.PercentualeRitenutaAccontoFatture, 0);
    v(s, "Prezzi articoli IVA compresa", o.PrezziArticoliIVACompresa, false);
    v(s, "Inserimenti multipli", o.InserimentiMultipli, false);
    v(s, "Proporre elenchi su video", o.ProporreElenchiSuVideo, true);
    v(s, "Arrotondamento prezzi vendita", o.ArrotondamentoPrezziVendita, 1);
    v(s, "Criterio ricerca magazzino", o.CriterioRicercaMagazzino, 2);
    // -1 = never saved: the legacy keys decide (see LeggiOpzioni).
    v(s, "Numero decimali quantita", o.NumeroDecimaliQuantita, -1);
    // As with the quantity decimals, -1 marks a key that was never saved. Completa replaces it
    // before anyone sees the options, so a number below 0 must not become a real setting.
    v(s, "Numero decimali costi unitari", o.NumeroDecimaliCostiUnitari, -1);
    v(s, "Gestire giornale di magazzino", o.GestireGiornaleDiMagazzino, true);
    v(s, "Criterio scarico distinta articoli", o.CriterioScaricoDistintaArticoli, QStringLiteral("C"));
    v(s, "Logica calcolo prezzo di vendita", o.LogicaCalcoloPrezzoDiVendita, QStringLiteral("R"));
    v(s, "Avvertire sotto scorta", o.AvvertireSottoScorta, false);
    v(s, "Gestire quantita impegnata", o.GestireQuantitaImpegnata, false);
    v(s, "Drive per backup", o.DrivePerBackup, QStringLiteral("A"));
    v(s, "Chiedere stampante da usare per elenchi", o.ChiedereStampanteDaUsarePerElenchi, false);
    v(s, "Codice IVA preferenziale documenti", o.CodiceIVAPreferenzialeDocumenti, QString());
    v(s, "Spessore riquadri stampa documenti", o.SpessoreRiquadriStampaDocumenti, 1);
    v(s, "Aggiorna prezzi magazzino durante carico", o.AggiornaPrezziMagazzinoDuranteCarico, true);
    v(s, "Aggiorna costi magazzino durante carico ordine fornitore", o.AggiornaCostiMagazzinoDuranteCaricoOrdineFornitore,
      true);
    v(s, "Tipo intestazione documenti", o.TipoIntestazioneDocumenti, 1);
    v(s, "Sollecitare esecuzione copie", o.SollecitareEsecuzioneCopie, true);
    v(s, "Sollecitare esecuzione copie dopo giorni", o.SollecitareEsecuzioneCopieDopoGiorni, 15);
    v(s, "Adatta form per alta risoluzione", o.AdattaFormPerAltaRisoluzione, true);
    v(s, "Documenti IVA compresa", o.DocumentiIVACompresa, false);
    v(s, "Documenti con descrizione estesa", o.DocumentiConDescrizioneEstesa, false);
    // The key has to keep exactly this spelling: any other would find nothing stored and read as
    // false.
    v(s, "Font non proprzionale righe documenti", o.FontNonProporzionaleRigheDocumenti, false);
    v(s, "Cercare cli/for anche per piva", o.CercareCliForAnchePerPiva, false);
    v(s, "Attivare documenti generici 1", o.AttivareDocumentiGenerici1, false);
    v(s, "Mostra totale righe documento", o.MostraTotaleRigheDocumento, false);
    v(sFatturazione, "Criterio scarico fattura", o.CriterioScaricoFattura, 2);

    using enum Tipo;
    // Each document kind is visited with its own section and followed by its closing notes in the
    // same section. The two numbers are the notes' default left and top margins, 0 and 230 for all
    // five.
    VisitaDocumento(v, sFatturazione, F, o.Fatturazione);
    VisitaNoteFinali(v, sFatturazione, o.NoteFinaliFatture, 0, 230);
    VisitaDocumento(v, sBolle, B, o.Bolle);
    VisitaNoteFinali(v, sBolle, o.NoteFinaliBolle, 0, 230);
    VisitaDocumento(v, sPreventivi, P, o.Preventivi);
    VisitaNoteFinali(v, sPreventivi, o.NoteFinaliPreventivi, 0, 230);
    VisitaDocumento(v, sOrdiniFornitore, OF, o.OrdiniFornitore);
    VisitaNoteFinali(v, sOrdiniFornitore, o.NoteFinaliOrdiniFornitore, 0, 230);
    VisitaDocumento(v, sFattureAccompagnatorie, FA, o.FattureAccompagnatorie);
    VisitaNoteFinali(v, sFattureAccompagnatorie, o.NoteFinaliFattureAccompagnatorie, 0, 230);

    v(sRicevuteBancarie, "Margine superiore", o.RicevuteBancarie.MargineSuperiore, 0);
    v(sRicevuteBancarie, "Margine sinistro", o.RicevuteBancarie.MargineSinistro, 10);
    v(sRicevuteBancarie, "Chiedere stampante da usare", o.RicevuteBancarie.ChiedereStampanteDaUsare, false);

    v(sContabilita, "Margine superiore", o.Contabilita.MargineSuperiore, 30);
    v(sContabilita, "Margine superiore bollati", o.Contabilita.MargineSuperioreBollati, 45);
    v(sContabilita, "Margine sinistro", o.Contabilita.MargineSinistro, 8);

    VisitaCarattere(v, sNormaleElenchi, o.CarattereNormaleElenchi, 10);
    v(sCompressoElenchi, "Scelta automatica", o.SceltaAutomaticaCarattereCompresso, true);
    VisitaCarattere(v, sCompressoElenchi, o.CarattereCompressoElenchi, 8);
    VisitaCarattere(v, sCartaIntestata, o.CarattereStampaSuCartaIntestata, 10);
    VisitaCarattere(v, sNormaleModuli, o.CarattereNormaleModuli, 10);
    VisitaCarattere(v, sCompressoModuli, o.CarattereCompressoModuli, 8);
    // The font window sets this size itself; it is never stored.
    VisitaCarattere(v, sCartaIntestataRiquadri, o.CarattereStampaSuCartaIntestataConRiquadri, 10, false);

    OpzioniVenditaAlDettaglio& vd = o.VenditaAlDettaglio;
    // The keys count from 1 and the array from 0: "Nome utente 1" is NomeUtente[0].
    v(sVendita, "Nome utente 1", vd.NomeUtente[0], QString());
    v(sVendita, "Nome utente 2", vd.NomeUtente[1], QString());
    v(sVendita, "Nome utente 3", vd.NomeUtente[2], QString());
    v(sVendita, "Nome utente 4", vd.NomeUtente[3], QString());
    v(sVendita, "Numero utenti", vd.NumeroUtenti, 2);
    v(sVendita, "Gestisci barcode con prezzo", vd.GestisciBarcodeConPrezzo, false);
    v(sVendita, "Prefisso barcode con prezzo", vd.PrefissoBarcodeConPrezzo, QString());
    v(sVendita, "Posizione iniziale prezzo in barcode", vd.PosizioneInizialePrezzoInBarcode, 0);
    v(sVendita, "Lunghezza prezzo in barcode", vd.LunghezzaPrezzoInBarcode, 0);
    v(sVendita, "Decimali impliciti prezzo in barcode", vd.DecimaliImplicitiPrezzoInBarcode, 0);
    v(sVendita, "Scarica magazzino", vd.ScaricaMagazzino, true);
    v(sVendita, "Fascia di prezzo vendite", vd.FasciaDiPrezzoVendite, 1);
    v(sVendita, "Stampa distinta articoli venduti", vd.StampaDistintaArticoliVenduti, false);
    v(sVendita, "Numero copie distinta articoli venduti", vd.NumeroCopieDistintaArticoliVenduti, 1);
    v(sVendita, "Lunghezza codice in distinta vendite", vd.LunghezzaCodiceInDistintaVendite, 16);
    v(sVendita, "Lunghezza descrizione in distinta vendite", vd.LunghezzaDescrizioneInDistintaVendite, 30);
    v(sVendita, "Lunghezza quantita in distinta vendite", vd.LunghezzaQuantitaInDistintaVendite, 6);
    v(sVendita, "Lunghezza prezzo in distinta vendite", vd.LunghezzaPrezzoInDistintaVendite, 11);
    v(sVendita, "Lunghezza importo in distinta vendite", vd.LunghezzaImportoInDistintaVendite, 11);
    // The report margins just read are the defaults of the sales list's margins.
    v(sVendita, "Margine superiore distinta vendite", vd.MargineSuperioreDistintaVendite, o.Contabilita.MargineSuperiore);
    // With a stored report margin of 12 and no key here, the sales list gets 12. A save then
    // writes that 12 as its own value, and later changes of the report margin no longer reach it.
    // This is why the Contabilita keys have to be visited before this section.
    v(sVendita, "Margine sinistro distinta vendite", vd.MargineSinistroDistintaVendite, o.Contabilita.MargineSinistro);
    v(sVendita, "Nome font distinta", vd.CarattereDistinta.Nome, QStringLiteral("Courier New"));
    v(sVendita, "Punti font distinta", vd.CarattereDistinta.Punti, 9);
    v(sVendita, "Grassetto font distinta", vd.CarattereDistinta.Grassetto, false);

    OpzioniRegistratoreDiCassa& rc = o.RegistratoreDiCassa;
    v(sRegistratore, "Stampare scontrino", rc.StampareScontrino, false);
    v(sRegistratore, "Porta da usare", rc.PortaDaUsare, 2);
    v(sRegistratore, "Chiudere scontrino", rc.ChiudereScontrino, true);
    v(sRegistratore, "Leggi reparto da collocazione", rc.LeggiRepartoDaCollocazione, false);
    v(sRegistratore, "Modello", rc.Modello, 1);
    v(sRegistratore, "ISSarema", rc.ISSarema, QString());
    v(sRegistratore, "ISLanker", rc.ISLanker, QString());
    v(sRegistratore, "ISOlivettiNonEla", rc.ISOlivettiNonEla, QString());
    v(sRegistratore, "ISOlivettiEla", rc.ISOlivettiEla, QString());
    v(sRegistratore, "ISSweda", rc.ISSweda, QString());
    v(sRegistratore, "ISCasio", rc.ISCasio, QString());

    // These two kinds have no closing notes in the key list.
    VisitaDocumento(v, sDocumentoGenerico1, D1, o.DocumentoGenerico1);
    VisitaDocumento(v, sOrdiniCliente, OC, o.OrdiniCliente);
}

std::optional<QString> DalRegistro(const QString& sezione, const QString& chiave)
{
    // The existence test tells a missing key, which takes the default, from a key stored with an
    // empty text, which is a value.
    if (!Registro::Esiste(sezione, chiave))
        return std::nullopt;
    return Registro::Leggi(sezione, chiave);
}

// A source without any key: reading through it gives every visited field its default and does not
// touch the settings store.
std::optional<QString> Nessuno(const QString&, const QString&) { return std::nullopt; }

// Steps after the keys: the decimals with their legacy keys, and the fields never stored.
void Completa(OpzioniProgrammaT& o, const Sorgente& sorgente)
{
    // The two legacy flags are read here and not in Visita, so that SalvaOpzioni does not write
    // them. Their order matters: the flag decides the number of decimals only when that is still
    // -1, and is then set anew. With no new key and the old flag on, quantities get 2 decimals;
    // with a stored 3 they get 3, whatever the flag says.
    Lettore l(sorgente);
    l(sOpzioni, "Quantità con decimali", o.QuantitaConDecimali, false);
    if (o.NumeroDecimaliQuantita == -1)
        o.NumeroDecimaliQuantita = o.QuantitaConDecimali ? 2 : 0;
    // From here on the flag only follows the number, so the two cannot disagree: 0 decimals gives
    // false, 1 or more gives true.
    o.QuantitaConDecimali = o.NumeroDecimaliQuantita > 0;

    l(sOpzioni, "Costi unitari con decimali", o.CostiConDecimali, false);
    // Unit costs have 2 decimals even with the legacy flag off, against 0 for quantities.
    if (o.NumeroDecimaliCostiUnitari == -1)
        o.NumeroDecimaliCostiUnitari = o.CostiConDecimali ? 4 : 2;
    // Has to come after the line that uses the legacy flag: by now the flag has served its
    // purpose, and costs count as having decimals in either case.
    o.CostiConDecimali = true;

    // From here on the fields get fixed values, so each load also resets what was changed in them
    // while the program ran.
    o.SoloArticoliPresenti = false;
    o.AvvisoProgrIVADiverso = true;
    o.Fatturazione.TotaleInEntrambeLeMonete = false;
    o.FattureAccompagnatorie.TotaleInEntrambeLeMonete = false;
    o.Preventivi.TotaleInEntrambeLeMonete = false;
    o.OrdiniFornitore.TotaleInEntrambeLeMonete = false;
}

void LeggiDaSorgente(OpzioniProgrammaT& o, const Sorgente& sorgente)
{
    // Visita must run before Completa, which looks for the -1 that Visita leaves when a decimals
    // key is absent.
    Lettore l(sorgente);
    Visita(l, o);
    Completa(o, sorgente);
}

QString TestoONull(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A whole number column; Null reads as the given value.
qint64 Intero(const QVariant& v, qint64 seNull, qint64 minimo, qint64 massimo)
{
    if (v.isNull())
        return seNull;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // The limits are those of the field the caller casts to: 40000 for a 16-bit field is refused
    // here, where the cast alone would turn it into -25536. The exception takes the same way as a
    // failed query, into the catch of LeggiOpzioniArchivio.
    if (!ok || n < minimo || n > massimo)
        throw db::ErroreDb(db::ErrGenerico, QStringLiteral("Valore non numerico in DatiAzienda"));
    return n;
}

}  // namespace

void LeggiNoteFinali(const QString& sezione, NoteFinaliDocumento& note, qint16 margineSinistro, qint16 margineSuperiore)
{
    // Reads one section's notes directly from the settings store, apart from a full load; the
    // caller supplies the margins that hold when the keys are absent.
    Lettore l(DalRegistro);
    VisitaNoteFinali(l, sezione, note, margineSinistro, margineSuperiore);
}

void SalvaNoteFinali(const QString& sezione, const NoteFinaliDocumento& note)
{
    Scrittore s;
    // The shared visit takes a reference it can write to, because it also serves the load; the
    // copy keeps the caller's object const. The two zeros have no effect, since Scrittore ignores
    // defaults.
    NoteFinaliDocumento copia = note;
    VisitaNoteFinali(s, sezione, copia, 0, 0);
}

OpzioniProgrammaT OpzioniPredefinite() { return OpzioniProgrammaT(); }

namespace {

const QString SezioneControlloAccessi = QStringLiteral("Controllo accessi");

// What the firm's row says, kept for the day its file cannot be read.
void RicordaControlloAccessi(const Contesto& c, bool attivo)
{
    // ControlloAccessiDittaNonAperta compares with exactly "0", so the text for "off" must be the
    // same in both places.
    Registro::Scrivi(SezioneControlloAccessi, ChiaveControlloAccessi(c), attivo ? QStringLiteral("-1") : QStringLiteral("0"));
}

}  // namespace

QString ChiaveControlloAccessi(const Contesto& c)
{
    const QString cartella = QFileInfo(modDatabase::NomeFileDatabase(c)).absolutePath();
    // The canonical path resolves symbolic links, so a firm reached by two paths has one
    // remembered value. It is empty when the folder does not exist, and then the absolute path
    // serves as the key.
    const QString vera = QFileInfo(cartella).canonicalFilePath();
    return vera.isEmpty() ? cartella : vera;
}

void ControlloAccessiDittaNonAperta(Contesto& c)
{
    // Only "off", as the firm's own row last said it, lets this user in without login: the
    // users and the settings live in the file that cannot be read, and only a restore mends it.
    c.Opzioni.ControlloAccessi = Registro::Leggi(SezioneControlloAccessi, ChiaveControlloAccessi(c)) != QLatin1String("0");
}

// Reads in three steps, the access flag, the users and the firm's settings, and marks in `lettura`
// how far it got. Database errors do not leave this function: they end the reading, and what was
// read before them stays in the context. The result lists the users that CaricaUtenti reports as
// altered.
QStringList LeggiOpzioniArchivio(Contesto& ctx, LetturaArchivio* lettura)
{
    QStringList utentiAlterati;
    OpzioniProgrammaT& o = ctx.Opzioni;
    // Only a database that this call opened is closed again, on the normal way out as well as
    // after an error; one the caller already had open stays open.
    const bool eraAperto = modDatabase::DatabaseDitta() != nullptr;
    bool rigaImpostazioniLetta = false;
    // Takes the results when the caller passes no structure, so the steps below need no null test.
    LetturaArchivio nessuna;
    LetturaArchivio& l = lettura ? *lettura : nessuna;
    // Clears what an earlier call may have left in the caller's structure.
    l = LetturaArchivio();
    try {
        modDatabase::ApriDatabaseSenzaControlli();
        db::Connessione& c = ctx.Db();

        // An empty table is treated like a read error, since without this row nothing says whether
        // login is required.
        const auto kzer = c.Righe(QStringLiteral("SELECT RIBA_Flag FROM KZER00 LIMIT 1"));
        if (kzer.isEmpty())
            throw db::ErroreDb(db::ErrNessunRecordCorrente, QStringLiteral("KZER00 vuota"));
        o.ControlloAccessi = TestoONull(kzer.first().at(0)) == QLatin1String("S");
        // Set only once the flag is in the context: the catch below forces login as long as this
        // is false, and respects the firm's own choice after that.
        rigaImpostazioniLetta = true;
        l.riga = true;
        RicordaControlloAccessi(ctx, o.ControlloAccessi);

        // The users come before DatiAzienda, so an error in the firm's settings still leaves a
        // complete user list to log in with.
        utentiAlterati = modUtenti::CaricaUtenti(c, ctx.Utenti);
        l.utenti = true;

        const auto righe = c.Righe(QStringLiteral(
            "SELECT CodIVASpBancEsenti, ContoSpeseBancarie, ContoSpeseTrasporto, CDC, BollatiNonPreintestati, "
            "NRegistriIVA, ReverseCharge, RCRegIva, RCidConto, RCidContoCliente, RCidCliFor, RCDescrVendita, "
            "RCDescrVenditaIncasso, RCDescrSenzaIva, RCidContoIvaVendite FROM DatiAzienda LIMIT 1"));
        if (righe.isEmpty())
            throw db::ErroreDb(db::ErrNessunRecordCorrente, QStringLiteral("DatiAzienda vuota"));
        // The values are picked by position: 0 is CodIVASpBancEsenti and 14 RCidContoIvaVendite. A
        // column inserted in the middle of the SELECT shifts all the indexes after it.
        const QVariantList& r = righe.first();
        // In the reading order: a value that cannot be read leaves it and the later ones as they were.
        o.CodIVASpBancEsenti = r.at(0).isNull() ? QVariant() : r.at(0);
        o.ContoSpeseBancarie = TestoONull(r.at(1));
        o.ContoSpeseTrasporto = TestoONull(r.at(2));
        // Only exactly "S" switches a flag on; Null, an empty text or any other letter reads as
        // off.
        o.CDC = TestoONull(r.at(3)) == QLatin1String("S");
        o.BollatiNonPreintestati = TestoONull(r.at(4)) == QLatin1String("S");
        // A firm has at least its first VAT register.
        o.NRegistriIVA = qint16(Intero(r.at(5), 1, -32768, 32767));
        o.ReverseCharge = TestoONull(r.at(6)) == QLatin1String("S");
        // Not set (Null) reads as 0, so that an emptied setting never keeps an old value.
        o.RCRegIva = qint16(Intero(r.at(7), 0, -32768, 32767));
        o.RCidConto = TestoONull(r.at(8));
        o.RCidContoCliente = TestoONull(r.at(9));
        o.RCidCliFor = qint32(Intero(r.at(10), 0, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
        o.RCDescrVendita = TestoONull(r.at(11));
        o.RCDescrVenditaIncasso = TestoONull(r.at(12));
        o.RCDescrSenzaIva = TestoONull(r.at(13));
        o.RCidContoIvaVendite = TestoONull(r.at(14));
    } catch (const db::ErroreDb& e) {
        // A settings row that cannot be read must never let the program start without login
        // (unless the firm does not open at all and its row last said so to this user: see
        // ControlloAccessiDittaNonAperta).
        if (!rigaImpostazioniLetta)
            o.ControlloAccessi = true;
        // Another user's hold or lock, already waited for (and, for a lock, asked about).
        if (e.numero() == db::ErrUsoEsclusivo)
            l.occupata = modDatabase::TestoUsoEsclusivo(false);
        else if (e.comunicato() || e.numero() == db::ErrBloccato || e.numero() == db::ErrTabellaBloccata)
            l.occupata = modDatabase::TestoAttesaAnnullata();
        // The same closing as on the normal way out, needed here because this branch returns by
        // itself.
        if (!eraAperto)
            modDatabase::ChiudiDatabase();
        // When the error came after the user list was loaded, the altered users are still
        // reported.
        return utentiAlterati;
    }
    if (!eraAperto)
        modDatabase::ChiudiDatabase();
    return utentiAlterati;
}

// Collects the warnings of all the steps in the order they run. Without `conArchivio` the firm's
// part of the options stays as it is, since the key list read at the end does not contain those
// fields.
QStringList LeggiOpzioni(Contesto& c, bool conArchivio)
{
    QStringList avvisi;
    if (conArchivio)
        for (const QString& utente : LeggiOpzioniArchivio(c))
            avvisi << modUtenti::TestoUtenteAlterato(utente);
    avvisi += modFileIni::LeggiFileIni(c);
    LeggiImpostazioniUtente(c);
    return avvisi;
}

void LeggiImpostazioniUtente(Contesto& c)
{
    {
        // The block ends the batch before the formats below are set.
        Registro::Lotto lotto;
        LeggiDaSorgente(c.Opzioni, DalRegistro);
    }
    // Comes after the load, so that it is handed a context with the new options, the numbers of
    // decimals among them.
    modImporti::ImpostaFormatiImporti(c);
}

// With `salvaArchivio` the firm's access flag and its users go to the database in two separate
// units, so one can be stored without the other; the user's keys follow. The values that
// LeggiOpzioniArchivio takes from DatiAzienda are not written back here.
void SalvaOpzioni(Contesto& c, bool salvaArchivio)
{
    if (salvaArchivio) {
        SalvaControlloAccessi(c);
        // The whole list in one unit: a failure leaves the stored users as they were.
        modErroriCondivisione::EseguiScrittura(c.Db(), [&c](modErroriCondivisione::Scrittura& s) {
            modUtenti::SalvaUtenti(s, c.Utenti);
        });
    }
    Registro::Lotto lotto;  // one rewrite of the settings file for the whole set
    Scrittore s;
    Visita(s, c.Opzioni);
}

// Returns true when the firm's row holds the wanted value at the end, whether this call wrote it
// or it was there already.
bool SalvaControlloAccessi(Contesto& ctx)
{
    db::Connessione& c = ctx.Db();
    const QString sql = QStringLiteral("SELECT RIBA_Flag FROM KZER00 LIMIT 1");
    const bool voluto = ctx.Opzioni.ControlloAccessi;
    // The usual case of an unchanged flag ends here without opening a write unit, so saving other
    // options does not have to wait for other users of the firm.
    if ((TestoONull(c.Valore(sql)) == QLatin1String("S")) == voluto) {
        RicordaControlloAccessi(ctx, voluto);
        return true;
    }
    // Lives outside the unit because a unit given up by Rinuncia has to be told apart from one
    // that failed: both leave the row unwritten, but only the first is a success. Each retry sets
    // it afresh.
    bool invariato = false;
    const bool scritto = modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) {
        // Read again: a Retry starts from the first step, and another user may have set it meanwhile.
        invariato = (TestoONull(s.Valore(sql)) == QLatin1String("S")) == voluto;
        if (invariato) {
            s.Rinuncia();
            return;
        }
        // Without a WHERE it sets every row of the table, so the LIMIT 1 read finds the new value
        // whichever row it gets.
        s.Esegui(QStringLiteral("UPDATE KZER00 SET RIBA_Flag = ?"), {voluto ? QStringLiteral("S") : QStringLiteral("N")});
    });
    // The copy in the settings store follows only what the firm's row is known to say; after a
    // failed write it keeps the earlier value.
    if (scritto || invariato)
        RicordaControlloAccessi(ctx, voluto);
    return scritto || invariato;
}

void LeggiMonetaDefault(Contesto& c)
{
    // A damaged firm row: the currency in use stays as it was and the firm is not opened.
    const QString moneta = Codici::Codice(Codici::MonetaDaDb(c.Db().Valore(QStringLiteral("SELECT MonetaDefault FROM KZER00")),
                                                             QStringLiteral("di conto della ditta"),
                                                             QStringLiteral("Impossibile aprire gli archivi")));
    // Reached only with a code that passed the conversion above, so the context and the listener
    // get the same valid currency.
    c.Opzioni.MonetaDefault = moneta;
    if (AllaLetturaMonetaDefault)
        AllaLetturaMonetaDefault(moneta);
}

}  // namespace modOpzioni

OpzioniProgrammaT::OpzioniProgrammaT()
{
    // The defaults are not repeated in the type: they come from the key list, read through a
    // source that has no keys. Completa runs as well, so a new object has 0 decimals for
    // quantities and 2 for unit costs, not the -1 of the list. Fields outside the list and
    // Completa, such as those of DatiAzienda, keep what their declarations give them.
    modOpzioni::LeggiDaSorgente(*this, modOpzioni::Nessuno);
}

