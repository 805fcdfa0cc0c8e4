#pragma once
// The columns of a text report defined once (title, width, alignment, format) and the lines
// laid out on them: the titles line, the rule, body lines filled by the report or straight from
// a cursor, and, when the report counts its own pages, page totals with the carried-forward
// lines that close one page and open the next.
//
//     modStampa::Tracciato t;
//     t.Aggiungi({.Titolo = QStringLiteral("Codice"), .Larghezza = 6, .Campo = 0});
//     t.Aggiungi({.Titolo = QStringLiteral("Importo"), .Larghezza = 15, .Allineamento = modStampa::Allinea::Destra,
//                 .Tipo = modStampa::Formato::Importo, .Decimali = 2, .Campo = 1});
//     modStampa::Impaginatore righe(file);
//     while (cursore.Successiva())
//         righe.RigaDalCursore(t, cursore);
//
// Lines are composed as UTF-8 in one reused buffer and columns are counted in UTF-16 units, as
// the report file's readers count them. Amounts and dates are formatted by integer routines
// that give exactly the text of modTesto's column formats and of modDate::DataInTesto.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>

#include "platform/Importo.h"

namespace db { class Cursore; }

namespace modStampa {

class FileStampa;

enum class Allinea { Sinistra, Destra };

enum class Formato {
    Testo,          // the text, cut to the width unless the column is whole
    Data,           // a stored ISO date as "dd/mm/yyyy", blank when empty or not a date
    Importo,        // thousands dots and the column's decimals; stars when it cannot fit
    ImportoNoZero,  // the same, blank when zero
    Numero          // a whole number; stars when it cannot fit
};

struct ColonnaStampa {
    QString Titolo;
    int Larghezza = 0;
    Allinea Allineamento = Allinea::Sinistra;
    Formato Tipo = Formato::Testo;
    int Decimali = 0;  // of amounts, 0 to 4
    // First character of the column, from 1; 0: one blank after the column added before it.
    int Inizio = 0;
    // A text longer than the width is written whole and pushes what follows it to the right.
    bool Intera = false;
    // The cursor's column shown when a line is filled from a cursor; -1: given by the report.
    int Campo = -1;
    // Its amounts add up into the page totals and the carried-forward lines.
    bool Totale = false;
};

// The columns of one kind of line, in the order they appear on it.
class Tracciato {
public:
    // Adds a column after the others; returns its number.
    int Aggiungi(ColonnaStampa colonna);
    const ColonnaStampa& operator[](int n) const { return m_colonne.at(n); }
    int NumeroColonne() const { return int(m_colonne.size()); }
    // The last character position the columns reach.
    int Fine() const;
    // A rule of "-" as long as the line.
    QString Linea() const { return QString(Fine(), u'-'); }

private:
    QList<ColonnaStampa> m_colonne;
};

// The titles of the columns of one or more kinds of line on one line, each aligned in its
// column as the column's values are.
QString RigaTitoli(std::initializer_list<const Tracciato*> tracciati);

// A report that counts its own pages: after so many body lines the page is closed with its
// totals and the carried-forward line, a new page begins (a form feed, the page header lines)
// and opens with the carried-forward line again.
struct Paginazione {
    int RighePerPagina = 0;  // body lines per page; 0: the printer makes the pages
    const Tracciato* Corpo = nullptr;  // the layout whose total columns are summed
    int ColonnaEtichetta = 1;  // where the labels of the totals lines start
    QString TotalePagina;      // the label of the page totals line; empty: no such line
    QString ARiportare;        // the label of the running totals closing a page; empty: none
    QString Riporto;           // the label of the running totals opening the next page; empty: none
    QStringList Intestazione;  // written at the top of every page after the first
};

// Composes the lines of a report file on its layouts. Values are given column by column in the
// order of the line; a column not given writes nothing (the next one is placed at its own start).
class Impaginatore {
public:
    explicit Impaginatore(FileStampa& file, Paginazione paginazione = {});

    // A text, cut to the width when left-aligned and not whole, padded to it when right-aligned;
    // from a cursor's field it is copied as stored.
    void Testo(const ColonnaStampa& c, QStringView testo);
    void Testo(const ColonnaStampa& c, const db::Cursore& k, int campo);
    // A date stored as text in the cursor's field.
    void Data(const ColonnaStampa& c, const db::Cursore& k, int campo);
    void Importo(const ColonnaStampa& c, const ::Importo& importo);
    // With decimals of its own (the lire lines of a euro report).
    void Importo(const ColonnaStampa& c, const ::Importo& importo, int decimali);
    void Numero(const ColonnaStampa& c, qint64 numero);
    // Every column of the layout bound to a field of the cursor's row, by its format (a Null
    // number writes nothing).
    void CampiDalCursore(const Tracciato& t, const db::Cursore& k);
    // The same, then the body line is written.
    void RigaDalCursore(const Tracciato& t, const db::Cursore& k);

    // Writes the line composed as a body line: it counts for the page and its total columns
    // add up; before it, a full page is closed and the next one opened.
    void ScriviRiga();
    // Writes the line composed (or an empty line) outside the counted body: titles, totals.
    void ScriviRigaLibera();
    // The page totals of the last page, when the report counts its pages.
    void Chiudi();

    // The running total of a total column of the body layout.
    ::Importo Progressivo(const ColonnaStampa& c) const;
    int Pagina() const { return m_pagina; }

private:
    struct Somma {
        const ColonnaStampa* colonna;
        ::Importo pagina;
        ::Importo progressivo;
    };
    void ChiudiPagina();
    void RigaTotali(const QString& etichetta, bool diPagina);
    void Scrivi();

    FileStampa& m_file;
    Paginazione m_p;
    QByteArray m_riga;
    int m_larghezza = 0;  // UTF-16 units of the line composed
    QList<Somma> m_somme;
    QList<::Importo> m_sospese;  // amounts of the line composed, by sum
    int m_righePagina = 0;
    int m_pagina = 1;
};

// The integer formats behind the columns, appending UTF-8 to a buffer. Each gives exactly the
// text of the routine named.
namespace formati {
// modTesto::ImportoInColonna / ImportoInColonnaNoZero (`biancoSeZero`) of an amount.
void AccodaImporto(QByteArray& out, qint64 decimillesimi, int larghezza, int decimali, bool biancoSeZero);
// modTesto::NumeroInColonna of a whole number.
void AccodaNumero(QByteArray& out, qint64 numero, int larghezza);
// "dd/mm/yyyy" of a stored "yyyy-mm-dd..." date; false (nothing appended) for any other text,
// which the caller reads through QDate.
bool AccodaDataIso(QByteArray& out, QByteArrayView iso);
// Measures valid UTF-8 text up to `massimo` UTF-16 units (-1: no limit): the bytes and units
// within it. False for text that is not valid UTF-8 or whose limit falls inside a character.
bool MisuraUtf8(QByteArrayView testo, int massimo, qsizetype& byte, int& unita);
}  // namespace formati

}  // namespace modStampa
