/*
 * Moves the stock of an article and, through its bill of materials, of its components, and keeps
 * the committed quantities. A movement goes through Movimenta, which updates the article, the
 * journal and the supplier link and then may call ScaricaComponenti; that calls Movimenta again
 * for each component, so the two recurse down the bill. They share the path of codes being
 * expanded, which stops a bill that contains itself, and the caller's write unit, warnings and
 * shortage flag. Quantities are summed as exact decimals and become doubles when they are bound to
 * a statement.
 */
#include "warehouse/modMagazzino.h"

#include <QDate>

#include "core/Contesto.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "platform/Database.h"
#include "platform/Decimale.h"

namespace modMagazzino {

namespace {

// The decimals of quantities as the options set them.
int DecimaliQuantitaOpzioni(const Contesto& c) { return c.Opzioni.QuantitaConDecimali ? c.Opzioni.NumeroDecimaliQuantita : 0; }

using decimale::Intero;
using decimale::Numero;
using decimale::Regola;
using Scrittura = modErroriCondivisione::Scrittura;

// a + segno·b, exactly.
Numero Somma(const Numero& a, const Numero& b, int segno)
{
    // Both numbers are brought to the larger scale before adding: 1.5 and 0.25 become 150 and 25
    // hundredths, giving 1.75.
    const int scala = std::max(a.scala, b.scala);
    return decimale::Normalizzato(
        Numero{a.cifre * decimale::Potenza10(scala - a.scala) + segno * b.cifre * decimale::Potenza10(scala - b.scala), scala});
}

// a + segno·b, rounded to four decimals halves away from zero, as "0.0000" does.
Numero SommaQuattroDecimali(const Numero& a, const Numero& b, int segno)
{
    const auto r = decimale::Riscala(Somma(a, b, segno), 4, Regola::MetaLontanoDaZero);
    return decimale::Normalizzato(Numero{r.value_or(0), 4});
}

// The stored date; Null for an invalid one.
QVariant DataDb(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

// The path holds the codes from the starting article down to the current one, not all those
// visited, so a component used in two branches of a bill is accepted. Case is ignored, so codes
// that differ in case alone count as the same article.
bool InPercorso(const QStringList& percorso, const QString& codice)
{
    return percorso.contains(codice, Qt::CaseInsensitive);
}

struct Componente {
    QString codice;
    Numero quantita;
};

// Returns the direct components with their quantity per unit. The join leaves out components that
// are no longer articles, so callers can count on each code having been on file when read. The
// rows are all in memory before the caller starts writing.
QList<Componente> Componenti(Scrittura& s, const QString& codice)
{
    const QList<QVariantList> righe = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT d.CodFiglio, d.quantita FROM DistinteMagazzino d "
                                                    "INNER JOIN Magazzino m ON d.CodFiglio = m.Codice "
                                                    "WHERE d.CodPadre = ? ORDER BY d.Sequenza, d.CodFiglio"),
                                     {codice});
    });
    QList<Componente> c;
    for (const QVariantList& r : righe)
        c.append({r.at(0).toString(), NumeroDb(r.at(1))});
    return c;
}

// Declared ahead because it and ScaricaComponenti call each other.
void Movimenta(Scrittura& s, Contesto& ctx, const MovimentoMagazzino& m, bool& sottoScorta, Esiti& avvisi, QStringList& percorso);

void ScaricaComponenti(Scrittura& s, Contesto& ctx, const QString& codice, const Numero& quantita, const QDate& dataRegistrazione,
                       const QDate& dataMovimento, bool& sottoScorta, Esiti& avvisi, QStringList& percorso)
{
    for (const Componente& c : Componenti(s, codice)) {
        // Checked before the component is moved, since going down into it again would never end.
        if (InPercorso(percorso, c.codice))
            throw DistintaCiclica(c.codice);
        MovimentoMagazzino f;
        f.Codice = c.codice;
        // The need is rounded to the decimals of the options, and the rounded figure goes on to
        // the next level: 2.5 per unit for 3 units is 7.5, moved as 8 when quantities have no
        // decimals.
        f.Quantita = QuantitaOpzioni(ctx, Prodotto(c.quantita, quantita));
        f.DataRegistrazione = dataRegistrazione;
        f.DataMovimento = dataMovimento;
        // The direction of this fixed reason is looked up in CausMovMag like any other, so the
        // reason must be registered or the whole movement is refused.
        f.idCausale = 5;
        f.AggiornaCostiPrezzi = true;
        // Each component needs its own flag. Movimenta resets the one it is given, which would
        // wipe out a shortage found in an earlier component, and leaves it alone for an excluded
        // family, hence the starting value.
        bool proprio = false;
        percorso.append(c.codice);
        Movimenta(s, ctx, f, proprio, avvisi, percorso);
        // Taken off again so that the next component is checked against its own ancestors and not
        // its siblings.
        percorso.removeLast();
        if (proprio)
            sottoScorta = true;
    }
}

// Goes down the whole bill whatever the unloading criterion or the excluded families say; those
// are consulted for movements. A negative quantity releases what was committed.
void Impegna(Scrittura& s, Contesto& ctx, const QString& codice, const Numero& quantita, QStringList& percorso)
{
    for (const Componente& c : Componenti(s, codice)) {
        if (InPercorso(percorso, c.codice))
            throw DistintaCiclica(c.codice);
        // Exactly the component's share; the quantity rounded as the options say feeds the next level.
        const Numero aggiunta = Prodotto(c.quantita, quantita);
        // The result can be ignored: Componenti has already left out the codes without an article.
        modMagazzino::Impegna(s, c.codice, aggiunta);
        percorso.append(c.codice);
        Impegna(s, ctx, c.codice, QuantitaOpzioni(ctx, aggiunta), percorso);
        percorso.removeLast();
    }
}

// The order inside matters: tests that can end the movement come first, then stock, journal and
// supplier link, and the components last. A refusal met deeper in the bill comes after the
// parent's writes, and undoing them is left to the caller's unit.
void Movimenta(Scrittura& s, Contesto& ctx, const MovimentoMagazzino& m, bool& sottoScorta, Esiti& avvisi, QStringList& percorso)
{
    // The reason's direction comes with the article: one statement for every row of a document.
    const QList<QVariantList> articolo = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT Famiglia, Giacenza, ScortaMinima, QImpegnata, "
                                                    "(SELECT CaricoScarico FROM CausMovMag WHERE idCausale = ?) "
                                                    "FROM Magazzino WHERE Codice = ?"),
                                     {m.idCausale, m.Codice});
    });
    const QString famiglia = articolo.isEmpty() ? QString() : articolo.first().at(0).toString();
    // An excluded family leaves everything as it is: no stock, journal or components, and the
    // shortage flag keeps the caller's value. The match is case-sensitive.
    if (ctx.Impostazioni.FamigliaArticoliNonScaricare.contains(famiglia, Qt::CaseSensitive))
        return;
    sottoScorta = false;
    const Numero& quantita = m.Quantita;
    const Numero& listino = m.PrezzoListino;
    const Numero& netto = m.PrezzoNetto;
    // A missing article gives a warning and the caller can go on with its other rows, whereas a
    // missing reason below throws and ends the operation.
    if (articolo.isEmpty()) {
        avvisi.Avvisa(TestoArticoloMancante(m.Codice));
        return;
    }
    const QVariantList& a = articolo.first();
    // Null means that the reason is not on file or has no direction; without one the sign of the
    // movement is unknown.
    if (a.at(4).isNull())
        throw RifiutoOperazione(TestoCausaleNonRegistrata(m.idCausale));
    const bool scarico = a.at(4).toString() == u"S";

    // New values are computed here and written whole, so a statement run again after a lock
    // error sets the same values instead of moving the stock a second time.
    const Numero giacenza = SommaQuattroDecimali(NumeroDb(a.at(1)), quantita, scarico ? -1 : 1);
    // Judged on the new stock. With 10 in stock and a minimum of 8, unloading 2 leaves exactly the
    // minimum and is no shortage; unloading 3 is.
    sottoScorta = giacenza.cifre < 0 || Confronta(giacenza, NumeroDb(a.at(2))) < 0;
    QString sql = QStringLiteral("UPDATE Magazzino SET Giacenza = ?");
    QVariantList valori{Reale(giacenza)};
    // An unload also uses up the commitment by the same quantity. A load leaves it unchanged.
    if (scarico && ctx.Opzioni.GestireQuantitaImpegnata) {
        sql += QStringLiteral(", QImpegnata = ?");
        valori << Reale(Somma(NumeroDb(a.at(3)), quantita, -1));
    }
    if (listino.cifre != 0 && m.AggiornaCostiPrezzi && !m.NonAggiornareSconti) {
        sql += QStringLiteral(", PrezzoListino = ?");
        valori << Reale(listino);
    }
    // The code is appended last because its "?" closes the statement, after however many columns
    // were added above.
    s.Esegui(sql + QStringLiteral(" WHERE Codice = ?"), valori << m.Codice);

    // The journal keeps the quantity as given, without a sign for the direction; readers take that
    // from the reason.
    if (ctx.Opzioni.GestireGiornaleDiMagazzino)
        s.Esegui(QStringLiteral("INSERT INTO GiornaleMagazzino (Codice, quantita, DataMovimento, DataRegistrazione, idCausale, "
                                "NDocumento, DataDocumento, IdClifor, PrezzoNetto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {m.Codice, Reale(quantita), DataDb(m.DataMovimento), DataDb(m.DataRegistrazione), m.idCausale,
                  m.NDocumento.isNull() ? QStringLiteral("") : m.NDocumento, DataDb(m.DataDocumento),
                  m.IdClifor == -1 ? QVariant() : QVariant(m.IdClifor), Reale(netto)});

    // Stays false for an unload, so unloading does not change the article's net price.
    bool preferenziale = false;
    if (!scarico) {
        auto nessunLegame = [&] {
            return s.Valore(QStringLiteral("SELECT COUNT(*) FROM LinkMagazzinoFornitori WHERE CodiceArticolo = ?"), {m.Codice})
                       .toInt()
                   == 0;
        };
        if (m.IdClifor != -1) {
            const QList<QVariantList> legame = s.Passo([&] {
                return s.Connessione().Righe(QStringLiteral("SELECT idMagazzinoFornitori, Preferenziale FROM LinkMagazzinoFornitori "
                                                            "WHERE CodiceArticolo = ? AND IdClifor = ?"),
                                             {m.Codice, m.IdClifor});
            });
            QVariant id;
            if (legame.isEmpty()) {
                // Asked before the insert, or the new link would count itself: the first supplier
                // linked to an article becomes the preferred one, later ones do not.
                preferenziale = nessunLegame();
                s.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, Preferenziale) VALUES (?, ?, ?)"),
                         {m.Codice, m.IdClifor, preferenziale ? QStringLiteral("S") : QStringLiteral("N")});
                // Must directly follow the insert, as another insert in between would change the
                // last id.
                id = s.Passo([&] { return s.Connessione().UltimoId(); });
            } else {
                id = legame.first().at(0);
                preferenziale = legame.first().at(1).toString() == u"S";
            }
            QString agg = QStringLiteral("UPDATE LinkMagazzinoFornitori SET UltimoCarico = ?");
            QVariantList v{DataDb(m.DataMovimento)};
            // The date of the last load is always renewed, but a zero price leaves the supplier's
            // stored price and discounts as they were. Discounts are written just along with a
            // price.
            if (netto.cifre != 0 && m.AggiornaCostiPrezzi) {
                agg += QStringLiteral(", PrezzoNetto = ?");
                v << Reale(netto);
                if (!m.NonAggiornareSconti) {
                    agg += QStringLiteral(", Sc1 = ?, Sc2 = ?, Sc3 = ?");
                    v << Reale(m.Sc1) << Reale(m.Sc2) << Reale(m.Sc3);
                }
            }
            s.Esegui(agg + QStringLiteral(" WHERE idMagazzinoFornitori = ?"), v << id);
        } else {
            // A load without a supplier counts as preferred when the article has no supplier
            // links, so its price can still reach the article.
            preferenziale = nessunLegame();
        }
    }
    // The article's net price follows the preferred supplier; a load from another one changes that
    // supplier's link alone.
    if (preferenziale && m.AggiornaCostiPrezzi)
        s.Esegui(QStringLiteral("UPDATE Magazzino SET PrezzoNetto = ? WHERE Codice = ?"), {Reale(netto), m.Codice});

    const QString criterio = ctx.Opzioni.CriterioScaricoDistintaArticoli;
    // "N" leaves the components alone, "C" moves them on a load, "S" on an unload, and any other
    // value on both. The test is repeated for each component with the direction of its own reason,
    // so the descent may stop after one level.
    const bool esplodi = criterio == u"N" ? false : criterio == u"C" ? !scarico : criterio == u"S" ? scarico : true;
    if (esplodi)
        ScaricaComponenti(s, ctx, m.Codice, m.Quantita, m.DataRegistrazione, m.DataMovimento, sottoScorta, avvisi, percorso);
}

}  // namespace

DistintaCiclica::DistintaCiclica(const QString& codice)
    : RifiutoOperazione(QStringLiteral("La distinta base dell'articolo ") + codice
                        + QStringLiteral(" contiene l'articolo stesso, direttamente o attraverso i suoi componenti: impossibile "
                                         "effettuare il movimento di magazzino.")),
      m_codice(codice)
{
}

void MovimentaMagazzino(Scrittura& s, Contesto& c, const MovimentoMagazzino& m, bool& SottoScorta, Esiti& avvisi)
{
    // The path starts with the article itself, so a bill where A contains B and B contains A is
    // caught when A comes up again.
    QStringList percorso{m.Codice};
    Movimenta(s, c, m, SottoScorta, avvisi, percorso);
}

QString TestoCausaleNonRegistrata(qint32 idCausale)
{
    return QStringLiteral("Codice causale movimento non registrato (") + QString::number(idCausale)
           + QStringLiteral("): impossibile effettuare il movimento di magazzino.");
}

QString TestoArticoloMancante(const QString& codice)
{
    return QStringLiteral("L'Articolo di codice ") + codice
           + QStringLiteral(" non è più presente in archivio: impossibile effettuarne lo scarico");
}

// Throws for a reason that is missing or has no direction, so that it is not mistaken for a load.
bool IsCausaleScarico(Scrittura& s, qint32 idCausale)
{
    const QVariant v = s.Valore(QStringLiteral("SELECT CaricoScarico FROM CausMovMag WHERE idCausale = ?"), {idCausale});
    if (v.isNull())
        throw RifiutoOperazione(TestoCausaleNonRegistrata(idCausale));
    return v.toString() == u"S";
}

bool IsFamigliaNonScaricare(Scrittura& s, Contesto& c, const QString& codice)
{
    const QString famiglia = s.Valore(QStringLiteral("SELECT Famiglia FROM Magazzino WHERE Codice = ?"), {codice}).toString();
    return c.Impostazioni.FamigliaArticoliNonScaricare.contains(famiglia, Qt::CaseSensitive);
}

// Moves the components and not the article itself. SottoScorta is raised on a shortage but not
// cleared here, so the caller must set it beforehand.
void ScaricaComponentiDistinta(Scrittura& s, Contesto& c, const QString& codice, const Numero& quantita, const QDate& dataRegistrazione,
                               const QDate& dataMovimento, bool& SottoScorta, Esiti& avvisi)
{
    QStringList percorso{codice};
    ScaricaComponenti(s, c, codice, quantita, dataRegistrazione, dataMovimento, SottoScorta, avvisi, percorso);
}

// Adds a signed quantity to the commitment, without rounding, and returns false when the article
// does not exist. Like the stock, the new total is computed first and written whole.
bool Impegna(Scrittura& s, const QString& codice, const Numero& quantita)
{
    const QList<QVariantList> riga = s.Passo(
        [&] { return s.Connessione().Righe(QStringLiteral("SELECT QImpegnata FROM Magazzino WHERE Codice = ?"), {codice}); });
    if (riga.isEmpty())
        return false;
    s.Esegui(QStringLiteral("UPDATE Magazzino SET QImpegnata = ? WHERE Codice = ?"),
             {Reale(Somma(NumeroDb(riga.first().at(0)), quantita)), codice});
    return true;
}

void ImpegnaComponentiDistinta(Scrittura& s, Contesto& c, const QString& codice, const Numero& quantita)
{
    QStringList percorso{codice};
    Impegna(s, c, codice, quantita, percorso);
}

Numero QuantitaOpzioni(Contesto& c, const Numero& quantita)
{
    // With two decimals 2.345 becomes 2.35; when the options exclude decimals it becomes 2.
    const int decimali = DecimaliQuantitaOpzioni(c);
    const auto r = decimale::Riscala(quantita, decimali, Regola::MetaLontanoDaZero);
    return decimale::Normalizzato(Numero{r.value_or(0), decimali});
}

Numero Somma(const Numero& a, const Numero& b) { return Somma(a, b, 1); }
Numero Differenza(const Numero& a, const Numero& b) { return Somma(a, b, -1); }

// Takes the sign of the exact difference, so 1.5 and 1.50 are equal and no tolerance is needed.
int Confronta(const Numero& a, const Numero& b)
{
    const Intero d = Somma(a, b, -1).cifre;
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

Numero Arrotondato(const Numero& n, int decimali)
{
    const auto r = decimale::Riscala(n, decimali, Regola::MetaLontanoDaZero);
    // A number that cannot be brought to the requested decimals is returned as it came.
    return r ? decimale::Normalizzato(Numero{*r, decimali}) : n;
}

Numero NumeroDb(const QVariant& valore) { return decimale::DaDb(valore); }

// A double may not hold a decimal exactly, so sums and comparisons belong before this conversion,
// on Numero.
QVariant Reale(const Numero& n) { return decimale::ToDouble(n); }

}  // namespace modMagazzino
