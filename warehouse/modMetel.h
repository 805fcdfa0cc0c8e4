#pragma once
// Suppliers' price lists in the METEL format: the check of a file by its name and the import
// into Magazzino, one article per record (the reading itself is LetturaMetel's).

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "platform/Decimale.h"
#include "warehouse/LetturaMetel.h"

class Contesto;
class QIODevice;
namespace modErroriCondivisione { class Scrittura; }

namespace modMetel {

using namespace LetturaMetel;
using LetturaMetel::Controlla;

// The list price in the firm's currency ("L" lire, otherwise euro): the record's price
// converted by 1936.27 when the currencies differ, unrounded.
decimale::Numero PrezzoListino(const RecordArticolo& r, const QString& monetaDitta);

// Phase 1: the file by its name checked, its header summary and the longest article code.
Controllo Controlla(const QString& percorso);

struct Opzioni {
    QVariant idTabIVA;  // for new articles
    bool aggiornaCostiFornitori = false;
    bool conSigla = true;
};

struct Risultato {
    qint64 importati = 0;
    QString errore;  // empty: the whole file was imported
    bool Riuscito() const { return errore.isEmpty(); }
};

// Called with the count of the record being imported at every 100th.
using Avanzamento = std::function<void(qint64 numero)>;

// Phase 2, in the caller's unit, from the file's start: one savepoint per record, so that a
// record that fails leaves nothing of itself and those before it stay; the import then stops
// and tells the line and its cause. Lock errors are thrown for the caller's unit to retry.
Risultato Importa(modErroriCondivisione::Scrittura& s, Contesto& c, QIODevice& file, const Opzioni& o,
                  const Avanzamento& avanzamento = {});

// The messages.
QString TestoNomeMancante();
QString TestoFileMancante();
QString TestoControllo();
QString TestoValuta(const QString& valuta);
QString TestoIvaMancante();
QString TestoImportato(qint64 numero);
QString TestoFine();

}  // namespace modMetel
