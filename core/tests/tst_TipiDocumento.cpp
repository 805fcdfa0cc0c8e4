/*
 * Checks that the table of document kinds agrees with the code lookups, the database schema, the
 * print layouts and the program options. Codes are converted to a kind and back one data row at a
 * time, then a loop walks the whole table and compares each entry with the schema. The last two
 * tests step outside the table: one compares generated name constants with the schema's spelling,
 * the other opens a company database and names a wrong field during a write.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/Codici.h"
#include "core/Colonne.h"
#include "core/Schema.h"
#include "core/TipiDocumento.h"
#include "core/modErroriCondivisione.h"
#include "core/modOpzioni.h"
#include "documents/modLettureDocumenti.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

class TestTipiDocumento : public QObject {
    Q_OBJECT

private slots:
    void codici_data();
    void codici();
    void tabellaTipi();
    void opzioniDelTipo();
    void colonneGenerate();
    void campoSconosciutoErroreInterno();
};

void TestTipiDocumento::codici_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("valido");
    for (const char* c : {"P_", "D1", "OC", "OF", "B_", "F_", "FA"})
        QTest::newRow(c) << QString::fromLatin1(c) << true;
    // The lookup is exact: a valid code in lower case, an empty text and the name of a counter
    // must all give no kind.
    QTest::newRow("minuscolo") << QStringLiteral("fa") << false;
    QTest::newRow("vuoto") << QString() << false;
    QTest::newRow("contatore iva") << QStringLiteral("IVA_ACQ") << false;
}

void TestTipiDocumento::codici()
{
    QFETCH(QString, codice);
    QFETCH(bool, valido);
    const auto tipo = Codici::TipoDocumentoDaCodice(codice);
    QCOMPARE(tipo.has_value(), valido);
    QCOMPARE(TipiDocumento::DaCodice(codice) != nullptr, valido);
    // The lines below dereference both lookup results, so a refused code has to stop here.
    if (!valido)
        return;
    QCOMPARE(Codici::Codice(*tipo), codice);
    QCOMPARE(TipiDocumento::Di(*tipo).Codice(), codice);
    QCOMPARE(TipiDocumento::DaCodice(codice)->tipo, *tipo);
}

// Every kind names tables the schema holds, rows that refer to their header, and a print
// layout the template carries; delivery notes alone have no amounts.
void TestTipiDocumento::tabellaTipi()
{
    QSet<QString> codici;
    for (const TipologiaDocumento& t : TipiDocumento::Elenco()) {
        codici.insert(t.Codice());
        // Compares addresses: Di must return this very entry, so a second entry for the same kind
        // would fail here.
        QCOMPARE(&TipiDocumento::Di(t.tipo), &t);
        QVERIFY2(Schema::TrovaTabella(t.Testata()), t.testata);
        QVERIFY2(Schema::TrovaTabella(t.Righe()), t.righe);
        QVERIFY(Schema::TrovaColonna(t.Righe(), QStringLiteral("idDocumento")));
        // Works in both directions: the total column must exist when the kind has amounts and be
        // absent when it has none.
        QCOMPARE(Schema::TrovaColonna(t.Testata(), QStringLiteral("ImportoTotale")) != nullptr, t.conImporti);
        QCOMPARE(t.conImporti, t.tipo != TipoDocumento::Ddt);
        QCOMPARE(modLettureDocumenti::TabellaTestata(t.Codice()), t.Testata());
        QVERIFY(t.areaPermessi >= 6 && t.areaPermessi <= 10);
        bool layout = false;
        // The layout code is the first value of each fixed row of the layout table; one match
        // among them is enough.
        for (const Schema::RigheFisse& f : Schema::Righe())
            if (f.tabella == u"StampaPersonalizzata2")
                for (const QVariantList& r : f.righe)
                    layout = layout || r.first().toString() == QLatin1String(t.codiceStampa);
        QVERIFY2(layout, t.codiceStampa);
    }
    // Seven distinct codes, as many as the valid ones listed in codici_data.
    QCOMPARE(codici.size(), 7);
}

// The options of a kind are the ones stored under its section.
void TestTipiDocumento::opzioniDelTipo()
{
    OpzioniProgrammaT o;
    o.Bolle.NumeroCopie = 3;
    o.Fatturazione.NumeroCopie = 5;
    // opzioni is a pointer to a member, so the same entry works on any options object. The copies
    // differ, 3 and 5, so that swapped sections would show.
    QCOMPARE((o.*TipiDocumento::Di(TipoDocumento::Ddt).opzioni).NumeroCopie, qint16(3));
    QCOMPARE((o.*TipiDocumento::Di(TipoDocumento::Fattura).opzioni).NumeroCopie, qint16(5));
    QCOMPARE(QString::fromLatin1(TipiDocumento::Di(TipoDocumento::Fattura).sezioneOpzioni), QStringLiteral("Fatturazione"));
    QCOMPARE(QString::fromLatin1(TipiDocumento::Di(TipoDocumento::DocGenerico).sezioneOpzioni),
             QStringLiteral("Documento generico 1"));
}

// The generated names are the schema's own, odd spellings included.
void TestTipiDocumento::colonneGenerate()
{
    QCOMPARE(QString(Tabelle::CliFor), QStringLiteral("CliFor"));
    // A hyphen cannot stand in a C++ name, so the constant has an underscore while its value keeps
    // the real column name.
    QCOMPARE(QString(Colonne::CliFor::E_Mail), QStringLiteral("E-Mail"));
    QCOMPARE(QString(Colonne::CliFor::nomeAbituale), QStringLiteral("nomeAbituale"));
    QCOMPARE(QString(Colonne::KZER00::AltezzaBimapLogo), QStringLiteral("AltezzaBimapLogo"));
    QVERIFY(Schema::TrovaColonna(Tabelle::RigheFatture, Colonne::RigheFatture::quantita));
}

// A field the query lacks ends the program as an internal error, also inside a write, where
// it used to be taken for a database error.
void TestTipiDocumento::campoSconosciutoErroreInterno()
{
    AmbienteTest ambiente;
    ambiente.EntraInDitta(QStringLiteral("Prova"));
    db::Connessione c(QStringLiteral("Brevix.mdb"));
    db::Recordset rs = db::Recordset::ApriTabella(c, QStringLiteral("PianoConti"));
    // The wrong name is used after AddNew, inside the write, so the failure arrives with a row
    // begun and a transaction open.
    QVERIFY_TERMINA(modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura&) {
        rs.AddNew();
        rs.Imposta(QStringLiteral("Descrizion"), QStringLiteral("x"));
    }));
    // One message only: the internal error must not be followed by a database error from the write
    // around it.
    QCOMPARE(ambiente.messaggi.mostrati.size(), 1);
    QVERIFY(ambiente.messaggi.Ultimo().startsWith(QStringLiteral("Errore interno: campo Descrizion inesistente")));
    // Ending the program must also close the transaction and leave no trace of the row begun.
    QVERIFY(!c.InTransazione());
    QCOMPARE(c.Valore(QStringLiteral("SELECT COUNT(*) FROM PianoConti")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestTipiDocumento)
#include "tst_TipiDocumento.moc"
