#pragma once
// A firm for the posting tests: its own connection, a few accounts, parties, VAT codes and
// payment terms, units of work run the way a batch caller runs them, and a snapshot of the
// accounting tables to prove that a failed unit leaves nothing behind.

#include <QtTest>

#include "Fixture.h"
#include "accounting/ContestoContabile.h"
#include "core/modErroriCondivisione.h"
#include "platform/Database.h"
#include "platform/Importo.h"

namespace dittacontabile {

inline Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

struct Ditta {
    AmbienteTest amb;
    std::unique_ptr<db::Connessione> conn;
    contabilita::ContestoContabile ctx{contabilita::Moneta::Euro, QStringLiteral("PROVA")};
    qint32 cliente = 0;
    qint32 fornitore = 0;

    Ditta()
    {
        conn = std::make_unique<db::Connessione>(amb.CreaDitta(QStringLiteral("Contabile")) + QStringLiteral("/Brevix.mdb"));
        const QList<QVariantList> conti = {
            {"001.001.001", "Cassa"},   {"001.002.001", "Banca"},       {"002.001.001", "Crediti v/clienti"},
            {"003.001.001", "Debiti v/fornitori"}, {"004.001.001", "IVA acquisti"}, {"004.002.001", "IVA vendite"},
            {"005.001.001", "Merci c/acquisti"},   {"006.001.001", "Merci c/vendite"},
        };
        for (const QVariantList& r : conti)
            Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione) VALUES (?, ?)"), r);
        cliente = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) "
                                           "VALUES ('ROSSI', 'Rossi', 'C')"));
        fornitore = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) "
                                             "VALUES ('BIANCHI', 'Bianchi', 'F')"));
        const QList<QVariantList> iva = {{22, "IVA 22%", 22.0, 100}, {122, "IVA 22% detraibile 50%", 22.0, 50},
                                         {10, "IVA 10%", 10.0, 100},  {20, "IVA 20%", 20.0, 100},
                                         {140, "IVA 22% detraibile 40%", 22.0, 40}};
        for (const QVariantList& r : iva)
            Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (?, ?, ?, ?)"), r);
    }

    db::Connessione& c() { return *conn; }
    void Esegui(const QString& sql, const QVariantList& valori = {}) { conn->Esegui(sql, valori); }
    qint32 Inserisci(const QString& sql, const QVariantList& valori = {})
    {
        conn->Esegui(sql, valori);
        return qint32(conn->UltimoId());
    }
    int Conta(const QString& tabella, const QString& dove = QStringLiteral("1 = 1"), const QVariantList& valori = {})
    {
        return conn->Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella + QStringLiteral(" WHERE ") + dove, valori).toInt();
    }

    // Payment terms of up to four instalments: {percentage, days, end of month}.
    struct Rata {
        double percentuale;
        int giorni;
        bool fineMese;
    };
    qint32 CondPag(const QList<Rata>& rate)
    {
        QVariantList v = {QStringLiteral("Condizione")};
        for (int k = 0; k < 4; ++k)
            v << (k < rate.size() ? rate.at(k).percentuale : 0.0);
        for (int k = 0; k < 4; ++k)
            v << (k < rate.size() ? rate.at(k).giorni : 0);
        for (int k = 0; k < 4; ++k)
            v << (k < rate.size() && rate.at(k).fineMese ? 1 : 0);
        return Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Percentuale2, Percentuale3, Percentuale4, "
                                        "Giorni1, Giorni2, Giorni3, Giorni4, FineMese1, FineMese2, FineMese3, FineMese4) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         v);
    }

    // The registration row the entry window would write.
    qint32 Primanota(const QString& tipoIva = QStringLiteral("A"))
    {
        return Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                        "IdClifor, CreatoDa) VALUES ('2024-01-15', ?, 1, 2024, ?, 'P_')"),
                         {tipoIva, fornitore});
    }

    qint32 Modello(const QString& descrizione, const QString& tipoIva = QStringLiteral("A"))
    {
        return Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, Scadenze, NotaAccredito) "
                                        "VALUES (?, ?, 'N', 'S', 'N')"),
                         {descrizione, tipoIva});
    }

    // One unit of work as a batch caller runs it: committed when the operation returns,
    // rolled back when it throws or gives up. False when it gave up.
    template <class Op>
    bool Unita(Op&& op)
    {
        return modErroriCondivisione::EseguiSenzaDomande(*conn, [&](modErroriCondivisione::Scrittura& s) { op(s); });
    }
    // The number of the database error a unit ended with; 0 when it was committed.
    template <class Op>
    int UnitaFallita(Op&& op)
    {
        try {
            Unita(std::forward<Op>(op));
            return 0;
        } catch (const db::ErroreDb& e) {
            return e.numero();
        }
    }

    // Every row of the accounting tables, for comparing before and after a unit.
    QList<QVariantList> Istantanea()
    {
        QList<QVariantList> tutto;
        for (const char* t : {"PrimanotaDocumenti", "PrimanotaMovimenti", "PrimanotaIVA", "GiornaleTestata", "GiornaleRighe",
                              "ModelliTestata", "ModelliRighe"}) {
            tutto << QVariantList{QString::fromLatin1(t)};
            tutto << conn->Righe(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        }
        return tutto;
    }

    // A failure the database raises on the next statement of a kind on a table.
    void Guasto(const QString& tabella, const QString& evento)
    {
        Esegui(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE %1 ON main.%2 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                   .arg(evento, tabella));
    }
    void RiparaGuasto() { Esegui(QStringLiteral("DROP TRIGGER IF EXISTS temp.guasto")); }
};

}  // namespace dittacontabile
