/*
 * Lists the chart of accounts in fixed columns, one line per account in order of code.
 * Intestazione gives the page header and ScriviElenco the rows; they share no column constants, so
 * the heading text and the column starts must be changed together.
 */
#include "masterdata/ElencoPianoConti.h"

#include "core/Contesto.h"
#include "core/RigheElenco.h"
#include "core/TracciatoStampa.h"
#include "platform/Cursore.h"
#include "platform/Lettura.h"

namespace ElencoPianoConti {

namespace {
constexpr int Lunghezza = 85;
}

QStringList Intestazione(bool stampante)
{
    const QString linea(Lunghezza, u'-');
    return {linea, RigheElenco::Titolo(QStringLiteral("PIANO DEI CONTI"), 34, Lunghezza, stampante), linea,
            QStringLiteral("Codice      Tipo         Cli/For   Descrizione"), linea};
}

void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file)
{
    using RigheElenco::Testo;
    // These starts match the heading's words: "Tipo" begins at character 13, "Cli/For" at 26 and
    // "Descrizione" at 36.
    const modStampa::ColonnaStampa codice = Testo(1), tipo = Testo(13), cliFor = Testo(26), descrizione = Testo(36);
    db::Lettura lettura(ctx.Db());
    db::Cursore k(ctx.Db(), QStringLiteral("SELECT idConto, Tipo, ClienteFornitore, Descrizione FROM PianoConti ORDER BY idConto"));
    k.Esegui();
    modStampa::Impaginatore righe(file);
    while (k.Successiva()) {
        righe.Testo(codice, k, 0);
        const QString t = k.Testo(1);
        // A kind other than SP or CE leaves the column blank.
        if (t == u"SP")
            righe.Testo(tipo, u"Patrimoniale");
        else if (t == u"CE")
            righe.Testo(tipo, u"Economico");
        // Likewise an account marked "A" shows nothing here.
        const QString cf = k.Testo(2);
        if (cf == u"C")
            righe.Testo(cliFor, u"Clienti");
        else if (cf == u"F")
            righe.Testo(cliFor, u"Fornitori");
        righe.Testo(descrizione, k, 3);
        righe.ScriviRiga();
    }
}

}  // namespace ElencoPianoConti
