#pragma once
// A firm with invoices collected by bank receipt: payment terms with and without the bank
// receipt, a client with its address and VAT number, and invoices with their registrations
// and due dates stored directly.

#include "accounting/tests/DittaGiornale.h"

namespace dittariba {

using dittagiornale::Ditta;

struct DittaRiBa : Ditta {
    qint32 riba = 0, rimessa = 0;
    DittaRiBa()
    {
        riba = Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione, RicevutaBancaria) VALUES ('RIBA 30 GG', 1)"));
        rimessa = Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione, RicevutaBancaria) VALUES ('RIMESSA', 0)"));
        Esegui(QStringLiteral("UPDATE CliFor SET RagioneSociale1 = 'Rossi S.r.l.', Indirizzo = 'Via Po 3', cap = '26900', "
                              "Citta = 'Lodi', Provincia = 'LO', PartitaIVA = '01234567890' WHERE idCliFor = ?"),
               {cliente});
    }
    // An invoice with its registration and one due date per (date, amount); returns the due dates' ids.
    QList<qint32> Fattura(int numero, const QString& data, qint32 condPag, const QList<QPair<QString, qint64>>& scadenze,
                          const QString& creatoDa = QStringLiteral("F_"))
    {
        const qint32 doc = Inserisci(
            QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, Data, IdClifor, idCondPag, ImportoTotale, ImportoIVA, "
                           "BancaAppoggio, BancaAppoggio2, ABI, CAB) VALUES (?, 2024, ?, ?, ?, 1000, 220, 'Banca Popolare', "
                           "'Filiale di Lodi', '05034', '20300')"),
            {numero, data, cliente, condPag});
        const qint32 reg = Registrazione(data, QStringLiteral("V"), cliente, creatoDa, QString::number(numero));
        Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET IdDocumento = ? WHERE idPrimanota = ?"), {doc, reg});
        QList<qint32> ids;
        int link = 0;
        for (const auto& [scad, importo] : scadenze)
            ids << Inserisci(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, LinkGiornaleTestata) "
                                            "VALUES (?, ?, ?, ?)"),
                             {reg, scad, importo * 10000, ++link});
        return ids;
    }
};

}  // namespace dittariba
