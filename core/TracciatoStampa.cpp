/*
 * Composes fixed-width print lines as UTF-8 and writes them to a print file, breaking pages and
 * carrying column totals. The formati functions append amounts, numbers and dates straight to the
 * byte buffer; input they do not handle goes through QString routines. A Tracciato holds the
 * columns, and Impaginatore fills one line at a time, left to right because padding only moves
 * forward. Amounts wait in m_sospese until ScriviRiga commits the line, so a page break in between
 * leaves them out of the closing page. Chiudi comes after the last body line.
 */
#include "core/TracciatoStampa.h"

#include <algorithm>

#include "core/modDate.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"

namespace modStampa {

namespace formati {

namespace {

constexpr quint64 Potenze[] = {1, 10, 100, 1000, 10000};

int Cifre(quint64 n)
{
    // Zero counts as one digit, so 0,50 keeps its leading 0.
    int c = 1;
    while (n >= 10) {
        n /= 10;
        ++c;
    }
    return c;
}

void Spazi(QByteArray& out, int n)
{
    if (n > 0)
        out.append(n, ' ');
}

// Writes the digits of n into the `cifre` characters ending at `fine`, a dot every three when
// grouped.
char* ScriviCifre(char* fine, quint64 n, int cifre, bool raggruppa)
{
    // The digit count is given, not taken from n, so a fraction keeps its leading zeros: 5 in two
    // digits becomes "05".
    for (int i = 0; i < cifre; ++i) {
        if (raggruppa && i > 0 && i % 3 == 0)
            *--fine = '.';
        *--fine = char('0' + n % 10);
        n /= 10;
    }
    return fine;
}

bool Cifra(char c) { return c >= '0' && c <= '9'; }
int DueCifre(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

}  // namespace

// Example: 12345678 with two decimals is rounded to 123457 hundredths. In 10 characters it gives "
// 1.234,57", in 7 the dot is dropped for "1234,57", and in 6 there is only room for "******".
void AccodaImporto(QByteArray& out, qint64 decimillesimi, int larghezza, int decimali, bool biancoSeZero)
{
    // Zero is tested before rounding: 40 ten-thousandths with two decimals print as "0,00", not as
    // blanks.
    if (biancoSeZero && decimillesimi == 0) {
        Spazi(out, larghezza);
        return;
    }
    if (decimali < 0 || decimali > 4) {
        const ::Importo i = ::Importo::DaDecimillesimi(decimillesimi);
        out += (biancoSeZero ? modTesto::ImportoInColonnaNoZero(i, larghezza, decimali) : modTesto::ImportoInColonna(i, larghezza, decimali))
                   .toUtf8();
        return;
    }
    // The magnitude as unsigned, so that the most negative amount has one too; halves away
    // from zero.
    const quint64 assoluto = decimillesimi < 0 ? 0 - quint64(decimillesimi) : quint64(decimillesimi);
    // Amounts carry four decimals, so keeping two means dividing by 10 to the power 2.
    const quint64 divisore = Potenze[4 - decimali];
    quint64 q = assoluto / divisore;
    if ((assoluto % divisore) * 2 >= divisore && divisore > 1)
        ++q;
    // The sign is taken after rounding, so that -40 with two decimals gives "0,00" and not
    // "-0,00".
    const bool negativo = decimillesimi < 0 && q != 0;
    const quint64 intera = q / Potenze[decimali];
    const quint64 frazione = q % Potenze[decimali];
    const int cifre = Cifre(intera);
    const int coda = decimali > 0 ? decimali + 1 : 0;
    bool raggruppa = true;
    // Sign, digits, one dot for each full group of three before the first digit, then comma and
    // decimals: 1234,57 needs 0 + 4 + 1 + 3 = 8.
    int lunghezza = int(negativo) + cifre + (cifre - 1) / 3 + coda;
    if (lunghezza > larghezza) {
        raggruppa = false;
        lunghezza = int(negativo) + cifre + coda;
        if (lunghezza > larghezza) {
            out.append(larghezza, '*');
            return;
        }
    }
    // Filled from the end backwards. The longest amount takes 25 characters: sign, 15 digits, 4
    // dots, comma and 4 decimals.
    char testo[48];
    char* fine = testo + sizeof testo;
    char* p = fine;
    if (decimali > 0) {
        p = ScriviCifre(p, frazione, decimali, false);
        *--p = ',';
    }
    p = ScriviCifre(p, intera, cifre, raggruppa);
    if (negativo)
        *--p = '-';
    Spazi(out, larghezza - lunghezza);
    out.append(p, fine - p);
}

// Like AccodaImporto but without dots or decimals; a number wider than the column becomes
// asterisks, never a shortened number.
void AccodaNumero(QByteArray& out, qint64 numero, int larghezza)
{
    const quint64 assoluto = numero < 0 ? 0 - quint64(numero) : quint64(numero);
    const int cifre = Cifre(assoluto);
    const int lunghezza = cifre + int(numero < 0);
    if (lunghezza > larghezza) {
        out.append(larghezza, '*');
        return;
    }
    char testo[24];
    char* fine = testo + sizeof testo;
    char* p = ScriviCifre(fine, assoluto, cifre, false);
    if (numero < 0)
        *--p = '-';
    Spazi(out, larghezza - lunghezza);
    out.append(p, fine - p);
}

// Turns "2024-02-29" into "29/02/2024" and ignores what follows the tenth character. On false
// nothing has been appended, so the caller can still write the date another way.
bool AccodaDataIso(QByteArray& out, QByteArrayView iso)
{
    if (iso.size() < 10)
        return false;
    const char* t = iso.data();
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!Cifra(t[i]))
            return false;
    if (t[4] != '-' || t[7] != '-')
        return false;
    const int anno = DueCifre(t) * 100 + DueCifre(t + 2);
    const int mese = DueCifre(t + 5);
    const int giorno = DueCifre(t + 8);
    if (anno < 1 || mese < 1 || mese > 12 || giorno < 1)
        return false;
    static constexpr int Giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 has
    // not.
    const bool bisestile = anno % 4 == 0 && (anno % 100 != 0 || anno % 400 == 0);
    if (giorno > Giorni[mese - 1] + (mese == 2 && bisestile ? 1 : 0))
        return false;
    const char data[10] = {t[8], t[9], '/', t[5], t[6], '/', t[0], t[1], t[2], t[3]};
    out.append(data, 10);
    return true;
}

// Finds how many bytes of the text fit into `massimo` UTF-16 units, the measure QString::size
// uses; a negative limit means the whole text. "città" with limit 5 gives 6 bytes and 5 units. On
// false the two results are left unset.
bool MisuraUtf8(QByteArrayView testo, int massimo, qsizetype& byte, int& unita)
{
    const auto* p = reinterpret_cast<const unsigned char*>(testo.data());
    const qsizetype n = testo.size();
    const qsizetype limite = massimo < 0 ? n : std::min<qsizetype>(n, massimo);
    qsizetype i = 0;
    int u = 0;
    // Plain ASCII up to the limit, the usual case.
    while (i < limite && p[i] < 0x80)
        ++i;
    u = int(i);
    while (i < n && (massimo < 0 || u < massimo)) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            ++u;
            continue;
        }
        int seguito;
        char32_t codice;
        if ((c & 0xE0) == 0xC0) {
            seguito = 1;
            codice = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            seguito = 2;
            codice = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            seguito = 3;
            codice = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + seguito >= n)
            return false;
        for (int k = 1; k <= seguito; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            codice = (codice << 6) | (p[i + k] & 0x3F);
        }
        static constexpr char32_t Minimi[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms, surrogates, the two non-characters the database turns into U+FFFD
        // and code points beyond Unicode are read by the caller the slow way.
        if (codice < Minimi[seguito] || (codice >= 0xD800 && codice <= 0xDFFF) || codice == 0xFFFE || codice == 0xFFFF
            || codice > 0x10FFFF)
            return false;
        const int larga = codice > 0xFFFF ? 2 : 1;
        if (massimo >= 0 && u + larga > massimo)
            return false;  // the limit splits a surrogate pair
        i += seguito + 1;
        u += larga;
    }
    byte = i;
    unita = u;
    return true;
}

}  // namespace formati

// ---- layouts ----

int Tracciato::Aggiungi(ColonnaStampa colonna)
{
    // A start of 0 or less places the column after the last one added, with one blank between:
    // after a column at 1 of width 10 it starts at 12.
    if (colonna.Inizio <= 0)
        colonna.Inizio = m_colonne.isEmpty() ? 1 : m_colonne.last().Inizio + m_colonne.last().Larghezza + 1;
    m_colonne.append(std::move(colonna));
    return int(m_colonne.size()) - 1;
}

// Columns may be added in any order, so the last position used is the maximum and not that of the
// last column.
int Tracciato::Fine() const
{
    int fine = 0;
    for (const ColonnaStampa& c : m_colonne)
        fine = std::max(fine, c.Inizio + c.Larghezza - 1);
    return fine;
}

QString RigaTitoli(std::initializer_list<const Tracciato*> tracciati)
{
    QList<const ColonnaStampa*> colonne;
    for (const Tracciato* t : tracciati)
        for (int i = 0; i < t->NumeroColonne(); ++i)
            if (!(*t)[i].Titolo.isEmpty())
                colonne << &(*t)[i];
    // Titles are appended left to right, so columns from several layouts must first be merged by
    // position.
    std::stable_sort(colonne.begin(), colonne.end(), [](auto* a, auto* b) { return a->Inizio < b->Inizio; });
    QString riga;
    for (const ColonnaStampa* c : colonne) {
        // A right-aligned title ends where its column ends: "Totale" over a column at 20 of width
        // 10 starts at 24. A title longer than the column starts at the column's start.
        const int inizio = c->Allineamento == Allinea::Destra ? c->Inizio + std::max(0, c->Larghezza - int(c->Titolo.size())) : c->Inizio;
        AccodaInColonna(riga, c->Titolo, inizio);
    }
    return riga;
}

// ---- lines ----

Impaginatore::Impaginatore(FileStampa& file, Paginazione paginazione) : m_file(file), m_p(std::move(paginazione))
{
    m_riga.reserve(512);
    // m_somme keeps pointers to the columns of Corpo, so that layout must outlive this object and
    // gain no columns meanwhile.
    if (m_p.Corpo)
        for (int i = 0; i < m_p.Corpo->NumeroColonne(); ++i)
            if ((*m_p.Corpo)[i].Totale)
                m_somme.append({&(*m_p.Corpo)[i], {}, {}});
    // Runs parallel to m_somme: the same index means the same column.
    m_sospese.resize(m_somme.size());
}

namespace {

// Pads the line with blanks up to the column's first character.
void Porta(QByteArray& riga, int& larghezza, int inizio)
{
    // The width is counted apart from the buffer's size because an "è" takes two bytes but one
    // position. A line already past the start is left as it is.
    if (larghezza < inizio - 1) {
        riga.append(inizio - 1 - larghezza, ' ');
        larghezza = inizio - 1;
    }
}

}  // namespace

void Impaginatore::Testo(const ColonnaStampa& c, QStringView testo)
{
    Porta(m_riga, m_larghezza, c.Inizio);
    // Only left-aligned text is cut to the column; right-aligned text that is too long runs past
    // it.
    const bool taglia = c.Allineamento == Allinea::Sinistra && !c.Intera && c.Larghezza > 0;
    const QStringView t = taglia ? testo.left(c.Larghezza) : testo;
    if (c.Allineamento == Allinea::Destra && t.size() < c.Larghezza) {
        m_riga.append(c.Larghezza - int(t.size()), ' ');
        m_larghezza += c.Larghezza - int(t.size());
    }
    m_riga += t.toUtf8();
    m_larghezza += int(t.size());
}

void Impaginatore::Testo(const ColonnaStampa& c, const db::Cursore& k, int campo)
{
    const QByteArrayView testo = k.TestoUtf8(campo);
    const bool taglia = c.Allineamento == Allinea::Sinistra && !c.Intera && c.Larghezza > 0;
    qsizetype byte = 0;
    int unita = 0;
    // Measuring comes before Porta, so that on refusal the line is untouched and the QString
    // version can start afresh.
    if (!formati::MisuraUtf8(testo, taglia ? c.Larghezza : -1, byte, unita)) {
        // Text the database must convert itself: damaged or unusual, read as before.
        Testo(c, k.Testo(campo));
        return;
    }
    Porta(m_riga, m_larghezza, c.Inizio);
    if (c.Allineamento == Allinea::Destra && unita < c.Larghezza) {
        m_riga.append(c.Larghezza - unita, ' ');
        m_larghezza += c.Larghezza - unita;
    }
    m_riga.append(testo.data(), byte);
    m_larghezza += unita;
}

void Impaginatore::Data(const ColonnaStampa& c, const db::Cursore& k, int campo)
{
    Porta(m_riga, m_larghezza, c.Inizio);
    // A refused value, such as an empty field, has added nothing yet and goes through QDate
    // instead.
    if (formati::AccodaDataIso(m_riga, k.TestoUtf8(campo))) {
        m_larghezza += 10;
        return;
    }
    const QString testo = modDate::DataInTesto(QDate::fromString(k.Testo(campo).left(10), Qt::ISODate));
    m_riga += testo.toUtf8();
    m_larghezza += int(testo.size());
}

void Impaginatore::Importo(const ColonnaStampa& c, const ::Importo& importo) { Importo(c, importo, c.Decimali); }

void Impaginatore::Importo(const ColonnaStampa& c, const ::Importo& importo, int decimali)
{
    Porta(m_riga, m_larghezza, c.Inizio);
    const qsizetype prima = m_riga.size();
    formati::AccodaImporto(m_riga, importo.Decimillesimi(), c.Larghezza, decimali, c.Tipo == Formato::ImportoNoZero);
    m_larghezza += int(m_riga.size() - prima);
    // The column is recognised by its address, so a copy of it is printed but not summed. The full
    // amount is added, not the rounded one on paper.
    if (c.Totale)
        for (int i = 0; i < m_somme.size(); ++i)
            if (m_somme.at(i).colonna == &c)
                m_sospese[i] += importo;
}

void Impaginatore::Numero(const ColonnaStampa& c, qint64 numero)
{
    Porta(m_riga, m_larghezza, c.Inizio);
    // Blanks, digits, sign and asterisks are one byte each, so the bytes added equal the
    // positions.
    const qsizetype prima = m_riga.size();
    formati::AccodaNumero(m_riga, numero, c.Larghezza);
    m_larghezza += int(m_riga.size() - prima);
}

void Impaginatore::RigaDalCursore(const Tracciato& t, const db::Cursore& k)
{
    CampiDalCursore(t, k);
    ScriviRiga();
}

// Leaves the line open, so the caller can add more fields before ScriviRiga. Columns should be in
// ascending order of start.
void Impaginatore::CampiDalCursore(const Tracciato& t, const db::Cursore& k)
{
    for (int i = 0; i < t.NumeroColonne(); ++i) {
        const ColonnaStampa& c = t[i];
        // A column without a field is left for the caller to fill.
        if (c.Campo < 0)
            continue;
        switch (c.Tipo) {
        case Formato::Testo:
            Testo(c, k, c.Campo);
            break;
        case Formato::Data:
            Data(c, k, c.Campo);
            break;
        case Formato::Importo:
        case Formato::ImportoNoZero:
            Importo(c, ::Importo::DaDecimillesimi(k.Intero(c.Campo)));
            break;
        case Formato::Numero:
            // A NULL leaves the column blank instead of printing 0; the next Porta fills the gap.
            if (!k.Nullo(c.Campo))
                Numero(c, k.Intero(c.Campo));
            break;
        }
    }
}

void Impaginatore::Scrivi()
{
    m_file.ScriviRigaUtf8(m_riga);
    // Unlike clear(), resize(0) keeps the reserved memory for the next line.
    m_riga.resize(0);
    m_larghezza = 0;
}

void Impaginatore::ScriviRiga()
{
    // The page is closed only when one more line arrives, so a list ending on a full page adds no
    // empty one. With RighePerPagina at 0 pages are never broken here.
    if (m_p.RighePerPagina > 0 && m_righePagina >= m_p.RighePerPagina)
        ChiudiPagina();
    Scrivi();
    // Added after the page break above, so the line counts on the page where it is printed.
    for (int i = 0; i < m_somme.size(); ++i) {
        m_somme[i].pagina += m_sospese.at(i);
        m_somme[i].progressivo += m_sospese.at(i);
        m_sospese[i] = ::Importo();
    }
    ++m_righePagina;
}

// Neither breaks the page nor counts towards RighePerPagina.
void Impaginatore::ScriviRigaLibera()
{
    Scrivi();
    // Amounts of a line outside the body (a grand total) are not summed.
    for (::Importo& i : m_sospese)
        i = ::Importo();
}

// Expects an empty line buffer, which is why ChiudiPagina sets the composed line aside first.
void Impaginatore::RigaTotali(const QString& etichetta, bool diPagina)
{
    Porta(m_riga, m_larghezza, m_p.ColonnaEtichetta);
    m_riga += etichetta.toUtf8();
    m_larghezza += int(etichetta.size());
    for (const Somma& s : std::as_const(m_somme)) {
        Porta(m_riga, m_larghezza, s.colonna->Inizio);
        const qsizetype prima = m_riga.size();
        formati::AccodaImporto(m_riga, (diPagina ? s.pagina : s.progressivo).Decimillesimi(), s.colonna->Larghezza, s.colonna->Decimali,
                               s.colonna->Tipo == Formato::ImportoNoZero);
        m_larghezza += int(m_riga.size() - prima);
    }
    Scrivi();
}

void Impaginatore::ChiudiPagina()
{
    // The line already composed belongs to the next page.
    QByteArray composta;
    composta.swap(m_riga);
    const int larghezza = m_larghezza;
    m_larghezza = 0;
    // With two lines a page and amounts 10, 20 and 5, the third line prints a page total of 30,
    // carries 30 over the break, and then starts a page whose own total is 5.
    if (!m_p.TotalePagina.isEmpty())
        RigaTotali(m_p.TotalePagina, true);
    if (!m_p.ARiportare.isEmpty())
        RigaTotali(m_p.ARiportare, false);
    m_file.ScriviSaltoPagina();
    for (const QString& riga : std::as_const(m_p.Intestazione)) {
        m_riga = riga.toUtf8();
        Scrivi();
    }
    ++m_pagina;
    // Reset only after the page total is printed; the running totals stay, so Riporto repeats the
    // figures of ARiportare.
    for (Somma& s : m_somme)
        s.pagina = ::Importo();
    if (!m_p.Riporto.isEmpty())
        RigaTotali(m_p.Riporto, false);
    m_riga.swap(composta);
    m_larghezza = larghezza;
    // Headings and total lines are not counted, so RighePerPagina is a number of body lines.
    m_righePagina = 0;
}

void Impaginatore::Chiudi()
{
    // A last page without body lines gets no total. A line composed but not yet written is not
    // written here either.
    if (m_p.RighePerPagina > 0 && !m_p.TotalePagina.isEmpty() && m_righePagina > 0)
        RigaTotali(m_p.TotalePagina, true);
}

::Importo Impaginatore::Progressivo(const ColonnaStampa& c) const
{
    // Amounts of a line still being composed are not included until ScriviRiga.
    for (const Somma& s : m_somme)
        if (s.colonna == &c)
            return s.progressivo;
    // A column that is not totalled gives zero.
    return {};
}

}  // namespace modStampa
