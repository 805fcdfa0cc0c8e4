/*
 * Builds the temporary views, filters and confirmation questions behind the lists of registrations
 * and journal articles. The source functions create a view on the given connection and return its
 * name, while the filters run nothing: they pair a condition with values in placeholder order.
 * Filter columns are unqualified, so they must be applied to a source that exposes them under
 * those names. Year bounds, currency and last print dates are read from the session at each call,
 * so a filter or question built earlier does not follow a later change of year.
 */
#include "accounting/ElenchiRegistrazioni.h"

#include "accounting/ContestoContabile.h"
#include "accounting/ValoriDb.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Importo.h"

using contabilita::DataDb;

namespace elenchi {

namespace {

// The day of the last print counts as printed. Both validity tests matter: a null QDate sorts
// before every real date, so a missing date would otherwise pass as already printed.
bool Stampato(const QDate& ultimaStampa, const QDate& data) { return ultimaStampa.isValid() && data.isValid() && data <= ultimaStampa; }

// An amount column (ten-thousandths) converted as modTesto converts, halves away from zero:
// lire to the cent of euro, euro to the lira. The rate's and the scales' common factor of 100
// is taken out, so that no product leaves the integers for any amount the program keeps.
QString ConvertitoSql(const QString& x, contabilita::Moneta da)
{
    // Lire example: 10,000 lire is 100000000, and (200000000 + 193627) / 387254 gives 516 cents,
    // times 100 is 51600, or 5.16 euro. Euro example: 1 euro is 10000, which gives 1936 and then
    // 19360000, or 1,936 lire.
    const QString cambio = QString::number(CambioLireEuro.Decimillesimi() / 100);  // 193627
    const auto arrotondato = [&](const QString& v) {
        return da == contabilita::Moneta::Lire ? QStringLiteral("(2 * %1 + %2) / (2 * %2) * 100").arg(v, cambio)
                                               : QStringLiteral("(2 * %1 * %2 + 1000000) / 2000000 * 10000").arg(v, cambio);
    };
    // SQL integer division truncates toward zero, so adding the half is right only for positive
    // values; a negative amount is negated, rounded and negated back. NULL stays NULL, hence the
    // IFNULL around what callers pass.
    return QStringLiteral("(CASE WHEN %1 >= 0 THEN %2 ELSE -(%3) END)")
        .arg(x, arrotondato(x), arrotondato(QStringLiteral("(-%1)").arg(x)));
}

}  // namespace

// The LEFT JOIN keeps registrations without a matching party, with a NULL name. Repeated calls on
// one connection reuse the view already there.
QString SorgenteRegistrazioni(db::Connessione& c)
{
    // A view of this connection only: the firm file keeps no views. The registration's own
    // columns come first, so the browse filters and orders by them.
    c.Esegui(QStringLiteral(
        "CREATE TEMP VIEW IF NOT EXISTS ElencoPrimanota AS SELECT PrimanotaDocumenti.*, CliFor.NomeAbituale AS NomeAbituale "
        "FROM PrimanotaDocumenti LEFT JOIN CliFor ON CliFor.idCliFor = PrimanotaDocumenti.IdClifor"));
    return QStringLiteral("ElencoPrimanota");
}

QString SorgenteRegistrazioni(Contesto& ctx)
{
    using contabilita::Moneta;
    const Moneta ditta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
    const Moneta anno = Codici::MonetaInUso(ctx.Sessione.MonetaEsercizio);
    // Both currency codes go into the name because IF NOT EXISTS would otherwise keep the first
    // definition, with its conversion, after the session moves to a year in another currency.
    const QString vista = QStringLiteral("ElencoPrimanota") + Codici::Codice(ditta) + Codici::Codice(anno);
    QString importo = QStringLiteral("d.ImportoTotale");
    if (ditta != anno) {
        // An invoice's total is kept in the firm's currency, any other in the year's, as is
        // one that is its VAT rows' own sum (written before the firm changed currency).
        const QString righe = QStringLiteral("(SELECT %1 FROM PrimanotaIVA i WHERE i.idPrimanota = d.idPrimanota)");
        // With no VAT rows the sum is NULL, the comparisons that use it fail, and the CASE falls
        // through to converting the total at once.
        const QString somma = righe.arg(QStringLiteral("SUM(IFNULL(i.Imponibile, 0) + IFNULL(i.ImportoIVA, 0))"));
        // The rows, read in the year's currency, are converted one by one to the firm's to be
        // compared with the stored total. Rows of 100,000 and 20,000 lire give 51.65 + 10.33 =
        // 61.98 euro; a stored 61.98 therefore shows as 120,000 lire, where converting it at once
        // would give 120,010.
        const QString perRiga = righe.arg(QStringLiteral("SUM(%1 + %2)")
                                              .arg(ConvertitoSql(QStringLiteral("IFNULL(i.Imponibile, 0)"), anno),
                                                   ConvertitoSql(QStringLiteral("IFNULL(i.ImportoIVA, 0)"), anno)));
        const QString senzaIVA = QStringLiteral(
            "EXISTS (SELECT 1 FROM PrimanotaIVA i WHERE i.idPrimanota = d.idPrimanota AND IFNULL(i.ImportoIVA, 0) = 0 "
            "AND IFNULL(i.Imponibile, 0) <> 0)");
        // One lira or one cent in ten-thousandths, in the firm's currency because the total is:
        // the difference tolerated when some row has a taxable amount but no VAT.
        const QString unita = ditta == Moneta::Lire ? QStringLiteral("10000") : QStringLiteral("100");
        const QString totale = QStringLiteral("IFNULL(d.ImportoTotale, 0)");
        importo = QStringLiteral("CASE WHEN IFNULL(d.CreatoDa, '') NOT IN ('F_', 'FA') THEN d.ImportoTotale "
                                 "WHEN %1 <> 0 AND %1 = %2 THEN d.ImportoTotale "
                                 "WHEN ABS(%3 - %1) = 0 OR (%4 AND ABS(%3 - %1) = %5) THEN %2 "
                                 "ELSE %6 END")
                      .arg(totale, somma, perRiga, senzaIVA, unita, ConvertitoSql(totale, ditta));
    }
    // A view of this connection only, one for each pair of currencies.
    ctx.Db().Esegui(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT d.*, CliFor.NomeAbituale AS NomeAbituale, %2 AS "
                                   "ImportoNellAnno FROM PrimanotaDocumenti d LEFT JOIN CliFor ON CliFor.idCliFor = d.IdClifor")
                        .arg(vista, importo));
    return vista;
}

// A party takes precedence: when it is given, the kind is ignored. Both ends of the year are
// included, and each added condition appends its value in the same order.
Filtro FiltroRegistrazioni(Contesto& c, std::optional<qint32> idCliFor, const QString& tipoIVA)
{
    Filtro f;
    f.condizione = QStringLiteral("DataRegistrazione BETWEEN ? AND ?");
    f.valori = {DataDb(c.Sessione.DataIniContabile), DataDb(c.Sessione.DataFinContabile)};
    if (idCliFor) {
        f.condizione += QStringLiteral(" AND IdClifor = ?");
        f.valori << *idCliFor;
    } else if (!tipoIVA.isEmpty()) {
        f.condizione += QStringLiteral(" AND TipoIVA = ?");
        f.valori << tipoIVA;
    }
    return f;
}

QString DomandaEliminaRegistrazione(Contesto& c, const QDate& data, const QString& tipoIVA)
{
    return DomandaEliminaRegistrazione(c, {{data, tipoIVA}});
}

// The two flags accumulate over the whole list, so the question naming both books may come from
// two different registrations. An empty list gives the plain question.
QString DomandaEliminaRegistrazione(Contesto& c, const QList<std::pair<QDate, QString>>& registrazioni)
{
    const DatiSessioneT& d = c.Sessione;
    bool giornale = false, iva = false;
    for (const auto& [data, tipoIVA] : registrazioni) {
        // Any other kind gets a null date, which Stampato takes as not printed.
        const QDate registro = tipoIVA == QLatin1String("A")   ? d.UltimaStampaAcquisti
                               : tipoIVA == QLatin1String("V") ? d.UltimaStampaVendite
                               : tipoIVA == QLatin1String("C") ? d.UltimaStampaCorrispettivi
                                                               : QDate();
        giornale = giornale || Stampato(d.UltimaStampaGiornale, data);
        iva = iva || Stampato(registro, data);
    }
    // Tested before the single cases, which would otherwise hide that the other book is printed
    // too.
    if (giornale && iva)
        return QStringLiteral("Per questa registrazione sono già stati stampati in via definitiva sia il libro giornale che il "
                              "registro I.V.A.: sei sicuro di volerla eliminare?");
    if (iva)
        return QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il registro I.V.A.: sei sicuro di volerla eliminare?");
    if (giornale)
        return QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il libro giornale: sei sicuro di volerla eliminare?");
    return QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?");
}

Filtro FiltroArticoli(Contesto& c, bool soloSenzaIVA)
{
    Filtro f;
    f.condizione = QStringLiteral("DataArticolo BETWEEN ? AND ?");
    f.valori = {DataDb(c.Sessione.DataIniContabile), DataDb(c.Sessione.DataFinContabile)};
    if (soloSenzaIVA)
        f.condizione = QStringLiteral("idPrimanota IS NULL AND ") + f.condizione;
    return f;
}

// A refusal carries an empty condition, so callers must look at errore before using the filter.
// Blank boxes add nothing, leaving just the year's filter.
Filtro FiltroArticoli(Contesto& c, const QString& data, const QString& importo, bool soloSenzaIVA)
{
    QStringList condizioni;
    QVariantList valori;
    if (!modTesto::StringaVuota(data)) {
        const auto giorno = modDate::ConvertiData(data);
        if (!giorno || !modDate::DataValida(data))
            return Filtro{{}, {}, QStringLiteral("Data non corretta"), QStringLiteral("data")};
        condizioni << QStringLiteral("DataArticolo = ?");
        valori << DataDb(*giorno);
    }
    if (!modTesto::StringaVuota(importo)) {
        const auto valore = Importo::DaTesto(importo);
        if (!valore)
            return Filtro{{}, {}, QStringLiteral("Importo non corretto"), QStringLiteral("importo")};
        // The match is exact, on the column of the year's currency.
        condizioni << (c.Sessione.MonetaEsercizio == QLatin1String("L") ? QStringLiteral("Importo = ?") : QStringLiteral("ImportoEuro = ?"));
        valori << valore->PerDb();
    }
    // The typed conditions come first, so their values must precede the year's two dates. The year
    // still applies: a day outside it finds nothing.
    const Filtro anno = FiltroArticoli(c, soloSenzaIVA);
    condizioni << anno.condizione;
    return Filtro{condizioni.join(QStringLiteral(" AND ")), valori + anno.valori, {}, {}};
}

// Only the journal's print date counts here; VAT registers are not consulted.
QString DomandaEliminaArticolo(Contesto& c, const QDate& data)
{
    if (Stampato(c.Sessione.UltimaStampaGiornale, data))
        return QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il libro giornale: sei sicuro di volerla eliminare?");
    return QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?");
}

}  // namespace elenchi
