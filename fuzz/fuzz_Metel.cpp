// Feeds arbitrary bytes to the METEL reading as a whole price-list file: the header check with
// the scan for the longest code, then every line through the record reader. Whatever the bytes,
// each line gives a record or a cause, and nothing crashes, overflows or reads past a buffer.

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "warehouse/LetturaMetel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    QByteArray file(reinterpret_cast<const char*>(dati), qsizetype(n));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);

    const LetturaMetel::Controllo c = LetturaMetel::Controlla(buffer);
    if (!c.Valido() && c.errore.isEmpty())
        std::abort();

    buffer.reset();
    LetturaMetel::LettoreRighe righe(buffer);
    QString riga;
    for (;;) {
        const auto esito = righe.Leggi(riga);
        if (esito == LetturaMetel::LettoreRighe::Esito::Fine)
            break;
        if (esito == LetturaMetel::LettoreRighe::Esito::TroppoLunga)
            continue;
        if (riga.size() > LetturaMetel::LunghezzaMassimaRiga)
            std::abort();
        LetturaMetel::LeggiIntestazione(riga);
        const LetturaMetel::LetturaRecord r = LetturaMetel::LeggiRecord(riga);
        if (r.causa == LetturaMetel::Causa::Nessuna && r.record.prezzo.scala > 36)
            std::abort();
        // An accepted price is never below zero nor above the price field's own value.
        if (r.causa == LetturaMetel::Causa::Nessuna
            && (r.record.prezzo.cifre < 0 || decimale::ToDouble(r.record.prezzo) > 1e9))
            std::abort();
        LetturaMetel::TestoCausa(r.causa);
    }
    return 0;
}
