#include "accounting/ModelloContabile.h"

#include "accounting/ValoriDb.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

namespace {

const QStringList Colonne = {QStringLiteral("Descrizione"), QStringLiteral("TipoIVA"),     QStringLiteral("TipoIVARiferimento"),
                             QStringLiteral("idTabIVA"),    QStringLiteral("Scadenze"),    QStringLiteral("NotaAccredito"),
                             QStringLiteral("UltimaModifica")};

}  // namespace

QString ModelloContabile::TestoDescrizioneDuplicata() { return QStringLiteral("Questa descrizione è già presente in archivio"); }

ModelloContabile ModelloContabile::Nuovo(const QString& tipo)
{
    ModelloContabile m;
    m.TipoIVA = tipo == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("A");
    return m;
}

std::optional<ModelloContabile> ModelloContabile::Leggi(Contesto& c, qint32 id)
{
    const auto letti = Record::LeggiRiga(c.Db(), QStringLiteral("ModelliTestata"), QStringLiteral("idModello"), id, Colonne);
    if (!letti)
        return std::nullopt;
    ModelloContabile m;
    m.m_letti = *letti;
    m.idModello = id;
    m.Descrizione = letti->at(0).toString();
    m.TipoIVA = letti->at(1).toString();
    m.TipoIVARiferimento = letti->at(2).toString();
    m.idTabIVA = contabilita::IdDaDb(letti->at(3));
    m.Scadenze = letti->at(4).toString();
    m.NotaAccredito = letti->at(5).toString();
    m.Righe = modModelli::LeggiRigheModello(c.Db(), id);
    return m;
}

Esiti ModelloContabile::Valida(Contesto& c, Domande&)
{
    Esiti e;
    modModelli::ContaRigheModello(Righe);
    if (modTesto::StringaVuota(Descrizione)) {
        e.Rifiuta(QStringLiteral("Descrizione mancante"), QStringLiteral("Descrizione"));
        return e;
    }
    if (Righe.isEmpty()) {
        e.Rifiuta(QStringLiteral("Non sono stati memorizzati conti per questo modello"), QStringLiteral("Righe"));
        return e;
    }
    for (int i = 0; i < Righe.size(); ++i) {
        const RigaModello& r = Righe.at(i);
        const QString n = QString::number(i + 1) + QLatin1Char('.');
        if (modTesto::StringaVuota(r.idConto))
            e.Rifiuta(QStringLiteral("Manca il numero di conto nella riga n. ") + n, QStringLiteral("Righe"));
        else if (modTesto::StringaVuota(r.DareAvere))
            e.Rifiuta(QStringLiteral("Manca il dato Dare/Avere nella riga n. ") + n, QStringLiteral("Righe"));
        else if (modTesto::StringaVuota(r.Tipo))
            e.Rifiuta(QStringLiteral("Manca il dato Importo nella riga n. ") + n, QStringLiteral("Righe"));
        if (!e.Valido())
            return e;
    }
    // Compared as the unique index compares.
    const QVariant altro = c.Db().Valore(
        QStringLiteral("SELECT idModello FROM ModelliTestata WHERE Descrizione = ? AND idModello <> ? LIMIT 1"),
        {Descrizione, idModello.value_or(-1)});
    if (altro.isValid() && !altro.isNull())
        e.Rifiuta(TestoDescrizioneDuplicata(), QStringLiteral("Descrizione"));
    return e;
}

ModelloContabile::Scritto ModelloContabile::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    if (idModello)
        Record::VerificaNonCambiato(s, QStringLiteral("ModelliTestata"), QStringLiteral("idModello"), *idModello, Colonne, m_letti);
    const QVariantList valori = {Descrizione,
                                 TipoIVA,
                                 TipoIVARiferimento,
                                 contabilita::NullabileDb(idTabIVA),
                                 Scadenze,
                                 NotaAccredito,
                                 contabilita::AdessoDb()};
    const qint32 id = Record::ScriviRiga(s, QStringLiteral("ModelliTestata"), QStringLiteral("idModello"),
                                         idModello ? QVariant(*idModello) : QVariant(), Colonne, valori)
                          .toInt();
    modModelli::SalvaRigheModello(s, id, Righe);
    const auto letti = Record::LeggiRiga(s.Connessione(), QStringLiteral("ModelliTestata"), QStringLiteral("idModello"), id, Colonne);
    return {id, letti.value_or(QVariantList())};
}

void ModelloContabile::Applica(Contesto&, const Scritto& scritto)
{
    idModello = scritto.chiave;
    if (!scritto.letti.isEmpty())
        m_letti = scritto.letti;
}
