// The register lists as the report file holds them: the chart of accounts, the parties' full
// list and phone book with their filters and the shown rows of a browse, and the eight lists
// of the small tables.
#include <QtTest>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/CampiRecord.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/tests/FileReportProva.h"
#include "masterdata/EleCliFor.h"
#include "masterdata/EleTabelle.h"
#include "masterdata/ElencoPianoConti.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

using fileprova::Riga;

namespace {

// Checks printed lists by comparing the lines written for known rows with lines spelled out by
// column. Each test that needs data builds a Ditta, which opens a company database and fixes the
// name and work date the headers print; the test then inserts its rows and asks for a list through
// one of Ditta's wrappers. A wrapper returns header and body together, so body tests cut off a
// fixed number of header lines, a number the header tests pin. Riga builds an expected line from
// pairs of column, counted from 1, and text. This date must stay the same day as the DataDiLavoro
// set in Ditta.
const QString Oggi = QStringLiteral("31/03/2024");

// The company a test works in, built anew in the body of each test that needs one, so each data
// row of a test inserts its own records. It holds the environment, the rows of CliFor shared by
// several tests, and one wrapper for each kind of list.
struct Ditta {
    AmbienteTest amb;
    // A reference into amb, so amb has to stay declared above it: members are initialised in the
    // order of declaration.
    Contesto& ctx = amb.contesto;

    Ditta()
    {
        // The order matters: the company is entered before its database is opened, and Ragione at
        // the end runs an UPDATE that needs the open database.
        amb.EntraInDitta(QStringLiteral("Registri"));
        modDatabase::ApriDatabase();
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        // The headers print this day as 31/03/2024. A fixed day keeps the expected lines the same
        // whenever the test runs.
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 31);
        Ragione(QStringLiteral("BREVIX SRL"));
    }
    // Sets the company name the headers print. The second name is emptied so that the expected
    // first line holds just this text, blanks and the date. The UPDATE has no WHERE and needs a
    // row already in DatiAzienda.
    void Ragione(const QString& nome)
    {
        ctx.Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = ?, RagioneSociale2 = ''"), {nome});
    }
    // The parties: every kind, with and without phones, one cancelled, names around a range.
    void Nominativi()
    {
        // ALFA fills every column of the full list, and some texts are longer than their column:
        // the 35 characters of the name are cut to 30, ending in "MERIDIONALI S", and INGROSSO is
        // cut to INGRO. SchedaAlfa spells out the result, so the two must change together.
        datiprova::CliFor(QStringLiteral("ALFA"), QStringLiteral("C"),
                          {{QStringLiteral("RagioneSociale1"), QStringLiteral("ALFA COSTRUZIONI MERIDIONALI S.P.A.")},
                           {QStringLiteral("RagioneSociale2"), QStringLiteral("DIVISIONE EDILE")},
                           {QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                           {QStringLiteral("Indirizzo2"), QStringLiteral("SCALA B")},
                           {QStringLiteral("cap"), QStringLiteral("20100")},
                           {QStringLiteral("Citta"), QStringLiteral("MILANO")},
                           {QStringLiteral("Provincia"), QStringLiteral("MI")},
                           {QStringLiteral("PartitaIVA"), QStringLiteral("01234567890")},
                           {QStringLiteral("CodiceFiscale"), QStringLiteral("ALFCST80A01F205X")},
                           {QStringLiteral("Tipo"), QStringLiteral("INGROSSO")},
                           {QStringLiteral("Telefono1"), QStringLiteral("02 1234567")},
                           {QStringLiteral("Telefono2"), QStringLiteral("02 7654321")},
                           {QStringLiteral("Fax"), QStringLiteral("02 999999")},
                           {QStringLiteral("E-Mail"), QStringLiteral("info@alfa.it")}});
        // Kind E is both customer and supplier, so BETA is expected in the full list of either. It
        // has neither phone nor fax, which keeps it out of the phone books.
        datiprova::CliFor(QStringLiteral("BETA"), QStringLiteral("E"), {{QStringLiteral("Tipo"), QStringLiteral("DETT")}});
        // Chosen for three edges: the name goes on after DELTA, which tests the upper end of a
        // range; the underscore in IN_X tests the prefix filter; and a fax without a phone tests
        // who enters the phone book.
        datiprova::CliFor(QStringLiteral("DELTA NORD"), QStringLiteral("C"),
                          {{QStringLiteral("Tipo"), QStringLiteral("IN_X")}, {QStringLiteral("Fax"), QStringLiteral("011 5")}});
        // The cancelled party: it appears or not with the annullati flag, and it has a phone so
        // that the phone book can show the difference too.
        datiprova::CliFor(QStringLiteral("ZETA"), QStringLiteral("C"),
                          {{QStringLiteral("Annullato"), campi::SiNoPerDb(true)}, {QStringLiteral("Telefono1"), QStringLiteral("06 1")}});
        // Inserted last though first by name, so the suppliers' list, ABACO before BETA, cannot
        // come out right from the order of insertion.
        datiprova::CliFor(QStringLiteral("ABACO"), QStringLiteral("F"), {{QStringLiteral("Telefono1"), QStringLiteral("055 1")}});
    }

    // Runs header and body through the report file helper and returns the lines. The header is
    // computed first and passed in; the lambda then writes the rows to the same file.
    QStringList PianoConti(bool stampante = false)
    {
        return fileprova::Scritto(ElencoPianoConti::Intestazione(stampante),
                                  [&](modStampa::FileStampa& f) { ElencoPianoConti::ScriviElenco(ctx, f); });
    }
    // The header depends on kind and form alone, while the body gets the whole request. Callers
    // skip the header themselves: 8 lines for the full list, 6 for the phone book.
    QStringList CliFor(const EleCliFor::Richiesta& r, bool stampante = false)
    {
        return fileprova::Scritto(EleCliFor::Intestazione(ctx, r.tipo, r.forma, stampante),
                                  [&](modStampa::FileStampa& f) { EleCliFor::ScriviElenco(ctx, f, r); });
    }
    QStringList Tabella(const QString& codice, bool stampante = false)
    {
        return fileprova::Scritto(EleTabelle::Intestazione(ctx, codice, stampante),
                                  [&](modStampa::FileStampa& f) { EleTabelle::ScriviElenco(ctx, f, codice); });
    }
};

// The three lines and the empty line of ALFA in the full list.
QStringList SchedaAlfa()
{
    // Column 27 holds 30 characters, up to 56, and the next text starts at 58. The third line puts
    // Tipo at 27, under the names, and the fax at 89, under the two phones.
    return {Riga({{1, "ALFA"}, {27, "ALFA COSTRUZIONI MERIDIONALI S"}, {58, "VIA ROMA 1"}, {89, "02 1234567"}, {107, "info@alfa.it"}}),
            Riga({{1, "01234567890"}, {27, "DIVISIONE EDILE"}, {58, "SCALA B"}, {89, "02 7654321"}}),
            Riga({{1, "ALFCST80A01F205X"}, {27, "INGRO"}, {58, "20100"}, {64, "MILANO"}, {86, "MI"}, {89, "02 999999"}}),
            QString()};
}

// The four lines of a party with few fields: the name stands both at column 1 and at 27, since
// these rows are inserted without a RagioneSociale1. Mind the order of the arguments, fax before
// phone: ZETA, with a phone only, needs an empty fax in between.
QStringList Scheda(const char* nome, const char* tipo, const char* fax = "", const char* telefono = "")
{
    return {Riga({{1, QString::fromLatin1(nome)}, {27, QString::fromLatin1(nome)}, {89, QString::fromLatin1(telefono)}}), QString(),
            Riga({{27, QString::fromLatin1(tipo)}, {89, QString::fromLatin1(fax)}}), QString()};
}

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in _data: the latter fills the
// table, then the test runs once per row. QFETCH finds a column by the variable's name, so names
// and types must agree in both.
class tst_ElenchiRegistri : public QObject {
    Q_OBJECT

private slots:
    void pianoDeiConti_data()
    {
        QTest::addColumn<bool>("stampante");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("video") << false << "                                  PIANO DEI CONTI";
        // The slot ends flush with the 85 dashes: 34 blanks, 15 of title, 28 blanks and 8 of slot.
        // On screen the line stops after the title, at 49.
        QTest::newRow("stampante") << true
                                   << "                                  PIANO DEI CONTI                            Pag. @@@";
    }
    void pianoDeiConti()
    {
        QFETCH(bool, stampante);
        QFETCH(QString, titolo);
        Ditta d;
        const auto conto = [](const char* id, const char* tipo, const char* cf, const char* descrizione) {
            datiprova::Inserisci(QStringLiteral("PianoConti"),
                                 {{QStringLiteral("idConto"), QString::fromLatin1(id)}, {QStringLiteral("Tipo"), QString::fromLatin1(tipo)},
                                  {QStringLiteral("ClienteFornitore"), QString::fromLatin1(cf)},
                                  {QStringLiteral("Descrizione"), QString::fromLatin1(descrizione)}});
        };
        // Inserted out of order on purpose: the list is expected by idConto as text, where 001
        // comes before 001.001.
        conto("002", "CE", "F", "COSTI");
        conto("001.001", "SP", "C", "CREDITI VERSO CLIENTI");
        conto("001", "SP", "A", "ATTIVITA");
        // Type OR and Cli/For A have no wording in the list: both columns stay blank and the
        // description still starts at 36.
        conto("009", "OR", "A", "CONTI D'ORDINE");
        const QString linea(85, u'-');
        // Checks the test's own data: a title with a miscounted blank fails here, before the
        // comparison of the whole list.
        QCOMPARE(titolo.size(), stampante ? 85 : 49);
        CONFRONTA_RIGHE(d.PianoConti(stampante),
                        (QStringList{linea, titolo, linea, QStringLiteral("Codice      Tipo         Cli/For   Descrizione"), linea,
                                     Riga({{1, "001"}, {13, "Patrimoniale"}, {36, "ATTIVITA"}}),
                                     Riga({{1, "001.001"}, {13, "Patrimoniale"}, {26, "Clienti"}, {36, "CREDITI VERSO CLIENTI"}}),
                                     Riga({{1, "002"}, {13, "Economico"}, {26, "Fornitori"}, {36, "COSTI"}}),
                                     Riga({{1, "009"}, {36, "CONTI D'ORDINE"}})}));
    }

    // The full list's eight header lines and the phone book's six, with the slot on paper.
    void intestazioneCliFor_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("completo");
        QTest::addColumn<bool>("stampante");
        QTest::addColumn<QString>("titolo");
        const QString blanchi53(53, u' ');
        // CLIENTI is followed by two blanks, which bring the title to the 16 characters of ELENCO
        // FORNITORI. The phone book titles have no such padding, though theirs differ by two
        // characters as well.
        QTest::newRow("clienti video") << "C" << true << false << blanchi53 + "ELENCO CLIENTI  ";
        // 53 blanks, 16 of title, 56 blanks and 8 of slot make the full width of 133. The phone
        // book on paper adds up to 88 in the same way: 32, 26, 22 and 8.
        QTest::newRow("fornitori stampante") << "F" << true << true << blanchi53 + "ELENCO FORNITORI" + QString(56, u' ') + "Pag. @@@";
        QTest::newRow("rubrica clienti stampante") << "C" << false << true
                                                   << QString(32, u' ') + "RUBRICA TELEFONICA CLIENTI" + QString(22, u' ') + "Pag. @@@";
        QTest::newRow("rubrica fornitori video") << "F" << false << false << QString(32, u' ') + "RUBRICA TELEFONICA FORNITORI";
    }
    void intestazioneCliFor()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, completo);
        QFETCH(bool, stampante);
        QFETCH(QString, titolo);
        Ditta d;
        const QStringList righe =
            EleCliFor::Intestazione(d.ctx, tipo, completo ? EleCliFor::Forma::Completo : EleCliFor::Forma::Rubrica, stampante);
        const int lunghezza = completo ? 133 : 88;
        const QString linea(lunghezza, u'-');
        // Name and date take 10 characters each, so the blanks between them are the width less 20:
        // 113 in the full list, 68 in the phone book.
        QCOMPARE(righe.value(0), QStringLiteral("BREVIX SRL") + QString(lunghezza - 20, u' ') + Oggi);
        QCOMPARE(righe.value(2), titolo);
        if (stampante)
            QCOMPARE(righe.value(2).size(), lunghezza);
        // Comparing from the fourth line to the end also fixes the number of lines: 3 and 5 make
        // 8, 3 and 3 make 6. The body tests rely on these when they skip the header.
        if (completo) {
            QCOMPARE(righe.mid(3),
                     (QStringList{linea,
                                  QStringLiteral("Nome abituale             Ragione Sociale                Indirizzo                      Telefono          E-Mail"),
                                  QStringLiteral("P. I.V.A."),
                                  QStringLiteral("Cod. fisc.                Tipo                                                          Fax"),
                                  linea}));
        } else {
            QCOMPARE(righe.mid(3), (QStringList{linea, QStringLiteral("Nome abituale             Telefoni                                  Fax"), linea}));
        }
        QCOMPARE(righe.value(1), linea);
    }

    void elencoCompleto_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nomeIni");
        QTest::addColumn<QString>("nomeFin");
        QTest::addColumn<QString>("tipoCliFor");
        QTest::addColumn<bool>("annullati");
        QTest::addColumn<QStringList>("attese");
        // Whole parties as blocks of four lines, so an expected list is their sum in the order
        // wanted.
        const QStringList alfa = SchedaAlfa(), beta = Scheda("BETA", "DETT"), delta = Scheda("DELTA NORD", "IN_X", "011 5"),
                          zeta = Scheda("ZETA", "", "", "06 1"), abaco = Scheda("ABACO", "", "", "055 1");
        QTest::newRow("clienti, annullati per primi") << "C" << "" << "" << "" << true << alfa + beta + delta + zeta;
        QTest::newRow("clienti senza annullati") << "C" << "" << "" << "" << false << alfa + beta + delta;
        QTest::newRow("fornitori con le parti di entrambi") << "F" << "" << "" << "" << true << abaco + beta;
        // DELTA NORD sorts after DELTA and is still expected: the upper end takes in the names
        // that begin with it. ZETA stays out.
        QTest::newRow("da ALFA a DELTA") << "C" << "ALFA" << "DELTA" << "" << true << alfa + beta + delta;
        // An empty end leaves that side of the range open.
        QTest::newRow("da BETA") << "C" << "BETA" << "" << "" << true << beta + delta + zeta;
        // IN takes both INGROSSO and IN_X, and leaves out DETT and the empty Tipo of ZETA. In the
        // next row, IN_ read as a pattern would take INGROSSO too.
        QTest::newRow("tipo per prefisso") << "C" << "" << "" << "IN" << true << alfa + delta;
        // The wildcards typed are plain characters.
        QTest::newRow("tipo con il trattino basso") << "C" << "" << "" << "IN_" << true << delta;
        // Read as a pattern, the sign would let every customer through; as a plain prefix it fits
        // no Tipo here, and the body is empty.
        QTest::newRow("tipo con la percentuale") << "C" << "" << "" << "%" << true << QStringList();
    }
    void elencoCompleto()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nomeIni);
        QFETCH(QString, nomeFin);
        QFETCH(QString, tipoCliFor);
        QFETCH(bool, annullati);
        QFETCH(QStringList, attese);
        Ditta d;
        d.Nominativi();
        EleCliFor::Richiesta r;
        r.tipo = tipo;
        r.nomeIniziale = nomeIni;
        r.nomeFinale = nomeFin;
        r.tipoCliFor = tipoCliFor;
        r.annullati = annullati;
        // Skips the eight header lines, which intestazioneCliFor checks.
        CONFRONTA_RIGHE(d.CliFor(r).mid(8), attese);
    }

    void rubrica_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("annullati");
        QTest::addColumn<QStringList>("attese");
        const QString alfa = Riga({{1, "ALFA"}, {27, "02 1234567"}, {48, "02 7654321"}, {69, "02 999999"}});
        // A fax alone is enough to be listed: DELTA NORD has no phone. In this form a party takes
        // one line, with no empty line after it.
        const QString delta = Riga({{1, "DELTA NORD"}, {69, "011 5"}});
        const QString zeta = Riga({{1, "ZETA"}, {27, "06 1"}});
        // BETA has no phone: in neither phone book.
        QTest::newRow("clienti") << "C" << true << QStringList{alfa, delta, zeta};
        QTest::newRow("clienti senza annullati") << "C" << false << QStringList{alfa, delta};
        QTest::newRow("fornitori") << "F" << true << QStringList{Riga({{1, "ABACO"}, {27, "055 1"}})};
    }
    void rubrica()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, annullati);
        QFETCH(QStringList, attese);
        Ditta d;
        d.Nominativi();
        EleCliFor::Richiesta r;
        r.tipo = tipo;
        r.forma = EleCliFor::Forma::Rubrica;
        r.annullati = annullati;
        CONFRONTA_RIGHE(d.CliFor(r).mid(6), attese);
    }

    // The rows a browse shows, in its order, whatever this list's filters say; cancelled
    // parties too when the browse shows them.
    void righeDellElenco()
    {
        Ditta d;
        d.Nominativi();
        // Customers and parties of both kinds, cancelled ones included, in descending order: the
        // reverse of the list's own order, so the result shows which of the two was followed.
        const db::Recordset rs = db::Recordset::Apri(
            d.ctx.Db(), QStringLiteral("SELECT * FROM CliFor WHERE ClienteOFornitore <> ? ORDER BY nomeAbituale DESC"), {QStringLiteral("F")});
        EleCliFor::Richiesta r;
        r.tipo = QStringLiteral("C");
        // These two filters contradict the browse: the first alone would drop ZETA, the second all
        // the others. All four parties are expected.
        r.annullati = false;
        r.nomeIniziale = QStringLiteral("Z");
        // The request holds the address of the recordset, which must live until the last list is
        // written.
        r.selezionati = &rs;
        CONFRONTA_RIGHE(d.CliFor(r).mid(8), Scheda("ZETA", "", "", "06 1") + Scheda("DELTA NORD", "IN_X", "011 5") + Scheda("BETA", "DETT") + SchedaAlfa());
        // The same recordset is walked a second time, so the list must start from its first row
        // again and not from where the first pass ended. The phone book's own rule still holds for
        // the rows of a browse: BETA, without numbers, is missing.
        r.forma = EleCliFor::Forma::Rubrica;
        CONFRONTA_RIGHE(d.CliFor(r).mid(6), (QStringList{Riga({{1, "ZETA"}, {27, "06 1"}}), Riga({{1, "DELTA NORD"}, {69, "011 5"}}),
                                                         Riga({{1, "ALFA"}, {27, "02 1234567"}, {48, "02 7654321"}, {69, "02 999999"}})}));
    }

    void intestazioneTabelle_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("stampante");
        QTest::addColumn<QString>("colonne");
        // The paper title fills the width of its list: for A, 22 blanks, 19 of title, 18 blanks
        // and 8 of slot make 67. B comes to 79, CI to 72, CPAG to 108, the other lists to 67.
        const QString slot = QStringLiteral("Pag. @@@");
        const auto b = [](int n) { return QString(n, u' '); };
        QTest::newRow("A") << "A" << "Elenco aspetto beni" << b(22) + "ELENCO ASPETTO BENI" << b(22) + "ELENCO ASPETTO BENI" + b(18) + slot
                           << "Codice Descrizione";
        QTest::newRow("P") << "P" << "Elenco produttori" << b(19) + "ELENCO PRODUTTORI ARTICOLI"
                           << b(19) + "ELENCO PRODUTTORI ARTICOLI" + b(14) + slot << "Codice Descrizione";
        QTest::newRow("V") << "V" << "Elenco vettori" << b(25) + "ELENCO VETTORI" << b(25) + "ELENCO VETTORI" + b(20) + slot
                           << "Codice Descrizione";
        QTest::newRow("CT") << "CT" << "Elenco causali trasporto" << b(18) + "ELENCO CAUSALI DI TRASPORTO"
                            << b(18) + "ELENCO CAUSALI DI TRASPORTO" + b(14) + slot << "Codice Descrizione" + b(40) + "Fatturare";
        QTest::newRow("B") << "B" << "Elenco banche di appoggio" << b(25) + "ELENCO BANCHE DI APPOGGIO"
                           << b(25) + "ELENCO BANCHE DI APPOGGIO" + b(21) + slot << "Codice ABI   CAB   Descrizione";
        QTest::newRow("CPAG") << "CPAG" << "Elenco condizioni di pagamento" << b(40) + "ELENCO CONDIZIONI DI PAGAMENTO"
                              << b(40) + "ELENCO CONDIZIONI DI PAGAMENTO" + b(30) + slot
                              << "Codice Descrizione" + b(39) + "RIBA gg. fm   %  gg. fm   %  gg. fm   %  gg. fm   %";
        QTest::newRow("CI") << "CI" << "Elenco codici I.V.A." << b(24) + "ELENCO CODICI I.V.A." << b(24) + "ELENCO CODICI I.V.A." + b(20) + slot
                            << "Codice Aliquota %Detr. Descrizione" + b(19) + "ES  NI EFC  NE IECF";
        // Here the title starts after 19 blanks on screen and after 21 on paper, so neither title
        // can be derived from the other.
        QTest::newRow("CC") << "CC" << "Elenco centri di costo" << b(19) + "ELENCO CENTRI DI COSTO"
                            << b(21) + "ELENCO CENTRI DI COSTO" + b(16) + slot << "Codice Descrizione";
    }
    void intestazioneTabelle()
    {
        QFETCH(QString, codice);
        QFETCH(QString, caption);
        QFETCH(QString, video);
        QFETCH(QString, stampante);
        QFETCH(QString, colonne);
        Ditta d;
        QCOMPARE(EleTabelle::Titolo(codice), caption);
        const QStringList v = EleTabelle::Intestazione(d.ctx, codice, false);
        const QStringList s = EleTabelle::Intestazione(d.ctx, codice, true);
        // The width is read from the dashed line itself. The size of the paper title, compared
        // below, ties it to the number spelled out in the data.
        const int lunghezza = int(v.value(1).size());
        QCOMPARE(v.value(0), QStringLiteral("BREVIX SRL") + QString(lunghezza - 20, u' ') + Oggi);
        QCOMPARE(v.value(1), QString(lunghezza, u'-'));
        QCOMPARE(v.value(2), video);
        QCOMPARE(s.value(2), stampante);
        QCOMPARE(s.value(2).size(), lunghezza);
        QCOMPARE(v.value(4), colonne);
        // Six lines in all, the number corpoTabelle skips.
        QCOMPARE(v.size(), 6);
        QCOMPARE(v.value(3), v.value(1));
        QCOMPARE(v.value(5), v.value(1));
    }

    void corpoTabelle_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QStringList>("attese");
        // The order is by description, not by identifier: PALLET, number 2, comes before SCATOLA,
        // number 1. The identifier is aligned right in six characters.
        QTest::newRow("A") << "A" << QStringList{"     2 PALLET", "     1 SCATOLA"};
        // An identifier of seven digits does not fit its six characters.
        QTest::newRow("V") << "V" << QStringList{"****** CORRIERE ESPRESSO"};
        // The flag stands at 67, under the last letter of the heading Fatturare.
        QTest::newRow("CT") << "CT" << QStringList{Riga({{1, "     1"}, {8, "VENDITA"}, {67, "S"}})};
        // A bank takes three lines: codes and name, the second name at column 20 under the first,
        // and an empty line.
        QTest::newRow("B") << "B" << QStringList{"     1 03069 01600 INTESA SANPAOLO", Riga({{20, "FILIALE DI MILANO"}}), ""};
        // By description again: after "30" a blank sorts before a slash, so number 2 comes first.
        // Each instalment takes 12 columns: days at 63 and 75, end of month at 67 and 79,
        // percentage at 70 and 82.
        QTest::newRow("CPAG") << "CPAG"
                              << QStringList{Riga({{1, "     2"}, {8, "30 GG D.F."}, {59, "Si"}, {63, " 30"}, {67, "Si"}, {70, "100"}}),
                                             Riga({{1, "     1"}, {8, "30/60 GG"}, {59, "No"}, {63, " 30"}, {67, "No"}, {70, " 50"},
                                                   {75, " 60"}, {79, "Si"}, {82, " 50"}})};
        // The rate has two decimals and a comma, in eight characters; the deductible share has
        // none. Each flag stands under the last letter of its heading, from ES at 55 to IECF at
        // 72.
        QTest::newRow("CI") << "CI"
                            << QStringList{Riga({{1, "    22"}, {8, "   22,00"}, {18, "  100"}, {24, "IVA 22%"}, {55, "N"}, {59, "N"},
                                                 {63, "N"}, {67, "N"}, {72, "S"}})};
        QTest::newRow("CC") << "CC" << QStringList{"AMM    AMMINISTRAZIONE", "VEN    VENDITE"};
    }
    void corpoTabelle()
    {
        QFETCH(QString, codice);
        QFETCH(QStringList, attese);
        Ditta d;
        // All the tables are filled whatever the code under test, so a list that read the wrong
        // table would show other rows.
        const auto riga = [](const char* tabella, QVariantMap v) { datiprova::Inserisci(QString::fromLatin1(tabella), v); };
        riga("TabellaAspettoBeni", {{"idRecord", 1}, {"Descrizione", "SCATOLA"}});
        riga("TabellaAspettoBeni", {{"idRecord", 2}, {"Descrizione", "PALLET"}});
        riga("TabellaVettori", {{"idRecord", 1234567}, {"Descrizione", "CORRIERE ESPRESSO"}});
        riga("TabellaCausaliTrasporto", {{"idRecord", 1}, {"Descrizione", "VENDITA"}, {"FatturareDDT", "S"}});
        riga("BancheAppoggio", {{"idBanca", 1}, {"BancaAppoggio", "INTESA SANPAOLO"}, {"BancaAppoggio2", "FILIALE DI MILANO"},
                                {"ABI", "03069"}, {"CAB", "01600"}});
        // Yes and no in the form the database stores, printed as Si and No. The flags of
        // TabellaIVA and FatturareDDT are plain letters instead and are printed as they are.
        const QVariant si = campi::SiNoPerDb(true), no = campi::SiNoPerDb(false);
        // The percentage decides whether an instalment is printed. The condition inserted after
        // this one has days and end of month for a second instalment too, but at 0 per cent they
        // leave no trace in its line.
        riga("CondPag", {{"idCondPag", 1}, {"Descrizione", "30/60 GG"}, {"RicevutaBancaria", no}, {"Giorni1", 30}, {"FineMese1", no},
                         {"Percentuale1", 50}, {"Giorni2", 60}, {"FineMese2", si}, {"Percentuale2", 50}, {"Percentuale3", 0},
                         {"Percentuale4", 0}});
        // One instalment: the others print nothing.
        riga("CondPag", {{"idCondPag", 2}, {"Descrizione", "30 GG D.F."}, {"RicevutaBancaria", si}, {"Giorni1", 30}, {"FineMese1", si},
                         {"Percentuale1", 100}, {"Giorni2", 60}, {"FineMese2", si}, {"Percentuale2", 0}, {"Percentuale3", 0},
                         {"Percentuale4", 0}});
        riga("TabellaIVA", {{"idTabIVA", 22}, {"Descrizione", "IVA 22%"}, {"Aliquota", 22}, {"PercDetr", 100}, {"Esente", "N"},
                            {"NonImponibile", "N"}, {"EsclusoFuoriCampo", "N"}, {"NonEsposta", "N"}, {"IgnoraInElencoCliFor", "S"}});
        // Inserted in reverse, so that AMM before VEN must come from the list's own order. This
        // code is text and is aligned left, unlike the numeric identifiers.
        riga("TabellaCDC", {{"CDC", "VEN"}, {"Descrizione", "VENDITE"}});
        riga("TabellaCDC", {{"CDC", "AMM"}, {"Descrizione", "AMMINISTRAZIONE"}});
        CONFRONTA_RIGHE(d.Tabella(codice).mid(6), attese);
    }

    // A name that leaves no room before the date: the date follows it.
    void nomeLungo()
    {
        Ditta d;
        const QString nome = QStringLiteral("COSTRUZIONI E RESTAURI DI EDIFICI STORICI DELLA LOMBARDIA SR");
        QCOMPARE(nome.size(), 60);
        d.Ragione(nome);
        // List A is 67 wide: 60 of name and 10 of date are already 3 too many, so a single blank
        // divides them and the line runs to 71.
        QCOMPARE(EleTabelle::Intestazione(d.ctx, QStringLiteral("A"), false).value(0), nome + u' ' + Oggi);
        // List B is 79 wide, which leaves 79 - 60 - 10 = 9 blanks: the same name still fits, with
        // the date at the right edge.
        QCOMPARE(EleTabelle::Intestazione(d.ctx, QStringLiteral("B"), false).value(0), nome + QString(9, u' ') + Oggi);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_ElenchiRegistri)
#include "tst_ElenchiRegistri.moc"
