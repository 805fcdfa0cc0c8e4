#pragma once
// The paper bank receipt of one invoice or accompanying invoice: the document with its client
// and due dates, and the pre-printed receipt form drawn at fixed millimetre positions.
// Nothing is written: a receipt printed on paper is not issued for the bank file.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "accounting/modScadenze.h"
#include "core/Codici.h"
#include "platform/Importo.h"

class Esiti;
class Stampante;
struct CarattereStampa;
struct OpzioniRicevuteBancarie;
namespace db { class Connessione; }

namespace modRicevuteBancarie {

struct DocumentoRiBa {
    bool accompagnatoria = false;
    qint32 numero = 0;
    QDate data;
    Importo totale;  // taxable plus VAT
    QString bancaAppoggio;
    QString nomeAbituale, ragioneSociale1, ragioneSociale2, indirizzo, cap, citta, provincia;
    QList<Scadenza> scadenze;  // by due date, paid and open alike; none for a credit note
};

// "F_" or "FA"; nothing when the document is gone.
std::optional<DocumentoRiBa> LeggiDocumentoRiBa(db::Connessione& c, const QString& tipo, qint32 idDocumento);

// In lire every amount is whole; in euro the cents are kept (figures with two decimals, words
// with the cents after a slash).
QString EtichettaDocumento(const DocumentoRiBa& d, Moneta moneta);
QString RigaScadenza(const Scadenza& s, Moneta moneta);
// The amount and the date of a line of the due-date list.
QString ImportoDaRiga(const QString& riga);
QString DataDaRiga(const QString& riga);
QString ImportoInLettere(const Importo& importo, Moneta moneta);

struct DatiModuloRiBa {
    QDate scadenza;
    Importo importo;
    const DocumentoRiBa* documento = nullptr;
};

// Draws one receipt page; false when a font cannot be applied (the page is dropped, the
// refusal goes to `avvisi`).
bool StampaModuloRiBa(Stampante& s, const DatiModuloRiBa& dati, const OpzioniRicevuteBancarie& margini,
                      const CarattereStampa& normale, const CarattereStampa& compresso, Moneta moneta, Esiti& avvisi);

}  // namespace modRicevuteBancarie
