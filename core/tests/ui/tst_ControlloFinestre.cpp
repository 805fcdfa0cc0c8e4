// One check over every window. Each row of Righe() opens a window on a small firm and checks,
// on a 1366x768 screen with the program's own font and the enlargement for wide screens on:
//   - it fits the screen, title bar included, and what it shows on opening is whole: no page of
//     it scrolls;
//   - a field has the focus (the one the row names, when it names one);
//   - an edit window has a default button, and Tab from the first field goes round the window
//     through every field and OK (a grid keeps Tab: the walk steps over it), from field to
//     field never going back up or to the left on the screen except to a column further right;
//   - each box the row lists shows its longest valid value whole in the window's font;
//   - control characters pasted into its single-line boxes are dropped, and into its notes
//     boxes too, line breaks apart.
// Every window registered by name must have a row: a window without one fails `ogniFinestra`.
//
// Adding a window: add a row to Righe() (keep them by subsystem), e.g.
//   {.finestra = "frmEditVettori", .caso = "modifica",           // the window checked, the row's tag
//    .apri = "frmBrVettori", .pila = {},                         // opened by name, after these pushes
//    .pulsante = "cmdVar",                                       // pressed (or menu item triggered) in it
//    .modifica = true, .fuoco = "txtDescr",                      // edit window; the field focused first
//    .valori = {{"txtCodice", "99999"}}},                        // box -> longest valid value
// `pulsante` is empty when `apri` is the window checked. Values come from the lengths and formats
// of the fields (schema and key filters): codes, amounts, percentages, dates, VAT numbers and tax
// codes. The firm holds one row of each register (Ditta below); `prepara` adds what a row needs.

#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "DatiProva.h"
#include "FinestreModali.h"
#include "Fixture.h"
#include "core/CodiciConto.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/frmSceltaAzienda.h"
#include "core/frmclsPrintDialog.h"
#include "core/Schema.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/CaratteriControllo.h"
#include "core/ui/clsPrintDialog.h"
#include "core/ui/Controlli.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"
#include "platform/Importo.h"
#include "platform/Recordset.h"
#include "platform/ui/Modale.h"
#include "warehouse/tests/ArchivioListeProva.h"

using modDatabase::Db;

namespace {

// Opens the program's windows on a screen of known size and checks their geometry, focus order,
// text widths and help topics. The rows are plain data: ApriRiga builds a new Ditta for a row,
// runs its preparation, pushes its parameters and opens the window, while a handler installed in
// Modale receives the dialogs, passes the wanted one to a callback and rejects it, so nothing
// waits for a user. Options, session data, parameter stack and modal handler are global: Ditta
// resets the first two, init() empties the stack, and whoever replaces the handler puts the old
// one back. The screen must be configured before QApplication exists, and the enlargement switched
// on before a window is measured.
constexpr int LarghezzaSchermo = 1366;
constexpr int AltezzaSchermo = 768;
// Added to the client height when a window is measured, so the tallest client area that passes is
// 768 - 32 = 736 pixels.
constexpr int BarraTitolo = 32;  // the window manager's title bar above the client area

// Longest valid values, in the widest characters the format allows.
const char* const CodiceFiscale = "WWWWWW99W99W999W";
// Eleven digits chosen for their width, not for a right check digit: Controlla sets the text and
// measures it, and saves nothing.
const char* const PartitaIva = "99999999999";
// A real calendar date, so that it is also a valid value. Controlla reads the text back after
// setting it, so a sample must survive the box's length limit and whatever the box does to its
// text.
const char* const Data = "28/08/2088";
const char* const CodiceConto = "999.999.999";
const char* const ImportoMassimo = "999.999.999.999,99";  // 15 characters typed, shown with separators

// One window in one state. The rows are aggregates, most of them filled by position up to
// `prepara`, the others by designated initialisers, which must follow the order of the members. A
// new field therefore belongs at the end, with a default: put in the middle, it would shift the
// values of the positional rows.
struct Riga {
    // Compared with the objectName of the dialogs that open, and with the names in
    // RegistroFinestre in `ogniFinestra`.
    const char* finestra;
    const char* caso;
    // Name given to RegistroFinestre::Apri; the same text is then matched against the objectName
    // of the dialog, to know where `pulsante` must be pressed. Empty in the rows that have
    // `mostra`.
    const char* apri;
    // Pushed on StackParametri in this order just before the window opens, so the list must match
    // what the window takes off the stack, in number, order and type.
    QVariantList pila;
    // Empty rather than null when there is nothing to press: the code tests the first character,
    // so the pointer must be valid. The same holds for `fuoco`.
    const char* pulsante = "";
    // Turns on the checks of the default button and of the Tab walk. The focus, size and text
    // checks run in either case.
    bool modifica = false;
    const char* fuoco = "";
    // Box name and text to show in it. The box must be visible when the window is checked, so one
    // that depends on an option needs that option set in `prepara` or in `imposta`.
    QList<QPair<const char*, QString>> valori;
    // Runs after the firm has been built and before the parameters are pushed. What it changes in
    // the options lasts until the next Ditta puts the defaults back.
    std::function<void()> prepara;
    std::function<void()> mostra;  // shows the window when no window opens it by name
    std::function<void(QDialog*)> imposta;  // choices made in the window before the checks
};

// The small firm every row starts from: one row of each register.
struct Ditta {
    // The first member, hence the last destroyed. Besides giving the firm its surroundings it
    // records the messages shown, which `tastiera` reads through ditta.amb.
    AmbienteTest amb;
    // The rows of Righe() cannot use these ids, since that list is built without a Ditta. They
    // write them as numbers, which follow the order of insertion below: 1 is ROSSI, 2 is BIANCHI
    // and 3 is VERDI. A register entry inserted before these would make the rows point to the
    // wrong one.
    qint64 cliente = 0;
    qint64 fornitore = 0;
    Ditta()
    {
        // The firm is entered before its database is opened, and the database must be open before
        // the first insertion further down.
        amb.EntraInDitta(QStringLiteral("Controllo"));
        modDatabase::ApriDatabase();
        // These are globals that the rows change, for instance NRegistriIVA = 5 or
        // GestireQuantitaImpegnata = true. Setting them again for every firm keeps a row from
        // depending on the ones run before it, so that a row run alone gives the same result as in
        // the whole list.
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.InserimentiMultipli = false;
        ImpostazioniTesto = ImpostazioniTestoT();
        ProgrammiEsterni = ProgrammiEsterniT();
        DatiSessione = DatiSessioneT();
        // The work years agree with the accounting and VAT years inserted below and with the 2024
        // dates of the documents added by the rows.
        DatiSessione.AnnoContabile = 2024;
        DatiSessione.AnnoIVA = 2024;
        // The articles that need a VAT code refer to this one by its number, with idTabIVA 22.
        datiprova::IVA(22, QStringLiteral("Iva 22%"), 22.0,
                       {{QStringLiteral("PercDetr"), 100}, {QStringLiteral("Esente"), QStringLiteral("N")},
                        {QStringLiteral("NonImponibile"), QStringLiteral("N")}, {QStringLiteral("EsclusoFuoriCampo"), QStringLiteral("N")},
                        {QStringLiteral("NonEsposta"), QStringLiteral("N")}, {QStringLiteral("IgnoraInElencoCliFor"), QStringLiteral("N")},
                        {QStringLiteral("ReverseCharge"), QStringLiteral("N")}});
        // Two instalments whose shares make up the whole: 64.01 + 35.99 = 100, at 30 and 60 days.
        // This is the row that the "modifica" case of frmEditCondPag opens.
        datiprova::Inserisci(QStringLiteral("CondPag"), {{QStringLiteral("Descrizione"), QStringLiteral("Rimessa diretta")},
                                                         {QStringLiteral("Percentuale1"), 64.01},
                                                         {QStringLiteral("Percentuale2"), 35.99},
                                                         {QStringLiteral("Giorni1"), 30},
                                                         {QStringLiteral("Giorni2"), 60}});
        // One account for each of the three levels, packed as code, Conto, SConto and SSConto. A
        // level that the code does not reach is -1: "001.001|1|1|-1" becomes idConto "001.001"
        // with Conto 1, SConto 1 and SSConto -1, an account of the second level.
        for (const char* r : {"001|1|-1|-1", "001.001|1|1|-1", "001.001.001|1|1|1"}) {
            const QStringList p = QString::fromLatin1(r).split(QLatin1Char('|'));
            Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Conto, SConto, SSConto, Descrizione, Tipo, ClienteFornitore, "
                                       "IgnoraInSituazioneContabile) VALUES (?, ?, ?, ?, ?, 'SP', 'A', 'N')"),
                        {p[0], p[1].toInt(), p[2].toInt(), p[3].toInt(), QStringLiteral("Conto ") + p[0]});
        }
        // The same calendar year goes into both tables, since frmBrEsercizi is opened on the first
        // with "C" and on the second with "I", and its "cmdVar" cases need a year to change.
        for (const char* tabella : {"EserciziContabili", "EserciziIVA"})
            datiprova::Inserisci(QLatin1String(tabella), {{QStringLiteral("Anno"), 2024},
                                                          {QStringLiteral("DataIni"), QStringLiteral("2024-01-01")},
                                                          {QStringLiteral("DataFin"), QStringLiteral("2024-12-31")}});
        // The first entry of the register, so it gets id 1, the IdClifor that the customer
        // documents of the rows carry. Its name is also the "ROSSI" that several rows push as a
        // parameter.
        cliente = datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                                    {{QStringLiteral("PartitaIVA"), QStringLiteral("01234567890")}});
        // A supplier with withholding data: the tallest window of the register.
        fornitore = datiprova::CliFor(QStringLiteral("BIANCHI"), QStringLiteral("F"),
                                      {{QStringLiteral("Ritenuta"), QStringLiteral("S")},
                                       {QStringLiteral("DNascita"), QStringLiteral("1970-05-01")},
                                       {QStringLiteral("LNascita"), QStringLiteral("Lodi")},
                                       {QStringLiteral("ResIndirizzo"), QStringLiteral("Via Roma 1")},
                                       {QStringLiteral("ResCitta"), QStringLiteral("Lodi")}});
        // Client and supplier at once (idCliFor 3): both account boxes show.
        datiprova::CliFor(QStringLiteral("VERDI"), QStringLiteral("E"));
    }
};

// An article with a component, a stock movement of the work date and a supplier link.
void Magazzino()
{
    // Both articles come before the bill of materials that ties them: each ART takes two COMP. ART
    // is also the code pushed by the rows that open a single article, and its one component is the
    // line that the "modifica" case of frmEditDistintaArticolo changes.
    datiprova::Articolo(QStringLiteral("ART"), {{QStringLiteral("Descrizione"), QStringLiteral("Articolo composto")}});
    datiprova::Articolo(QStringLiteral("COMP"), {{QStringLiteral("Descrizione"), QStringLiteral("Componente")}});
    datiprova::Inserisci(QStringLiteral("DistinteMagazzino"), {{QStringLiteral("CodPadre"), QStringLiteral("ART")},
                                                               {QStringLiteral("CodFiglio"), QStringLiteral("COMP")},
                                                               {QStringLiteral("quantita"), 2},
                                                               {QStringLiteral("Sequenza"), QStringLiteral("1")}});
    // Read from the clock, in the form yyyy-MM-dd, and used for both dates of the movement, unlike
    // the documents of the rows, which are dated 2024.
    const QString oggi = QDate::currentDate().toString(Qt::ISODate);
    datiprova::Inserisci(QStringLiteral("GiornaleMagazzino"), {{QStringLiteral("Codice"), QStringLiteral("ART")},
                                                               {QStringLiteral("quantita"), 3},
                                                               {QStringLiteral("DataMovimento"), oggi},
                                                               {QStringLiteral("DataRegistrazione"), oggi},
                                                               {QStringLiteral("idCausale"), 2},
                                                               {QStringLiteral("NDocumento"), QStringLiteral("1")}});
}

// Movim.mdb in the firm folder, its lists given by a fake: no Jet file with them can be made.
void ListeDiScarico()
{
    // Kept to the end of the process, never destroyed after the reader's own statics.
    static ListeProva* liste = nullptr;
    // Several tests and two rows come through here, so a fake from an earlier call may still
    // exist. It goes before the new one is made, so two are not alive together; on the first call
    // the pointer is null and the delete does nothing.
    delete liste;
    liste = new ListeProva;
    // The relative name puts the file in the current folder. Opening it for writing is enough to
    // create it, empty: the contents of the lists come from the fake. If it cannot be created,
    // QVERIFY marks the test as failed and leaves this function before any list is added.
    QFile movim(QStringLiteral("Movim.mdb"));
    QVERIFY(movim.open(QIODevice::WriteOnly));
    // List 1 has the widest date and description and no lines. List 2 has the two lines added
    // below, so both the chooser and the window that shows a list have something to measure.
    liste->Lista(1, QStringLiteral("2088-08-28 23:59:00"), QString(30, u'W'));
    liste->Lista(2, QStringLiteral("2024-05-02 09:15:00"), QStringLiteral("Banco"));
    liste->Riga(2, 1, QString(20, u'9'), QStringLiteral("-99999.99"));
    liste->Riga(2, 2, QStringLiteral("8001"), QStringLiteral("1"));
    // Its Barcode is the 8001 of the second line of list 2, which links that line to a description
    // of forty wide letters. The first line, twenty digits 9, matches no article made here.
    datiprova::Articolo(QStringLiteral("VITE"), {{QStringLiteral("Descrizione"), QString(40, u'W')}, {QStringLiteral("Barcode"), QStringLiteral("8001")}});
}

// The user windows need a user to show or to choose. The list is replaced and not added to, so
// calling this for row after row still leaves one user.
void UnUtente()
{
    UtenteProgramma u;
    u.Utente = QStringLiteral("MARIO");
    ElencoUtenti = {u};
}

// The list is built on the first call and kept for the whole process, so the references and the
// indexes handed out by the tests stay valid. The lambdas in it capture nothing and run later,
// once for every opening of their row, when a Ditta exists. Nothing that needs the database may
// therefore be computed while the list itself is being built.
const QList<Riga>& Righe()
{
    using P = QPair<const char*, QString>;
    const QString cf = QLatin1String(CodiceFiscale), piva = QLatin1String(PartitaIva), data = QLatin1String(Data),
                  conto = QLatin1String(CodiceConto), importo = QLatin1String(ImportoMassimo);
    // Sixteen wide letters, for article codes and barcodes. In the list that follows the committed
    // quantity has to stay the first entry: rows that open the article window without that option
    // take articolo.mid(1), which drops entry 0 whatever it is.
    const QString codice16 = QStringLiteral("WWWWWWWWWWWWWWWW");
    // The committed quantity first: it shows only with "Gestire quantita impegnata".
    const QList<P> articolo = {{"txtQImpegnata", QStringLiteral("999999")},
                               {"txtCodice", codice16},
                               {"txtDescr", QString(40, QLatin1Char('W'))},
                               {"txtUM", QStringLiteral("WW")},
                               {"txtFam", QStringLiteral("WWWWW")},
                               {"txtBarcode", codice16},
                               {"txtCollocazione", QStringLiteral("WWWWWW")},
                               {"txtPrezzo", QStringLiteral("9999999999,99")},
                               {"txtProvvigione", QStringLiteral("999,99")},
                               {"txtScMin", QStringLiteral("999999")},
                               {"txtQMinRiord", QStringLiteral("999999")},
                               {"txtQConf", QStringLiteral("999999")},
                               {"txtVisRicar1", QStringLiteral("999")},
                               {"txtPrVend1", QStringLiteral("9999999999,99")}};
    // Common to the cases of frmEditCliFor. The account boxes are not here because they depend on
    // the kind of entry: the rows add txtContoCliente, txtContoFornitore or both, as a hidden box
    // would fail the check.
    const QList<P> cliFor = {{"txtPIva", piva},       {"txtCodFisc", cf},     {"txtCAP", QStringLiteral("99999")},
                             {"txtProv", "WW"},       {"txtABI", "99999"},    {"txtCAB", "99999"},
                             {"txtScontoAbituale", "99,99"}, {"txtSpeseBanca", importo}, {"txtSpeseTrasporto", importo}};
    // Used just by the supplier case with withholding, whose window opens on BIANCHI, the entry
    // that Ditta creates with Ritenuta "S" and the birth and residence data.
    const QList<P> ritenuta = {{"txtDNascita", data}, {"txtPNascita", "WW"}, {"txtResProvincia", "WW"}};
    // Four times 100,00 would not be a valid condition of payment taken together. Each box is
    // measured by itself and nothing is saved, so every one gets the longest value that it could
    // hold alone.
    const QList<P> condPag = {{"txtPerc1", "100,00"},  {"txtPerc2", "100,00"},  {"txtPerc3", "100,00"},  {"txtPerc4", "100,00"},
                              {"txtGiorni1", "99999"}, {"txtGiorni2", "99999"}, {"txtGiorni3", "99999"}, {"txtGiorni4", "99999"}};
    // 2147483647 is the largest signed 32-bit number, ten digits.
    const QList<P> codIva = {{"txtCodice", "2147483647"}, {"txtAliquota", "99,99"}, {"txtPercDetr", "100"}};
    const QList<P> esercizio = {{"txtAnno", "999999999"}, {"txtDataIni", data}, {"txtDataFin", data}};
    // By position a row reads: window, case, window opened by name, parameters, button, edit
    // window, focus, values, preparation. {"frmEditEsercizi", "aggiunta", "frmBrEsercizi", {"C"},
    // "cmdIns", true, "txtAnno", esercizio} pushes "C", opens frmBrEsercizi, presses cmdIns there
    // and checks the frmEditEsercizi that appears, with the focus expected on txtAnno. The window
    // and the case together make the tag of the test, so the pair should be unique.
    static const QList<Riga> righe = {
        // core
        {"frmBrEsercizi", "contabili", "frmBrEsercizi", {"C"}},
        {"frmBrEsercizi", "iva", "frmBrEsercizi", {"I"}},
        {"frmEditEsercizi", "aggiunta", "frmBrEsercizi", {"C"}, "cmdIns", true, "txtAnno", esercizio},
        {"frmEditEsercizi", "modifica iva", "frmBrEsercizi", {"I"}, "cmdVar", true, "txtAnno", esercizio},
        {"frmSceltaEsercizio", "", "frmSceltaEsercizio", {}, "", true, "", {{"txtData", data}}},
        {"frmUtentiBrowse", "", "frmUtentiBrowse", {}, "", false, "lbUtenti", {}, UnUtente},
        {"frmUtentiEdit", "", "frmUtentiBrowse", {}, "cmdModifica", true, "txtUsername", {}, UnUtente},
        {"frmChiediUtente", "", "frmChiediUtente", {}, "", true, "", {}, UnUtente},
        {"frmVersioniDLL", "", "frmVersioniDLL", {}},
        {"frmDistintaVendite", "", "frmDistintaVendite", {}, "", true, "txtLCodice",
         {{"txtLCodice", "9999"}, {"txtLDescr", "9999"}, {"txtLQta", "9999"}, {"txtLPrezzo", "9999"}, {"txtLImporto", "9999"},
          {"txtMargSup", "9999"}, {"txtMargSin", "9999"}}},
        {"frmImpostazioniSeriale", "", "frmImpostazioniSeriale", {"28800,N,8,1.5"}, "", false, "", {}},
        // masterdata
        {"frmBrCliFor", "clienti", "frmBrCliFor", {"C"}},
        {"frmBrCliFor", "fornitori", "frmBrCliFor", {"F"}},
        {"frmEditCliFor", "aggiunta clienti", "frmBrCliFor", {"C"}, "cmdIns", true, "txtNomeAbit",
         cliFor + QList<P>{{"txtContoCliente", conto}}},
        {"frmEditCliFor", "modifica clienti", "frmBrCliFor", {"C"}, "cmdVar", true, "txtNomeAbit",
         cliFor + QList<P>{{"txtContoCliente", conto}}},
        {"frmEditCliFor", "modifica fornitori con ritenuta", "frmBrCliFor", {"F"}, "cmdVar", true, "txtNomeAbit",
         cliFor + ritenuta + QList<P>{{"txtContoFornitore", conto}}},
        {"frmEditCliFor", "aggiunta per altra finestra", "frmEditCliFor", {"C", 4}, "", true, "txtNomeAbit", cliFor,
         [] { ImpostazioniTesto.LiquidazioneIVAPerCassaCliente = true; }},
        {"frmEditCliFor", "modifica cliente e fornitore", "frmEditCliFor", {3, "C", 5}, "", true, "txtNomeAbit",
         cliFor + QList<P>{{"txtContoCliente", conto}, {"txtContoFornitore", conto}}},
        {"frmIndirizzoSedeLegale", "", "frmEditCliFor", {"C", 4}, "cmdSedeLegale", true, "txtRagSoc1",
         {{"txtCAP", "99999"}, {"txtProv", "WW"}, {"txtCitta", QStringLiteral("Reggio nell'Emilia")}}},
        {"frmRicercaCliFor", "", "frmBrCliFor", {"C"}, "mnuRicercaAvanzata", true, "txtNomeAbituale",
         {{"txtPartitaIVA", piva}, {"txtCodiceFiscale", cf}, {"txtCAP", "99999"}, {"txtProvincia", "WW"}}},
        {"frmScCliFor", "", "frmScCliFor", {}, "", true, "", {}},
        {"frmEleCliFor", "elenco clienti", "frmBrCliFor", {"C"}, "mnuElencoCompleto", true, "txtNomeIni", {}},
        {"frmEleCliFor", "rubrica fornitori", "frmBrCliFor", {"F"}, "mnuRubrica", true, "txtNomeIni", {}},
        {"frmStampaEtichette", "", "frmBrCliFor", {"C"}, "mnuStampaEtichette", true, "", {},
         [] {
             // Written in the current folder by the preparation, hence before the browse opens and
             // the menu item is triggered.
             QFile f(QStringLiteral("BrevixFoglioEtichette.txt"));
             if (f.open(QIODevice::WriteOnly))
                 f.write("Courier New\n10\nN\nmm\n65\n35\n0\n0\n8\n3\n0\n0\n");  // fits the recorded paper whole
         }},
        {"frmStampaEtichetteIndirizzi", "", "frmStampaEtichetteIndirizzi", {"ROSSI"}, "", true, "txtRiga",
         {{"txtRiga", "99"}, {"txtColonna", "99"}}},
        {"frmStampaVideoStampante", "", "frmBrPianoConti", {}, "mnuStampa", true, "", {}},
        {"frmEleTabelle", "condizioni di pagamento", "frmBrCondPag", {}, "mnuStampa", true, "", {}},
        {"frmEleTabelle", "vettori", "frmEleTabelle", {"V"}, "", true, "", {}},
        {"frmBrCodIVA", "", "frmBrCodIVA", {}},
        {"frmEditCodIva", "aggiunta", "frmBrCodIVA", {}, "cmdIns", true, "txtCodice", codIva},
        {"frmEditCodIva", "modifica", "frmBrCodIVA", {}, "cmdVar", true, "txtDescr", codIva},
        {"frmEditCodIva", "aggiunta per altra finestra", "frmEditCodIva", {4}, "", true, "txtCodice", codIva},
        {"frmModificaCodiceIva", "", "frmModificaCodiceIva", {}, "", true, "cmbIvaVecchio", {}},
        {"frmBrCondPag", "", "frmBrCondPag", {}},
        {"frmEditCondPag", "aggiunta", "frmBrCondPag", {}, "cmdIns", true, "txtDescr", condPag},
        {"frmEditCondPag", "modifica", "frmBrCondPag", {}, "cmdVar", true, "txtDescr", condPag},
        {"frmBrPianoConti", "", "frmBrPianoConti", {}},
        {"frmEditPianoConti", "aggiunta", "frmBrPianoConti", {}, "cmdIns", true, "txtCodice", {{"txtCodice", conto}}},
        {"frmEditPianoConti", "modifica", "frmBrPianoConti", {}, "cmdVar", true, "txtCodice", {{"txtCodice", conto}}},
        {"frmEditPianoConti", "aggiunta per altra finestra", "frmEditPianoConti", {4}, "", true, "txtCodice",
         {{"txtCodice", conto}}},
        // accounting
        {"frmContabilita", "", "frmContabilita", {}},
        {"frmAbout", "", "frmAbout", {}},
        {"frmSollecitaBackup", "", "frmSollecitaBackup", {}},
        {"frmCopie", "esecuzione", "frmCopie", {"C"}},
        {"frmCopie", "ripristino", "frmCopie", {"R"}},
        {"frmCopie", "verifica", "frmCopie", {"V"}},
        {"frmManutenzione", "", "frmManutenzione", {}, "", true, "txtDMovMag", {{"txtDMovMag", data}}},
        {"frmConvertiEuro", "", "frmConvertiEuro", {}},
        {"frmDatiDitta", "", "frmDatiDitta", {}, "", true, "txtRagSoc1",
         {{"txtPIva", piva}, {"txtCAP", "99999"}, {"txtProv", "WW"}, {"txtProRata", "999999,99"}, {"txtNRegistriIVA", "5"},
          {"txtContoSpeseBancarie", conto}, {"txtContoSpeseTrasporto", conto}}},
        {"frmDatiReverseCharge", "", "frmDatiDitta", {}, "cmdImpostazioni", true, "txtRCRegIVA",
         {{"txtRCidConto", conto}, {"txtRCidContoCliente", conto}, {"txtRCidContoIvaVendite", conto}}},
        {"frmPersonalizzazione", "", "frmPersonalizzazione", {}, "", true, "chkEleVideo", {}},
        {"frmPersonalizzaDocGen", "", "frmPersonalizzaDocGen", {}, "", true, "",
         {{"txtMargSupDocGen1", "32767"}, {"txtMargSinDocGen1", "32767"}, {"txtNCopieStampaDocGen1", "32767"}}},
        {"frmNoteDocumento", "", "frmNoteDocumento", {"F_"}, "", true, "chkStampaRighe", {{"txtMargSup", "32767"}, {"txtMargSin", "32767"}}},
        {"frmPersStDocumenti", "fatture", "frmPersStDocumenti", {"F_"}, "", true, "grdTestata",
         {{"txtIniRighe", "999"}, {"txtFineRighe", "999"}, {"txtDPIModulo", "2400"}, {"txtMargSup", "999"}},
         [] { modDatabase::Db().Esegui(QStringLiteral("UPDATE KZER00 SET StampaBitmapTracciatoFattura = 1")); }},
        {"frmPersStDocumenti", "preventivi", "frmPersStDocumenti", {"P_"}, "", true, "grdTestata", {}},
        {"frmDatiUtente", "testo", "frmDatiUtente", {}, "", true, "optStampaTesto", {}, [] { OpzioniProgramma.TipoIntestazioneDocumenti = 1; }},
        {"frmDatiUtente", "immagine", "frmDatiUtente", {}, "", true, "optStampaImmagine",
         {{"txtLargImg", "99999"}, {"txtAltImg", "99999"}, {"txtDPIImg", "99999"}}, [] { OpzioniProgramma.TipoIntestazioneDocumenti = 2; }},
        {"frmImpostaStampante", "", "frmImpostaStampante", {}, "", true, "", {}},
        {"frmSelezionaFont", "", "frmSelezionaFont", {}, "", true, "", {}},
        {"frmChiediNumeroAnno", "", "frmChiediNumeroAnno", {"F_", false}, "", true, "txtNumero",
         {{"txtNumero", "9999999999"}, {"txtAnno", "9999"}}},
        {"frmStampaFatture", "fatture", "frmStampaFatture", {"F_"}, "", true, "txtNumeroIni",
         {{"txtNumeroIni", "99999"}, {"txtAnnoIni", "2050"}, {"txtNumeroFin", "99999"}, {"txtAnnoFin", "2050"}, {"txtNCopie", "9"}}},
        {"frmFatturaBolle", "d.d.t.", "frmFatturaBolle", {false, 1, "ROSSI", "E", "B_"}, "", true, "",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtDestinazione", QString(30, QLatin1Char('W'))}}},
        {"frmFatturaBolle", "preventivi", "frmFatturaBolle", {false, 1, "ROSSI", "E", "P_"}, "", true, "", {{"txtDataIni", data}}},
        {"frmFatturaBolle", "documenti generici", "frmFatturaBolle", {false, 1, "ROSSI", "E", "D1"}, "", true, "", {{"txtDataIni", data}}},
        {"frmFatturaBolle", "ordini", "frmFatturaBolle", {false, 1, "ROSSI", "E", "OC"}, "", true, "", {{"txtDataIni", data}}},
        {"frmBollaDaOrdini", "", "frmBollaDaOrdini", {false, 1, "ROSSI", "E"}, "", true, "", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmCaricaOrdine", "", "frmCaricaOrdine", {}, "", true, "txtNumero",
         {{"txtNumero", "9999999999"}, {"txtAnno", "9999"}, {"txtNDoc", "WWWWWWWWWW"}, {"txtDataDoc", data}, {"txtDataMov", data}}},
        {"frmScaricaDocumento", "", "frmScaricaDocumento", {1, "D1"}, "", true, "txtNDoc",
         {{"txtNDoc", "WWWWWWWWWW"}, {"txtDataDoc", data}, {"txtDataMov", data}}},
        {"frmVenditaDettaglio", "", "frmVenditaDettaglio", {}, "", false, "txtCodice", {}},
        {"frmChiediContante", "", "frmChiediContante", {QVariant::fromValue(Importo::DaUnita(99999999))}, "", true, "txtContanti",
         {{"txtContanti", "99.999.999,99"}, {"txtSconto", "99.999.999,99"}}},
        {"frmRigheDocumenti", "d.d.t.", "frmRigheDocumenti", {0, false, "B_", "E", false}, "", true, "TDBGrid1", {}},
        {"frmRigheDocumenti", "fattura accompagnatoria", "frmRigheDocumenti", {0, false, "FA", "E", false}, "", true, "TDBGrid1", {}},
        {"frmRigheDocumenti", "ordine cliente", "frmRigheDocumenti", {0, false, "OC", "E", false}, "", true, "TDBGrid1", {}},
        {"frmRigheDocumenti", "ordine fornitore", "frmRigheDocumenti", {0, false, "OF", "E", false}, "", true, "TDBGrid1", {}},
        {"frmRigheDocumenti", "documento generico", "frmRigheDocumenti", {0, false, "D1", "E", false}, "", true, "TDBGrid1", {}},
        {"frmRigheDocumenti", "preventivo", "frmRigheDocumenti", {0, false, "P_", "E", false}, "", true, "TDBGrid1", {}},
        {"frmRigheDocumenti", "fattura a prezzi totali con CONAI", "frmRigheDocumenti", {true, 0, true, "F_", "E", true}, "", true,
         "TDBGrid1", {}, [] {
             // Both options are set after Ditta has put the defaults back, so they hold for this
             // row alone.
             OpzioniProgramma.Fatturazione.ControllaDicituraCONAI = true;
             OpzioniProgramma.MostraTotaleRigheDocumento = true;
         }},
        // masterdata: small tables and agents
        {"frmBrAgenti", "", "frmBrAgenti", {}},
        {"frmBrBancApp", "", "frmBrBancApp", {}},
        {"frmBrCDC", "", "frmBrCDC", {}},
        {"frmBrCausTrasp", "", "frmBrCausTrasp", {}},
        {"frmBrTabelle", "produttori", "frmBrTabelle", {"P"}},
        {"frmBrTabelle", "aspetto beni", "frmBrTabelle", {"A"}},
        {"frmBrVettori", "", "frmBrVettori", {}},
        {"frmEditVettori", "aggiunta", "frmBrVettori", {}, "cmdIns", true, "txtDescr",
         {{"txtDescr", QStringLiteral("Trasporti Rapidi S.p.A.")}, {"txtDescr2", QString(30, u'W')}, {"txtPIva", piva}}},
        {"frmEditBancApp", "aggiunta", "frmBrBancApp", {}, "cmdIns", true, "txtDescr", {{"txtABI", "99999"}, {"txtCAB", "99999"}}},
        {"frmEditCDC", "aggiunta", "frmBrCDC", {}, "cmdIns", true, "txtCodice", {}},
        {"frmEditCausTrasp", "aggiunta", "frmBrCausTrasp", {}, "cmdIns", true, "txtDescr", {}},
        {"frmEditTabelle", "produttori", "frmBrTabelle", {"P"}, "cmdIns", true, "txtDescr", {{"txtDescr", QString(25, u'W')}}},
        {"frmEditTabelle", "aspetto beni", "frmBrTabelle", {"A"}, "cmdIns", true, "txtDescr", {{"txtDescr", QString(25, u'W')}}},
        {"frmEditAgenti", "aggiunta", "frmBrAgenti", {}, "cmdIns", true, "txtCliente", {{"txtProvvFissa", "999,99"}}},
        // fiscal
        {"frmUtilizziIVAF24", "", "frmUtilizziIVAF24", {QDate(2024, 1, 1), QDate(2024, 12, 31), 2024}, "", false, "", {}},
        {"frmStampaRegistriIVA", "", "frmStampaRegistriIVA", {}, "", true, "", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmStampaRegistriIVA", "più registri", "frmStampaRegistriIVA", {}, "", true, "",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtNRegistroIVA", "5"}}, [] { OpzioniProgramma.NRegistriIVA = 5; }},
        {"frmStampaLiquidazioneIVA", "", "frmStampaLiquidazioneIVA", {}, "", true, "",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtDebitoPrec", importo}, {"txtCreditoPrec", importo},
          {"txtArrotondamento", QStringLiteral("-") + importo}, {"txtImportoMinimoVersamento", importo}, {"txtVP16", importo},
          {"txtVP13", importo}, {"txtAcconto", importo}}},
        {"frmStampaLiquidazioneIVA", "trimestrale con prorata", "frmStampaLiquidazioneIVA", {}, "", true, "",
         {{"txtInteressiTrim", QStringLiteral("99,99")}, {"txtProRata", QStringLiteral("999,99")}, {"txtNRegistroIVAProrata", "5"}},
         [] {
             // The boxes listed in this row are not in the plain case above: the firm is first
             // made quarterly, with a prorata of 10 on register 2 out of 5. The UPDATE has no
             // WHERE, so it covers whatever rows DatiAzienda holds, and it needs the database that
             // Ditta has already opened.
             OpzioniProgramma.NRegistriIVA = 5;
             Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET IVATrimestraleMensile = 'T', IVAProRata = 10, NRegistroIVAProRata = 2"));
         }},
        {"frmPagamentiIncassi", "", "frmPagamentiIncassi", {}, "", true, "txtCliente",
         {{"txtTotale", QStringLiteral("9.999.999.999,99")}}},
        {"frmEleRiBa", "", "frmEleRiBa", {}, "", true, "optDataFattura", {}},
        // The presenter's data shown below the output, alone and with the receipts' list.
        {.finestra = "frmEleRiBa", .caso = "dischetto", .apri = "frmEleRiBa", .modifica = true, .fuoco = "optDataFattura",
         .imposta = [](QDialog* d) {
             // The choice enlarges the window, which is what this case measures. The focus is put
             // on the first field as the last step, because Controlla looks at it after these
             // choices and the Tab walk starts from there. Both names must exist in the window, as
             // the pointers are used directly.
             d->findChild<QRadioButton*>(QStringLiteral("optDischetto"))->click();
             d->findChild<QWidget*>(QStringLiteral("optDataFattura"))->setFocus();
         }},
        {.finestra = "frmEleRiBa", .caso = "dischetto e scelta delle ricevute", .apri = "frmEleRiBa", .modifica = true,
         .fuoco = "optDataFattura", .imposta = [](QDialog* d) {
             // The same choice as in the case above plus the list of receipts, so that both
             // optional parts are on view together and the window is at its largest of the three
             // cases.
             d->findChild<QRadioButton*>(QStringLiteral("optDischetto"))->click();
             d->findChild<QCheckBox*>(QStringLiteral("chkScegliScadenze"))->click();
             d->findChild<QWidget*>(QStringLiteral("optDataFattura"))->setFocus();
         }},
        {"frmStampaRiBa", "", "frmStampaRiBa", {"F_", 1}, "", true, "lbScadenze",
         {{"txtImporto", QStringLiteral("9.999.999,99")}, {"txtScadenza", data}}},
        {"frmStampaScadenzeCliFor", "", "frmStampaScadenzeCliFor", {}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtAgente", QString(25, u'W')}}},
        {"frmStampaEstrattoCliFor", "", "frmStampaEstrattoCliFor", {}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtNomeIni", QString(25, u'W')}, {"txtNomeFin", QString(25, u'W')}}},
        {"frmStampaSchedeCliFor", "", "frmStampaSchedeCliFor", {}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtNomeIni", QString(25, u'W')}, {"txtTipo", QString(10, u'W')}}},
        {"frmStampaSitContCliFor", "", "frmStampaSitContCliFor", {}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtNomeFin", QString(25, u'W')}}},
        {"frmEleContabCliFor", "", "frmEleContabCliFor", {}, "", true, "optClienti", {{"txtAnno", QStringLiteral("9999")}}},
        {"frmCalcolaProvvigioniAgenti", "fatture emesse", "frmCalcolaProvvigioniAgenti", {"F"}, "", true, "txtAgente",
         {{"txtAgente", QString(25, u'W')}, {"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmCalcolaProvvigioniAgenti", "fatture incassate", "frmCalcolaProvvigioniAgenti", {"I"}, "", true, "txtAgente",
         {{"txtAgente", QString(25, u'W')}, {"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmComunicazioneOperazioniIVA", "", "frmComunicazioneOperazioniIVA", {}, "", true, "txtPartitaIva",
         {{"txtPartitaIva", QStringLiteral("99999999999")}, {"txtCodiceFiscale", QString(16, u'W')},
          {"txtDenominazione", QStringLiteral("IMMOBILIARE E COSTRUZIONI GENERALI DEL NORD ITALIA SRL")},
          {"txtComuneSedeLegale", QStringLiteral("SAN GIOVANNI IN PERSICETO")}, {"txtProvSedeLegale", "WW"},
          {"txtCodFiscIntermediario", QString(16, u'W')}, {"txtNCAFIntermediario", "99999"}, {"txtDataImpegno", data},
          {"txtCodiceAttivita", QString(6, u'W')}, {"txtTelefono", QString(12, u'9')}, {"txtFax", QString(12, u'9')},
          {"txtEMail", QStringLiteral("AMMINISTRAZIONE.CONTABILITA@IMMOBILIARENORD.IT")}, {"txtAnno", "9999"}}},
        {"frmStampaCertRitAcconto", "", "frmStampaCertRitAcconto", {}, "", true, "txtAnno",
         {{"txtAnno", "9999"}, {"txtFornitore", QString(25, u'W')}, {"txtContoRDA", QStringLiteral("999.999.999")},
          {"txtDataStampa", data}, {"txtLuogoStampa", QString(25, u'W')}}},
        // warehouse: the article window and the copy of an article
        {"frmEditMagazz", "aggiunta per altra finestra", "frmEditMagazz", {4}, "", true, "txtCodice", articolo.mid(1)},
        {"frmEditMagazz", "modifica per altra finestra", "frmEditMagazz", {"A1", 5}, "", true, "txtCodice", articolo,
         [] {
             // The option comes first because the value list here is the full `articolo`, with the
             // committed quantity. The article must exist too: its code "A1" is the first
             // parameter pushed, and its VAT code 22 is the one created by Ditta.
             OpzioniProgramma.GestireQuantitaImpegnata = true;
             datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("Articolo")},
                                                        {QStringLiteral("idTabIVA"), 22}});
             // Supplier 2 is BIANCHI. The link, marked as the preferred one, gives the article
             // window a supplier to show.
             datiprova::Inserisci(QStringLiteral("LinkMagazzinoFornitori"), {{QStringLiteral("CodiceArticolo"), QStringLiteral("A1")},
                                                                             {QStringLiteral("IdClifor"), 2},
                                                                             {QStringLiteral("Preferenziale"), QStringLiteral("S")}});
         }},
        {"frmCopiaArticoliMagazzino", "", "frmCopiaArticoliMagazzino", {"A1"}, "", true, "txtCodVecchio",
         {{"txtCodVecchio", codice16}, {"txtCodNuovo", codice16}}},
        // warehouse: browse, advanced search, article chooser
        {"frmBrMagazz", "", "frmBrMagazz", {}, "", false, "", {},
         [] { datiprova::Articolo(QStringLiteral("WWWWWWWWWWWWWWWW"), {{QStringLiteral("Descrizione"), QString(40, QLatin1Char('W'))}}); }},
        {"frmRicercaMagazzino", "", "frmBrMagazz", {}, "mnuRicercaAvanzata", true, "txtCodice",
         {{"txtCodice", QString(16, QLatin1Char('W'))}, {"txtBarcode", QString(16, QLatin1Char('W'))}, {"txtFam", "WWWWW"},
          {"txtUM", "WW"}, {"txtDescr", QString(40, QLatin1Char('W'))}, {"txtCollocazione", "WWWWWW"},
          {"txtNote", QString(30, QLatin1Char('W'))}}},
        {"frmScArt", "", "frmScArt", {2}, "", true, "", {}},
        // warehouse: stock movements and bills of materials
        {"frmCarScar", "carico", "frmCarScar", {"C", "ART"}, "", true, "txtCliFor",
         {{"txtSc1", "99,9"}, {"txtSc2", "99,9"}, {"txtSc3", "99,9"}, {"txtNDoc", "WWWWWWWWWW"}}, Magazzino},
        {"frmCarScar", "scarico", "frmCarScar", {"S", "ART"}, "", true, "txtCliFor", {}, Magazzino},
        {"frmBrMovMag", "", "frmBrMovMag", {}, "", false, "DBGrid1", {}, Magazzino},
        {"frmEditMovMag", "", "frmBrMovMag", {}, "cmdVar", true, "txtQMov", {{"txtNDoc", "WWWWWWWWWW"}}, Magazzino},
        {"frmBrDistintaArticolo", "", "frmBrDistintaArticolo", {"ART"}, "", false, "DBGrid1", {}, Magazzino},
        {"frmEditDistintaArticolo", "aggiunta", "frmBrDistintaArticolo", {"ART"}, "cmdIns", true, "txtCodice",
         {{"txtCodice", QString(25, u'W')}, {"txtSequenza", "WWWWW"}}, Magazzino},
        {"frmEditDistintaArticolo", "modifica", "frmBrDistintaArticolo", {"ART"}, "cmdVar", true, "txtQuantita",
         {{"txtSequenza", "WWWWW"}}, Magazzino},
        {"frmCopiaDistinta", "", "frmCopiaDistinta", {"ART"}, "", true, "txtCodice", {{"txtCodice", QString(16, u'W')}}, Magazzino},
        {"frmEleDistinte", "valorizzata", "frmEleDistinte", {"ART", "V"}, "", true, "", {}, Magazzino},
        {"frmEleDistinte", "materiali", "frmEleDistinte", {"ART", "N"}, "", true, "txtQProd", {}, Magazzino},
        {"frmLeggiMetel", "", "frmBrMagazz", {}, "mnuImportaMetel", true, "txtFilnam", {}, Magazzino},
        {"frmScegliListaScarico", "", "frmScegliListaScarico", {}, "", true, "DBGrid1", {}, ListeDiScarico},
        {"frmVisualizzaListaScarico", "", "frmScegliListaScarico", {}, "cmdVisualizza", true, "DBGrid1", {}, ListeDiScarico},
        {"frmEleFamiglie", "", "frmBrMagazz", {}, "mnuElencoFamiglie", true, "", {}, Magazzino},
        {"frmEleGMag", "", "frmBrMagazz", {}, "mnuElencoMovimenti", true, "",
         {{"txtCodIni", QString(16, u'W')}, {"txtFamiglia", "WWWWW"}, {"txtCliente", QString(25, u'W')}}, Magazzino},
        {"frmEleMag", "E", "frmEleMag", {"E"}, "", true, "txtCodIni",
         {{"txtCodIni", QString(16, u'W')}, {"txtFamFin", "WWWWW"}, {"txtDescrIni", QString(16, u'W')}}, Magazzino},
        {"frmEleMag", "P", "frmEleMag", {"P"}, "", true, "txtCodIni",
         {{"txtCodIni", QString(16, u'W')}, {"txtFamFin", "WWWWW"}, {"txtDescrIni", QString(16, u'W')}}, Magazzino},
        {"frmEleMag", "I", "frmEleMag", {"I"}, "", true, "txtCodIni",
         {{"txtCodIni", QString(16, u'W')}, {"txtFamFin", "WWWWW"}, {"txtDescrIni", QString(16, u'W')}}, Magazzino},
        // Valued at the average cost: its period shown too.
        {.finestra = "frmEleMag", .caso = "I costo medio", .apri = "frmEleMag", .pila = {"I"}, .modifica = true, .fuoco = "txtCodIni",
         .prepara = Magazzino, .imposta = [](QDialog* d) {
             // setChecked gives the wanted state whatever the window opened with, where a click on
             // the check box would turn it over. The focus then goes back to the field named in
             // `fuoco`, since Controlla compares it after these choices.
             d->findChild<QCheckBox*>(QStringLiteral("chkValor"))->setChecked(true);
             d->findChild<QRadioButton*>(QStringLiteral("optCostoMedio"))->setChecked(true);
             d->findChild<QWidget*>(QStringLiteral("txtCodIni"))->setFocus();
         }},
        {"frmEleMag", "L", "frmEleMag", {"L"}, "", true, "txtCodIni",
         {{"txtCodIni", QString(16, u'W')}, {"txtFamFin", "WWWWW"}, {"txtDescrIni", QString(16, u'W')}}, Magazzino},
        {"frmEleMag", "S", "frmEleMag", {"S"}, "", true, "txtCodIni",
         {{"txtCodIni", QString(16, u'W')}, {"txtFamFin", "WWWWW"}, {"txtDescrIni", QString(16, u'W')}}, Magazzino},
        {"frmSchedaFornitore", "", "frmSchedaFornitore", {2}, "", true, "", {}, Magazzino},
        {"frmModificaCostoArticoli", "", "frmBrMagazz", {}, "mnuModificaCosti", true, "txtPerc",
         {{"txtPerc", "999,99"}, {"txtEuro", "999999999,99"}, {"txtFornitore", QString(25, u'W')}}, Magazzino},
        {"frmModificaRicaricoArticoli", "", "frmBrMagazz", {}, "mnuModificaRicarichi", true, "txtRicar1",
         {{"txtRicar1", "999,99"}, {"txtRicar4", "999,99"}}, Magazzino},
        {"frmModificaScontiArticoli", "", "frmBrMagazz", {}, "mnuModificaSconti", true, "txtSc1",
         {{"txtSc1", "99,9"}, {"txtSc3", "99,9"}, {"txtFornitore", QString(25, u'W')}}, Magazzino},
        {"frmModificaProvvigioneArticoli", "", "frmBrMagazz", {}, "mnuModificaProvvigione", true, "txtProvvigione",
         {{"txtProvvigione", "999,99"}}, Magazzino},
        {"frmAggiungiFornitoreArticoli", "", "frmBrMagazz", {}, "mnuAggiungiFornitore", true, "txtFornitore",
         {{"txtFornitore", QString(25, u'W')}, {"txtSc1", "99,9"}}, Magazzino},
        {"frmImpegnaArticolo", "", "frmBrMagazz", {}, "mnuImpegnaArticolo", true, "txtQuantita", {}, [] {
             // The bare Magazzino of the neighbouring rows is not enough here: the window commits
             // a quantity, so the option for committed quantities must be on before the browse
             // opens.
             Magazzino();
             OpzioniProgramma.GestireQuantitaImpegnata = true;
         }},
        // accounting: registrations
        {"frmEditMovimentiPrimanota", "", "frmEditMovimentiPrimanota", {QVariant::fromValue(*Importo::DaTesto(u"80")), "A"}, "",
         true, "txtDataTesto", {{"txtData", data}, {"txtDataCompetenza", data}, {"txtImporto", importo}}},
        // accounting: journal books
        {"frmStampaBollati", "", "frmStampaBollati", {}, "", true, "txtEsercizio",
         {{"txtEsercizio", "9999999999"}, {"txtNIni", "99999"}, {"txtNPagine", "99999"}}},
        {"frmStampaLibroGiornale", "", "frmStampaLibroGiornale", {}, "", true, "", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmStampaBrogliaccio", "", "frmStampaBrogliaccio", {}, "", true, "", {{"txtDataIni", data}, {"txtDataFin", data}}},
        // accounting prints
        {"frmStampaSituazioneContabile", "", "frmStampaSituazioneContabile", {}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmStampaSchedeConti", "", "frmStampaSchedeConti", {QString()}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtContoIni", conto}, {"txtContoFin", conto}}},
        {"frmStampaBilancioContabile", "", "frmStampaBilancioContabile", {}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}}},
        // accounting: year-end closings
        {"frmChiudiContoEconomico", "", "frmChiudiContoEconomico", {}, "", true, "txtDataReg",
         {{"txtDataReg", data}, {"txtDataCompetenza", data}, {"txtContoTransitorio", conto}, {"txtContoUtile", conto},
          {"txtContoPerdita", conto}}},
        {"frmChiudiStatoPatrimoniale", "", "frmChiudiStatoPatrimoniale", {}, "", true, "txtDataChiusura",
         {{"txtDataChiusura", data}, {"txtContoChiusura", conto}, {"txtDataApertura", data}, {"txtContoApertura", conto},
          {"txtDataReg", data}},
         [] { Db().Esegui(QStringLiteral("UPDATE EserciziContabili SET ChiusoContoEconomico = 'S'")); }},
        // accounting: registrations
        {"frmBrLibroGiornale", "", "frmBrLibroGiornale", {}, "", false, "", {{"txtSelezionaData", data}, {"txtImporto", importo}}},
        {"frmEditLibroGiornale", "aggiunta", "frmBrLibroGiornale", {}, "cmdIns", true, "",
         {{"txtData", data}, {"txtDataCompetenza", data}, {"txtImporto", importo}}},
        {"frmBrPrimanota", "", "frmBrPrimanota", {}, "", false, "", {}},
        {"frmBrModelliPrimanota", "con iva", "frmBrModelliPrimanota", {"I"}, "", false, "", {}},
        {"frmBrModelliPrimanota", "senza iva", "frmBrModelliPrimanota", {"N"}, "", false, "", {}},
        {"frmEditModelliPrimanota", "con iva", "frmBrModelliPrimanota", {"I"}, "cmdIns", true, "txtDescr", {}},
        {"frmEditModelliPrimanota", "senza iva", "frmBrModelliPrimanota", {"N"}, "cmdIns", true, "txtDescr", {}},
        // documents: the browse of each kind, the quote and generic-document window
        {"frmBrFatture", "", "frmBrFatture", {}, "", false, "txtAnno", {{"txtAnno", "9999999999"}}},
        {"frmBrFattAcc", "", "frmBrFattAcc", {}, "", false, "txtAnno", {{"txtAnno", "9999999999"}}},
        {"frmBrBolle", "", "frmBrBolle", {}, "", false, "txtAnno", {{"txtAnno", "9999999999"}}},
        {"frmBrPreventivi", "preventivi", "frmBrPreventivi", {"P_"}, "", false, "txtAnno", {{"txtAnno", "9999999999"}}},
        {"frmBrPreventivi", "documenti generici", "frmBrPreventivi", {"D1"}, "", false, "txtAnno", {{"txtAnno", "9999999999"}}},
        {"frmBrOrdCli", "", "frmBrOrdCli", {}, "", false, "txtAnno", {{"txtAnno", "9999999999"}}},
        {"frmBrOrdForn", "", "frmBrOrdForn", {}, "", false, "txtAnno", {{"txtAnno", "9999999999"}}},
        {"frmFatturaDDTGlobale", "", "frmFatturaDDTGlobale", {}, "", true, "txtDataIni",
         {{"txtDataIni", data}, {"txtDataFin", data}, {"txtDataFattura", data}}},
        {"frmEditPreventivi", "aggiunta", "frmBrPreventivi", {"P_"}, "cmdIns", true, "txtNumero",
         {{"txtNumero", "999999999"}, {"txtData", data}}},
        {"frmEditPreventivi", "modifica generico", "frmBrPreventivi", {"D1"}, "cmdVar", true, "", {{"txtData", data}},
         [] {
             // "cmdVar" needs a document to change, and Ditta creates none. Its year is the work
             // year, its client is number 1, ROSSI, and the table is the one of the first kind of
             // generic document, the "D1" pushed by the row.
             datiprova::Inserisci(QStringLiteral("TestataDocGen1"), {{QStringLiteral("Anno"), 2024},
                                                                     {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                     {QStringLiteral("Numero"), 1},
                                                                     {QStringLiteral("Data"), QStringLiteral("2024-03-01")},
                                                                     {QStringLiteral("IdClifor"), 1}});
         }},
        // documents: delivery notes, customer and supplier orders, the goods destination window
        {"frmEditBolle", "aggiunta", "frmBrBolle", {}, "cmdIns", true, "txtNumero",
         {{"txtNumero", "999999999"}, {"txtData", data}, {"txtDIniTrasp", data}, {"txtHIniTrasp", "88:88"}, {"txtPeso", "99999,99"},
          {"txtNColli", "999999"}, {"txtLetteraDopoNumeroBolla", "WW"}},
         [] {
             // With these two options the window shows the boxes for the letter after the number
             // and for the start of the transport. The row lists them, and a hidden box would
             // fail.
             OpzioniProgramma.Bolle.StampaLetteraDopoNumero = true;
             OpzioniProgramma.Bolle.ProporreInizioTrasporto = true;
         }},
        {"frmEditBolle", "modifica", "frmBrBolle", {}, "cmdVar", true, "", {{"txtData", data}, {"txtDIniTrasp", data}},
         [] {
             // The delivery note that "cmdVar" opens. It is stored with a destination and a value
             // in ACura, so the window is checked with the data of a transport already in place,
             // which the "aggiunta" case does not have.
             datiprova::Inserisci(QStringLiteral("TestataBolle"), {{QStringLiteral("Anno"), 2024},
                                                                   {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                   {QStringLiteral("Numero"), 1},
                                                                   {QStringLiteral("LetteraDopoNumero"), QString()},
                                                                   {QStringLiteral("Data"), QStringLiteral("2024-03-01")},
                                                                   {QStringLiteral("IdClifor"), 1},
                                                                   {QStringLiteral("idDestinazione"), 1},
                                                                   {QStringLiteral("ACura"), QStringLiteral("V")}});
         }},
        {"frmDestinazioneMerce", "", "frmEditBolle", {1, 2}, "cmdVariaDestinazione", true, "txtRagSoc1", {},
         [] {
             // Compared with the note of the previous row this one has DestinazioneInBolla set to
             // "S" and no ACura. The edit window is opened by name here, with its parameters, and
             // not through the browse, and the button pressed in it opens the destination window.
             datiprova::Inserisci(QStringLiteral("TestataBolle"), {{QStringLiteral("Anno"), 2024},
                                                                   {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                   {QStringLiteral("Numero"), 1},
                                                                   {QStringLiteral("Data"), QStringLiteral("2024-03-01")},
                                                                   {QStringLiteral("IdClifor"), 1},
                                                                   {QStringLiteral("idDestinazione"), 1},
                                                                   {QStringLiteral("DestinazioneInBolla"), QStringLiteral("S")}});
         }},
        {"frmEditOrdCli", "aggiunta", "frmBrOrdCli", {}, "cmdIns", true, "txtNumero", {{"txtNumero", "999999999"}, {"txtData", data}}},
        {"frmEditOrdCli", "modifica evaso", "frmBrOrdCli", {}, "cmdVar", true, "", {{"txtData", data}, {"txtDataEvasione", data}},
         [] {
             // An order already fulfilled: Evaso is "S" and the date of fulfilment is filled,
             // because the row measures txtDataEvasione, a box that the "aggiunta" case does not
             // list.
             datiprova::Inserisci(QStringLiteral("TestataOrdCli"), {{QStringLiteral("Anno"), 2024},
                                                                    {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                    {QStringLiteral("Numero"), 1},
                                                                    {QStringLiteral("Data"), QStringLiteral("2024-03-01")},
                                                                    {QStringLiteral("IdClifor"), 1},
                                                                    {QStringLiteral("Evaso"), QStringLiteral("S")},
                                                                    {QStringLiteral("DataEvasione"), QStringLiteral("2024-03-05")}});
         }},
        {"frmEditOrdForn", "aggiunta", "frmBrOrdForn", {}, "cmdIns", true, "txtNumero", {{"txtNumero", "999999999"}, {"txtData", data}}},
        {"frmEditOrdForn", "modifica", "frmBrOrdForn", {}, "cmdVar", true, "", {{"txtData", data}},
         [] {
             // A supplier order, so its IdClifor is 2, BIANCHI, and not the client used by the
             // other documents.
             datiprova::Inserisci(QStringLiteral("TestataOrdForn"), {{QStringLiteral("Anno"), 2024},
                                                                     {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                     {QStringLiteral("Numero"), 1},
                                                                     {QStringLiteral("Data"), QStringLiteral("2024-03-01")},
                                                                     {QStringLiteral("IdClifor"), 2}});
         }},
        {"frmEditFatture", "aggiunta", "frmBrFatture", {}, "cmdIns", true, "txtNumero",
         {{"txtNumero", "999999999"},
          {"txtData", data},
          {"txtScontoAbituale", "99,99"},
          {"txtSpeseTraspImb", ImportoMassimo},
          {"txtSpeseBanca", ImportoMassimo},
          {"txtSpeseBolli", ImportoMassimo}}},
        {"frmEditFattAcc", "aggiunta", "frmBrFattAcc", {}, "cmdIns", true, "txtNumero",
         {{"txtNumero", "999999999"},
          {"txtData", data},
          {"txtScontoAbituale", "99,99"},
          {"txtSpeseTraspImb", ImportoMassimo},
          {"txtSpeseBanca", ImportoMassimo},
          {"txtSpeseBolli", ImportoMassimo},
          {"txtNColli", "999999"},
          {"txtPeso", "9999999"},
          {"txtDIniTrasp", data},
          {"txtHIniTrasp", "88:88"}}},
        {"frmEditFattAcc", "modifica", "frmBrFattAcc", {}, "cmdVar", true, "", {{"txtData", data}, {"txtDIniTrasp", data}},
         [] {
             // The first document of a new firm, so its id is 1, the number that the registration
             // below refers to.
             datiprova::Inserisci(QStringLiteral("TestataFattAcc"), {{QStringLiteral("Anno"), 2024},
                                                                     {QStringLiteral("Moneta"), QStringLiteral("E")},
                                                                     {QStringLiteral("Numero"), 1},
                                                                     {QStringLiteral("Data"), QStringLiteral("2024-03-01")},
                                                                     {QStringLiteral("IdClifor"), 1},
                                                                     {QStringLiteral("idDestinazione"), 1},
                                                                     {QStringLiteral("ACura"), QStringLiteral("V")}});
             // Ties a registration to the invoice above: IdDocumento 1 with CreatoDa "FA", the
             // code that the other rows push for this kind of document. The window is thus opened
             // on an invoice that is already registered.
             datiprova::Inserisci(QStringLiteral("PrimanotaDocumenti"), {{QStringLiteral("IdDocumento"), 1},
                                                                         {QStringLiteral("CreatoDa"), QStringLiteral("FA")},
                                                                         {QStringLiteral("DataRegistrazione"), QStringLiteral("2024-03-01")}});
         }},
        // documents: the transport card's question (with and without the commissioner choice) and its data
        {"frmChiediStampaSchedaTrasporto", "committente mancante", "frmChiediStampaSchedaTrasporto", {true}, "", true, "optLasciaVuoto", {}},
        {"frmChiediStampaSchedaTrasporto", "solo la domanda", "frmChiediStampaSchedaTrasporto", {false}, "", true, "cmdStampa", {}},
        {"frmDatiSchedaTrasporto", "", "frmPersonalizzazione", {}, "cmdSchedaTrasporto", true, "txtCommittente1",
         {{"txtPIvaCommittente", piva}, {"txtPIvaCaricatore", piva}, {"txtPIvaProprietario", piva}}},
        {"frmEleBollFatt", "d.d.t.", "frmEleBollFatt", {"B_"}, "", true, "txtDataIni", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmEleBollFatt", "fatture accompagnatorie", "frmEleBollFatt", {"FA"}, "", true, "txtDataIni", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmEleBollFatt", "preventivi", "frmEleBollFatt", {"P_"}, "", true, "txtDataIni", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmEleBollFatt", "documenti generici", "frmEleBollFatt", {"D1"}, "", true, "txtDataIni", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmEleBollFatt", "ordini fornitore", "frmEleBollFatt", {"OF"}, "", true, "txtDataIni", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmEleBollFatt", "fatture", "frmEleBollFatt", {"F_"}, "", true, "txtDataIni", {{"txtDataIni", data}, {"txtDataFin", data}}},
        {"frmEleBollFatt", "ordini cliente", "frmEleBollFatt", {"OC"}, "", true, "txtDataIni", {{"txtDataIni", data}, {"txtDataFin", data}}},
        // warehouse: the article and copy windows opened from the browse
        {"frmEditMagazz", "aggiunta dal magazzino", "frmBrMagazz", {}, "cmdIns", true, "txtCodice", articolo.mid(1)},
        {"frmEditMagazz", "modifica dal magazzino", "frmBrMagazz", {}, "cmdVar", true, "txtCodice", articolo,
         [] {
             // The same article and option as in the case opened for another window, here without
             // the supplier link. The browse must have a row for "cmdVar" to open, so the article
             // is created before the window is.
             OpzioniProgramma.GestireQuantitaImpegnata = true;
             datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("Articolo")},
                                                         {QStringLiteral("idTabIVA"), 22}});
         }},
        {"frmCopiaArticoliMagazzino", "dal magazzino", "frmBrMagazz", {}, "mnuDuplicaArticolo", true, "txtCodVecchio",
         {{"txtCodVecchio", codice16}, {"txtCodNuovo", codice16}},
         [] { datiprova::Articolo(QStringLiteral("A1"), {{QStringLiteral("Descrizione"), QStringLiteral("Articolo")}}); }},
        {"frmEditPrimanota", "aggiunta per altra finestra", "frmEditPrimanota", {4}, "", true, "cmbModelli",
         {{"txtDataReg", data}, {"txtDataDoc", data}, {"txtNDoc", "9999999999"}, {"txtTotDocumento", importo},
          {"txtProgrIVA", "9999999999"}}},
    };
    return righe;
}

// The box a row names: a line edit, the edit part of a list, or the line edit inside a control.
QLineEdit* Casella(QWidget* finestra, const char* nome)
{
    // An unknown name gives null, which passes through both casts below and comes out as null.
    // Controlla then fails with the name of the box.
    QWidget* w = finestra->findChild<QWidget*>(QLatin1String(nome));
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t;
    // A list that cannot be typed in has no line edit, so the result is null and the row fails:
    // such a box cannot be listed in `valori`.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    // For a composite control the name belongs to the outer widget, and the first line edit found
    // inside it is the one measured.
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

// The width a line edit has for its text: its contents less the frame, the text margins and
// the two pixels it keeps on each side.
int SpazioTesto(QLineEdit* t)
{
    // Builds the option that the box hands to its style when it paints itself. It is filled by
    // hand because QLineEdit::initStyleOption is protected. The figure has to agree with the
    // painting: too large, and a cut text would pass; too small, and a whole one would fail.
    QStyleOptionFrame opt;
    opt.initFrom(t);
    opt.rect = t->contentsRect();
    // A box without a frame gets a width of 0, so the style takes nothing off for a border that is
    // not drawn.
    opt.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, t) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r = t->style()->subElementRect(QStyle::SE_LineEditContents, &opt, t).marginsRemoved(t->textMargins());
    // Two pixels on either side: a content rectangle of 100 pixels leaves 96 for the text.
    return r.width() - 2 * 2;
}

// Starts from the parent, so a grid is not inside itself and can count as a field, while its
// headers, scroll bars and cell editors are inside it and do not. The climb ends at the window, or
// at a null parent if the widget does not belong to it.
bool DentroGriglia(QWidget* w, QWidget* finestra)
{
    for (QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

// The fields Tab must reach: visible, enabled, taking Tab, not part of another control; of a
// group of options only the chosen one takes the focus.
QList<QWidget*> Campi(QWidget* finestra)
{
    // Filled in the order of the widget tree, which need not be the Tab order. Controlla uses the
    // list for membership and for its size, and takes the order from the keyboard walk itself.
    QList<QWidget*> campi;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        // The focus policy is a set of bits, so this keeps the widgets that accept Tab, with or
        // without a click, and drops those that take the focus by click alone. A control with a
        // focus proxy is left out because the widget it passes the focus to is the one Tab lands
        // on.
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || DentroGriglia(w, finestra))
            continue;
        // A check box or an option is a button too, but a checkable one, so it stays among the
        // fields. The OK button is left out here as well; Controlla looks for it separately.
        if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractButton*>(w)->isCheckable())
            continue;  // command buttons are not fields
        // Of a group of options Tab reaches one; the arrows choose.
        if (auto* o = qobject_cast<QRadioButton*>(w); o && o->autoExclusive()) {
            // The group is represented by its first option in tree order, which may not be the
            // chosen one. With options A and B and B chosen, A enters the list and B is skipped,
            // though Tab lands on B. Controlla makes up for it by marking all the options of the
            // group as visited when one of them is reached.
            bool primo = true;
            for (QRadioButton* a : o->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (campi.contains(a))
                    primo = false;
            if (!primo)
                continue;
        }
        // What remains is a field that the Tab walk has to visit, or whose group it has to visit.
        campi << w;
    }
    return campi;
}

// A hidden button is passed over even if it is the default one. Null when there is none, which the
// caller reports; whether the button is enabled is checked there as well.
QPushButton* Predefinito(QWidget* finestra)
{
    for (QPushButton* b : finestra->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible())
            return b;
    return nullptr;
}

// True when `b` comes before `a` on the screen: wholly above it and not in a column further
// right, or on its line and wholly to its left.
bool Prima(QWidget* b, QWidget* a, QWidget* finestra)
{
    // Both rectangles are brought to the coordinates of the window, since the two widgets may lie
    // in different containers and their own positions could not be compared.
    const QRect ra(a->mapTo(finestra, QPoint(0, 0)), a->size()), rb(b->mapTo(finestra, QPoint(0, 0)), b->size());
    // Going up is allowed if it leads to a new column. With `a` at left 10, top 100 and 100 pixels
    // wide, its right edge is 109: a `b` above it at left 300 starts a column further right and
    // gives false, while one at left 10 gives true, a step backwards.
    if (rb.bottom() < ra.top())
        return rb.left() < ra.right();
    // Two widgets are on one line when their vertical spans overlap, even by a pixel, so boxes of
    // different heights side by side still count. A `b` that is below `a` fails this test and
    // gives false, as it should for a step forward.
    const bool stessaRiga = rb.top() <= ra.bottom() && ra.top() <= rb.bottom();
    return stessaRiga && rb.right() < ra.left();
}

// Runs on a window already shown by ApriRiga. The order counts: the size is measured before any
// text is changed, the Tab walk starts from the focus found on opening, and the paste comes last
// because it overwrites the boxes. A QVERIFY2 that fails returns from this function alone, so the
// rest of the window is skipped and the caller has to ask whether the test failed.
void Controlla(QDialog* d, const Riga& r)
{
    const QString dove = QStringLiteral("%1 (%2)").arg(QLatin1String(r.finestra), QLatin1String(r.caso));
    d->activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(d), qPrintable(dove));
    if (r.imposta) {
        // The choices may show or hide parts of the window. The layout would take them in with a
        // later event, so it is activated here, and the measures below see the new size.
        r.imposta(d);
        if (d->layout())
            d->layout()->activate();
    }

    // One the user may not resize tells the window manager so: no resize handle under it.
    if (!modFinestre::Ridimensionabile(d) && !modFinestre::DimensioneProgetto(d))
        QVERIFY2(d->minimumSize() == d->maximumSize(), qPrintable(dove + QStringLiteral(": ridimensionabile")));

    // Fits the screen, as large as its layout needs.
    const QSize dimensione = d->size().expandedTo(d->minimumSizeHint());
    // The size is widened to the minimum hint first, so a window opened smaller than its contents
    // need is judged by what it needs. A client height of 736 passes (736 + 32 = 768) and one of
    // 737 does not.
    QVERIFY2(dimensione.width() <= LarghezzaSchermo && dimensione.height() + BarraTitolo <= AltezzaSchermo,
             qPrintable(dove + QStringLiteral(": %1x%2").arg(dimensione.width()).arg(dimensione.height())));
    // A window the choices made in it have grown is still on the screen, each part it shows.
    if (r.imposta) {
        // Only for rows with `imposta`: the size alone does not say whether a window that grew
        // after being placed now runs past an edge, so the position is checked too.
        const QRect schermo(0, 0, LarghezzaSchermo, AltezzaSchermo);
        const QRect cornice = d->frameGeometry();
        // The whole frame has to lie within the screen, whose corner is at 0,0: a window of the
        // right size moved up to a negative top would fail here.
        QVERIFY2(schermo.contains(cornice),
                 qPrintable(dove + QStringLiteral(": finestra in %1,%2 %3x%4").arg(cornice.x()).arg(cornice.y()).arg(cornice.width()).arg(cornice.height())));
        // The frame could be inside while a child is placed outside it. Children that are windows
        // of their own, such as the popup of a list, have their own place and are skipped, as are
        // the hidden ones.
        for (const QWidget* w : d->findChildren<QWidget*>()) {
            const QPoint posto = w->mapToGlobal(QPoint(0, 0));
            if (w->isVisible() && !w->isWindow())
                QVERIFY2(schermo.contains(QRect(posto, w->size())),
                         qPrintable(dove + QStringLiteral(": %1 in %2,%3 fuori dallo schermo").arg(w->objectName()).arg(posto.x()).arg(posto.y())));
        }
    }
    // A maximum of 0 means that the page fits its view and has nowhere to scroll. This covers the
    // scrolling pages alone: a QTableView is not a QScrollArea, so a grid with many rows or wide
    // columns may scroll.
    for (const QScrollArea* a : d->findChildren<QScrollArea*>())
        if (a->isVisible())
            QVERIFY2(a->verticalScrollBar()->maximum() == 0 && a->horizontalScrollBar()->maximum() == 0,
                     qPrintable(dove + QStringLiteral(": la pagina scorre di %1x%2 px")
                                           .arg(a->horizontalScrollBar()->maximum())
                                           .arg(a->verticalScrollBar()->maximum())));

    // Wrapped texts whole: each label as high as its lines need at its width.
    for (const QLabel* l : d->findChildren<QLabel*>())
        if (l->isVisible() && l->wordWrap() && !l->text().isEmpty())
            QVERIFY2(l->height() >= l->heightForWidth(l->width()),
                     qPrintable(dove + QStringLiteral(": testo tagliato (%1 px di %2): ").arg(l->height()).arg(l->heightForWidth(l->width()))
                                + l->text().left(40)));

    // The focus on a field.
    QWidget* fuoco = d->focusWidget();
    // This is the window's own focus widget, the one that has or would get the focus when the
    // window is active. A disabled or hidden one would leave the user typing into nothing.
    QVERIFY2(fuoco && fuoco->isVisible() && fuoco->isEnabled(), qPrintable(dove + QStringLiteral(": nessun controllo con il fuoco")));
    // An empty name asks for no particular field, and the check above is enough.
    if (*r.fuoco) {
        QWidget* atteso = d->findChild<QWidget*>(QLatin1String(r.fuoco));
        QVERIFY2(atteso, r.fuoco);
        // In a composite control the focus sits on the widget inside it, so a descendant of the
        // named one is accepted.
        QVERIFY2(fuoco == atteso || atteso->isAncestorOf(fuoco),
                 qPrintable(dove + QStringLiteral(": il fuoco è su ") + fuoco->objectName()));
    }

    // Edit windows: a default button, and Tab goes through every field to OK.
    if (r.modifica) {
        // Enter reaches the default button, so it must be enabled as well as present. The Tab walk
        // below has to pass over this same button.
        QPushButton* ok = Predefinito(d);
        QVERIFY2(ok && ok->isEnabled(), qPrintable(dove + QStringLiteral(": nessun pulsante predefinito")));
        const QList<QWidget*> campi = Campi(d);
        // The walk starts from this field and stops on coming back to it, so it counts as visited
        // from the beginning.
        QList<QWidget*> visti{fuoco};
        QStringList giro;
        bool okRaggiunto = false;
        // Some windows state an order of their own, following the data and not the screen. For
        // those the steps are compared with that list and the position on the screen is not
        // considered.
        const bool ordineProprio = modFinestre::HaOrdineTab(d);
        const QList<QWidget*> ordine = modFinestre::OrdineTab(d);
        // Once round the window, back to the first field.
        bool giroCompleto = false;
        // The limit keeps a walk that never returns to its first field from running for ever: with
        // 10 fields it is 4 * 10 + 20 = 60 steps, room enough for buttons and other stops that are
        // not in `campi`. A walk that hits the limit is not an error in itself; the fields or the
        // OK button it missed are reported after the loop.
        for (int i = 0; i < 4 * campi.size() + 20 && !giroCompleto; ++i) {
            QWidget* adesso = d->focusWidget();
            // In such a grid Tab goes from cell to cell, so a key press could stay inside it for
            // many steps. The focus is moved on directly instead.
            if (auto* g = qobject_cast<QAbstractItemView*>(adesso); g && g->tabKeyNavigation())
                modFinestre::SpostaFuoco(g, true);  // as Tab past the grid's last cell
            else
                QTest::keyClick(adesso, Qt::Key_Tab);
            QWidget* dopo = d->focusWidget();
            // Kept for the error message, so a field that is not reached is reported together with
            // the path that was walked.
            giro << dopo->objectName();
            // From field to field Tab follows the screen, or the order of the data the window states.
            if (campi.contains(adesso) && campi.contains(dopo) && dopo != fuoco) {
                // Steps to or from a command button are not judged, since buttons are not in
                // `campi`, nor is the return to the first field, which goes back by nature. With a
                // stated order the next index is required: from position 2 the focus must land on
                // 3, and skipping to 4 fails.
                if (ordineProprio)
                    QVERIFY2(ordine.indexOf(dopo) == ordine.indexOf(adesso) + 1,
                             qPrintable(dove + QStringLiteral(": Tab salta da ") + adesso->objectName() + QStringLiteral(" a ")
                                        + dopo->objectName()));
                else
                    QVERIFY2(!Prima(dopo, adesso, d), qPrintable(dove + QStringLiteral(": Tab torna indietro da ") + adesso->objectName()
                                                               + QStringLiteral(" a ") + dopo->objectName()));
            }
            // A control that swallows Tab would trap the keyboard user. It is reported here, with
            // its name, and not as a long list of fields missed later.
            QVERIFY2(dopo != adesso, qPrintable(dove + QStringLiteral(": Tab resta su ") + adesso->objectName()));
            okRaggiunto = okRaggiunto || dopo == ok;
            // Back at the start, also when the focus lands on the outer or the inner widget of the
            // control it started from, as can happen with composite controls.
            giroCompleto = dopo == fuoco || fuoco->isAncestorOf(dopo) || dopo->isAncestorOf(fuoco);
            // Reaching one option counts for the whole group, because the arrows lead to the
            // others. Without this the option that stands for the group in `campi` could be
            // reported as missed when another one is chosen.
            if (auto* o = qobject_cast<QRadioButton*>(dopo); o && o->autoExclusive())
                for (QRadioButton* a : o->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                    visti << a;
            if (!visti.contains(dopo))
                visti << dopo;
        }
        // The OK button is noted during the walk, so it must come before the focus is back on the
        // first field or the limit is reached.
        QVERIFY2(okRaggiunto, qPrintable(dove + QStringLiteral(": Tab non raggiunge ") + ok->objectName()));
        for (QWidget* c : campi)
            QVERIFY2(visti.contains(c), qPrintable(dove + QStringLiteral(": Tab non raggiunge ") + c->objectName() + QStringLiteral(" (")
                                                   + giro.join(QLatin1Char(' ')) + QLatin1Char(')')));
    }

    // Each listed box shows its longest valid value whole.
    for (const auto& [nome, valore] : r.valori) {
        // The boxes are filled after the Tab walk, so the walk has run on the window as it opened.
        QLineEdit* t = Casella(d, nome);
        QVERIFY2(t, nome);
        QVERIFY2(t->isVisible(), qPrintable(dove + QStringLiteral(": casella nascosta ") + QLatin1String(nome)));
        // Set by the program and not typed, so key filters do not come into play. Signals of a
        // changed text are still sent, and an earlier value of the list is still in its box when a
        // later one is measured.
        t->setText(valore);
        // Catches a box whose length limit cuts the sample: a shortened text would be narrower,
        // and the width check below would pass on a value that the box cannot hold.
        QCOMPARE(t->text(), valore);
        // The width is taken in the font that the box has now, enlargement included, and compared
        // with the room inside the frame and the margins.
        const int serve = t->fontMetrics().horizontalAdvance(valore), spazio = SpazioTesto(t);
        QVERIFY2(serve <= spazio, qPrintable(dove + QStringLiteral(": %1 mostra %2 px di %3").arg(QLatin1String(nome)).arg(spazio).arg(serve)));
    }

    // Browse grids: every title and value whole.
    for (QTableView* g : d->findChildren<QTableView*>()) {
        // A grid without a model has no columns to measure, and a hidden one is not seen.
        if (!g->isVisible() || !g->model())
            continue;
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            // Columns read for the window's own use are hidden and may have any width.
            if (g->isColumnHidden(c))
                continue;
            const int larga = g->columnWidth(c);
            // Title and values are checked apart, so the message says which of the two is cut. The
            // values add a pixel when the grid draws its lines: one that needs 80 pixels needs a
            // column of 81.
            QVERIFY2(g->horizontalHeader()->sectionSizeHint(c) <= larga,
                     qPrintable(dove + QStringLiteral(": titolo della colonna %1 tagliato").arg(c)));
            for (int riga = 0; riga < g->model()->rowCount(); ++riga)
                QVERIFY2(g->sizeHintForIndex(g->model()->index(riga, c)).width() + (g->showGrid() ? 1 : 0) <= larga,
                         qPrintable(dove + QStringLiteral(": colonna %1 tagliata").arg(c)));
        }
    }

    // A box bound to a column takes the column's length as the schema states it (unlimited
    // when it states none), whoever set the box's limit last.
    for (QLineEdit* t : d->findChildren<QLineEdit*>()) {
        // The property holds the table and the column joined by a dot. On a box that is not bound
        // it is unset, which gives an empty text and a single part, so the test on the size skips
        // it.
        const QStringList colonna = t->property(limitecolonna::Proprieta).toString().split(QLatin1Char('.'));
        if (colonna.size() != 2)
            continue;
        // A binding to a name that the schema does not know is a failure, not a box to skip: the
        // limit would otherwise go unchecked after a column has been renamed.
        const Schema::Colonna* c = Schema::TrovaColonna(colonna.at(0), colonna.at(1));
        QVERIFY2(c, qPrintable(dove + QStringLiteral(": colonna sconosciuta ") + colonna.join(QLatin1Char('.'))));
        // 32767 is the limit that a QLineEdit has by default, so it stands for no limit. Hidden
        // and disabled boxes are compared as well, since there is no test on visibility here.
        QVERIFY2(t->maxLength() == (c->lunghezza > 0 ? c->lunghezza : 32767),
                 qPrintable(dove + QStringLiteral(": %1 accetta %2 caratteri, la colonna %3 ne prende %4")
                                       .arg(t->objectName()).arg(t->maxLength()).arg(colonna.join(QLatin1Char('.'))).arg(c->lunghezza)));
    }

    // Control characters pasted into boxes.
    QApplication::clipboard()->setText(QStringLiteral("A\tB\r\nC\x01"));
    // The clipboard has a tab, a line break of two characters and a character with code 1 among
    // three letters. Boxes that the user cannot write in are skipped, as a paste does nothing
    // there.
    for (QLineEdit* t : d->findChildren<QLineEdit*>()) {
        if (!t->isVisible() || !t->isEnabled() || t->isReadOnly())
            continue;
        // Everything is selected so that the paste replaces the long sample left by the earlier
        // check; in a full box the length limit would keep the pasted text out and nothing would
        // be tested.
        t->selectAll();
        t->paste();
        // Just the absence of control characters is required, not the exact text: a box may turn
        // letters to capitals, accept digits alone or cut at its length, and what remains differs
        // from box to box.
        for (const QChar c : t->text())
            QVERIFY2(c.category() != QChar::Other_Control, qPrintable(dove + QStringLiteral(": ") + t->objectName()));
    }
    for (QPlainTextEdit* n : d->findChildren<QPlainTextEdit*>()) {
        if (!n->isVisible() || n->isReadOnly())
            continue;
        n->selectAll();
        n->paste();
        // The tab and the character with code 1 go, and the two characters of the line break
        // become the single one that the notes keep: "A\tB\r\nC\x01" gives "AB\nC".
        QCOMPARE(n->toPlainText(), QStringLiteral("AB\nC"));
    }
}

// Opens the row's window the way the row says (by name, after its pushes, through its button)
// on the small firm and hands it to `controlla` once; every window on the way is then closed.
// False when the row's window never showed.
bool ApriRiga(const Riga& r, const std::function<void(QDialog*)>& controlla)
{
    // Lives until the function returns, so the firm and its database are there for the
    // preparation, the window and the callback. A new one for each call means that nothing a
    // window saved reaches the next row.
    Ditta ditta;
    if (r.prepara)
        r.prepara();
    bool controllata = false;
    // Takes the place of the modal loop: the dialog is shown, dealt with and closed before the
    // call that opened it returns. Pressing a button that opens another dialog enters this handler
    // again from within the click, so the calls nest: the inner window is checked while the browse
    // is still open.
    const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* d) {
        d->show();
        // A row with a button is checked in the window that the button opens, so the window named
        // by `apri` is not taken here even if the two names were the same; it falls to the branch
        // below.
        if (!controllata && d->objectName() == QLatin1String(r.finestra) && (!*r.pulsante || d->objectName() != QLatin1String(r.apri))) {
            // Set before the callback runs: if the checks make a window with the same name open,
            // it is just shown and closed.
            controllata = true;
            controlla(d);
        } else if (*r.pulsante && d->objectName() == QLatin1String(r.apri)) {
            // The name may belong to a button or to a menu item, tried in this order. When neither
            // exists the warning tells why, and the function then returns false because the wanted
            // window has not appeared.
            if (auto* b = d->findChild<QAbstractButton*>(QLatin1String(r.pulsante)))
                b->click();
            else if (auto* a = d->findChild<QAction*>(QLatin1String(r.pulsante)))
                a->trigger();
            else
                qWarning("%s: no %s", r.apri, r.pulsante);
        }
        // Every dialog ends as cancelled, so the windows that opened it take nothing from it. The
        // result is returned as well, because there is no modal loop to supply it.
        d->reject();
        return int(QDialog::Rejected);
    });
    // Pushed after the preparation, right before the opening, so nothing in between can take them
    // off the stack.
    for (const QVariant& v : r.pila)
        StackParametri::Push(v);
    // Windows that are not registered by name are shown by the row's own function; their `apri` is
    // empty.
    if (r.mostra)
        r.mostra();
    else
        RegistroFinestre::Apri(QLatin1String(r.apri));
    // The handler refers to locals of this function, so it must not stay installed after the
    // return.
    Modale::ImpostaGestore(prima);
    return controllata;
}

// Windows with a page of their own that no window opens by name, shown as the program shows them.
const QList<Riga>& FinestreDirette()
{
    // Kept apart from Righe(): these rows are used by `argomentiGuida` alone, so the size and
    // focus checks do not run on them, and `ogniFinestra` does not count them.
    static const QList<Riga> righe = {
        {.finestra = "frmSceltaAzienda", .caso = "", .apri = "", .mostra = [] {
             // A local object is enough: the handler shows and closes the window before Mostra
             // returns.
             frmSceltaAzienda scelta;
             Modale::Mostra(&scelta);
         }},
        {.finestra = "frmclsPrintDialog", .caso = "", .apri = "", .mostra = [] {
             clsPrintDialog dialogo;
             dialogo.ShowPrinter();
         }},
        // A partial account code matching several accounts.
        {.finestra = "frmScConti", .caso = "", .apri = "", .mostra = [] {
             // The code looked up leaves the last level open. Under 002.001 there are two
             // accounts, 002.001.001 and 002.001.002, so the text alone does not decide and the
             // window for choosing one appears. With just one of them there might be nothing to
             // choose.
             for (const char* c : {"002", "002.001", "002.001.001", "002.001.002"})
                 Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione) VALUES (?, ?)"),
                             {QLatin1String(c), QStringLiteral("Conto ") + QLatin1String(c)});
             conti::InterpretaCodiceConto(Contesto::Corrente(), QStringLiteral("2.1."));
         }},
    };
    return righe;
}

// The button is recognised by its text, where the ampersand marks the shortcut key and is part of
// what text() returns. Null for a window without one.
QAbstractButton* PulsanteAiuto(QWidget* finestra)
{
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (b->text() == QLatin1String("&?"))
            return b;
    return nullptr;
}

// The topics a window names, on each of its tabs.
QStringList ArgomentiDi(QDialog* d)
{
    QStringList argomenti;
    // Asks for the topic of the window as it stands now, so it is called again after every change
    // of tab. Empty topics and ones already found are dropped, which leaves a single entry for a
    // window whose tabs share a page.
    const auto aggiungi = [&] {
        const QString a = modFinestre::ArgomentoGuida(d);
        if (!a.isEmpty() && !argomenti.contains(a))
            argomenti << a;
    };
    aggiungi();
    // With several tab sets they are gone through one at a time, the others staying on their
    // current page, so not every combination is tried. Tabs that are disabled or hidden are left
    // out, since the user cannot open them.
    for (QTabWidget* schede : d->findChildren<QTabWidget*>()) {
        // Put back after the loop, so that the next tab set is examined from the state in which
        // the window opened.
        const int prima = schede->currentIndex();
        for (int i = 0; i < schede->count(); ++i)
            if (schede->isTabEnabled(i) && schede->isTabVisible(i)) {
                schede->setCurrentIndex(i);
                aggiungi();
            }
        schede->setCurrentIndex(prima);
    }
    return argomenti;
}

// The help topics the build installed, each with the windows that open it.
QMap<QString, QStringList> ElencoArgomenti(const QString& file)
{
    // A missing or unreadable file gives an empty map, which the caller reports as a failure.
    QMap<QString, QStringList> elenco;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return elenco;
    while (!f.atEnd()) {
        const QString riga = QString::fromUtf8(f.readLine()).trimmed();
        // Blank lines and those that start with # carry no topic.
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parti = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first word is the page and the rest are windows: "pagina.html frmA frmB" gives the
        // key "pagina.html" with frmA and frmB. Names are split at spaces, so they cannot contain
        // any. A page written on two lines keeps the windows of the last one.
        elenco.insert(parti.constFirst(), parti.mid(1));
    }
    return elenco;
}

}  // namespace

// Every private slot is a test, except for the ones that Qt Test calls by itself: initTestCase
// once, init before every test and every data row, and those ending in _data to fill the rows of
// the test with the same name. Most of the tests rely on the enlargement switched on by the first
// of these.
class TestControlloFinestre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support"));
        // The screen of the main function below, the program's font (none of its own: the
        // platform's), enlarged as on any screen wider than 700 pixels.
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        // Only the offscreen platform is held to the exact size, because main() configures it. On
        // a real display the screen is whatever it is, and the checks still compare with the two
        // constants.
        QVERIFY2(schermo.size() == QSize(LarghezzaSchermo, AltezzaSchermo) || QGuiApplication::platformName() != u"offscreen",
                 qPrintable(QStringLiteral("%1x%2").arg(schermo.width()).arg(schermo.height())));
        // A global setting, made once for the whole run. The widths measured later depend on it,
        // so a failure here is better than a set of results taken in the smaller font.
        modFinestre::ImpostaEspansione(true);
        QVERIFY(modFinestre::EspansioneAttiva());
    }
    void init()
    {
        // A window that failed to open, or stopped halfway, may have left its parameters behind.
        // The next window would take them as its own.
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }

    // The shared filter: typed and pasted control characters go, the caret stays after the
    // text typed; notes keep their line breaks.
    void caratteriControllo_data()
    {
        // The expected texts begin with x because the paste happens after an x already in the box;
        // the single-line one is given without the y that follows.
        QTest::addColumn<QString>("incollato");
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("note");
        QTest::newRow("tab") << QStringLiteral("A\tB") << QStringLiteral("xAB") << QStringLiteral("xAB");
        // The single-line box loses both characters of the break, while the notes lose the
        // carriage return and keep the line feed, the last one included.
        QTest::newRow("a capo") << QStringLiteral("A\r\nB\n") << QStringLiteral("xAB") << QStringLiteral("xA\nB\n");
        // Characters are judged one by one: the escape goes and the "[0m" after it, made of
        // printable characters, stays.
        QTest::newRow("campanello e escape") << QStringLiteral("\aA\x1b[0mB") << QStringLiteral("xA[0mB") << QStringLiteral("xA[0mB");
        // U+0085 and U+009B belong to the second block of control characters, above the ASCII
        // range, so a test for codes below 32 would let them through.
        QTest::newRow("controlli C1") << QStringLiteral("A\u0085\u009bB") << QStringLiteral("xAB") << QStringLiteral("xAB");
        QTest::newRow("accenti e simboli restano") << QStringLiteral("Città € ü") << QStringLiteral("xCittà € ü") << QStringLiteral("xCittà € ü");
    }
    void caratteriControllo()
    {
        QFETCH(QString, incollato);
        QFETCH(QString, riga);
        QFETCH(QString, note);
        QWidget finestra;
        auto* casella = new QLineEdit(&finestra);
        auto* testo = new QPlainTextEdit(&finestra);
        // Called on the window once both boxes are in it, with nothing done on the boxes
        // themselves.
        CaratteriControllo::ApplicaAFinestra(&finestra);
        QApplication::clipboard()->setText(incollato);
        casella->setText(QStringLiteral("xy"));
        // The caret is between x and y, so that the paste has text on both sides. "A\tB" must give
        // "xABy" with the caret at 3, which is the length of "xAB": counting the dropped tab would
        // put it at 4, after the y.
        casella->setCursorPosition(1);
        casella->paste();
        QCOMPARE(casella->text(), riga + QStringLiteral("y"));
        QCOMPARE(casella->cursorPosition(), int(riga.size()));
        // Selecting all and typing a letter replaces the text, which shows that shortcuts and
        // ordinary keys still work in a filtered box.
        QTest::keyClick(casella, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(casella, QStringLiteral("z"));
        QCOMPARE(casella->text(), QStringLiteral("z"));
        testo->setPlainText(QStringLiteral("x"));
        testo->moveCursor(QTextCursor::End);
        testo->paste();
        QCOMPARE(testo->toPlainText(), note);
        // A QPlainTextEdit takes Tab as text by default, so this has been turned on by the filter.
        // Without it Tab would type into the notes, or be dropped, and the focus would not move
        // on.
        QVERIFY(testo->tabChangesFocus());
        // The function used alone gives the single-line result; mid(1) removes the x that belongs
        // to the box of this test and not to the pasted text.
        QCOMPARE(CaratteriControllo::Togli(incollato), riga.mid(1));
    }

    // A box sized for a sample shows it whole even when its layout would make it narrow.
    void larghezzaPer_data()
    {
        QTest::addColumn<QString>("campione");
        QTest::newRow("percentuale") << QStringLiteral("100,00");
        QTest::newRow("codice fiscale") << QString::fromLatin1(CodiceFiscale);
        QTest::newRow("importo") << QString::fromLatin1(ImportoMassimo);
    }
    void larghezzaPer()
    {
        QFETCH(QString, campione);
        QWidget finestra;
        auto* l = new QHBoxLayout(&finestra);
        auto* casella = new QLineEdit(&finestra);
        auto* accanto = new QLineEdit(&finestra);
        l->addWidget(casella);
        // The neighbour has a stretch of 10 and the window is asked to be 20 pixels wide, so the
        // layout has every reason to squeeze the first box. The width set for the sample must hold
        // against both.
        l->addWidget(accanto, 10);
        Controlli::LarghezzaPer(casella, campione);
        finestra.resize(20, 30);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        casella->setText(campione);
        // Measured after the window has been exposed, when the layout has given the boxes their
        // real sizes.
        QVERIFY2(casella->fontMetrics().horizontalAdvance(campione) <= SpazioTesto(casella),
                 qPrintable(QString::number(SpazioTesto(casella))));
    }

    // Each register added to and changed with the keyboard alone: Ins opens the add window with
    // the focus on its first field, Tab moves, Enter saves; Tab to "&Modifica" and Space open the
    // change of the row just added.
    void tastiera_data()
    {
        // `pila` and `elenco` open the list, while the two text lists hold one entry for each stop
        // of Tab. An empty entry leaves that field as it is and moves on.
        QTest::addColumn<QString>("elenco");
        QTest::addColumn<QVariantList>("pila");
        QTest::addColumn<QStringList>("aggiunta");
        QTest::addColumn<QStringList>("modifica");
        QTest::addColumn<QString>("conta");  // rows holding a value: 1 after the add, then after the change
        QTest::addColumn<QString>("aggiunto");
        QTest::addColumn<QString>("modificato");
        // The value looked for is the parameter, so one query serves three counts. Here "Iva
        // cinque" gives 1 after the addition; after the change "Iva ridotta" gives 1 and "Iva
        // cinque" 0.
        const QString iva = QStringLiteral("SELECT COUNT(*) FROM TabellaIVA WHERE idTabIVA = 5 AND Descrizione = ?");
        QTest::newRow("codici iva") << QStringLiteral("frmBrCodIVA") << QVariantList() << QStringList{"5", "Iva cinque", "5"}
                                    << QStringList{"Iva ridotta"} << iva << "Iva cinque" << "Iva ridotta";
        QTest::newRow("condizioni di pagamento")
            << QStringLiteral("frmBrCondPag") << QVariantList() << QStringList{"Trenta giorni", "100", "30"}
            << QStringList{"Trenta giorni d.f."} << QStringLiteral("SELECT COUNT(*) FROM CondPag WHERE Descrizione = ? AND Giorni1 = 30")
            << "Trenta giorni" << "Trenta giorni d.f.";
        // The change leaves the code alone with an empty first entry and writes the description,
        // the second field.
        QTest::newRow("piano dei conti") << QStringLiteral("frmBrPianoConti") << QVariantList() << QStringList{"004", "Banca"}
                                         << QStringList{"", "Banca sociale"}
                                         << QStringLiteral("SELECT COUNT(*) FROM PianoConti WHERE idConto = '004' AND Descrizione = ?")
                                         << "Banca" << "Banca sociale";
        // The dates are typed as day/month/year and compared as year-month-day. The % accepts a
        // time after the date, so the test does not depend on whether one is stored.
        QTest::newRow("esercizi contabili")
            << QStringLiteral("frmBrEsercizi") << QVariantList{"C"} << QStringList{"2025", "01/01/2025", "31/12/2025"}
            << QStringList{"", "", "30/12/2025"} << QStringLiteral("SELECT COUNT(*) FROM EserciziContabili WHERE Anno = 2025 AND DataFin LIKE ?")
            << "2025-12-31%" << "2025-12-30%";
        QTest::newRow("esercizi iva") << QStringLiteral("frmBrEsercizi") << QVariantList{"I"}
                                      << QStringList{"2025", "01/01/2025", "31/12/2025"} << QStringList{"", "", "30/12/2025"}
                                      << QStringLiteral("SELECT COUNT(*) FROM EserciziIVA WHERE Anno = 2025 AND DataFin LIKE ?")
                                      << "2025-12-31%" << "2025-12-30%";
        // Clients and suppliers share table and window, and the letter pushed tells them apart.
        // The empty second entry steps over the field between the usual name and the company name.
        for (const char* tipo : {"C", "F"})
            QTest::addRow("clifor %s", tipo) << QStringLiteral("frmBrCliFor") << QVariantList{tipo} << QStringList{"NUOVO", "", "Nuovo srl"}
                                             << QStringList{"NUOVISSIMO"}
                                             << QStringLiteral("SELECT COUNT(*) FROM CliFor WHERE nomeAbituale = ? AND RagioneSociale1 = 'Nuovo srl'")
                                             << "NUOVO" << "NUOVISSIMO";
    }
    void tastiera()
    {
        QFETCH(QString, elenco);
        QFETCH(QVariantList, pila);
        QFETCH(QStringList, aggiunta);
        QFETCH(QStringList, modifica);
        QFETCH(QString, conta);
        QFETCH(QString, aggiunto);
        QFETCH(QString, modificato);
        Ditta ditta;
        // Counts through the row's query; the value is bound to its one placeholder.
        const auto righe = [&](const QString& valore) { return Db().Valore(conta, {valore}).toInt(); };
        // Stays at -1 if the list never gets as far as the count, which tells that case from an
        // addition that saved nothing and gives 0.
        int dopoAggiunta = -1;
        // Tells the edit window which texts to type. The same handler serves the addition and the
        // change, and the list sets this before each key that opens one. While it is null no field
        // is filled.
        const QStringList* testi = nullptr;
        // Runs for the list first and, from inside its key presses, for the edit windows. When the
        // Insert key press returns, the edit window has been filled, confirmed and closed, so the
        // count on the next line sees the result.
        const Modale::Gestore prima = Modale::ImpostaGestore([&](QDialog* d) {
            d->show();
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d))
                return int(QDialog::Rejected);
            if (d->objectName() == elenco) {
                testi = &aggiunta;
                QTest::keyClick(d->focusWidget(), Qt::Key_Insert);
                dopoAggiunta = righe(aggiunto);
                // The edit window had taken the activation, and keys sent to a window that is not
                // active would not behave as the user's do.
                d->activateWindow();
                if (!QTest::qWaitForWindowActive(d))
                    return int(QDialog::Rejected);
                testi = &modifica;
                // At most 50 steps, so a button out of reach does not hang the test. In that case
                // Space goes to some other control, no change is made and the final counts fail.
                for (int i = 0; i < 50 && d->focusWidget()->objectName() != QLatin1String("cmdVar"); ++i)
                    QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                QTest::keyClick(d->focusWidget(), Qt::Key_Space);
                // The list has no more to do and is closed as the user would close it.
                QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
                return d->result();
            }
            // The edit window: a field per text, Tab between them, Enter to save.
            for (int i = 0; testi && i < testi->size(); ++i) {
                // Tab comes before each text but the first: the window opens with the focus on its
                // first field, and that is part of what is tested.
                if (i > 0)
                    QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                if (testi->at(i).isEmpty())
                    continue;
                // End and then Shift+Home select the whole text, so what is typed replaces the
                // value shown when a row is being changed and does not add to it.
                QTest::keyClick(d->focusWidget(), Qt::Key_End);
                QTest::keyClick(d->focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
                QTest::keyClicks(d->focusWidget(), testi->at(i));
            }
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            // A window still open has refused to save. It is closed here so that the list can go
            // on, and the refusal shows in the messages and in the counts.
            if (d->isVisible())
                d->reject();
            return d->result();
        });
        for (const QVariant& v : pila)
            StackParametri::Push(v);
        RegistroFinestre::Apri(elenco);
        Modale::ImpostaGestore(prima);
        // Checked before the counts because a message usually explains them: its text appears in
        // the failure.
        QVERIFY2(ditta.amb.messaggi.Testi().isEmpty(), qPrintable(ditta.amb.messaggi.Testi().join(QStringLiteral(" | "))));
        QCOMPARE(dopoAggiunta, 1);
        QCOMPARE(righe(modificato), 1);
        // With the line above, this tells a change from a second insertion: the new value is there
        // once and the old one is gone.
        QCOMPARE(righe(aggiunto), 0);
    }

    // Every registered window has a row.
    void ogniFinestra()
    {
        // Built from Righe() alone. A window may have many rows, one for each case, and a single
        // one is enough here.
        QStringList conRiga;
        for (const Riga& r : Righe())
            conRiga << QLatin1String(r.finestra);
        for (const QString& nome : RegistroFinestre::Nomi())
            QVERIFY2(conRiga.contains(nome), qPrintable(nome + QStringLiteral(" non ha una riga nel controllo delle finestre")));
    }

    void finestra_data()
    {
        // The index is passed and not the row, which holds functions and would need to be known to
        // the meta-type system. It refers to the same kept list in `finestra` and in `guida`.
        QTest::addColumn<int>("riga");
        for (int i = 0; i < Righe().size(); ++i) {
            const Riga& r = Righe().at(i);
            // The tag joins window and case, for example "frmBrEsercizi iva"; with an empty case
            // it ends with the space.
            QTest::addRow("%s %s", r.finestra, r.caso) << i;
        }
    }

    void finestra()
    {
        QFETCH(int, riga);
        const Riga& r = Righe().at(riga);
        // False when the window did not open, for instance because the button has another name or
        // the window showed a message instead.
        QVERIFY2(ApriRiga(r, [&](QDialog* d) { Controlla(d, r); }), r.finestra);
        // A check that fails in Controlla ends that function and not this one; the failure is
        // recorded in the running test, and is read here to add the window's name.
        QVERIFY2(!QTest::currentTestFailed(), r.finestra);
    }
    // "&?" and F1 open the window's page once each, the same page.
    void guida_data() { finestra_data(); }
    void guida()
    {
        QFETCH(int, riga);
        const Riga& r = Righe().at(riga);
        QTemporaryDir programma;
        QVERIFY(programma.isValid());
        QVERIFY(QDir(programma.path()).mkpath(QStringLiteral("Guida/html")));
        // The help is looked for under the program folder, so a temporary one with the expected
        // subfolders lets the test decide which pages exist.
        modFinestre::ImpostaCartellaProgramma(programma.path());
        QStringList aperte;
        // Records the file in place of opening it in a viewer, and answers true as if the page had
        // opened. It refers to the local list, so the old function is put back below before this
        // one returns.
        const modFinestre::ApriPagina apri = modFinestre::ImpostaApertura([&](const QString& file) {
            aperte << file;
            return true;
        });
        QString argomento;
        bool conAiuto = false;
        QStringList dalPulsante;
        QStringList daF1;
        const bool controllata = ApriRiga(r, [&](QDialog* d) {
            argomento = modFinestre::ArgomentoGuida(d);
            QAbstractButton* aiuto = PulsanteAiuto(d);
            // A window needs both the button and a topic for this test. The flag is kept outside
            // the callback because the skip has to happen in the test function itself.
            conAiuto = aiuto && !argomento.isEmpty();
            if (!conAiuto)
                return;
            // The topic is known once the window is open, so its page is created now. It must be
            // there before the click, and closed so that its contents are on disk.
            QFile pagina(programma.filePath(QStringLiteral("Guida/html/") + argomento));
            if (pagina.open(QIODevice::WriteOnly))
                pagina.write("<html/>");
            pagina.close();
            aiuto->click();
            // Copied and then emptied, so that the page opened by F1 is not mixed with the one
            // opened by the button.
            dalPulsante = aperte;
            aperte.clear();
            d->activateWindow();
            // The key goes to the control with the focus, as it would for a user, or to the window
            // itself when no control has it. F1 has to work from inside a field, not just on the
            // window.
            QWidget* fuoco = d->focusWidget() ? d->focusWidget() : d;
            QTest::keyClick(fuoco, Qt::Key_F1);
            daF1 = aperte;
        });
        modFinestre::ImpostaApertura(apri);
        // Comes before the skip: a window that did not open also leaves the flag false, and would
        // otherwise be skipped and not failed.
        QVERIFY2(controllata, r.finestra);
        if (!conAiuto)
            QSKIP("no help button with a topic");
        const QString atteso = QDir::cleanPath(programma.filePath(QStringLiteral("Guida/html/") + argomento));
        // Compared as whole lists, so that opening the page twice fails as well as opening another
        // one.
        QCOMPARE(dalPulsante, QStringList{atteso});
        QCOMPARE(daF1, QStringList{atteso});
    }
    // Each window with a "&?" button names a topic in every mode and on every tab, whose page
    // the build installed; the list of topics gives that window for it, and every window the
    // list gives (the main window apart) opens its topic.
    void argomentiGuida()
    {
        // The pages that the build has put beside the binaries, not the temporary folder used by
        // `guida`.
        const QString guida = AmbienteTest::CartellaBinari() + QStringLiteral("/Guida/");
        const QMap<QString, QStringList> elenco = ElencoArgomenti(guida + QStringLiteral("argomenti.txt"));
        QVERIFY2(!elenco.isEmpty(), qPrintable(guida + QStringLiteral("argomenti.txt")));
        // The cost-centre windows and the two plain lists have a "&?" that opens nothing: no page
        // is given for them.
        const QStringList senzaPagina = {"frmBrCDC", "frmEditCDC", "frmEleTabelle", "frmStampaVideoStampante"};
        // The topics found for each window, over all its rows. They are needed after the loop, to
        // check the list in the opposite direction.
        QMap<QString, QStringList> viste;
        // The problems are collected and reported together at the end, so that one run names all
        // the windows to put right and not just the first.
        QStringList errori;
        for (const Riga& r : Righe() + FinestreDirette()) {
            const QString dove = QStringLiteral("%1 (%2)").arg(QLatin1String(r.finestra), QLatin1String(r.caso));
            QStringList argomenti;
            bool conAiuto = false;
            // A window that does not open is noted and left, since there is nothing to ask it.
            if (!ApriRiga(r, [&](QDialog* d) {
                    argomenti = ArgomentiDi(d);
                    conAiuto = PulsanteAiuto(d);
                })) {
                errori << dove + QStringLiteral(": non si apre");
                continue;
            }
            // The exemption works both ways: a window in it may lack a topic, but as soon as it
            // has one it must be taken off the list, or later gaps in it would go unnoticed.
            if (senzaPagina.contains(QLatin1String(r.finestra)) && !argomenti.isEmpty())
                errori << dove + QStringLiteral(": ha un argomento, va tolta dalle finestre senza pagina");
            else if (conAiuto && argomenti.isEmpty() && !senzaPagina.contains(QLatin1String(r.finestra)))
                errori << dove + QStringLiteral(": \"&?\" senza argomento");
            // For every topic two things are required: that its page is installed, and that the
            // list names this window next to it. A topic that the list does not have gives an
            // empty value and falls under the second.
            for (const QString& a : argomenti) {
                if (!QFileInfo(guida + QStringLiteral("html/") + a).isFile())
                    errori << dove + QStringLiteral(": manca la pagina ") + a;
                if (!elenco.value(a).contains(QLatin1String(r.finestra)))
                    errori << dove + QStringLiteral(": l'elenco non dà la finestra per ") + a;
            }
            // Added to what the other rows of the same window gave. A topic shown in one mode
            // alone, such as clients or suppliers, thus counts for the window as a whole.
            viste[QLatin1String(r.finestra)] << argomenti;
        }
        // The opposite direction finds what the loop above cannot: a topic in the list that its
        // window no longer opens, or a window in the list that has no row here.
        for (auto it = elenco.cbegin(); it != elenco.cend(); ++it)
            for (const QString& finestra : it.value())
                if (finestra != QLatin1String("frmMain") && !viste.value(finestra).contains(it.key()))
                    errori << it.key() + QStringLiteral(": ") + finestra + QStringLiteral(" non lo apre");
        QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));
    }
};

// The offscreen platform with a 1366x768 screen.
int main(int argc, char** argv)
{
    // Declared before the application so that the folder outlives it: the platform reads the
    // configuration from there, and the folder is deleted when main() ends.
    QTemporaryDir cartella;
    // A platform chosen from outside is respected, for instance to watch the windows on a real
    // display. Only an unset variable or the plain "offscreen" is replaced by the configured
    // screen.
    const QByteArray piattaforma = qgetenv("QT_QPA_PLATFORM");
    if (cartella.isValid() && (piattaforma.isEmpty() || piattaforma == "offscreen")) {
        QFile configurazione(cartella.filePath(QStringLiteral("schermo.json")));
        // The resolution is fixed along with the size, so that points become the same number of
        // pixels on every machine: at 96 dots per inch a 9 point font is 9 * 96 / 72 = 12 pixels
        // high. The width checks depend on it.
        if (configurazione.open(QIODevice::WriteOnly))
            configurazione.write(QStringLiteral(R"({"screens": [{"name": "Schermo", "x": 0, "y": 0, "width": %1, "height": %2,
                                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                     .arg(LarghezzaSchermo)
                                     .arg(AltezzaSchermo)
                                     .toUtf8());
        configurazione.close();
        // Must come before QApplication is built, because the platform is chosen in its
        // constructor. The file has been closed by then, so its contents can be read.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configurazione.fileName()));
    }
    QApplication app(argc, argv);
    TestControlloFinestre test;
    // QTEST_MAIN would do this by itself. With a main() of its own the test has to call it, so
    // that Qt Test knows where the source lies.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ControlloFinestre.moc"
