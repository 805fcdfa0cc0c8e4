// The commercial writes killed in the middle, again and again: an invoice issued with its
// registration, the batch invoicing of delivery notes and the print that unloads the stock.
// After each kill the firm opens through its check and every unit is there whole or not at all.
#include <QtTest>

#include "DatiProva.h"
#include "DittaFatture.h"
#include "ProvaUccisioni.h"
#include "core/Contesto.h"
#include "documents/FatturazioneDdt.h"

namespace {

// Kills per test: enough to hit every step of a unit, few enough for a few seconds.
constexpr int Volte = 24;

// What every kill must leave: each invoice with its two or more rows, its registration, VAT rows,
// due date and balanced journal article; the counters on the highest number and progressive.
void FattureIntere(Ditta& d)
{
    const int fatture = d.Conta(QStringLiteral("TestataFatture"));
    QCOMPARE(d.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti WHERE CreatoDa = 'F_'")).toInt(), fatture);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataFatture f WHERE NOT EXISTS (SELECT 1 FROM PrimanotaDocumenti p "
                                     "WHERE p.CreatoDa = 'F_' AND p.IdDocumento = f.IdDocumento)"))
                 .toInt(),
             0);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataFatture f WHERE (SELECT COUNT(*) FROM RigheFatture r "
                                     "WHERE r.idDocumento = f.IdDocumento) < 1"))
                 .toInt(),
             0);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti p WHERE NOT EXISTS (SELECT 1 FROM PrimanotaIVA i "
                                     "WHERE i.idPrimanota = p.idPrimanota) OR NOT EXISTS (SELECT 1 FROM PrimanotaMovimenti m "
                                     "WHERE m.idPrimanota = p.idPrimanota)"))
                 .toInt(),
             0);
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata")), fatture);
    QCOMPARE(d.Valore(QStringLiteral("SELECT COALESCE(SUM(ImportoDareEuro), 0) - COALESCE(SUM(ImportoAvereEuro), 0) FROM GiornaleRighe"))
                 .toLongLong(),
             0LL);
    QCOMPARE(d.Contatore(QStringLiteral("F_")).toInt(), d.Valore(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) FROM TestataFatture")).toInt());
    QCOMPARE(d.Contatore(QStringLiteral("IVA_VEND")).toInt(),
             d.Valore(QStringLiteral("SELECT COALESCE(MAX(progrIVA), 0) FROM PrimanotaDocumenti")).toInt());
}

struct DittaBolle : Ditta {
    QList<qint32> clienti;
    DittaBolle()
    {
        clienti << cliente;
        for (const char* nome : {"AZZURRI", "BIANCHI"}) {
            c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES (?, ?, 'C')"),
                       {QLatin1String(nome), QLatin1String(nome)});
            clienti << qint32(c().UltimoId());
        }
    }
    void Bolla(qint32 idCliente)
    {
        Documento b;
        b.Tipo = TipoDocumento::Ddt;
        b.Numero = Valore(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM TestataBolle")).toInt();
        b.Data = QDate(2024, 3, 5);
        b.IdClifor = idCliente;
        b.Voci = {Riga("10", 22, 2), Riga("3,5", 10)};
        b.Bolla.FatturareDDT = true;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { b.Scrivi(s, ctx); }));
    }
};

}  // namespace

class TestUccisioniDocumenti : public QObject {
    Q_OBJECT

private slots:
    void emissioneFattura();
    void fatturazioneBolle();
    void stampaConScarico();
};

void TestUccisioniDocumenti::emissioneFattura()
{
    Ditta d;
    ProvaUccisioni prova(20240315);
    prova.Esegui(
        Volte,
        [&] {
            Documento f = d.Fattura(d.Valore(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM TestataFatture")).toInt());
            QVERIFY(!d.Registra(f).registrazione.Rifiuto);
        },
        [&] { FattureIntere(d); });
    QVERIFY(d.Conta(QStringLiteral("TestataFatture")) >= 1);
}

// Three clients, each with a new note every run: a kill between two clients' units leaves the
// first invoiced and the others' notes open, never a note marked without its invoice.
void TestUccisioniDocumenti::fatturazioneBolle()
{
    DittaBolle d;
    ProvaUccisioni prova(20240320);
    prova.Esegui(
        Volte,
        [&] {
            DomandePolitica si(true);
            Esiti esiti;
            const std::optional<FatturazioneDdt::Richiesta> r = FatturazioneDdt::Controlla(
                d.ctx, {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024"), false, false}, si, esiti);
            QVERIFY(r);
            FatturazioneDdt::Esegui(d.ctx, *r, FatturazioneDdt::Clienti(d.c(), *r), [&](const modErroriCondivisione::Operazione& op) {
                return modErroriCondivisione::EseguiSenzaDomande(d.c(), op);
            });
        },
        [&] {
            FattureIntere(d);
            // Every invoice bills notes of its own client, and every billed note has its invoice.
            QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataFatture f WHERE NOT EXISTS (SELECT 1 FROM TestataBolle b "
                                             "WHERE b.idFattura = f.IdDocumento AND b.IdClifor = f.IdClifor)"))
                         .toInt(),
                     0);
            QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle b WHERE b.idFattura IS NOT NULL AND NOT EXISTS "
                                             "(SELECT 1 FROM TestataFatture f WHERE f.IdDocumento = b.idFattura)"))
                         .toInt(),
                     0);
        },
        [&] {
            for (qint32 c : d.clienti)
                d.Bolla(c);
        });
    QVERIFY(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE idFattura IS NOT NULL")).toInt() >= 3);
}

// A delivery note printed for the first time: its mark and the unload of its coded rows are one
// unit; the stock always equals the start less what the movements unloaded.
void TestUccisioniDocumenti::stampaConScarico()
{
    Ditta d;
    datiprova::Articolo(QStringLiteral("A"), {{QStringLiteral("Giacenza"), 1000}});
    datiprova::Articolo(QStringLiteral("B"), {{QStringLiteral("Giacenza"), 1000}});
    qint32 daStampare = 0;
    Documento b;
    ProvaUccisioni prova(20240401);
    prova.Esegui(
        Volte,
        [&] {
            bool sottoScorta = false;
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) {
                modDocumenti::SegnaStampato(s, Contesto::Corrente(), TipoDocumento::Ddt, daStampare, b.Voci, true, 6, sottoScorta);
            }));
        },
        [&] {
            QCOMPARE(d.Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            // Printed notes have their two movements, the others none.
            QCOMPARE(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle b WHERE (SELECT COUNT(*) FROM GiornaleMagazzino g "
                                             "WHERE g.NDocumento = CAST(b.Numero AS TEXT)) <> CASE WHEN b.Stampato = 'S' THEN 2 ELSE 0 END"))
                         .toInt(),
                     0);
            for (const char* codice : {"A", "B"})
                QCOMPARE(d.Valore(QStringLiteral("SELECT m.Giacenza + COALESCE((SELECT SUM(g.quantita) FROM GiornaleMagazzino g "
                                                 "WHERE g.Codice = m.Codice), 0) FROM Magazzino m WHERE m.Codice = ?"),
                                  {QLatin1String(codice)})
                             .toDouble(),
                         1000.0);
        },
        [&] {
            // A new note to print each run.
            b = Documento();
            b.Tipo = TipoDocumento::Ddt;
            b.Numero = d.Valore(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM TestataBolle")).toInt();
            b.Data = QDate(2024, 4, 2);
            b.IdClifor = d.cliente;
            RigaDocumento a = Ditta::Riga("10", 22, 2);
            RigaDocumento c = Ditta::Riga("4", 22, 3);
            c.Codice = QStringLiteral("B");
            b.Voci = {a, c};
            modDocumenti::DocumentoScritto scritto;
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritto = b.Scrivi(s, d.ctx); }));
            daStampare = scritto.chiave.IdDocumento;
        });
    QVERIFY(d.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataBolle WHERE Stampato = 'S'")).toInt() >= 1);
}

QTEST_MAIN(TestUccisioniDocumenti)
#include "tst_UccisioniDocumenti.moc"
