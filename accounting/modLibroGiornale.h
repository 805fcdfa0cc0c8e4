#pragma once
// The journal book (libro giornale): every journal article of a period with its rows,
// consecutively numbered articles, day totals and progressive totals; the recording of a
// definitive print (the year's last printed date and its "STA_GIORN" counter); the register
// page header of its printed pages.
//
// The writer streams the rows through a cursor, so memory does not depend on the rows of the
// year; it is callable without windows (a connection, the options, a report file).

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/modStampa.h"
#include "platform/Importo.h"

struct DatiSessioneT;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modLibroGiornale {

// The currency rules of the accounting year shared by the journal prints.
struct ValutaEsercizio {
    QString Moneta = QStringLiteral("E");  // MonetaEsercizio: "E" or "L"
    QDate DataIniContabile;

    static ValutaEsercizio DaSessione(const DatiSessioneT& s);
    // The euro year that begins on or before 1 January 2002: its rows dated in the year before
    // are printed in lire.
    bool Cambio() const;
    // A row of an article with that competence date is a lire row of the changeover year.
    bool RigaInLire(const QDate& dataCompetenza) const;
    // Decimals of the year's amounts: none in lire, two otherwise.
    int Decimali() const;
};

// The totals kept while writing: day and progressive, in the year's currency and in lire.
struct Totali {
    Importo Dare, Avere, DareLire, AvereLire;
    void Azzera() { *this = Totali(); }
    void Aggiungi(const Importo& dare, const Importo& avere, bool lire);
};

struct OpzioniLibroGiornale {
    QDate DataIni;
    QDate DataFin;
    qint32 PrimoNumero = 1;  // number of the first article printed
    ValutaEsercizio Valuta;
};

// The five page-header lines of the book.
QStringList Intestazione(const QDate& dataIni, const QDate& dataFin);

// The query the book reads, with the first and last registration dates as its two values.
QString SqlLibroGiornale();

// Writes the body of the book to an open report file. Returns the next free article number
// (first number + articles printed). Throws db::ErroreDb.
qint32 ScriviLibroGiornale(db::Connessione& c, const OpzioniLibroGiornale& o, modStampa::FileStampa& file);

// The whole report file, the header lines first when `intestazioneNelFile` (the screen's file).
// False when the file could not be opened or written; `prossimo` gets the next free number.
bool ScriviLibroGiornale(db::Connessione& c, const OpzioniLibroGiornale& o, const QString& percorso,
                         bool intestazioneNelFile, qint32& prossimo);

// The year's last definitive print date, null when none was made.
QDate UltimaStampaDefinitiva(db::Connessione& c, int anno);

// Records a definitive print in the caller's unit: the year's last printed date and the
// "STA_GIORN" counter (its row added when missing).
void RegistraStampaDefinitiva(modErroriCondivisione::Scrittura& s, int anno, const QDate& dataFin, qint32 ultimoNumero);

// The register page header of the printed pages, from the firm data: name, VAT number,
// address, the book's heading; the year text and first page number as the window gives them.
modStampa::IntestazioneRegistroT IntestazioneBollato(db::Connessione& c, const QString& anno, qint16 pagina, qint16 posizioneY);

// Firm name and address as the book headings print them.
struct DatiDittaBollato {
    QString RagioneSociale;
    QString Indirizzo;
    QString PartitaIVA;
    QString IntestazioneGiornale;
};
DatiDittaBollato LeggiDatiDitta(db::Connessione& c);

}  // namespace modLibroGiornale
