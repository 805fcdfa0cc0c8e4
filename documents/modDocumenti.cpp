/*
 * Reads, checks, numbers, saves, deletes and converts the seven kinds of document, whose header
 * tables share many columns but not all. Lists of columns, filtered by the schema, tie one record
 * type to each kind's table. A save runs Valida, then Scrivi inside a unit of work, then Applica,
 * which takes the stored key, number and stamp back into the record. Between reading and saving
 * the record keeps the stamp, the links and the VAT data it was computed with, and Scrivi uses
 * them to notice or preserve what other users changed meanwhile.
 */
#include "documents/modDocumenti.h"

#include "core/CampiRecord.h"
#include "core/Contesto.h"
#include "core/RifiutoOperazione.h"
#include "core/Schema.h"
#include "core/modDate.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "masterdata/CodiceIva.h"
#include "platform/Database.h"
#include "warehouse/modMagazzino.h"

namespace modDocumenti {

namespace {

QString Testata(TipoDocumento t) { return documenti::TabellaTestata(t); }

// Asked before a column is named in the SQL or bound, so that one list of fields can serve tables
// with different columns.
bool HaColonna(TipoDocumento t, const QString& colonna) { return Schema::TrovaColonna(Testata(t), colonna) != nullptr; }
bool HaColonna(TipoDocumento t, const char* colonna) { return HaColonna(t, QString::fromLatin1(colonna)); }

// An invalid date is stored as Null. The ISO form matters beyond display: the comparisons in
// NumeroDataCoerenti work on the text, which sorts by date only when written year, month, day.
QVariant DataDb(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QString SiNo(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

// The words "per questo preventivo", ... of the missing-rows message.
QString PerQuesto(TipoDocumento t)
{
    switch (t) {
    case TipoDocumento::Preventivo: return QStringLiteral("per questo preventivo");
    case TipoDocumento::DocGenerico: return QStringLiteral("per questo documento");
    case TipoDocumento::OrdineCliente:
    case TipoDocumento::OrdineFornitore: return QStringLiteral("per questo ordine");
    case TipoDocumento::Ddt: return QStringLiteral("per questo documento di trasporto");
    case TipoDocumento::Fattura:
    case TipoDocumento::FatturaAcc: return QStringLiteral("per questa fattura");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // with that warning enabled points out a kind added without its words.
    return {};
}

// How a kind's checks word a change of year, a missing party and numbers out of order.
struct Parole {
    // Used when a stored document is given a date of another year, which Valida refuses.
    QString annoCambiato;
    QString parteMancante;
    // Put as a question and not as a refusal: the user may confirm and go on.
    QString conflitto;
};

// The texts are static, so the reference stays good after the call. The order of the definitions
// counts, since the customer order takes two texts from the common set and one from the shared
// order text. Quotes, generic documents and both invoice kinds use the common set.
const Parole& ParoleDi(TipoDocumento t)
{
    static const Parole comuni{QStringLiteral("Impossibile variare la data al di fuori dell'anno originario"),
                               QStringLiteral("Cliente mancante"),
                               QStringLiteral("Il numero e la data sono in conflitto tra loro. Sei sicuro di voler proseguire?")};
    static const QString ordine =
        QStringLiteral("Il numero e la data di questo ordine sono in conflitto tra loro. Sei sicuro di voler proseguire?");
    static const Parole bolla{QStringLiteral("Impossibile variare la data D.d.T. al di fuori dell'anno originario"),
                              QStringLiteral("Destinatario mancante"),
                              QStringLiteral("Il numero e la data di questo d.d.t. sono in conflitto tra loro. Sei sicuro di voler "
                                             "proseguire?")};
    static const Parole ordineCliente{comuni.annoCambiato, comuni.parteMancante, ordine};
    static const Parole ordineFornitore{QStringLiteral("Impossibile variare la data ordine al di fuori dell'anno originario"),
                                        QStringLiteral("Fornitore mancante"), ordine};
    switch (t) {
    case TipoDocumento::Ddt: return bolla;
    case TipoDocumento::OrdineCliente: return ordineCliente;
    case TipoDocumento::OrdineFornitore: return ordineFornitore;
    default: return comuni;
    }
}

// Keeps a missing value apart from 0: no value goes to the database as Null, a 0 goes as 0.
QVariant Nullabile(const std::optional<qint32>& v) { return v ? QVariant(*v) : QVariant(); }
std::optional<qint32> DaNullabile(const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt()); }

// A text stored as the member holds it and read back as the column gives it.
template <class R>
campi::Voce<R> TestoTale(campi::NomeColonna colonna, QString R::*m)
{
    // The member pointer is captured by value, so the entry works on whatever record it is later
    // given.
    return campi::Con<R>(std::move(colonna), m, [m](const R& r) { return QVariant(r.*m); },
                         [m](R& r, const QVariant& v) { r.*m = v.toString(); });
}

// The entries of a group's field table, reached through the document's member of the group.
template <class G>
void Gruppo(QList<campi::Voce<Documento>>& voci, const campi::Tabella<G>& tabella, G Documento::*gruppo)
{
    // Wraps each entry of the group's table in one that first steps from the document to its group
    // and then calls the original conversion. Entry and group pointer are captured by copy because
    // the new entries outlive the loop.
    for (const campi::Voce<G>& v : tabella.Voci())
        voci.append({v.colonna, [v, gruppo](const Documento& d) { return v.membro(d.*gruppo); },
                     [v, gruppo](const Documento& d) { return v.perDb(d.*gruppo); },
                     [v, gruppo](Documento& d, const QVariant& valore) { v.daDb(d.*gruppo, valore); }});
}

// The amounts and the invoice family's columns: read and written with every save, where the
// kind's table has the column.
const QList<campi::Voce<Documento>>& ColonneTipizzate()
{
    // Built once, at first use. The column names are those of the invoice table, but the list is
    // used for the other kinds too, so whoever writes SQL from it has to filter it with HaColonna
    // first, as Scrivi does.
    static const QList<campi::Voce<Documento>> colonne = [] {
        QList<campi::Voce<Documento>> v;
        Gruppo(v, ImportiTestata::Campi(), &Documento::Importi);
        Gruppo(v, DatiFattura::Campi(), &Documento::Fattura);
        return v;
    }();
    return colonne;
}

// Each type of member as its column stores it: Null for none, "S"/"N" flags, ISO dates. A
// text keeps Null apart from empty, as the windows and the copies from other documents bind it.
QVariant PerDb(const QString& v) { return v.isNull() ? QVariant() : QVariant(v); }
// The overload is picked by the member's C++ type. Changing the type of a member in Documento
// therefore also changes the form in which its column is written and read.
QVariant PerDb(bool v) { return campi::SNPerDb(v); }
QVariant PerDb(const std::optional<bool>& v) { return v ? campi::SNPerDb(*v) : QVariant(); }
QVariant PerDb(const std::optional<qint32>& v) { return campi::IdPerDb(v); }
QVariant PerDb(qint32 v) { return v; }
QVariant PerDb(double v) { return v; }
QVariant PerDb(const QDate& v) { return campi::DataPerDb(v); }

// A flag bound as a bool (a copy in bulk) keeps it.
bool Flag(const QVariant& v) { return v.typeId() == QMetaType::Bool ? v.toBool() : campi::SNDaDb(v); }
// Counterparts of PerDb, with the member as the output argument. Both sets need an overload for
// each type a listed member has, otherwise Propria does not compile.
void DaDb(const QVariant& v, QString& m) { m = campi::TestoDaDb(v); }
void DaDb(const QVariant& v, bool& m) { m = Flag(v); }
// Null stays "no value" and is not turned into false, so a flag that was never set can be written
// back as Null.
void DaDb(const QVariant& v, std::optional<bool>& m) { m = v.isNull() ? std::nullopt : std::optional<bool>(Flag(v)); }
void DaDb(const QVariant& v, std::optional<qint32>& m) { m = campi::IdDaDb(v); }
void DaDb(const QVariant& v, qint32& m) { m = campi::InteroDaDb(v); }
void DaDb(const QVariant& v, double& m) { m = campi::RealeDaDb(v); }
void DaDb(const QVariant& v, QDate& m) { m = campi::DataDaDb(v); }

// The kinds' own columns: one entry of the field table each, bound to its member (in the
// group the kinds share) with the member's conversion, used where the kind's table has the
// column. State columns (links, progress) are written only when the record changed them; the
// others with every save.
struct ColonnaPropria {
    campi::Voce<Documento> voce;
    // When true, Scrivi leaves the column out of the save if its value is still the one the record
    // was read with.
    bool stato;
    // Points to the string literal given in the list, which lives as long as the program. It
    // serves the schema lookup and the comparisons by name.
    const char* nome;
};

template <class Accesso>
ColonnaPropria Propria(const char* nome, Accesso membro, bool stato = false)
{
    // The accessors are generic lambdas on auto&, so one of them gives a const reference when the
    // column is written and a mutable one when it is read. They have to return a reference: a
    // returned copy would lose what DaDb stores.
    campi::Voce<Documento> v{QString::fromLatin1(nome), [membro](const Documento& d) -> const void* { return &membro(d); },
                             [membro](const Documento& d) { return PerDb(membro(d)); },
                             [membro](Documento& d, const QVariant& valore) { DaDb(valore, membro(d)); }};
    return {std::move(v), stato, nome};
}

template <class Accesso>
ColonnaPropria Stato(const char* nome, Accesso membro)
{
    // A column marked this way must have its member in the document's Stato group. Scrivi compares
    // it with a record in which only that group is filled in, so a member of another group would
    // be compared with its default value.
    return Propria(nome, membro, true);
}

const QList<ColonnaPropria>& ColonneProprie()
{
    // A new column needs one entry here and its place in the schema of the tables that have it;
    // reading, saving, AltriCampi and Converti then pick it up. ProprieDi keeps pointers to these
    // entries, so the list must not change once built. Evaso and DataEvasione are plain entries
    // and go out with every save, unlike the Stato entries at the end.
    static const QList<ColonnaPropria> colonne = {
        Propria("Note1", [](auto& d) -> auto& { return d.Note.Note1; }),
        Propria("Note2", [](auto& d) -> auto& { return d.Note.Note2; }),
        Propria("Note3", [](auto& d) -> auto& { return d.Note.Note3; }),
        Propria("StampaNote", [](auto& d) -> auto& { return d.Note.StampaNote; }),
        Propria("ConsegnaPrevista", [](auto& d) -> auto& { return d.Offerta.ConsegnaPrevista; }),
        Propria("ValiditaOfferta", [](auto& d) -> auto& { return d.Offerta.ValiditaOfferta; }),
        Propria("idDestinazione", [](auto& d) -> auto& { return d.Trasporto.idDestinazione; }),
        Propria("Causale", [](auto& d) -> auto& { return d.Trasporto.Causale; }),
        Propria("Peso", [](auto& d) -> auto& { return d.Trasporto.Peso; }),
        Propria("NColli", [](auto& d) -> auto& { return d.Trasporto.NColli; }),
        Propria("AspBeni", [](auto& d) -> auto& { return d.Trasporto.AspBeni; }),
        Propria("DataPart", [](auto& d) -> auto& { return d.Trasporto.DataPart; }),
        Propria("OraPart", [](auto& d) -> auto& { return d.Trasporto.OraPart; }),
        Propria("idVettore1", [](auto& d) -> auto& { return d.Trasporto.idVettore1; }),
        Propria("Vettore1", [](auto& d) -> auto& { return d.Trasporto.Vettore1; }),
        Propria("Vettore2", [](auto& d) -> auto& { return d.Trasporto.Vettore2; }),
        Propria("ACura", [](auto& d) -> auto& { return d.Trasporto.ACura; }),
        Propria("Porto", [](auto& d) -> auto& { return d.Trasporto.Porto; }),
        Propria("FatturareDDT", [](auto& d) -> auto& { return d.Bolla.FatturareDDT; }),
        Propria("UMPeso", [](auto& d) -> auto& { return d.Bolla.UMPeso; }),
        Propria("DestinazioneInBolla", [](auto& d) -> auto& { return d.Bolla.DestinazioneInBolla; }),
        Propria("DDT_RagioneSociale1", [](auto& d) -> auto& { return d.Bolla.Indirizzo.RagioneSociale1; }),
        Propria("DDT_RagioneSociale2", [](auto& d) -> auto& { return d.Bolla.Indirizzo.RagioneSociale2; }),
        Propria("DDT_Indirizzo", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Indirizzo; }),
        Propria("DDT_Indirizzo2", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Indirizzo2; }),
        Propria("DDT_cap", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Cap; }),
        Propria("DDT_Citta", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Citta; }),
        Propria("DDT_Provincia", [](auto& d) -> auto& { return d.Bolla.Indirizzo.Provincia; }),
        Propria("StampaPrezzi", [](auto& d) -> auto& { return d.Bolla.StampaPrezzi; }),
        Propria("Evaso", [](auto& d) -> auto& { return d.Ordine.Evaso; }),
        Propria("DataEvasione", [](auto& d) -> auto& { return d.Ordine.DataEvasione; }),
        Propria("IgnoraBolleFatture", [](auto& d) -> auto& { return d.Ordine.IgnoraBolleFatture; }),
        Stato("idFattura", [](auto& d) -> auto& { return d.Stato.idFattura; }),
        Stato("idFattAcc", [](auto& d) -> auto& { return d.Stato.idFattAcc; }),
        Stato("idBolla", [](auto& d) -> auto& { return d.Stato.idBolla; }),
        Stato("idOrdCli", [](auto& d) -> auto& { return d.Stato.idOrdCli; }),
        Stato("Impegnato", [](auto& d) -> auto& { return d.Stato.Impegnato; }),
        Stato("Caricato", [](auto& d) -> auto& { return d.Stato.Caricato; }),
        Stato("Scaricato", [](auto& d) -> auto& { return d.Stato.Scaricato; }),
    };
    return colonne;
}

// The own columns of each kind's table, in the table's order of the entries above.
const QList<const ColonnaPropria*>& ProprieDi(TipoDocumento t)
{
    // Worked out once for all kinds. The index is the numeric value of the kind, so those values
    // have to lie between 0 and 6, and the array must grow with the enumeration.
    static const auto perTipo = [] {
        std::array<QList<const ColonnaPropria*>, 7> p;
        for (const TipologiaDocumento& k : TipiDocumento::Elenco())
            for (const ColonnaPropria& c : ColonneProprie())
                if (HaColonna(k.tipo, c.nome))
                    p[size_t(k.tipo)] << &c;
        return p;
    }();
    return perTipo[size_t(t)];
}

// Returns null when the kind's table lacks the column, even if another kind has it. Upper and
// lower case are not told apart, unlike in the fixed names DaTestata compares first.
const ColonnaPropria* PropriaDi(TipoDocumento t, const QString& nome)
{
    for (const ColonnaPropria* c : ProprieDi(t))
        if (nome.compare(QLatin1String(c->nome), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// The query runner is passed in so that the same test works on a plain connection, in Valida, and
// inside the unit of work, in Scrivi.
bool EsisteNumeroIn(const std::function<QVariant(const QString&, const QVariantList&)>& valore, TipoDocumento tipo, int anno,
                    qint32 numero, const QString& lettera)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ? AND Numero = ?").arg(Testata(tipo));
    QVariantList v{anno, numero};
    // Only delivery notes are numbered together with a letter: 12 and 12 with letter A can both
    // exist in a year. For the other kinds the letter given is ignored.
    if (tipo == TipoDocumento::Ddt) {
        if (lettera.isEmpty()) {
            // No letter may be stored as Null or as an empty text, and both must match here.
            sql += QStringLiteral(" AND COALESCE(LetteraDopoNumero, '') = ''");
        } else {
            sql += QStringLiteral(" AND LetteraDopoNumero = ?");
            v << lettera;
        }
    }
    // One row is enough to answer. With no row the runner gives Null, which means the number is
    // free.
    return !valore(sql + QStringLiteral(" LIMIT 1"), v).isNull();
}

// The first number no document of the year holds (a delivery note: with that letter), from the
// counter on; 0 past the largest number a counter gives.
qint32 NumeroLiberoIn(const std::function<QVariant(const QString&, const QVariantList&)>& valore, TipoDocumento tipo, int anno,
                      const QString& lettera)
{
    const QVariant contatore = valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"),
                                      {anno, documenti::Codice(tipo)});
    // No counter for the year gives 1, a counter at 41 gives 42, and a negative counter counts as
    // 0 and gives 1. The sum is made in 64 bits so that adding one to a very large counter does
    // not overflow.
    qint64 n = contatore.isNull() ? 1 : std::max<qint64>(contatore.toLongLong(), 0) + 1;
    // The limit is tested first because the number is narrowed to 32 bits for the lookup. When the
    // number after the counter is free, which costs one lookup, the search below is skipped.
    if (n <= Contatori::NumeroMassimo && EsisteNumeroIn(valore, tipo, anno, qint32(n), lettera)) {
        // Numbers past the counter taken all the same: after their run.
        // A delivery note's number is taken only with the same letter.
        const auto stessa = [&](const char* alias) {
            // For the other kinds no condition is added, so the placeholders in the query are then
            // just the year and the number.
            if (tipo != TipoDocumento::Ddt)
                return QString();
            const QString a = QString::fromLatin1(alias);
            return lettera.isEmpty() ? QStringLiteral(" AND COALESCE(%1.LetteraDopoNumero, '') = ''").arg(a)
                                     : QStringLiteral(" AND %1.LetteraDopoNumero = ?").arg(a);
        };
        // The values follow the order of the placeholders in the text: year, number, then the
        // letter for p and again for q. Without a letter the condition has no placeholder and two
        // values suffice.
        QVariantList v{anno, n};
        if (tipo == TipoDocumento::Ddt && !lettera.isEmpty())
            v = {anno, n, lettera, lettera};
        // Looks for the end of the first unbroken run. With the counter at 41 and 42, 43 and 45
        // taken, 42 has a successor, 43 has none, so the result is 44; 45 also lacks a successor
        // but MIN prefers 43. The starting number is known to be taken, so at least one row
        // qualifies and the result is not Null.
        n = valore(QStringLiteral("SELECT MIN(p.Numero) + 1 FROM %1 p WHERE p.Anno = ? AND p.Numero >= ?%2 AND NOT EXISTS "
                                  "(SELECT 1 FROM %1 q WHERE q.Anno = p.Anno AND q.Numero = p.Numero + 1%3)")
                       .arg(Testata(tipo), stessa("p"), stessa("q")),
                   v)
                .toLongLong();
    }
    // The run of taken numbers may end at the largest one allowed, so the limit is tested again on
    // the final result. Callers must treat 0 as "numbering exhausted".
    return n > Contatori::NumeroMassimo ? 0 : qint32(n);
}

}  // namespace

// Passes no letter: for delivery notes it finds only a number stored without one.
bool EsisteNumero(db::Connessione& c, TipoDocumento tipo, int anno, qint32 numero)
{
    return EsisteNumeroIn([&](const QString& sql, const QVariantList& v) { return c.Valore(sql, v); }, tipo, anno, numero, {});
}

// Reserves nothing. Another user may take the number before the save, which is why Scrivi looks
// again inside its unit.
qint32 NumeroLibero(db::Connessione& c, TipoDocumento tipo, int anno, const QString& lettera)
{
    return NumeroLiberoIn([&](const QString& sql, const QVariantList& v) { return c.Valore(sql, v); }, tipo, anno, lettera);
}

// Grammatical gender of the kind's name, needed where a message has a participle to agree with it.
bool Femminile(TipoDocumento tipo) { return tipo == TipoDocumento::Fattura || tipo == TipoDocumento::FatturaAcc; }

// The article is included and in lower case, so the result fits only in the middle of a sentence.
QString NomeDocumento(TipoDocumento tipo)
{
    switch (tipo) {
    case TipoDocumento::Preventivo: return QStringLiteral("il preventivo");
    case TipoDocumento::DocGenerico: return QStringLiteral("il documento");
    case TipoDocumento::OrdineCliente:
    case TipoDocumento::OrdineFornitore: return QStringLiteral("l'ordine");
    case TipoDocumento::Ddt: return QStringLiteral("il documento di trasporto");
    case TipoDocumento::Fattura: return QStringLiteral("la fattura");
    case TipoDocumento::FatturaAcc: return QStringLiteral("la fattura accompagnatoria");
    }
    return {};
}

QString TestoNumeroRiproposto(TipoDocumento tipo, qint32 numero)
{
    // For an invoice and number 12 the text ends with "la fattura è stata memorizzata con il n.
    // 12"; for a quote with "il preventivo è stato memorizzato con il n. 12".
    return QStringLiteral("Il numero proposto era già stato usato: ") + NomeDocumento(tipo)
           + (Femminile(tipo) ? QStringLiteral(" è stata memorizzata con il n. ") : QStringLiteral(" è stato memorizzato con il n. "))
           + QString::number(numero);
}

// True when no document of the same year breaks the order of numbers and dates. For number 10 of 5
// March, a number 9 of 6 March or a number 11 of 4 March is a conflict. The comparisons are
// strict, so documents of the same day agree in whatever order, and so do delivery notes with the
// same number and different letters.
bool NumeroDataCoerenti(db::Connessione& c, TipoDocumento tipo, const QDate& data, qint32 numero)
{
    // Two lookups, each along the index that finds its few candidates: a later date with a lower
    // number (by date), a higher number with an earlier date (by number). The "+" keeps the
    // other column off the index choice.
    const QString d = data.toString(Qt::ISODate);
    const QString t = Testata(tipo);
    return c.Valore(QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ? AND Data > ? AND +Numero < ? LIMIT 1").arg(t), {data.year(), d, numero})
               .isNull()
           && c.Valore(QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ? AND Numero > ? AND +Data < ? LIMIT 1").arg(t),
                       {data.year(), numero, d})
                  .isNull();
}

// ---- the record ----

const campi::Tabella<ImportiTestata>& ImportiTestata::Campi()
{
    namespace C = Colonne::TestataFatture;
    using I = ImportiTestata;
    // Bound to the invoice table's column names, yet ColonneTipizzate applies the entries to each
    // kind whose table has columns of the same name.
    static const campi::Tabella<I> t(Tabelle::TestataFatture, C::IdDocumento,
                                     {
                                         campi::DenaroReale(C::ImportoVoci, &I::ImportoVoci),
                                         campi::DenaroReale(C::ImportoIVA, &I::ImportoIVA),
                                         campi::DenaroReale(C::ImportoTotale, &I::ImportoTotale),
                                         campi::Id(C::idCondPag, &I::idCondPag),
                                         TestoTale(C::BancaAppoggio, &I::BancaAppoggio),
                                         TestoTale(C::BancaAppoggio2, &I::BancaAppoggio2),
                                     });
    return t;
}

const campi::Tabella<DatiFattura>& DatiFattura::Campi()
{
    namespace C = Colonne::TestataFatture;
    using F = DatiFattura;
    // Reading is lenient for the credit note mark: only "N" sets it, while Null or another text
    // gives an invoice. LiquidazioneIVAPerCassa is bound as a bool and not as "S" or "N". The last
    // two entries keep Null as "no value", the state Converti puts them back to in a new invoice.
    static const campi::Tabella<F> t(
        Tabelle::TestataFatture, C::IdDocumento,
        {
            campi::DenaroReale(C::SpeseTrasporto, &F::SpeseTrasporto),
            campi::DenaroReale(C::SpeseBanca, &F::SpeseBanca),
            campi::DenaroReale(C::SpeseBolli, &F::SpeseBolli),
            campi::Reale(C::PercRitAcconto, &F::PercRitAcconto),
            campi::DenaroReale(C::ImportoRitAcc, &F::ImportoRitAcc),
            campi::Reale(C::ScontoAbituale, &F::ScontoAbituale),
            // "N" a credit note, "F" an invoice.
            campi::Con<F>(
                C::TipoDocumento, &F::NotaAccredito,
                [](const F& f) { return QVariant(f.NotaAccredito ? QStringLiteral("N") : QStringLiteral("F")); },
                [](F& f, const QVariant& v) { f.NotaAccredito = v.toString() == u"N"; }),
            campi::SN(C::UsaRitenutaAcconto, &F::UsaRitenutaAcconto),
            campi::Id(C::idAgente, &F::idAgente),
            TestoTale(C::ABI, &F::ABI),
            TestoTale(C::CAB, &F::CAB),
            campi::SN(C::GestirePrezziTotali, &F::GestirePrezziTotali),
            campi::Con<F>(
                C::LiquidazioneIVAPerCassa, &F::LiquidazioneIVAPerCassa,
                [](const F& f) { return QVariant(f.LiquidazioneIVAPerCassa); },
                [](F& f, const QVariant& v) { f.LiquidazioneIVAPerCassa = v.toBool(); }),
            // "S"/"N"; Null not known.
            campi::Con<F>(
                C::SpeseBancaEsenti, &F::SpeseBancaEsenti,
                [](const F& f) { return f.SpeseBancaEsenti ? campi::SNPerDb(*f.SpeseBancaEsenti) : QVariant(); },
                [](F& f, const QVariant& v) { f.SpeseBancaEsenti = v.isNull() ? std::nullopt : std::optional<bool>(campi::SNDaDb(v)); }),
            // The code as kept, 0 for none; Null not known.
            campi::Con<F>(
                C::CodIVASpeseEsenti, &F::CodIVASpeseEsenti,
                [](const F& f) { return f.CodIVASpeseEsenti ? QVariant(*f.CodIVASpeseEsenti) : QVariant(); },
                [](F& f, const QVariant& v) { f.CodIVASpeseEsenti = v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt()); }),
        });
    return t;
}

qint32 Documento::ProponiNumero(db::Connessione& c)
{
    // The proposal is remembered beside the number, so both must be set together. With an invalid
    // date the number is asked for year 0, and Valida then refuses the document until the date is
    // right.
    Numero = NumeroProposto = Contatori::ProssimoNumero(c, Data.isValid() ? Data.year() : 0, documenti::Codice(Tipo));
    return Numero;
}

// Gives the document the first free number of its date's year, so the date must be valid; Valida
// has checked it by then. When the numbering is exhausted it returns false and leaves the document
// as it was.
bool Documento::RiproponiNumero(db::Connessione& c)
{
    const qint32 libero = NumeroLibero(c, Tipo, Data.year(), Tipo == TipoDocumento::Ddt ? LetteraDopoNumero : QString());
    if (libero == 0)
        return false;
    // Once set, the mark stays until Applica clears it. A second attempt that finds the same
    // number must not drop the notice still owed to the user.
    NumeroRiproposto = NumeroRiproposto || libero != Numero;
    Numero = NumeroProposto = libero;
    return true;
}

// Notes the data of the VAT codes as they are when the amounts are computed; Scrivi compares them
// with the stored ones and refuses to save on a difference. The list altri adds codes that are not
// on the rows.
void Documento::RilevaCodiciIva(db::Connessione& c, const QList<qint32>& altri)
{
    QList<qint32> codici = altri;
    for (const RigaDocumento& r : Voci)
        if (r.IdTabIVA)
            codici << *r.IdTabIVA;
    // Starts afresh, so that a code no longer on a row cannot block the save.
    CodiciIva.clear();
    // Zero and negative codes are passed over, and a code used by several rows is read once.
    for (const qint32 codice : codici)
        if (codice > 0 && !CodiciIva.contains(codice))
            CodiciIva.insert(codice, CodiceIva::LeggiFissi(c, codice));
}

// Tells the user how to recover: opening and closing the rows recomputes the amounts with the
// current data.
QString TestoCodiciIvaCambiati()
{
    return QStringLiteral("I dati di un codice I.V.A. usato in questo documento sono stati modificati da un altro utente dopo il "
                          "calcolo degli importi: il documento non è stato memorizzato. Per ricalcolare gli importi con i dati "
                          "attuali aprire le righe con il pulsante \"Righe\" e chiuderle, poi controllare gli importi e premere "
                          "di nuovo OK.");
}

// Holds the columns the kind's table has, links and progress marks included, under the names as
// spelled in ColonneProprie and in the form in which they are stored.
QVariantMap Documento::AltriCampi() const
{
    QVariantMap m;
    for (const ColonnaPropria* c : ProprieDi(Tipo))
        m.insert(QString::fromLatin1(c->nome), c->voce.perDb(*this));
    return m;
}

std::optional<Documento> Documento::Leggi(Contesto& ctx, const ChiaveDocumento& chiave)
{
    return Leggi(ctx, ctx.Db(), chiave.Tipo, chiave.IdDocumento);
}

std::optional<Documento> Documento::Leggi(const Contesto& ctx, db::Connessione& c, TipoDocumento tipo, qint32 idDocumento)
{
    QStringList nomi;
    // All columns are selected and their names are returned in nomi, because DaTestata assigns by
    // name. The order of the columns in the table is therefore free.
    const QList<QVariantList> righe =
        c.Righe(QStringLiteral("SELECT * FROM %1 WHERE IdDocumento = ?").arg(Testata(tipo)), {idDocumento}, &nomi);
    // No header row, for instance after another user deleted the document, is not an error here:
    // the caller gets an empty result and has to test it.
    if (righe.isEmpty())
        return std::nullopt;
    Documento d = DaTestata(tipo, nomi, righe.first());
    // Read after the header because the rows need the currency found there.
    d.Voci = modRigheDocumento::LeggiVoci(ctx, c, documenti::TabellaRighe(tipo), d.IdDocumento, Codici::Codice(d.Moneta), QString());
    return d;
}

// Fills in the header only; Voci stays empty until the caller reads the rows. The names and the
// values must be parallel lists of the same length.
Documento Documento::DaTestata(TipoDocumento tipo, const QStringList& nomi, const QVariantList& r)
{
    Documento d;
    d.Tipo = tipo;
    // Only remembered in the loop and judged after it: the refusal quotes number, letter and year,
    // which may come later among the columns.
    const QVariant* calcolo = nullptr;
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        // The fixed names are compared with exact case, then come the shared columns and then the
        // kind's own. A column that none of them knows is skipped, so an extra one in the table
        // does no harm when reading, but a fixed one spelled with other capitals would not be
        // read.
        const QString& n = nomi.at(i);
        const QVariant& v = r.at(i);
        if (n == u"IdDocumento")
            d.IdDocumento = v.toInt();
        else if (n == u"Numero")
            d.Numero = v.toInt();
        else if (n == u"Anno")
            d.AnnoLetto = qint16(v.toInt());
        else if (n == u"Data")
            d.Data = QDate::fromString(v.toString().left(10), Qt::ISODate);
        else if (n == u"IdClifor")
            d.IdClifor = DaNullabile(v);
        else if (n == u"Moneta")
            d.Moneta = Codici::MonetaDaDb(v, Codici::DelDocumento);
        else if (n == u"LetteraDopoNumero")
            d.LetteraDopoNumero = v.toString();
        else if (n == u"DescrizioneEstesa")
            d.DescrizioneEstesa = v.toString() == u"S";
        else if (n == u"PrezziUnitariIVACompresa")
            d.PrezziUnitariIVACompresa = v.toString() == u"S";
        else if (n == u"TipoCalcoloImportoRighe")
            calcolo = &v;
        else if (n == u"Stampato")
            d.Stampato = v.toString() == u"S";
        else if (n == u"UltimaModifica")
            d.UltimaModifica = v.toString();
        else if (auto t = std::find_if(ColonneTipizzate().cbegin(), ColonneTipizzate().cend(),
                                       [&](const campi::Voce<Documento>& t) { return n == t.Nome(); });
                 t != ColonneTipizzate().cend())
            t->daDb(d, v);
        else if (const ColonnaPropria* p = PropriaDi(tipo, n))
            p->voce.daDb(d, v);
    }
    // A missing column or a Null leaves the way of computing that a new Documento starts with.
    if (calcolo && !calcolo->isNull()) {
        // Only the two ways of computing a row's amount exist; any other stored value is damage.
        const QString t = calcolo->toString();
        if (t != u"0" && t != u"1")
            throw RifiutoOperazione(QStringLiteral("Impossibile aprire ") + NomeDocumento(tipo) + QStringLiteral(" n. ")
                                    + QString::number(d.Numero) + d.LetteraDopoNumero + QStringLiteral(" del ")
                                    + QString::number(d.AnnoLetto)
                                    + QStringLiteral(": il tipo di calcolo degli importi delle righe registrato (\"") + t
                                    + QStringLiteral("\") non è né 0 né 1."));
        d.TipoCalcoloImportoRighe = t == u"0" ? modImportiRiga::CalcoloCentesimi : modImportiRiga::CalcoloFormato;
    }
    // Taken after the loop, when the links and marks are all in. Scrivi later uses this copy to
    // tell what the record itself changed.
    d.m_statoLetto = d.Stato;
    return d;
}

Esiti Documento::Valida(Contesto& ctx, Domande& domande) { return Valida(ctx.Db(), domande); }

// Stops at the first refusal, so the order of the checks decides which message the user sees. It
// also changes the document: empty rows at the end go away and a taken proposal is replaced by
// another number. Scrivi must therefore be given this same record afterwards.
Esiti Documento::Valida(db::Connessione& c, Domande& domande)
{
    Esiti e;
    // Records the refusal with the name of the field concerned and returns the outcome, so that
    // each check can end the method in one statement.
    auto rifiuta = [&](const QString& testo, const char* campo) {
        e.Rifiuta(testo, QString::fromLatin1(campo));
        return e;
    };
    // A further date typed and not blank that is no date.
    auto dataErrata = [&](const char* colonna) {
        const QString testo = DateDigitate.value(QString::fromLatin1(colonna));
        // A blank text passes, since these dates are optional. The typed text is normalised first,
        // so short forms the normalisation understands are accepted.
        return !modTesto::StringaVuota(testo) && !modDate::DataValida(modDate::NormalizzaData(testo));
    };
    const Parole& p = ParoleDi(Tipo);
    if (!Data.isValid() || Data.year() < 1900 || Data.year() > 2100)
        return rifiuta(QStringLiteral("Data non corretta"), "Data");
    // Numbers are counted by year. A document numbered 12 in one year and moved to the next would
    // bring its number into a series where 12 may belong to another document. A new document has
    // no earlier year to compare.
    if (!Nuovo() && Data.year() != AnnoLetto)
        return rifiuta(p.annoCambiato, "Data");
    if (Numero <= 0)
        return rifiuta(QStringLiteral("Numero mancante"), "Numero");
    // A missing id and one that is zero or negative are treated alike.
    if (!IdClifor || *IdClifor <= 0)
        return rifiuta(p.parteMancante, "IdClifor");
    if (Tipo == TipoDocumento::Ddt) {
        if (Trasporto.idDestinazione.value_or(0) <= 0)
            return rifiuta(QStringLiteral("Destinazione mancante"), "idDestinazione");
        if (dataErrata("DataPart"))
            return rifiuta(QStringLiteral("Data inizio trasporto non corretta"), "DataPart");
    }
    // Has to come before the test for no rows: a document with nothing but blank rows is then
    // refused like an empty one.
    modRigheDocumento::EliminaRigheVuoteFinali(Voci);
    if (Voci.isEmpty())
        return rifiuta(QStringLiteral("Non sono state memorizzate righe ") + PerQuesto(Tipo), "Voci");
    if (Nuovo()
        && EsisteNumeroIn([&](const QString& sql, const QVariantList& v) { return c.Valore(sql, v); }, Tipo, Data.year(), Numero,
                          LetteraDopoNumero)) {
        // A proposal another user saved meanwhile is nobody's mistake: the next free one.
        if (NumeroDigitato())
            return rifiuta(QStringLiteral("Numero già registrato"), "Numero");
        // Fails only when the year's numbers are used up. Otherwise the checks go on with the new
        // number.
        if (!RiproponiNumero(c))
            return rifiuta(Contatori::TestoNumerazioneEsaurita, "Numero");
    }
    if (Tipo == TipoDocumento::OrdineCliente && dataErrata("DataEvasione"))
        return rifiuta(QStringLiteral("Data di evasione non corretta"), "DataEvasione");
    // Comes after the renumbering, so that the order is judged on the number about to be saved. It
    // is also the last check, so the user is asked only about a document that passed the others.
    if (!NumeroDataCoerenti(c, Tipo, Data, Numero))
        e.Chiedi(domande, p.conflitto, QStringLiteral("Data"));
    return e;
}

// Leaves the record untouched and reports the outcome in the value returned. If the write fails,
// the record still describes what was read and can be tried again; after success Applica must be
// called, or the next save would carry an old stamp.
DocumentoScritto Documento::Scrivi(Scrittura& s, Contesto& ctx, const ScrittureAggiuntive& azioni) const
{
    const QString testata = Testata(Tipo);
    const QString codice = documenti::Codice(Tipo);
    const int anno = Data.year();
    DocumentoScritto scritto{{Tipo, IdDocumento}, Numero, {}};
    QString precedente;

    // A code still unused may be changed by another user while the figures are on screen.
    for (auto it = CodiciIva.cbegin(); it != CodiciIva.cend(); ++it)
        if (s.Passo([&] { return CodiceIva::LeggiFissi(s.Connessione(), it.key()); }) != it.value()) {
            // Runs before the first write of the unit. The refusal is returned and not thrown, so
            // the caller must look at Rifiuto before calling Applica.
            s.Rinuncia();
            scritto.Rifiuto = TestoCodiciIvaCambiati();
            return scritto;
        }

    if (Nuovo()) {
        const QVariant progressivo = Contatori::Valore(s, anno, codice);
        // With no counter for the year the number of the record is taken as it is.
        if (!progressivo.isNull()) {
            const qint32 prossimo = Contatori::Successivo(progressivo);
            // The usual case, a number equal to the counter's next one, needs no lookup. Only
            // another number that turns out to be taken is replaced, and NumeroPreso tells the
            // caller so.
            if (scritto.Numero != prossimo
                && EsisteNumeroIn([&](const QString& sql, const QVariantList& v) { return s.Valore(sql, v); }, Tipo, anno,
                                  scritto.Numero, LetteraDopoNumero)) {
                scritto.Numero = prossimo;
                scritto.NumeroPreso = true;
            }
        }
        // Must follow the replacement above, because the counter has to be raised to the number
        // really stored.
        Contatori::Alza(s, anno, codice, scritto.Numero);
        // The notice is written for proposals, whether replaced by Valida or here. When a typed
        // number is replaced here only NumeroPreso is set, unless an earlier replacement is still
        // to be reported.
        if (NumeroRiproposto || (scritto.NumeroPreso && !NumeroDigitato()))
            scritto.Avviso = TestoNumeroRiproposto(Tipo, scritto.Numero);
    } else {
        // Checked inside the unit, so nobody can save between the check and the write.
        const QList<QVariantList> letto = s.Passo([&] {
            return s.Connessione().Righe(QStringLiteral("SELECT UltimaModifica FROM %1 WHERE IdDocumento = ?").arg(testata),
                                         {IdDocumento});
        });
        // The row has gone since the record was read, so there is nothing left to update.
        if (letto.isEmpty())
            throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
        precedente = letto.first().at(0).toString();
        // A stamp other than the one read means that somebody saved in between. Going on would
        // overwrite those changes without notice.
        if (precedente != UltimaModifica)
            throw db::ErroreDb(db::ErrRecordModificato, TestoDatiModificati);
    }
    // Derived from the stamp just read, which is empty for a new document.
    scritto.UltimaModifica = Contatori::NuovoTimbro(precedente);

    // Column names and values are matched by position alone. Whatever is added to one list must be
    // added to the other at the same point.
    QStringList colonne{QStringLiteral("Numero"), QStringLiteral("Anno"), QStringLiteral("Data"), QStringLiteral("IdClifor"),
                        QStringLiteral("Moneta"), QStringLiteral("DescrizioneEstesa"), QStringLiteral("PrezziUnitariIVACompresa"),
                        QStringLiteral("TipoCalcoloImportoRighe"), QStringLiteral("UltimaModifica")};
    QVariantList valori{scritto.Numero, anno, DataDb(Data), Nullabile(IdClifor), Codici::Codice(Moneta), SiNo(DescrizioneEstesa),
                        SiNo(PrezziUnitariIVACompresa), TipoCalcoloImportoRighe, scritto.UltimaModifica};
    if (HaColonna(Tipo, "LetteraDopoNumero")) {
        colonne << QStringLiteral("LetteraDopoNumero");
        // A delivery note's key holds the letter: no letter is stored as an empty one.
        valori << (!LetteraDopoNumero.isEmpty()      ? QVariant(LetteraDopoNumero)
                   : Tipo == TipoDocumento::Ddt ? QVariant(QStringLiteral(""))
                                                : QVariant());
    }
    // Columns the kind's table lacks are left out, otherwise the statement would fail on an
    // unknown column.
    for (const campi::Voce<Documento>& t : ColonneTipizzate())
        if (HaColonna(Tipo, t.Nome())) {
            colonne << t.Nome();
            valori << t.perDb(*this);
        }
    // A link or progress mark another command may have set meanwhile is left as stored
    // unless this record changed it.
    Documento letto;
    // Only the Stato group is filled in here, enough for the comparison below. If an invoice is
    // linked to this document after it was read, the record still holds the same idFattura as its
    // copy, the column stays out of the UPDATE and the new link survives.
    letto.Stato = m_statoLetto;
    for (const ColonnaPropria* p : ProprieDi(Tipo)) {
        QVariant v = p->voce.perDb(*this);
        // In a new document the marks that were not touched are left out as well, and the table's
        // own defaults apply.
        if (p->stato && v == p->voce.perDb(letto))
            continue;
        colonne << QString::fromLatin1(p->nome);
        valori << std::move(v);
    }
    if (Nuovo()) {
        QStringList segnaposti(colonne.size(), QStringLiteral("?"));
        s.Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(testata, colonne.join(u','), segnaposti.join(u',')), valori);
        // Must come right after the INSERT: writing the rows below inserts further records and
        // would change the last id.
        scritto.chiave.IdDocumento = qint32(s.Passo([&] { return s.Connessione().UltimoId(); }));
    } else {
        // Joining with " = ?, " puts the placeholder after each name but the last, whose " = ?" is
        // in the text itself: Numero and Anno alone would give "Numero = ?, Anno = ?". The
        // document's id goes last among the values because the WHERE comes last.
        s.Esegui(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IdDocumento = ?").arg(testata, colonne.join(QStringLiteral(" = ?, "))),
                 valori << IdDocumento);
    }
    // Written after the header since the rows of a new document need the id it has just been
    // given.
    modRigheDocumento::ScriviVoci(s, ctx, documenti::TabellaRighe(Tipo), scritto.chiave.IdDocumento, Voci, Codici::Codice(Moneta));
    // The caller's extra writes run in the same unit, when header and rows are in place, and
    // receive the final id even for a new document.
    if (azioni)
        azioni(s, scritto.chiave.IdDocumento);
    return scritto;
}

void Documento::Applica(Contesto&, const DocumentoScritto& scritto) { Applica(scritto); }

// Makes the record equal to what was stored, so that it can be saved again: the new stamp has to
// match at the next Scrivi.
void Documento::Applica(const DocumentoScritto& scritto)
{
    // Asked before the id is taken over, while the record still counts as new. The year becomes
    // the one later changes of date are checked against.
    if (Nuovo())
        AnnoLetto = qint16(Data.year());
    IdDocumento = scritto.chiave.IdDocumento;
    Numero = scritto.Numero;
    NumeroRiproposto = false;
    UltimaModifica = scritto.UltimaModifica;
}

// ---- delete and printed mark ----

void CancellaDocumento(Scrittura& s, TipoDocumento tipo, qint32 idDocumento, const AltreIstruzioni& altre, RitornoContatore ritorno)
{
    const QString testata = Testata(tipo);
    // The rows go first, then what the caller adds, and the header last, so nothing is left
    // pointing to a header already deleted.
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE idDocumento = ?").arg(documenti::TabellaRighe(tipo)), {idDocumento});
    if (altre)
        altre(s);
    // Year and number are needed to correct the counter, and have to be read before the header is
    // deleted.
    const QList<QVariantList> letta = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT Anno, Numero FROM %1 WHERE IdDocumento = ?").arg(testata), {idDocumento});
    });
    if (letta.isEmpty())
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    const QVariant anno = letta.first().at(0);
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE IdDocumento = ?").arg(testata), {idDocumento});
    // With UnoSeUltimo the counter goes back only if it stands at the deleted number: at 42,
    // deleting 42 gives 41 and deleting 40 changes nothing. Otherwise it is set to the highest
    // number left in the year, so deleting 42 when 39 is the next highest gives 39, and 0 when no
    // document remains.
    if (ritorno == RitornoContatore::UnoSeUltimo)
        s.Esegui(QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = Progressivo - 1 WHERE Anno = ? AND TipoDocumento = ? "
                                "AND Progressivo = ?"),
                 {anno, documenti::Codice(tipo), letta.first().at(1)});
    else
        s.Esegui(QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = (SELECT COALESCE(MAX(Numero), 0) FROM %1 WHERE Anno = ?) "
                                "WHERE Anno = ? AND TipoDocumento = ?")
                     .arg(testata),
                 {anno, anno, documenti::Codice(tipo)});
}

// Returns true only to the call that set the mark. A reprint finds it already set and gets false,
// so the goods are not unloaded twice.
bool SegnaStampato(Scrittura& s, Contesto& ctx, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci, bool scarica,
                   qint32 causale, bool& sottoScorta, Esiti* avvisi)
{
    const QString testata = Testata(tipo);
    // Cleared before the early returns, so the caller does not read an old value when nothing is
    // unloaded.
    sottoScorta = false;
    // Set and tested in one statement of this unit: of two users printing at once only the one
    // whose unit set the mark goes on to unload.
    const int segnati = s.Esegui(
        QStringLiteral("UPDATE %1 SET Stampato = 'S' WHERE IdDocumento = ? AND COALESCE(Stampato, '') <> 'S'").arg(testata),
        {idDocumento});
    if (segnati == 0)
        return false;
    // The document is marked as printed without touching the stock.
    if (!scarica)
        return true;
    const QList<QVariantList> t = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT IdClifor, Numero, Data FROM %1 WHERE IdDocumento = ?").arg(testata),
                                     {idDocumento});
    });
    // The UPDATE above has just matched this row in the same unit, so there is a row to take.
    const QVariantList& h = t.first();
    const QDate data = QDate::fromString(h.at(2).toString().left(10), Qt::ISODate);
    // One movement is reused for all the rows: the header data is set once and only article,
    // quantity and price change in the loop. A field added for single rows must be set on each
    // pass, or it carries over to the next one.
    modMagazzino::MovimentoMagazzino m;
    // A document without a party is passed on as -1.
    m.IdClifor = h.at(0).isNull() ? -1 : h.at(0).toInt();
    m.NDocumento = h.at(1).toString();
    m.DataDocumento = m.DataRegistrazione = m.DataMovimento = data;
    m.idCausale = causale;
    m.AggiornaCostiPrezzi = true;
    m.NonAggiornareSconti = false;
    for (const RigaDocumento& r : voci) {
        // Rows without an article code, such as plain descriptions, have no stock to move.
        if (modTesto::StringaVuota(r.Codice))
            continue;
        m.Codice = r.Codice;
        m.Quantita = r.Quantita;
        m.PrezzoNetto = r.Prezzo;
        bool sotto = false;
        Esiti movimento;
        modMagazzino::MovimentaMagazzino(s, ctx, m, sotto, movimento);
        // Each movement has its own outcome, whose messages are handed on as notices. A caller
        // that passes no list does not receive them.
        if (avvisi)
            for (const QString& avviso : movimento.Messaggi())
                avvisi->Avvisa(avviso);
        // Stays true once one row has gone below the minimum, whatever the rows after it report.
        sottoScorta = sottoScorta || sotto;
    }
    return true;
}

// ---- conversion ----

Documento Converti(const Documento& origine, TipoDocumento tipo, const QDate& data)
{
    // Links to other documents and the progress of the source (invoiced, fulfilled, loaded,
    // unloaded, committed) belong to the source alone.
    static const QStringList statoOrigine = {
        QStringLiteral("idFattura"), QStringLiteral("idFattAcc"), QStringLiteral("idBolla"), QStringLiteral("idOrdCli"),
        QStringLiteral("Evaso"), QStringLiteral("DataEvasione"), QStringLiteral("Caricato"), QStringLiteral("Scaricato"),
        QStringLiteral("Impegnato"), QStringLiteral("FatturareDDT"),
    };
    auto famigliaFattura = [](TipoDocumento t) { return t == TipoDocumento::Fattura || t == TipoDocumento::FatturaAcc; };
    // Starts from an empty document and copies field by field. Number, letter, stamp and printed
    // mark are not taken over, so a number has to be proposed before the new document can pass
    // Valida.
    Documento d;
    d.Tipo = tipo;
    d.Data = data.isValid() ? data : QDate::currentDate();
    d.IdClifor = origine.IdClifor;
    d.Moneta = origine.Moneta;
    d.DescrizioneEstesa = origine.DescrizioneEstesa;
    d.PrezziUnitariIVACompresa = origine.PrezziUnitariIVACompresa;
    d.TipoCalcoloImportoRighe = origine.TipoCalcoloImportoRighe;
    // The amounts are copied only when both kinds carry them; otherwise those of the new document
    // remain to be computed.
    if (documenti::Dati(tipo).conImporti && documenti::Dati(origine.Tipo).conImporti)
        d.Importi = origine.Importi;
    if (famigliaFattura(tipo) && famigliaFattura(origine.Tipo)) {
        d.Fattura = origine.Fattura;
        // A new document: its summary is computed with the option of the day.
        d.Fattura.SpeseBancaEsenti.reset();
        d.Fattura.CodIVASpeseEsenti.reset();
    }
    // Copies the own columns that both tables have, except the source's links and progress. Going
    // through the stored form lets one loop handle members of all types. Note1, for example,
    // crosses when both kinds have it, while idBolla stays behind even then.
    for (const ColonnaPropria* p : ProprieDi(tipo))
        if (!statoOrigine.contains(QLatin1String(p->nome), Qt::CaseInsensitive) && PropriaDi(origine.Tipo, QLatin1String(p->nome)))
            p->voce.daDb(d, p->voce.perDb(origine));
    d.Voci = origine.Voci;
    return d;
}

// Works in the document's currency and changes nothing in it; ImpostaTotali does the conversion
// and stores the result.
TotaliDocumento Totali(const Documento& d, const modImportiRiga::AliquoteIVA& aliquote)
{
    const QString moneta = Codici::Codice(d.Moneta);
    TotaliDocumento t;
    t.NettoMerce = modImportiRiga::TotaleImportoRighe(d.Voci, moneta, d.PrezziUnitariIVACompresa, d.TipoCalcoloImportoRighe, aliquote);
    modImportiRiga::TestataRiepilogo testata;
    // Only the currency is filled in, so the VAT comes from the rows: the header's charges for
    // transport, bank and stamps are not passed to the summary.
    testata.moneta = d.Moneta;
    for (const RigaRiepilogoIVA& r :
         modImportiRiga::CalcolaRiepilogoIVADocumento(d.Voci, testata, d.PrezziUnitariIVACompresa, d.TipoCalcoloImportoRighe, aliquote))
        t.IVA += r.Imposta;
    return t;
}

Importo InMonetaDitta(const Importo& v, ::Moneta documento, ::Moneta ditta)
{
    // Converted without rounding to the unit, as the rows' prices are (four decimals).
    if (documento == ditta)
        return v;
    // The two currencies differ here, and one that is not the lira is taken as the euro. A lira
    // document in a euro company is divided by the rate, a euro document in a lira company
    // multiplied by it.
    return documento == ::Moneta::Lire ? v.Diviso(CambioLireEuro) : v.Per(CambioLireEuro);
}

// The opposite direction of InMonetaDitta with the parameters in the same order: the currency of
// the document comes first, though here it is the target.
Importo InMonetaDocumento(const Importo& v, ::Moneta documento, ::Moneta ditta)
{
    // Rounded once, to the lira or the cent: rounding to four decimals first could move it by one.
    return modTesto::Converti(v, ditta, documento);
}

// The totals arrive in the document's currency and are stored in the company's. Goods of 100 with
// VAT of 22, in one currency, give 100 in both ImportoVoci and ImportoTotale and 22 in ImportoIVA.
void ImpostaTotali(Documento& d, const TotaliDocumento& totali, ::Moneta ditta)
{
    d.Importi.ImportoVoci = d.Importi.ImportoTotale = InMonetaDitta(totali.NettoMerce, d.Moneta, ditta);
    d.Importi.ImportoIVA = InMonetaDitta(totali.IVA, d.Moneta, ditta);
}

void CalcolaTotali(Contesto& ctx, Documento& d)
{
    // The VAT data is noted before the rates are read for the computation. If a code changes
    // between the two, the note holds the old data and Scrivi refuses the save; in the reverse
    // order the old rates could be used and the note would still match.
    d.RilevaCodiciIva(ctx.Db());
    ImpostaTotali(d, Totali(d, modImportiRiga::AliquoteDaArchivio(ctx.Db())), Codici::MonetaInUso(ctx.Opzioni.MonetaDefault));
}

QString TestoNumeroDuplicato(TipoDocumento tipo)
{
    // Two endings, because the participles must agree with the gender of the document's name; the
    // second one serves the two invoice kinds.
    const QString fine = QStringLiteral(": probabilmente è stato appena inserito da un altro utente. E' necessario cambiare il "
                                        "numero o rinunciare alla registrazione dei dati.");
    const QString fineF = QStringLiteral(": probabilmente è stata appena inserita da un altro utente. E' necessario cambiare il "
                                         "numero o rinunciare alla registrazione dei dati.");
    QString testo;
    switch (tipo) {
    case TipoDocumento::Preventivo: testo = QStringLiteral("Un preventivo con lo stesso numero è già presente in archivio") + fine; break;
    case TipoDocumento::DocGenerico:
        testo = QStringLiteral("Un documento generico con lo stesso numero è già presente in archivio") + fine;
        break;
    case TipoDocumento::OrdineCliente:
        testo = QStringLiteral("Un ordine cliente con lo stesso numero è già presente in archivio") + fine;
        break;
    case TipoDocumento::OrdineFornitore:
        testo = QStringLiteral("Un ordine fornitore con lo stesso numero è già presente in archivio") + fine;
        break;
    case TipoDocumento::Ddt:
        testo = QStringLiteral("Un documento di trasporto con lo stesso numero è già presente in archivio") + fine;
        break;
    case TipoDocumento::Fattura: testo = QStringLiteral("Una fattura con lo stesso numero è già presente in archivio") + fineF; break;
    case TipoDocumento::FatturaAcc:
        testo = QStringLiteral("Una fattura accompagnatoria con lo stesso numero è già presente in archivio") + fineF;
        break;
    }
    return testo;
}

}  // namespace modDocumenti
