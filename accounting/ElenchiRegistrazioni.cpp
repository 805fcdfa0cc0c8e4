#include "accounting/ElenchiRegistrazioni.h"

#include "accounting/ValoriDb.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Importo.h"

using contabilita::DataDb;

namespace elenchi {

namespace {

bool Stampato(const QDate& ultimaStampa, const QDate& data) { return ultimaStampa.isValid() && data.isValid() && data <= ultimaStampa; }

}  // namespace

QString SorgenteRegistrazioni(db::Connessione& c)
{
    // A view of this connection only: the firm file keeps no views. The registration's own
    // columns come first, so the browse filters and orders by them.
    c.Esegui(QStringLiteral(
        "CREATE TEMP VIEW IF NOT EXISTS ElencoPrimanota AS SELECT PrimanotaDocumenti.*, CliFor.NomeAbituale AS NomeAbituale "
        "FROM PrimanotaDocumenti LEFT JOIN CliFor ON CliFor.idCliFor = PrimanotaDocumenti.IdClifor"));
    return QStringLiteral("ElencoPrimanota");
}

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
    const DatiSessioneT& d = c.Sessione;
    const bool giornale = Stampato(d.UltimaStampaGiornale, data);
    const QDate registro = tipoIVA == QLatin1String("A")   ? d.UltimaStampaAcquisti
                           : tipoIVA == QLatin1String("V") ? d.UltimaStampaVendite
                           : tipoIVA == QLatin1String("C") ? d.UltimaStampaCorrispettivi
                                                           : QDate();
    const bool iva = Stampato(registro, data);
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
        condizioni << (c.Sessione.MonetaEsercizio == QLatin1String("L") ? QStringLiteral("Importo = ?") : QStringLiteral("ImportoEuro = ?"));
        valori << valore->PerDb();
    }
    const Filtro anno = FiltroArticoli(c, soloSenzaIVA);
    condizioni << anno.condizione;
    return Filtro{condizioni.join(QStringLiteral(" AND ")), valori + anno.valori, {}, {}};
}

QString DomandaEliminaArticolo(Contesto& c, const QDate& data)
{
    if (Stampato(c.Sessione.UltimaStampaGiornale, data))
        return QStringLiteral("Per questa registrazione è già stato stampato in via definitiva il libro giornale: sei sicuro di volerla eliminare?");
    return QStringLiteral("Sei sicuro di voler eliminare questa registrazione ?");
}

}  // namespace elenchi
