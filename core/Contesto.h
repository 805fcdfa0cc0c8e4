#pragma once
// The context the program works in: session data, options, current user, decimals, the firm
// folder and its database connection. Start-up builds one; each test builds a fresh one.
// Engine routines receive it as an argument (Contesto&); window code may still reach the
// current one through the names it always used (DatiSessione, OpzioniProgramma, UtenteCorrente,
// ..., modDatabase::Db()), which are defined below as views of it. Engine files never use
// these names: a test checks it.

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "core/DatiSessione.h"
#include "core/modFileIni.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"

namespace db { class Connessione; }

// Decimals and masks of unit prices and quantities, set again after every options load
// (modImporti::ImpostaFormatiImporti).
struct DecimaliProgramma {
    int Costi = 2;     // "Numero decimali costi unitari"
    int Quantita = 0;  // "Numero decimali quantita"
    QString FormatoCosti = QStringLiteral("#,###,##0.00");
    int LunghezzaFormatoCosti = 12;
    QString FormatoQuantita = QStringLiteral("####0.");
    int LunghezzaFormatoQuantita = 6;
};

class Contesto {
public:
    // A fresh context (no firm, no connection, options as an empty settings store leaves
    // them); it is the current one until it is destroyed or a newer one is made.
    Contesto();
    // Closes its connection; the newest context still alive is current again.
    ~Contesto();
    Contesto(const Contesto&) = delete;
    Contesto& operator=(const Contesto&) = delete;

    // The context built last and still alive; before any, a default one of the process.
    static Contesto& Corrente();

    DatiSessioneT Sessione;
    QDate DataProposta;  // proposed for new journal entries
    OpzioniProgrammaT Opzioni;
    ProgrammiEsterniT Programmi;
    ImpostazioniTestoT Impostazioni;
    bool NumeroFatturaUnivoco = true;
    UtenteProgramma Utente;
    QList<UtenteProgramma> Utenti;
    DecimaliProgramma Decimali;
    // The firm folder; empty: the current folder (the firm window makes the chosen firm's
    // folder current).
    QString CartellaDitta;
    // The options in memory are those of the firm's file open now, as it opened with its checks
    // (false: the defaults and what was remembered, while it has not opened yet, and again
    // whenever its connection is let go, so that each opening reads the file it finds).
    bool OpzioniDellaDitta = false;

    // The firm database connection, null while closed (modDatabase opens and closes it).
    db::Connessione* Connessione() const { return m_prestata ? m_prestata : m_connessione.get(); }
    // The open connection; an internal error when it is closed.
    db::Connessione& Db();
    void ImpostaConnessione(std::unique_ptr<db::Connessione> c);
    // Batch work handed a connection it does not own (a generator, a benchmark): the context
    // works on it until it is given back with nullptr; its own connection stays aside.
    void PrestaConnessione(db::Connessione* c) { m_prestata = c; }
    int CodiceIvaUnico = 0;
    // Left by the last saved purchase registration for the stock-load window: six texts
    // numbered 1 to 6 (1 registration date, 2 supplier id, 3 supplier name, 4 document number,
    // 6 document date; 5 is that window's own; index 0 unused).
    std::array<QString, 7> UltimoDocumentoAcquisto;

private:
    struct Base {};
    explicit Contesto(Base);

    std::unique_ptr<db::Connessione> m_connessione;
    db::Connessione* m_prestata = nullptr;
    bool m_installato = false;
};

// The names the routines written before the context use.
#define DatiSessione (Contesto::Corrente().Sessione)
#define DataRegistrazioneProposta (Contesto::Corrente().DataProposta)
#define OpzioniProgramma (Contesto::Corrente().Opzioni)
#define ProgrammiEsterni (Contesto::Corrente().Programmi)
#define ImpostazioniTesto (Contesto::Corrente().Impostazioni)
#define UsaNumeroFatturaUnivoco (Contesto::Corrente().NumeroFatturaUnivoco)
#define UtenteCorrente (Contesto::Corrente().Utente)
#define ElencoUtenti (Contesto::Corrente().Utenti)
