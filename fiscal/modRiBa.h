#pragma once
// The interbank bank-receipt file: fixed 120-character records, one header, seven records
// per receipt, one closing record. Pure text building plus one file writer; nothing here
// touches the database (marking receipts as issued belongs to the receipts window).

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Codici.h"
#include "platform/Importo.h"

namespace modRiBa {

// The presenter boxes of the receipts window, already checked there.
struct Presentatore {
    QString codiceAzienda;  // up to 5
    QString abi;            // 5 digits
    QString cab;            // 5 digits
    QString contoCorrente;  // up to 12
    QString ragioneSociale; // up to 20
    QDate dataPresentazione;
};

// One due date to collect, with its invoice and its client.
struct RicevutaRiBa {
    QDate dataScadenza;
    Importo importo;
    qint32 numeroFattura = 0;
    QDate dataFattura;
    Importo importoTotale;  // taxable of the invoice
    Importo importoIVA;
    QString abi, cab, bancaAppoggio, bancaAppoggio2;  // the debtor's bank, as on the invoice
    QString ragioneSociale1, ragioneSociale2, partitaIVA, codiceFiscale;
    QString indirizzo, cap, citta, provincia, nomeAbituale;
};

// At most this many receipts fit a file: the closing record counts 7 × n + 2 records in a
// signed 16-bit value.
inline constexpr int MassimoRicevute = 4680;

// The first receipt that cannot be written, as its refusal message naming its invoice; empty
// when all can. Amounts are in the file's currency, which decides what fits its fields.
QString ControllaRicevute(const QList<RicevutaRiBa>& ricevute, Moneta moneta);

// The seven records of receipt n, encoded.
QList<QByteArray> ScriviRicevutaRiBa(const Presentatore& p, const RicevutaRiBa& r, int n, Moneta moneta);

// Every record of the file in the single-byte code page, without line ends, in the given
// order. Empty when the receipts are more than a file can count or a record would not be
// exactly 120 bytes.
QList<QByteArray> RecordDischetto(const Presentatore& p, const QList<RicevutaRiBa>& ricevute, Moneta moneta);

enum class EsitoDischetto { Creato, Rifiutato, ErroreScrittura };

struct RisultatoDischetto {
    EsitoDischetto esito = EsitoDischetto::Creato;
    QString messaggio;  // the text to show: success notice, refusal or writing error
};

// Checks every receipt, then writes the file whole or not at all: a refusal or an error
// leaves an existing file of that name untouched and no new one. Records end with CR LF.
RisultatoDischetto CreaDischettoRiBa(const QString& percorso, const Presentatore& p,
                                     const QList<RicevutaRiBa>& ricevute, Moneta moneta);

}  // namespace modRiBa

Q_DECLARE_TYPEINFO(modRiBa::RicevutaRiBa, Q_RELOCATABLE_TYPE);

