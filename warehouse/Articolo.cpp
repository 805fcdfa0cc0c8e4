/*
 * Loads, checks and saves a warehouse article with its supplier links, and works out costs and
 * band prices. A single column table, Campi, drives both the reading of the Magazzino row and the
 * writing of it, while the links are read and written by their own SQL. Leggi keeps the values and
 * the code as they were read, and Scrivi needs both to detect a concurrent change and to find the
 * row when the code was edited. The expected order is Valida, then Scrivi, then Applica, which
 * takes over what Scrivi read back. The namespace at the end turns a mark-up or discount into a
 * shown price, and a typed price back into a percentage.
 */
#include "warehouse/Articolo.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <stdexcept>

#include "accounting/ValoriDb.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Decimale.h"
#include "warehouse/modMagazzino.h"

namespace C = Colonne::Magazzino;
namespace L = Colonne::LinkMagazzinoFornitori;
using contabilita::DataDaDb;
using contabilita::DataDb;
using contabilita::DataOraDaDb;
using contabilita::DataOraDb;
using modTesto::StringaVuota;

namespace {

QString Testo(const QVariant& v) { return modTesto::NullAStringa(v); }
using decimale::Numero;
using modMagazzino::NumeroDb;
using modMagazzino::Prodotto;
using modMagazzino::Reale;
// Brings ids to one form, a 64-bit integer or a null variant, so the same id read from the
// database and set elsewhere is written with the same type.
QVariant Id(const QVariant& v) { return v.isNull() || !v.isValid() ? QVariant() : QVariant(v.toLongLong()); }

// "S" sorts after "N", so the descending order puts the preferred link first, then the others by
// name, with the link id settling ties. The LEFT JOIN keeps a link whose supplier has no CliFor
// row; its name is then read from a null.
QList<RigaFornitoreArticolo> LeggiFornitori(db::Connessione& c, const QString& codice)
{
    const auto righe = c.Righe(QStringLiteral("SELECT l.idMagazzinoFornitori, l.IdClifor, l.CodiceArticolo, c.nomeAbituale, "
                                              "l.Preferenziale, l.Sc1, l.Sc2, l.Sc3, l.PrezzoNetto, l.CodPForn, l.UltimoCarico "
                                              "FROM LinkMagazzinoFornitori l LEFT JOIN CliFor c ON c.idCliFor = l.IdClifor "
                                              "WHERE l.CodiceArticolo = ? ORDER BY l.Preferenziale DESC, c.nomeAbituale, "
                                              "l.idMagazzinoFornitori"),
                               {codice});
    QList<RigaFornitoreArticolo> fornitori;
    for (const QVariantList& r : righe) {
        RigaFornitoreArticolo f;
        f.idMagazzinoFornitori = r.at(0);
        // -1 stands for a link with no supplier; Valida refuses a row that carries it.
        f.IdClifor = r.at(1).isNull() ? -1 : r.at(1).toInt();
        f.CodiceArticolo = Testo(r.at(2));
        f.NomeAbituale = Testo(r.at(3));
        // Anything but "S", null included, becomes "N", so the rest of the code meets just these
        // two values.
        f.Preferenziale = Testo(r.at(4)) == u"S" ? QStringLiteral("S") : QStringLiteral("N");
        f.Sc1 = NumeroDb(r.at(5));
        f.Sc2 = NumeroDb(r.at(6));
        f.Sc3 = NumeroDb(r.at(7));
        f.PrezzoNetto = NumeroDb(r.at(8));
        f.CodPForn = Testo(r.at(9));
        f.UltimoCarico = DataDaDb(r.at(10));
        fornitori << f;
    }
    return fornitori;
}

bool Preferito(const RigaFornitoreArticolo& f) { return f.Preferenziale == u"S"; }

// Numbers are compared through Confronta rather than member by member, because a Numero holds
// digits and a scale and the same amount can be held in more than one way, such as 15 with scale 1
// and 150 with scale 2.
bool Uguali(const Numero& a, const Numero& b) { return modMagazzino::Confronta(a, b) == 0; }

}  // namespace

bool operator==(const RigaFornitoreArticolo& a, const RigaFornitoreArticolo& b)
{
    return a.idMagazzinoFornitori == b.idMagazzinoFornitori && a.IdClifor == b.IdClifor && a.CodiceArticolo == b.CodiceArticolo
        && a.NomeAbituale == b.NomeAbituale && a.Preferenziale == b.Preferenziale && Uguali(a.Sc1, b.Sc1) && Uguali(a.Sc2, b.Sc2)
        && Uguali(a.Sc3, b.Sc3) && Uguali(a.PrezzoNetto, b.PrezzoNetto) && a.CodPForn == b.CodPForn
        && a.UltimoCarico == b.UltimoCarico;
}

// Each entry pairs a column with a way to read it from the article and a way to set it. The table
// is built once and outlives the call, so the helper lambdas must capture their member pointer or
// index by value.
const campi::Tabella<Articolo>& Articolo::Campi()
{
    using R = Articolo;
    using campi::Con;
    const auto numero = [](const ColonnaDb& colonna, Numero R::*m) {
        return Con<R>(colonna, m, [m](const R& r) { return Reale(r.*m); }, [m](R& r, const QVariant& v) { r.*m = NumeroDb(v); });
    };
    // The four mark-up columns share the one array Ricar: the index tells them apart, 0 for Ricar1
    // up to 3 for Ricar4.
    const auto ricarico = [](const ColonnaDb& colonna, int i) {
        return Con<R>(colonna, &R::Ricar, [i](const R& r) { return Reale(r.Ricar[i]); },
                      [i](R& r, const QVariant& v) { r.Ricar[i] = NumeroDb(v); });
    };
    const auto id = [](const ColonnaDb& colonna, QVariant R::*m) {
        return Con<R>(colonna, m, [m](const R& r) { return Id(r.*m); }, [m](R& r, const QVariant& v) { r.*m = Id(v); });
    };
    static const campi::Tabella<R> t(
        Tabelle::Magazzino, C::Codice,
        {campi::Testo(C::Codice, &R::Codice), campi::Testo(C::Famiglia, &R::Famiglia), campi::Testo(C::UM, &R::UM),
         campi::Testo(C::Descrizione, &R::Descrizione),
         Con<R>(C::Barcode, &R::Barcode, [](const R& r) { return modTesto::StringaANull(r.Barcode.trimmed()); },
                [](R& r, const QVariant& v) { r.Barcode = campi::TestoDaDb(v); }),
         campi::Testo(C::Collocazione, &R::Collocazione), numero(C::PrezzoListino, &R::PrezzoListino),
         // What Scrivi stores is the reference purchase cost of the links as they are now.
         Con<R>(C::PrezzoNetto, &R::PrezzoNetto, [](const R& r) { return Reale(r.CostoRiferimento()); },
                [](R& r, const QVariant& v) { r.PrezzoNetto = NumeroDb(v); }),
         id(C::idTabIVA, &R::idTabIVA), id(C::idProduttore, &R::idProduttore), numero(C::ScortaMinima, &R::ScortaMinima),
         numero(C::QRiordino, &R::QRiordino), numero(C::Qconfezione, &R::Qconfezione), numero(C::QImpegnata, &R::QImpegnata),
         campi::Testo(C::Note, &R::Note),
         Con<R>(C::Note2Descr, &R::Note2Descr, [](const R& r) { return QVariant(r.Note2Descr ? 1 : 0); },
                [](R& r, const QVariant& v) { r.Note2Descr = v.toInt() != 0; }),
         ricarico(C::Ricar1, 0), ricarico(C::Ricar2, 1), ricarico(C::Ricar3, 2), ricarico(C::Ricar4, 3),
         numero(C::provvigione, &R::provvigione),
         Con<R>(C::UltimaModifica, &R::UltimaModifica, [](const R& r) { return DataOraDb(r.UltimaModifica); },
                [](R& r, const QVariant& v) { r.UltimaModifica = DataOraDaDb(v); })});
    return t;
}

Articolo Articolo::Nuovo() { return Articolo(); }

std::optional<Articolo> Articolo::Leggi(Contesto& c, const QString& codice) { return Leggi(c.Db(), codice); }

std::optional<Articolo> Articolo::Leggi(db::Connessione& c, const QString& codice)
{
    // The stock is read beside the table's columns: it is never written here, and a movement
    // booked meanwhile does not stop a save.
    QStringList colonne = Campi().Colonne();
    // Giacenza must stay the last column asked for, since the value is taken off the end of the
    // row below.
    colonne << C::Giacenza;
    const auto riga = Record::LeggiRiga(c, Tabelle::Magazzino, C::Codice, codice, colonne);
    if (!riga)
        return std::nullopt;
    Articolo a;
    QVariantList letti = *riga;
    // The stock has to be removed before DaValori, which expects just the table's own columns, and
    // before the list is kept in m_letti; left there, it would enter the comparison made at
    // saving.
    a.Giacenza = NumeroDb(letti.takeLast());
    Campi().DaValori(a, letti);
    // These are the values as they came from the database, not as converted into members. Scrivi
    // hands them to VerificaNonCambiato to find out whether the row has changed since this read.
    a.m_letti = letti;
    // The code may be edited afterwards, so the stored one is kept apart as the key for the
    // update.
    a.m_codiceLetto = a.Codice;
    a.Fornitori = LeggiFornitori(c, a.Codice);
    return a;
}

// A single link gives its net price even when marked "N"; with several, the first one marked "S"
// does. With no links, or several and none preferred, the list price stands in. For example, links
// at 8 (N) and 9 (S) give 9, whatever the list price.
Numero Articolo::CostoRiferimento(const QList<RigaFornitoreArticolo>& fornitori, const Numero& prezzoListino)
{
    if (fornitori.size() == 1)
        return fornitori.first().PrezzoNetto;
    for (const RigaFornitoreArticolo& f : fornitori)
        if (Preferito(f))
            return f.PrezzoNetto;
    return prezzoListino;
}

namespace {

// a·b exactly; factors beyond 38 digits first lose what lies past the 18th decimal.
Numero Per(const Numero& a, const Numero& b)
{
    try {
        return Prodotto(a, b);
    } catch (const std::overflow_error&) {
        auto corto = [](const Numero& n) { return modMagazzino::Arrotondato(n, 18); };
        return Prodotto(corto(a), corto(b));
    }
}

}  // namespace

// The discounts apply one after the other, each to what the previous one left, not as a sum: 100
// with 10, 5 and 0 goes to 90, then 85.5, and stays there. Flipping the sign of the digits turns a
// discount into a negative percentage for ConPercento. No rounding is asked for here; CostoNetto
// does it once at the end.
Numero Articolo::CostoNettoEsatto(const Numero& prezzoListino, const Numero& sc1, const Numero& sc2, const Numero& sc3)
{
    Numero netto = prezzoListino;
    for (const Numero& sconto : {sc1, sc2, sc3})
        netto = modLetture::ConPercento(netto, Numero{-sconto.cifre, sconto.scala});
    return netto;
}

Numero Articolo::CostoNetto(Contesto& c, const Numero& prezzoListino, const Numero& sc1, const Numero& sc2, const Numero& sc3)
{
    const int decimali = c.Opzioni.MonetaDefault == u"L" ? 2 : c.Decimali.Costi;
    return modMagazzino::Arrotondato(CostoNettoEsatto(prezzoListino, sc1, sc2, sc3), decimali);
}

QString Articolo::TestoCodiceMancante() { return QStringLiteral("Codice mancante"); }
QString Articolo::TestoDescrizioneMancante() { return QStringLiteral("Descrizione mancante"); }
QString Articolo::TestoIvaMancante() { return QStringLiteral("Codice I.V.A. mancante"); }
QString Articolo::TestoCodiceGiaRegistrato() { return QStringLiteral("Codice articolo già registrato"); }
QString Articolo::TestoBarcodeGiaRegistrato() { return QStringLiteral("Codice a barre già registrato"); }

// The row number in these messages counts from 1, as passed by Valida.
QString Articolo::TestoCodPFornGiaRegistrato(int riga)
{
    return QStringLiteral("Il codice presso fornitore per il fornitore numero ") + QString::number(riga)
           + QStringLiteral(" è già stato registrato per questo fornitore");
}

QString Articolo::TestoFornitoreMancante(int riga)
{
    return QStringLiteral("Manca il fornitore nella riga ") + QString::number(riga)
           + QStringLiteral(". E' necessario specificarlo o eliminare la riga. Per informazioni su come eliminare la riga "
                            "consultare la guida (pulsante ?).");
}

QString Articolo::TestoFornitoreRipetuto(int riga) { return QStringLiteral("Fornitore ripetuto nella riga ") + QString::number(riga); }

QString Articolo::TestoPiuPreferenziali()
{
    return QStringLiteral("Più di un fornitore è indicato come preferenziale: è necessario indicarne uno solo");
}

QString Articolo::TestoNessunPreferenziale()
{
    return QStringLiteral("E' necessario specificare un fornitore preferenziale (\"S\" nella colonna \"Prefer.\")");
}

// The checks run in a fixed order and stop at the first refusal, so at most one message is given,
// tied to the field at fault. Nothing is modified: the unmarked single link let through here is
// marked later, in Scrivi.
Esiti Articolo::Valida(Contesto& c, Domande&) const
{
    Esiti e;
    db::Connessione& d = c.Db();
    if (StringaVuota(Codice)) {
        e.Rifiuta(TestoCodiceMancante(), C::Codice);
        return e;
    }
    if (StringaVuota(Descrizione)) {
        e.Rifiuta(TestoDescrizioneMancante(), C::Descrizione);
        return e;
    }
    if (Id(idTabIVA).isNull()) {
        e.Rifiuta(TestoIvaMancante(), C::idTabIVA);
        return e;
    }
    // These lookups are for a new article only: when editing, the article's own row would match
    // its unchanged code or barcode and block the save.
    if (Aggiunta()) {
        if (d.Valore(QStringLiteral("SELECT 1 FROM Magazzino WHERE Codice = ?"), {Codice}).isValid()) {
            e.Rifiuta(TestoCodiceGiaRegistrato(), C::Codice);
            return e;
        }
        // An empty barcode is skipped, so many articles may have none. The search uses the trimmed
        // text because that is the form Campi writes.
        if (!StringaVuota(Barcode)
            && d.Valore(QStringLiteral("SELECT 1 FROM Magazzino WHERE Barcode = ?"), {Barcode.trimmed()}).isValid()) {
            e.Rifiuta(TestoBarcodeGiaRegistrato(), C::Barcode);
            return e;
        }
    }
    QSet<qint32> visti;
    for (int i = 0; i < Fornitori.size(); ++i) {
        const RigaFornitoreArticolo& f = Fornitori.at(i);
        const int riga = i + 1;
        // Limited to new articles for the same reason as above: an edited article would find its
        // own stored link. A row without a supplier is passed over here and refused by the next
        // check.
        if (Aggiunta() && f.IdClifor != -1 && !StringaVuota(f.CodPForn)
            && d.Valore(QStringLiteral("SELECT 1 FROM LinkMagazzinoFornitori WHERE IdClifor = ? AND CodPForn = ?"),
                        {f.IdClifor, f.CodPForn.trimmed()})
                   .isValid()) {
            e.Rifiuta(TestoCodPFornGiaRegistrato(riga), QStringLiteral("Fornitori"));
            return e;
        }
        if (f.IdClifor == -1) {
            e.Rifiuta(TestoFornitoreMancante(riga), QStringLiteral("Fornitori"));
            return e;
        }
        // Two links to one supplier would leave the stock loads two rows to choose from.
        if (visti.contains(f.IdClifor)) {
            e.Rifiuta(TestoFornitoreRipetuto(riga), QStringLiteral("Fornitori"));
            return e;
        }
        visti.insert(f.IdClifor);
    }
    // No preferred link is accepted only with zero or one supplier. Two rows marked N, N are
    // refused, as are S, S, while a lone N passes.
    const auto preferiti = std::count_if(Fornitori.cbegin(), Fornitori.cend(), Preferito);
    if (preferiti > 1)
        e.Rifiuta(TestoPiuPreferenziali(), QStringLiteral("Fornitori"));
    else if (Fornitori.size() > 1 && preferiti == 0)
        e.Rifiuta(TestoNessunPreferenziale(), QStringLiteral("Fornitori"));
    return e;
}

// Works on a copy and leaves this article untouched, so a failed save does not alter what is being
// edited. The row is written first, then the links are replaced, and finally everything is read
// back through the same connection.
Articolo::Scritto Articolo::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const QStringList& colonne = Campi().ColonneScritte();
    // The values written: the only link is the preferred one, whatever it was marked.
    Articolo scritto = *this;
    if (scritto.Fornitori.size() == 1)
        scritto.Fornitori.first().Preferenziale = QStringLiteral("S");
    scritto.UltimaModifica = contabilita::Adesso();
    // The values pair up by position with the names in colonne, so both must come from the same
    // table. They are taken after the time stamp is set, otherwise the old one would be stored.
    const QVariantList v = Campi().Valori(scritto);
    if (Aggiunta()) {
        Record::ScriviRiga(s, Tabelle::Magazzino, C::Codice, QVariant(), colonne, v);
    } else {
        // This must come before the update: afterwards the row would hold the new values and the
        // comparison with those read would be meaningless.
        Campi().VerificaNonCambiato(s, m_codiceLetto, m_letti);
        // The links and the bills of materials follow the code through the schema's relations;
        // the stock journal is carried here, in the same unit.
        Record::ScriviRiga(s, Tabelle::Magazzino, C::Codice, m_codiceLetto, colonne, v);
        if (Codice != m_codiceLetto)
            s.Esegui(QStringLiteral("UPDATE GiornaleMagazzino SET Codice = ? WHERE Codice = ?"), {Codice, m_codiceLetto});
    }

    // The links are written anew; a stored link keeps its id and the last load date a stock
    // load may have set meanwhile.
    QHash<qint64, QVariant> ultimiCarichi;
    // The dates have to be collected before the DELETE, which removes the rows holding them. The
    // search is by the new code because the renaming, if any, has already taken place.
    for (const QVariantList& r : s.Passo([&] {
             return s.Connessione().Righe(
                 QStringLiteral("SELECT idMagazzinoFornitori, UltimoCarico FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"),
                 {Codice});
         }))
        ultimiCarichi.insert(r.at(0).toLongLong(), r.at(1));
    s.Esegui(QStringLiteral("DELETE FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"), {Codice});
    for (const RigaFornitoreArticolo& f : std::as_const(scritto.Fornitori)) {
        QVariant id;
        QVariant ultimo = DataDb(f.UltimoCarico);
        // The date found in the table wins over the one in memory. If memory says 1 March and a
        // load has since stored 5 March, 5 March is written back. A link that is new, or no longer
        // stored under this code, goes in with a null id and its own date.
        if (!f.idMagazzinoFornitori.isNull() && ultimiCarichi.contains(f.idMagazzinoFornitori.toLongLong())) {
            id = f.idMagazzinoFornitori.toLongLong();
            ultimo = ultimiCarichi.value(id.toLongLong());
        }
        s.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (idMagazzinoFornitori, CodiceArticolo, IdClifor, "
                                "Preferenziale, Sc1, Sc2, Sc3, PrezzoNetto, CodPForn, UltimoCarico) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, Codice, f.IdClifor, f.Preferenziale == u"S" ? QStringLiteral("S") : QStringLiteral("N"), Reale(f.Sc1),
                  Reale(f.Sc2), Reale(f.Sc3), Reale(f.PrezzoNetto), modTesto::StringaANull(f.CodPForn.trimmed()), ultimo});
    }

    // Reading back brings in the ids given to new links and the values as stored, which become the
    // reference for the next save. The dereference relies on the row having just been written.
    return {Codice, *Leggi(s.Connessione(), Codice)};
}

// The whole article is replaced, including the stored code and values it remembers, so that a
// second save compares with what the first one wrote rather than with the original read.
void Articolo::Applica(Contesto&, const Scritto& scritto) { *this = scritto.letto; }

// Adds quantity times stored net price over the direct components: 2 at 1.50 and 3 at 0.20 give
// 3.60. A component that has a bill of its own counts at its stored price, not recalculated. Codes
// with no Magazzino row are dropped by the join, and an empty bill leaves the starting value.
Numero Articolo::CostoDistinta(Contesto& c, const QString& codice)
{
    Numero costo;
    for (const QVariantList& r : c.Db().Righe(QStringLiteral("SELECT d.quantita, m.PrezzoNetto FROM DistinteMagazzino d "
                                                             "JOIN Magazzino m ON m.Codice = d.CodFiglio WHERE d.CodPadre = ?"),
                                              {codice}))
        costo = modMagazzino::Somma(costo, Per(NumeroDb(r.at(0)), NumeroDb(r.at(1))));
    return costo;
}

namespace modPrezziArticolo {

namespace {

// The VAT rate added to band prices: none unless prices include VAT and the code is given
// (a code not in the table adds none).
Numero Aliquota(Contesto& c, const QVariant& idTabIVA)
{
    if (!c.Opzioni.PrezziArticoliIVACompresa || Id(idTabIVA).isNull())
        return Numero{};
    return NumeroDb(c.Db().Valore(QStringLiteral("SELECT Aliquota FROM TabellaIVA WHERE idTabIVA = ?"), {idTabIVA.toLongLong()}));
}

}  // namespace

QString TestoRicaricoEccessivo() { return QStringLiteral("Ricarico eccessivo: verificare il prezzo digitato"); }
QString TestoRicaricoNegativo() { return QStringLiteral("Ricarico non corretto (negativo): verificare il prezzo digitato"); }
QString TestoScontoEccessivo() { return QStringLiteral("Sconto eccessivo: verificare il prezzo digitato"); }
QString TestoCostoZero()
{
    return QStringLiteral("Costo di acquisto mancante: impossibile calcolare il ricarico dal prezzo digitato");
}
QString TestoListinoZero()
{
    return QStringLiteral("Costo listino mancante: impossibile calcolare lo sconto dal prezzo digitato");
}

QString PrezzoFascia(Contesto& c, const Numero& ricarico, const Numero& costoRiferimento, const Numero& prezzoListino,
                     const QVariant& idTabIVA)
{
    // The price is rounded by the sale price rule before it is formatted, so the text shown may
    // differ slightly from the exact mark-up, and converting it back may give a slightly different
    // percentage.
    const Numero prezzo = modLetture::ArrotondaPrezzoVendita(
        c, modLetture::PrezzoFascia(modLetture::LogicaRicarico(c), ricarico, costoRiferimento, prezzoListino,
                                    Aliquota(c, idTabIVA)));
    return modTesto::FormattaPrezzo(c, prezzo, c.Opzioni.MonetaDefault);
}

// The reverse of PrezzoFascia: finds the mark-up on the reference cost, or the discount on the
// list price, that yields the typed price. The outcome is a refusal with its message, or a
// calculated percentage; text that is not a number, and a zero price on a zero base, return the
// result with its initial outcome.
RicaricoDaPrezzo RicaricoDaPrezzoDigitato(Contesto& c, const QString& prezzo, const Numero& costoRiferimento,
                                          const Numero& prezzoListino, const QVariant& idTabIVA)
{
    using modMagazzino::Confronta;
    using modMagazzino::Differenza;
    RicaricoDaPrezzo r;
    Numero digitato;
    try {
        digitato = modTesto::ValoreDecimale(prezzo);
    } catch (const modTesto::ErroreValore&) {
        return r;
    }
    const bool sconto = !modLetture::LogicaRicarico(c);
    // Only the mark-up is stored: a price with no cost under it to give one would be shown and
    // lost, so it is refused. A price of 0 is the one such a band shows anyway.
    const Numero& base = sconto ? prezzoListino : costoRiferimento;
    if (base.cifre == 0) {
        if (digitato.cifre != 0) {
            r.esito = RicaricoDaPrezzo::Esito::Rifiutato;
            r.messaggio = sconto ? TestoListinoZero() : TestoCostoZero();
        }
        return r;
    }
    // The price less its VAT is digitato / f, f = 1 + rate/100; in one fraction with the base:
    // mark-up = (digitato - base·f) / (base·f), discount = (base·f - digitato) / (base·f).
    const Numero baseIvata = modLetture::ConPercento(base, Aliquota(c, idTabIVA));
    const Numero differenza = sconto ? Differenza(baseIvata, digitato) : Differenza(digitato, baseIvata);
    // Multiplying by 100 before dividing keeps the division as the last step, so its rounding is
    // not magnified.
    r.ricarico = modMagazzino::Quoziente(Per(differenza, Numero{100, 0}), baseIvata, 15);
    const Numero limite{999, 0};
    // Exactly 999 is still accepted: on a cost of 10 without VAT, 109.90 passes and 110 gives 1000
    // and is refused. A negative mark-up, meaning a price below cost, is refused, but a negative
    // discount is allowed: 150 on a list price of 100 gives -50.
    if (Confronta(r.ricarico, limite) > 0 || (!sconto && r.ricarico.cifre < 0)) {
        r.esito = RicaricoDaPrezzo::Esito::Rifiutato;
        r.messaggio = sconto ? TestoScontoEccessivo() : r.ricarico.cifre < 0 ? TestoRicaricoNegativo() : TestoRicaricoEccessivo();
        return r;
    }
    r.esito = RicaricoDaPrezzo::Esito::Calcolato;
    return r;
}

}  // namespace modPrezziArticolo
