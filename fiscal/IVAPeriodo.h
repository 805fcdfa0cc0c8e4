#pragma once
// What the VAT registers and the periodic settlement share: the side a VAT row counts on, the
// split of a row into its deductible and non-deductible shares, the share of a cash-basis
// invoice's VAT that one payment collects, and the check that every VAT row of a period names
// a VAT code that exists.

#include <QDate>
#include <QString>
#include <stdexcept>

#include "platform/Importo.h"

namespace db { class Connessione; }

namespace ivaperiodo {

// Data that stops a VAT print before anything is printed; the message says what to mend.
class ErroreDatiIVA : public std::runtime_error {
public:
    explicit ErroreDatiIVA(QString messaggio) : std::runtime_error("dati IVA"), m_messaggio(std::move(messaggio)) {}
    const QString& Messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};

// "A" purchases, "V" sales, "C" receipts: a purchase invoice and a credit note of sales or
// receipts count on the credit side, the others on the debit side.
bool LatoCredito(QStringView tipoIVA, bool notaAccredito);

struct Ripartizione {
    Importo ImponibileDetraibile;
    Importo ImponibileIndetraibile;
    Importo IVADetraibile;
    Importo IVAIndetraibile;
};
// The deductible taxable is the percentage of the taxable rounded to the currency (halves away
// from zero). The non-deductible tax is rounded exactly as the journal posts it, and the
// deductible tax is what is left, so that the VAT account and the registers agree to the cent.
Ripartizione Ripartisci(const Importo& imponibile, const Importo& iva, double percDetr, bool lire);

// The share of an amount that a payment collects of a document total; nothing when the total
// is 0.
Importo QuotaIncassata(const Importo& pagato, const Importo& importo, const Importo& totale);

// The dates as the registrations store them.
QVariant DataDb(const QDate& d);

// Throws ErroreDatiIVA naming the registration (date, type, register, progressive) of a VAT
// row whose code is missing from the VAT code table.
[[noreturn]] void CodiceMancante(const QVariant& data, QStringView tipo, qint64 registro, qint64 progr, const QVariant& codice);

// Throws ErroreDatiIVA naming the first registration of the period (of the VAT type, when
// given, and of the register number, when not 0) with a VAT row whose code is missing from
// the VAT code table.
void VerificaCodiciIVA(db::Connessione& c, const QDate& dal, const QDate& al, const QString& tipoIVA, int nRegistro);

// Rounds a lire amount to the nearest thousand, a half thousand to the even thousand.
Importo MigliaiaPari(const Importo& lire);

}  // namespace ivaperiodo
