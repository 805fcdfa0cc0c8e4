#include "accounting/modStampeContabili.h"

#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace modStampeContabili {

Colonne::Colonne(const QString& moneta)
{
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

}  // namespace modStampeContabili
