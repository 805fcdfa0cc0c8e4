/*
 * Numbers, loads, checks, saves, deletes and marks as printed the commercial documents, from
 * quotes to invoices, with one set of routines that picks the header and row tables by document
 * type. A save goes through Valida, then Scrivi inside a write unit, then Applica once the unit
 * has succeeded; Scrivi leaves the record itself unchanged. Numbers come from ProgrDocumenti,
 * which keeps the last number used for each year and code and is updated in the same unit as the
 * document. UltimaModifica is the stamp that shows whether somebody else saved the document in the
 * meantime. The routines taking a Scrittura work within the caller's unit, while those taking a
 * connection open one and talk to the user.
 */
#include "core/modDocumenti.h"

#include <QDateTime>

#include "core/Schema.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "warehouse/modMagazzino.h"

namespace modDocumenti {

namespace {

// NuovoTimbro both writes and parses stamps with this format, and Scrivi compares them as texts,
// so a change here also affects stamps already stored.
const QString FormatoTimbro = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

QString Testata(TipoDocumento t) { return documenti::TabellaTestata(t); }

bool HaColonna(TipoDocumento t, const char* colonna)
{
    // Asks the schema description, not the open file, whether this type's header table has the
    // column.
    return Schema::TrovaColonna(Testata(t), QString::fromLatin1(colonna)) != nullptr;
}

int AnnoDaTesto(const QString& anno)
{
    bool ok = false;
    const int a = anno.trimmed().toInt(&ok);
    // A text that is not a number gives year 0.
    return ok ? a : 0;
}

// An invalid date is stored as Null.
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
    // Reached only by a value outside the enumeration, since each type has its case.
    return {};
}

// Columns the record writes itself; the kind's own columns may not name them.
const QStringList ColonneProprie = {
    QStringLiteral("IdDocumento"), QStringLiteral("Numero"), QStringLiteral("Anno"), QStringLiteral("Data"),
    QStringLiteral("IdClifor"), QStringLiteral("Moneta"), QStringLiteral("LetteraDopoNumero"),
    QStringLiteral("DescrizioneEstesa"), QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("TipoCalcoloImportoRighe"),
    QStringLiteral("Stampato"), QStringLiteral("UltimaModifica"),
};

// The lookup is passed in as a function so that the same test can run on a plain connection,
// before saving, and through the Scrittura, inside the unit that writes.
bool EsisteNumeroIn(const std::function<QVariant(const QString&, const QVariantList&)>& valore, TipoDocumento tipo, int anno,
                    qint32 numero, const QString& lettera)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ? AND Numero = ?").arg(Testata(tipo));
    QVariantList v{anno, numero};
    // Transport documents may share a number if their letters differ: 12 and 12 with letter A are
    // two documents. With no letter given, rows holding Null or an empty text both count as having
    // none.
    if (tipo == TipoDocumento::Ddt) {
        if (lettera.isEmpty()) {
            sql += QStringLiteral(" AND COALESCE(LetteraDopoNumero, '') = ''");
        } else {
            sql += QStringLiteral(" AND LetteraDopoNumero = ?");
            v << lettera;
        }
    }
    return !valore(sql + QStringLiteral(" LIMIT 1"), v).isNull();
}

}  // namespace

// ---- counters ----

qint32 ProssimoNumeroDocumento(db::Connessione& c, int anno, const QString& codice)
{
    // Progressivo is the last number used, not the next one.
    const QVariant v =
        c.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"), {anno, codice});
    // With 41 stored the next is 42; with no counter for that year and code it is 1. The sum is
    // made in 64 bits so that it cannot overflow before the limit is tested.
    const qint64 prossimo = v.isNull() ? 1 : v.toLongLong() + 1;
    // 0 tells the caller that the numbers are used up; valid numbers start at 1.
    return prossimo > NumeroMassimo ? 0 : qint32(prossimo);
}

// Each line below defines one function that fixes the document type and takes the year as text, as
// the windows hold it.
#define PROSSIMO(nome, tipo)                                                                  \
    qint32 nome(db::Connessione& c, const QString& anno)                                      \
    {                                                                                         \
        return ProssimoNumeroDocumento(c, AnnoDaTesto(anno), documenti::Codice(TipoDocumento::tipo)); \
    }
PROSSIMO(ProssimoNumeroPreventivo, Preventivo)
PROSSIMO(ProssimoNumeroDocGenerico, DocGenerico)
PROSSIMO(ProssimoNumeroOrdineCliente, OrdineCliente)
PROSSIMO(ProssimoNumeroOrdineFornitore, OrdineFornitore)
PROSSIMO(ProssimoNumeroDdt, Ddt)
PROSSIMO(ProssimoNumeroFattura, Fattura)
PROSSIMO(ProssimoNumeroFatturaAcc, FatturaAcc)
#undef PROSSIMO

QString CodiceRegistroIva(const QString& base, int registro)
{
    // Register 1 keeps the plain code and the others add their number: "IVA_ACQ", then "IVA_ACQ2",
    // "IVA_ACQ3".
    return registro == 1 ? base : base + QString::number(registro);
}

qint32 ProssimoProgressivoIvaAcquisti(db::Connessione& c, int anno, int registro)
{
    return ProssimoNumeroDocumento(c, anno, CodiceRegistroIva(QStringLiteral("IVA_ACQ"), registro));
}
qint32 ProssimoProgressivoIvaVendite(db::Connessione& c, int anno, int registro)
{
    return ProssimoNumeroDocumento(c, anno, CodiceRegistroIva(QStringLiteral("IVA_VEND"), registro));
}
qint32 ProssimoProgressivoCorrispettivi(db::Connessione& c, int anno, int registro)
{
    return ProssimoNumeroDocumento(c, anno, CodiceRegistroIva(QStringLiteral("IVA_CORR"), registro));
}
qint32 ProssimoProgressivoGiornale(db::Connessione& c, int anno)
{
    return ProssimoNumeroDocumento(c, anno, QStringLiteral("STA_GIORN"));
}

bool EsisteNumero(db::Connessione& c, TipoDocumento tipo, int anno, qint32 numero)
{
    // With the empty letter, for transport documents only numbers without a letter are found.
    return EsisteNumeroIn([&](const QString& sql, const QVariantList& v) { return c.Valore(sql, v); }, tipo, anno, numero, {});
}

bool NumeroDataCoerenti(db::Connessione& c, TipoDocumento tipo, const QDate& data, qint32 numero)
{
    const QString d = data.toString(Qt::ISODate);
    // Looks within the year for a lower number with a later date or a higher number with an
    // earlier one. If number 9 is dated 6 March, number 10 dated 5 March conflicts, while the same
    // date is fine. The comparisons are strict, so a document already saved never conflicts with
    // its own row. ISO texts sort in date order, which lets SQL compare them directly.
    return c.Valore(QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ? AND ((Numero < ? AND Data > ?) OR (Numero > ? AND Data < ?)) "
                                   "LIMIT 1")
                        .arg(Testata(tipo)),
                    {data.year(), numero, d, numero, d})
        .isNull();
}

// ---- the record ----

std::optional<Documento> Documento::Leggi(db::Connessione& c, TipoDocumento tipo, qint32 idDocumento)
{
    QStringList nomi;
    // The header tables do not all have the same columns, so the values are matched by the names
    // returned with them and not by position.
    const QList<QVariantList> righe =
        c.Righe(QStringLiteral("SELECT * FROM %1 WHERE IdDocumento = ?").arg(Testata(tipo)), {idDocumento}, &nomi);
    if (righe.isEmpty())
        return std::nullopt;
    Documento d;
    d.Tipo = tipo;
    const QVariantList& r = righe.first();
    // Columns with a field of their own are converted; the rest go into Altri under their name,
    // and Scrivi writes them back from there. Moneta is "L" for anything but "E", and a Null
    // TipoCalcoloImportoRighe counts as 1.
    for (qsizetype i = 0; i < nomi.size(); ++i) {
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
            d.IdClifor = v;
        else if (n == u"Moneta")
            d.Moneta = v.toString() == u"E" ? QStringLiteral("E") : QStringLiteral("L");
        else if (n == u"LetteraDopoNumero")
            d.LetteraDopoNumero = v.toString();
        else if (n == u"DescrizioneEstesa")
            d.DescrizioneEstesa = v.toString() == u"S";
        else if (n == u"PrezziUnitariIVACompresa")
            d.PrezziUnitariIVACompresa = v.toString() == u"S";
        else if (n == u"TipoCalcoloImportoRighe")
            d.TipoCalcoloImportoRighe = v.isNull() ? 1 : v.toInt();
        else if (n == u"Stampato")
            d.Stampato = v.toString();
        else if (n == u"UltimaModifica")
            d.UltimaModifica = v.toString();
        else
            d.Altri.insert(n, v);
    }
    // Read after the loop because the rows need the currency, which may come from any position
    // among the columns.
    d.Voci = modRigheDocumento::ReadVoci(c, documenti::TabellaRighe(tipo), d.IdDocumento, d.Moneta, QString());
    return d;
}

Esiti Documento::Valida(db::Connessione& c, Domande& domande)
{
    Esiti e;
    // Records the refusal in e and returns a copy of it, so each check can refuse and leave in one
    // statement.
    auto rifiuta = [&](const QString& testo, const char* campo) {
        e.Rifiuta(testo, QString::fromLatin1(campo));
        return e;
    };
    if (!Data.isValid() || Data.year() < 1900 || Data.year() > 2100)
        return rifiuta(QStringLiteral("Data non corretta"), "txtData");
    // Numbers and counters belong to a year, so moving a saved document to another year would
    // leave its number in the wrong series.
    if (!Nuovo() && Data.year() != AnnoLetto)
        return rifiuta(QStringLiteral("Impossibile variare la data al di fuori dell'anno originario"), "txtData");
    if (Numero <= 0)
        return rifiuta(QStringLiteral("Numero mancante"), "txtNumero");
    if (IdClifor.isNull() || IdClifor.toInt() <= 0)
        return rifiuta(QStringLiteral("Cliente mancante"), "txtCliente");
    // This is why the method is not const: empty rows at the end are dropped from the record
    // itself, and a document made only of such rows is then refused as having none.
    modRigheDocumento::EliminaRigheVuoteFinali(Voci);
    if (Voci.isEmpty())
        return rifiuta(QStringLiteral("Non sono state memorizzate righe ") + PerQuesto(Tipo), "cmdRighe");
    // An early answer for the user while the number can still be changed. Another station may take
    // the number after this, so Scrivi looks again inside its unit.
    if (Nuovo()
        && EsisteNumeroIn([&](const QString& sql, const QVariantList& v) { return c.Valore(sql, v); }, Tipo, Data.year(), Numero,
                          LetteraDopoNumero))
        return rifiuta(QStringLiteral("Numero già registrato"), "txtNumero");
    // The one check the user may override, left for last so that it is asked only about a document
    // that is otherwise acceptable.
    if (!NumeroDataCoerenti(c, Tipo, Data, Numero))
        e.Chiedi(domande, QStringLiteral("Il numero e la data sono in conflitto tra loro. Sei sicuro di voler proseguire?"),
                 QStringLiteral("txtData"));
    return e;
}

DocumentoScritto Documento::Scrivi(Scrittura& s, const AzioniUpdate& azioni) const
{
    // Runs inside the caller's unit and is const: the final id, number and stamp are returned, not
    // stored in the record. If the unit fails, the record is still as it was and can be saved
    // again.
    const QString testata = Testata(Tipo);
    const QString codice = documenti::Codice(Tipo);
    const int anno = Data.year();
    // Starts from the record's own id and number; a new document gets its id below and may get
    // another number.
    DocumentoScritto scritto{IdDocumento, Numero, {}};
    QString precedente;

    if (Nuovo()) {
        const QVariant progressivo =
            s.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"), {anno, codice});
        // The first document of its type in a year creates the counter, starting from whatever
        // number the user chose.
        if (progressivo.isNull()) {
            s.Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, ?, ?)"),
                     {anno, codice, Numero});
        } else {
            const qint32 p = progressivo.toInt();
            // Suppose the window proposed 42 and others saved 42 and 43 meanwhile: the counter is
            // 43, 42 is taken, so the document becomes 44. A free number is kept as typed, whether
            // it fills a gap or jumps ahead. The number right after the counter is taken without a
            // lookup.
            if (scritto.Numero != p + 1
                && EsisteNumeroIn([&](const QString& sql, const QVariantList& v) { return s.Valore(sql, v); }, Tipo, anno,
                                  scritto.Numero, {}))
                scritto.Numero = p + 1;
            // The counter only goes up here: filling gap 30 with the counter at 43 leaves it at
            // 43, while using 50 moves it to 50, so that the next proposal is 51.
            if (p < scritto.Numero)
                s.Esegui(QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = ? WHERE Anno = ? AND TipoDocumento = ?"),
                         {scritto.Numero, anno, codice});
        }
    } else {
        // Checked inside the unit, so nobody can save between the check and the write.
        const QList<QVariantList> letto = s.Passo([&] {
            return s.Connessione().Righe(QStringLiteral("SELECT UltimaModifica FROM %1 WHERE IdDocumento = ?").arg(testata),
                                         {IdDocumento});
        });
        // The document was deleted after it was read.
        if (letto.isEmpty())
            throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
        precedente = letto.first().at(0).toString();
        // The stamp changes at each save, so a different text means someone else saved after this
        // record was read.
        if (precedente != UltimaModifica)
            throw db::ErroreDb(db::ErrRecordModificato, TestoDatiModificati);
    }
    // For a new document precedente is empty and the stamp is simply the current time.
    scritto.UltimaModifica = NuovoTimbro(precedente);

    // colonne and valori are parallel lists: each name added needs its value added at the same
    // position.
    QStringList colonne{QStringLiteral("Numero"), QStringLiteral("Anno"), QStringLiteral("Data"), QStringLiteral("IdClifor"),
                        QStringLiteral("Moneta"), QStringLiteral("DescrizioneEstesa"), QStringLiteral("PrezziUnitariIVACompresa"),
                        QStringLiteral("TipoCalcoloImportoRighe"), QStringLiteral("UltimaModifica")};
    QVariantList valori{scritto.Numero, anno, DataDb(Data), IdClifor, Moneta, SiNo(DescrizioneEstesa), SiNo(PrezziUnitariIVACompresa),
                        TipoCalcoloImportoRighe, scritto.UltimaModifica};
    // Only some types have the letter column; naming it for the others would make the statement
    // fail. No letter is stored as Null.
    if (HaColonna(Tipo, "LetteraDopoNumero")) {
        colonne << QStringLiteral("LetteraDopoNumero");
        valori << (LetteraDopoNumero.isEmpty() ? QVariant() : QVariant(LetteraDopoNumero));
    }
    for (auto it = Altri.cbegin(); it != Altri.cend(); ++it) {
        // The names go into the SQL text and cannot be bound, so they have to exist in the schema
        // description, whose spelling is used. The columns already listed above are refused, since
        // they would appear twice in the statement. ErroreInterno must not return here, because
        // col may be null.
        const Schema::Colonna* col = Schema::TrovaColonna(testata, it.key());
        if (!col || ColonneProprie.contains(col->nome, Qt::CaseInsensitive))
            modMessaggi::ErroreInterno(QStringLiteral("Campo sconosciuto in %1: %2").arg(testata, it.key()));
        colonne << col->nome;
        valori << it.value();
    }
    if (Nuovo()) {
        QStringList segnaposti(colonne.size(), QStringLiteral("?"));
        s.Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(testata, colonne.join(u','), segnaposti.join(u',')), valori);
        // Taken straight after the INSERT, before the document rows are written, as their inserts
        // would change the last id.
        scritto.IdDocumento = qint32(s.Passo([&] { return s.Connessione().UltimoId(); }));
    } else {
        // The join puts " = ?, " between the names and the pattern adds the last " = ?". The id is
        // appended to the values because its placeholder, in the WHERE, comes last.
        s.Esegui(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IdDocumento = ?").arg(testata, colonne.join(QStringLiteral(" = ?, "))),
                 valori << IdDocumento);
    }
    // The rows come after the header because they need its id, which for a new document exists
    // only now.
    modRigheDocumento::WriteVoci(s, documenti::TabellaRighe(Tipo), scritto.IdDocumento, Voci, Moneta);
    // The caller's extra statements run last, with the final id, and belong to the same unit as
    // the document.
    if (azioni)
        azioni(s, scritto.IdDocumento);
    return scritto;
}

void Documento::Applica(const DocumentoScritto& scritto)
{
    // Done before the id is assigned, while the record still counts as new. From here on Valida
    // holds the date to this year.
    if (Nuovo())
        AnnoLetto = qint16(Data.year());
    IdDocumento = scritto.IdDocumento;
    Numero = scritto.Numero;
    UltimaModifica = scritto.UltimaModifica;
}

// ---- delete and printed mark ----

void CancellaDocumento(Scrittura& s, TipoDocumento tipo, qint32 idDocumento, const AltreIstruzioni& altre)
{
    const QString testata = Testata(tipo);
    // The rows go first, then whatever else the caller has to remove, and the header last, so
    // nothing is left pointing at a header already deleted.
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE idDocumento = ?").arg(documenti::TabellaRighe(tipo)), {idDocumento});
    if (altre)
        altre(s);
    // The year has to be read before the header is deleted, as the counter update needs it. Null
    // also shows that the document is already gone.
    const QVariant anno = s.Valore(QStringLiteral("SELECT Anno FROM %1 WHERE IdDocumento = ?").arg(testata), {idDocumento});
    if (anno.isNull())
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    s.Esegui(QStringLiteral("DELETE FROM %1 WHERE IdDocumento = ?").arg(testata), {idDocumento});
    // The counter falls back to the highest number left in the year. With 40, 41 and 42 saved,
    // deleting 42 brings it to 41 and that number is proposed again; deleting 41 leaves it at 42.
    // When no document is left it becomes 0 and numbering restarts from 1.
    s.Esegui(QStringLiteral("UPDATE ProgrDocumenti SET Progressivo = (SELECT COALESCE(MAX(Numero), 0) FROM %1 WHERE Anno = ?) "
                            "WHERE Anno = ? AND TipoDocumento = ?")
                 .arg(testata),
             {anno, anno, documenti::Codice(tipo)});
}

bool SegnaStampato(Scrittura& s, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci, bool scarica, qint32 causale,
                   bool& sottoScorta)
{
    const QString testata = Testata(tipo);
    // Set before any return, so the caller reads a definite value even when nothing is unloaded.
    sottoScorta = false;
    // Set and tested in one statement of this unit: of two users printing at once only the one
    // whose unit set the mark goes on to unload.
    const int segnati = s.Esegui(
        QStringLiteral("UPDATE %1 SET Stampato = 'S' WHERE IdDocumento = ? AND COALESCE(Stampato, '') <> 'S'").arg(testata),
        {idDocumento});
    // No row changed: the document was already marked, or is not there. Stock must not be unloaded
    // a second time.
    if (segnati == 0)
        return false;
    if (!scarica)
        return true;
    const QList<QVariantList> t = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT IdClifor, Numero, Data FROM %1 WHERE IdDocumento = ?").arg(testata),
                                     {idDocumento});
    });
    // The row must exist, because the UPDATE above has just changed it in this same unit.
    const QVariantList& h = t.first();
    // The stock movement takes its dates as "dd/MM/yyyy" texts, while the table holds ISO ones.
    const QString data = QDate::fromString(h.at(2).toString().left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    // One movement is reused for all the rows: the document's data are set once, and the loop
    // changes only the code, quantity and net price.
    modMagazzino::MovimentoMagazzino m;
    m.IdClifor = h.at(0).isNull() ? -1 : h.at(0).toInt();
    m.NDocumento = h.at(1).toString();
    m.DataDocumento = m.DataRegistrazione = m.DataMovimento = data;
    m.idCausale = causale;
    m.PrezzoListino = m.Sc1 = m.Sc2 = m.Sc3 = QStringLiteral("0");
    m.AggiornaCostiPrezzi = true;
    m.NonAggiornareSconti = false;
    for (const RigaDocumento& r : voci) {
        // Rows without an article code, such as plain descriptions, move no stock.
        if (modTesto::StringaVuota(r.Codice))
            continue;
        m.Codice = r.Codice;
        m.Quantita = r.Quantita;
        m.PrezzoNetto = r.Prezzo;
        bool sotto = false;
        modMagazzino::MovimentaMagazzino(s, Contesto::Corrente(), m, sotto);
        // One article below its minimum is enough; a later row that is not must not clear the
        // flag.
        sottoScorta = sottoScorta || sotto;
    }
    return true;
}

// ---- interactive shells ----

int MessaggioNumeroDuplicato(int numero, const QString&, TipoDocumento tipo)
{
    // Other errors are handed back for the general handling.
    if (numero != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    // Two endings because the Italian participle follows the noun: "inserito" for masculine
    // documents, "inserita" for the two invoice types.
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
    modMessaggi::Messaggio(testo);
    // Tells the write routine to give up: the user has been informed, and trying again with the
    // same number would fail the same way.
    return modErroriCondivisione::Abbandonato;
}

bool SalvaDocumento(db::Connessione& c, Documento& doc, const AzioniUpdate& azioni)
{
    bool modificato = false;
    DocumentoScritto scritto;
    const bool ok = modErroriCondivisione::EseguiScrittura(
        c,
        [&](Scrittura& s) {
            // Cleared at each run of the body, so that a repeated attempt does not inherit the
            // result of an earlier one.
            modificato = false;
            try {
                scritto = doc.Scrivi(s, azioni);
            } catch (const db::ErroreDb& e) {
                // Only the changed-by-others error is dealt with here; everything else, duplicates
                // included, goes on to the write routine and its handler.
                if (e.numero() != db::ErrRecordModificato)
                    throw;
                modificato = true;
                s.Rinuncia();
            }
        },
        [&](const db::ErroreDb& e) { return MessaggioNumeroDuplicato(e.numero(), e.descrizione(), doc.Tipo); });
    // The message waits until the write routine has returned, so the unit is not kept open while
    // the user reads it.
    if (modificato) {
        modMessaggi::Messaggio(TestoDatiModificati);
        return false;
    }
    // Only now does the record take its final id, number and stamp; after a failure it stays as it
    // was, ready for another try.
    if (ok)
        doc.Applica(scritto);
    return ok;
}

bool CancellaDocumento(db::Connessione& c, const QString& domanda, const QString& messaggioInUso, TipoDocumento tipo,
                       qint32 idDocumento, const AltreIstruzioni& altre)
{
    // Asked before the unit starts, so no lock is held while the user decides.
    if (!modMessaggi::ChiediConfermaNo(domanda))
        return false;
    return modErroriCondivisione::EseguiScrittura(
        c, [&](Scrittura& s) { CancellaDocumento(s, tipo, idDocumento, altre); },
        [&](const db::ErroreDb& e) {
            // A reference error means other records still use the document: the caller's text
            // explains it and the deletion is given up. The casts give both returns the same type,
            // which the lambda needs.
            if (e.numero() != db::ErrRiferimento)
                return int(modErroriCondivisione::NonGestito);
            modMessaggi::Notifica(messaggioInUso);
            return int(modErroriCondivisione::Abbandonato);
        });
}

bool SegnaStampato(db::Connessione& c, TipoDocumento tipo, qint32 idDocumento, const VociDocumento& voci, bool scarica,
                   qint32 causale)
{
    bool sotto = false;
    bool ok;
    try {
        // The flag returned by the inner SegnaStampato is not passed on: ok tells whether the unit
        // went through, and is true also for a document that was already marked.
        ok = modErroriCondivisione::EseguiScrittura(
            c, [&](Scrittura& s) { SegnaStampato(s, tipo, idDocumento, voci, scarica, causale, sotto); });
    } catch (const modMagazzino::DistintaCiclica& e) {
        // A bill of materials that contains itself cannot be unloaded. The exception leaves the
        // unit, so it is caught and reported out here.
        modMessaggi::Messaggio(e.Messaggio());
        return false;
    }
    // The warning follows a successful write only, and only if the user's options ask for it.
    if (ok && sotto && Contesto::Corrente().Opzioni.AvvertireSottoScorta)
        modMessaggi::Notifica(TestoSottoScorta);
    return ok;
}

}  // namespace modDocumenti

// Gives the current time, but always later than the previous stamp, since two saves with equal
// stamps would look like no change. If the stored stamp is 10:00:00.500 and the clock shows the
// same or an earlier time, because of a quick second save or another station's slower clock, the
// result is 10:00:00.501. An empty or unreadable previous stamp is ignored.
QString modDocumenti::NuovoTimbro(const QString& precedente)
{
    QDateTime ora = QDateTime::currentDateTime();
    const QDateTime prima = QDateTime::fromString(precedente, FormatoTimbro);
    if (prima.isValid() && prima >= ora)
        ora = prima.addMSecs(1);
    return ora.toString(FormatoTimbro);
}
