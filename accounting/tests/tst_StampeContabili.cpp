// The account cards and the trial balance as the user reads them, line by line, on the books'
// firm: every option that changes the text, the previous-year balance, the cost-centre blocks;
// a print made while another user saves reads one state of the firm.
#include <QtTest>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <thread>

#include "LibriContabili.h"
#include "TestoStampa.h"
#include "accounting/modSchedeConti.h"
#include "accounting/modSituazioneContabile.h"
#include "core/modErroriCondivisione.h"
#include "core/modStampa.h"

using libricontabili::Libri;

namespace {

using testostampa::Confronta;
using testostampa::Righe;
using testostampa::Testo;

// Sales at the shop (A1), the rest of the income statement at the office (C1), nothing at B1.
void CentriDiCosto(Libri& d)
{
    // B1 is created but no row is ever assigned to it, so the tests also show what happens to a
    // centre inside the chosen range without movements: it gets no block in the expected texts.
    d.Esegui(QStringLiteral("INSERT INTO TabellaCDC (CDC, Descrizione) VALUES ('A1', 'Negozio'), ('B1', 'Vuoto'), ('C1', 'Ufficio')"));
    // The amounts in the journal are whole numbers in ten-thousandths of a euro: 2000000 is the
    // 200,00 of the expected texts. The condition on the amount picks the invoice row and leaves
    // the 50,50 counter sale on the same account untouched.
    d.Esegui(QStringLiteral("UPDATE GiornaleRighe SET CDC = 'A1' WHERE idConto = '006.001.001' AND ImportoAvereEuro = 2000000"));
    // This must follow the update above, because it takes the rows still without a centre:
    // purchases 100,00 and the remaining sale of 50,50. Codes are compared as text, so '005' and
    // above covers the accounts under 005 and 006, while the balance sheet rows keep a Null
    // centre.
    d.Esegui(QStringLiteral("UPDATE GiornaleRighe SET CDC = 'C1' WHERE idConto >= '005' AND CDC IS NULL"));
}

// Base options for the trial balance: the whole of 2024, with the previous year starting on 1
// January 2023. The switches are left at their defaults, so each test turns on just what it is
// about.
modSituazioneContabile::Opzioni Anno2024()
{
    modSituazioneContabile::Opzioni o;
    o.DataIni = QDate(2024, 1, 1);
    o.DataFin = QDate(2024, 12, 31);
    o.DataIniContabile = QDate(2024, 1, 1);
    o.DataIniPrecedente = QDate(2023, 1, 1);
    return o;
}

// Base options for the account cards. DataIni and DataIniProposta start out equal; a test that
// moves DataIni forward leaves a gap between the two, and the movements in that gap become the
// opening balance of the card.
modSchedeConti::Opzioni Schede2024()
{
    modSchedeConti::Opzioni o;
    o.DataIni = QDate(2024, 1, 1);
    o.DataFin = QDate(2024, 12, 31);
    o.DataIniProposta = QDate(2024, 1, 1);
    o.DataIniPrecedente = QDate(2023, 1, 1);
    o.DataFinPrecedente = QDate(2023, 12, 31);
    return o;
}

// Prints the trial balance into the file supplied by Testo and gives back its lines. The outcome
// returned by the writer is dropped here, so a test that needs it, such as nessunCentro, calls the
// writer itself.
QStringList Situazione(Libri& d, const modSituazioneContabile::Opzioni& o)
{
    return Testo([&](modStampa::FileStampa& f) { modSituazioneContabile::ScriviFileSituazioneContabile(d.c(), f, o); });
}

// The same for the account cards; the outcome is dropped here too.
QStringList Schede(Libri& d, const modSchedeConti::Opzioni& o)
{
    return Testo([&](modStampa::FileStampa& f) { modSchedeConti::ScriviSchedeConti(d.c(), f, o); });
}

// No option on: one line for each account, then the total of each section. The balance sheet adds
// up as 294,50 + 500,00 + 244,00 + 22,00 = 1.060,50 on Dare and 500,00 + 244,00 + 122,00 + 44,00 =
// 910,00 on Avere. The two section balances, 150,50 and -150,50, cancel out because the articles
// balance. Amounts are right-aligned in three columns of 16 on a line of 100 characters, so every
// space in these texts counts.
const QStringList Atteso_completa = Righe({
        "001.001.001 Cassa                                             294,50          500,00         -205,50",
        "001.002.001 Banca                                             500,00            0,00          500,00",
        "002.001.001 Crediti v/clienti                                 244,00          244,00            0,00",
        "003.001.001 Debiti v/fornitori                                  0,00          122,00         -122,00",
        "004.001.001 IVA acquisti                                       22,00            0,00           22,00",
        "004.002.001 IVA vendite                                         0,00           44,00          -44,00",
        "                                                     --------------- --------------- ---------------",
        "TOTALE STATO PATRIMONIALE                                   1.060,50          910,00          150,50",
        "",
        "",
        "",
        "005.001.001 Merci c/acquisti                                  100,00            0,00          100,00",
        "006.001.001 Merci c/vendite                                     0,00          250,50         -250,50",
        "                                                     --------------- --------------- ---------------",
        "TOTALE CONTO ECONOMICO                                        100,00          250,50         -150,50",
        "",
});

// Subtotals by account group and by master, each made of a ruled line with the label and then a
// line with code, description and sums. Master 001 is 294,50 + 500,00 = 794,50 on Dare and 500,00
// on Avere, balance 294,50. Groups such as 003.001 and 004 are printed with a blank description
// rather than skipped. The section totals must stay those of the plain print: the subtotals are
// not added in a second time.
const QStringList Atteso_totali = Righe({
        "001.001.001 Cassa                                             294,50          500,00         -205,50",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "001.001     Cassa e valori                                    294,50          500,00         -205,50",
        "",
        "001.002.001 Banca                                             500,00            0,00          500,00",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "001.002     Banche                                            500,00            0,00          500,00",
        "",
        "TOTALE MASTRO                                        --------------- --------------- ---------------",
        "001         DISPONIBILITA'                                    794,50          500,00          294,50",
        "",
        "002.001.001 Crediti v/clienti                                 244,00          244,00            0,00",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "002.001     Clienti                                           244,00          244,00            0,00",
        "",
        "TOTALE MASTRO                                        --------------- --------------- ---------------",
        "002         CREDITI                                           244,00          244,00            0,00",
        "",
        "003.001.001 Debiti v/fornitori                                  0,00          122,00         -122,00",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "003.001                                                         0,00          122,00         -122,00",
        "",
        "TOTALE MASTRO                                        --------------- --------------- ---------------",
        "003                                                             0,00          122,00         -122,00",
        "",
        "004.001.001 IVA acquisti                                       22,00            0,00           22,00",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "004.001                                                        22,00            0,00           22,00",
        "",
        "004.002.001 IVA vendite                                         0,00           44,00          -44,00",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "004.002                                                         0,00           44,00          -44,00",
        "",
        "TOTALE MASTRO                                        --------------- --------------- ---------------",
        "004                                                            22,00           44,00          -22,00",
        "",
        "                                                     --------------- --------------- ---------------",
        "TOTALE STATO PATRIMONIALE                                   1.060,50          910,00          150,50",
        "",
        "",
        "",
        "005.001.001 Merci c/acquisti                                  100,00            0,00          100,00",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "005.001     Acquisti                                          100,00            0,00          100,00",
        "",
        "TOTALE MASTRO                                        --------------- --------------- ---------------",
        "005         COSTI                                             100,00            0,00          100,00",
        "",
        "006.001.001 Merci c/vendite                                     0,00          250,50         -250,50",
        "TOTALE CONTO                                         --------------- --------------- ---------------",
        "006.001     Vendite                                             0,00          250,50         -250,50",
        "",
        "TOTALE MASTRO                                        --------------- --------------- ---------------",
        "006         RICAVI                                              0,00          250,50         -250,50",
        "",
        "                                                     --------------- --------------- ---------------",
        "TOTALE CONTO ECONOMICO                                        100,00          250,50         -150,50",
        "",
});

// Groups and masters without the single accounts, with the previous year included. Cash becomes
// 1.000,00 + 294,50 = 1.294,50 on Dare and the customers 1.000,00 + 244,00 = 1.244,00 on Avere.
// The balance sheet total is therefore split in two: 1.000,00 before and 1.060,50 in the year give
// 2.060,50. The income statement has no such split and keeps the figures of the year. The dashed
// separator stands between masters, not after the last one, where the section total brings its own
// rule.
const QStringList Atteso_condensata = Righe({
        "001.001     Cassa e valori                                  1.294,50          500,00          794,50",
        "001.002     Banche                                            500,00            0,00          500,00",
        "001         DISPONIBILITA'                                  1.794,50          500,00        1.294,50",
        "----------------------------------------------------------------------------------------------------",
        "002.001     Clienti                                           244,00        1.244,00       -1.000,00",
        "002         CREDITI                                           244,00        1.244,00       -1.000,00",
        "----------------------------------------------------------------------------------------------------",
        "003.001                                                         0,00          122,00         -122,00",
        "003                                                             0,00          122,00         -122,00",
        "----------------------------------------------------------------------------------------------------",
        "004.001                                                        22,00            0,00           22,00",
        "004.002                                                         0,00           44,00          -44,00",
        "004                                                            22,00           44,00          -22,00",
        "                                                     --------------- --------------- ---------------",
        "TOTALE ESERCIZIO PRECEDENTE                                 1.000,00        1.000,00            0,00",
        "TOTALE ESERCIZIO CORRENTE                                   1.060,50          910,00          150,50",
        "TOTALE STATO PATRIMONIALE                                   2.060,50        1.910,00          150,50",
        "",
        "",
        "",
        "005.001     Acquisti                                          100,00            0,00          100,00",
        "005         COSTI                                             100,00            0,00          100,00",
        "----------------------------------------------------------------------------------------------------",
        "006.001     Vendite                                             0,00          250,50         -250,50",
        "006         RICAVI                                              0,00          250,50         -250,50",
        "                                                     --------------- --------------- ---------------",
        "TOTALE CONTO ECONOMICO                                        100,00          250,50         -150,50",
        "",
});

// One block for each centre with movements, and only the income statement in it, as the balance
// sheet rows carry no centre. A1 and C1 together give back the whole: sales 200,00 + 50,50 =
// 250,50, and balances -200,00 + 49,50 = -150,50. B1 is in the range but has no rows, so it leaves
// no heading behind. The separator appears in C1, which has two masters, and not in A1, which has
// one.
const QStringList Atteso_centri = Righe({
        "CDC A1    - Negozio",
        "",
        "006.001.001 Merci c/vendite                                     0,00          200,00         -200,00",
        "                                                     --------------- --------------- ---------------",
        "TOTALE CONTO ECONOMICO                                          0,00          200,00         -200,00",
        "",
        "",
        "CDC C1    - Ufficio",
        "",
        "005.001.001 Merci c/acquisti                                  100,00            0,00          100,00",
        "----------------------------------------------------------------------------------------------------",
        "006.001.001 Merci c/vendite                                     0,00           50,50          -50,50",
        "                                                     --------------- --------------- ---------------",
        "TOTALE CONTO ECONOMICO                                        100,00           50,50           49,50",
        "",
        "",
});

// Three cards with a running balance. Cash opens at 1.000,00, then goes to 500,00, 744,00 and
// 794,50; its totals include the opening, 1.294,50 against 500,00. The customers open at
// -1.000,00, go to -756,00 and return to -1.000,00, and the final balance is printed without sign
// in the Avere column. A day with a single row, such as 1 March, gets a blank line instead of day
// totals. The bank has no earlier movements, so its opening line is printed with empty amounts.
// The customer's name is shown on the customers' card only.
const QStringList Atteso_schede = Righe({
        "----------------------------------------------------------------------------------------------------------------------------",
        "001.001.001 - DISPONIBILITA' - Cassa e valori - Cassa",
        "-----------------------------------------------------",
        "                                            SALDO ESERCIZIO PRECEDENTE                              1.000,00                        1.000,00",
        "01/03/2024 01/03/2024                       Versamento in banca                  001.002.001                          500,00          500,00",
        "                                            Distinta 44",
        "",
        "02/03/2024 02/03/2024                       Incasso fattura 1                    002.001.001          244,00                          744,00",
        "02/03/2024 02/03/2024                       Vendita al banco                     006.001.001           50,50                          794,50",
        "                                                                                             --------------- ---------------",
        "                                            Totali giorno                                             294,50",
        "",
        "                                                                                             --------------- ---------------",
        "                                            Totali                                                  1.294,50          500,00",
        "                                            Saldo                                                     794,50",
        "----------------------------------------------------------------------------------------------------------------------------",
        "001.002.001 - DISPONIBILITA' - Banche - Banca",
        "---------------------------------------------",
        "                                            SALDO ESERCIZIO PRECEDENTE",
        "01/03/2024 01/03/2024                       Versamento in banca                  001.001.001          500,00                          500,00",
        "",
        "                                                                                             --------------- ---------------",
        "                                            Totali                                                    500,00",
        "                                            Saldo                                                     500,00",
        "----------------------------------------------------------------------------------------------------------------------------",
        "002.001.001 - CREDITI - Clienti - Crediti v/clienti",
        "---------------------------------------------------",
        "                                            SALDO ESERCIZIO PRECEDENTE                                              1.000,00       -1.000,00",
        "02/03/2024 02/03/2024 1          02/03/2024 Fattura vendita Rossi              1 006.001.001          244,00                         -756,00 ROSSI",
        "02/03/2024 02/03/2024                       Incasso fattura 1                    001.001.001                          244,00       -1.000,00 ROSSI",
        "                                                                                             --------------- ---------------",
        "                                            Totali giorno                                             244,00          244,00",
        "",
        "                                                                                             --------------- ---------------",
        "                                            Totali                                                    244,00        1.244,00",
        "                                            Saldo                                                                   1.000,00",
});

// The card starts on 2 March, so the 500,00 paid into the bank on 1 March is not listed but
// brought forward as the opening of the year. Totals are 294,50 against 500,00, hence a balance of
// 205,50 on Avere. The 1.000,00 of the previous year stays out because that option is off, and
// without the running balance the rows end at the Avere column.
const QStringList Atteso_scheda = Righe({
        "----------------------------------------------------------------------------------------------------------------------------",
        "001.001.001 - DISPONIBILITA' - Cassa e valori - Cassa",
        "-----------------------------------------------------",
        "                                            SALDO PARTE INIZIALE ESERCIZIO                                            500,00",
        "02/03/2024 02/03/2024                       Incasso fattura 1                    002.001.001          244,00",
        "02/03/2024 02/03/2024                       Vendita al banco                     006.001.001           50,50",
        "                                                                                             --------------- ---------------",
        "                                            Totali                                                    294,50          500,00",
        "                                            Saldo                                                                     205,50",
});

// Cards grouped by centre, each group closed by its own totals. In C1 they span two cards: 100,00
// on Dare and 50,50 on Avere leave 49,50 on Dare. Account 006.001.001 has a card in both centres,
// each with only the rows of that centre. No opening line is printed, as neither opening option is
// on.
const QStringList Atteso_schedecentri = Righe({
        "CDC A1    - Negozio",
        "",
        "----------------------------------------------------------------------------------------------------------------------------",
        "006.001.001 - RICAVI - Vendite - Merci c/vendite",
        "------------------------------------------------",
        "02/03/2024 02/03/2024 1          02/03/2024 Fattura vendita Rossi              1 002.001.001                          200,00",
        "                                                                                             --------------- ---------------",
        "                                            Totali                                                                    200,00",
        "                                            Saldo                                                                     200,00",
        "                                                                                             --------------- ---------------",
        "                                            Totali CDC                                                                200,00",
        "                                            Saldo                                                                     200,00",
        "CDC C1    - Ufficio",
        "",
        "----------------------------------------------------------------------------------------------------------------------------",
        "005.001.001 - COSTI - Acquisti - Merci c/acquisti",
        "-------------------------------------------------",
        "01/03/2024 01/03/2024 F12        28/02/2024 Fattura acquisto Bianchi           7 003.001.001          100,00",
        "                                                                                             --------------- ---------------",
        "                                            Totali                                                    100,00",
        "                                            Saldo                                                     100,00",
        "----------------------------------------------------------------------------------------------------------------------------",
        "006.001.001 - RICAVI - Vendite - Merci c/vendite",
        "------------------------------------------------",
        "02/03/2024 02/03/2024                       Vendita al banco                     001.001.001                           50,50",
        "                                                                                             --------------- ---------------",
        "                                            Totali                                                                     50,50",
        "                                            Saldo                                                                      50,50",
        "                                                                                             --------------- ---------------",
        "                                            Totali CDC                                                100,00           50,50",
        "                                            Saldo                                                      49,50",
});


// Another user on the same firm file, in a thread of its own: once told to, it saves two
// articles (one of the year before) through the program's write protocol. The report's
// connection tells it to when a statement starts after its first journal read, so that the
// save falls inside the print; the print then goes on once the save has committed or is
// waiting for the print's read. The lock waits pass no real time: the save's last until the
// print's read ends (a statement ending the read transaction, or the print's end), the print's
// own (a new read while the save is committing) until the save has ended.
class SalvataggioDurante {
public:
    // `segnale`: the save starts at the first statement holding it that follows the first
    // journal read (any statement when empty).
    explicit SalvataggioDurante(db::Connessione& lettore, const QByteArray& segnale = {}) : m_lettore(lettore), m_segnale(segnale)
    {
        // The hook is called when a connection meets a lock, from the thread of that connection,
        // so the thread id tells the save's waits from the print's. It is installed before the
        // thread is started, and the previous hook is kept to be put back at the end.
        m_pausaPrima = db::ImpostaPausaBlocchi([this](int) {
            std::unique_lock<std::mutex> l(m_m);
            if (std::this_thread::get_id() == m_scrittore.get_id()) {
                ++attese;
                // Cleared at every wait, so that a read that ended earlier does not release this
                // one: the save goes on at the next COMMIT of the print or when the print has
                // ended.
                m_letturaFinita = false;
                m_cv.notify_all();
                // The wait releases the mutex, which the trace callback needs to report the end of
                // the read. The 30 seconds are only a limit that keeps a broken test from hanging.
                m_cv.wait_for(l, std::chrono::seconds(30), [this] { return m_letturaFinita || m_stampaFinita; });
            } else if (m_avviato) {
                // Before the save has started there is nothing to wait for and the hook returns at
                // once. Afterwards the print's thread sleeps here until the save has ended,
                // instead of trying the lock again and again.
                m_cv.wait_for(l, std::chrono::seconds(30), [this] { return m_finito; });
            }
        });
        // The file name is copied into the thread, which opens its own connection. The thread then
        // stops on m_via, so it cannot reach the hook before m_scrittore holds its id.
        m_scrittore = std::thread([this, file = lettore.File()] { Scrivi(file); });
        // STMT events come as a statement begins and PROFILE events as it finishes; the first
        // decides when to save, the second tells when a read has ended. The trace is set on the
        // print's connection alone, so the statements of the save do not pass through it.
        sqlite3_trace_v2(m_lettore.Motore(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &SalvataggioDurante::Traccia, this);
    }
    // The order matters: first no more callbacks into this object, then the thread is released and
    // joined, and only then the hook is put back, since the thread may be inside it until it ends.
    // This also runs when a check of the test fails and returns early.
    ~SalvataggioDurante()
    {
        // An empty mask with a null callback removes the trace; the connection outlives this
        // object and would otherwise call into freed memory at its next statement.
        sqlite3_trace_v2(m_lettore.Motore(), 0, nullptr, nullptr);
        // It must come before m_via is set: the thread, once awake, tells from m_stampaFinita
        // without m_avviato that it has to leave without saving.
        StampaFinita();
        {
            std::lock_guard<std::mutex> l(m_m);
            m_via = true;  // a print that never reached the journal still lets the thread end
            m_cv.notify_all();
        }
        // Salvato() may have joined the thread already, and a second join on it would throw.
        if (m_scrittore.joinable())
            m_scrittore.join();
        db::ImpostaPausaBlocchi(m_pausaPrima);
    }
    // Tells the save that no more reads of the print will come. It frees a save still waiting for
    // a COMMIT, and may be called more than once, as Salvato() and the destructor both do.
    void StampaFinita()
    {
        std::lock_guard<std::mutex> l(m_m);
        m_stampaFinita = true;
        m_cv.notify_all();
    }
    // Ends the thread and tells whether the save committed.
    bool Salvato()
    {
        // Call Salvato() only once Avviato() is true. A thread that was never told to start is
        // still waiting for m_via, which is not set here, and the join would not return.
        StampaFinita();
        if (m_scrittore.joinable())
            m_scrittore.join();
        // Read without the mutex: after the join no other thread writes it.
        return m_salvato;
    }
    // Meant for the thread that prints, the one whose trace callback sets the flag.
    bool Avviato() const { return m_avviato; }
    // Changed under the mutex by the save's thread. The test reads it after Salvato(), when that
    // thread has ended.
    int attese = 0;  // the save's lock waits

private:
    // Static because SQLite takes a plain function pointer; the object comes back through the
    // context argument. It runs on the print's thread, inside the call that executes the
    // statement, so waiting here holds the print at exactly that point.
    static int Traccia(unsigned evento, void* contesto, void* istruzione, void* testo)
    {
        auto* s = static_cast<SalvataggioDurante*>(contesto);
        if (evento == SQLITE_TRACE_PROFILE) {
            // For a PROFILE event the third argument is the statement itself and the fourth is its
            // duration, so the text has to be asked of the statement. The comparison is case
            // sensitive and needs COMMIT at the very start.
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(istruzione))).startsWith("COMMIT")) {
                std::lock_guard<std::mutex> l(s->m_m);
                s->m_letturaFinita = true;
                s->m_cv.notify_all();
            }
            return 0;
        }
        // One save for each object: once it has been started, later statements pass straight
        // through. PROFILE events are handled above this test, since the end of the read matters
        // precisely after the start.
        if (s->m_avviato)
            return 0;
        const QByteArray sql(static_cast<const char*>(testo));
        // The first statement on the journal only sets the flag and is let through, so that the
        // print has already read part of its figures when the save comes. The flag is used by the
        // print's thread alone and needs no mutex.
        if (!s->m_giornaleLetto) {
            s->m_giornaleLetto = sql.contains("GiornaleRighe");
            return 0;
        }
        // An empty signal is contained in any text, so without a signal the save starts at the
        // very next statement after the first journal read.
        if (!sql.contains(s->m_segnale))
            return 0;
        // Set before m_via is published under the mutex: the save's thread looks at it only after
        // seeing m_via, and so finds it already true.
        s->m_avviato = true;
        std::unique_lock<std::mutex> l(s->m_m);
        s->m_via = true;
        s->m_cv.notify_all();
        // The print stays here until the save has either ended or met its first lock. This makes
        // the overlap certain and not a matter of timing: the print cannot run on before the save
        // has really tried.
        s->m_cv.wait_for(l, std::chrono::seconds(30), [s] { return s->m_finito || s->attese > 0; });
        return 0;
    }
    // Body of the save's thread: wait for the signal, write, then publish the result.
    void Scrivi(const QString& file)
    {
        {
            std::unique_lock<std::mutex> l(m_m);
            // This wait has no time limit; it ends when the trace callback or the destructor sets
            // m_via.
            m_cv.wait(l, [this] { return m_via; });
            // Woken by the destructor and not by a statement of the print: nothing must be written
            // to the books.
            if (m_stampaFinita && !m_avviato)
                return;
        }
        bool salvato = false;
        {
            // A connection of its own, as another user would have: through the print's connection
            // the statements would fall inside the print's own transaction and no lock would be
            // met. It is closed at the end of this block, before m_finito is announced.
            db::Connessione c(file);
            salvato = modErroriCondivisione::EseguiScrittura(c, [](modErroriCondivisione::Scrittura& s) {
                // The December article changes the previous-year balance and the March one changes
                // the rows and totals of the year. A print mixing the two states would then show
                // figures that agree with neither the earlier nor the later print.
                for (const char* data : {"2023-12-20", "2024-03-02"}) {
                    s.Esegui(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, "
                                            "ContoAvere) VALUES (?, ?, 'Vendita al banco', '001.001.001', '006.001.001')"),
                             {data, data});
                    // Taken right after the heading is inserted and before the rows are, since
                    // both rows must refer to the heading's id.
                    const qint64 id = s.Connessione().UltimoId();
                    // 700000 is 70,00 euros, on Dare for cash and on Avere for sales, so each
                    // article balances. The centre A1 does not affect the prints of this test,
                    // which do not choose centres.
                    s.Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDareEuro, "
                                            "ImportoAvereEuro, CDC) VALUES (?, 1, '001.001.001', 700000, 0, 'A1'), "
                                            "(?, 2, '006.001.001', 0, 700000, 'A1')"),
                             {id, id});
                }
            });
        }
        std::lock_guard<std::mutex> l(m_m);
        // The result is stored before m_finito under the same mutex, so whoever sees the save as
        // ended also sees its outcome.
        m_salvato = salvato;
        m_finito = true;
        m_cv.notify_all();
    }

    // A reference: the connection must outlive this object, which still uses it in the destructor.
    db::Connessione& m_lettore;
    QByteArray m_segnale;
    db::FunzionePausaBlocchi m_pausaPrima;
    // Started in the body of the constructor and not in the initialiser list, because the mutex,
    // the condition and the flags declared below must exist before the thread touches them.
    std::thread m_scrittore;
    std::mutex m_m;
    // A single condition serves all the waits of both threads, hence notify_all everywhere: each
    // one wakes, checks its own flags and goes back to sleep if they are not set.
    std::condition_variable m_cv;
    // Lets the save's thread leave its first wait, either to write or to end.
    bool m_via = false;
    // The save has run to its end, whether it committed or not; m_salvato tells which.
    bool m_finito = false;
    bool m_salvato = false;
    bool m_stampaFinita = false;
    bool m_giornaleLetto = false;
    bool m_avviato = false;
    // Raised by a COMMIT of the print and lowered again at each lock wait of the save.
    bool m_letturaFinita = false;
};

// The cards of a print, each from its top line on.
QList<QStringList> PerScheda(const QStringList& righe)
{
    QList<QStringList> schede;
    for (const QString& r : righe) {
        // A card opens with a rule of exactly 124 dashes, the same width even when the running
        // balance makes the rows longer. The rule under the title is as long as the title, so it
        // does not open a new card. Lines before the first rule, if any, go into a first group
        // instead of being lost; no lines give no groups.
        if (r == QString(124, u'-') || schede.isEmpty())
            schede.append(QStringList());
        schede.last() << r;
    }
    return schede;
}

}  // namespace

// Each slot builds its own Libri, so changes to the books do not carry over from one test or data
// row to the next. A slot named with _data only supplies the rows on which Qt Test runs the slot
// of the same name.
class TestStampeContabili : public QObject {
    Q_OBJECT

private slots:
    void situazione_data();
    void situazione();
    void intestazioni();
    void segnoNulloStampato();
    void codiciComeIlDatabase();
    void nessunCentro();
    void schede_data();
    void schede();
    void salvataggioDuranteLaStampa_data();
    void salvataggioDuranteLaStampa();
};

// The first column chooses the options in situazione(), the second is the text expected. A new row
// needs its own branch there, otherwise it runs with the base options, as "completa" does on
// purpose.
void TestStampeContabili::situazione_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("atteso");
    QTest::newRow("completa") << "completa" << Atteso_completa;
    QTest::newRow("totali conto e mastro") << "totali" << Atteso_totali;
    QTest::newRow("condensata con esercizio precedente") << "condensata" << Atteso_condensata;
    QTest::newRow("centri di costo") << "centri" << Atteso_centri;
}

void TestStampeContabili::situazione()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, atteso);
    Libri d;
    modSituazioneContabile::Opzioni o = Anno2024();
    if (caso == QLatin1String("totali")) {
        o.TotConto = o.TotMastro = true;
    } else if (caso == QLatin1String("condensata")) {
        // The subtotals are needed as well: with the single accounts left out, the group and
        // master lines are all that remains of the detail.
        o.TotConto = o.TotMastro = o.NonStampareSottoconti = o.SeparatoreMastri = true;
        o.EsercizioPrecedente = true;
    } else if (caso == QLatin1String("centri")) {
        CentriDiCosto(d);
        o.SeparatoreMastri = true;
        // The limits need not be existing centres. Compared as text, 'A' comes before A1 and 'Z'
        // after C1, so all three centres fall inside.
        o.CDCIni = QStringLiteral("A");
        o.CDCFin = QStringLiteral("Z");
    }
    Confronta(Situazione(d, o), atteso);
}

void TestStampeContabili::intestazioni()
{
    modSituazioneContabile::Opzioni o = Anno2024();
    // An end date other than 31 December shows that the heading takes the period from the options.
    o.DataFin = QDate(2024, 3, 31);
    const QDateTime adesso(QDate(2024, 4, 2), QTime(9, 5));
    QStringList video = modSituazioneContabile::Intestazione(o, QStringLiteral("Ditta Prova Srl"), adesso, false);
    QCOMPARE(video.size(), 6);
    // The name takes 15 characters and the date with time 16, so 69 spaces bring the line to the
    // full 100.
    QCOMPARE(video.at(0), QStringLiteral("Ditta Prova Srl") + QString(69, u' ') + QStringLiteral("02/04/2024 09:05"));
    QCOMPARE(video.at(1), QString(100, u'-'));
    QCOMPARE(video.at(2), QString(24, u' ') + QStringLiteral("SITUAZIONE CONTABILE DAL 01/01/2024 AL 31/03/2024"));
    QCOMPARE(video.at(4), QStringLiteral("Conto       Descrizione conto                                   Dare           Avere           Saldo"));
    // For the printer the first line carries just the firm's name; the time is passed null here
    // and does not appear.
    const QStringList stampante = modSituazioneContabile::Intestazione(o, QStringLiteral("Ditta Prova Srl"), QDateTime(), true);
    QCOMPARE(stampante.at(0), QStringLiteral("Ditta Prova Srl"));
    // The same title as on screen with the page mark added: 24 + 49 + 18 + 8 = 99 characters,
    // within the 100 of the line.
    QCOMPARE(stampante.at(2), video.at(2) + QString(18, u' ') + QStringLiteral("Pag. @@@"));

    modSchedeConti::Opzioni s = Schede2024();
    s.DataFin = QDate(2024, 3, 31);
    // These two options widen the print by a balance column of 16 characters and a name column of
    // 26, which the checks on the rule and on the column titles below rely on.
    s.SaldoRiga = s.StampaCliFor = true;
    const QStringList schede = modSchedeConti::Intestazione(s, QStringLiteral("Ditta Prova Srl"), QDate(2024, 3, 31), true);
    QCOMPARE(schede.at(0).size(), 124);
    // 15 characters of name, 99 spaces and 10 of date make 124: the first line keeps the basic
    // width even though the rule below it is 166 long.
    QVERIFY(schede.at(0).endsWith(QStringLiteral("Prova Srl") + QString(99, u' ') + QStringLiteral("31/03/2024")));
    QCOMPARE(schede.at(1), QString(124 + 16 + 26, u'-'));
    // 39 spaces, 45 of title, 32 spaces and 8 of page mark make 124 again, so the page mark also
    // ignores the extra columns.
    QCOMPARE(schede.at(2), QString(39, u' ') + QStringLiteral("SCHEDE CONTABILI DAL 01/01/2024 AL 31/03/2024") + QString(32, u' ')
                               + QStringLiteral("Pag. @@@"));
    QVERIFY(schede.at(4).endsWith(QStringLiteral("Dare           Avere           Saldo Cliente/Fornitore")));
}

// With the accounts filter on, only an explicit "S" leaves an account out: a Null mark, as old
// charts of accounts hold, is printed, in the accounts and in the current-year split alike.
void TestStampeContabili::segnoNulloStampato()
{
    Libri d;
    // In SQL a comparison of Null with 'S' is neither true nor false, so a plain "different from
    // S" would silently drop this account. The three accounts cover Null, 'N' and 'S'.
    d.Esegui(QStringLiteral("UPDATE PianoConti SET IgnoraInSituazioneContabile = NULL WHERE idConto = '001.001.001'"));
    d.Esegui(QStringLiteral("UPDATE PianoConti SET IgnoraInSituazioneContabile = 'N' WHERE idConto = '001.002.001'"));
    d.Esegui(QStringLiteral("UPDATE PianoConti SET IgnoraInSituazioneContabile = 'S' WHERE idConto = '002.001.001'"));
    modSituazioneContabile::Opzioni o = Anno2024();
    o.FiltroConti = true;
    o.EsercizioPrecedente = true;
    const QStringList righe = Situazione(d, o);
    const QString testo = righe.join(QLatin1Char('\n'));
    QVERIFY(testo.contains(QStringLiteral("001.001.001 Cassa")));
    QVERIFY(testo.contains(QStringLiteral("001.002.001 Banca")));
    QVERIFY(!testo.contains(QStringLiteral("002.001.001")));
    // Cassa 1.294,50 / 500 with the year before, Banca 500, debts 122, VAT 22 and 44.
    QVERIFY(righe.contains(QStringLiteral("TOTALE ESERCIZIO CORRENTE                                     816,50          666,00          150,50")));
    // The previous year adds only the 1.000,00 of cash. Its counterpart is on the customers'
    // account, which is left out, so the balance rises to 1.150,50 instead of staying at 150,50.
    QVERIFY(righe.contains(QStringLiteral("TOTALE STATO PATRIMONIALE                                   1.816,50          666,00        1.150,50")));
    // Without the filter the marked account is printed too.
    o.FiltroConti = false;
    QVERIFY(Situazione(d, o).join(QLatin1Char('\n')).contains(QStringLiteral("002.001.001 Crediti v/clienti")));
}

// Each row is summed into its account as the database compares codes, letters without case,
// whatever the code's length, among many accounts; a row of an account of neither section is
// left out. Account k gets k + 1 euros on Dare from a row writing its code in lower case and
// 1 euro on Avere from a row writing it as the chart does.
void TestStampeContabili::codiciComeIlDatabase()
{
    Libri d;
    QMap<QString, int> dare;
    for (int k = 0; k < 150; ++k) {
        // The number in base 36 makes each code unique and brings letters into many of them: 10
        // gives A, 149 gives 45.
        const QString base = QString::number(k, 36).toUpper();
        // Lengths run from 1 to 11 in turn. With k = 10 the code is A, a dot and nine Q, 11
        // characters; with k = 44 the wanted length is 1 but the base is 18, and both its
        // characters are kept.
        const int lunghezza = 1 + k % 11;
        QString codice = base;
        if (lunghezza > base.size())
            codice += QLatin1Char('.') + QString(lunghezza - base.size() - 1, u'Q');
        d.Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo) VALUES (?, ?, 'SP')"),
                 {codice, QStringLiteral("Conto %1").arg(k)});
        // Named variables and not temporaries, because the pointers from constData() are valid
        // only as long as the arrays live.
        const QByteArray maiuscolo = codice.toUtf8(), minuscolo = codice.toLower().toUtf8();
        const QByteArray importo = QByteArray::number(k + 1);
        // One article with both rows on the same account, written in two ways. If the two
        // spellings were taken as different accounts, Dare and Avere would not meet on one line.
        d.Articolo("2024-03-05", "Prova", minuscolo.constData(), maiuscolo.constData(), {},
                   {{minuscolo.constData(), importo.constData(), ""}, {maiuscolo.constData(), "", "1"}});
        dare.insert(codice, k + 1);
    }
    // A row on the bare master code, for 7 euros on Dare. It must not reach the total checked at
    // the end, which has no room for it.
    d.Articolo("2024-03-05", "Mastro", "001", "001", {}, {{"001", "7", ""}});

    const QStringList righe = Situazione(d, Anno2024());
    int trovati = 0;
    for (const QString& riga : righe) {
        const QStringList parti = riga.split(u' ', Qt::SkipEmptyParts);
        // Blank lines, rules, totals and the firm's own accounts are passed over: their first word
        // is not one of the codes inserted above.
        if (parti.isEmpty() || !dare.contains(parti.first()))
            continue;
        ++trovati;
        // Counted from the end of the line, because the description "Conto 12" is itself more than
        // one word; the last three words are Dare, Avere and balance. Up to 150 euros no thousands
        // separator comes in.
        QCOMPARE(parti.at(parti.size() - 3), QStringLiteral("%1,00").arg(dare.value(parti.first())));
        QCOMPARE(parti.at(parti.size() - 2), QStringLiteral("1,00"));
    }
    // Without this count an account missing from the print would go unnoticed, as the loop checks
    // only the lines it finds.
    QCOMPARE(trovati, dare.size());
    // 1.060,50 and 910,00 of the firm, plus 1 to 150 euros and 150 times 1 euro.
    QVERIFY(righe.contains(QStringLiteral("TOTALE STATO PATRIMONIALE                                  12.385,50        1.060,00       11.325,50")));
}

void TestStampeContabili::nessunCentro()
{
    Libri d;
    CentriDiCosto(d);
    modSituazioneContabile::Opzioni o = Anno2024();
    // The centres are A1, B1 and C1, so a range of D1 alone finds none.
    o.CDCIni = o.CDCFin = QStringLiteral("D1");
    // Starts from the opposite outcome, so that the check below passes only if the writer really
    // returned the other one.
    modSituazioneContabile::Esito esito = modSituazioneContabile::Esito::Scritto;
    QCOMPARE(Testo([&](modStampa::FileStampa& f) { esito = modSituazioneContabile::ScriviFileSituazioneContabile(d.c(), f, o); }),
             QStringList());
    QCOMPARE(esito, modSituazioneContabile::Esito::NessunCentroDiCosto);
    modSchedeConti::Opzioni s = Schede2024();
    s.CDCIni = QStringLiteral("D1");
    s.CDCFin = QStringLiteral("Z9");
    modSchedeConti::Esito esitoSchede = modSchedeConti::Esito::Scritto;
    // Nothing at all may be written, not even a heading: the caller learns the reason from the
    // outcome alone.
    QCOMPARE(Testo([&](modStampa::FileStampa& f) { esitoSchede = modSchedeConti::ScriviSchedeConti(d.c(), f, s); }), QStringList());
    QCOMPARE(esitoSchede, modSchedeConti::Esito::NessunCentroDiCosto);
}

// Each case also with every row of a card read in a read of its own: the text is the same.
void TestStampeContabili::schede_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("atteso");
    QTest::addColumn<int>("righePerLettura");
    // The expected text is the same constant for both values, so a row lost or repeated where one
    // read ends and the next begins shows up as a difference.
    for (int righe : {0, 1}) {
        const QByteArray letture = righe ? " (una riga per lettura)" : "";
        QTest::newRow("esercizio precedente, totali giornalieri, saldo, nominativi" + letture) << "schede" << Atteso_schede << righe;
        QTest::newRow("un conto con saldo parte iniziale" + letture) << "scheda" << Atteso_scheda << righe;
        QTest::newRow("centri di costo" + letture) << "schedecentri" << Atteso_schedecentri << righe;
    }
}

void TestStampeContabili::schede()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, atteso);
    QFETCH(int, righePerLettura);
    // The setting belongs to the module and not to this test, so it would stay for the following
    // ones. The destructor puts the previous value back even when a failed check leaves the
    // function early.
    struct Limite {
        int prima;
        ~Limite() { modSchedeConti::ImpostaRighePerLettura(prima); }
    } limite{modSchedeConti::ImpostaRighePerLettura(righePerLettura)};
    Libri d;
    modSchedeConti::Opzioni o = Schede2024();
    if (caso == QLatin1String("schede")) {
        o.EsercizioPrecedente = o.SaldoIniziale = o.TotaliGiornalieri = o.SaldoRiga = o.StampaCliFor = true;
        o.ContoIni = QStringLiteral("001.001.001");
        o.ContoFin = QStringLiteral("002.001.001");
    } else if (caso == QLatin1String("scheda")) {
        // The start moves to 2 March while DataIniProposta stays at 1 January: the movements in
        // between make up the opening balance of 500,00.
        o.DataIni = QDate(2024, 3, 2);
        o.SaldoIniziale = o.CambioPagina = true;
        o.ContoIni = o.ContoFin = QStringLiteral("001.001.001");
    } else {
        CentriDiCosto(d);
        o.CDCIni = QStringLiteral("A");
        o.CDCFin = QStringLiteral("Z");
    }
    Confronta(Schede(d, o), atteso);
}

// Another user's save lands while the print runs and waits for the print's read, then commits
// without a box; the next print has it. The trial balance is read at once: it is the one of the
// state before the save, whole (its sections and the current-year split agree). The cards are
// read card by card, so that a save never waits for a whole print: the card being read is the
// one before the save, the later ones are after it, each whole (its balances brought forward,
// rows and totals agree).
void TestStampeContabili::salvataggioDuranteLaStampa_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("situazione") << "situazione";
    QTest::newRow("situazione con esercizio precedente") << "precedente";
    QTest::newRow("schede con saldi di apertura") << "schede";
}

void TestStampeContabili::salvataggioDuranteLaStampa()
{
    QFETCH(QString, caso);
    Libri d;
    CentriDiCosto(d);
    modSituazioneContabile::Opzioni sit = Anno2024();
    modSchedeConti::Opzioni sch = Schede2024();
    // Holds whichever print the case asks for, so that the steps before, during and after the save
    // are written once. The lambdas capture by reference the books and options declared above,
    // which last as long as the function.
    std::function<QStringList()> stampa;
    const bool schede = caso == QLatin1String("schede");
    if (schede) {
        sch.EsercizioPrecedente = sch.SaldoIniziale = sch.SaldoRiga = true;
        // With this start a card is made of three parts: previous year, first part of the year and
        // rows. The saved articles change the first and the last, so parts taken from different
        // states would not agree with one another.
        sch.DataIni = QDate(2024, 3, 2);
        stampa = [&] { return Schede(d, sch); };
    } else {
        sit.EsercizioPrecedente = caso == QLatin1String("precedente");
        stampa = [&] { return Situazione(d, sit); };
    }
    // Printed before the save exists, as the reference for the earlier state.
    const QStringList prima = stampa();
    QStringList durante;
    int attese = 0;
    {
        // The cards: once the first card with rows is under way (its account described).
        SalvataggioDurante salvataggio(d.c(), schede ? QByteArray("SELECT Descrizione FROM PianoConti") : QByteArray());
        durante = stampa();
        // To be checked before Salvato(), which would wait forever for a save that was never
        // started.
        QVERIFY(salvataggio.Avviato());
        QVERIFY(salvataggio.Salvato());
        // Copied out because the object ends with this block, and with it the trace and the lock
        // hook: the print that follows runs undisturbed.
        attese = salvataggio.attese;
    }
    // Had the save met no lock, it would not have overlapped the print's read, and the comparisons
    // below would prove nothing about it.
    QVERIFY2(attese > 0, "the save should have waited for the print's read");
    QCOMPARE(d.amb.messaggi.Testi(), QStringList());
    // One counter sale is in the firm's books from the start, and the save adds two.
    QCOMPARE(d.Conta(QStringLiteral("GiornaleTestata"), QStringLiteral("Descrizione = 'Vendita al banco'")), 3);
    const QStringList dopo = stampa();
    // If the save did not change the print, the comparisons with the earlier and the later text
    // could not be told apart.
    QVERIFY(dopo != prima);
    if (!schede) {
        Confronta(durante, prima);
        return;
    }
    const QList<QStringList> schedeDurante = PerScheda(durante), schedePrima = PerScheda(prima), schedeDopo = PerScheda(dopo);
    QCOMPARE(schedeDurante.size(), schedeDopo.size());
    QVERIFY(schedeDurante.size() > 2);
    // The first card is cash, which the save changes by 70,00 in both years. Its read had already
    // begun, so it must show none of this.
    Confronta(schedeDurante.first(), schedePrima.first());
    QVERIFY(schedeDurante.first() != schedeDopo.first());  // the save touched the first card
    // The later cards are read after the commit. The one that proves it is 006.001.001, which the
    // save also touched; the untouched accounts read the same in either state.
    for (qsizetype i = 1; i < schedeDurante.size(); ++i)
        Confronta(schedeDurante.at(i), schedeDopo.at(i));
}

// Runs the slots with a core application, without a graphical environment; the prints are compared
// as text and need no window.
QTEST_GUILESS_MAIN(TestStampeContabili)
#include "tst_StampeContabili.moc"
