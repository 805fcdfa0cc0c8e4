// The tables of the firm database and of the two side databases.
#include "core/Schema.h"
#include "core/TipiDocumento.h"

namespace Schema {

// Equals the highest number passed to Dalla below, now 5 for CodIVASpeseEsenti. A new column needs
// both: this number raised and the column wrapped in Dalla with it, otherwise an existing file is
// not recognised as older or the column passes for an original one.
int Versione() { return 5; }

namespace {

using T = Tipo;
using Colonne = QList<Colonna>;

// Table and column names must match exactly where they are repeated in indexes, relations and
// fixed rows, since these are plain strings the compiler does not check.
QString S(const char* testo) { return QString::fromUtf8(testo); }

// Fills the first three members; the others keep the defaults of Colonna: Null allowed, no default
// value, structure version 1. The other column helpers build on this one, apart from Serie.
Colonna C(const char* nome, Tipo tipo, int lunghezza = 0) { return Colonna{S(nome), tipo, lunghezza}; }

// Required (NOT NULL).
Colonna R(const char* nome, Tipo tipo, int lunghezza = 0)
{
    // Used for texts a record cannot do without, such as CliFor.nomeAbituale or
    // PianoConti.Descrizione. Key columns need no R, because Tab marks them itself.
    Colonna c = C(nome, tipo, lunghezza);
    c.richiesta = true;
    return c;
}

// With a default for new rows.
Colonna D(const char* nome, Tipo tipo, const QVariant& predefinito, int lunghezza = 0)
{
    // The default comes before the length here, unlike in C and R: D("StampatoRIBA", T::Codice,
    // S("N"), 1) is one letter with default "N".
    Colonna c = C(nome, tipo, lunghezza);
    c.predefinito = predefinito;
    return c;
}

// A column added by a later structure version: a file of an earlier one gains it when opened.
Colonna Dalla(int versione, Colonna c)
{
    // Works on its own copy and can wrap the result of C, D or F, as with Dalla(2, D("Fallimenti",
    // T::Intero, 0)). The number must not exceed Versione().
    c.versione = versione;
    return c;
}

// Code lengths shared by several tables: an account "nnn.nnn.nnn", an article code, a bank's ABI
// or CAB, a bank's first line.
constexpr int LunghezzaConto = 11;
// Shared by Magazzino.Codice and the columns that hold an article code: document rows, supplier
// links, warehouse journal and bills of materials. A single constant keeps a code accepted in one
// table from being too long for another.
constexpr int LunghezzaArticolo = 16;
// Applies to the bank codes of parties, banks, invoices and the RIBA settings in KZER00.
constexpr int LunghezzaBancario = 5;
// Covers the bank's first line in parties, document headers and BancheAppoggio, between which the
// text is of the same kind; the second line has no stated length.
constexpr int LunghezzaBanca = 60;

// "S"/"N" and the other one-letter flags and kinds.
Colonna F(const char* nome) { return C(nome, T::Codice, 1); }

// Numbered columns: Serie("Giorni", 1, 4, T::Intero) is Giorni1 .. Giorni4.
Colonne Serie(const char* prefisso, int da, int a, Tipo tipo, const char* suffisso = "")
{
    // Both bounds are included, and da greater than a gives an empty list. The suffix follows the
    // number: Serie("Fascia", 1, 8, T::Reale, "Fin") gives Fascia1Fin to Fascia8Fin. These columns
    // have no length, default or requirement.
    Colonne c;
    for (int i = da; i <= a; ++i)
        c << Colonna{S(prefisso) + QString::number(i) + S(suffisso), tipo};
    return c;
}

// Leaves nullComeVuoto false; Testata sets it afterwards for the one key that needs it.
Indice I(const char* nome, const QStringList& colonne, bool unico = false) { return Indice{S(nome), colonne, unico}; }

// Assembles a table. A table with a Contatore column passes no chiave, because that column is
// already its key; the others name their key columns here. Structure version stays 1.
Tabella Tab(const char* nome, const Colonne& colonne, const QList<Indice>& indici = {}, const QStringList& chiave = {})
{
    Tabella t;
    t.nome = S(nome);
    t.colonne = colonne;
    t.indici = indici;
    t.chiavePrimaria = chiave;
    // Key columns become NOT NULL here because SQLite, unlike other databases, accepts Null in a
    // primary key that is not an INTEGER PRIMARY KEY. The comparison is case-sensitive, so a key
    // name must be spelled as its column is: "IdDocumento" would not mark "idDocumento".
    for (Colonna& c : t.colonne)
        if (chiave.contains(c.nome)) c.richiesta = true;
    return t;
}

// Columns every header carries. Stampato is on all seven: the print command marks quotes,
// generic documents and orders printed too.
Colonne ColonneTestata(bool conImporti)
{
    // IdDocumento is an auto-number, so a header's identity does not depend on its number and
    // year. Rows and links refer to it, and a document can therefore be renumbered without
    // touching them.
    Colonne c = {
        C("IdDocumento", T::Contatore), C("Numero", T::Intero), C("Anno", T::Intero), C("Data", T::Data),
        C("IdClifor", T::Intero), F("Moneta"), F("DescrizioneEstesa"), F("PrezziUnitariIVACompresa"),
        D("TipoCalcoloImportoRighe", T::Intero, 1), C("UltimaModifica", T::DataOra), F("Stampato"),
    };
    // CreaRelazioni tests the same flag before tying idCondPag to CondPag. Moving that column out
    // of this branch, or changing the condition, requires the same change there.
    if (conImporti)
        c << C("ImportoVoci", T::Reale) << C("ImportoIVA", T::Reale) << C("ImportoTotale", T::Reale)
          << C("idCondPag", T::Intero) << C("BancaAppoggio", T::Testo, LunghezzaBanca) << C("BancaAppoggio2", T::Testo);
    return c;
}

// Besides the number key: a party's documents by date (browses, invoicing of delivery notes,
// the party's deletion check) and each link to the document a source was turned into.
Tabella Testata(TipoDocumento tipo, const Colonne& proprie)
{
    // The table name and the conImporti flag come from the document type list, so the structure
    // and the code using that list agree on them.
    const TipologiaDocumento& k = TipiDocumento::Di(tipo);
    // Delivery notes alone have the letter in their number key. The invoice header also has
    // LetteraDopoNumero, but its key is year and number.
    const bool bolle = tipo == TipoDocumento::Ddt;
    // With the letter in the key, delivery notes 15 and 15/A of one year can stand side by side,
    // while a second 15/A is refused.
    Indice anno = bolle ? I("Anno", {S("Anno"), S("Numero"), S("LetteraDopoNumero")}, true) : I("Anno", {S("Anno"), S("Numero")}, true);
    // A unique index in SQLite treats two Nulls as different, so two notes numbered 15 without a
    // letter would both be accepted. This flag makes a missing letter count as "", and the second
    // one is refused.
    anno.nullComeVuoto = bolle;
    // AnnoData: the check of numbers and dates in order finds the later documents of the year
    // without reading the whole year.
    Tabella t = Tab(k.testata, ColonneTestata(k.conImporti) + proprie,
                    {anno, I("IdClifor", {S("IdClifor"), S("Data")}), I("AnnoData", {S("Anno"), S("Data")})});
    // Tries the four link names on the finished column list, so a kind gets an index just for the
    // links it has: a quote gets four, a delivery note two (idFattura, idFattAcc), an invoice
    // none. A new link column needs its name added here to be indexed.
    for (const char* legame : {"idFattura", "idFattAcc", "idBolla", "idOrdCli"}) {
        const QString colonna = S(legame);
        // Exact, case-sensitive comparison; a link spelled differently in a header would silently
        // go without its index.
        for (const Colonna& c : t.colonne)
            if (c.nome == colonna)
                t.indici << I(legame, {colonna});
    }
    return t;
}

// The rows table of a document kind; the structure is the same for all kinds. The overload without
// arguments further down is something else, the template's fixed rows.
Tabella Righe(const char* nome)
{
    // The key is the document with the row number, so a number cannot repeat within a document. As
    // idDocumento leads the key, finding the rows of one document, also for the cascading
    // deletion, needs no further index.
    return Tab(nome,
               {C("idDocumento", T::Intero), C("NumeroRiga", T::Intero), C("Codice", T::Codice, LunghezzaArticolo), C("Descrizione", T::Testo),
                C("quantita", T::Reale), C("Prezzo", T::Reale), C("sconto", T::Reale), C("ScontoTxt", T::Testo),
                C("UM", T::Testo, 2), C("idTabIVA", T::Intero)},
               {}, {S("idDocumento"), S("NumeroRiga")});
}

// The three note lines and their print flag, for quotes, generic documents and both kinds of
// orders. Delivery notes and accompanying invoices declare their own two note columns instead.
Colonne Note3() { return {C("Note1", T::Testo), C("Note2", T::Testo), C("Note3", T::Testo), F("StampaNote")}; }

// Builds the full list; Tabelle() calls it once and keeps the result. A table added here also
// needs its relations in CreaRelazioni and, if the template must carry rows for it, an entry in
// Righe().
QList<Tabella> CreaTabelle()
{
    QList<Tabella> t;

    // 1. Application core
    t << Tab("KZER00",
             Colonne{C("idKZER00", T::Contatore), F("MonetaDefault"), F("RIBA_Flag"), C("DatiDittaRTF", T::Memo),
                     C("NomeBitmapLogo", T::Testo), C("DPIBitmapLogo", T::Intero), C("LarghezzaBitmapLogo", T::Intero),
                     C("AltezzaBimapLogo", T::Intero),
                     C("StampaBitmapTracciatoFattura", T::SiNo), C("NomeBitmapTracciatoFattura", T::Testo), C("DPIBitmapTracciatoFattura", T::Intero),
                     C("StampaBitmapTracciatoDdt", T::SiNo), C("NomeBitmapTracciatoDdt", T::Testo), C("DPIBitmapTracciatoDdt", T::Intero),
                     C("StampaBitmapTracciatoFattAcc", T::SiNo), C("NomeBitmapTracciatoFattAcc", T::Testo), C("DPIBitmapTracciatoFattAcc", T::Intero)}
                 + Serie("STCommittente", 1, 4, T::Testo) + Colonne{C("STCommittentePIva", T::Testo)}
                 + Serie("STCaricatore", 1, 4, T::Testo) + Colonne{C("STCaricatorePIva", T::Testo)}
                 + Serie("STProprietario", 1, 4, T::Testo) + Colonne{C("STProprietarioPIva", T::Testo)}
                 + Colonne{C("STLuogoCarico", T::Testo), C("STLuogoCompilazione", T::Testo), C("STDatiCompilatore", T::Testo),
                           F("STStampare"), C("RIBA_CodAzienda", T::Testo, 5), C("RIBA_ABI", T::Testo, LunghezzaBancario), C("RIBA_CAB", T::Testo, LunghezzaBancario),
                           C("RIBA_CC", T::Testo, 12), C("RIBA_RagioneSociale", T::Testo, 20)});

    // The template starts it with one row, written by Righe(), which names some of these columns;
    // renaming one here means renaming it there too. Accounts are Codice with the shared account
    // length, so they compare with PianoConti.idConto ignoring case.
    t << Tab("DatiAzienda",
             {C("idDatiAzienda", T::Contatore), C("RagioneSociale1", T::Testo), C("RagioneSociale2", T::Testo),
              C("PartitaIVA", T::Testo), C("Indirizzo", T::Testo), C("cap", T::Testo), C("Citta", T::Testo),
              C("Provincia", T::Testo), F("IVATrimestraleMensile"), C("IVAProRata", T::Reale), C("NRegistriIVA", T::Intero),
              C("NRegistroIVAProRata", T::Intero), F("BollatiNonPreintestati"), C("IntestazioneGiornale", T::Testo),
              C("IntestazioneIvaAcquisti", T::Testo), C("IntestazioneIvaVendite", T::Testo),
              C("IntestazioneCorrispettivi", T::Testo), C("ModelloFatturazione", T::Intero),
              C("ModelloNotaAccredito", T::Intero), C("CodIVASpBancEsenti", T::Intero),
              C("ContoSpeseBancarie", T::Codice, LunghezzaConto), C("ContoSpeseTrasporto", T::Codice, LunghezzaConto), F("ReverseCharge"),
              C("RCRegIva", T::Intero), C("RCidConto", T::Codice, LunghezzaConto), C("RCidCliFor", T::Intero),
              C("RCidContoCliente", T::Codice, LunghezzaConto), C("RCidContoIvaVendite", T::Codice, LunghezzaConto), C("RCDescrVendita", T::Testo),
              C("RCDescrVenditaIncasso", T::Testo), C("RCDescrSenzaIva", T::Testo), F("CDC"), C("idContoRDA", T::Codice, LunghezzaConto),
              C("ECF_CodiceFiscale", T::Testo, 16), F("ECF_PersonaFisica"), F("ECF_Sesso"), C("ECF_Cognome", T::Testo, 24),
              C("ECF_Nome", T::Testo, 20), C("ECF_DataNascita", T::Data), C("ECF_ComuneNascita", T::Testo, 40),
              C("ECF_ProvNascita", T::Testo, 2), C("ECF_Denominazione", T::Testo, 60),
              C("ECF_ComuneSedeLegale", T::Testo, 40), C("ECF_ProvSedeLegale", T::Testo, 2),
              C("ECF_CodFiscIntermediario", T::Testo, 16), C("ECF_NCAFIntermediario", T::Testo, 5),
              F("ECF_ImpegnoATrasmettere"), C("ECF_DataImpegno", T::Data), C("ECF_CodiceAttivita", T::Testo, 6),
              C("ECF_Telefono", T::Testo, 12), C("ECF_Fax", T::Testo, 12), C("ECF_EMail", T::Testo, 50),
              C("ECF_Forma", T::Codice, 2)});

    // One counter per year and document type. The type is a Codice, so two spellings differing in
    // case are the same key and cannot start a second counter.
    t << Tab("ProgrDocumenti", {C("Anno", T::Intero), C("TipoDocumento", T::Codice), C("Progressivo", T::Intero)}, {},
             {S("Anno"), S("TipoDocumento")});

    // The two closing flags start at "N", so a new year is open without the code that adds it
    // having to say so.
    t << Tab("EserciziContabili",
             {C("Anno", T::Intero), C("DataIni", T::Data), C("DataFin", T::Data), C("UltimaStampaGiornale", T::Data),
              D("ChiusoContoEconomico", T::Codice, S("N"), 1), D("ChiusoStatoPatrimoniale", T::Codice, S("N"), 1)},
             {}, {S("Anno")});

    // VAT years are kept apart from accounting years. UtilizziIVA refers to Anno, which means a
    // VAT year with uses recorded cannot be deleted or change its number. The balances are
    // Importo, whole ten-thousandths: 12.34 is stored as 123400.
    t << Tab("EserciziIVA",
             {C("Anno", T::Intero), C("DataIni", T::Data), C("DataFin", T::Data), C("UltimaStampaAcquisti", T::Data),
              C("UltimaStampaVendite", T::Data), C("UltimaStampaCorrispettivi", T::Data),
              C("UltimaStampaLiquidazioneIVA", T::Data), C("CreditoPrec", T::Importo), C("DebitoPrec", T::Importo),
              C("ArrotPrec", T::Importo)},
             {}, {S("Anno")});

    // Failed logins are counted here so that a new start of the program does not clear them.
    t << Tab("Utenti", {C("Utente", T::Codice), C("Password", T::Testo), C("Abilitazioni", T::Testo, 143), C("Checksum", T::Intero),
                        Dalla(2, D("Fallimenti", T::Intero, 0)), Dalla(2, C("UltimoFallimento", T::DataOra))},
             {}, {S("Utente")});

    // One row per datum or column of a printed form; the columns ending in 2 hold the second
    // layout set. TestataRighe is in the key because data ('T') and columns ('R') both use
    // ordinals such as 100. RigheStampaPersonalizzata fills these columns by name.
    t << Tab("StampaPersonalizzata",
             {C("TipoDocumento", T::Codice, 2), F("TestataRighe"), C("NumeroOrdine", T::Intero), C("Descrizione", T::Testo),
              C("X", T::Reale), C("Y", T::Reale), F("InUso"), F("InizioFine"), C("Lung", T::Intero), C("X2", T::Reale),
              C("Y2", T::Reale), F("InUso2"), F("InizioFine2"), C("Lung2", T::Intero), F("Numerico")},
             {}, {S("TipoDocumento"), S("TestataRighe"), S("NumeroOrdine")});

    // One row per document kind, with where its rows begin and end in each of the two sets.
    t << Tab("StampaPersonalizzata2",
             {C("TipoDocumento", T::Codice, 2), C("InizioRighe", T::Intero), C("FineRighe", T::Intero),
              C("InizioRighe2", T::Intero), C("FineRighe2", T::Intero)},
             {}, {S("TipoDocumento")});

    // 3. Master data
    t << Tab("CliFor",
             {C("idCliFor", T::Contatore), R("nomeAbituale", T::Codice), C("Tipo", T::Testo), R("RagioneSociale1", T::Testo),
              C("RagioneSociale2", T::Testo), C("PartitaIVA", T::Testo), C("CodiceFiscale", T::Testo),
              C("Indirizzo", T::Testo), C("Indirizzo2", T::Testo), C("cap", T::Testo), C("Citta", T::Testo),
              C("Provincia", T::Testo), C("E-Mail", T::Testo), C("Telefono1", T::Testo), C("Telefono2", T::Testo),
              C("Fax", T::Testo), C("BancaAppoggio", T::Testo, LunghezzaBanca), C("BancaAppoggio2", T::Testo), C("ABI", T::Testo, LunghezzaBancario),
              C("CAB", T::Testo, LunghezzaBancario), C("Note", T::Memo), F("ClienteOFornitore"), F("FasciaDiPrezzo"),
              C("idVettore1", T::Intero), C("Vettore1", T::Testo), C("Vettore2", T::Testo), C("Annullato", T::SiNo),
              C("NoteInFattura", T::SiNo), C("NoteInBolla", T::SiNo), C("NoteInPreventivo", T::SiNo),
              C("idAgente", T::Intero), C("SpeseBanca", T::Importo), C("SpeseTrasporto", T::Importo),
              C("SLRagioneSociale1", T::Testo), C("SLRagioneSociale2", T::Testo), C("SLIndirizzo", T::Testo),
              C("SLIndirizzo2", T::Testo), C("SLcap", T::Testo), C("SLCitta", T::Testo), C("SLProvincia", T::Testo),
              C("ScontoAbituale", T::Reale), C("idContoCliente", T::Codice, LunghezzaConto), C("idContoFornitore", T::Codice, LunghezzaConto),
              F("Ritenuta"), C("DNascita", T::Data), C("LNascita", T::Testo), C("PNascita", T::Testo),
              C("ResIndirizzo", T::Testo), C("ResCitta", T::Testo), C("ResProvincia", T::Testo),
              F("IgnoraInElencoCliFor"), C("LiquidazioneIVAPerCassa", T::SiNo), C("idCondPag", T::Intero),
              C("idTabIVA", T::Intero)},
             {I("nomeAbituale", {S("nomeAbituale")}, true), I("PartitaIVA", {S("PartitaIVA")})});

    // The key is no auto-number: it is the idCliFor of the party who is the agent, so an agent is
    // an existing party and a party is an agent at most once. The two series make sixteen columns,
    // Fascia1Fin to Fascia8Fin and then Fascia1Provv to Fascia8Provv, paired by their number.
    t << Tab("Agenti",
             Colonne{C("idCliFor", T::Intero), F("TipoProvvigione"), C("ProvvFissa", T::Reale)}
                 + Serie("Fascia", 1, 8, T::Reale, "Fin") + Serie("Fascia", 1, 8, T::Reale, "Provv"),
             {}, {S("idCliFor")});

    // The key is the account as text: "001.002.003" fills the 11 characters exactly. Journal rows,
    // parties and template rows refer to it by relations that do not carry a changed key, so an
    // account in use there can be neither deleted nor renumbered.
    t << Tab("PianoConti",
             {C("idConto", T::Codice, LunghezzaConto), C("Conto", T::Intero), C("SConto", T::Intero), C("SSConto", T::Intero),
              R("Descrizione", T::Testo), F("ClienteFornitore"), F("IgnoraInSituazioneContabile"), C("Tipo", T::Codice, 2),
              C("Tipo2", T::Codice, 2)},
             {}, {S("idConto")});

    // Four instalments at most, paired by number: Percentuale2, Giorni2 and FineMese2 describe the
    // second. The invoice layout likewise provides four due dates, so a fifth would need changes
    // in both places.
    t << Tab("CondPag",
             Colonne{C("idCondPag", T::Contatore), R("Descrizione", T::Testo)} + Serie("Percentuale", 1, 4, T::Reale)
                 + Serie("Giorni", 1, 4, T::Intero) + Serie("FineMese", 1, 4, T::SiNo)
                 + Colonne{C("RicevutaBancaria", T::SiNo)});

    // The code is chosen by whoever adds it, hence Intero with an explicit key rather than
    // Contatore. Document rows, parties, articles, VAT registrations and templates refer to it,
    // and a code used by one of them cannot be deleted.
    t << Tab("TabellaIVA",
             {C("idTabIVA", T::Intero), R("Descrizione", T::Testo), C("Aliquota", T::Reale), C("PercDetr", T::Intero),
              F("Esente"), F("NonImponibile"), F("EsclusoFuoriCampo"), F("NonEsposta"), F("IgnoraInElencoCliFor"),
              F("ReverseCharge"), F("EsenteNonImponibile")},
             {}, {S("idTabIVA")});

    // Parties, delivery notes and accompanying invoices refer to idRecord through idVettore1. They
    // also have carrier text columns of their own, Vettore1 and Vettore2.
    t << Tab("TabellaVettori",
             {C("idRecord", T::Contatore), C("Descrizione", T::Testo), C("Descrizione2", T::Testo),
              C("Descrizione3", T::Testo), C("Descrizione4", T::Testo), C("PartitaIVA", T::Testo),
              C("IscrizioneAlbo", T::Testo)});
    // No relation points here: parties and headers have columns for the bank's text itself, so
    // deleting a bank is not refused on their account.
    t << Tab("BancheAppoggio",
             {C("idBanca", T::Contatore), C("BancaAppoggio", T::Testo, LunghezzaBanca), C("BancaAppoggio2", T::Testo), C("ABI", T::Testo, LunghezzaBancario),
              C("CAB", T::Testo, LunghezzaBancario)});
    // Delivery notes have a Causale text and a FatturareDDT flag of their own, and no relation to
    // this table.
    t << Tab("TabellaCausaliTrasporto", {C("idRecord", T::Contatore), C("Descrizione", T::Testo), F("FatturareDDT")});
    // The code itself is the key, and journal rows store it. Deleting one that a journal row uses
    // is refused.
    t << Tab("TabellaCDC", {C("CDC", T::Codice), C("Descrizione", T::Testo)}, {}, {S("CDC")});
    // Referred to by Magazzino.idProduttore.
    t << Tab("TabellaProduttori", {C("idRecord", T::Contatore), C("Descrizione", T::Testo)});
    t << Tab("TabellaAspettoBeni", {C("idRecord", T::Contatore), C("Descrizione", T::Testo, 25)});

    // 4. General accounting
    // The books select articles by competence date (cards, balances, closings) or by article
    // date (journal book), the registrations by their own key; account cards start from the
    // rows of one account.
    t << Tab("GiornaleTestata",
             {C("idTestata", T::Contatore), C("DataArticolo", T::Data), C("DataCompetenza", T::Data),
              C("Descrizione", T::Testo), C("ContoDare", T::Codice, LunghezzaConto), C("ContoAvere", T::Codice, LunghezzaConto), C("Importo", T::Importo),
              C("ImportoEuro", T::Importo), C("idPrimanota", T::Intero), C("UltimaModifica", T::DataOra), F("Tipo"),
              C("LinkPrimanotaMovimenti", T::Intero), C("idModello", T::Intero), C("nomeUtente", T::Testo)},
             {I("DataCompetenza", {S("DataCompetenza"), S("idTestata")}), I("DataArticolo", {S("DataArticolo"), S("idTestata")}),
              I("Primanota", {S("idPrimanota"), S("Tipo"), S("LinkPrimanotaMovimenti")})});
    // Debit and credit are separate columns, each in two amounts, plain and euro. The Testata
    // index carries the account and euro columns after its sort keys so that a query can be
    // answered without visiting the table; a query needing another column loses that advantage.
    // The Conto index starts from the account and leads to the article.
    t << Tab("GiornaleRighe",
             {C("idRiga", T::Contatore), C("idTestata", T::Intero), C("NumeroRiga", T::Intero), C("idConto", T::Codice, LunghezzaConto),
              C("ImportoDare", T::Importo), C("ImportoAvere", T::Importo), C("ImportoDareEuro", T::Importo),
              C("ImportoAvereEuro", T::Importo), C("Descrizione", T::Testo), C("IdClifor", T::Intero), C("CDC", T::Codice)},
             // The rows of an article in order; with their account and euro amounts, the trial balance
             // reads a period's rows from the two indexes alone.
             {I("Testata", {S("idTestata"), S("NumeroRiga"), S("idConto"), S("ImportoDareEuro"), S("ImportoAvereEuro")}),
              I("Conto", {S("idConto"), S("idTestata")})});
    // LiquidazioneIVAPerCassa: subsystem 8 lists it among the columns it reads.
    t << Tab("PrimanotaDocumenti",
             {C("idPrimanota", T::Contatore), C("DataRegistrazione", T::Data), C("DataDocumento", T::Data),
              C("NDocumento", T::Testo), C("progrIVA", T::Intero), C("NRegistroIVA", T::Intero),
              C("EsercizioIVA", T::Intero), C("IdClifor", T::Intero), C("ImportoTotale", T::Importo),
              C("ImportoIVA", T::Importo), C("ImpNonSoggRitenuta", T::Importo), C("ComunicazioneIVA", T::Intero),
              F("NoleggioLeasing"), C("idModello", T::Intero), C("idCondPag", T::Intero), C("CreatoDa", T::Codice, 2),
              F("TipoIVA"), F("Scadenze"), F("NotaAccredito"), F("NotaAccreditoAnniPrecedenti"), C("Saldato", T::Codice, 2),
              C("IdDocumento", T::Intero), C("UltimaModifica", T::DataOra), C("LiquidazioneIVAPerCassa", T::SiNo)},
             // Two registrations never share a progressive in one register of a VAT year.
             {I("ProgrIVA", {S("EsercizioIVA"), S("TipoIVA"), S("NRegistroIVA"), S("progrIVA")}, true),
              // The registrations browse, newest first, of the year or of one party.
              I("DataRegistrazione", {S("DataRegistrazione"), S("idPrimanota")}),
              I("CliFor", {S("IdClifor"), S("DataRegistrazione"), S("idPrimanota")}),
              // A document's registration: its figures are read in the currency of that year.
              I("Documento", {S("IdDocumento"), S("CreatoDa"), S("idPrimanota")})});
    // Due dates and payments of a registration, deleted with it by the cascade. The index returns
    // one registration's movements in due-date order. StampatoRIBA defaults to "N", so a new
    // movement counts as not yet printed.
    t << Tab("PrimanotaMovimenti",
             {C("idMovimento", T::Contatore), C("idPrimanota", T::Intero), C("DataScadenza", T::Data),
              C("Importo", T::Importo), C("DataMovimento", T::Data), C("LinkGiornaleTestata", T::Intero),
              D("StampatoRIBA", T::Codice, S("N"), 1)},
             {I("Primanota", {S("idPrimanota"), S("DataScadenza")})});
    // VAT rows of a registration, read back in nOrdine through the index. They are deleted with
    // the registration, while their VAT code is protected from deletion as long as a row uses it.
    t << Tab("PrimanotaIVA",
             {C("idRegistrazione", T::Contatore), C("idPrimanota", T::Intero), C("nOrdine", T::Intero),
              C("idTabIVA", T::Intero), C("Imponibile", T::Importo), C("ImportoIVA", T::Importo),
              C("NRegistroIVA", T::Intero)},
             {I("Primanota", {S("idPrimanota"), S("nOrdine")})});
    // Descrizione is a Codice, so the unique index ignores case: "Acquisto merce" and "ACQUISTO
    // MERCE" cannot both exist. Registrations and journal articles refer to a template, which then
    // cannot be deleted.
    t << Tab("ModelliTestata",
             {C("idModello", T::Contatore), C("Descrizione", T::Codice), F("TipoIVA"), F("TipoIVARiferimento"),
              C("idTabIVA", T::Intero), F("Scadenze"), F("NotaAccredito"), C("UltimaModifica", T::DataOra)},
             {I("Descrizione", {S("Descrizione")}, true)});
    // Rows of a template, in NumeroRiga order through the index and deleted with their template.
    // They hold accounts, and an account used by a template is kept from deletion as one used in
    // the journal is.
    t << Tab("ModelliRighe",
             {C("idRiga", T::Contatore), C("idModello", T::Intero), C("NumeroRiga", T::Intero), C("idConto", T::Codice, LunghezzaConto),
              C("Tipo", T::Codice, 3), F("DareAvere")},
             {I("Modello", {S("idModello"), S("NumeroRiga")})});

    // 5. Warehouse
    t << Tab("Magazzino",
             Colonne{C("Codice", T::Codice, LunghezzaArticolo), C("Famiglia", T::Codice, 5), C("UM", T::Testo, 2),
                     C("Descrizione", T::Testo, 40), C("Barcode", T::Codice, LunghezzaArticolo), C("Collocazione", T::Testo, 6),
                     C("PrezzoListino", T::Reale), C("PrezzoNetto", T::Reale), C("idTabIVA", T::Intero),
                     C("idProduttore", T::Intero), D("Giacenza", T::Reale, 0), C("ScortaMinima", T::Reale),
                     C("QRiordino", T::Reale), C("Qconfezione", T::Reale), D("QImpegnata", T::Reale, 0),
                     C("Note", T::Memo), C("Note2Descr", T::SiNo)}
                 + Serie("Ricar", 1, 4, T::Reale)
                 + Colonne{C("provvigione", T::Reale), C("UltimaModifica", T::DataOra), C("PMP", T::Reale)},
             {I("Barcode", {S("Barcode")}, true), I("Famiglia", {S("Famiglia"), S("Codice")}),
              // The browse's description search, in its order: each page seeks where the one
              // before it ended.
              I("Descrizione", {S("Descrizione"), S("Codice")})},
             {S("Codice")});
    // Two unique keys with different purposes: an article is linked to a supplier once, and a
    // supplier's own product code belongs to one article. Links with a Null CodPForn do not
    // collide in the second, as Nulls differ in a unique index; an empty text would collide, so a
    // missing code must be stored as Null.
    t << Tab("LinkMagazzinoFornitori",
             {C("idMagazzinoFornitori", T::Contatore), C("CodiceArticolo", T::Codice, LunghezzaArticolo), C("IdClifor", T::Intero),
              F("Preferenziale"), C("Sc1", T::Reale), C("Sc2", T::Reale), C("Sc3", T::Reale), C("PrezzoNetto", T::Reale),
              C("CodPForn", T::Codice), C("UltimoCarico", T::Data)},
             {I("CodiceArticolo", {S("CodiceArticolo"), S("IdClifor")}, true), I("CodPForn", {S("IdClifor"), S("CodPForn")}, true)});
    // The two indexes mirror each other: one serves a period across articles, the other a single
    // article's movements in date order. Codice has no relation to Magazzino, so unlike supplier
    // links these rows do not follow a deleted or renamed article by themselves.
    t << Tab("GiornaleMagazzino",
             {C("idGiornaleMagazzino", T::Contatore), C("Codice", T::Codice, LunghezzaArticolo), C("quantita", T::Reale),
              C("DataMovimento", T::Data), C("DataRegistrazione", T::Data), C("idCausale", T::Intero),
              C("NDocumento", T::Testo, 10), C("DataDocumento", T::Data), C("IdClifor", T::Intero),
              C("PrezzoNetto", T::Reale)},
             {I("DataMovimento", {S("DataMovimento"), S("Codice")}), I("Codice", {S("Codice"), S("DataMovimento")})});
    // The numbers are fixed by the template, which writes causes 1 to 8 in Righe(), hence a plain
    // integer key instead of an auto-number.
    t << Tab("CausMovMag", {C("idCausale", T::Intero), C("Descrizione", T::Testo), F("CaricoScarico")}, {}, {S("idCausale")});
    // Each row says how much of CodFiglio goes into CodPadre. Both are article codes, and each has
    // its index because the table is searched both ways: the components of an article, and the
    // articles a component is used in. The relations on Magazzino need both searches when an
    // article is deleted or renamed.
    t << Tab("DistinteMagazzino",
             {C("idDistinte", T::Contatore), C("CodPadre", T::Codice, LunghezzaArticolo), C("CodFiglio", T::Codice, LunghezzaArticolo), C("quantita", T::Reale),
              C("Sequenza", T::Testo, 5)},
             {I("CodPadre", {S("CodPadre")}), I("CodFiglio", {S("CodFiglio")})});

    // 6. Document entry. TestataDocGen1.idBolla: the shared header reader fills it for generic
    // documents too.
    const Colonne consegna = {C("ConsegnaPrevista", T::Testo), C("ValiditaOfferta", T::Testo)};
    // idFattAcc: the accompanying invoice that billed a quote, order or generic document.
    const Colonna fattAcc = Dalla(3, C("idFattAcc", T::Intero));
    // Columns of later versions stand last. SQLite's ADD COLUMN appends at the end, and Testata
    // puts these columns after the common ones, so a new file and an updated one have the same
    // column order.
    t << Testata(TipoDocumento::Preventivo, consegna + Note3() + Colonne{C("idFattura", T::Intero), C("idBolla", T::Intero), C("idOrdCli", T::Intero), fattAcc});
    // Scaricato is specific to this kind. With idFattura, idBolla and idFattAcc present, Testata
    // adds three link indexes.
    t << Testata(TipoDocumento::DocGenerico, consegna + Note3() + Colonne{C("idFattura", T::Intero), F("Scaricato"), C("idBolla", T::Intero), fattAcc});
    // An order links to an invoice, a delivery note or an accompanying invoice, three link indexes
    // in all. It has no idOrdCli, the link by which a quote points to the order made from it.
    t << Testata(TipoDocumento::OrdineCliente, consegna + Note3()
                     + Colonne{F("Evaso"), C("DataEvasione", T::Data), C("idFattura", T::Intero), C("idBolla", T::Intero),
                               F("IgnoraBolleFatture"), F("Impegnato"), fattAcc});
    // The one kind with carrier lines among the offer-like documents, in place of expected
    // delivery and validity; its print layout makes the same exchange. It has no link columns and
    // so gets just the three indexes common to the headers.
    t << Testata(TipoDocumento::OrdineFornitore, Colonne{C("Vettore1", T::Testo), C("Vettore2", T::Testo)} + Note3() + Colonne{F("Caricato")});
    // idFattAcc is declared directly here and not through fattAcc, because in this table it
    // belongs to version 1; wrapping it in Dalla would date it wrongly. The DDT_ columns hold a
    // destination address in the document itself, beside the link idDestinazione to a party.
    t << Testata(TipoDocumento::Ddt, {C("LetteraDopoNumero", T::Codice, 2), F("FatturareDDT"), C("idDestinazione", T::Intero),
                  C("Causale", T::Testo), C("Peso", T::Reale), C("NColli", T::Intero), C("AspBeni", T::Testo),
                  C("DataPart", T::Data), C("OraPart", T::Testo), C("idVettore1", T::Intero), C("Vettore1", T::Testo),
                  C("Vettore2", T::Testo), F("ACura"), C("Porto", T::Testo), C("Note1", T::Testo), C("Note2", T::Testo),
                  C("UMPeso", T::Testo), F("DestinazioneInBolla"), C("DDT_RagioneSociale1", T::Testo),
                  C("DDT_RagioneSociale2", T::Testo), C("DDT_Indirizzo", T::Testo), C("DDT_Indirizzo2", T::Testo),
                  C("DDT_cap", T::Testo), C("DDT_Citta", T::Testo), C("DDT_Provincia", T::Testo), F("StampaPrezzi"),
                  C("idFattura", T::Intero), C("idFattAcc", T::Intero)});
    // SpeseBancaEsenti: "S" when the document's VAT summary left its bank charges out as exempt,
    // "N" when not, Null for a document stored before the flag was kept with it.
    const Colonna speseEsenti = Dalla(4, F("SpeseBancaEsenti"));
    // CodIVASpeseEsenti: the firm's exempt VAT code the exempt bank charges went onto, 0 for none
    // (or not exempt), Null for a document stored before the code was kept with it.
    const Colonna codiceEsenti = Dalla(5, C("CodIVASpeseEsenti", T::Intero));
    // The amounts of headers are Reale, unlike the Importo of the accounting tables, so figures
    // passed between the two need converting. speseEsenti (version 4) comes before codiceEsenti
    // (version 5), the order in which an updated file gains them.
    t << Testata(TipoDocumento::Fattura, {F("TipoDocumento"), C("LetteraDopoNumero", T::Codice, 2), F("UsaRitenutaAcconto"),
                  C("SpeseTrasporto", T::Reale), C("SpeseBanca", T::Reale), C("SpeseBolli", T::Reale),
                  C("PercRitAcconto", T::Reale), C("ImportoRitAcc", T::Reale), C("ScontoAbituale", T::Reale),
                  C("idAgente", T::Intero), C("ABI", T::Testo, LunghezzaBancario), C("CAB", T::Testo, LunghezzaBancario), F("GestirePrezziTotali"),
                  C("LiquidazioneIVAPerCassa", T::SiNo), speseEsenti, codiceEsenti});
    // Has the invoice's charges and withholding together with the delivery note's transport data.
    // It lacks the letter after the number, the agent, and the ABI and CAB columns of the plain
    // invoice. The two version columns again close the list.
    t << Testata(TipoDocumento::FatturaAcc, {C("SpeseTrasporto", T::Reale), C("SpeseBanca", T::Reale), C("SpeseBolli", T::Reale),
                  C("PercRitAcconto", T::Reale), C("ImportoRitAcc", T::Reale), C("ScontoAbituale", T::Reale),
                  C("idDestinazione", T::Intero), C("Causale", T::Testo), C("Peso", T::Reale), C("NColli", T::Intero),
                  C("AspBeni", T::Testo), C("DataPart", T::Data), C("OraPart", T::Testo), C("idVettore1", T::Intero),
                  C("Vettore1", T::Testo), C("Vettore2", T::Testo), F("ACura"), C("Porto", T::Testo), C("Note1", T::Testo),
                  C("Note2", T::Testo), speseEsenti, codiceEsenti});
    // One rows table per document type, named by the type list. The headers above are written out
    // one by one, so a new type gets its rows table by itself but needs its Testata added by hand.
    for (const TipologiaDocumento& k : TipiDocumento::Elenco())
        t << Righe(k.righe);

    // 8. VAT
    t << Tab("UtilizziIVA",
             {C("idRiga", T::Contatore), C("Anno", T::Intero), C("Data", T::Data), C("Importo", T::Importo),
              C("Descrizione", T::Testo)});
    // The list goes out as built; Tabelle() is what keeps it.
    return t;
}

// Without the last two arguments a relation refuses deletion and does not carry a changed key,
// which is what most calls below rely on.
Relazione Rel(const char* tabella, const char* colonna, const char* riferita, const char* colonnaRiferita,
              AllaCancellazione azione = AllaCancellazione::Rifiuta, bool aggiorna = false)
{
    return Relazione{S(tabella), S(colonna), S(riferita), S(colonnaRiferita), azione, aggiorna};
}

// Lists the relations between the firm's tables, each either refusing or cascading; Annulla is not
// used. Cascades chain: deleting a PrimanotaDocumenti row removes its GiornaleTestata articles,
// and these remove their GiornaleRighe. A column described as a link in CreaTabelle is not
// enforced until it is listed here.
QList<Relazione> CreaRelazioni()
{
    using A = AllaCancellazione;
    QList<Relazione> r;

    // Rows go with their header; each header's payment terms and party are refused deletion.
    for (const TipologiaDocumento& k : TipiDocumento::Elenco()) {
        // The column is idDocumento in the rows and IdDocumento in the header; each side is
        // spelled as its own table declares it.
        r << Rel(k.righe, "idDocumento", k.testata, "IdDocumento", A::Cascata);
        // Keeps a VAT code from being deleted while a row of this kind uses it.
        r << Rel(k.righe, "idTabIVA", "TabellaIVA", "idTabIVA");
        r << Rel(k.testata, "IdClifor", "CliFor", "idCliFor");
        // The column idCondPag exists just in headers with amounts, as ColonneTestata decides by
        // the same flag; without this test the relation would name a missing column.
        if (k.conImporti) r << Rel(k.testata, "idCondPag", "CondPag", "idCondPag");
    }
    // These links exist in some headers alone, so they stay outside the loop. The table names are
    // literals here, whereas the tables take theirs from the type list, so a header renamed there
    // must be renamed here too. An invoice's agent refers to Agenti and not to CliFor: being a
    // party is not enough, it must be an agent.
    r << Rel("TestataBolle", "idDestinazione", "CliFor", "idCliFor") << Rel("TestataFattAcc", "idDestinazione", "CliFor", "idCliFor")
      << Rel("TestataBolle", "idVettore1", "TabellaVettori", "idRecord")
      << Rel("TestataFattAcc", "idVettore1", "TabellaVettori", "idRecord")
      << Rel("TestataFatture", "idAgente", "Agenti", "idCliFor");

    // Master data
    r << Rel("Agenti", "idCliFor", "CliFor", "idCliFor") << Rel("CliFor", "idAgente", "Agenti", "idCliFor")
      << Rel("CliFor", "idCondPag", "CondPag", "idCondPag") << Rel("CliFor", "idTabIVA", "TabellaIVA", "idTabIVA")
      << Rel("CliFor", "idVettore1", "TabellaVettori", "idRecord")
      << Rel("CliFor", "idContoCliente", "PianoConti", "idConto") << Rel("CliFor", "idContoFornitore", "PianoConti", "idConto");

    // General accounting: a registration takes its VAT rows, due dates and journal articles
    // with it, an article its rows, a template its rows.
    r << Rel("GiornaleRighe", "idTestata", "GiornaleTestata", "idTestata", A::Cascata)
      << Rel("GiornaleRighe", "idConto", "PianoConti", "idConto") << Rel("GiornaleRighe", "IdClifor", "CliFor", "idCliFor")
      << Rel("GiornaleRighe", "CDC", "TabellaCDC", "CDC")
      << Rel("GiornaleTestata", "idPrimanota", "PrimanotaDocumenti", "idPrimanota", A::Cascata)
      << Rel("GiornaleTestata", "idModello", "ModelliTestata", "idModello")
      << Rel("PrimanotaIVA", "idPrimanota", "PrimanotaDocumenti", "idPrimanota", A::Cascata)
      << Rel("PrimanotaIVA", "idTabIVA", "TabellaIVA", "idTabIVA")
      << Rel("PrimanotaMovimenti", "idPrimanota", "PrimanotaDocumenti", "idPrimanota", A::Cascata)
      << Rel("PrimanotaDocumenti", "IdClifor", "CliFor", "idCliFor")
      << Rel("PrimanotaDocumenti", "idCondPag", "CondPag", "idCondPag")
      << Rel("PrimanotaDocumenti", "idModello", "ModelliTestata", "idModello")
      << Rel("ModelliRighe", "idModello", "ModelliTestata", "idModello", A::Cascata)
      << Rel("ModelliRighe", "idConto", "PianoConti", "idConto") << Rel("ModelliTestata", "idTabIVA", "TabellaIVA", "idTabIVA");

    // Warehouse: supplier links follow their article (deleted and renamed with it); an article
    // used in a bill of materials stays, and a renamed one is renamed there too.
    r << Rel("Magazzino", "idTabIVA", "TabellaIVA", "idTabIVA") << Rel("Magazzino", "idProduttore", "TabellaProduttori", "idRecord")
      << Rel("LinkMagazzinoFornitori", "CodiceArticolo", "Magazzino", "Codice", A::Cascata, true)
      << Rel("LinkMagazzinoFornitori", "IdClifor", "CliFor", "idCliFor")
      << Rel("GiornaleMagazzino", "IdClifor", "CliFor", "idCliFor")
      << Rel("DistinteMagazzino", "CodPadre", "Magazzino", "Codice", A::Rifiuta, true)
      << Rel("DistinteMagazzino", "CodFiglio", "Magazzino", "Codice", A::Rifiuta, true);

    // VAT years with F24 uses
    r << Rel("UtilizziIVA", "Anno", "EserciziIVA", "Anno");
    return r;
}

}  // namespace

// The list is built at the first call, not at program start, so it does not depend on the type
// list of another source file being initialised before it.
const QList<Tabella>& Tabelle()
{
    // A function's static is initialised once, even with several threads calling. The returned
    // reference stays valid until the program ends, so callers may keep pointers into the list.
    static const QList<Tabella> tabelle = CreaTabelle();
    return tabelle;
}

// Built once at first use, like Tabelle().
const QList<Relazione>& Relazioni()
{
    static const QList<Relazione> relazioni = CreaRelazioni();
    return relazioni;
}

// The starting rows of the template. Columns not named here are left to the database's defaults,
// and the values of each row follow the order of its column list, so the two must have the same
// length.
const QList<RigheFisse>& Righe()
{
    // The lambda is called on the spot, which lets the static be filled step by step and still be
    // initialised once.
    static const QList<RigheFisse> righe = [] {
        QList<RigheFisse> r;
        // One settings row of nine values. AltezzaBimapLogo is spelled as the table declares it;
        // correcting it in one place alone would break the insertion.
        r << RigheFisse{S("KZER00"),
                        {S("MonetaDefault"), S("RIBA_Flag"), S("DPIBitmapLogo"), S("LarghezzaBitmapLogo"),
                         S("AltezzaBimapLogo"), S("DPIBitmapTracciatoFattura"), S("DPIBitmapTracciatoDdt"),
                         S("DPIBitmapTracciatoFattAcc"), S("STStampare")},
                        {{S("E"), S("N"), 0, 0, 0, 0, 0, 0, S("M")}}};
        // A single row with the firm's starting values, such as one VAT register and the flags
        // ReverseCharge and CDC at "N". The firm's name and addresses are left unset.
        r << RigheFisse{S("DatiAzienda"),
                        {S("IVATrimestraleMensile"), S("IVAProRata"), S("NRegistriIVA"), S("NRegistroIVAProRata"),
                         S("BollatiNonPreintestati"), S("ReverseCharge"), S("RCRegIva"), S("CDC")},
                        {{S("M"), 0, 1, 0, S("N"), S("N"), 0, S("N")}}};
        // Cause 1 is the one load ("C"); 2 to 8 are unloads ("S"). GiornaleMagazzino stores these
        // numbers in idCausale, so renumbering them would change the meaning of movements already
        // recorded.
        r << RigheFisse{S("CausMovMag"),
                        {S("idCausale"), S("Descrizione"), S("CaricoScarico")},
                        {{1, S("Carico magazzino"), S("C")},
                         {2, S("Scarico magazzino"), S("S")},
                         {3, S("Documento di trasporto"), S("S")},
                         {4, S("Fatture accompagnatorie (elenco)"), S("S")},
                         {5, S("Componente distinta base"), S("S")},
                         {6, S("Fattura"), S("S")},
                         {7, S("Vendita al dettaglio"), S("S")},
                         {8, S("Documento generico"), S("S")}}};
        // Both lists come from the same document kinds, so each kind with layout rows also has its
        // band.
        r << RigheStampaPersonalizzata() << RigheStampaPersonalizzata2();
        return r;
    }();
    return righe;
}

// Utenti.mdb: which Windows users (and groups) may open which firms.
const QList<Tabella>& TabelleUtenti()
{
    // These tables have neither key nor index, so repeated rows are accepted and readers must cope
    // with them. User, group and firm are Codice and match ignoring case: a user reaches firms
    // through UtentiGruppi and then GruppiAziende. This Utenti is not the firm database's table of
    // the same name.
    static const QList<Tabella> tabelle = {
        Tab("Utenti", {C("Utente", T::Codice), C("AccessoTotale", T::SiNo)}),
        Tab("UtentiGruppi", {C("Utente", T::Codice), C("Gruppo", T::Codice)}),
        Tab("GruppiAziende", {C("Gruppo", T::Codice), C("Azienda", T::Codice)}),
    };
    return tabelle;
}

// Movim.mdb: barcode unloading lists written by the terminal program.
const QList<Tabella>& TabelleMovim()
{
    // Rows belong to a list by idLista, but no key or relation enforces it, since Relazioni()
    // covers the firm database alone. A reader may therefore meet rows without a header or
    // repeated row numbers.
    static const QList<Tabella> tabelle = {
        Tab("TestataListe", {C("idLista", T::Intero), C("Data", T::DataOra), C("Descrizione", T::Testo)}),
        Tab("RigheListe", {C("idLista", T::Intero), C("NumeroRiga", T::Intero), C("Barcode", T::Codice), C("quantita", T::Reale)}),
    };
    return tabelle;
}

}  // namespace Schema
