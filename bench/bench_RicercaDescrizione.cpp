// The warehouse browse's quick selection by description over a supplier's price list: half the
// articles begin with the text searched, in two cases ("CAVO ..." and "Cavo ..."), with other
// articles between them in the description order. The list read page by page to its end, as a
// grid scrolled to the bottom reads it, beside one query of the same rows stepped through the
// SQLite C API in the same run; the first page and the last ones too. For each number of
// articles a new firm (no ANALYZE, as a firm's own file).
//   build/bench/bench_RicercaDescrizione [articles, default 50000 and 200000] [times, default 3]

#include "Banco.h"

#include <sqlite3.h>

#include "core/Contesto.h"
#include "platform/ui/ModelloPaginato.h"
#include "warehouse/modElencoMagazzino.h"

namespace {

QString Descrizione(int i)
{
    switch (i % 4) {
    case 0: return QStringLiteral("CAVO UNIPOLARE %1 MMQ N%2").arg(i % 37).arg(i);
    case 1: return QStringLiteral("Cavo flessibile %1 mmq n%2").arg(i % 41).arg(i);
    case 2: return QStringLiteral("CHIODO %1X%2").arg(i % 23).arg(i);
    default: return QStringLiteral("VITE TE %1X%2").arg(i % 19).arg(i);
    }
}

void Misura(int articoli, int volte)
{
    DittaNuova d;
    db::Connessione& c = d.c;
    {
        QElapsedTimer t;
        t.start();
        db::Transazione tr(c);
        for (int i = 0; i < articoli; ++i)
            c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Famiglia, Descrizione, UM, Giacenza, Note2Descr) "
                                    "VALUES (?, ?, ?, 'M', ?, 0)"),
                     {QStringLiteral("F%1").arg((i * 7919) % articoli, 7, 10, QLatin1Char('0')),
                      QStringLiteral("C%1").arg(i % 40, 2, 10, QLatin1Char('0')), Descrizione(i), double(i % 5)});
        tr.Conferma();
        QTextStream(stdout) << articoli << " articoli creati in " << t.elapsed() << " ms" << Qt::endl;
    }
    // The list and the columns the warehouse browse shows for it.
    const modElencoMagazzino::Elenco lista = modElencoMagazzino::SelezioneRapida({}, {}, QStringLiteral("CAVO"), false);
    const QList<ModelloPaginato::Colonna> colonne = {{QStringLiteral("Famiglia"), QStringLiteral("Famiglia"), {}},
                                                     {QStringLiteral("Codice"), QStringLiteral("Codice"), {}},
                                                     {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}},
                                                     {QStringLiteral("Giacenza "), QStringLiteral("Giacenza"), {}}};
    const QString sql = QStringLiteral("SELECT Descrizione, Codice, Famiglia, Codice, Descrizione, Giacenza FROM Magazzino WHERE ")
                        + lista.filtro + QStringLiteral(" ORDER BY ") + lista.ordine.join(QStringLiteral(", "));
    ConfrontaScorse(QStringLiteral("Articoli per inizio della descrizione (CAVO) su %1, letti a pagine fino in fondo").arg(articoli),
                    volte, c.Motore(), sql, lista.valori, [&] {
                        return std::make_unique<ModelloPaginato>(c, QStringLiteral("Magazzino"), lista.ordine, colonne, lista.filtro,
                                                                 lista.valori);
                    });
}

}  // namespace

int main(int argc, char** argv)
{
    const AvvioBanco avvio(argc, argv);
    const QList<int> articoli = avvio.Testo(1).isEmpty() ? QList<int>{50000, 200000} : QList<int>{avvio.Numero(1, 50000)};
    const int volte = avvio.Numero(2, 3);
    for (const int n : articoli)
        Misura(n, volte);
    return 0;
}
