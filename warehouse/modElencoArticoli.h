#pragma once
// The five reports of the article register: "E" the register data, "P" list cost, band prices
// and supplier links, "I" the inventory (now or at a past date, optionally valued at the last
// cost or at the average load cost of a period), "L" one band's price list, "S" the articles
// below their minimum stock. Every value is bound; the rows stream in one read, and the
// journal a past inventory or an average cost needs is read once, grouped by article.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/Decimale.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Connessione; }
namespace modStampa { class FileStampa; }

namespace modElencoArticoli {

struct Opzioni {
    QString modo = QStringLiteral("E");  // "E", "P", "I", "L" or "S"
    QString codIni, codFin, famIni, famFin, descrIni, descrFin;  // blank: no limit; an end takes what begins with it
    QVariant idProduttore;                                        // Null: any
    QString nomeProduttore;                                       // heads the price list when a producer is chosen
    QString collocazione;                                         // blank: any
    qint64 idFornitore = -1;                                      // "P" and "I"; -1: any
    bool soloPresenti = false;
    enum class Ordine { Codice, Famiglia, Descrizione } ordine = Ordine::Codice;
    int fascia = 1;             // "L"
    QDate dataStampa;           // "I"
    bool valorizzata = false;   // "I"
    bool costoMedio = false;    // else the last cost
    QDate dataValIni, dataValFin;
};

// The column formats of the warehouse reports, from exact numbers: the number is rounded to the
// column's decimals first, so the text is the value's, never a double's.
struct Formati {
    int quantita = 0;  // decimals
    int prezzi = 2;
    int denaro = 2;

    static Formati DaContesto(const Contesto& c);
    QString Q(const decimale::Numero& n, int larghezza) const;
    QString A(const decimale::Numero& n, int larghezza, int decimali, bool biancoSeZero) const;
    static Importo AImporto(const decimale::Numero& n);
};

// The mode's report width and title; false for a mode that is not one of the five.
bool ModoValido(const QString& modo);
int Larghezza(const QString& modo);
QString Titolo(const QString& modo);

// The heading lines (six, seven in mode "P"); for the printer the title carries the page slot.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante);

// The first heading line: the firm name and, ending at the width, the date; a name too long for
// it is cut so that the date still ends the line.
QString PrimaRiga(const QString& ragioneSociale, const QDate& data, int larghezza);

// True when the journal holds a movement after the date: the stock must be computed back.
bool GiacenzaPassata(db::Connessione& c, const QDate& data);

// The checks of "OK" before anything is written, in order; the first message, empty when none.
QString Controlla(db::Connessione& c, const Opzioni& o);

// A band price: 0 with a zero list cost; net cost with the mark-up (logic "R") or list cost less
// the discount; with VAT-inclusive prices the VAT added. Unrounded.
decimale::Numero PrezzoFasciaArticolo(Contesto& c, const decimale::Numero& netto, const decimale::Numero& listino,
                                      const decimale::Numero& ricarico, const decimale::Numero& aliquota);

struct Risultato {
    bool ultimoCostoUsato = false;  // the average cost was missing for some article
    qint64 articoli = 0;
};
// The report's body.
Risultato ScriviElencoArticoli(Contesto& c, modStampa::FileStampa& file, const Opzioni& o);

QString TestoUltimoCosto();
// A date range (the average-cost period, the movement list's dates) with a date blank or wrong.
QString TestoDateValMancanti();
QString TestoDateValErrate();
QString TestoDateValInvertite();
QString TestoDataStampaMancante();
QString TestoDataStampaErrata();
QString TestoPresentiPassati();

}  // namespace modElencoArticoli
