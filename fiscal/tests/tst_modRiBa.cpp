/*
 * Checks the RiBa collection file, made of fixed 120-byte records, both as a list from
 * RecordDischetto and as written to disk by CreaDischettoRiBa. The two fixtures supply one valid
 * presenter and one valid receipt; a test alters the fields it cares about, builds the records and
 * reads them back by position. A file holds one IB record, seven records per receipt and one EF
 * record, and the sizes expected throughout follow from that. The other half of the tests covers
 * failure: a refused or failed run must leave the folder and an earlier file as they were.
 */
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include "fiscal/modRiBa.h"

using namespace modRiBa;

class tst_modRiBa : public QObject {
    Q_OBJECT

    static Presentatore presentatore()
    {
        // The bank codes have four digits on purpose: the records must show them padded to five,
        // 03069 and 01600. The date comes out as 151226.
        return {QStringLiteral("AB12"), QStringLiteral("3069"), QStringLiteral("1600"),
                QStringLiteral("000012345678"), QStringLiteral("ROSSI FORNITURE SRL"), QDate(2026, 12, 15)};
    }
    static RicevutaRiBa ricevuta()
    {
        RicevutaRiBa r;
        r.dataScadenza = QDate(2027, 1, 31);
        r.importo = Importo::DaDecimillesimi(12345600);  // 1.234,56
        r.numeroFattura = 42;
        r.dataFattura = QDate(2026, 11, 30);
        // The two amounts are added in the text of record 50: 1.000 + 220 gives "1.220,00". They
        // are separate from importo, the sum to be collected.
        r.importoTotale = Importo::DaUnita(1000);
        r.importoIVA = Importo::DaUnita(220);
        r.abi = QStringLiteral("5216");
        r.cab = QStringLiteral("11700");
        r.bancaAppoggio = QStringLiteral("CREDITO COOPERATIVO");
        r.bancaAppoggio2 = QStringLiteral("FILIALE DI CREMA");
        r.ragioneSociale1 = QStringLiteral("BIANCHI");
        r.ragioneSociale2 = QStringLiteral("& FIGLI");
        r.partitaIVA = QStringLiteral("01234567890");
        // Used only when the VAT number is missing: unaRicevutaInEuro finds the VAT number in
        // record 30, lireEValoriVuoti finds this code in the same place.
        r.codiceFiscale = QStringLiteral("BNCMRA70A01H501Z");
        r.indirizzo = QStringLiteral("VIA ROMA 1");
        r.cap = QStringLiteral("26013");
        r.citta = QStringLiteral("CREMA");
        r.provincia = QStringLiteral("CR");
        r.nomeAbituale = QStringLiteral("BIANCHI");
        return r;
    }
    // Positions counted from 1, as the bank's layout counts them.
    static QString campo(const QByteArray& record, int da, int a)
    {
        // Both ends are included, so campo(record, 4, 8) reads mid(3, 5). The cut is made on bytes
        // before decoding, which works because the code page uses one byte per character.
        QStringDecoder ansi("windows-1252");
        return ansi(record.mid(da - 1, a - da + 1));
    }

private slots:
    void unaRicevutaInEuro()
    {
        const QList<QByteArray> rec = RecordDischetto(presentatore(), {ricevuta()}, Moneta::Euro);
        // 1 + 7 + 1 records. The count is checked first because a failing QCOMPARE leaves the test
        // before rec[8] could be read out of range.
        QCOMPARE(rec.size(), 9);
        QStringList tipi;
        for (const QByteArray& r : rec) {
            QCOMPARE(r.size(), 120);
            // The record type sits in positions 2 and 3.
            tipi << QString::fromLatin1(r.mid(1, 2));
        }
        QCOMPARE(tipi, QStringList({"IB", "14", "20", "30", "40", "50", "51", "70", "EF"}));

        const QByteArray ib = rec[0];
        // Text is filled with blanks on the right, while numbers such as the bank code are filled
        // with zeros on the left.
        QCOMPARE(campo(ib, 4, 8), QStringLiteral("AB12 "));
        QCOMPARE(campo(ib, 9, 13), QStringLiteral("03069"));
        QCOMPARE(campo(ib, 14, 19), QStringLiteral("151226"));
        QCOMPARE(campo(ib, 114, 114), QStringLiteral("E"));

        const QByteArray r14 = rec[1];
        QCOMPARE(campo(r14, 4, 10), QStringLiteral("0000001"));
        QCOMPARE(campo(r14, 23, 28), QStringLiteral("310127"));
        QCOMPARE(campo(r14, 29, 33), QStringLiteral("30000"));
        // In euro the amount is written in cents without a separator: 1.234,56 becomes 123456 in
        // 13 digits.
        QCOMPARE(campo(r14, 34, 46), QStringLiteral("0000000123456"));
        // Position 47 holds the minus sign that follows the amount; the presenter's two bank codes
        // come after it, five digits each.
        QCOMPARE(campo(r14, 47, 57), QStringLiteral("-0306901600"));
        QCOMPARE(campo(r14, 58, 69), QStringLiteral("000012345678"));
        QCOMPARE(campo(r14, 70, 79), QStringLiteral("0521611700"));
        QCOMPARE(campo(r14, 92, 97), QStringLiteral("AB12 4"));
        QCOMPARE(campo(r14, 120, 120), QStringLiteral("E"));

        // The two parts of the name are joined by one blank in a single 60-character field; the
        // two bank names in record 40 are joined the same way.
        QCOMPARE(campo(rec[3], 11, 70).trimmed(), QStringLiteral("BIANCHI & FIGLI"));
        QCOMPARE(campo(rec[3], 71, 86), QStringLiteral("01234567890     "));
        QCOMPARE(campo(rec[4], 41, 45), QStringLiteral("26013"));
        QCOMPARE(campo(rec[4], 69, 70), QStringLiteral("CR"));
        QCOMPARE(campo(rec[4], 71, 120).trimmed(), QStringLiteral("CREDITO COOPERATIVO FILIALE DI CREMA"));
        QCOMPARE(campo(rec[5], 11, 50).trimmed(), QStringLiteral("Fattura n. 42 del 30/11/2026"));
        QCOMPARE(campo(rec[5], 51, 90).trimmed(), QStringLiteral("di euro      1.220,00"));
        QCOMPARE(campo(rec[6], 11, 20), QStringLiteral("0000000001"));
        QCOMPARE(campo(rec[6], 21, 40), QStringLiteral("ROSSI FORNITURE SRL "));

        const QByteArray ef = rec[8];
        // The closing record repeats what went before: one receipt, the sum of the amounts in
        // cents on 15 digits, and nine records, a count that includes IB and EF themselves.
        QCOMPARE(campo(ef, 46, 52), QStringLiteral("0000001"));
        QCOMPARE(campo(ef, 53, 67), QStringLiteral("000000000123456"));
        QCOMPARE(campo(ef, 68, 82), QStringLiteral("000000000000000"));
        QCOMPARE(campo(ef, 83, 89), QStringLiteral("0000009"));
    }

    void lireEValoriVuoti()
    {
        RicevutaRiBa r = ricevuta();
        // Lire are written in whole units, not hundredths, so 1500000 appears unchanged and two
        // receipts total 3000000.
        r.importo = Importo::DaUnita(1500000);
        r.importoTotale = Importo();
        r.importoIVA = Importo();
        r.partitaIVA.clear();
        r.cap.clear();
        r.provincia.clear();
        const QList<QByteArray> rec = RecordDischetto(presentatore(), {r, r}, Moneta::Lire);
        // 2 receipts by 7 records, plus IB and EF. The second receipt's records therefore start at
        // index 8.
        QCOMPARE(rec.size(), 16);
        QCOMPARE(campo(rec[1], 34, 46), QStringLiteral("0000001500000"));
        QCOMPARE(campo(rec[1], 120, 120), QStringLiteral("I"));
        QCOMPARE(campo(rec[8], 4, 10), QStringLiteral("0000002"));  // second receipt's record 14
        QCOMPARE(campo(rec[3], 71, 86), QStringLiteral("BNCMRA70A01H501Z"));
        // A missing postcode becomes zeros, a missing province blanks. Either way the field keeps
        // its width and the ones after it stay in place.
        QCOMPARE(campo(rec[4], 41, 45), QStringLiteral("00000"));
        QCOMPARE(campo(rec[4], 69, 70), QStringLiteral("  "));
        // With invoice total and VAT both zero, only the currency is left and no "0" is printed.
        QCOMPARE(campo(rec[5], 51, 90).trimmed(), QStringLiteral("di lire"));
        QCOMPARE(campo(rec[15], 53, 67), QStringLiteral("000000003000000"));
        QCOMPARE(campo(rec[15], 83, 89), QStringLiteral("0000016"));
    }

    // Each value is longer than its field: for example 40 letters for the 30 of the address, and
    // three for the two of the province. They must be cut, since an overlong value would push the
    // following fields and the record past 120 bytes.
    void valoriLunghiRestanoNelRecord()
    {
        RicevutaRiBa r = ricevuta();
        r.ragioneSociale1 = QString(70, QLatin1Char('R'));
        r.indirizzo = QString(40, QLatin1Char('I'));
        r.citta = QString(30, QLatin1Char('C'));
        r.provincia = QStringLiteral("CRE");
        r.partitaIVA = QString(20, QLatin1Char('9'));
        for (const QByteArray& rec : RecordDischetto(presentatore(), {r}, Moneta::Euro))
            QCOMPARE(rec.size(), 120);
    }

    void rifiuti_data()
    {
        // The number selects the change made by the switch in rifiuti, so a new row needs a
        // matching case there.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("messaggio");
        const QString f = QStringLiteral("Impossibile proseguire:\n\nLa fattura n. 42 del 30/11/2026");
        QTest::newRow("ABI vuoto") << 0 << f + " è priva di codice ABI o CAB.";
        QTest::newRow("CAB di spazi") << 1 << f + " è priva di codice ABI o CAB.";
        // This message names the customer instead of the invoice. It appears only when the fiscal
        // code is missing too; with the VAT number alone missing, the receipt is accepted.
        QTest::newRow("senza partita IVA e codice fiscale")
            << 2 << QStringLiteral("Impossibile proseguire:\n\nIl cliente BIANCHI è privo di partita IVA.");
        QTest::newRow("senza scadenza") << 3 << f + " genererebbe una RIBA priva della data di scadenza.";
        // A code that is too long is refused, not cut like a name: the first five digits of 052160
        // would be a different bank code.
        QTest::newRow("ABI troppo lungo") << 4 << f + " ha un codice ABI o CAB di più di 5 cifre.";
    }
    void rifiuti()
    {
        QFETCH(int, caso);
        QFETCH(QString, messaggio);
        RicevutaRiBa r = ricevuta();
        switch (caso) {
        case 0: r.abi.clear(); break;
        case 1: r.cab = QStringLiteral("   "); break;
        case 2: r.partitaIVA = QStringLiteral(" "); r.codiceFiscale.clear(); break;
        case 3: r.dataScadenza = QDate(); break;
        case 4: r.abi = QStringLiteral("052160"); break;
        }
        // The bad receipt comes second: nothing of the first may be written either.
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("RIBA.txt"));
        QFile vecchio(percorso);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        // Known content for the earlier file. Reading it back unchanged at the end shows that the
        // refusal came without touching the file.
        vecchio.write("precedente");
        vecchio.close();
        const RisultatoDischetto esito = CreaDischettoRiBa(percorso, presentatore(), {ricevuta(), r}, Moneta::Euro);
        QCOMPARE(esito.esito, EsitoDischetto::Rifiutato);
        QCOMPARE(esito.messaggio, messaggio);
        QVERIFY(vecchio.open(QIODevice::ReadOnly));
        QCOMPARE(vecchio.readAll(), QByteArray("precedente"));
    }

    void fileScritto()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("RIBA.txt"));
        RicevutaRiBa r = ricevuta();
        // The accented letter must take one byte, \xCC. In UTF-8 it would take two and make the
        // record 121 bytes long.
        r.citta = QStringLiteral("FORLÌ");
        const RisultatoDischetto esito = CreaDischettoRiBa(percorso, presentatore(), {r}, Moneta::Euro);
        QCOMPARE(esito.esito, EsitoDischetto::Creato);
        QCOMPARE(esito.messaggio, QStringLiteral("Il dischetto è stato creato con successo"));
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dati = f.readAll();
        // Each record is 120 bytes plus CR LF, so record i starts at i * 122 and its line end at i
        // * 122 + 120.
        QCOMPARE(dati.size(), 9 * 122);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(dati.mid(i * 122 + 120, 2), QByteArray("\r\n"));
        QVERIFY(dati.contains("FORL\xCC"));  // single-byte code page
    }

    // What clients' registers and amounts may hold: the file keeps every record 120 bytes of
    // the code page and one line, or it is refused naming the invoice and nothing is written.
    void datiOstili_data()
    {
        QTest::addColumn<QString>("dato");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QVariant>("centesimi");  // none: the fixture's amount
        QTest::addColumn<int>("ricevute");
        QTest::addColumn<QString>("rifiuto");  // empty: the file is made
        // The record index counts from 0, while da and a count positions from 1 with both ends
        // included. Rows that expect a refusal leave these at 0, since the test returns before
        // using them.
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("a");
        QTest::addColumn<QByteArray>("atteso");
        const QString f = QStringLiteral("Impossibile proseguire:\n\nLa fattura n. 42 del 30/11/2026");
        const QString u = QString::fromUtf8("\U0001F355");  // an emoji: two UTF-16 units
        const QByteArray a59(59, 'A');
        // The emoji is one character in two UTF-16 units and must give a single "?". With 59
        // letters that fills the 60 positions from 11 to 70; a cut made between its two units
        // would break the character.
        QTest::newRow("emoji nel nome lungo") << "ragioneSociale1" << u + QString(70, QLatin1Char('A')) << QVariant() << 1 << QString()
                                             << 3 << 11 << 70 << QByteArray("?") + a59;
        // CR and LF become one blank each, hence two blanks in the expected text. Left in, they
        // would split the record over two lines.
        QTest::newRow("a capo nell'indirizzo") << "indirizzo" << QStringLiteral("VIA ROMA 1\r\nSCALA B") << QVariant() << 1 << QString()
                                              << 4 << 11 << 40 << QByteArray("VIA ROMA 1  SCALA B").leftJustified(30);
        // The length 8 is passed explicitly because the text contains a NUL, where a plain C
        // string would end.
        QTest::newRow("NUL e TAB nella città") << "citta" << QString::fromUtf8("CRE\0MA\tX", 8) << QVariant() << 1 << QString()
                                              << 4 << 46 << 68 << QByteArray("CRE MA X").leftJustified(23);
        // Letters outside the code page fall back to their base letter where there is one, Ł to L
        // and Ź to Z, otherwise to "?"; Ó exists there as \xD3. The literal is split after \xD3
        // because the D that follows would be read as another hex digit.
        QTest::newRow("lettere fuori dalla code page")
            << "ragioneSociale2" << QString::fromUtf8("ŁÓDŹ 中") << QVariant() << 1 << QString() << 3 << 11 << 30
            << QByteArray("BIANCHI L\xD3" "DZ ?").leftJustified(20);
        // The accent is a separate combining character here. It has to be joined to its A before
        // encoding, giving the single byte \xC0.
        QTest::newRow("accento staccato") << "citta" << QString::fromUtf8("CITTA\u0300 DI CASTELLO") << QVariant() << 1 << QString()
                                         << 4 << 46 << 68 << QByteArray("CITT\xC0 DI CASTELLO").leftJustified(23);
        QTest::newRow("separatore di riga nella banca")
            << "bancaAppoggio" << QString::fromUtf8("BANCA\u2028POPOLARE") << QVariant() << 1 << QString() << 4 << 71 << 95
            << QByteArray("BANCA POPOLARE FILIALE DI");
        QTest::newRow("emoji nel presentatore") << "presentatore" << u + QString(30, QLatin1Char('P')) << QVariant() << 1 << QString()
                                               << 0 << 20 << 45 << QByteArray("?") + QByteArray(25, 'P');
        // The largest amount that fits the 13 digits of record 14. The range runs one position
        // further to show that the minus sign is still at 47.
        QTest::newRow("importo massimo") << "" << QString() << QVariant(qlonglong(9999999999999)) << 1 << QString() << 1 << 34
                                        << 47 << QByteArray("9999999999999-");
        QTest::newRow("importo negativo") << "" << QString() << QVariant(qlonglong(-1000)) << 1
                                         << f + " ha una scadenza di importo negativo." << 0 << 0 << 0 << QByteArray();
        QTest::newRow("mille miliardi di euro") << "" << QString() << QVariant(qlonglong(100000000000000)) << 1
                                               << f + " ha una scadenza di importo troppo grande." << 0 << 0 << 0 << QByteArray();
        // A hundred receipts at the maximum make 999999999999900 cents, which still fits in 15
        // digits; the 101st brings the sum to 1009999999999899, which has 16.
        QTest::newRow("totale oltre le 15 cifre")
            << "" << QString() << QVariant(qlonglong(9999999999999)) << 101
            << f + " porta il totale delle ricevute oltre il massimo consentito." << 0 << 0 << 0 << QByteArray();
    }
    void datiOstili()
    {
        QFETCH(QString, dato);
        QFETCH(QString, valore);
        QFETCH(QVariant, centesimi);
        QFETCH(int, ricevute);
        QFETCH(QString, rifiuto);
        QFETCH(int, record);
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(QByteArray, atteso);
        Presentatore p = presentatore();
        RicevutaRiBa r = ricevuta();
        // An empty field name matches no branch, so the rows that test amounts keep the fixture's
        // text.
        if (dato == QLatin1String("ragioneSociale1")) r.ragioneSociale1 = valore;
        else if (dato == QLatin1String("ragioneSociale2")) r.ragioneSociale2 = valore;
        else if (dato == QLatin1String("indirizzo")) r.indirizzo = valore;
        else if (dato == QLatin1String("citta")) r.citta = valore;
        else if (dato == QLatin1String("bancaAppoggio")) r.bancaAppoggio = valore;
        else if (dato == QLatin1String("presentatore")) p.ragioneSociale = valore;
        if (centesimi.isValid())
            r.importo = Importo::DaDecimillesimi(centesimi.toLongLong() * 100);

        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("RIBA.txt"));
        const RisultatoDischetto esito = CreaDischettoRiBa(percorso, p, QList<RicevutaRiBa>(ricevute, r), Moneta::Euro);
        if (!rifiuto.isEmpty()) {
            QCOMPARE(esito.esito, EsitoDischetto::Rifiutato);
            QCOMPARE(esito.messaggio, rifiuto);
            QVERIFY(!QFile::exists(percorso));
            // Hidden files are listed as well, so a temporary file left behind by the refusal
            // would also be noticed.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
            return;
        }
        QCOMPARE(esito.esito, EsitoDischetto::Creato);
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray dati = file.readAll();
        const int righe = 7 * ricevute + 2;
        QCOMPARE(dati.size(), righe * 122);
        // Exactly one CR LF per record: a higher count would mean that a line break from the data
        // had got into a record.
        QCOMPARE(dati.count("\r\n"), righe);
        for (int i = 0; i < righe; ++i) {
            const QByteArray corpo = dati.mid(i * 122, 120);
            QCOMPARE(dati.mid(i * 122 + 120, 2), QByteArray("\r\n"));
            // The cast is needed where char is signed: an accented byte such as \xC0 would be
            // negative and fail the comparison with 0x20.
            for (const char c : corpo)
                QVERIFY2(uchar(c) >= 0x20 && uchar(c) != 0x7F && uchar(c) != 0x1A, qPrintable(QString::number(i)));
        }
        QCOMPARE(dati.mid(record * 122 + da - 1, a - da + 1), atteso);
    }

    void troppeRicevute()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("RIBA.txt"));
        // One receipt over the limit counts as a write error, not as a refusal, and leaves no
        // file. Dropping that one with mid(1) gives exactly the maximum, which must still produce
        // its records.
        const QList<RicevutaRiBa> tante(MassimoRicevute + 1, ricevuta());
        const RisultatoDischetto esito = CreaDischettoRiBa(percorso, presentatore(), tante, Moneta::Euro);
        QCOMPARE(esito.esito, EsitoDischetto::ErroreScrittura);
        QVERIFY(esito.messaggio.startsWith(QStringLiteral("Si è verificato un errore scrivendo il dischetto.")));
        QVERIFY(!QFile::exists(percorso));
        QCOMPARE(RecordDischetto(presentatore(), tante.mid(1), Moneta::Euro).size(), MassimoRicevute * 7 + 2);
    }

    // A file of many receipts is written a block at a time: its bytes are the records in order,
    // each ended by CR LF, as one buffer would hold them; when a record is spoilt nothing is
    // written over the earlier file.
    void fileDiMolteRicevute()
    {
        QList<RicevutaRiBa> molte;
        for (int i = 0; i < 1200; ++i) {
            RicevutaRiBa r = ricevuta();
            r.numeroFattura = i + 1;
            // Amounts run from 1,00 to 1.200,00 euro and invoice numbers from 1 to 1200, so
            // receipts lost, repeated or swapped between blocks would change the bytes. Every
            // third name has accented letters.
            r.importo = Importo::DaDecimillesimi(10000 * (i + 1));
            r.ragioneSociale1 = i % 3 ? QStringLiteral("BIANCHI %1").arg(i) : QStringLiteral("CAFFÈ NÉRÒ %1").arg(i);
            molte << r;
        }
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("RIBA.txt"));
        QCOMPARE(CreaDischettoRiBa(percorso, presentatore(), molte, Moneta::Euro).esito, EsitoDischetto::Creato);
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray attesi;
        for (const QByteArray& record : RecordDischetto(presentatore(), molte, Moneta::Euro))
            attesi += record + "\r\n";
        // 8402 records of 122 bytes, 1025044 in all.
        QCOMPARE(attesi.size(), (1200 * 7 + 2) * 122);
        QCOMPARE(f.readAll(), attesi);
        // Closed so that the later open can succeed: QFile refuses to open a file that is already
        // open.
        f.close();
        QCOMPARE(campo(RecordDischetto(presentatore(), molte, Moneta::Euro).constLast(), 46, 52), QStringLiteral("0001200"));

        Presentatore senzaData = presentatore();
        // A presenter without a date makes the run fail as a write error. The old file must keep
        // its bytes and no second file may remain beside it.
        senzaData.dataPresentazione = QDate();
        QCOMPARE(CreaDischettoRiBa(percorso, senzaData, molte, Moneta::Euro).esito, EsitoDischetto::ErroreScrittura);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), attesi);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("RIBA.txt")});
    }

    // The missing folder is not created; the outcome is a write error, distinct from a refusal
    // caused by the receipts.
    void cartellaInesistente()
    {
        QTemporaryDir dir;
        const RisultatoDischetto esito = CreaDischettoRiBa(dir.filePath(QStringLiteral("manca/RIBA.txt")),
                                                           presentatore(), {ricevuta()}, Moneta::Euro);
        QCOMPARE(esito.esito, EsitoDischetto::ErroreScrittura);
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(tst_modRiBa)
#include "tst_modRiBa.moc"
