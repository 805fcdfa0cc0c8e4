#pragma once
// Reading of suppliers' price lists in the METEL fixed-column text format (version "020"): lines,
// fields, records and the header check with the scan for the longest article code. The file is
// outside input: it is read one line at a time, no field is taken past the end of its line, lines
// longer than LunghezzaMassimaRiga are refused, numbers are read by the program's own rules
// (never the locale's), text is Windows-1252. Nothing here touches the database.

#include <QString>
#include <optional>

#include "platform/Decimale.h"

class QIODevice;

namespace LetturaMetel {

constexpr int LunghezzaMassimaRiga = 4096;
// The longest producer's code that still takes the producer's three characters in front.
constexpr int CodiceMassimoConSigla = 13;

// Lines of a file one at a time, CR LF (or LF) removed, decoded from Windows-1252 one character
// per byte, so that columns are byte positions.
class LettoreRighe {
public:
    explicit LettoreRighe(QIODevice& file);
    enum class Esito { Riga, Fine, TroppoLunga };
    Esito Leggi(QString& riga);
    // The number of the line last read, from 1.
    qint64 Numero() const { return m_numero; }

private:
    bool Riempi();
    QIODevice& m_file;
    QByteArray m_buffer;
    qsizetype m_inizio = 0;
    qint64 m_numero = 0;
};

// Columns from..from+width-1 (1-based) of a line; what lies past its end is missing.
QString Campo(const QString& riga, int da, int larghezza);

struct Intestazione {
    QString identificativo;  // trimmed
    QString produttore;
    QString numero;
    QString decorrenza;        // yyyymmdd as read
    QString ultimaVariazione;  // yyyymmdd as read
    QString descrizione;
    QString versione;
};
Intestazione LeggiIntestazione(const QString& riga);
// The five lines of the header summary, CR LF between them, dates as dd/mm/yyyy.
QString Informazioni(const Intestazione& i);

// Why a record cannot be imported.
enum class Causa {
    Nessuna,
    PrezzoNonNumerico,
    UnitaNonNumerica,
    UnitaZero,
    PrezzoNegativo,
    UnitaNegativa,
    UnitaMinoreDiUno,  // a fraction of a unit would multiply the price
    ImportoTroppoGrande,  // a price or cost beyond what the program counts
    RigaCorta,
    RigaLunga,
    Valuta  // neither "ITL" nor "EUR"
};

struct RecordArticolo {
    QString produttore;  // three characters as they are
    QString codice;      // the producer's code, trailing blanks removed
    QString barcode;     // the candidate, blanks removed; empty for none
    QString descrizione;
    decimale::Numero qconfezione;
    decimale::Numero qriordino;
    decimale::Numero prezzo;  // per unit, in the record's currency, unrounded
    QString valuta;
    QString um;
    QString famigliaSconto;
    QString famigliaStatistica;

    // The article code: with the producer's characters in front unless the file has longer codes.
    QString Codice(bool conSigla) const { return conSigla ? produttore + codice : codice; }
    // "Famiglia di sconto: ..." and "Famiglia statistica: ..." lines, each only when not blank.
    QString Note() const;
};

struct LetturaRecord {
    Causa causa = Causa::Nessuna;
    RecordArticolo record;  // when causa is Nessuna (or Valuta: the rest is read)
};
LetturaRecord LeggiRecord(const QString& riga);

// The program's reading of a number in a field: blanks around, an optional sign, digits and
// one optional decimal point or comma; nothing for anything else.
std::optional<decimale::Numero> NumeroCampo(const QString& testo);
// The leading number of a text (blanks first skipped), 0 when it starts with none.
decimale::Numero NumeroIniziale(const QString& testo);

// Phase 1: the file checked, its header summary and the longest article code.
struct Controllo {
    QString errore;          // a message: the check stops
    bool fuocoNome = false;  // the message is about the file name
    QString informazioni;
    int codiceMassimo = 0;
    QString avviso;  // the codes are too long for the producer's prefix
    bool Valido() const { return errore.isEmpty(); }
    bool ConSigla() const { return codiceMassimo <= CodiceMassimoConSigla; }
};
// On an open file, read from its start.
Controllo Controlla(QIODevice& file);

// The messages of the reading.
QString TestoNonMetel();
QString TestoVersione(const QString& versione);
QString TestoCodiciLunghi();
QString TestoErroreLettura();
QString TestoCausa(Causa causa);
// The read-error message naming the line and its cause.
QString TestoErroreRiga(qint64 riga, const QString& causa);

}  // namespace LetturaMetel
