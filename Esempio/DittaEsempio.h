#pragma once
// The example firm: a small hardware wholesaler with the previous and the current year, made
// through the program's own records and postings on a copy of the empty firm template. The
// firm generator (tools/GeneraDitta.h) lays the base (years, chart, VAT codes, terms,
// templates, parties, delivery notes and customer orders); the rest is added here: the firm's
// data and letterhead, the closing accounts, more VAT codes, terms and templates, an agent, an
// adviser paid net of withholding tax, the articles with their stock loads and the suppliers'
// invoices for them, the rent, the bills, the takings, the payroll, the quarters' VAT
// settlements and the F24, invoices and delivery notes priced as the rows editor proposes and
// printed, counter sales and quotes. Dates follow `oggi`: the previous year whole, opened with
// the capital paid in, the current one up to that day.

#include <QDate>

namespace db { class Connessione; }

namespace dittaesempio {

struct Risultato {
    int RegistrazioniIVA = 0;  // made directly, not from invoices
    int ArticoliGiornale = 0;  // journal articles without VAT: the opening, the payroll, the VAT settlements, the F24
    int Articoli = 0;
    int Fatture = 0;
    int Preventivi = 0;
    int Bolle = 0;
    int Ordini = 0;
};

// Fills the firm the connection is open on, which must be the empty template. Throws
// std::runtime_error with the reason when a record is refused.
Risultato Genera(db::Connessione& c, const QDate& oggi);

}  // namespace dittaesempio
