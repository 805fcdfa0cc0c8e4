#pragma once
// Bank receipts of sales invoices: the open due dates collected by bank receipt in a period,
// their list for the screen or the printer, the presenter data kept in the settings row, and
// the mark that an issued receipt is no longer offered.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Codici.h"
#include "core/Record.h"
#include "platform/Importo.h"
#include "fiscal/modRiBa.h"

namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }
namespace modStampa { class FileStampa; }

namespace ricevute {

// An amount of a document header, stored as REAL; Null is 0.
Importo ImportoTestata(const QVariant& valore);

struct Periodo {
    bool perDataFattura = true;  // else by due date
    QDate dataIni, dataFin;      // both included
};

// One receipt: its due date and what the list and the bank file need.
struct RigaRiBa {
    qint32 idMovimento = 0;
    QString NomeAbituale;
    modRiBa::RicevutaRiBa ricevuta;
};

// The open due dates of invoices (not accompanying ones, not credit notes) whose payment terms
// are collected by bank receipt and whose receipt was not issued, by due date, invoice date and
// number.
QList<RigaRiBa> SelezionaScadenzeRiBa(db::Connessione& c, const Periodo& p);

// The four heading lines of the list; for the printer the title carries the page slot.
QStringList Intestazione(const Periodo& p, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);

// Nine lines a receipt, then the count and the total. True when some client shows neither a
// VAT number nor a tax code.
bool ScriviElencoRiBa(modStampa::FileStampa& file, const QList<RigaRiBa>& righe, Moneta moneta);
inline const QString TestoSenzaPartitaIVA = QStringLiteral("ATTENZIONE: uno o più clienti sono privi di partita IVA.");

// The presenter boxes as typed, checked before a bank file in the order the window asks them.
// Fields: "txtABI", "txtCAB", "txtCC", "txtCodAzienda", "txtDataPresentazione", "txtRagSoc".
struct DatiPresentatore {
    QString codiceAzienda, abi, cab, contoCorrente, ragioneSociale;
    QString dataPresentazione;  // as typed
    Esiti Valida() const;
    modRiBa::Presentatore Presentatore() const;
};

DatiPresentatore LeggiDatiPresentatore(db::Connessione& c);
// Stores the five boxes in the settings row, in the caller's unit.
void SalvaDatiPresentatoreRiBa(modErroriCondivisione::Scrittura& s, const DatiPresentatore& d);
// Marks the receipts issued, in the caller's unit.
void SegnaRiBaStampate(modErroriCondivisione::Scrittura& s, const QList<RigaRiBa>& righe);

}  // namespace ricevute

Q_DECLARE_TYPEINFO(ricevute::RigaRiBa, Q_RELOCATABLE_TYPE);
