/*
 * Reads a METEL price list from an open device in two stages: bytes become lines, then lines
 * become typed fields by fixed column. LettoreRighe keeps the undecoded bytes in a buffer and
 * decodes each line as it is returned. Controlla rewinds the device, requires a known header
 * first, then goes through the remaining lines to measure the codes without reading their prices.
 * LeggiRecord works on a single line and shares no state with the others, so it reports failure
 * through a Causa that TestoCausa turns into words.
 */
#include "warehouse/LetturaMetel.h"

#include <QIODevice>
#include <QStringDecoder>
#include <array>

namespace LetturaMetel {

using decimale::Numero;

namespace {

// Bytes asked of the device at a time. Leggi refills only while the unfinished line is at most
// LunghezzaMassimaRiga + 1 bytes, so the buffer stays within 4097 + 65536 bytes whatever the
// file's size.
constexpr qsizetype Blocco = 64 * 1024;

// Each byte of the code page as its character; a byte the code page leaves undefined stays one
// character, so that columns keep their places.
const std::array<QChar, 256>& CodePage()
{
    // Built on the first call and kept, so decoding a line afterwards is one table look-up per
    // byte.
    static const std::array<QChar, 256> tabella = [] {
        std::array<QChar, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            // A fresh decoder for each byte, so nothing carries over from the byte before.
            QStringDecoder decodifica("windows-1252");
            const QString s = decodifica(QByteArrayView(&byte, 1));
            t[b] = s.size() == 1 ? s.at(0) : QChar(QChar::ReplacementCharacter);
        }
        return t;
    }();
    return tabella;
}

QString Decodifica(const char* dati, qsizetype n)
{
    const auto& t = CodePage();
    QString s(n, Qt::Uninitialized);
    QChar* d = s.data();
    // The cast matters where char is signed: byte 0xE0 would otherwise index the table at -32
    // instead of 224.
    for (qsizetype i = 0; i < n; ++i)
        d[i] = t[static_cast<unsigned char>(dati[i])];
    return s;
}

// Removes trailing spaces only: leading ones stay, since they are part of a code, and so do tabs.
QString SenzaSpaziFinali(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

// Rearranges by position without checking the date: "20240131" becomes "31/01/2024".
QString Data(const QString& aaaammgg) { return aaaammgg.mid(6, 2) + u'/' + aaaammgg.mid(4, 2) + u'/' + aaaammgg.left(4); }

}  // namespace

// --- lines ---

LettoreRighe::LettoreRighe(QIODevice& file) : m_file(file) {}

// Drops the bytes already returned, moving the unfinished line to the start of the buffer, and
// appends the next block. Positions taken before the call are therefore stale unless they were
// relative to m_inizio. False means no byte was added.
bool LettoreRighe::Riempi()
{
    if (m_inizio > 0) {
        m_buffer.remove(0, m_inizio);
        m_inizio = 0;
    }
    const qsizetype prima = m_buffer.size();
    m_buffer.resize(prima + Blocco);
    const qint64 letti = m_file.read(m_buffer.data() + prima, Blocco);
    // A failed read returns -1; counting it as 0 cuts the buffer back to the bytes it held before.
    m_buffer.resize(prima + qMax<qint64>(letti, 0));
    return letti > 0;
}

// Looks for the next LF, refilling until one is found or the device gives no more. An empty line
// is still a Riga with an empty text; Fine comes only when no byte is left, so a final LF adds no
// extra line. TroppoLunga leaves m_inizio at the start of the refused line, so the caller must
// stop there, as Controlla does.
LettoreRighe::Esito LettoreRighe::Leggi(QString& riga)
{
    qsizetype cercaDa = m_inizio;
    for (;;) {
        const qsizetype fine = m_buffer.indexOf('\n', cercaDa);
        if (fine >= 0) {
            qsizetype n = fine - m_inizio;
            // With n above 0 the byte before the LF belongs to this line and not to the previous
            // one.
            if (n > 0 && m_buffer.at(fine - 1) == '\r')
                --n;
            ++m_numero;
            if (n > LunghezzaMassimaRiga)
                return Esito::TroppoLunga;
            riga = Decodifica(m_buffer.constData() + m_inizio, n);
            m_inizio = fine + 1;
            return Esito::Riga;
        }
        // Without a line end a line never holds more than the longest one allowed and its CR.
        if (m_buffer.size() - m_inizio > LunghezzaMassimaRiga + 1) {
            ++m_numero;
            return Esito::TroppoLunga;
        }
        // Kept relative to the line's start because Riempi shifts the buffer: with m_inizio 65000
        // and 65536 bytes held, the search resumes at 536, after the bytes already searched.
        cercaDa = m_buffer.size() - m_inizio;
        if (!Riempi()) {
            // Also guarantees at least one byte for the CR test below.
            if (m_buffer.size() == m_inizio)
                return Esito::Fine;
            // The last line, without its line end.
            qsizetype n = m_buffer.size() - m_inizio;
            if (m_buffer.at(m_buffer.size() - 1) == '\r')
                --n;
            ++m_numero;
            riga = Decodifica(m_buffer.constData() + m_inizio, n);
            m_inizio = m_buffer.size();
            return Esito::Riga;
        }
        cercaDa += m_inizio;
    }
}

// A field cut by the line's end comes back shorter: columns 20 to 32 of a 22-character line give
// three characters. A field wholly past the end is empty, which is how LeggiRecord recognises a
// short line.
QString Campo(const QString& riga, int da, int larghezza)
{
    if (da < 1 || larghezza <= 0 || da > riga.size())
        return QString();
    return riga.mid(da - 1, larghezza);
}

// --- numbers ---

std::optional<Numero> NumeroCampo(const QString& testo)
{
    const QString t = testo.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    // The sign is consumed here, so a second one further on is refused as a non-digit.
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        negativo = t.at(i++) == u'-';
    decimale::Intero cifre = 0;
    int scala = 0;
    int contate = 0;
    bool separatore = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch >= u'0' && ch <= u'9') {
            // Leading zeros count towards the limit of 30 digits, which keeps the accumulated
            // integer bounded.
            if (++contate > 30)
                return std::nullopt;
            // The separator is not stored, only counted through scala: "12,50" gives cifre 1250
            // and scala 2.
            cifre = cifre * 10 + (ch.unicode() - u'0');
            if (separatore)
                ++scala;
        } else if ((ch == u'.' || ch == u',') && !separatore) {
            separatore = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses blanks, a lone sign and a lone separator.
    if (contate == 0)
        return std::nullopt;
    return decimale::Numero{negativo ? -cifre : cifre, scala};
}

// Cuts out the longest numeric start and hands it to NumeroCampo: "12.5KZ" gives 12.5. Only a
// point is taken as the decimal mark here, so "12,5" gives 12. A start that NumeroCampo refuses,
// such as a lone sign, gives 0.
Numero NumeroIniziale(const QString& testo)
{
    qsizetype i = 0;
    while (i < testo.size() && testo.at(i) == u' ')
        ++i;
    qsizetype j = i;
    if (j < testo.size() && (testo.at(j) == u'+' || testo.at(j) == u'-'))
        ++j;
    bool punto = false;
    while (j < testo.size() && ((testo.at(j) >= u'0' && testo.at(j) <= u'9') || (testo.at(j) == u'.' && !punto))) {
        punto = punto || testo.at(j) == u'.';
        ++j;
    }
    return NumeroCampo(testo.mid(i, j - i)).value_or(decimale::Numero{});
}

// --- records ---

Intestazione LeggiIntestazione(const QString& riga)
{
    Intestazione i;
    i.identificativo = Campo(riga, 1, 20).trimmed();
    i.produttore = Campo(riga, 21, 3);
    i.numero = Campo(riga, 35, 6);
    i.decorrenza = Campo(riga, 41, 8);
    i.ultimaVariazione = Campo(riga, 49, 8);
    i.descrizione = Campo(riga, 57, 30);
    i.versione = Campo(riga, 126, 3);
    return i;
}

QString Informazioni(const Intestazione& i)
{
    const QString a = QStringLiteral("\r\n");
    return QStringLiteral("Sigla del produttore: ") + i.produttore + a + QStringLiteral("Numero del listino prezzi: ") + i.numero + a
           + QStringLiteral("Decorrenza del listino prezzi: ") + Data(i.decorrenza) + a
           + QStringLiteral("Data ultima variazione/immissione: ") + Data(i.ultimaVariazione) + a
           + QStringLiteral("Descrizione del listino prezzi: ") + i.descrizione;
}

QString RecordArticolo::Note() const
{
    QString n;
    if (!famigliaSconto.isEmpty())
        n += QStringLiteral("Famiglia di sconto: ") + famigliaSconto + QStringLiteral("\r\n");
    if (!famigliaStatistica.isEmpty())
        n += QStringLiteral("Famiglia statistica: ") + famigliaStatistica + QStringLiteral("\r\n");
    return n;
}

// The descriptive fields are filled before any check, so they are present even when a cause is
// returned; prezzo is set only once the price and its unit have passed. The checks run in a fixed
// order and the first that fails gives the cause.
LetturaRecord LeggiRecord(const QString& riga)
{
    LetturaRecord l;
    RecordArticolo& r = l.record;
    r.produttore = Campo(riga, 1, 3);
    r.codice = SenzaSpaziFinali(Campo(riga, 4, 16));
    r.barcode = Campo(riga, 20, 13).remove(u' ');
    // A field of thirteen zeros counts as no barcode.
    if (r.barcode == u"0000000000000")
        r.barcode.clear();
    r.descrizione = SenzaSpaziFinali(Campo(riga, 33, 40));
    r.qconfezione = NumeroIniziale(Campo(riga, 76, 5));
    r.qriordino = NumeroIniziale(Campo(riga, 86, 5));
    r.valuta = Campo(riga, 126, 3);
    r.um = Campo(riga, 129, 2);
    r.famigliaSconto = Campo(riga, 142, 18).trimmed();
    r.famigliaStatistica = Campo(riga, 160, 18).trimmed();

    // The price and its unit must be there, at least in part.
    const QString prezzo = Campo(riga, 109, 11);
    const QString unita = Campo(riga, 120, 6);
    if (prezzo.isEmpty() || unita.isEmpty()) {
        l.causa = Causa::RigaCorta;
        return l;
    }
    const auto p = NumeroCampo(prezzo);
    if (!p) {
        l.causa = Causa::PrezzoNonNumerico;
        return l;
    }
    const auto u = NumeroCampo(unita);
    if (!u) {
        l.causa = Causa::UnitaNonNumerica;
        return l;
    }
    if (u->cifre == 0) {
        l.causa = Causa::UnitaZero;
        return l;
    }
    if (p->cifre < 0) {
        l.causa = Causa::PrezzoNegativo;
        return l;
    }
    if (u->cifre < 0) {
        l.causa = Causa::UnitaNegativa;
        return l;
    }
    // Compares with 1 without dividing: "0.5" is cifre 5, scala 1, and 5 is less than 10, while
    // "1.5" has 15 and passes.
    if (u->cifre < decimale::Potenza10(u->scala)) {
        l.causa = Causa::UnitaMinoreDiUno;
        return l;
    }
    // The price field counts hundredths for a whole price unit, hence the factor 100: price 12500
    // with unit 100 gives 12500 / (100 × 100) = 1.25. The earlier checks ensure that the divisor
    // is at least 100.
    r.prezzo = decimale::Quoziente(*p, decimale::Prodotto(*u, decimale::Numero{100, 0}), 18);
    // Tested last, so a record with another currency still carries its price.
    if (r.valuta != u"ITL" && r.valuta != u"EUR")
        l.causa = Causa::Valuta;
    return l;
}

// --- phase 1 ---

Controllo Controlla(QIODevice& file)
{
    Controllo c;
    file.reset();
    LettoreRighe righe(file);
    QString riga;
    const auto prima = righe.Leggi(riga);
    // An empty file ends here too, with the general reading error, since it has no header line.
    if (prima != LettoreRighe::Esito::Riga) {
        c.errore = prima == LettoreRighe::Esito::TroppoLunga ? TestoErroreRiga(righe.Numero(), TestoCausa(Causa::RigaLunga))
                                                              : TestoErroreLettura();
        return c;
    }
    const Intestazione i = LeggiIntestazione(riga);
    if (i.identificativo != u"LISTINO METEL") {
        c.errore = TestoNonMetel();
        c.fuocoNome = true;
        return c;
    }
    if (i.versione != u"020") {
        c.errore = TestoVersione(i.versione);
        return c;
    }
    for (;;) {
        const auto esito = righe.Leggi(riga);
        if (esito == LettoreRighe::Esito::Fine)
            break;
        if (esito == LettoreRighe::Esito::TroppoLunga) {
            c.errore = TestoErroreRiga(righe.Numero(), TestoCausa(Causa::RigaLunga));
            return c;
        }
        // Measured exactly as LeggiRecord extracts the code, so the decision on the prefix matches
        // the codes later read.
        c.codiceMassimo = qMax(c.codiceMassimo, int(SenzaSpaziFinali(Campo(riga, 4, 16)).size()));
    }
    c.informazioni = Informazioni(i);
    // Only a notice: errore stays empty and the check is still valid. A longest code of 13 leaves
    // room for the three characters in front (16 in all); one of 14 brings the notice.
    if (!c.ConSigla())
        c.avviso = TestoCodiciLunghi();
    return c;
}

// --- messages ---

QString TestoNonMetel() { return QStringLiteral("Il file specificato non è un listino METEL"); }

QString TestoVersione(const QString& versione)
{
    return QStringLiteral("La versione di questo listino è sconosciuta e non può essere gestita correttamente.\r\n\r\n"
                          "Questo programma gestisce la versione 020 mentre questo listino ha versione ")
           + versione;
}

QString TestoCodiciLunghi()
{
    return QStringLiteral("Questo listino contiene dei codici estremamente lunghi, quindi non sarà possibile aggiungere "
                          "all'inizio la sigla del produttore. Esiste quindi la possibilità che il listino di un altro "
                          "produttore contenga lo stesso codice. Per maggiori informazioni consultare la guida.");
}

QString TestoErroreLettura() { return QStringLiteral("Si è verificato un errore tentando di leggere il listino"); }

// Valuta gives an empty text, and Nessuna falls through to a prefix that the caller must complete
// with the database's own message.
QString TestoCausa(Causa causa)
{
    switch (causa) {
    case Causa::PrezzoNonNumerico: return QStringLiteral("prezzo non numerico");
    case Causa::UnitaNonNumerica: return QStringLiteral("unità di prezzo non numerica");
    case Causa::UnitaZero: return QStringLiteral("unità di prezzo uguale a zero");
    case Causa::PrezzoNegativo: return QStringLiteral("prezzo negativo");
    case Causa::UnitaNegativa: return QStringLiteral("unità di prezzo negativa");
    case Causa::UnitaMinoreDiUno: return QStringLiteral("unità di prezzo inferiore a 1");
    case Causa::ImportoTroppoGrande: return QStringLiteral("Importo troppo grande");
    case Causa::RigaCorta: return QStringLiteral("riga troppo corta");
    case Causa::RigaLunga: return QStringLiteral("riga più lunga di %1 caratteri").arg(LunghezzaMassimaRiga);
    case Causa::Valuta: return QString();  // told by TestoValuta
    case Causa::Nessuna: break;
    }
    // A database error: its own text follows.
    return QStringLiteral("errore dell'archivio: ");
}

QString TestoErroreRiga(qint64 riga, const QString& causa)
{
    return TestoErroreLettura() + QStringLiteral("\r\nRiga ") + QString::number(riga) + QStringLiteral(": ") + causa;
}

}  // namespace LetturaMetel
