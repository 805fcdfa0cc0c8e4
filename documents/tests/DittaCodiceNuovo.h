#pragma once
// The invoice firm with a VAT code no document uses yet, for the tests of a code another user
// changes while a document computed on it waits for its OK.

#include "DittaFatture.h"

// Code 30 at 10 %, used by nothing, and the credit-note template; the work date in March 2024.
struct DittaCodici : Ditta {
    DittaCodici()
    {
        c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (30, 'IVA 10% nuova', 10, 100)"));
        ModelloNota();
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
    }
    // Every table a save of the documents tried here writes.
    QMap<QString, QList<QVariantList>> Tutto()
    {
        QMap<QString, QList<QVariantList>> t = Istantanea();
        for (const QString& tabella : {QStringLiteral("TestataOrdCli"), QStringLiteral("RigheOrdCli"), QStringLiteral("TestataPreventivi"),
                                       QStringLiteral("RighePreventivi")})
            t.insert(tabella, c().Righe(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(tabella)));
        return t;
    }
};
