/*
 * Checks the functions behind the customer and supplier registers: which parties belong to a
 * register, the duplicate VAT number check, the two searches, account codes, conversions between
 * typed and stored values, and address labels. Database tests build a Ditta, add parties and
 * compare results. The searches return SQL text with its bound values, which Nomi() runs and reads
 * in order, so sorting is checked along with the selection. Conversion and label layout tests need
 * no database, and the printing test writes to a file in place of a printer.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/CodiciConto.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "masterdata/modCliFor.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Registro.h"

using modDatabase::Db;

namespace {

// A firm with a few parties: (usual name, kind, type, VAT number, first company line).
struct Ditta {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Alfa"));
        QVERIFY(modDatabase::ApriDatabase());
    }
    qint64 Aggiungi(const QString& nome, const QString& tipo, const QString& categoria = QString(),
                    const QString& piva = QString(), const QString& ragSoc = QStringLiteral("Ditta"))
    {
        // The second company line, city and note are built from the usual name, so a search on any
        // of those columns can single out one party. An empty VAT number is stored as NULL.
        Db().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, ClienteOFornitore, Tipo, PartitaIVA, RagioneSociale1, "
                                   "RagioneSociale2, Citta, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {nome, tipo, categoria, piva.isEmpty() ? QVariant() : QVariant(piva), ragSoc, QStringLiteral("seconda ") + nome,
                     QStringLiteral("Città ") + nome, QStringLiteral("nota di ") + nome});
        // Read straight after the insert, since a later insert would replace the last id.
        return Db().UltimoId();
    }
    void Conto(const QString& codice, const QString& descrizione)
    {
        Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione) VALUES (?, ?)"), {codice, descrizione});
    }
};

// Runs a query with the values bound to it and lists the usual names in result order; no match
// gives an empty list.
QStringList Nomi(const modCliFor::Interrogazione& q)
{
    db::Recordset rs = db::Recordset::Apri(Db(), q.sql, q.valori);
    QStringList n;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        n << rs.Campo(QStringLiteral("nomeAbituale")).toString();
    return n;
}

}  // namespace

class TestModCliFor : public QObject {
    Q_OBJECT

private slots:
    void registri_data();
    void registri();
    void partitaIvaGiaPresente_data();
    void partitaIvaGiaPresente();
    void selezioneRapida_data();
    void selezioneRapida();
    void ricercaAvanzata_data();
    void ricercaAvanzata();
    void colonnaNonPrevista();
    void contoNormalizzato();
    void conversioni();
    void righeEtichetta_data();
    void righeEtichetta();
    void testoEtichetta();
    void stampaEtichetta();
};

void TestModCliFor::registri_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("attesi");
    // A party of kind E is both customer and supplier and has to appear in either register.
    QTest::newRow("clienti") << "C" << QStringList{"ALFA", "ENTRAMBI"};
    QTest::newRow("fornitori") << "F" << QStringList{"BETA", "ENTRAMBI"};
}

void TestModCliFor::registri()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, attesi);
    Ditta d;
    d.Aggiungi(QStringLiteral("ALFA"), QStringLiteral("C"));
    d.Aggiungi(QStringLiteral("BETA"), QStringLiteral("F"));
    d.Aggiungi(QStringLiteral("ENTRAMBI"), QStringLiteral("E"));
    QCOMPARE(Nomi(modCliFor::ElencoRegistro(tipo)), attesi);
    QVERIFY(modCliFor::NelRegistro(QStringLiteral("E"), tipo));
    QVERIFY(modCliFor::NelRegistro(tipo, tipo));
    // Passes the opposite kind, which must be left out: F for the customers and C for the
    // suppliers.
    QVERIFY(!modCliFor::NelRegistro(tipo == u"C" ? QStringLiteral("F") : QStringLiteral("C"), tipo));
    // The flag says whether the party is in both registers: if set, E is saved whichever register
    // is open, otherwise the kind is that of the register.
    QCOMPARE(modCliFor::ClienteOFornitoreDaSalvare(true, tipo), QStringLiteral("E"));
    QCOMPARE(modCliFor::ClienteOFornitoreDaSalvare(false, tipo), tipo);
}

void TestModCliFor::partitaIvaGiaPresente_data()
{
    QTest::addColumn<QString>("tipoEsistente");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("piva");
    QTest::addColumn<bool>("escludiEsistente");
    QTest::addColumn<bool>("atteso");
    // The same number may exist once as a customer and once as a supplier; it is a duplicate only
    // within one register. A party of kind E counts in both, so it clashes with either.
    QTest::newRow("fornitore nuovo, cliente esistente") << "C" << "F" << "01234567897" << false << false;
    QTest::newRow("cliente nuovo, cliente esistente") << "C" << "C" << "01234567897" << false << true;
    QTest::newRow("fornitore nuovo, entrambi esistente") << "E" << "F" << "01234567897" << false << true;
    QTest::newRow("cliente nuovo, entrambi esistente") << "E" << "C" << "01234567897" << false << true;
    QTest::newRow("altro numero") << "C" << "C" << "01234567880" << false << false;
    // A saved party finds its own number in the table, so its id is passed to leave that row out.
    QTest::newRow("la stessa riga non conta") << "F" << "F" << "01234567897" << true << false;
    // Quotes inside the number are compared as plain text, so nothing matches.
    QTest::newRow("apice") << "C" << "C" << "0123' OR '1'='1" << false << false;
}

void TestModCliFor::partitaIvaGiaPresente()
{
    QFETCH(QString, tipoEsistente);
    QFETCH(QString, tipo);
    QFETCH(QString, piva);
    QFETCH(bool, escludiEsistente);
    QFETCH(bool, atteso);
    Ditta d;
    const qint64 id = d.Aggiungi(QStringLiteral("ESISTENTE"), tipoEsistente, QString(), QStringLiteral("01234567897"));
    // A second party of the kind being checked but without a number; its NULL must not count as a
    // match in any case.
    d.Aggiungi(QStringLiteral("SENZA"), tipo);
    // A null QVariant means that no row is left out, as for a party not saved yet.
    QCOMPARE(modCliFor::PartitaIvaGiaPresente(Contesto::Corrente().Db(), piva, tipo, escludiEsistente ? QVariant(id) : QVariant()), atteso);
}

void TestModCliFor::selezioneRapida_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QStringList>("attesi");
    // Blank boxes set no condition, so every party of the customer register is listed, sorted by
    // name; ROSSETTI is missing because it is a supplier.
    QTest::newRow("tutto") << "" << " " << QStringList{"100%", "1X0", "A\\B", "AB", "D'ANGELO", "R_SSI", "ROSSI", "ROSSINI", "ROSSO"};
    QTest::newRow("inizio nome, qualunque maiuscola") << "ross" << "" << QStringList{"ROSSI", "ROSSINI", "ROSSO"};
    // The name is matched from its start only: SSI occurs inside ROSSI but begins no name.
    QTest::newRow("non contiene") << "SSI" << "" << QStringList{};
    QTest::newRow("apostrofo") << "D'" << "" << QStringList{"D'ANGELO"};
    QTest::newRow("percentuale letterale") << "100%" << "" << QStringList{"100%"};
    // Typed wildcard characters stand for themselves. If the underscore matched any character,
    // this case would also bring up ROSSI, ROSSINI and ROSSO.
    QTest::newRow("sottolineato letterale") << "R_" << "" << QStringList{"R_SSI"};
    QTest::newRow("barra letterale") << "A\\" << "" << QStringList{"A\\B"};
    // With a type given, rows are sorted by type and then by name: GRANDE, GROSSISTA A, GROSSISTA
    // Z, which yields ROSSO, ROSSINI, ROSSI, the reverse of their order by name.
    QTest::newRow("tipo, per tipo e nome") << "" << "GR" << QStringList{"ROSSO", "ROSSINI", "ROSSI"};
    QTest::newRow("nome e tipo") << "ROSSI" << "gro" << QStringList{"ROSSINI", "ROSSI"};
}

void TestModCliFor::selezioneRapida()
{
    QFETCH(QString, nome);
    QFETCH(QString, categoria);
    QFETCH(QStringList, attesi);
    Ditta d;
    d.Aggiungi(QStringLiteral("ROSSI"), QStringLiteral("C"), QStringLiteral("GROSSISTA Z"));
    d.Aggiungi(QStringLiteral("ROSSINI"), QStringLiteral("E"), QStringLiteral("GROSSISTA A"));
    d.Aggiungi(QStringLiteral("ROSSO"), QStringLiteral("C"), QStringLiteral("GRANDE"));
    // A supplier whose name and type fit the filters, so it would show up if a filter were applied
    // without the limit to the register.
    d.Aggiungi(QStringLiteral("ROSSETTI"), QStringLiteral("F"), QStringLiteral("GROSSISTA"));
    d.Aggiungi(QStringLiteral("R_SSI"), QStringLiteral("C"));
    d.Aggiungi(QStringLiteral("D'ANGELO"), QStringLiteral("C"));
    d.Aggiungi(QStringLiteral("100%"), QStringLiteral("C"));
    d.Aggiungi(QStringLiteral("1X0"), QStringLiteral("C"));
    d.Aggiungi(QStringLiteral("A\\B"), QStringLiteral("C"));
    d.Aggiungi(QStringLiteral("AB"), QStringLiteral("C"));
    QCOMPARE(Nomi(modCliFor::SelezioneRapida(QStringLiteral("C"), nome, categoria)), attesi);
}

void TestModCliFor::ricercaAvanzata_data()
{
    using modCliFor::Modo;
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("testo");
    // The search mode travels as an int and is cast back to Modo in the test.
    QTest::addColumn<int>("modo");
    QTest::addColumn<QStringList>("attesi");
    // A criterion holding only blanks is dropped, so the whole customer register comes back; ZETA
    // is a supplier and stays out.
    QTest::newRow("nessun criterio") << "Note" << "  " << int(Modo::Contiene) << QStringList{"AL_FA", "ALBA", "BETA", "GAMMA", "TUTTI"};
    QTest::newRow("inizia con") << "RagioneSociale1" << "beta" << int(Modo::IniziaCon) << QStringList{"BETA"};
    QTest::newRow("uguale, maiuscole ignorate") << "RagioneSociale1" << "BETA SPA" << int(Modo::UgualeA) << QStringList{"BETA"};
    QTest::newRow("uguale non è inizio") << "RagioneSociale1" << "BETA" << int(Modo::UgualeA) << QStringList{};
    QTest::newRow("contiene") << "Note" << "di g" << int(Modo::Contiene) << QStringList{"GAMMA"};
    QTest::newRow("seconda riga") << "RagioneSociale2" << "SECONDA B" << int(Modo::IniziaCon) << QStringList{"BETA"};
    // Upper and lower case must be treated alike for accented letters too: CITTÀ finds Città.
    QTest::newRow("città accentata") << "Citta" << "CITTÀ G" << int(Modo::IniziaCon) << QStringList{"GAMMA"};
    QTest::newRow("sottolineato letterale") << "NomeAbituale" << "AL_" << int(Modo::IniziaCon) << QStringList{"AL_FA"};
    QTest::newRow("percentuale letterale") << "RagioneSociale1" << "%" << int(Modo::Contiene) << QStringList{"TUTTI"};
    // Equality takes the underscore literally as well; as a wildcard it would match Beta spa.
    QTest::newRow("uguale con jolly") << "RagioneSociale1" << "_ETA SPA" << int(Modo::UgualeA) << QStringList{};
    QTest::newRow("apice") << "RagioneSociale1" << "l'ora" << int(Modo::Contiene) << QStringList{"GAMMA"};
}

void TestModCliFor::ricercaAvanzata()
{
    QFETCH(QString, colonna);
    QFETCH(QString, testo);
    QFETCH(int, modo);
    QFETCH(QStringList, attesi);
    Ditta d;
    d.Aggiungi(QStringLiteral("AL_FA"), QStringLiteral("C"), QString(), QString(), QStringLiteral("Alfa snc"));
    d.Aggiungi(QStringLiteral("ALBA"), QStringLiteral("C"), QString(), QString(), QStringLiteral("Alba snc"));
    // Shares its first words and the percent sign with parties of the customer register, so the
    // cases looking for beta or % also prove that suppliers are left out.
    d.Aggiungi(QStringLiteral("ZETA"), QStringLiteral("F"), QString(), QString(), QStringLiteral("Beta spa 100%"));
    d.Aggiungi(QStringLiteral("BETA"), QStringLiteral("E"), QString(), QString(), QStringLiteral("Beta spa"));
    d.Aggiungi(QStringLiteral("GAMMA"), QStringLiteral("C"), QString(), QString(), QStringLiteral("Gamma dell'ora"));
    d.Aggiungi(QStringLiteral("TUTTI"), QStringLiteral("C"), QString(), QString(), QStringLiteral("Sconto 100%"));
    // The leading criterion has no text and must drop out without disturbing the one after it, as
    // with a search form where only some boxes are filled.
    const QList<modCliFor::Criterio> criteri{{QStringLiteral("Tipo"), QString(), modCliFor::Modo::UgualeA},
                                             {colonna, testo, modCliFor::Modo(modo)}};
    QCOMPARE(Nomi(modCliFor::RicercaAvanzata(QStringLiteral("C"), criteri)), attesi);
}

void TestModCliFor::colonnaNonPrevista()
{
    Ditta d;
    // A column name cannot be bound as a value, so one outside the expected columns must stop the
    // call and not end up in the query.
    QVERIFY_TERMINA(modCliFor::RicercaAvanzata(QStringLiteral("C"), {{QStringLiteral("1=1 OR Note"), QStringLiteral("x")}}));
    // E is a kind of party and not a register, so it cannot be listed; only C and F can.
    QVERIFY_TERMINA(modCliFor::ElencoRegistro(QStringLiteral("E")));
}

void TestModCliFor::contoNormalizzato()
{
    Ditta d;
    d.Conto(QStringLiteral("001.002.003"), QStringLiteral("Clienti Italia"));
    const conti::EsitoConto cercato = conti::ControllaCasellaConto(Contesto::Corrente(), QStringLiteral("clienti it"));  // a description, searched
    QVERIFY(cercato.valido);
    QCOMPARE(cercato.codice, QStringLiteral("001.002.003"));
    // Short codes are padded to three digits per level, 1.2.3 becoming 001.002.003, before the
    // account is looked up.
    const conti::EsitoConto e = conti::ControllaCasellaConto(Contesto::Corrente(), QStringLiteral("1.2.3"));
    QCOMPARE(e.codice, QStringLiteral("001.002.003"));
    QCOMPARE(e.descrizione, QStringLiteral("Clienti Italia"));
    // An empty box is accepted, since it means no account has been chosen.
    QVERIFY(conti::ControllaCasellaConto(Contesto::Corrente(), QStringLiteral("  ")).valido);
    // An unknown code is not valid and brings its notice back in the result; the final check
    // confirms that no message was shown to the user.
    const conti::EsitoConto mancante = conti::ControllaCasellaConto(Contesto::Corrente(), QStringLiteral("9.9.9"));
    QVERIFY(!mancante.valido);
    QCOMPARE(mancante.avviso, QStringLiteral("Il codice del conto non è presente in archivio"));
    QVERIFY(d.amb.messaggi.mostrati.isEmpty());
}

void TestModCliFor::conversioni()
{
    // No text is an amount of zero, while text that is not a number gives no value at all, so the
    // caller can tell the two apart.
    QCOMPARE(modCliFor::ImportoDaTesto(QString())->toLongLong(), 0);
    // Amounts are whole numbers of ten-thousandths: 1.234,5 is 1234.5 times 10000, that is
    // 12345000. Going back, the text has two decimals, 1.234,50.
    QCOMPARE(modCliFor::ImportoDaTesto(QStringLiteral("1.234,5"))->toLongLong(), 12345000);
    QVERIFY(!modCliFor::ImportoDaTesto(QStringLiteral("abc")));
    QCOMPARE(modCliFor::TestoImporto(QVariant(qlonglong(12345000))), QStringLiteral("1.234,50"));
    // Zero and NULL both show as an empty box, so the difference between them is lost once the
    // text is read back. Discounts of zero are shown empty as well.
    QCOMPARE(modCliFor::TestoImporto(QVariant(qlonglong(0))), QString());
    QCOMPARE(modCliFor::TestoImporto(QVariant()), QString());
    QCOMPARE(*modCliFor::ScontoDaTesto(QStringLiteral("12,5")), 12.5);
    QCOMPARE(*modCliFor::ScontoDaTesto(QStringLiteral(" ")), 0.0);
    QCOMPARE(modCliFor::TestoSconto(12.5), QStringLiteral("12,5"));
    QCOMPARE(modCliFor::TestoSconto(0.0), QString());
    // Dates are typed as day, month, year and stored as year-month-day text, with zeros added; a
    // blank box becomes NULL.
    QCOMPARE(modCliFor::DataDaTesto(QStringLiteral("5/3/1961")).toString(), QStringLiteral("1961-03-05"));
    QVERIFY(modCliFor::DataDaTesto(QStringLiteral(" ")).isNull());
    QCOMPARE(modCliFor::TestoData(QStringLiteral("1961-03-05")), QStringLiteral("05/03/1961"));
    QCOMPARE(modCliFor::TestoData(QVariant()), QString());
}

void TestModCliFor::righeEtichetta_data()
{
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("prov");
    QTest::addColumn<QString>("quarta");
    // The fourth line joins postcode, town and province, and a missing part takes its blank or
    // brackets with it. A province made of blanks counts as missing.
    QTest::newRow("completa") << "20100" << "MI" << "20100 Milano (MI)";
    QTest::newRow("senza cap e provincia") << "" << "" << "Milano";
    QTest::newRow("senza provincia") << "20100" << " " << "20100 Milano";
}

void TestModCliFor::righeEtichetta()
{
    QFETCH(QString, cap);
    QFETCH(QString, prov);
    QFETCH(QString, quarta);
    const QStringList r = modCliFor::RigheEtichetta(QStringLiteral("Rossi"), QStringLiteral("srl"), QStringLiteral("Via Po 1"), cap,
                                                    QStringLiteral("Milano"), prov);
    // A label has nine lines whatever the address: four for the address and five empty ones, so
    // each label takes the same height on the paper.
    QCOMPARE(r.size(), 9);
    QCOMPARE(r.mid(0, 4), (QStringList{"Rossi", "srl", "Via Po 1", quarta}));
    QCOMPARE(r.mid(4), QStringList(5, QString()));
}

void TestModCliFor::testoEtichetta()
{
    // An escape sequence typed or pasted into a box must not reach the printer as a command.
    const QByteArray t = modCliFor::TestoEtichetta({QStringLiteral("Caffè\x1b" "E\tPerù"), QStringLiteral("a\r\nb\x0c\u2028\u0085c"),
                                                    QStringLiteral("€")});
    QCOMPARE(t, QByteArray("Caff\x8a" "EPer\x97\r\nabc\r\n?\r\n"));
    QCOMPARE(modCliFor::InCodicePagina(QStringLiteral("àèéìòùÀÈ°")), QByteArray("\x85\x8a\x82\x8d\x95\x97\xb7\xd4\xf8"));
}

void TestModCliFor::stampaEtichetta()
{
    AmbienteTest amb;
    const QString file = amb.ProgrammaFile(QStringLiteral("etichette.prn"));
    // The label device is read from this setting, and a plain file put there in place of a printer
    // lets the test read back the bytes sent.
    Registro::Scrivi(QStringLiteral("Etichette"), QStringLiteral("Dispositivo"), file);
    QCOMPARE(modCliFor::DispositivoEtichette(), file);
    const QStringList righe = modCliFor::RigheEtichetta(QStringLiteral("Rossi"), QString(), QStringLiteral("Via Po"), QString(),
                                                        QStringLiteral("Roma"), QString());
    // An empty result means the label was written; a refusal would carry its text.
    QVERIFY(!modCliFor::ScriviEtichetta(righe));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Nine line ends in all: the empty second line is kept between name and street, and five more
    // follow the town.
    QCOMPARE(f.readAll(), QByteArray("Rossi\r\n\r\nVia Po\r\nRoma\r\n\r\n\r\n\r\n\r\n\r\n"));
    QVERIFY(amb.messaggi.mostrati.isEmpty());

    // The folder does not exist, so opening the device fails. Passed as an argument, this path is
    // used instead of the setting, and the refusal has to name it so the user knows which printer
    // is meant.
    const QString mancante = amb.ProgrammaFile(QStringLiteral("nessuna/cartella/lp0"));
    const std::optional<QString> rifiuto = modCliFor::ScriviEtichetta(righe, mancante);
    QVERIFY(rifiuto);
    QVERIFY(rifiuto->startsWith(QStringLiteral("Impossibile stampare l'etichetta sulla stampante \"") + mancante));
}

QTEST_GUILESS_MAIN(TestModCliFor)
#include "tst_modCliFor.moc"
