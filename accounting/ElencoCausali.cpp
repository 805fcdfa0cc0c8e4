/*
 * Prints the entry templates as fixed-width lines, ordered by description, and registers the
 * heading and body as callbacks under the report's name. Registra must run before a job can find
 * the report there. The heading takes the customer name from the job, while the body depends only
 * on the database.
 */
#include "accounting/ElencoCausali.h"

#include "core/Contesto.h"
#include "core/RigheElenco.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modReport.h"
#include "platform/Cursore.h"
#include "platform/Lettura.h"

namespace ElencoCausali {

namespace {
constexpr int Lunghezza = 85;
}

QString NomeReport() { return QStringLiteral("caus prim ele.rpt"); }

// The 60 that places the last heading is also the start of the type column in ScriviElenco, so
// change them together.
QStringList Intestazione(Contesto& ctx, const QString& nomeCliente, bool stampante)
{
    const QString linea(Lunghezza, u'-');
    return {RigheElenco::NomeEData(nomeCliente, modDate::DataLavoro(ctx), Lunghezza), linea,
            RigheElenco::Titolo(QStringLiteral("ELENCO CAUSALI"), 35, Lunghezza, stampante), linea,
            RigheElenco::FinoA(QStringLiteral("Codice Descrizione"), 60) + QStringLiteral("Tipo I.V.A."), linea};
}

void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file)
{
    const modStampa::ColonnaStampa codice = RigheElenco::Numero(1, 6), descrizione = RigheElenco::Testo(8),
                                   tipo = RigheElenco::Testo(60);
    // Declared before the cursor, so it is destroyed after it.
    db::Lettura lettura(ctx.Db());
    db::Cursore k(ctx.Db(), QStringLiteral("SELECT idModello, Descrizione, TipoIVA FROM ModelliTestata ORDER BY Descrizione"));
    k.Esegui();
    modStampa::Impaginatore righe(file);
    while (k.Successiva()) {
        // A null code leaves its column unwritten, but the line is still printed.
        if (!k.Nullo(0))
            righe.Numero(codice, k.Intero(0));
        righe.Testo(descrizione, k, 1);
        righe.Testo(tipo, k, 2);
        righe.ScriviRiga();
    }
}

void Registra()
{
    modReport::RegistraReport(
        NomeReport(),
        {[](Contesto& ctx, const modReport::LavoroReport& l, bool stampante) {
             return Intestazione(ctx, modReport::Formula(l, QStringLiteral("NomeCliente")), stampante);
         },
         [](Contesto& ctx, modStampa::FileStampa& f, const modReport::LavoroReport&) { ScriviElenco(ctx, f); }});
}

}  // namespace ElencoCausali
