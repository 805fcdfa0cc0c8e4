/*
 * Loads a supplier's price list into Magazzino inside a unit of work that the caller owns. The
 * check by path only tests the name and opens the file before passing it on to the reader's check.
 * Importa rewinds the device it is given, drops the first line and hands each parsed record to
 * ScriviArticolo, which inserts or updates one article and, on request, the net costs of its
 * supplier links. Amounts stay exact decimals until they are bound as REAL. The first record that
 * cannot be taken ends the loop, and its cause is returned with the count of those already
 * imported.
 */
#include "warehouse/modMetel.h"

#include <QFile>
#include <QIODevice>
#include <limits>

#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "warehouse/Articolo.h"
#include "warehouse/modMagazzino.h"

namespace modMetel {

using decimale::Numero;
using modMagazzino::Reale;

namespace {

// The rate comes in ten-thousandths, hence the 4: 1936.27 is 19362700 with four decimals.
const Numero Cambio = decimale::Normalizzato({CambioLireEuro.Decimillesimi(), 4});  // lire per euro

}  // namespace

Numero PrezzoListino(const RecordArticolo& r, const QString& monetaDitta)
{
    const bool lire = monetaDitta == u"L";
    // A firm in lire reads a price of 10 EUR as 19362.7.
    if (lire && r.valuta == u"EUR")
        return modMagazzino::Prodotto(r.prezzo, Cambio);
    // This division seldom ends, so it is cut at 18 decimals; 1936.27 ITL gives 1.
    if (!lire && r.valuta == u"ITL")
        return modMagazzino::Quoziente(r.prezzo, Cambio, 18);
    return r.prezzo;
}

// --- phase 1 ---

Controllo Controlla(const QString& percorso)
{
    Controllo c;
    // Both faults of the name set fuocoNome; a file that is there but does not open leaves it
    // alone.
    if (modTesto::StringaVuota(percorso)) {
        c.errore = TestoNomeMancante();
        c.fuocoNome = true;
        return c;
    }
    if (!modTesto::FileEsiste(percorso)) {
        c.errore = TestoFileMancante();
        c.fuocoNome = true;
        return c;
    }
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        c.errore = TestoErroreLettura();
        return c;
    }
    // The file closes when this returns, so Importa has to be given a device of its own.
    return Controlla(f);
}

// --- phase 2 ---

namespace {

// Within what the program counts as money (Importo: about 922 thousand billion).
bool NeiLimiti(const Numero& n)
{
    // The largest qint64 read with four decimals, 922337203685477.5807; the lower bound is its
    // exact opposite.
    const Numero massimo{std::numeric_limits<qint64>::max(), 4};
    return modMagazzino::Confronta(n, massimo) <= 0 && modMagazzino::Confronta(n, Numero{-massimo.cifre, 4}) >= 0;
}

// Writes one record, or refuses it with nothing written when a price or cost would pass the
// money range; throws ErroreDb.
Causa ScriviArticolo(modErroriCondivisione::Scrittura& s, Contesto& c, const RecordArticolo& r, const Opzioni& o)
{
    const QString codice = r.Codice(o.conSigla);
    // The article as stored (its barcode) and the other article holding the candidate, at once.
    const auto righe = s.Passo([&] {
        // A SELECT without FROM gives one row even when the article does not exist, so first()
        // below is valid.
        return s.Connessione().Righe(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Magazzino WHERE Codice = ?), "
                                                    "(SELECT Barcode FROM Magazzino WHERE Codice = ?), "
                                                    "EXISTS (SELECT 1 FROM Magazzino WHERE Barcode = ? AND Codice <> ?)"),
                                     {codice, codice, r.barcode, codice});
    });
    const bool nuovo = righe.first().at(0).toInt() == 0;
    // A stored barcode wins over the file's. The file's is taken only when the article has none
    // and no other article holds it; otherwise the column gets Null.
    QVariant barcode;
    const QString attuale = modTesto::NullAStringa(righe.first().at(1));
    if (!attuale.isEmpty())
        barcode = attuale;
    else if (!r.barcode.isEmpty() && righe.first().at(2).toInt() == 0)
        barcode = r.barcode;

    const Numero listino = PrezzoListino(r, c.Opzioni.MonetaDefault);
    if (!NeiLimiti(listino))
        return Causa::ImportoTroppoGrande;
    // The list price is the net cost unless a preferred link replaces it below, so without
    // aggiornaCostiFornitori the article's PrezzoNetto becomes the list price.
    Numero netto = listino;
    // The links' new net costs, all computed before anything is written; stored unrounded.
    QList<std::pair<QVariant, Numero>> costi;
    if (o.aggiornaCostiFornitori) {
        const auto legami = s.Passo([&] {
            return s.Connessione().Righe(QStringLiteral("SELECT idMagazzinoFornitori, Sc1, Sc2, Sc3, Preferenziale "
                                                        "FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"),
                                         {codice});
        });
        for (const QVariantList& l : legami) {
            using modMagazzino::NumeroDb;
            const Numero costo = Articolo::CostoNettoEsatto(listino, NumeroDb(l.at(1)), NumeroDb(l.at(2)), NumeroDb(l.at(3)));
            // Returning from inside the loop is harmless only because the updates wait for the
            // next one: a third link out of range leaves the first two unwritten.
            if (!NeiLimiti(costo))
                return Causa::ImportoTroppoGrande;
            costi.append({l.at(0), costo});
            if (modTesto::NullAStringa(l.at(4)) == u"S")
                netto = costo;
        }
    }
    for (const auto& [id, costo] : costi)
        s.Esegui(QStringLiteral("UPDATE LinkMagazzinoFornitori SET PrezzoNetto = ? WHERE idMagazzinoFornitori = ?"), {Reale(costo), id});

    const QVariant um = r.um;
    // The order serves both statements: Codice is appended last, as a column of the INSERT and as
    // the WHERE of the UPDATE.
    const QVariantList valori{barcode, r.descrizione, Reale(r.qconfezione), Reale(r.qriordino), Reale(listino), um, r.Note(),
                              Reale(netto)};
    // Only a new article receives idTabIVA; an existing one keeps its own.
    if (nuovo)
        s.Esegui(QStringLiteral("INSERT INTO Magazzino (Barcode, Descrizione, Qconfezione, QRiordino, PrezzoListino, UM, Note, "
                                "PrezzoNetto, Codice, idTabIVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 valori + QVariantList{codice, o.idTabIVA});
    else
        s.Esegui(QStringLiteral("UPDATE Magazzino SET Barcode = ?, Descrizione = ?, Qconfezione = ?, QRiordino = ?, "
                                "PrezzoListino = ?, UM = ?, Note = ?, PrezzoNetto = ? WHERE Codice = ?"),
                 valori + QVariantList{codice});
    return Causa::Nessuna;
}

}  // namespace

Risultato Importa(modErroriCondivisione::Scrittura& s, Contesto& c, QIODevice& file, const Opzioni& o, const Avanzamento& avanzamento)
{
    Risultato ris;
    // The device may already have been read by the check, so it goes back to the start.
    file.reset();
    LettoreRighe righe(file);
    QString riga;
    // The first line is the header: it is read only to get past it, and only an excessive length
    // is refused here.
    if (righe.Leggi(riga) == LettoreRighe::Esito::TroppoLunga)
        return {0, TestoErroreRiga(righe.Numero(), TestoCausa(Causa::RigaLunga))};
    qint64 numero = 0;
    for (;;) {
        const auto esito = righe.Leggi(riga);
        if (esito == LettoreRighe::Esito::Fine)
            break;
        // Counted before the record is examined, so this includes the one that fails, while
        // ris.importati does not.
        ++numero;
        if (avanzamento && numero % 100 == 0)
            avanzamento(numero);
        if (esito == LettoreRighe::Esito::TroppoLunga) {
            ris.errore = TestoErroreRiga(righe.Numero(), TestoCausa(Causa::RigaLunga));
            break;
        }
        const LetturaRecord l = LeggiRecord(riga);
        // An unknown currency has a text of its own that carries no line number, so the line is
        // added here.
        if (l.causa == Causa::Valuta) {
            ris.errore = TestoValuta(l.record.valuta) + QStringLiteral("\r\nRiga ") + QString::number(righe.Numero());
            break;
        }
        if (l.causa != Causa::Nessuna) {
            ris.errore = TestoErroreRiga(righe.Numero(), TestoCausa(l.causa));
            break;
        }
        // A record is written by one statement, which fails whole, unless the supplier costs are
        // updated too: then a savepoint keeps a failing record from leaving half of itself.
        std::optional<db::PuntoSalvataggio> punto;
        Causa rifiuto = Causa::Nessuna;
        try {
            if (o.aggiornaCostiFornitori)
                punto.emplace(s.Connessione(), QStringLiteral("metel_articolo"));
            // A refusal comes back as a value with nothing written, so confirming the savepoint in
            // that case keeps no partial record.
            rifiuto = ScriviArticolo(s, c, l.record, o);
            if (punto)
                punto->Conferma();
        } catch (const db::ErroreDb& e) {
            // A lock the automatic waits did not end belongs to the caller's unit (Retry).
            if (modErroriCondivisione::ErroreBloccoRiprovabile(e.numero()))
                throw;
            // Without a savepoint there is nothing to undo, since the single statement failed
            // whole.
            if (punto)
                punto->Annulla();
            // Causa::Nessuna supplies the wording that goes before the database's own description.
            ris.errore = TestoErroreRiga(righe.Numero(), TestoCausa(Causa::Nessuna) + e.descrizione());
            break;
        }
        // The import stops here but keeps the earlier records: if the fifth is refused, importati
        // is 4.
        if (rifiuto != Causa::Nessuna) {
            ris.errore = TestoErroreRiga(righe.Numero(), TestoCausa(rifiuto));
            break;
        }
        ++ris.importati;
    }
    return ris;
}

// --- messages ---

QString TestoNomeMancante() { return QStringLiteral("E' necessario specificare un file contenente il listino"); }

QString TestoFileMancante() { return QStringLiteral("Il file contenente il listino non è stato trovato"); }

QString TestoControllo() { return QStringLiteral("Sto controllando i dati del listino..."); }

QString TestoValuta(const QString& valuta)
{
    return QStringLiteral("Impossibile proseguire: è stato trovato un articolo con codice valuta non riconosciuto (") + valuta
           + QLatin1Char(')');
}

QString TestoIvaMancante()
{
    return QStringLiteral("E' necessario selezionare un codice I.V.A. da applicare agli articoli di magazzino da importare");
}

QString TestoImportato(qint64 numero) { return QStringLiteral("Ho importato l'articolo numero ") + QString::number(numero); }

QString TestoFine() { return QStringLiteral("L'importazione del listino è terminata con successo"); }

}  // namespace modMetel
