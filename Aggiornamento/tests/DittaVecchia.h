#pragma once
// A firm as an older version left it, made from a copy of the template: columns, an index, a
// table and a relation missing, a NOT NULL mark different, a table and an index of the user's,
// a row without its referred row, and fixed rows the user changed.

#include <QCryptographicHash>
#include <QString>
#include <QtTest>

#include "Aggiornamento/modAllineamento.h"
#include "ContenutoArchivio.h"
#include "Fixture.h"
#include "core/Schema.h"
#include "platform/Database.h"

namespace dittavecchia {

// The template's catalogue: the updater's reference.
inline modAllineamento::Catalogo Modello()
{
    db::Connessione c(AmbienteTest::Modello(), db::Connessione::Modo::SolaLettura);
    return modAllineamento::LeggiCatalogo(c);
}

// A table rebuilt as an older version had it (`modifica` changes its description); the
// relations naming it are left alone as that version had them.
inline void TabellaDiversa(db::Connessione& c, const QString& nome, const std::function<void(Schema::Tabella&)>& modifica)
{
    Schema::Tabella t = *Schema::TrovaTabella(nome);
    modifica(t);
    QStringList colonne;
    for (const Schema::Colonna& col : t.colonne) colonne << QLatin1Char('"') + col.nome + QLatin1Char('"');
    c.Esegui(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    c.Esegui(Schema::IstruzioneCreaTabella(t, nome + QStringLiteral("_v"), {}));
    c.Esegui(QStringLiteral("INSERT INTO %1_v (%2) SELECT %2 FROM %1").arg(nome, colonne.join(QStringLiteral(", "))));
    c.Esegui(QStringLiteral("DROP TABLE ") + nome);
    c.Esegui(QStringLiteral("ALTER TABLE %1_v RENAME TO %1").arg(nome));
    c.Esegui(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    const modAllineamento::Catalogo modello = Modello();
    for (const modAllineamento::IndiceCatalogo& i : modello.Tabella(nome)->indici)
        c.Esegui(i.sql);
}

struct Dati {
    int registrazioni = 3;  // registrations with two VAT rows each
};

// The firm file made older in place. Key values the tests look at:
//  - EserciziContabili 2024 lost ChiusoContoEconomico (text default "N"), Utenti "mario" lost
//    Fallimenti (default 0), article "ART1" (PrezzoListino 1234.5) lost ScortaMinima (no default);
//  - CliFor_PartitaIVA missing, CliFor_Mio of the user's; UtilizziIVA missing with its
//    relation; rel_CliFor_GiornaleMagazzino_IdClifor missing;
//  - PrimanotaIVA with nOrdine NOT NULL (the cascade from PrimanotaDocumenti names it), its
//    last row deleted so that the auto-number is ahead of the rows;
//  - NoteMie with three rows and its index; a VAT row of registration 999999 (an orphan);
//  - the first "F_" layout row with the user's X, Y and moved X2, Y2, the second one missing;
//    "F_" band starting at 0, "B_" at 35 with InizioRighe2 99; reason 1 described by the user,
//    reason 8 missing; user_version 1.
inline void Rendi(const QString& file, const Dati& d = {})
{
    db::Connessione c(file);
    db::Transazione t(c);
    c.Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
    c.Esegui(QStringLiteral("INSERT INTO Utenti (Utente) VALUES ('mario')"));
    c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, PrezzoListino, ScortaMinima) VALUES ('ART1', 'Vite', 1234.5, 7)"));
    c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1) VALUES ('ROSSI', 'Rossi s.r.l.')"));
    for (int i = 1; i <= d.registrazioni; ++i) {
        c.Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (idPrimanota, DataRegistrazione, NDocumento) VALUES (?, '2024-03-01', ?)"),
                 {i, QString::number(i)});
        for (int n = 1; n <= 2; ++n)
            c.Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, Imponibile) VALUES (?, ?, ?)"), {i, n, i * 1000});
    }
    c.Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, Imponibile) VALUES (999999, 1, 5)"));
    c.Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, Imponibile) VALUES (1, 3, 5)"));

    c.Esegui(QStringLiteral("ALTER TABLE EserciziContabili DROP COLUMN ChiusoContoEconomico"));
    c.Esegui(QStringLiteral("ALTER TABLE Utenti DROP COLUMN Fallimenti"));
    c.Esegui(QStringLiteral("ALTER TABLE Magazzino DROP COLUMN ScortaMinima"));
    c.Esegui(QStringLiteral("DROP INDEX CliFor_PartitaIVA"));
    c.Esegui(QStringLiteral("CREATE INDEX CliFor_Mio ON CliFor (Citta)"));
    for (const QVariantList& r : c.Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND sql LIKE '%UtilizziIVA%'")))
        c.Esegui(QStringLiteral("DROP TRIGGER \"%1\"").arg(r.first().toString()));
    c.Esegui(QStringLiteral("DROP TABLE UtilizziIVA"));
    c.Esegui(QStringLiteral("DROP TRIGGER rel_CliFor_GiornaleMagazzino_IdClifor"));
    TabellaDiversa(c, QStringLiteral("PrimanotaIVA"), [](Schema::Tabella& t) {
        for (Schema::Colonna& col : t.colonne)
            if (col.nome == QLatin1String("nOrdine"))
                col.richiesta = true;
    });
    c.Esegui(QStringLiteral("DELETE FROM PrimanotaIVA WHERE idPrimanota = 1 AND nOrdine = 3"));

    c.Esegui(QStringLiteral("CREATE TABLE NoteMie (id INTEGER PRIMARY KEY, Testo TEXT NOT NULL)"));
    c.Esegui(QStringLiteral("CREATE INDEX NoteMie_Testo ON NoteMie (Testo)"));
    for (const char* n : {"prima", "seconda", "terza"})
        c.Esegui(QStringLiteral("INSERT INTO NoteMie (Testo) VALUES (?)"), {QString::fromLatin1(n)});

    c.Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET X = X + 11, Y = Y + 7, X2 = X2 + 3, Y2 = Y2 + 4 WHERE "
                            "TipoDocumento = 'F_' AND TestataRighe = 'T' AND NumeroOrdine = "
                            "(SELECT MIN(NumeroOrdine) FROM StampaPersonalizzata WHERE TipoDocumento = 'F_' AND TestataRighe = 'T')"));
    c.Esegui(QStringLiteral("DELETE FROM StampaPersonalizzata WHERE TipoDocumento = 'F_' AND TestataRighe = 'T' AND NumeroOrdine = "
                            "(SELECT NumeroOrdine FROM StampaPersonalizzata WHERE TipoDocumento = 'F_' AND TestataRighe = 'T' "
                            "ORDER BY NumeroOrdine LIMIT 1 OFFSET 1)"));
    c.Esegui(QStringLiteral("UPDATE StampaPersonalizzata2 SET InizioRighe = 0 WHERE TipoDocumento = 'F_'"));
    c.Esegui(QStringLiteral("UPDATE StampaPersonalizzata2 SET InizioRighe = 35, InizioRighe2 = 99 WHERE TipoDocumento = 'B_'"));
    c.Esegui(QStringLiteral("UPDATE CausMovMag SET Descrizione = 'Carico mio' WHERE idCausale = 1"));
    c.Esegui(QStringLiteral("DELETE FROM CausMovMag WHERE idCausale = 8"));
    c.Esegui(QStringLiteral("PRAGMA user_version = 1"));
    t.Conferma();
}

// What a database holds, structure and rows, as one hash: equal files give equal prints.
inline QByteArray Impronta(db::Connessione& c)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    const auto aggiungi = [&h](const QList<QVariantList>& righe) {
        for (const QVariantList& r : righe) {
            for (const QVariant& v : r) h.addData((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '\x1f');
            h.addData("\x1e");
        }
    };
    aggiungi(c.Righe(QStringLiteral("PRAGMA user_version")));
    aggiungi(c.Righe(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")));
    for (const QVariantList& t : c.Righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        aggiungi(c.Righe(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.first().toString())));
    return h.result();
}

inline QByteArray Impronta(const QString& file)
{
    db::Connessione c(file, db::Connessione::Modo::SolaLettura);
    return Impronta(c);
}

}  // namespace dittavecchia
