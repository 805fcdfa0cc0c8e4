/*
 * Adds account levels, two registrations and six balanced articles to the base firm, all from the
 * constructor and through the inherited connection. The registrations are stored before the
 * articles because the purchase and sale articles carry their ids. The amounts are small enough to
 * check by hand: cash opens with 1000 from 2023, drops to 500 on the first of March and ends the
 * second at 794,5.
 */
#pragma once
// The books' firm: the accounting test firm with a chart of two kinds and levels, and two days
// of March 2024 plus one article of the year before.

#include "DittaContabile.h"

namespace libricontabili {

using dittacontabile::Ditta;

// Two days of March 2024 and one article of the year before: a purchase and a sale with their
// registrations, a bank deposit, a collection and a cash sale without.
struct Libri : Ditta {
    Libri()
    {
        // Runs before the level rows are inserted, so only the base firm's accounts get a type
        // here. The comparison is on text: '004.002.001' sorts before '005' and becomes SP, while
        // '005.001.001' sorts after it and becomes CE.
        Esegui(QStringLiteral("UPDATE PianoConti SET Tipo = CASE WHEN idConto < '005' THEN 'SP' ELSE 'CE' END"));
        // Accounts under 003 and 004 get no level rows, so a test should not expect headings for
        // them.
        const QList<QVariantList> livelli = {{"001", "DISPONIBILITA'"}, {"001.001", "Cassa e valori"}, {"001.002", "Banche"},
                                             {"002", "CREDITI"},        {"002.001", "Clienti"},        {"005", "COSTI"},
                                             {"005.001", "Acquisti"},   {"006", "RICAVI"},             {"006.001", "Vendite"}};
        for (const QVariantList& r : livelli)
            Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione) VALUES (?, ?)"), r);

        // The document date is a day in February, before the registration date, so the two can be
        // told apart in results.
        const qint32 acquisto = Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, "
                                                         "progrIVA, TipoIVA, NRegistroIVA, EsercizioIVA, IdClifor) "
                                                         "VALUES ('2024-03-01', '2024-02-28', 'F12', 7, 'A', 1, 2024, ?)"),
                                          {fornitore});
        const qint32 vendita = Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, "
                                                        "progrIVA, TipoIVA, NRegistroIVA, EsercizioIVA, IdClifor) "
                                                        "VALUES ('2024-03-02', '2024-03-02', '1', 1, 'V', 1, 2024, ?)"),
                                         {cliente});
        Articolo("2023-12-10", "Apertura cassa", "001.001.001", "002.001.001", {}, {{"001.001.001", "1000", ""}, {"002.001.001", "", "1000"}});
        // The header names one debit and one credit account; the VAT account appears only in the
        // rows, where 100 + 22 balances 122.
        Articolo("2024-03-01", "Fattura acquisto Bianchi", "005.001.001", "003.001.001", acquisto,
                 {{"005.001.001", "100", ""}, {"004.001.001", "22", ""}, {"003.001.001", "", "122"}});
        // Only the credit row has its own description.
        Articolo("2024-03-01", "Versamento in banca", "001.002.001", "001.001.001", {},
                 {{"001.002.001", "500", ""}, {"001.001.001", "", "500", "Distinta 44"}});
        Articolo("2024-03-02", "Fattura vendita Rossi", "002.001.001", "006.001.001", vendita,
                 {{"002.001.001", "244", ""}, {"006.001.001", "", "200"}, {"004.002.001", "", "44"}});
        // The article has no registration, so the client is named on the credit row itself; the
        // empty text before it only fills the description's place.
        Articolo("2024-03-02", "Incasso fattura 1", "001.001.001", "002.001.001", {},
                 {{"001.001.001", "244", ""}, {"002.001.001", "", "244", "", cliente}});
        Articolo("2024-03-02", "Vendita al banco", "001.001.001", "006.001.001", {},
                 {{"001.001.001", "50,5", ""}, {"006.001.001", "", "50,5"}});
    }

    // Filled by position; an empty dare or avere means zero on that side.
    struct Riga {
        const char* conto;
        const char* dare;
        const char* avere;
        const char* descrizione = "";
        QVariant clifor = {};
    };
    // Stores the rows as given without checking that they balance, so the caller must pass equal
    // debit and credit totals.
    void Articolo(const char* data, const char* descrizione, const char* dare, const char* avere, const QVariant& primanota,
                  const QList<Riga>& righe)
    {
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, "
                                                   "ContoAvere, idPrimanota) VALUES (?, ?, ?, ?, ?, ?)"),
                                    {data, data, descrizione, dare, avere, primanota});
        int n = 0;
        for (const Riga& r : righe) {
            // Empty text gives a stored 0 and not a null, and never reaches I(), which needs text
            // that parses.
            const auto importo = [](const char* t) { return *t ? dittacontabile::I(t).PerDb() : QVariant(qint64(0)); };
            Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDareEuro, ImportoAvereEuro, "
                                  "Descrizione, IdClifor) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {id, ++n, r.conto, importo(r.dare), importo(r.avere), *r.descrizione ? QString::fromUtf8(r.descrizione) : QVariant(),
                    r.clifor});
        }
    }
};

}  // namespace libricontabili
