/*
 * Reads, checks and stores an entry template as one unit, header and rows together. A column table
 * ties the header's columns to the struct's fields. Leggi keeps the header as it was read in
 * m_letti, Scrivi hands that copy to the column table for the comparison with what is stored now,
 * and Applica takes over the key and the new copy after the commit. Scrivi makes none of Valida's
 * checks and stores Righe as it finds them, so Valida has to run first.
 */
#include "accounting/ModelloContabile.h"

#include "accounting/ValoriDb.h"
#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"

const campi::Tabella<ModelloContabile>& ModelloContabile::Campi()
{
    namespace C = Colonne::ModelliTestata;
    using R = ModelloContabile;
    static const campi::Tabella<R> t(Tabelle::ModelliTestata, C::idModello,
                                     {campi::Testo(C::Descrizione, &R::Descrizione), campi::Testo(C::TipoIVA, &R::TipoIVA),
                                      campi::Testo(C::TipoIVARiferimento, &R::TipoIVARiferimento), campi::Id(C::idTabIVA, &R::idTabIVA),
                                      campi::Testo(C::Scadenze, &R::Scadenze), campi::Testo(C::NotaAccredito, &R::NotaAccredito),
                                      campi::Calcolata<R>(C::UltimaModifica, [](const R&) { return contabilita::AdessoDb(); })});
    return t;
}

QString ModelloContabile::TestoDescrizioneDuplicata() { return QStringLiteral("Questa descrizione è già presente in archivio"); }

ModelloContabile ModelloContabile::Nuovo(const QString& tipo)
{
    ModelloContabile m;
    // Just "N" gives a template without VAT; "I" and any unknown kind start as a purchase.
    m.TipoIVA = tipo == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("A");
    return m;
}

std::optional<ModelloContabile> ModelloContabile::Leggi(Contesto& c, qint32 id)
{
    ModelloContabile m;
    const auto letti = Campi().Leggi(c.Db(), id, m);
    if (!letti)
        return std::nullopt;
    m.m_letti = *letti;
    m.idModello = id;
    m.Righe = modModelli::LeggiRigheModello(c.Db(), id);
    return m;
}

Esiti ModelloContabile::Valida(Contesto& c, Domande&)
{
    Esiti e;
    // This changes Righe itself, so a template whose rows all lack an account ends as an empty
    // list and is refused below.
    modModelli::ContaRigheModello(Righe);
    if (modTesto::StringaVuota(Descrizione)) {
        e.Rifiuta(QStringLiteral("Descrizione mancante"), QStringLiteral("Descrizione"));
        return e;
    }
    if (Righe.isEmpty()) {
        e.Rifiuta(QStringLiteral("Non sono stati memorizzati conti per questo modello"), QStringLiteral("Righe"));
        return e;
    }
    // The first faulty row ends the check. Messages count from 1: index 2 is named as row 3.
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
    // A template not yet stored searches with key -1, which leaves out no stored one; a stored
    // template leaves itself out, or saving it unchanged would be refused.
    if (altro.isValid() && !altro.isNull())
        e.Rifiuta(TestoDescrizioneDuplicata(), QStringLiteral("Descrizione"));
    return e;
}

ModelloContabile::Scritto ModelloContabile::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    const auto scritta = Campi().Scrivi(s, *this, idModello ? QVariant(*idModello) : QVariant(), m_letti);
    const qint32 id = scritta.chiave.toInt();
    // The rows need the header's key, which for a new template exists once the header is written.
    modModelli::SalvaRigheModello(s, id, Righe);
    return {id, scritta.letti};
}

void ModelloContabile::Applica(Contesto&, const Scritto& scritto)
{
    idModello = scritto.chiave;
    if (!scritto.letti.isEmpty())
        m_letti = scritto.letti;
}
