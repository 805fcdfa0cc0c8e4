/*
 * Checks modFileIni::LeggiFileIni by its visible effects: the global settings it leaves behind and
 * the list of messages it returns. Stato turns those globals into text lines, and Differenze keeps
 * the lines that were not there after a read without a file, so each data row names just what its
 * file should change. The settings are shared by all the tests, so each test first reads with no
 * file present to get a known base, then writes BrevixIni.txt in the current directory and reads
 * again. The small builders at the top produce file contents and the exact message texts expected.
 */
#include <QtTest>

#include "Fixture.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"

namespace {

// QString::number keeps six significant digits and uses a point whatever the locale: 12.5 gives
// "12.5", while 1234567 would give "1.23457e+06". Test values therefore need to fit in six digits
// to be compared exactly. A flag passed here becomes "1" or "0".
QString N(double v) { return QString::number(v); }

// Every value the file can set, one "name=value" line each (lists one line per entry).
QStringList Stato()
{
    // References to the globals, so each call to Stato sees the values of that moment; the strings
    // it returns are copies that later reads do not alter.
    const ProgrammiEsterniT& p = ProgrammiEsterni;
    const ImpostazioniTestoT& t = ImpostazioniTesto;
    // A single value has its line here even when it is empty or zero. A new setting must be added
    // to this list, or its changes go unseen by every test below.
    QStringList s = {
        "ProgrammaStampaDdt=" + p.ProgrammaStampaDdt,
        "ProgrammaStampaFatture=" + p.ProgrammaStampaFatture,
        "ProgrammaStampaFattureAccompagnatorie=" + p.ProgrammaStampaFattureAccompagnatorie,
        "ProgrammaStampaPreventivi=" + p.ProgrammaStampaPreventivi,
        "ProgrammaStampaOrdini=" + p.ProgrammaStampaOrdini,
        "ProgrammaStampaOrdiniCliente=" + p.ProgrammaStampaOrdiniCliente,
        "ProgrammaInserimentoVariazioneDdt=" + p.ProgrammaInserimentoVariazioneDdt,
        "ProgrammaInserimentoVariazioneFatture=" + p.ProgrammaInserimentoVariazioneFatture,
        "ProgrammaInserimentoVariazioneFattureAccompagnatorie=" + p.ProgrammaInserimentoVariazioneFattureAccompagnatorie,
        "ProgrammaInserimentoVariazionePreventivi=" + p.ProgrammaInserimentoVariazionePreventivi,
        "ProgrammaInserimentoVariazioneClienti=" + p.ProgrammaInserimentoVariazioneClienti,
        "ProgrammaInserimentoVariazioneFornitori=" + p.ProgrammaInserimentoVariazioneFornitori,
        "ProgrammaInserimentoVariazioneMagazzino=" + p.ProgrammaInserimentoVariazioneMagazzino,
        "ProgrammaInserimentoVariazioneOrdiniCliente=" + p.ProgrammaInserimentoVariazioneOrdiniCliente,
        "ProgrammaEliminazioneDdt=" + p.ProgrammaEliminazioneDdt,
        "ProgrammaCaricoMagazzino=" + p.ProgrammaCaricoMagazzino,
        "ProgrammaScaricoMagazzino=" + p.ProgrammaScaricoMagazzino,
        "ProgrammaModificaMovimentiMagazzino=" + p.ProgrammaModificaMovimentiMagazzino,
        "ProgrammaFatturazioneAutomaticaDdt=" + p.ProgrammaFatturazioneAutomaticaDdt,
        "ProgrammaDistintaBaseArticolo=" + p.ProgrammaDistintaBaseArticolo,
        "ProgrammaDdtInFinestraPrincipale=" + p.ProgrammaDdtInFinestraPrincipale,
        "TestoFinaleStampaPreventivi=" + t.TestoFinaleStampaPreventivi,
        "MargineSinistroTestoFinaleStampaPreventivi=" + N(t.MargineSinistroTestoFinaleStampaPreventivi),
        "TestoFinaleStampaOrdiniFornitore=" + t.TestoFinaleStampaOrdiniFornitore,
        "MargineSinistroTestoFinaleStampaOrdiniFornitore=" + N(t.MargineSinistroTestoFinaleStampaOrdiniFornitore),
        "AbilitaFiltroContiPerSituazioneContabile=" + N(OpzioniProgramma.AbilitaFiltroContiPerSituazioneContabile),
        "FatturaDdtClientePerData=" + N(t.FatturaDdtClientePerData),
        "CausaleTrasportoDefault=" + t.CausaleTrasportoDefault,
        "AspettoBeniDefault=" + t.AspettoBeniDefault,
        "MaxImportoScontrino=" + N(t.MaxImportoScontrino),
        "PermettiFatturazioneDdtInEditFatture=" + N(t.PermettiFatturazioneDdtInEditFatture),
        "RigaPercentualeImponibileCodIva=" + N(t.RigaPercentualeImponibileCodIva),
        "RigaPercentualeImponibileValore=" + N(t.RigaPercentualeImponibileValore),
        "NomeSostitutivoDDTSingolare=" + t.NomeSostitutivoDDTSingolare,
        "NomeSostitutivoDDTPlurale=" + t.NomeSostitutivoDDTPlurale,
        "IgnoraTimeoutStampaScontrino=" + N(t.IgnoraTimeoutStampaScontrino),
        "StampaIdemInDdt=" + N(t.StampaIdemInDdt),
        "RaggruppaSingoloOrdineClienteInDdt=" + N(t.RaggruppaSingoloOrdineClienteInDdt),
        "OrdinaRigheDocumentiInLettura=" + N(t.OrdinaRigheDocumentiInLettura),
        "LabelClientiRagioneSociale1=" + t.LabelClientiRagioneSociale1,
        "LabelClientiRagioneSociale2=" + t.LabelClientiRagioneSociale2,
        "LabelClientiIndirizzo1=" + t.LabelClientiIndirizzo1,
        "LabelClientiIndirizzo2=" + t.LabelClientiIndirizzo2,
        "LabelClientiPartitaIva=" + t.LabelClientiPartitaIva,
        "LabelClientiCodiceFiscale=" + t.LabelClientiCodiceFiscale,
        QStringLiteral("TestoPagatoInFattura=%1|%2|%3|%4|%5")
            .arg(N(t.TestoPagatoInFattura.X), N(t.TestoPagatoInFattura.Y), t.TestoPagatoInFattura.NomeFont,
                 t.TestoPagatoInFattura.PuntiFont, t.TestoPagatoInFattura.Testo),
        "NonCercareCodiceInRigheDocumenti=" + N(t.NonCercareCodiceInRigheDocumenti),
        "NonStampareDataInSituazioneContabile=" + N(t.NonStampareDataInSituazioneContabile),
        "LiquidazioneIVAPerCassaCliente=" + N(t.LiquidazioneIVAPerCassaCliente),
        "CodiceFiscaleProduttore=" + t.CodiceFiscaleProduttore,
        "UsaNumeroFatturaUnivoco=" + N(UsaNumeroFatturaUnivoco),
    };
    // List entries use "+" instead of "=", which keeps them apart from single values. An empty
    // list adds no line at all, and an entry present twice gives two equal lines.
    for (const RigaFissaStampa& r : t.RigaFissaStampaFattura)
        s << QStringLiteral("RigaFissaStampaFattura+%1|%2|%3").arg(N(r.X), N(r.Y), r.Testo);
    // The texts are a list, while the code and the value that go with them are single values and
    // are written above.
    for (const QString& v : t.RigaPercentualeImponibileTesto)
        s << "RigaPercentualeImponibileTesto+" + v;
    for (const QString& v : t.FamigliaArticoliNoScontrino)
        s << "FamigliaArticoliNoScontrino+" + v;
    for (const QString& v : t.FamigliaArticoliNonScaricare)
        s << "FamigliaArticoliNonScaricare+" + v;
    for (const QString& v : t.CodiceDaNonStampareInDdt)
        s << "CodiceDaNonStampareInDdt+" + v;
    // The order is fixed: single values first, then the lists, each in its stored order. The last
    // test relies on this when it compares two whole states.
    return s;
}

// The lines of the state that differ from the state without a file.
QStringList Differenze(const QStringList& base)
{
    // Works in one direction only: a line that was in the base and has since disappeared is not
    // reported. A changed single value still shows up, because its new "name=value" text is not in
    // the base.
    QStringList d;
    for (const QString& r : Stato())
        if (!base.contains(r))
            d << r;
    // Repeated lines are kept, so a list entry loaded twice counts as two differences.
    return d;
}

// Numbered lines for the tests on list limits, both ends included: da 1 and a 3 with the key "K=F"
// give K=F1, K=F2 and K=F3, each closed by CR LF. If da is greater than a the result is empty.
QByteArray Righe(const QString& chiave, int da, int a)
{
    QByteArray b;
    for (int i = da; i <= a; ++i)
        b += (chiave + QString::number(i) + QStringLiteral("\r\n")).toUtf8();
    return b;
}

// Expected messages are compared whole, so any change of wording in the reader has to be repeated
// here.
const QString singolarePlurale =
    QStringLiteral("E' necessario specificare il nome sostitutivo per i d.d.t. sia al singolare che al plurale");
const QString percentualeIncompleta = QStringLiteral(
    "I dati per l'inserimento automatico di una riga con percentuale predefinita in fattura non sono completi.");

// Builds the single message that gathers all the rejected lines. The lines to be quoted are in
// righe, and altre is how many more are counted without being quoted.
QString RigheIgnorate(const QStringList& righe, int altre = 0)
{
    // The total covers quoted and unquoted lines: 10 in righe and 990 in altre give 1000. arg acts
    // on the heading alone, before the lines are joined on, so a percent sign inside a quoted line
    // is left as it is.
    QString t = QStringLiteral("Nel file BrevixIni.txt ci sono %1 righe non valide, che sono state ignorate:\r\n\r\n")
                    .arg(righe.size() + altre)
                + righe.join(QStringLiteral("\r\n"));
    // The closing line appears only when something was left out; with altre at 0 the message ends
    // at the last quoted line, without a line break.
    if (altre > 0)
        t += QStringLiteral("\r\n... e altre %1 righe non valide.").arg(altre);
    return t;
}

// A file of exactly `dimensione` bytes: the given head, then blank lines.
QByteArray Riempito(const QByteArray& testa, qint64 dimensione)
{
    // testa must not be longer than dimensione, otherwise no padding is added and the result
    // exceeds the size asked for. Blank lines are a neutral filler, since the reader skips them
    // without a message.
    QByteArray b = testa;
    b += QByteArray(dimensione - b.size(), '\n');
    return b;
}

}  // namespace

// Qt Test calls the private slots by itself and runs lettura once for each row made by
// lettura_data. Q_OBJECT inside a .cpp file is why the .moc file is included at the bottom.
class TestFileIni : public QObject {
    Q_OBJECT

private slots:
    void lettura_data();
    void lettura();
    void azzerataAdOgniLettura();
};

// Each row holds the bytes of the file, the state lines expected to differ from the base, and the
// messages expected back. Lines of the state that a row does not list must stay unchanged, so a
// row also proves the absence of side effects.
void TestFileIni::lettura_data()
{
    // The values of a row are streamed in the order in which the columns are added here.
    QTest::addColumn<QByteArray>("file");  // null = no file
    QTest::addColumn<QStringList>("attese");
    QTest::addColumn<QStringList>("messaggi");

    // These two rows differ in null against empty: QByteArray() is null and no file is written,
    // while QByteArray("") is empty but not null and creates a file of zero bytes. Both must leave
    // the same state and no message.
    QTest::newRow("nessun file") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("file vuoto") << QByteArray("") << QStringList() << QStringList();

    // A flag is switched on by its bare name, without "=". The last one works in reverse:
    // NonUsareNumeroFatturaUnivoco turns UsaNumeroFatturaUnivoco off, hence the expected 0.
    QTest::newRow("flag")
        << QByteArray("AbilitaFiltroContiPerSituazioneContabile\nFatturaDdtClientePerData\nPermettiFatturazioneDdtInEditFatture\n"
                      "IgnoraTimeoutStampaScontrino\nStampaIdemInDdt\nRaggruppaSingoloOrdineClienteInDdt\n"
                      "OrdinaRigheDocumentiInLettura\nNonCercareCodiceInRigheDocumenti\nNonStampareDataInSituazioneContabile\n"
                      "LiquidazioneIVAPerCassaCliente\nNonUsareNumeroFatturaUnivoco\n")
        << QStringList{"AbilitaFiltroContiPerSituazioneContabile=1", "FatturaDdtClientePerData=1",
                       "PermettiFatturazioneDdtInEditFatture=1", "IgnoraTimeoutStampaScontrino=1", "StampaIdemInDdt=1",
                       "RaggruppaSingoloOrdineClienteInDdt=1", "OrdinaRigheDocumentiInLettura=1",
                       "NonCercareCodiceInRigheDocumenti=1", "NonStampareDataInSituazioneContabile=1",
                       "LiquidazioneIVAPerCassaCliente=1", "UsaNumeroFatturaUnivoco=0"}
        << QStringList();

    // Near misses must have no effect and raise no message: a space before or after a flag,
    // different case, an extra letter, a space before "=", or "=1" after a flag. Unknown lines are
    // thus silently skipped, unlike a known key with a bad value.
    QTest::newRow("solo righe esatte")
        << QByteArray("FatturaDdtClientePerData \n fatturaddtclienteperdata\nStampaIdemInDdtX\nProgrammaStampaFatture =a.exe\n"
                      "programmastampafatture=b.exe\n; commento\n\nAbilitaFiltroContiPerSituazioneContabile=1\n")
        << QStringList() << QStringList();

    // The CR must not stay attached to the line, or the flags would no longer match exactly. Outer
    // spaces of a value are trimmed while the one inside the path is kept.
    QTest::newRow("CR LF")
        << QByteArray("AbilitaFiltroContiPerSituazioneContabile\r\nProgrammaStampaFatture=  C:\\Prog ram\\stampa.exe  \r\n"
                      "FamigliaArticoliNoScontrino=ALI\r\nStampaIdemInDdt\r\n")
        << QStringList{"AbilitaFiltroContiPerSituazioneContabile=1", "ProgrammaStampaFatture=C:\\Prog ram\\stampa.exe",
                       "FamigliaArticoliNoScontrino+ALI", "StampaIdemInDdt=1"}
        << QStringList();

    // A CR alone also ends a line; without this rule the whole file would be one unknown line and
    // nothing would be set.
    QTest::newRow("CR soli") << QByteArray("StampaIdemInDdt\rCausaleTrasportoDefault=Vendita\r")
                             << QStringList{"StampaIdemInDdt=1", "CausaleTrasportoDefault=Vendita"} << QStringList();

    // A repeated single key keeps its last value, due.exe here, whereas each repeated list key
    // adds an entry. Entries of CodiceDaNonStampareInDdt are trimmed, so " TRASP " is stored as
    // "TRASP".
    QTest::newRow("ultima vince, liste accodate")
        << QByteArray("ProgrammaStampaFatture=uno.exe\nRigaFissaStampaFattura=10,20,Prima riga\n"
                      "ProgrammaStampaFatture=due.exe\nRigaFissaStampaFattura=10,25,Seconda\nCodiceDaNonStampareInDdt= TRASP \n"
                      "CodiceDaNonStampareInDdt=IMB\nFamigliaArticoliNonScaricare=SERV\n")
        << QStringList{"ProgrammaStampaFatture=due.exe", "RigaFissaStampaFattura+10|20|Prima riga",
                       "RigaFissaStampaFattura+10|25|Seconda", "CodiceDaNonStampareInDdt+TRASP", "CodiceDaNonStampareInDdt+IMB",
                       "FamigliaArticoliNonScaricare+SERV"}
        << QStringList();

    // Every key gets a different number, so two keys stored in each other's field would show up as
    // a difference.
    QTest::newRow("tutti i programmi")
        << QByteArray("ProgrammaStampaDdt=1\nProgrammaStampaFatture=2\nProgrammaStampaFattureAccompagnatorie=3\n"
                      "ProgrammaStampaPreventivi=4\nProgrammaStampaOrdini=5\nProgrammaStampaOrdiniCliente=6\n"
                      "ProgrammaInserimentoVariazioneDdt=7\nProgrammaInserimentoVariazioneFatture=8\n"
                      "ProgrammaInserimentoVariazioneFattureAccompagnatorie=9\nProgrammaInserimentoVariazionePreventivi=10\n"
                      "ProgrammaInserimentoVariazioneClienti=11\nProgrammaInserimentoVariazioneFornitori=12\n"
                      "ProgrammaInserimentoVariazioneMagazzino=13\nProgrammaInserimentoVariazioneOrdiniCliente=14\n"
                      "ProgrammaEliminazioneDdt=15\nProgrammaCaricoMagazzino=16\nProgrammaScaricoMagazzino=17\n"
                      "ProgrammaModificaMovimentiMagazzino=18\nProgrammaFatturazioneAutomaticaDdt=19\n"
                      "ProgrammaDistintaBaseArticolo=20\nProgrammaDdtInFinestraPrincipale=21\n")
        << QStringList{"ProgrammaStampaDdt=1", "ProgrammaStampaFatture=2", "ProgrammaStampaFattureAccompagnatorie=3",
                       "ProgrammaStampaPreventivi=4", "ProgrammaStampaOrdini=5", "ProgrammaStampaOrdiniCliente=6",
                       "ProgrammaInserimentoVariazioneDdt=7", "ProgrammaInserimentoVariazioneFatture=8",
                       "ProgrammaInserimentoVariazioneFattureAccompagnatorie=9", "ProgrammaInserimentoVariazionePreventivi=10",
                       "ProgrammaInserimentoVariazioneClienti=11", "ProgrammaInserimentoVariazioneFornitori=12",
                       "ProgrammaInserimentoVariazioneMagazzino=13", "ProgrammaInserimentoVariazioneOrdiniCliente=14",
                       "ProgrammaEliminazioneDdt=15", "ProgrammaCaricoMagazzino=16", "ProgrammaScaricoMagazzino=17",
                       "ProgrammaModificaMovimentiMagazzino=18", "ProgrammaFatturazioneAutomaticaDdt=19",
                       "ProgrammaDistintaBaseArticolo=20", "ProgrammaDdtInFinestraPrincipale=21"}
        << QStringList();

    // The value is kept as text, so all eleven digits are compared; passed through N they would be
    // rounded to six.
    QTest::newRow("produttore") << QByteArray("CodiceFiscaleProduttore= 12345678903 \n")
                                << QStringList{"CodiceFiscaleProduttore=12345678903"} << QStringList();

    // Numbers in the file use a decimal comma, while the expected lines have a point because N
    // writes them: 12,5 is read as 12.5. Both substitute names for the d.d.t. are given, so no
    // message about them is due.
    QTest::newRow("testi e numeri")
        << QByteArray("TestoFinaleStampaPreventivi= finale.rtf\nMargineSinistroTestoFinaleStampaPreventivi=12,5\n"
                      "TestoFinaleStampaOrdiniFornitore=ordini.rtf\nMargineSinistroTestoFinaleStampaOrdiniFornitore= 7 \n"
                      "AspettoBeniDefault=Scatole\nMaxImportoScontrino=1000,5\nNomeSostitutivoDDTSingolare=Bolla\n"
                      "NomeSostitutivoDDTPlurale=Bolle\nLabelClientiRagioneSociale1=Cognome\nLabelClientiRagioneSociale2=Nome\n"
                      "LabelClientiIndirizzo1=Via\nLabelClientiIndirizzo2=Frazione\nLabelClientiPartitaIva=P. IVA\n"
                      "LabelClientiCodiceFiscale=C.F.\n")
        << QStringList{"TestoFinaleStampaPreventivi=finale.rtf", "MargineSinistroTestoFinaleStampaPreventivi=12.5",
                       "TestoFinaleStampaOrdiniFornitore=ordini.rtf", "MargineSinistroTestoFinaleStampaOrdiniFornitore=7",
                       "AspettoBeniDefault=Scatole", "MaxImportoScontrino=1000.5", "NomeSostitutivoDDTSingolare=Bolla",
                       "NomeSostitutivoDDTPlurale=Bolle", "LabelClientiRagioneSociale1=Cognome",
                       "LabelClientiRagioneSociale2=Nome", "LabelClientiIndirizzo1=Via", "LabelClientiIndirizzo2=Frazione",
                       "LabelClientiPartitaIva=P. IVA", "LabelClientiCodiceFiscale=C.F."}
        << QStringList();

    // Points group the thousands and the comma marks the decimals: 1.500,25 is 1500.25, not 1.5.
    // The result has exactly the six digits that N can show.
    QTest::newRow("migliaia col punto") << QByteArray("MaxImportoScontrino=1.500,25\n") << QStringList{"MaxImportoScontrino=1500.25"}
                                        << QStringList();

    // The second line still counts as an assignment: its value is trimmed to nothing and replaces
    // uno.exe, which brings the state back to that of no file.
    QTest::newRow("valore di soli spazi") << QByteArray("ProgrammaStampaDdt=uno.exe\nProgrammaStampaDdt=    \n")
                                          << QStringList() << QStringList();

    // Only the leading commas separate fields: two for the fixed line and four for the paid text,
    // so any later comma belongs to the text. Numbers and the font name are trimmed, but the final
    // text keeps its outer spaces, which is why " PAGATO, grazie" starts with one.
    QTest::newRow("riga fissa e testo pagato")
        << QByteArray("RigaFissaStampaFattura= 15 ,200,  Testo, con virgole  \n"
                      "TestoPagatoInFattura=20, 250,Arial ,12, PAGATO, grazie\n")
        << QStringList{"RigaFissaStampaFattura+15|200|  Testo, con virgole  ", "TestoPagatoInFattura=20|250|Arial|12| PAGATO, grazie"}
        << QStringList();

    // Texts, code and value are all present, so nothing is reported. The two texts become two
    // entries, trimmed.
    QTest::newRow("riga con percentuale completa")
        << QByteArray("RigaPercentualeImponibileTesto=Contributo\nRigaPercentualeImponibileTesto= Rivalsa INPS \n"
                      "RigaPercentualeImponibileCodIva=3\nRigaPercentualeImponibileValore=4,5\n")
        << QStringList{"RigaPercentualeImponibileTesto+Contributo", "RigaPercentualeImponibileTesto+Rivalsa INPS",
                       "RigaPercentualeImponibileCodIva=3", "RigaPercentualeImponibileValore=4.5"}
        << QStringList();

    // The code is missing, so the message is returned, yet the text and the value that were read
    // stay in force: the check warns without undoing anything.
    QTest::newRow("riga con percentuale incompleta")
        << QByteArray("RigaPercentualeImponibileTesto=Contributo\nRigaPercentualeImponibileValore=4\n")
        << QStringList{"RigaPercentualeImponibileTesto+Contributo", "RigaPercentualeImponibileValore=4"}
        << QStringList{percentualeIncompleta};

    // A code without any text is accepted in silence, so this combination must not be reported as
    // incomplete.
    QTest::newRow("codice iva senza testi") << QByteArray("RigaPercentualeImponibileCodIva=2\n")
                                            << QStringList{"RigaPercentualeImponibileCodIva=2"} << QStringList();

    // Either name without the other gives the same message, and here too the name that was given
    // remains set.
    QTest::newRow("solo singolare") << QByteArray("NomeSostitutivoDDTSingolare=Bolla\n")
                                    << QStringList{"NomeSostitutivoDDTSingolare=Bolla"} << QStringList{singolarePlurale};

    QTest::newRow("solo plurale") << QByteArray("NomeSostitutivoDDTPlurale=Bolle\n")
                                  << QStringList{"NomeSostitutivoDDTPlurale=Bolle"} << QStringList{singolarePlurale};

    QTest::newRow("righe non valide")
        << QByteArray("MaxImportoScontrino=abc\r\nRigaFissaStampaFattura=10;20;x\r\nTestoPagatoInFattura=1,2,Arial,dieci,Pagato\r\n"
                      "RigaPercentualeImponibileCodIva=40000\r\nMaxImportoScontrino=\r\nProgrammaStampaDdt=dopo.exe\r\n"
                      "NomeSostitutivoDDTSingolare=Bolla\r\n")
        << QStringList{"ProgrammaStampaDdt=dopo.exe", "NomeSostitutivoDDTSingolare=Bolla"}
        << QStringList{RigheIgnorate({"riga 1: \"MaxImportoScontrino=abc\" (valore numerico non corretto)",
                                      "riga 2: \"RigaFissaStampaFattura=10;20;x\" (mancano le virgole di separazione)",
                                      "riga 3: \"TestoPagatoInFattura=1,2,Arial,dieci,Pagato\" (valore numerico non corretto)",
                                      "riga 4: \"RigaPercentualeImponibileCodIva=40000\" (valore numerico non corretto)",
                                      "riga 5: \"MaxImportoScontrino=\" (valore numerico non corretto)"}),
                       singolarePlurale};

    {
        QStringList attese;
        for (int i = 1; i <= 50; ++i)
            attese << QStringLiteral("RigaFissaStampaFattura+1|2|r%1").arg(i);
        attese << "ProgrammaStampaDdt=dopo.exe";
        QTest::newRow("oltre 50 righe fisse")
            << Righe(QStringLiteral("RigaFissaStampaFattura=1,2,r"), 1, 51) + "ProgrammaStampaDdt=dopo.exe\r\n" << attese
            << QStringList{RigheIgnorate({"riga 51: \"RigaFissaStampaFattura=1,2,r51\" (superato il numero massimo di 50 "
                                          "righe per questa chiave)"})};
    }
    {
        QStringList attese;
        for (int i = 1; i <= 100; ++i)
            attese << QStringLiteral("FamigliaArticoliNoScontrino+F%1").arg(i);
        attese << "StampaIdemInDdt=1";
        QTest::newRow("oltre 100 famiglie")
            << Righe(QStringLiteral("FamigliaArticoliNoScontrino=F"), 1, 101) + "StampaIdemInDdt\r\n" << attese
            << QStringList{RigheIgnorate({"riga 101: \"FamigliaArticoliNoScontrino=F101\" (superato il numero massimo di 100 "
                                          "righe per questa chiave)"})};
    }

    {
        // Many bad lines: the first ten are listed, the rest only counted.
        QByteArray file;
        // Holds the quoted lines only, up to the tenth; the file itself gets all 1000.
        QStringList elencate;
        for (int i = 1; i <= 1000; ++i) {
            file += "MaxImportoScontrino=x\n";
            if (i <= 10)
                elencate << QStringLiteral("riga %1: \"MaxImportoScontrino=x\" (valore numerico non corretto)").arg(i);
        }
        // A valid line after the bad ones proves that the cap applies to the message and not to
        // the reading.
        file += "ProgrammaStampaDdt=dopo.exe\n";
        // 1000 bad lines less the 10 quoted leave 990 for the closing line.
        QTest::newRow("mille righe non valide")
            << file << QStringList{"ProgrammaStampaDdt=dopo.exe"} << QStringList{RigheIgnorate(elencate, 990)};
    }
    // A quoted line is cut at 80 characters and followed by three dots: "MaxImportoScontrino="
    // takes 20, which leaves 60 of the 5000 nines. The final x makes the value invalid in the
    // first place.
    QTest::newRow("riga lunga citata in parte")
        << QByteArray("MaxImportoScontrino=") + QByteArray(5000, '9') + "x\n" << QStringList()
        << QStringList{RigheIgnorate({QStringLiteral("riga 1: \"MaxImportoScontrino=") + QString(60, QLatin1Char('9'))
                                      + QStringLiteral("...\" (valore numerico non corretto)")})};
    // The limit is inclusive: a file of exactly DimensioneMassima bytes is read as usual.
    QTest::newRow("al limite: letto")
        << Riempito("ProgrammaStampaDdt=dopo.exe\n", modFileIni::DimensioneMassima) << QStringList{"ProgrammaStampaDdt=dopo.exe"}
        << QStringList();
    // One byte more and the whole file is refused, including the valid line at its start, so the
    // state stays that of no file. The size in the message is written out as 1048576 and must be
    // updated if DimensioneMassima changes.
    QTest::newRow("oltre il limite: non letto")
        << Riempito("ProgrammaStampaDdt=dopo.exe\n", modFileIni::DimensioneMassima + 1) << QStringList()
        << QStringList{QStringLiteral("Il file BrevixIni.txt è troppo grande e non è stato letto: la dimensione massima è di 1048576 byte.")};

    // The bytes e0 and 80, each followed by plain ASCII, are not valid UTF-8, so the text has to
    // be read as windows-1252. Byte 80 is the telling one: it is the euro sign there but a control
    // character in Latin-1.
    QTest::newRow("windows-1252") << QByteArray("CausaleTrasportoDefault=Conto visione \xe0 domicilio \x80\n")
                                  << QStringList{QStringLiteral("CausaleTrasportoDefault=Conto visione à domicilio €")}
                                  << QStringList();
    // Valid UTF-8 must be recognised as such; read as windows-1252, the two bytes of the accented
    // letter would come out as two characters. The literal depends on this source being compiled
    // as UTF-8.
    QTest::newRow("utf-8") << QByteArray("AspettoBeniDefault=Cartoni città\n")
                           << QStringList{QStringLiteral("AspettoBeniDefault=Cartoni città")} << QStringList();
}

// Runs one row: take the base, write the file if there is one, read it, then compare both the
// state and the messages.
void TestFileIni::lettura()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, attese);
    QFETCH(QStringList, messaggi);

    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    // This read without a file clears what the previous row left in the globals. Without it the
    // base could already contain the expected values and Differenze would miss them.
    modFileIni::LeggiFileIni(Contesto::Corrente());
    const QStringList base = Stato();

    // Tests for null and not for empty, so that the row with an empty file really creates one.
    if (!file.isNull()) {
        QFile f(QStringLiteral("BrevixIni.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        // Closing writes out the buffered bytes; LeggiFileIni opens the file separately and could
        // otherwise find it incomplete.
        f.close();
    }
    const QStringList avvisi = modFileIni::LeggiFileIni(Contesto::Corrente());
    QStringList differenze = Differenze(base);
    // Both sides are sorted, so rows may list their lines in any order. As a consequence the order
    // of list entries is not verified here. The messages are not sorted and must come in the right
    // order.
    differenze.sort();
    attese.sort();
    QCOMPARE(differenze, attese);
    QCOMPARE(avvisi, messaggi);
    // Messages are handed back to the caller; none may be shown by the reader itself.
    QVERIFY(amb.messaggi.mostrati.isEmpty());
}

// Checks that each read starts from the defaults instead of adding to the previous values.
void TestFileIni::azzerataAdOgniLettura()
{
    AmbienteTest amb;
    amb.EntraInDitta(QStringLiteral("Alfa"));
    modFileIni::LeggiFileIni(Contesto::Corrente());
    const QStringList base = Stato();

    QFile f(QStringLiteral("BrevixIni.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Six lines, each changing exactly one line of the state: a flag that turns off, one that
    // turns on, a list entry, an amount, a program and a code.
    f.write("NonUsareNumeroFatturaUnivoco\nAbilitaFiltroContiPerSituazioneContabile\nRigaFissaStampaFattura=1,1,x\n"
            "MaxImportoScontrino=5\nProgrammaStampaDdt=a.exe\nRigaPercentualeImponibileCodIva=1\n");
    f.close();
    modFileIni::LeggiFileIni(Contesto::Corrente());
    QCOMPARE(Differenze(base).size(), 6);

    // A second read of the same file gives the same values, not doubled lists.
    modFileIni::LeggiFileIni(Contesto::Corrente());
    // If the list were not emptied first, the fixed line would be there twice and the count would
    // be 7, because Differenze keeps repeated lines.
    QCOMPARE(Differenze(base).size(), 6);

    // With the file gone, the next read must restore the defaults and not leave the last values in
    // place.
    QVERIFY(f.remove());
    modFileIni::LeggiFileIni(Contesto::Corrente());
    // The whole states are compared instead of using Differenze, which would not notice a line
    // that had vanished.
    QCOMPARE(Stato(), base);
    // The base comes from LeggiFileIni too, so a wrong default would be equal on both sides. These
    // two checks pin actual values: the flag is on and the code is -1 when no file sets them.
    QCOMPARE(UsaNumeroFatturaUnivoco, true);
    QCOMPARE(int(ImpostazioniTesto.RigaPercentualeImponibileCodIva), -1);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileIni)
#include "tst_modFileIni.moc"
