/*
 * Checks how agents' commissions are computed and printed. Single-invoice cases store rows under a
 * bare document id and compare the amount or the refusal. Report cases store invoices and
 * collections through the agents' fixture, run the report for March and April 2024, and compare
 * its lines, either whole or filtered by agent or client. A report call returns an empty optional
 * when it succeeds and the text to show when it has nothing to print or must stop, hence the
 * negated checks. Invoices must be stored, and settled where collections count, before the report
 * is run.
 */
#include <QtTest>

#include "documents/FatturazioneDdt.h"
#include "documents/tests/FatturazioneDiProva.h"
#include "documents/Provvigioni.h"
#include "documents/tests/DittaAgenti.h"

using namespace Provvigioni;

namespace {

// Despite its name the range runs to 30 April, so the April collections fall inside it and the
// invoice of 2 May outside. idAgente keeps its default, which reports on every agent: emesse()
// gets two blocks this way and one once it sets idAgente.
Opzioni Marzo(Modo modo = Modo::Emesse)
{
    Opzioni o;
    o.modo = modo;
    o.DataIni = QDate(2024, 3, 1);
    o.DataFin = QDate(2024, 4, 30);
    return o;
}

// Issued in March and April: two invoices of the bands agent (the second a credit note), one
// after the period, two of the fixed agent (the second paid half in April); an accompanying
// invoice's registration shares the last invoice's identifier and is collected in April too.
struct Periodo : Agenti {
    // The document id of invoice 5, which its own registration and the accompanying invoice's both
    // carry.
    qint32 f5 = 0;
    Periodo()
    {
        // The odd prices make round amounts: 105,26 less 5 % is 99,997 and 107,53 less 7 % is
        // 100,0029, both 100,00 to the cent. The commissions of 8 and 6 then show directly which
        // band was applied.
        Fattura(1, QDate(2024, 3, 15), sconti, {Voce("VITE", "105,26", "5")});
        Fattura(2, QDate(2024, 3, 20), sconti, {Voce("VITE", "107,53", "7")}, true);
        Fattura(3, QDate(2024, 5, 2), sconti, {Voce("VITE", "50", "0")});
        Fattura(4, QDate(2024, 3, 21), fisso, {Voce("VITE", "300", "0")});
        f5 = Fattura(5, QDate(2024, 3, 22), fisso, {Voce("VITE", "1000", "0")}, false, rate);
        // Settles only part of the invoice: 610,00 of its 1.220,00, as incassate() expects.
        Salda(Registrazione(f5), QStringLiteral("10/04/2024"), false);
        const qint32 gemella = Inserisci(
            QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, NRegistroIVA, "
                           "EsercizioIVA, IdClifor, ImportoTotale, TipoIVA, NotaAccredito, CreatoDa, idDocumento) "
                           "VALUES ('2024-03-25', '2024-03-25', '5/A', 90, 1, 2024, ?, 0, 'V', 'N', 'FA', ?)"),
            {cliente, f5});
        // The amount of 999 is meant to stand out: a report that matched collections by
        // idDocumento alone would show 610 + 999 = 1.609 collected on invoice 5.
        Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, DataMovimento, LinkGiornaleTestata) "
                              "VALUES (?, '2024-04-11', ?, '2024-04-11', 1)"),
               {gemella, I("999").PerDb()});
    }
};

// A line of the collected invoices' report.
QString Riga(const char* numero, const char* data, const char* imponibile, const char* totale, const char* incassato,
             const char* provvigione)
{
    // The columns take 7 + 1 + 10 + 1 + 25 = 44 characters, then four amounts of 1 + 13 each, 100
    // in all, as wide as the report's dashed line. The client is fixed to ROSSI, so this serves
    // only for invoices to that client.
    QString r = QString::fromLatin1(numero).rightJustified(7) + u' ' + QString::fromLatin1(data) + u' '
                + QStringLiteral("ROSSI").leftJustified(25);
    for (const char* importo : {imponibile, totale, incassato, provvigione})
        r += u' ' + QString::fromLatin1(importo).rightJustified(13);
    return r;
}

// Turns a raw literal into report lines. The text must start with a line break after the opening
// parenthesis and end with one before the closing one: the empty pieces these leave at either end
// are dropped. A blank line after the first break stays, since the report itself begins with one.
QStringList Testo(const char* testo)
{
    QStringList r = QString::fromUtf8(testo).split(u'\n');
    r.removeFirst();
    r.removeLast();
    return r;
}

}  // namespace

// Qt Test runs each private slot, once per row of the table filled by the slot of the same name
// ending in _data, if there is one. Every test builds its own fixture, so no test relies on what
// another stored.
class tst_Provvigioni : public QObject {
    Q_OBJECT

private slots:
    void provvigioneFattura_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QList<QVariantList>>("righe");
        // The values streamed into a row must have exactly the column's type, so these need the f
        // suffix: a plain 0.0 is a double and Qt Test would stop on it.
        QTest::addColumn<float>("scontoAbituale");
        QTest::addColumn<float>("quota");
        QTest::addColumn<QString>("attesa");
        const QVariantList vite5{"VITE", 105.26, 5.0}, vite7{"VITE", 107.53, 7.0};
        QTest::newRow("sconto 5: prima fascia") << "S" << QList<QVariantList>{vite5} << 0.0f << 100.0f << "8";
        QTest::newRow("sconto 7: seconda fascia") << "S" << QList<QVariantList>{vite7} << 0.0f << 100.0f << "6";
        QTest::newRow("somma delle righe") << "S" << QList<QVariantList>{vite5, vite7} << 0.0f << 100.0f << "14";
        // 5,4 is 6 % of 90: the row's 100,00 is reduced by the client's usual 10 % and the second
        // band's rate is used, although the row's own 5 % would fall in the first.
        QTest::newRow("sconto abituale oltre le fasce") << "S" << QList<QVariantList>{vite5} << 10.0f << 100.0f << "5,4";
        // The share scales the amount: 100 × 50 % × 10 % = 5.
        QTest::newRow("fissa sulla quota") << "F" << QList<QVariantList>{{"", 100.0, 0.0}} << 0.0f << 50.0f << "5";
        QTest::newRow("articolo") << "A" << QList<QVariantList>{{"VITE", 200.0, 0.0}} << 0.0f << 100.0f << "7";
        // A row without a code is passed over when its amount is zero; with an amount it refuses
        // the whole calculation, see articoloMancante().
        QTest::newRow("riga a zero senza codice") << "A" << QList<QVariantList>{{"", 0.0, 0.0}, {"VITE", 200.0, 0.0}} << 0.0f << 100.0f
                                                  << "7";
        // An unknown method gives a commission of zero, not a refusal.
        QTest::newRow("altro metodo") << "X" << QList<QVariantList>{{"VITE", 200.0, 0.0}} << 0.0f << 100.0f << "0";
        // 0,01 at 0,5 % is 0,00005: to four decimals, the tie goes to the even 0.
        QTest::newRow("pari per difetto") << "M" << QList<QVariantList>{{"", 0.01, 0.0}} << 0.0f << 100.0f << "0";
        // 0,03 at 0,5 % is 0,00015, a tie between 0,0001 and 0,0002 that goes to the even 0,0002.
        // Rounding halves up would pass this row but fail the one before it.
        QTest::newRow("pari per eccesso") << "M" << QList<QVariantList>{{"", 0.03, 0.0}} << 0.0f << 100.0f << "0,0002";
    }
    void provvigioneFattura()
    {
        QFETCH(QString, metodo);
        QFETCH(QList<QVariantList>, righe);
        QFETCH(float, scontoAbituale);
        QFETCH(float, quota);
        QFETCH(QString, attesa);
        Agenti d;
        // S, F and A use the fixture's own agents; 0 means that one has to be made.
        qint32 agente = metodo == u"S" ? d.sconti : metodo == u"F" ? d.fisso : metodo == u"A" ? d.articoli : 0;
        if (!agente) {
            // M exists only in this table: it stands for the fixed method F at 0,5 % instead of
            // the fixture's 10 %, to reach amounts that tie at the fifth decimal. Other letters
            // are stored as they are.
            agente = d.Agente(QStringLiteral("ALTRO"), metodo == u"M" ? QStringLiteral("F") : metodo, 0.5);
        }
        d.Righe(9001, righe);
        const Provvigione p = ProvvigioneFattura(d.ctx, modAgenti::LeggiAgente(d.c(), agente), 9001, scontoAbituale, quota);
        QVERIFY(!p.rifiuto);
        QCOMPARE(p.importo, *Importo::DaTesto(attesa));
    }

    void articoloMancante_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("rifiuto");
        QTest::newRow("senza codice") << ""
                                      << "IMPOSSIBILE PROSEGUIRE: Si è chiesto di calcolare la provvigione in base agli articoli "
                                         "fatturati, ma una fattura contiene un importo privo di codice di magazzino";
        QTest::newRow("codice sconosciuto") << "BULLONE"
                                            << "IMPOSSIBILE PROSEGUIRE: Si è chiesto di calcolare la provvigione in base agli articoli "
                                               "fatturati ma una fattura contiene il codice \"BULLONE\" che non è registrato in magazzino";
    }
    void articoloMancante()
    {
        QFETCH(QString, codice);
        QFETCH(QString, rifiuto);
        Agenti d;
        d.Righe(9001, {{codice, 50.0, 0.0}});
        const Provvigione p = ProvvigioneFattura(d.ctx, modAgenti::LeggiAgente(d.c(), d.articoli), 9001, 0, 100);
        // value_or turns a missing refusal into a failed comparison with an empty text, where
        // reading an empty optional would be undefined.
        QCOMPARE(p.rifiuto.value_or(QString()), rifiuto);

        // The report stops with the invoice named, and the program goes on.
        d.Fattura(6, QDate(2024, 3, 28), d.articoli, {Agenti::Voce(qPrintable(codice), "50", "0")});
        QStringList righe;
        // The calculation knows only the rows, so its text names no invoice; the report adds
        // number and year to the same text.
        QCOMPARE(d.Scrivi(Marzo(), righe).value_or(QString()), rifiuto + QStringLiteral(" (fattura n. 6/2024)"));
        // The refusal comes back as a value and no message is shown along the way.
        QVERIFY(d.amb.messaggi.mostrati.isEmpty());
    }

    void emesse()
    {
        Periodo d;
        QStringList righe;
        QVERIFY(!d.Scrivi(Marzo(), righe));
        // Agents come in name order, not in that of their invoices. The credit note enters with
        // negative amounts, so AGENTE SCONTI totals 100 - 100 = 0,00 taxable and 8 - 6 = 2,00
        // commission. Invoice 3 is out of the period, and the accompanying invoice's registration
        // adds no line.
        QCOMPARE(righe, Testo(R"(

Agente: AGENTE FISSO

Fattura del        Cliente                      Imponibile   Provvigione
------------------------------------------------------------------------
      4 21/03/2024 ROSSI                            300,00         30,00
      5 22/03/2024 ROSSI                          1.000,00        100,00
                                             ------------- -------------
                                                  1.300,00        130,00

Agente: AGENTE SCONTI

Fattura del        Cliente                      Imponibile   Provvigione
------------------------------------------------------------------------
      1 15/03/2024 ROSSI                            100,00          8,00
      2 20/03/2024 ROSSI                           -100,00         -6,00
                                             ------------- -------------
                                                      0,00          2,00
)"));
        // One agent chosen.
        Opzioni o = Marzo();
        // The same list is passed again: the comparison holds only if the second report replaces
        // the first one's lines.
        o.idAgente = d.sconti;
        QVERIFY(!d.Scrivi(o, righe));
        QCOMPARE(righe.filter(QStringLiteral("Agente:")), QStringList{QStringLiteral("Agente: AGENTE SCONTI")});
    }

    // Half the invoice collected counts for half; the accompanying invoice's collection with
    // the same document identifier is not the invoice's.
    void incassate()
    {
        Periodo d;
        QStringList righe;
        QVERIFY(!d.Scrivi(Marzo(Modo::Incassate), righe));
        // The commission is the full 100,00 × 610 / 1.220 = 50,00, while taxable amount and total
        // stay whole. AGENTE SCONTI has nothing collected and gets no block, not even an empty
        // one.
        QCOMPARE(righe, Testo(R"(

Agente: AGENTE FISSO

Fattura del        Cliente                      Imponibile        Totale     Incassato   Provvigione
----------------------------------------------------------------------------------------------------
      5 22/03/2024 ROSSI                          1.000,00      1.220,00        610,00         50,00
                                             ------------- ------------- ------------- -------------
                                                  1.000,00      1.220,00        610,00         50,00
)"));
    }

    void nienteNelPeriodo_data()
    {
        // The mode travels as an int and is cast back, so the enum needs no metatype of its own.
        QTest::addColumn<int>("modo");
        QTest::newRow("emesse") << int(Modo::Emesse);
        QTest::newRow("incassate") << int(Modo::Incassate);
    }
    void nienteNelPeriodo()
    {
        QFETCH(int, modo);
        Periodo d;
        Opzioni o = Marzo(Modo(modo));
        o.DataIni = o.DataFin = QDate(2024, 6, 1);
        QStringList righe;
        QCOMPARE(d.Scrivi(o, righe).value_or(QString()), TestoNienteDaStampare);
        // With nothing to print not even a heading may have been written.
        QVERIFY(righe.isEmpty());
    }

    // On paper each agent after the first starts on a new page; on screen no page breaks.
    void paginaPerAgente()
    {
        Periodo d;
        for (const bool video : {false, true}) {
            QTemporaryDir dir;
            const QString percorso = dir.filePath(QStringLiteral("r.txt"));
            modStampa::FileStampa f(video);
            f.ApriFileStampa(percorso);
            QVERIFY(!ScriviProvvigioni(d.ctx, f, Marzo()));
            // The file is read back below, so it has to be closed first for its whole text to be
            // on disk.
            f.ChiudiFileStampa();
            QFile file(percorso);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList righe = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
            // Two agents make one break: it comes between blocks, not before the first. The form
            // feed is a line by itself, followed by the blank line that opens a block, hence the +
            // 2 below.
            QCOMPARE(righe.count(QStringLiteral("\f")), video ? 0 : 1);
            if (!video)
                QCOMPARE(righe.at(righe.indexOf(QStringLiteral("\f")) + 2), QStringLiteral("Agente: AGENTE SCONTI"));
        }
    }

    // Notes invoiced in batch for a client with an agent: the invoice carries the agent, as one
    // typed in the window does, and the commissions count it; a client without one stays without.
    void fatturazioneDifferita()
    {
        Agenti d;
        // The agent is set on the client before any note is written; the notes themselves name
        // none.
        d.Esegui(QStringLiteral("UPDATE CliFor SET idAgente = ? WHERE idCliFor = ?"), {d.fisso, d.cliente});
        const qint32 senza = d.verdi;
        int numero = 0;
        // Two notes for the client with an agent and one for the client without: the first two
        // merge into one invoice, so three notes give two invoices.
        for (const qint32 cliente : {d.cliente, d.cliente, senza}) {
            Documento b;
            b.Tipo = TipoDocumento::Ddt;
            b.Numero = ++numero;
            b.Data = QDate(2024, 3, 10 + numero);
            b.IdClifor = cliente;
            b.Voci = {Agenti::Voce("VITE", "250", "0")};
            // Marks the note as one to be invoiced.
            b.Bolla.FatturareDDT = true;
            QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { b.Scrivi(s, d.ctx); }));
        }
        DomandePolitica si(true);
        const std::optional<FatturazioneDdt::Risultato> fatto = fatturazioneprova::FatturaMarzo2024(d.ctx, si);
        QVERIFY(fatto);
        QCOMPARE(fatto->Fatture, 2);
        QCOMPARE(d.Valore(QStringLiteral("SELECT idAgente FROM TestataFatture WHERE IdClifor = ?"), {d.cliente}).toInt(), d.fisso);
        // The column must be NULL: toInt() would give 0 for NULL and for a stored 0 alike.
        QVERIFY(d.Valore(QStringLiteral("SELECT idAgente FROM TestataFatture WHERE IdClifor = ?"), {senza}).isNull());

        QStringList righe;
        QVERIFY(!d.Scrivi(Marzo(), righe));
        QCOMPARE(righe.filter(QStringLiteral("Agente:")), QStringList{QStringLiteral("Agente: AGENTE FISSO")});
        const QStringList fattura = righe.filter(QStringLiteral("ROSSI"));
        QCOMPARE(fattura.size(), 1);
        // 2 x 250,00 at the fixed 10 %.
        QVERIFY2(fattura.first().endsWith(QStringLiteral("500,00         50,00")), qPrintable(fattura.first()));
    }

    void notaSullaScadenza_data()
    {
        // The fixed 10 %: an invoice of 364,94 + 22 % = 445,23 of 15/03 and a credit note of
        // 8,82 + 1,94 = 10,76 of 18/03. With Yes the invoice's due date of 434,47 is collected:
        // 36,494 × 434,47 / 445,23 = 35,61, which already leaves out the note, and the note moved
        // no money. With No the invoice is collected whole (36,49) and the note once (-0,88).
        QTest::addColumn<bool>("si");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("Sì") << true << QStringList{Riga("1", "15/03/2024", "364,94", "445,23", "434,47", "35,61")};
        QTest::newRow("No, nota saldata da Pagamenti/incassi")
            << false
            << QStringList{Riga("1", "15/03/2024", "364,94", "445,23", "445,23", "36,49"),
                           Riga("2", "18/03/2024", "-8,82", "-10,76", "10,76", "-0,88")};
    }
    // Commissions on collected invoices count a credit note whose amount went onto the invoice's
    // due date once, in the invoice's collected share.
    void notaSullaScadenza()
    {
        QFETCH(bool, si);
        QFETCH(QStringList, attese);
        Agenti d;
        const qint32 fattura = d.Fattura(1, QDate(2024, 3, 15), d.fisso, {Agenti::Voce("VITE", "364,94", "0")});
        const qint32 registrazione = d.Registrazione(fattura);
        Fatturazione::DatiRegistrazione dati;
        if (si) {
            // The credit note is taken off this due date, so its id is read before the note is
            // stored.
            dati.ScadenzaDaRidurre = d.Valore(QStringLiteral("SELECT idMovimento FROM PrimanotaMovimenti WHERE idPrimanota = ?"),
                                              {registrazione})
                                         .toInt();
            dati.Riduzione = I("10,76");
        }
        const qint32 nota = d.Fattura(2, QDate(2024, 3, 18), d.fisso, {Agenti::Voce("VITE", "8,82", "0")}, true, 0, 0, dati);
        // Settled only after the note is stored: with Yes the due date is by then down to 445,23 -
        // 10,76 = 434,47, and that is what gets collected.
        d.Salda(registrazione, QStringLiteral("20/03/2024"));
        if (!si)
            d.Salda(d.Registrazione(nota), QStringLiteral("20/03/2024"));
        QStringList righe;
        QVERIFY(!d.Scrivi(Marzo(Modo::Incassate), righe));
        // In the No case the note's line has negative taxable amount, total and commission but a
        // positive 10,76 collected.
        QCOMPARE(righe.filter(QStringLiteral("ROSSI")), attese);
    }

    void intestazione()
    {
        Opzioni o = Marzo(Modo::Incassate);
        const QStringList v = Intestazione(o, QStringLiteral("ALFA SRL"), QDate(2024, 5, 2), true);
        // Each line is 100 characters wide, like the collected invoices' table: 90 + 10 for firm
        // and date, 75 + 17 blanks + 8 for title and page. The last argument decides whether the
        // page marker is there.
        QCOMPARE(v, QStringList({QStringLiteral("ALFA SRL").leftJustified(90) + QStringLiteral("02/05/2024"), QString(100, u'-'),
                                 QStringLiteral("CALCOLO PROVVIGIONI AGENTI - FATTURE INCASSATE DAL 01/03/2024 AL 30/04/2024"
                                                "                 Pag. @@@"),
                                 QString(100, u'-')}));
        o.modo = Modo::Emesse;
        // EMESSE is padded to the length of INCASSATE, so the dates stand in the same column in
        // both reports.
        QCOMPARE(Intestazione(o, QStringLiteral("ALFA SRL"), QDate(2024, 5, 2), false)[2],
                 QStringLiteral("CALCOLO PROVVIGIONI AGENTI - FATTURE EMESSE    DAL 01/03/2024 AL 30/04/2024"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp rather than in
// a header.
QTEST_MAIN(tst_Provvigioni)
#include "tst_Provvigioni.moc"
