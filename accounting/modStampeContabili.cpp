/*
 * Supplies the parts the accounting reports share: the journal columns for a currency, account
 * descriptions and cost centres read through the caller's connection, and the layout and header of
 * the balances. Nothing is kept between calls. ColonneSaldi fixes the print positions;
 * IntestazioneSaldi builds its own from the decimals alone, so titles and rules line up with a
 * body written through another ColonneSaldi.
 */
#include "accounting/modStampeContabili.h"

#include "core/modDate.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace modStampeContabili {

Colonne::Colonne(const QString& moneta)
{
    // Only an exact "L" selects lire; a blank or a lowercase "l" gives euro. Callers paste these
    // column names into their SQL text, so they must remain fixed names chosen here.
    const bool lire = moneta == QLatin1String("L");
    Dare = lire ? QStringLiteral("ImportoDare") : QStringLiteral("ImportoDareEuro");
    Avere = lire ? QStringLiteral("ImportoAvere") : QStringLiteral("ImportoAvereEuro");
    Decimali = lire ? 0 : 2;
}

QString DescrizioneConto(db::Connessione& c, const QString& idConto)
{
    return c.Valore(QStringLiteral("SELECT Descrizione FROM PianoConti WHERE idConto = ?"), {idConto}).toString();
}

QString DescrizioneLivelliConto(db::Connessione& c, const QString& idConto)
{
    QStringList livelli;
    // The levels above the code's own, then its own.
    for (int lunghezza : {3, 7})
        if (idConto.size() > lunghezza) {
            // For "001.003.001" this reads "001" and "001.003", then the full code below. The
            // strict length test keeps a 7-character code from being read twice.
            const QString d = DescrizioneConto(c, idConto.left(lunghezza));
            if (!d.isEmpty())
                livelli << d;
        }
    const QString d = DescrizioneConto(c, idConto);
    if (!d.isEmpty())
        livelli << d;
    return livelli.join(QStringLiteral(" - "));
}

QList<CentroDiCosto> CentriDiCosto(db::Connessione& c, const QString& dal, const QString& al)
{
    QList<CentroDiCosto> centri;
    // Both ends belong to the range; a first code beyond the last finds no centre.
    const QList<QVariantList> righe =
        c.Righe(QStringLiteral("SELECT CDC, Descrizione FROM TabellaCDC WHERE CDC BETWEEN ? AND ? ORDER BY CDC"), {dal, al});
    for (const QVariantList& r : righe)
        centri.append({r.value(0).toString(), r.value(1).toString()});
    return centri;
}

void TitoloCentro(modStampa::FileStampa& f, const CentroDiCosto& centro)
{
    f.Colonna(QStringLiteral("CDC ") + modTesto::AllineaSinistra(centro.Codice, 5) + QStringLiteral(" - ")
                  + modTesto::AllineaSinistra(centro.Descrizione.left(40), 40),
              1);
    f.ScriviRiga();
}

ColonneSaldi::ColonneSaldi(int decimali)
{
    using modStampa::Allinea;
    using modStampa::Formato;
    // Each sum is 15 wide with a blank column between: 54-68, 70-84 and 86-100, so the line ends
    // at column 100.
    const auto somma = [&](const QString& titolo, int inizio) {
        return t.Aggiungi({.Titolo = titolo, .Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo,
                           .Decimali = decimali, .Inizio = inizio});
    };
    Codice = t.Aggiungi({.Titolo = QStringLiteral("Conto"), .Larghezza = 11, .Inizio = 1, .Intera = true});
    Descrizione = t.Aggiungi({.Titolo = QStringLiteral("Descrizione conto"), .Larghezza = 40, .Inizio = 13, .Intera = true});
    Dare = somma(QStringLiteral("Dare"), 54);
    Avere = somma(QStringLiteral("Avere"), 70);
    Saldo = somma(QStringLiteral("Saldo"), 86);
}

QStringList IntestazioneSaldi(int rientro, const QString& titolo, const QDate& dal, const QDate& al, int decimali,
                              const QString& ragioneSociale, const QDateTime& adesso, bool stampante)
{
    QString prima = ragioneSociale;
    if (adesso.isValid()) {
        // The 16 characters start at column 100 - 16 + 1 = 85 and so end at column 100, flush with
        // the Saldo column.
        const QString quando = adesso.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        modStampa::AccodaInColonna(prima, quando, 100 - int(quando.size()) + 1);
    }
    QString riga = QString(rientro, u' ') + titolo + QStringLiteral(" DAL ") + modDate::DataInTesto(dal) + QStringLiteral(" AL ")
                   + modDate::DataInTesto(al);
    if (stampante)
        riga += QString(18, u' ') + modStampa::SegnapostoPagina();
    const ColonneSaldi colonne(decimali);
    const QString linea = colonne.t.Linea();
    return {prima, linea, riga, linea, modStampa::RigaTitoli({&colonne.t}), linea};
}

}  // namespace modStampeContabili
