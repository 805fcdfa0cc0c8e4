// The communication of VAT operations: the file's records read back position by position, the
// rules that choose and sum the registrations, the declarant's checks, a file that is never
// left half-written, and the two listings.
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "DittaIVA.h"
#include "core/modErroriCondivisione.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "fiscal/ComunicazioneIVA.h"

using namespace dittaiva;
namespace civa = comunicazioneiva;

namespace {

// Ditta stores 01234567890, whose check digit is wrong; this one ends in 7 and passes, so
// Dichiarante() puts it in place of the stored one.
const QString PartitaIvaDitta = QStringLiteral("01234567897");
const QString CodiceFiscale = QStringLiteral("RSSMRA80A01H501U");
// An eleven-digit code with a right check digit, as ControllaPrerequisiti demands.
const QString Produttore = QStringLiteral("12345678903");

// A firm of 2012 with VAT codes of every kind and helpers for parties and registrations.
struct DittaComunicazione : Ditta {
    // Raised by each call of R, so the registrations of one firm have distinct VAT numbers.
    int progr = 0;

    DittaComunicazione()
    {
        // Ditta describes code 17 as reverse charge without setting the flag; the flag is what
        // ticks the box in the purchase row.
        Esegui(QStringLiteral("UPDATE TabellaIVA SET ReverseCharge = 'S' WHERE idTabIVA = 17"));
        // Rows on code 30 are not communicated, which the "codici fuori elenco" case relies on.
        Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, IgnoraInElencoCliFor) "
                              "VALUES (30, 'Fuori elenco', 22, 100, 'S')"));
        // Code 31 is communicated, but its taxable amount is repeated in a field of its own: see
        // the 70 of noteDiCreditoAggregate.
        Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, NonEsposta) "
                              "VALUES (31, 'Non esposta', 22, 100, 'S')"));
    }

    // The same party can take sales and purchases alike. With `ignora` its registrations stay out
    // of the file and its name goes into the result's `esclusi`.
    qint32 Parte(const QString& nome, const QString& piva, const QString& cf = QString(), bool ignora = false)
    {
        return Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA, CodiceFiscale, "
                                        "IgnoraInElencoCliFor) VALUES (?, ?, 'E', ?, ?, ?)"),
                         {nome, nome, piva, cf, ignora ? QStringLiteral("S") : QStringLiteral("N")});
    }

    // The defaults make a plain sales invoice of 1000 plus 220, and a test names just what
    // differs. Designated initializers must follow the order of declaration, so a field moved here
    // breaks the calls.
    struct Reg {
        const char* data = "2012-03-05";
        const char* tipo = "V";
        bool nota = false;
        // Left at 0, the registration is stored with a null party.
        qint32 parte = 0;
        const char* imponibile = "1000";
        const char* iva = "220";
        int codiceIva = 22;
        // The tests show these values: 0, 1 and 4 are sent when the amounts allow it, 3 is not
        // sent, 5 is a summary document and 7 stops the file with an error.
        int comunicazione = 0;
        // "A" and "B" are two different rental settings; mixing them for one party makes the
        // aggregated file fail.
        const char* noleggio = "";
        const char* numero = "1";
        const char* totale = nullptr;
    };
    qint32 R(const Reg& r)
    {
        // Testata holds pointers, so this copy must live until Registrazione has returned.
        QByteArray data(r.data);
        const qint32 id = Registrazione({.data = data.constData(), .tipo = r.tipo, .progr = ++progr, .documento = r.numero, .nota = r.nota,
                                         .cliFor = r.parte, .totale = r.totale},
                                        {{r.codiceIva, r.imponibile, r.iva}});
        // Registrazione does not write these two columns, so they are set on the row just
        // inserted. The id is returned for tests that alter the row further.
        Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ComunicazioneIVA = ?, NoleggioLeasing = ? WHERE idPrimanota = ?"),
               {r.comunicazione, QString::fromLatin1(r.noleggio), id});
        return id;
    }

    civa::Dichiarante Dichiarante(civa::Forma forma = civa::Forma::Aggregata)
    {
        // The result is dereferenced at once, so the firm's data row has to be there. The values
        // set below live in this object alone; the database keeps the old ones until Scrivi runs.
        civa::Dichiarante d = *civa::Dichiarante::Leggi(ctx());
        d.PartitaIVA = PartitaIvaDitta;
        d.ECF_CodiceFiscale = CodiceFiscale;
        // A company by default; the tests on a person switch this and fill in the personal fields.
        d.ECF_PersonaFisica = false;
        d.ECF_Denominazione = QStringLiteral("ROSSI MARIO SRL");
        d.ECF_ComuneSedeLegale = QStringLiteral("MILANO");
        d.ECF_ProvSedeLegale = QStringLiteral("MI");
        d.ECF_CodiceAttivita = QStringLiteral("471100");
        d.ECF_Forma = forma == civa::Forma::Analitica ? QStringLiteral("AN") : QStringLiteral("AG");
        return d;
    }
};

// The outcome of a run together with the file as found on disk afterwards, whether the run wrote
// it or not. That lets a test on a failed run check what it left at the path.
struct File {
    civa::Esito esito;
    // Without their line ends, so a position n of the layout is byte n - 1. Reading a record that
    // does not exist gives an empty array, and the comparison fails instead of the program.
    QList<QByteArray> record;
    QByteArray byte;
    // Positions from 1, both included.
    QByteArray Pos(int r, int da, int a) const { return record.value(r).mid(da - 1, a - da + 1); }
    // The record's non-positional fields, 24 bytes each after the head.
    QList<QByteArray> Campi(int r) const
    {
        QList<QByteArray> c;
        const QByteArray& x = record.value(r);
        // Byte 89 is position 90. Seventy-five fields of 24 bytes take 1800 bytes and end at
        // position 1889. The loop stops at the first blank field, so a gap would hide what follows
        // it.
        for (int i = 89; i + 24 <= 1889 && x.mid(i, 24).trimmed().size() > 0; i += 24)
            c << x.mid(i, 24);
        return c;
    }
    // Gives the sequence of records as one word: "ABCEZ" means one C record between the head and
    // the totals.
    QByteArray Tipi() const
    {
        QByteArray t;
        for (const QByteArray& r : record)
            t += r.left(1);
        return t;
    }
};

// `o` is a copy: year and producer are overwritten here, and what a test sets, such as
// `dopoRecord`, is kept. Registrazione stores EsercizioIVA 2024 on these rows too, so it is not
// that column which puts them in the 2012 file.
File Scrivi(DittaComunicazione& d, const civa::Dichiarante& dich, const QString& percorso, civa::OpzioniFile o = {})
{
    o.anno = 2012;
    o.codiceFiscaleProduttore = Produttore;
    File f;
    f.esito = civa::CreaComunicazione(d.ctx(), dich, o, percorso);
    QFile x(percorso);
    // With no file at the path, `byte` and `record` stay empty.
    if (x.open(QIODevice::ReadOnly)) {
        f.byte = x.readAll();
        f.record = f.byte.split('\n');
        // The last record also ends in a line break, so the split leaves one empty piece to drop.
        if (!f.record.isEmpty() && f.record.last().isEmpty())
            f.record.removeLast();
        // Taking off the carriage return brings a record from 1899 bytes after the split to 1898.
        for (QByteArray& r : f.record)
            if (r.endsWith('\r'))
                r.chop(1);
    }
    return f;
}

// The key takes 8 bytes and the value must bring the field to 24, so callers pass 16 bytes.
QByteArray Campo(const char* chiave, const QByteArray& valore) { return QByteArray(chiave) + valore; }
// Pads on the right but does not cut: a text over 16 characters has to be given already shortened.
QByteArray TestoCampo(const char* chiave, const char* t) { return Campo(chiave, QByteArray(t).leftJustified(16, ' ')); }
// Numbers are pushed to the right with blanks, not zeros: 220 is thirteen blanks and "220".
QByteArray NumeroCampo(const char* chiave, qint64 n) { return Campo(chiave, QByteArray::number(n).rightJustified(16, ' ')); }
// A ticked box is a 1 in the last of the 16 bytes.
QByteArray CBCampo(const char* chiave) { return Campo(chiave, QByteArray(15, ' ') + '1'); }

}  // namespace

// Each test builds its own firm, but all share one temporary directory. Qt Test runs the slots in
// the order declared here, and that order matters for scritturaFallita.
class TestComunicazioneIVA : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the rest. A wrong check digit in these constants would otherwise show up as
    // unrelated failures further on.
    void initTestCase()
    {
        QVERIFY(modTesto::PartitaIvaValida(PartitaIvaDitta));
        QVERIFY(modTesto::PartitaIvaValida(Produttore));
        QVERIFY(modTesto::CodiceFiscaleValido(CodiceFiscale));
    }

    void recordAeB_data();
    void recordAeB();
    void setteNominativiAggregati();
    void esclusoTraDue();
    void moduloOltreSettantacinqueCampi();
    void righeAnalitiche();
    void nessunaRegistrazione();
    void selezione_data();
    void selezione();
    void nullComeNo();
    void noteDiCreditoAggregate();
    void noleggiDiversi();
    // Expects comunicazione.nsp to be the only file in the shared directory. Tests that leave
    // other files there, uccisioni with intero.nsp and elenchi with elenco.txt, have to stay below
    // it.
    void scritturaFallita();
    void carattereNonAmmesso();
    void erroreInternoNonLasciaFile();
    void uccisioni();
    void validazione_data();
    void validazione();
    void dataNascostaAzzerata();
    void salvataggioRifiutatoSeCambiato();
    void elenchi_data();
    void elenchi();
    void prerequisiti();

    // Runs before each test and each data row, so a file found at the path was written by the test
    // itself.
    void init() { QFile::remove(Percorso()); }

private:
    QTemporaryDir tmp;
    QString Percorso() const { return tmp.filePath(QStringLiteral("comunicazione.nsp")); }
};

// The last three columns are named after record and positions: `a2122` is record A from 21 to 22,
// `b571601` is record B from 571 to 601, 31 bytes.
void TestComunicazioneIVA::recordAeB_data()
{
    QTest::addColumn<QString>("intermediario");
    QTest::addColumn<QString>("caf");
    QTest::addColumn<QByteArray>("a2122");
    QTest::addColumn<QByteArray>("a2338");
    QTest::addColumn<QByteArray>("b571601");
    // recordAeB sets the undertaking and its date in both cases; with no intermediary they must
    // not reach the file, so the block is 16 blanks, six zeros, a blank and a zero date.
    QTest::newRow("senza intermediario") << "" << "" << QByteArray("01") << CodiceFiscale.toLatin1()
                                         << QByteArray(16, ' ') + "000000" + ' ' + "00000000";
    // The intermediary's code takes the firm's place in record A. In B the 31 bytes are 16 for the
    // code, "00012" for the number 12, "1", a blank and the date as 15022013.
    QTest::newRow("con intermediario") << PartitaIvaDitta << "12" << QByteArray("10") << PartitaIvaDitta.toLatin1() + "     "
                                       << PartitaIvaDitta.toLatin1() + "     " + "00012" + "1" + ' ' + "15022013";
}

void TestComunicazioneIVA::recordAeB()
{
    QFETCH(QString, intermediario);
    QFETCH(QString, caf);
    QFETCH(QByteArray, a2122);
    QFETCH(QByteArray, a2338);
    QFETCH(QByteArray, b571601);
    DittaComunicazione d;
    d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"))});
    civa::Dichiarante dich = d.Dichiarante();
    dich.ECF_CodFiscIntermediario = intermediario;
    dich.ECF_NCAFIntermediario = caf;
    dich.ECF_ImpegnoATrasmettere = QStringLiteral("1");
    dich.ECF_DataImpegno = QStringLiteral("15/02/2013");
    dich.ECF_Telefono = QStringLiteral("02123456");
    const File f = Scrivi(d, dich, Percorso());
    QVERIFY(!f.esito.erroreInterno);
    // One sales registration makes one C record between the two heads and the totals.
    QCOMPARE(f.Tipi(), QByteArray("ABCEZ"));
    for (const QByteArray& r : f.record) {
        QCOMPARE(r.size(), 1898);
        QCOMPARE(r.back(), 'A');
    }
    // One line end for each of the five records, the last one included.
    QCOMPARE(f.byte.count("\r\n"), 5);
    // Record A
    QCOMPARE(f.Pos(0, 1, 1), QByteArray("A"));
    QCOMPARE(f.Pos(0, 2, 15), QByteArray(14, ' '));
    QCOMPARE(f.Pos(0, 16, 20), QByteArray("NSP00"));
    QCOMPARE(f.Pos(0, 21, 22), a2122);
    QCOMPARE(f.Pos(0, 23, 38), a2338);
    QCOMPARE(f.Pos(0, 39, 521), QByteArray(483, ' '));
    QCOMPARE(f.Pos(0, 522, 529), QByteArray("00000000"));
    QCOMPARE(f.Pos(0, 530, 1897), QByteArray(1368, ' '));
    // The head of B
    QCOMPARE(f.Pos(1, 1, 1), QByteArray("B"));
    QCOMPARE(f.Pos(1, 2, 17), CodiceFiscale.toLatin1());
    QCOMPARE(f.Pos(1, 18, 25), QByteArray("00000001"));
    QCOMPARE(f.Pos(1, 26, 73), QByteArray(48, ' '));
    QCOMPARE(f.Pos(1, 74, 89), Produttore.toLatin1() + "     ");
    // Record B
    QCOMPARE(f.Pos(1, 90, 92), QByteArray("100"));
    QCOMPARE(f.Pos(1, 93, 115), QByteArray(23, '0'));
    // "10" is the aggregated form; moduloOltreSettantacinqueCampi finds "01" here for the
    // analytical one.
    QCOMPARE(f.Pos(1, 116, 117), QByteArray("10"));
    // Seven flags for the sections present. The first goes with total TA001; in the analytical
    // test the fourth to sixth go with TA004 to TA006.
    QCOMPARE(f.Pos(1, 118, 124), QByteArray("1000000"));
    QCOMPARE(f.Pos(1, 125, 129), QByteArray("00001"));
    QCOMPARE(f.Pos(1, 130, 140), PartitaIvaDitta.toLatin1());
    QCOMPARE(f.Pos(1, 141, 146), QByteArray("471100"));
    QCOMPARE(f.Pos(1, 147, 158), QByteArray("02123456    "));
    QCOMPARE(f.Pos(1, 159, 220), QByteArray(62, ' '));
    // The company block
    QCOMPARE(f.Pos(1, 221, 265), QByteArray(45, ' '));
    QCOMPARE(f.Pos(1, 266, 273), QByteArray("00000000"));
    QCOMPARE(f.Pos(1, 274, 315), QByteArray(42, ' '));
    QCOMPARE(f.Pos(1, 316, 375), QByteArray("ROSSI MARIO SRL").leftJustified(60, ' '));
    QCOMPARE(f.Pos(1, 376, 379), QByteArray("2012"));
    QCOMPARE(f.Pos(1, 380, 397), QByteArray(18, ' '));
    QCOMPARE(f.Pos(1, 398, 415), QByteArray(18, '0'));
    QCOMPARE(f.Pos(1, 416, 460), QByteArray(45, ' '));
    QCOMPARE(f.Pos(1, 461, 468), QByteArray("00000000"));
    QCOMPARE(f.Pos(1, 469, 570), QByteArray(102, ' '));
    // Compared as one block, because its parts change together with the intermediary.
    QCOMPARE(f.Pos(1, 571, 601), b571601);
    QCOMPARE(f.Pos(1, 602, 1897), QByteArray(1296, ' '));

    // The person block.
    dich.ECF_PersonaFisica = true;
    dich.ECF_Cognome = QStringLiteral("ROSSI");
    dich.ECF_Nome = QStringLiteral("MARIO");
    dich.Maschio = true;
    dich.ECF_DataNascita = QStringLiteral("01/01/1980");
    dich.ECF_ComuneNascita = QStringLiteral("ROMA");
    dich.ECF_ProvNascita = QStringLiteral("RM");
    // Written over the first file: the path is the same, and the new content must replace the old.
    const File p = Scrivi(d, dich, Percorso());
    // The widths are 24, 20, 1, 8, 40, 2 and 60, in all the 155 bytes from 221 to 375. The company
    // name, still set in the declarant, gives way to 60 blanks.
    QCOMPARE(p.Pos(1, 221, 375), QByteArray("ROSSI").leftJustified(24, ' ') + QByteArray("MARIO").leftJustified(20, ' ') + "M" + "01011980"
                                     + QByteArray("ROMA").leftJustified(40, ' ') + "RM" + QByteArray(60, ' '));
}

void TestComunicazioneIVA::setteNominativiAggregati()
{
    // Seven parties share one VAT number and still get seven rows: the grouping goes by party, not
    // by number.
    DittaComunicazione d;
    for (int i = 0; i < 7; ++i)
        d.R({.parte = d.Parte(QStringLiteral("PARTE%1").arg(i), QStringLiteral("11111111115"))});
    const File f = Scrivi(d, d.Dichiarante(), Percorso());
    QVERIFY(!f.esito.erroreInterno);
    // A C record takes three rows, so seven fill three records: 3, 3 and 1.
    QCOMPARE(f.Tipi(), QByteArray("ABCCCEZ"));
    // Each C record is a module of its own, and its number goes up by one.
    QCOMPARE(f.Pos(2, 18, 25), QByteArray("00000001"));
    QCOMPARE(f.Pos(3, 18, 25), QByteArray("00000002"));
    QCOMPARE(f.Pos(4, 18, 25), QByteArray("00000003"));
    // 3, 3 and 1 rows: each row's first field is its VAT number.
    const auto righe = [&](int r) {
        int n = 0;
        // A key such as FA002001 has the row in characters 4 to 6 and the field in the last three.
        // Counting the "001" fields counts the rows, as long as each party has a VAT number.
        for (const QByteArray& c : f.Campi(r))
            n += c.mid(5, 3) == "001";
        return n;
    };
    QCOMPARE(righe(2), 3);
    QCOMPARE(righe(3), 3);
    QCOMPARE(righe(4), 1);
    QCOMPARE(f.Campi(2).first(), TestoCampo("FA001001", "11111111115"));
    // The closing record counts the others by kind: three C, no D, one B and one E.
    QCOMPARE(f.Pos(6, 25, 33), QByteArray("000000003"));
    QCOMPARE(f.Pos(6, 34, 42), QByteArray("000000000"));
    QCOMPARE(f.Pos(6, 16, 24), QByteArray("000000001"));
    QCOMPARE(f.Pos(6, 43, 51), QByteArray("000000001"));
    QCOMPARE(f.Pos(1, 116, 117), QByteArray("10"));
    QCOMPARE(f.Pos(1, 118, 118), QByteArray("1"));
    // The total counts parties, not records: 7 and not 3.
    QCOMPARE(f.Campi(5), (QList<QByteArray>{NumeroCampo("TA001001", 7)}));
    // One sales invoice: one active operation, its taxable and its VAT.
    QCOMPARE(f.Campi(4), (QList<QByteArray>{TestoCampo("FA001001", "11111111115"), NumeroCampo("FA001004", 1), NumeroCampo("FA001007", 1000),
                                            NumeroCampo("FA001008", 220)}));
}

void TestComunicazioneIVA::esclusoTraDue()
{
    DittaComunicazione d;
    d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"))});
    // The `true` marks this party as one to leave out.
    d.R({.parte = d.Parte(QStringLiteral("BETA"), QStringLiteral("22222222229"), QString(), true)});
    d.R({.parte = d.Parte(QStringLiteral("GAMMA"), QStringLiteral("33333333333"))});
    const File f = Scrivi(d, d.Dichiarante(), Percorso());
    QCOMPARE(f.Tipi(), QByteArray("ABCEZ"));
    const QList<QByteArray> c = f.Campi(2);
    QCOMPARE(c.at(0), TestoCampo("FA001001", "11111111115"));
    // GAMMA takes row 002: the party left out in between leaves no gap in the numbering.
    QVERIFY(c.contains(TestoCampo("FA002001", "33333333333")));
    QCOMPARE(f.esito.esclusi, QStringList{QStringLiteral("BETA")});
    QVERIFY(civa::AvvisoEsclusi(f.esito.esclusi).endsWith(QStringLiteral("I nominativi sono i seguenti:\r\n\r\nBETA")));
}

// Twenty-two registrations of one party need more fields than a record can hold, so the module
// runs on into a second D record.
void TestComunicazioneIVA::moduloOltreSettantacinqueCampi()
{
    DittaComunicazione d;
    const qint32 p = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"));
    for (int i = 0; i < 6; ++i) {
        d.R({.tipo = "V", .parte = p});
        d.R({.tipo = "A", .parte = p});
    }
    for (int i = 0; i < 10; ++i)
        d.R({.tipo = "V", .nota = true, .parte = p, .imponibile = "100", .iva = "22"});
    const File f = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), Percorso());
    QVERIFY(!f.esito.erroreInterno);
    QCOMPARE(f.Tipi(), QByteArray("ABDDEZ"));
    // Both records carry module number 1: the second continues the first, unlike the C records,
    // which are numbered one by one.
    QCOMPARE(f.Pos(2, 18, 25), QByteArray("00000001"));
    QCOMPARE(f.Pos(3, 18, 25), QByteArray("00000001"));
    // The first record is filled to its 75 fields before the next is opened.
    QCOMPARE(f.Campi(2).size(), 75);
    QCOMPARE(f.Pos(2, 1890, 1898), QByteArray(8, ' ') + 'A');
    // The closing record counts D records, not modules, hence 2.
    QCOMPARE(f.Pos(5, 34, 42), QByteArray("000000002"));
    QCOMPARE(f.Pos(1, 116, 117), QByteArray("01"));
    // The flags on are the fourth, fifth and sixth, the same sections as the totals TA004, TA005
    // and TA006 below.
    QCOMPARE(f.Pos(1, 118, 124), QByteArray("0001110"));
    QCOMPARE(f.Campi(4), (QList<QByteArray>{NumeroCampo("TA004001", 6), NumeroCampo("TA005001", 6), NumeroCampo("TA006001", 10)}));
}

void TestComunicazioneIVA::righeAnalitiche()
{
    DittaComunicazione d;
    const qint32 propria = d.Parte(QStringLiteral("DITTA"), PartitaIvaDitta);
    const qint32 fornitore = d.Parte(QStringLiteral("FORNITORE"), QStringLiteral("11111111115"));
    const qint32 privato = d.Parte(QStringLiteral("PRIVATO"), QString(), CodiceFiscale);
    // The party has the firm's own VAT number, which ticks two boxes of its row. The amounts have
    // decimals and the document number has 20 characters, so cutting is tested on both.
    d.R({.data = "2012-03-05", .parte = propria, .imponibile = "1234567,89", .iva = "271604,94", .numero = "FT/12345678901234567"});
    // Code 17 carries the reverse-charge flag; being the registration's one VAT row, it ticks
    // field 006.
    d.R({.tipo = "A", .parte = fornitore, .imponibile = "500", .iva = "110", .codiceIva = 17});
    // A summary document: the party's tax code is not written, and a box stands in its place.
    d.R({.parte = privato, .imponibile = "300", .iva = "66", .comunicazione = 5});
    d.R({.tipo = "A", .nota = true, .parte = fornitore, .imponibile = "50", .iva = "11"});
    const File f = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), Percorso());
    QVERIFY(!f.esito.erroreInterno);
    QCOMPARE(f.Tipi(), QByteArray("ABDEZ"));
    // Dates are day, month and year without separators, pushed to the right of the 16 bytes.
    const QByteArray data = QByteArray(8, ' ') + "05032012";
    // Amounts lose their decimals without rounding: 1234567,89 becomes 1234567 and 271604,94
    // becomes 271604. The number is cut to its first 16 characters. The rows come out by section,
    // FE, FR and NR, each numbered from 001.
    QCOMPARE(f.Campi(2), (QList<QByteArray>{
                             // the firm's own VAT number, a date and a taxable of 1234567.89
                             TestoCampo("FE001001", "01234567897"), CBCampo("FE001006"), Campo("FE001007", data),
                             Campo("FE001008", data), TestoCampo("FE001009", "FT/1234567890123"), NumeroCampo("FE001010", 1234567),
                             NumeroCampo("FE001011", 271604), CBCampo("FE001012"),
                             // a summary document
                             CBCampo("FE002003"), Campo("FE002007", data), Campo("FE002008", data), TestoCampo("FE002009", "1"),
                             NumeroCampo("FE002010", 300), NumeroCampo("FE002011", 66),
                             // every VAT row reverse charge
                             TestoCampo("FR001001", "11111111115"), Campo("FR001003", data), Campo("FR001004", data),
                             CBCampo("FR001006"), NumeroCampo("FR001008", 500), NumeroCampo("FR001009", 110),
                             // a purchase credit note
                             TestoCampo("NR001001", "11111111115"), Campo("NR001002", data), Campo("NR001003", data),
                             NumeroCampo("NR001004", 50), NumeroCampo("NR001005", 11)}));
    // The two sales documents are counted apart: TA004001 has the ordinary one, TA004002 the
    // summary.
    QCOMPARE(f.Campi(3), (QList<QByteArray>{NumeroCampo("TA004001", 1), NumeroCampo("TA004002", 1), NumeroCampo("TA005001", 1),
                                            NumeroCampo("TA007001", 1)}));
}

void TestComunicazioneIVA::nessunaRegistrazione()
{
    DittaComunicazione d;
    const File f = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), Percorso());
    // A year without registrations still gives a complete file, just without C or D records.
    QCOMPARE(f.Tipi(), QByteArray("ABEZ"));
    QCOMPARE(f.Pos(1, 118, 124), QByteArray("0000000"));
    // The totals record is there, but its 1800 bytes of fields are blank: a total of zero is not
    // written.
    QCOMPARE(f.Pos(2, 90, 1889), QByteArray(1800, ' '));
    QCOMPARE(f.Pos(3, 25, 42), QByteArray(18, '0'));
}

void TestComunicazioneIVA::selezione_data()
{
    QTest::addColumn<int>("comunicazione");
    QTest::addColumn<int>("codiceIva");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<bool>("comunicata");
    QTest::newRow("non inviare") << 3 << 22 << "1000" << "220" << false;
    QTest::newRow("codici fuori elenco") << 0 << 30 << "1000" << "220" << false;
    // Each amount is judged by its whole part. 0,60 and 0,13 both become 0 and the registration is
    // dropped, while rounding would have turned 0,60 into 1 and sent it.
    QTest::newRow("parti intere nulle") << 0 << 22 << "0,60" << "0,13" << false;
    // One whole euro of taxable is enough, even with no VAT.
    QTest::newRow("un euro") << 0 << 22 << "1,00" << "0" << true;
    // Values 1 and 4 are sent also for an amount as small as 10.
    QTest::newRow("inviare") << 1 << 22 << "10" << "2,20" << true;
    QTest::newRow("frazionato") << 4 << 22 << "10" << "2,20" << true;
}

void TestComunicazioneIVA::selezione()
{
    QFETCH(int, comunicazione);
    QFETCH(int, codiceIva);
    QFETCH(QString, imponibile);
    QFETCH(QString, iva);
    QFETCH(bool, comunicata);
    DittaComunicazione d;
    // Reg stores pointers, so the converted texts need names that last until R has run.
    const QByteArray i = imponibile.toLatin1(), v = iva.toLatin1();
    d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115")), .imponibile = i.constData(), .iva = v.constData(),
         .codiceIva = codiceIva, .comunicazione = comunicazione});
    // Both forms must make the same choice on the same registration.
    for (const civa::Forma forma : {civa::Forma::Aggregata, civa::Forma::Analitica}) {
        const File f = Scrivi(d, d.Dichiarante(forma), Percorso());
        // Five records when the registration is sent, A, B, C or D, E and Z; four when it is left
        // out.
        QCOMPARE(f.Tipi().size(), comunicata ? 5 : 4);
    }
}

void TestComunicazioneIVA::nullComeNo()
{
    DittaComunicazione d;
    const qint32 r = d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"))});
    // Puts a null where R always writes "S" or "N".
    d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NotaAccredito = NULL WHERE idPrimanota = ?"), {r});
    const File f = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), Percorso());
    // The FE section is that of sales invoices, so a null counts as "not a credit note".
    QCOMPARE(f.Campi(2).first(), TestoCampo("FE001001", "11111111115"));
}

void TestComunicazioneIVA::noteDiCreditoAggregate()
{
    DittaComunicazione d;
    const qint32 p = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"));
    // A credit note changes side: one on a purchase counts with the sales, one on a sale counts
    // with the purchases.
    d.R({.tipo = "A", .nota = true, .parte = p, .imponibile = "100", .iva = "22"});
    d.R({.tipo = "V", .nota = true, .parte = p, .imponibile = "40", .iva = "8,80"});
    // Code 31 makes the 70 appear twice, in the active taxable and in the field for VAT not shown.
    d.R({.tipo = "V", .parte = p, .imponibile = "70", .iva = "15,40", .codiceIva = 31});
    const File f = Scrivi(d, d.Dichiarante(), Percorso());
    // The purchase credit note and the sales invoice are active, the sales note passive.
    QCOMPARE(f.Campi(2), (QList<QByteArray>{TestoCampo("FA001001", "11111111115"), NumeroCampo("FA001004", 2), NumeroCampo("FA001005", 1),
                                            NumeroCampo("FA001007", 170), NumeroCampo("FA001008", 37), NumeroCampo("FA001009", 70),
                                            NumeroCampo("FA001010", 100), NumeroCampo("FA001011", 22), NumeroCampo("FA001012", 40),
                                            NumeroCampo("FA001013", 8), NumeroCampo("FA001015", 40), NumeroCampo("FA001016", 8)}));
}

// The aggregated form has one row per party and so room for one setting only; two invoices with
// "A" and "B" cannot share it.
void TestComunicazioneIVA::noleggiDiversi()
{
    DittaComunicazione d;
    const qint32 p = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"));
    d.R({.parte = p, .noleggio = "A"});
    d.R({.parte = p, .noleggio = "B"});
    // An earlier file with known content, to see that a run refused for its data does not touch
    // the path.
    QFile vecchio(Percorso());
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("prima");
    vecchio.close();
    const File f = Scrivi(d, d.Dichiarante(), Percorso());
    QCOMPARE(f.esito.erroreInterno.value_or(QString()),
             QStringLiteral("ERRORE: tutti i documenti relativi al nominativo ALFA devono avere la stessa impostazione relativa a Noleggio/Leasing"));
    QCOMPARE(f.byte, QByteArray("prima"));
}

void TestComunicazioneIVA::scritturaFallita()
{
    DittaComunicazione d;
    d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"))});
    // Aggregated first, analytical after: the two files differ, so equal bytes at the end mean
    // that the old one was kept.
    const File prima = Scrivi(d, d.Dichiarante(), Percorso());
    // Taken before the failing run, because the system's temporary directory may already hold such
    // files from elsewhere.
    const QStringList temporanei = QDir::temp().entryList({modStampa::PrefissoFileStampa() + QLatin1Char('*')});
    civa::OpzioniFile o;
    // Returning false makes the run behave as if writing had failed. Doing it at B leaves records
    // already written and others still to come.
    o.dopoRecord = [](char tipo) { return tipo != 'B'; };
    const File f = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), Percorso(), o);
    QVERIFY(f.esito.erroreScrittura);
    QCOMPARE(f.byte, prima.byte);
    QCOMPARE(QDir::temp().entryList({modStampa::PrefissoFileStampa() + QLatin1Char('*')}), temporanei);
    // Nothing half-written may stay beside the target either. The check covers the whole shared
    // directory, hence the order of the slots.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("comunicazione.nsp")});
}

void TestComunicazioneIVA::carattereNonAmmesso()
{
    DittaComunicazione d;
    const qint32 r = d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"))});
    // A letter the file cannot hold, put in the document number.
    d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET NDocumento = ? WHERE idPrimanota = ?"), {QStringLiteral("FTΩ"), r});
    // The aggregated form carries no document numbers, so the same registration passes here and
    // serves as the earlier file.
    const File prima = Scrivi(d, d.Dichiarante(), Percorso());
    QVERIFY(!prima.esito.erroreInterno);
    const File f = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), Percorso());
    // The message names field, date and number, so the user can find the registration to correct.
    QCOMPARE(f.esito.erroreInterno.value_or(QString()),
             QStringLiteral("Carattere non ammesso nel campo FE001009 (registrazione del 05/03/2012 n. FTΩ)"));
    QCOMPARE(f.byte, prima.byte);
}

void TestComunicazioneIVA::erroreInternoNonLasciaFile()
{
    DittaComunicazione d;
    // 7 is not among the values handled. It must stop the run and not be treated as an ordinary
    // registration.
    d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115")), .comunicazione = 7});
    const File f = Scrivi(d, d.Dichiarante(), Percorso());
    QCOMPARE(f.esito.erroreInterno.value_or(QString()), QStringLiteral("Valore ComunicazioneIVA inaspettato"));
    QVERIFY(!QFile::exists(Percorso()));
    // No WHERE is needed, as there is a single registration: it becomes a summary document and a
    // credit note at once, a pair the analytical form refuses.
    d.Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ComunicazioneIVA = 5, NotaAccredito = 'S'"));
    const File n = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), Percorso());
    QCOMPARE(n.esito.erroreInterno.value_or(QString()), QStringLiteral("E' impossibile inviare una nota di credito come documento riepilogativo"));
    QVERIFY(!QFile::exists(Percorso()));
}

// The file written by a child process that kills itself after a seeded number of records: the
// chosen path holds the earlier file or a whole new one, never part of one.
void TestComunicazioneIVA::uccisioni()
{
    DittaComunicazione d;
    // 160 registrations, so that the file has many records and the kill can fall at many different
    // points. For each party `k` gives sale, purchase, sale and purchase credit note.
    for (int i = 0; i < 40; ++i) {
        const qint32 p = d.Parte(QStringLiteral("PARTE%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("11111111115"));
        for (int k = 0; k < 4; ++k)
            d.R({.tipo = k % 2 ? "A" : "V", .nota = k == 3, .parte = p});
    }
    const File prima = Scrivi(d, d.Dichiarante(), Percorso());
    // The analytical file is written once in full at another path, to learn how many records a
    // complete one has.
    const int records = Scrivi(d, d.Dichiarante(civa::Forma::Analitica), tmp.filePath(QStringLiteral("intero.nsp"))).record.size();
    QVERIFY(records > 10);
    // Read before the fork, so that the child starts from a finished object.
    const civa::Dichiarante analitica = d.Dichiarante(civa::Forma::Analitica);
    // The fixed seed gives the same kill points at each run, so a failure can be repeated.
    std::mt19937 caso(47);
    // A moment past the last record lets the run finish.
    std::uniform_int_distribution<int> momento(1, records + records / 4);
    const QString file = d.cartella + QStringLiteral("/Brevix.mdb");
    int uccisi = 0, completi = 0;
    for (int volta = 0; volta < 20; ++volta) {
        const int n = momento(caso);
        const pid_t figlio = ::fork();
        QVERIFY(figlio >= 0);
        if (figlio == 0) {
            // The child works with a context and a connection of its own, not with the ones open
            // in the parent.
            Contesto ctx;
            db::Connessione c(file);
            ctx.PrestaConnessione(&c);
            civa::OpzioniFile o;
            o.anno = 2012;
            o.codiceFiscaleProduttore = Produttore;
            int scritti = 0;
            // SIGKILL cannot be caught, so no destructor or cleanup runs: what is on disk at the
            // n-th record is what the parent finds. When `n` is beyond the last record the signal
            // is never raised.
            o.dopoRecord = [&](char) {
                if (++scritti == n)
                    ::raise(SIGKILL);
                return true;
            };
            // The child leaves by `_exit`, so it does not go on with the tests or run the parent's
            // destructors. An error gives status 1, which the parent does not accept.
            const civa::Esito e = civa::CreaComunicazione(ctx, analitica, o, Percorso());
            ::_exit(e.erroreInterno || e.erroreScrittura ? 1 : 0);
        }
        int stato = 0;
        QCOMPARE(::waitpid(figlio, &stato, 0), figlio);
        const bool ucciso = WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL;
        // Two endings are allowed: killed by SIGKILL, or finished with status 0. A crash or a
        // reported error fails the test.
        QVERIFY(ucciso || (WIFEXITED(stato) && WEXITSTATUS(stato) == 0));
        uccisi += ucciso;
        QFile f(Percorso());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ora = f.readAll();
        // The earlier file is intact, so there is nothing to restore for the next round.
        if (ora == prima.byte)
            continue;
        // A whole new file: every record complete, from A to Z.
        QCOMPARE(ora.size(), records * 1900);
        QVERIFY(ora.startsWith('A'));
        QVERIFY(ora.mid((records - 1) * 1900).startsWith('Z'));
        QVERIFY(ora.endsWith("A\r\n"));
        // The new file may appear only when the run has ended: a kill at any record, the last one
        // included, must still leave the old file.
        QVERIFY(!ucciso);
        ++completi;
        // Puts the earlier file back, so that the next round again starts from known content.
        f.close();
        QFile g(Percorso());
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(prima.byte);
    }
    // Guards the test itself: enough rounds must have been cut short, and at least one must have
    // finished, or one of the two outcomes would go untested.
    QVERIFY(uccisi > 10);
    QVERIFY(completi > 0);
}

// Each row spoils one thing in a declarant that is otherwise valid. An empty message means that no
// complaint is expected.
void TestComunicazioneIVA::validazione_data()
{
    using Modifica = std::function<void(civa::Dichiarante&)>;
    QTest::addColumn<Modifica>("modifica");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("valido") << Modifica([](civa::Dichiarante&) {}) << "";
    QTest::newRow("partita iva mancante") << Modifica([](civa::Dichiarante& d) { d.PartitaIVA.clear(); }) << "Partita IVA mancante";
    // The check digit should be 7, not 0.
    QTest::newRow("partita iva errata") << Modifica([](civa::Dichiarante& d) { d.PartitaIVA = QStringLiteral("01234567890"); })
                                        << "Partita IVA non corretta";
    QTest::newRow("codice fiscale mancante") << Modifica([](civa::Dichiarante& d) { d.ECF_CodiceFiscale.clear(); }) << "Codice fiscale mancante";
    // Only the final control letter is wrong, X in place of U.
    QTest::newRow("codice fiscale errato") << Modifica([](civa::Dichiarante& d) { d.ECF_CodiceFiscale = QStringLiteral("RSSMRA80A01H501X"); })
                                           << "Codice fiscale non corretto";
    // An eleven-digit code is accepted as a company's tax code.
    QTest::newRow("codice fiscale numerico") << Modifica([](civa::Dichiarante& d) { d.ECF_CodiceFiscale = PartitaIvaDitta; }) << "";
    QTest::newRow("attività") << Modifica([](civa::Dichiarante& d) { d.ECF_CodiceAttivita.clear(); }) << "Codice attività mancante";
    // A name made of a blank counts as missing.
    QTest::newRow("denominazione") << Modifica([](civa::Dichiarante& d) { d.ECF_Denominazione = QStringLiteral(" "); }) << "Denominazione mancante";
    QTest::newRow("comune sede") << Modifica([](civa::Dichiarante& d) { d.ECF_ComuneSedeLegale.clear(); }) << "Comune della sede legale mancante";
    QTest::newRow("provincia sede") << Modifica([](civa::Dichiarante& d) { d.ECF_ProvSedeLegale.clear(); })
                                    << "Provincia della sede legale mancante";
    // Turns the company into a complete person; the rows below then take away one field each. They
    // capture it by copy because the functions run after this one has returned.
    const auto persona = [](civa::Dichiarante& d) {
        d.ECF_PersonaFisica = true;
        d.ECF_Cognome = QStringLiteral("ROSSI");
        d.ECF_Nome = QStringLiteral("MARIO");
        d.ECF_DataNascita = QStringLiteral("01/01/1980");
        d.ECF_ComuneNascita = QStringLiteral("ROMA");
        d.ECF_ProvNascita = QStringLiteral("RM");
    };
    QTest::newRow("persona") << Modifica(persona) << "";
    QTest::newRow("cognome") << Modifica([=](civa::Dichiarante& d) { persona(d); d.ECF_Cognome.clear(); }) << "Cognome mancante";
    QTest::newRow("nome") << Modifica([=](civa::Dichiarante& d) { persona(d); d.ECF_Nome.clear(); }) << "Nome mancante";
    QTest::newRow("nascita") << Modifica([=](civa::Dichiarante& d) { persona(d); d.ECF_DataNascita.clear(); }) << "Data di nascita mancante";
    // Well formed, but a day that does not exist.
    QTest::newRow("nascita errata") << Modifica([=](civa::Dichiarante& d) { persona(d); d.ECF_DataNascita = QStringLiteral("31/02/1980"); })
                                    << "Data di nascita non corretta";
    // A real date, refused because it is too far back.
    QTest::newRow("nascita 1850") << Modifica([=](civa::Dichiarante& d) { persona(d); d.ECF_DataNascita = QStringLiteral("01/01/1850"); })
                                  << "Data di nascita non corretta";
    QTest::newRow("comune nascita") << Modifica([=](civa::Dichiarante& d) { persona(d); d.ECF_ComuneNascita.clear(); })
                                    << "Comune di nascita mancante";
    QTest::newRow("provincia nascita") << Modifica([=](civa::Dichiarante& d) { persona(d); d.ECF_ProvNascita.clear(); })
                                       << "Provincia di nascita mancante";
    // A complete intermediary. Its undertaking and date are checked only when its tax code is
    // given, as the last row shows with a date of "99" and no intermediary.
    const auto intermediario = [](civa::Dichiarante& d) {
        d.ECF_CodFiscIntermediario = CodiceFiscale;
        d.ECF_ImpegnoATrasmettere = QStringLiteral("2");
        d.ECF_DataImpegno = QStringLiteral("01/02/2013");
    };
    QTest::newRow("intermediario") << Modifica(intermediario) << "";
    QTest::newRow("intermediario errato")
        << Modifica([=](civa::Dichiarante& d) { intermediario(d); d.ECF_CodFiscIntermediario = QStringLiteral("ABC"); })
        << "Codice fiscale dell'intermediario non corretto";
    QTest::newRow("predisposta") << Modifica([=](civa::Dichiarante& d) { intermediario(d); d.ECF_ImpegnoATrasmettere.clear(); })
                                 << "E' necessario specificare se la comunicazione è predisposta dal contribuente o da chi effettua l'invio";
    QTest::newRow("data impegno") << Modifica([=](civa::Dichiarante& d) { intermediario(d); d.ECF_DataImpegno.clear(); })
                                  << "Data dell'impegno mancante";
    QTest::newRow("data impegno errata") << Modifica([=](civa::Dichiarante& d) { intermediario(d); d.ECF_DataImpegno = QStringLiteral("99"); })
                                         << "Data dell'impegno non corretta";
    QTest::newRow("data impegno senza intermediario") << Modifica([](civa::Dichiarante& d) { d.ECF_DataImpegno = QStringLiteral("99"); }) << "";
}

void TestComunicazioneIVA::validazione()
{
    using Modifica = std::function<void(civa::Dichiarante&)>;
    QFETCH(Modifica, modifica);
    QFETCH(QString, messaggio);
    DittaComunicazione d;
    civa::Dichiarante dich = d.Dichiarante();
    modifica(dich);
    DomandePolitica domande(true);
    const Esiti e = dich.Valida(d.ctx(), domande);
    // Compares the full list, so a second message caused by the same fault would fail the row.
    QCOMPARE(e.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
}

void TestComunicazioneIVA::dataNascostaAzzerata()
{
    DittaComunicazione d;
    // No registration uses this party yet, so the first validation passes in spite of its missing
    // numbers.
    const qint32 senza = d.Parte(QStringLiteral("SENZA"), QString());
    d.R({.parte = d.Parte(QStringLiteral("ALFA"), QStringLiteral("11111111115"))});
    civa::Dichiarante dich = d.Dichiarante();
    // An impossible birth date in a company's declarant, where the field does not apply: it must
    // neither block the check nor be stored.
    dich.ECF_DataNascita = QStringLiteral("45/13/1980");
    DomandePolitica domande(true);
    QVERIFY(dich.Valida(d.ctx(), domande).Valido());
    civa::Dichiarante::Scritto scritto;
    // Scrivi works inside the write it is given; what it returns is kept outside, because the
    // object is brought up to date only after the write has succeeded.
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) { scritto = dich.Scrivi(s, d.ctx()); }));
    // Brings the object in line with what was stored; the birth date is now empty here too.
    dich.Applica(d.ctx(), scritto);
    QCOMPARE(dich.ECF_DataNascita, QString());
    QVERIFY(d.c().Valore(QStringLiteral("SELECT ECF_DataNascita FROM DatiAzienda")).isNull());
    // The other fields were saved: only the one that does not apply was emptied.
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT ECF_Denominazione FROM DatiAzienda")).toString(), QStringLiteral("ROSSI MARIO SRL"));
    QVERIFY(Scrivi(d, dich, Percorso()).esito.erroreInterno == std::nullopt);

    // A client with neither VAT number nor tax code blocks the file, suppliers without VAT number too.
    d.R({.parte = senza});
    // The same party is now used in a sale, a purchase and a summary sale. Its name is expected
    // once in each of the two lists.
    d.R({.tipo = "A", .parte = senza});
    d.R({.parte = senza, .comunicazione = 5});
    const Esiti e = dich.Valida(d.ctx(), domande);
    // Both complaints come back together, customers first, so the user sees them in one go.
    QCOMPARE(e.Messaggi(),
             (QStringList{QStringLiteral("Impossibile proseguire: i seguenti clienti sono privi di Partita I.V.A. e di codice fiscale:\r\n\r\nSENZA"),
                          QStringLiteral("Impossibile proseguire: i seguenti fornitori sono privi di Partita I.V.A.:\r\n\r\nSENZA")}));
}

void TestComunicazioneIVA::salvataggioRifiutatoSeCambiato()
{
    DittaComunicazione d;
    civa::Dichiarante dich = d.Dichiarante();
    // Stands for another user's change, made after the declarant was read.
    d.Esegui(QStringLiteral("UPDATE DatiAzienda SET ECF_Telefono = '999'"));
    bool rifiutato = false;
    try {
        modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](modErroriCondivisione::Scrittura& s) { dich.Scrivi(s, d.ctx()); });
    } catch (const db::ErroreDb& e) {
        // The write compares the stored row with the one read before, and refuses to overwrite a
        // change it has not seen.
        rifiutato = e.numero() == db::ErrRecordModificato;
    }
    QVERIFY(rifiutato);
    // Still empty, although the declarant held a tax code: the refused write stored nothing.
    QCOMPARE(d.c().Valore(QStringLiteral("SELECT ECF_CodiceFiscale FROM DatiAzienda")).toString(), QString());
}

void TestComunicazioneIVA::elenchi_data()
{
    QTest::addColumn<bool>("analitica");
    // ALFA's VAT number is missing because it is the firm's own. BETA's 140 is the sale of 40 plus
    // the purchase credit note of 100, which also fills the last two columns. In the analytical
    // rows the number restarts with each section: 1 and 2 for sales, 1 for purchases, 1 for the
    // note.
    QTest::addColumn<QStringList>("attese");
    // Columns 1, 13, 30, 56, 58, 63, 69, 72, then the amounts ending at 84, 96, 108, 120, 132.
    QTest::newRow("aggregata")
        << false
        << QStringList{
               QStringLiteral("                             ALFA                      S    1    0     A       1.000         220           0           0           0"),
               QStringLiteral("11111111115                  BETA                           2    0     A         140          30           0         100          22"),
               QStringLiteral("            RSSMRA80A01H501U PRIVATO                        0    1  B  P          70          15          70           0           0")};
    // Columns 1, 6, 18, 35, 61, 63, 74, 91, 94, 97, 100, 103, 106, then the amounts ending at 118 and 130.
    QTest::newRow("analitica")
        << true
        << QStringList{
               QStringLiteral("   1                                                        S 05/03/2012 FT1              V  F        S          1.000         220"),
               QStringLiteral("   2 11111111115                  BETA                        05/03/2012 1                V  F                      40           8"),
               QStringLiteral("   1             RSSMRA80A01H501U PRIVATO                     05/03/2012 1                A  F  S        B          70          15"),
               QStringLiteral("   1 11111111115                  BETA                        05/03/2012 1                A  N                     100          22")};
}

void TestComunicazioneIVA::elenchi()
{
    QFETCH(bool, analitica);
    QFETCH(QStringList, attese);
    DittaComunicazione d;
    const qint32 alfa = d.Parte(QStringLiteral("ALFA"), PartitaIvaDitta);
    const qint32 beta = d.Parte(QStringLiteral("BETA"), QStringLiteral("11111111115"));
    const qint32 privato = d.Parte(QStringLiteral("PRIVATO"), QString(), CodiceFiscale);
    d.Parte(QStringLiteral("FUORI"), QStringLiteral("33333333333"), QString(), true);
    // A summary document: it gives the S in both listings.
    d.R({.parte = alfa, .comunicazione = 5, .numero = "FT1"});
    d.R({.parte = beta, .imponibile = "40", .iva = "8"});
    d.R({.tipo = "A", .nota = true, .parte = beta, .imponibile = "100", .iva = "22"});
    // 15,40 is listed as 15; code 31 repeats the 70 in the third amount of the aggregated listing.
    d.R({.tipo = "A", .parte = privato, .imponibile = "70", .iva = "15,40", .codiceIva = 31, .noleggio = "B"});
    // Parte's result was not kept above, so the id is read back by name.
    const qint32 fuori = qint32(d.c().Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = 'FUORI'")).toInt());
    // Two registrations for the excluded party, to tell the forms apart: the analytical one names
    // it once per registration, the aggregated one once in all.
    d.R({.parte = fuori});
    d.R({.parte = fuori});
    civa::OpzioniElenco o;
    o.forma = analitica ? civa::Forma::Analitica : civa::Forma::Aggregata;
    // Needed to recognise the party that is the firm itself, whose number is then left blank.
    o.partitaIvaDitta = PartitaIvaDitta;
    const QString percorso = tmp.filePath(QStringLiteral("elenco.txt"));
    civa::Esito e;
    {
        // The report is closed before Righe opens the same path, so that all its lines are on
        // disk.
        modStampa::FileStampa f(true);
        QVERIFY(f.ApriFileStampa(percorso));
        e = civa::ScriviElenco(d.ctx(), f, o);
        QVERIFY(f.ChiudiFileStampa());
    }
    QVERIFY(!e.erroreInterno);
    QCOMPARE(Righe(percorso), attese);
    QCOMPARE(e.esclusi, analitica ? (QStringList{QStringLiteral("FUORI"), QStringLiteral("FUORI")}) : QStringList{QStringLiteral("FUORI")});

    const QStringList intestazione = civa::Intestazione(o, QStringLiteral("ROSSI MARIO SRL"), QDate(2013, 1, 31), true);
    QCOMPARE(intestazione.size(), 6);
    // The heading is as wide as the listing: the last amount ends at column 130 in the analytical
    // form and 132 in the aggregated one.
    QCOMPARE(intestazione.at(0).size(), analitica ? 130 : 132);
    QVERIFY(intestazione.at(0).endsWith(QStringLiteral("31/01/2013")));
    QCOMPARE(intestazione.at(1), QString(analitica ? 130 : 132, u'-'));
    QVERIFY(intestazione.at(2).endsWith(QStringLiteral("COMUNICAZIONE OPERAZIONI I.V.A 2012") + QString(analitica ? 41 : 42, u' ')
                                        + QStringLiteral("Pag. @@@")));
}

void TestComunicazioneIVA::prerequisiti()
{
    QCOMPARE(civa::ControllaPrerequisiti(Produttore), std::nullopt);
    // An empty code, one with a wrong check digit and a valid personal code of 16 characters all
    // get the same message: only a correct eleven-digit code will do.
    for (const QString& p : {QString(), QStringLiteral("12345678900"), CodiceFiscale})
        QCOMPARE(civa::ControllaPrerequisiti(p).value_or(QString()),
                 QStringLiteral("Impossibile creare la comunicazione: manca il codice fiscale del produttore del software (riga "
                                "CodiceFiscaleProduttore= del file BrevixIni.txt)"));
    // Dots, slashes and blanks are dropped from the code, so the proposed name cannot point to
    // another folder.
    QCOMPARE(civa::NomeFileProposto(QStringLiteral("../RSS MRA/80")), QStringLiteral("RSSMRA80_NSP00.nsp"));
}

// The test class is defined in this .cpp, so the moc output is included below it.
QTEST_MAIN(TestComunicazioneIVA)
#include "tst_ComunicazioneIVA.moc"
