/*
 * Prepares a firm through the program's own context, so the helpers work on the connection that
 * modDatabase::Db() returns instead of owning one. The constructor enters the firm, opens the
 * database, stores accounts, years and parties, and then sets the session values by hand to agree
 * with the stored 2024 rows. Articles and registrations are written as plain SQL with no posting
 * step in between, so a test gets just the rows the helpers insert.
 */
#pragma once
// A firm for the journal windows and records: the session in the euro year 2024 (with 2001 a
// recorded lire year), a small chart with client, supplier and income-statement accounts, one
// client and one supplier, and helpers that store articles and registrations directly.

#include <QtTest>

#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "platform/Database.h"
#include "platform/Importo.h"

namespace dittagiornale {

// Dereferences the parse result without checking it, so pass only literals that DaTesto accepts.
inline Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

struct Ditta {
    AmbienteTest amb;
    qint32 cliente = 0;
    qint32 fornitore = 0;

    Ditta()
    {
        // The order matters: the firm is entered first, then its database is opened, and every
        // insert below goes through that open connection.
        amb.EntraInDitta(QStringLiteral("Giornale"));
        modDatabase::ApriDatabase();
        const QList<QVariantList> conti = {
            {"001.001.001", "Cassa", "A", "SP"},          {"001.002.001", "Banca", "A", "SP"},
            {"001.002", "Banche", "A", "SP"},             {"002.001.001", "Crediti v/clienti", "C", "SP"},
            {"003.001.001", "Debiti v/fornitori", "F", "SP"}, {"005.001.001", "Spese varie", "A", "CE"},
            {"005.001.002", "Cancelleria", "A", "CE"},
        };
        for (const QVariantList& r : conti)
            Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        // 2001 gets an accounting year only; the VAT years hold just 2024.
        Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        Esegui(QStringLiteral("INSERT INTO TabellaCDC (CDC, Descrizione) VALUES ('AMM', 'Amministrazione')"));
        cliente = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('ROSSI', 'Rossi', 'C')"));
        fornitore = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('BIANCHI', 'Bianchi', 'F')"));
        // The session is filled in directly, not read back from the year rows, so a change to the
        // dates above must be repeated here. These values live outside the struct, and each new
        // firm sets them again.
        DatiSessione.AnnoContabile = 2024;
        DatiSessione.DataIniContabile = QDate(2024, 1, 1);
        DatiSessione.DataFinContabile = QDate(2024, 12, 31);
        DatiSessione.AnnoIVA = 2024;
        DatiSessione.DataIniIVA = QDate(2024, 1, 1);
        DatiSessione.DataFinIVA = QDate(2024, 12, 31);
        DatiSessione.MonetaEsercizio = QStringLiteral("E");
        DatiSessione.UltimaStampaGiornale = QDate();
        DataRegistrazioneProposta = QDate(2024, 3, 10);
        // Off even though the AMM cost centre is stored; a test that needs the option turns it on
        // after construction.
        OpzioniProgramma.CDC = false;
        OpzioniProgramma.ControlloAccessi = false;
    }

    db::Connessione& c() { return modDatabase::Db(); }
    void Esegui(const QString& sql, const QVariantList& valori = {}) { c().Esegui(sql, valori); }
    qint32 Inserisci(const QString& sql, const QVariantList& valori = {})
    {
        // The id is read straight after the insert on the same connection, before another insert
        // can replace it.
        c().Esegui(sql, valori);
        return qint32(c().UltimoId());
    }
    QVariant Valore(const QString& sql, const QVariantList& valori = {}) { return c().Valore(sql, valori); }
    int Conta(const QString& tabella, const QString& dove = QStringLiteral("1 = 1"), const QVariantList& valori = {})
    {
        // Table and condition are joined into the SQL as text; only the values are bound, in the
        // order of the placeholders in the condition.
        return c().Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella + QStringLiteral(" WHERE ") + dove, valori).toInt();
    }

    // A journal article stored directly: one debit and one credit row of `importo` euro.
    qint32 Articolo(const QString& data, const char* importo, const QVariant& idPrimanota = QVariant(),
                    const QString& descrizione = QStringLiteral("Articolo"))
    {
        // The same integer goes into the header and both rows, so debit equals credit. The
        // non-euro amounts stay 0, and without idPrimanota the article belongs to no registration.
        const qint64 v = I(importo).Decimillesimi();
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, "
                                                   "ContoAvere, Importo, ImportoEuro, idPrimanota, Tipo, LinkPrimanotaMovimenti) "
                                                   "VALUES (?, ?, ?, '005.001.001', '001.001.001', 0, ?, ?, 'D', 0)"),
                                    {data, data, descrizione, v, idPrimanota});
        // One statement stores both rows, so id and amount are bound twice, in the order id, v,
        // id, v.
        Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, "
                              "ImportoAvereEuro) VALUES (?, 1, '005.001.001', 0, 0, ?, 0), (?, 2, '001.001.001', 0, 0, 0, ?)"),
               {id, v, id, v});
        return id;
    }

    // A registration with VAT stored directly (its header row only), with the next progressive
    // of its register.
    qint32 Registrazione(const QString& data, const QString& tipoIVA, const QVariant& idCliFor, const QString& creatoDa = QStringLiteral("P_"),
                         const QString& numero = QStringLiteral("1"))
    {
        // The progressive is the highest one of the same TipoIVA in register 1 of 2024, plus one:
        // two 'A' registrations get 1 and 2, and a first 'V' starts again at 1. The type is
        // therefore bound twice, once for the subquery and once for its own column. The VAT year
        // stays 2024 whatever date is passed.
        return Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, "
                                        "NRegistroIVA, EsercizioIVA, IdClifor, ImportoTotale, TipoIVA, NotaAccredito, CreatoDa, Saldato) "
                                        "VALUES (?, ?, ?, (SELECT COALESCE(MAX(progrIVA), 0) + 1 FROM PrimanotaDocumenti WHERE "
                                        "EsercizioIVA = 2024 AND NRegistroIVA = 1 AND TipoIVA = ?), 1, 2024, ?, 1220000, ?, 'N', ?, 'NA')"),
                         {data, data, numero, tipoIVA, idCliFor, tipoIVA, creatoDa});
    }
};

}  // namespace dittagiornale
