/*
 * Prints a VAT register to a report file and keeps the date of its last definitive print. The
 * printing routine reads the code table, then streams the period's VAT rows through a cursor,
 * printing each row and adding it to the totals of its code in the same pass. After the last row
 * those totals become the summary boxes, so a summary can be drawn only once the cursor is
 * exhausted. Under cash-basis VAT two further queries fill the deferred amounts of the same
 * totals. The remaining functions read and store the definitive print date, in the database and in
 * the session, and supply the page heading.
 */
#include "fiscal/modRegistriIVA.h"

#include <QHash>
#include <array>
#include <functional>

#include "accounting/modLibroGiornale.h"
#include "accounting/modScadenze.h"
#include "core/Contesto.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "fiscal/IVAPeriodo.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Lettura.h"

namespace modRegistriIVA {

namespace {

using modStampa::Allinea;
using modStampa::ColonnaStampa;
using modStampa::Formato;
using Quattro = std::array<Importo, 4>;

// The list is a function-local static that is never changed, so the pointers handed out by Tipo
// stay valid until the program ends.
const QList<TipoRegistro>& Tipi()
{
    static const QList<TipoRegistro> t = {
        {QStringLiteral("A"), QStringLiteral("ACQUISTI"), QStringLiteral("ACQUISTI     "), QStringLiteral("UltimaStampaAcquisti")},
        {QStringLiteral("V"), QStringLiteral("VENDITE"), QStringLiteral("VENDITE      "), QStringLiteral("UltimaStampaVendite")},
        {QStringLiteral("C"), QStringLiteral("CORRISPETTIVI"), QStringLiteral("CORRISPETTIVI"), QStringLiteral("UltimaStampaCorrispettivi")},
    };
    return t;
}

// 116 is the last column of a register line: the name starts at 92 and is 25 wide.
const QString Trattini116(116, u'-');
// 103 is the column of the closing bar of the summary boxes. The fixed heading strings below are
// drawn to the same width and repeat the bar positions of ColonneRiquadro, so a column moved there
// has to be moved here as well.
const QString Separatore(103, u'-');
const QString TitoliColonne =
    QStringLiteral("|            I.V.A.               |     Imponibile |        Imposta |     Imponibile |        Imposta |");
const QString CreditoDebito =
    QStringLiteral("|                                 |          C R E D I T O          |           D E B I T O           |");
const QString DetraibileIndetraibile =
    QStringLiteral("|                                 |       D E T R A I B I L E       |   N O N   D E T R A I B I L E   |");

// The per-code totals of one print.
struct TotaliCodice {
    qint32 idTabIVA = 0;
    QString Descrizione;
    // Percentage of the VAT that is deductible; it is handed to Ripartisci with each row.
    double PercDetr = 100;
    // Sums of the register's own rows, kept apart from the deferred boxes below so that the two
    // never mix.
    Importo ImponibileDetraibileCredito, IVADetraibileCredito, ImponibileDetraibileDebito, IVADetraibileDebito;
    Importo ImponibileIndetraibileCredito, IVAIndetraibileCredito, ImponibileIndetraibileDebito, IVAIndetraibileDebito;
    // The deferred-VAT boxes: credit taxable and VAT, debit taxable and VAT.
    Quattro Emessa{}, Pagata{};
    // Tests the four amounts one by one instead of their sum, so that a credit and a debit of
    // opposite sign cannot cancel out and hide a non-deductible part.
    bool Indetraibile() const
    {
        return !ImponibileIndetraibileCredito.Zero() || !IVAIndetraibileCredito.Zero() || !ImponibileIndetraibileDebito.Zero()
               || !IVAIndetraibileDebito.Zero();
    }
};

// Holds the totals of every VAT code in a list, with a hash from code to list position: rows find
// their code by hash, while the summaries walk the list in its own order.
class Codici {
public:
    explicit Codici(db::Connessione& c)
    {
        // This order becomes the order of the rows in every summary box.
        db::Cursore k(c, QStringLiteral("SELECT idTabIVA, Descrizione, PercDetr FROM TabellaIVA ORDER BY idTabIVA"));
        k.Esegui();
        while (k.Successiva()) {
            TotaliCodice t;
            t.idTabIVA = qint32(k.Intero(0));
            t.Descrizione = k.Testo(1);
            // A code without a percentage counts as fully deductible.
            t.PercDetr = k.Nullo(2) ? 100 : k.Reale(2);
            // The position is the list size before the append; inserted after it, every code would
            // point to the next element.
            m_indice.insert(t.idTabIVA, int(m_totali.size()));
            m_totali.append(t);
        }
    }
    // Codes were checked before: a code read later by another user's commit cannot appear
    // inside the snapshot.
    TotaliCodice& operator[](qint32 id) { return m_totali[m_indice.value(id)]; }
    const QList<TotaliCodice>& Elenco() const { return m_totali; }
    // Must be asked before operator[]: an unknown code falls back to position 0 there, so its
    // amounts would be added to the first code of the table.
    bool Contiene(qint32 id) const { return m_indice.contains(id); }

private:
    QList<TotaliCodice> m_totali;
    QHash<qint32, int> m_indice;
};

// The columns of a register line.
struct ColonneRegistro {
    explicit ColonneRegistro(int decimali)
    {
        progr = t.Aggiungi({.Larghezza = 5, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Inizio = 1});
        dataReg = t.Aggiungi({.Larghezza = 10, .Tipo = Formato::Data, .Inizio = 7});
        nDoc = t.Aggiungi({.Larghezza = 10, .Inizio = 18});
        dataDoc = t.Aggiungi({.Larghezza = 10, .Tipo = Formato::Data, .Inizio = 29});
        imponibile = t.Aggiungi({.Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali, .Inizio = 40});
        codice = t.Aggiungi({.Larghezza = 3, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Inizio = 56});
        imposta = t.Aggiungi({.Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali, .Inizio = 60});
        totale = t.Aggiungi({.Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali, .Inizio = 76});
        nome = t.Aggiungi({.Larghezza = 25, .Inizio = 92, .Intera = true});
        // The dashes lie over columns 40 to 90, across the amounts already defined in t, so they
        // need a layout of their own.
        trattini = t2.Aggiungi({.Larghezza = 51, .Inizio = 40});
    }
    modStampa::Tracciato t, t2;
    int progr, dataReg, nDoc, dataDoc, imponibile, codice, imposta, totale, nome, trattini;
};

// The columns of a summary box: a code row and a totals row share the four amounts.
struct ColonneRiquadro {
    explicit ColonneRiquadro(int decimali)
    {
        // Aggiungi returns the index of the new column, which is what gets stored and later used
        // to address it. The bar at column 1 is added first to each layout, so it has index 0 and
        // is not stored.
        const auto barra = [](modStampa::Tracciato& t, int inizio) { return t.Aggiungi({.Larghezza = 1, .Inizio = inizio}); };
        barra(riga, 1);
        codice = riga.Aggiungi({.Larghezza = 2, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Inizio = 2});
        descrizione = riga.Aggiungi({.Larghezza = 30, .Inizio = 5});
        barra(totali, 1);
        etichetta = totali.Aggiungi({.Larghezza = 11, .Inizio = 23});
        for (int n = 0; n < 2; ++n) {
            // The same positions are given to both layouts, so that totals fall under the amounts
            // they add up. Amount i starts at 36 + 17 * i and its closing bar stands at 52 + 17 *
            // i: the first takes columns 36 to 50 with the bar at 52, the last 87 to 101 with the
            // bar at 103.
            modStampa::Tracciato& t = n == 0 ? riga : totali;
            barre[n][0] = barra(t, 35);
            for (int i = 0; i < 4; ++i) {
                importi[n][i] = t.Aggiungi({.Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali,
                                            .Inizio = 36 + 17 * i});
                barre[n][i + 1] = barra(t, 52 + 17 * i);
            }
        }
    }
    modStampa::Tracciato riga, totali;  // 0 and 1 below
    int codice, descrizione, etichetta;
    std::array<int, 4> importi[2]{};
    std::array<int, 5> barre[2]{};
};

// Writes the lines of the summary boxes. Fixed text goes straight to the file, rows with amounts
// go through the Impaginatore on that same file, so a line begun with one of them has to be ended
// with it before the other is used.
class Scrittore {
public:
    Scrittore(modStampa::FileStampa& f, int decimali) : m_f(f), m_imp(f), m_box(decimali) {}

    void Linea(const QString& testo)
    {
        m_f.Colonna(testo, 1);
        m_f.ScriviRiga();
    }
    void Vuota() { m_f.ScriviRiga(); }
    // "|" at 1, the text, "|" at 103.
    void Titolo(const QString& testo)
    {
        // The closing bar is placed by column number, so a title shorter than 101 characters needs
        // no filling.
        m_f.Colonna(QStringLiteral("|") + testo, 1);
        m_f.Colonna(QStringLiteral("|"), 103);
        m_f.ScriviRiga();
    }

    // Fills in the right-hand part of a line and ends it. The caller has already placed the
    // left-hand part, from the layout chosen by n: 0 for a code row, 1 for the totals row.
    void Importi(int n, const Quattro& a)
    {
        const modStampa::Tracciato& t = n == 0 ? m_box.riga : m_box.totali;
        m_imp.Testo(t[m_box.barre[n][0]], u"|");
        for (int i = 0; i < 4; ++i) {
            m_imp.Importo(t[m_box.importi[n][i]], a[i]);
            m_imp.Testo(t[m_box.barre[n][i + 1]], u"|");
        }
        m_imp.ScriviRigaLibera();
    }
    void RigaCodice(const TotaliCodice& c, const Quattro& a)
    {
        // Index 0 is the bar at column 1, the first column added to the layout.
        m_imp.Testo(m_box.riga[0], u"|");
        m_imp.Numero(m_box.riga[m_box.codice], c.idTabIVA);
        m_imp.Testo(m_box.riga[m_box.descrizione], c.Descrizione);
        Importi(0, a);
    }
    void RigaTotali(const Quattro& a)
    {
        // The rule above the totals belongs to this method, so callers must not draw one
        // themselves.
        Linea(Separatore);
        m_imp.Testo(m_box.totali[0], u"|");
        m_imp.Testo(m_box.totali[m_box.etichetta], u"T O T A L I");
        Importi(1, a);
    }

    // A block of a summary: first the codes with VAT, then those with only taxable amounts,
    // each group with its own totals.
    void Blocco(const QList<TotaliCodice>& codici, const std::function<Quattro(const TotaliCodice&)>& importi)
    {
        // Becomes true when the group with VAT has printed at least one row; only then does the
        // second group need a blank line before it.
        bool primo = false;
        // The list is walked twice, once for each group. With code 1 at {100, 22, 0, 0} and code 2
        // at {50, 0, 0, 0}, the first pass prints code 1 and totals of 100 and 22; the second
        // prints a blank line, code 2 and a total of 50.
        for (int gruppo = 0; gruppo < 2; ++gruppo) {
            Quattro tot{};
            bool intestato = false;
            for (const TotaliCodice& c : codici) {
                // The caller decides which four amounts of the code are shown, but positions 1 and
                // 3 must be VAT and 0 and 2 taxable amounts, because the grouping below relies on
                // it.
                const Quattro a = importi(c);
                const bool conIva = !(a[1] + a[3]).Zero();
                // A code whose VAT sum and taxable sum are both zero belongs to neither group and
                // is not printed.
                const bool soloImponibile = !conIva && !(a[0] + a[2]).Zero();
                if ((gruppo == 0 && !conIva) || (gruppo == 1 && !soloImponibile))
                    continue;
                // Written just before the group's first row, so a second group without rows leaves
                // no stray blank line.
                if (gruppo == 1 && primo && !intestato)
                    Vuota();
                intestato = true;
                if (gruppo == 0)
                    primo = true;
                RigaCodice(c, a);
                for (int i = 0; i < 4; ++i)
                    tot[i] += a[i];
            }
            // A group that printed nothing has zero totals and so gets no totals row.
            if (std::any_of(tot.begin(), tot.end(), [](const Importo& i) { return !i.Zero(); }))
                RigaTotali(tot);
        }
    }

    modStampa::Impaginatore& Righe() { return m_imp; }

private:
    modStampa::FileStampa& m_f;
    modStampa::Impaginatore m_imp;
    ColonneRiquadro m_box;
};

QString Periodo(const QDate& dal, const QDate& al)
{
    return QStringLiteral(" DAL ") + modDate::DataInTesto(dal) + QStringLiteral(" AL ") + modDate::DataInTesto(al);
}

// Draws the plain box, with credit on the left and debit on the right. It shows the deductible
// amounts only, because ScriviRegistro chooses it when no code has a non-deductible part.
void RiepilogoIVA(Scrittore& s, const TipoRegistro& tipo, const OpzioniRegistro& o, const Codici& codici)
{
    s.Linea(Separatore);
    s.Titolo(QString(24, u' ') + QStringLiteral("RIEPILOGO I.V.A. ") + tipo.Nome + Periodo(o.DataIni, o.DataFin));
    s.Linea(Separatore);
    s.Linea(CreditoDebito);
    s.Linea(Separatore);
    s.Linea(TitoliColonne);
    s.Linea(Separatore);
    // The order follows the headings above: credit taxable and VAT, then debit taxable and VAT.
    s.Blocco(codici.Elenco(), [](const TotaliCodice& c) {
        return Quattro{c.ImponibileDetraibileCredito, c.IVADetraibileCredito, c.ImponibileDetraibileDebito, c.IVADetraibileDebito};
    });
}

// Draws two boxes, one for credit and one for debit, each split into deductible and
// non-deductible. A code with amounts on both sides appears in both.
void RiepilogoIVADetraibile(Scrittore& s, const TipoRegistro& tipo, const OpzioniRegistro& o, const Codici& codici)
{
    s.Linea(Separatore);
    // With the padded 13-character name the text fills the box exactly: 21 + 17 + 13 + 29 for the
    // period + 21 makes 101 characters, columns 2 to 102, and the closing bar follows at 103.
    s.Titolo(QString(21, u' ') + QStringLiteral("RIEPILOGO I.V.A. ") + tipo.NomeRiquadro + Periodo(o.DataIni, o.DataFin) + QString(21, u' '));
    s.Linea(Separatore);
    s.Linea(QStringLiteral("|                                 |                        C  R  E  D  I  T  O                        |"));
    s.Linea(Separatore);
    s.Linea(DetraibileIndetraibile);
    s.Linea(Separatore);
    s.Linea(TitoliColonne);
    s.Linea(Separatore);
    // Here the pairs are deductible and non-deductible, so Blocco puts a code in the first group
    // when the two VAT parts together are not zero, even if none of it is deductible.
    s.Blocco(codici.Elenco(), [](const TotaliCodice& c) {
        return Quattro{c.ImponibileDetraibileCredito, c.IVADetraibileCredito, c.ImponibileIndetraibileCredito, c.IVAIndetraibileCredito};
    });
    s.Vuota();
    s.Vuota();
    s.Linea(Separatore);
    s.Linea(QStringLiteral("|                                 |                          D  E  B  I  T  O                         |"));
    s.Linea(Separatore);
    s.Linea(DetraibileIndetraibile);
    s.Linea(Separatore);
    s.Linea(TitoliColonne);
    s.Linea(Separatore);
    s.Blocco(codici.Elenco(), [](const TotaliCodice& c) {
        return Quattro{c.ImponibileDetraibileDebito, c.IVADetraibileDebito, c.ImponibileIndetraibileDebito, c.IVAIndetraibileDebito};
    });
}

// The rows of cash-basis sales invoices: the condition on the registration.
const QString CondizionePerCassa = QStringLiteral(
    "d.TipoIVA = 'V' AND d.CreatoDa = 'F_' AND EXISTS (SELECT 1 FROM TestataFatture f WHERE f.idDocumento = d.IdDocumento "
    "AND f.LiquidazioneIVAPerCassa <> 0)");

// The period, then the register number when the register is filtered.
QVariantList Valori(const OpzioniRegistro& o, bool filtraRegistro)
{
    // Placeholders are bound by position: the queries that use this list must name the two dates
    // first and the register last.
    QVariantList v{ivaperiodo::DataDb(o.DataIni), ivaperiodo::DataDb(o.DataFin)};
    if (filtraRegistro)
        v << o.NRegistro;
    return v;
}

// Fills the deferred amounts of each code with two queries, one for invoices issued in the period
// and one for money collected in it, then prints a box for each. It adds to the totals it is
// given, so it must run once per Codici object.
void IvaPerCassa(Scrittore& s, db::Connessione& c, const OpzioniRegistro& o, bool filtraRegistro, bool lire, Codici& codici)
{
    const int decimali = lire ? 0 : 2;
    {
        db::Cursore k(c, QStringLiteral("SELECT d.NotaAccredito, r.idTabIVA, r.Imponibile, r.ImportoIVA FROM PrimanotaIVA r "
                                        "JOIN PrimanotaDocumenti d ON d.idPrimanota = r.idPrimanota "
                                        "WHERE d.DataRegistrazione BETWEEN ? AND ? AND ")
                             + CondizionePerCassa + (filtraRegistro ? QStringLiteral(" AND r.NRegistroIVA = ?") : QString()));
        k.Esegui(Valori(o, filtraRegistro));
        while (k.Successiva()) {
            const qint32 id = qint32(k.Intero(1));
            // Rows with a code that is not in the table are left out here, because operator[]
            // would book them under the first code.
            if (!codici.Contiene(id))
                continue;
            TotaliCodice& t = codici[id];
            const ivaperiodo::Ripartizione r = ivaperiodo::Ripartisci(Importo::DaDecimillesimi(k.Intero(2)),
                                                                      Importo::DaDecimillesimi(k.Intero(3)), t.PercDetr, lire);
            // Position of the first amount of the pair: credit notes go to the credit side, 0 and
            // 1, invoices to the debit side, 2 and 3.
            const int base = k.TestoUtf8(0) == "S" ? 0 : 2;
            // The taxable amount enters whole, rounded to the currency, while only the deductible
            // part of the VAT is added on the next line.
            t.Emessa[base] += Importo::DaDecimillesimi(k.Intero(2)).Arrotonda(decimali);
            t.Emessa[base + 1] += r.IVADetraibile;
        }
    }
    {
        // Selects by the date of the movement and not of the registration, so an invoice
        // registered in an earlier period counts here when it is collected. The join yields one
        // row for each pair of movement and VAT row, so an invoice with two VAT rows and three
        // collections gives six. The aliases m and d are passed to CondizioneIncasso and must
        // match those of the FROM clause.
        db::Cursore k(c, QStringLiteral("SELECT m.Importo, d.ImportoTotale, d.NotaAccredito, r.idTabIVA, r.Imponibile, r.ImportoIVA "
                                        "FROM PrimanotaMovimenti m JOIN PrimanotaDocumenti d ON d.idPrimanota = m.idPrimanota "
                                        "JOIN PrimanotaIVA r ON r.idPrimanota = d.idPrimanota "
                                        "WHERE m.DataMovimento BETWEEN ? AND ? AND ")
                             + modScadenze::CondizioneIncasso(QStringLiteral("m"), QStringLiteral("d")) + QStringLiteral(" AND ")
                             + CondizionePerCassa + (filtraRegistro ? QStringLiteral(" AND d.NRegistroIVA = ?") : QString()));
        k.Esegui(Valori(o, filtraRegistro));
        while (k.Successiva()) {
            const qint32 id = qint32(k.Intero(3));
            if (!codici.Contiene(id))
                continue;
            TotaliCodice& t = codici[id];
            const Importo pagato = Importo::DaDecimillesimi(k.Intero(0));
            const Importo totale = Importo::DaDecimillesimi(k.Intero(1));
            const Importo imponibile = Importo::DaDecimillesimi(k.Intero(4));
            // Split exactly as for the issued invoices, so that the shares collected are taken
            // from the same rounded figures.
            const ivaperiodo::Ripartizione r = ivaperiodo::Ripartisci(imponibile, Importo::DaDecimillesimi(k.Intero(5)), t.PercDetr, lire);
            const int base = k.TestoUtf8(2) == "S" ? 0 : 2;
            // A collection covers the whole document, while this row is only one of its VAT rows:
            // the row's taxable amount and VAT are therefore each reduced to a share, worked out
            // from the amount paid and the document total.
            t.Pagata[base] += ivaperiodo::QuotaIncassata(pagato, imponibile.Arrotonda(decimali), totale);
            t.Pagata[base + 1] += ivaperiodo::QuotaIncassata(pagato, r.IVADetraibile, totale);
        }
    }
    // The pointer to member chooses which of the two arrays is printed, so both boxes share one
    // layout. Unlike Blocco, it does not separate the codes without VAT.
    const auto riquadro = [&](const QString& titolo, Quattro TotaliCodice::*campo) {
        s.Vuota();
        s.Linea(Separatore);
        s.Titolo(QStringLiteral(" ") + titolo);
        s.Linea(Separatore);
        s.Linea(CreditoDebito);
        s.Linea(Separatore);
        s.Linea(TitoliColonne);
        s.Linea(Separatore);
        Quattro tot{};
        for (const TotaliCodice& t : codici.Elenco()) {
            const Quattro& a = t.*campo;
            // A code is skipped only when all four amounts are zero, each one tested by itself.
            if (std::all_of(a.begin(), a.end(), [](const Importo& i) { return i.Zero(); }))
                continue;
            s.RigaCodice(t, a);
            for (int i = 0; i < 4; ++i)
                tot[i] += a[i];
        }
        if (std::any_of(tot.begin(), tot.end(), [](const Importo& i) { return !i.Zero(); }))
            s.RigaTotali(tot);
    };
    riquadro(QStringLiteral("FATTURE CON IVA AD ESIGIBILITA’ DIFFERITA EMESSE"), &TotaliCodice::Emessa);
    riquadro(QStringLiteral("FATTURE CON IVA AD ESIGIBILITA’ DIFFERITA PAGATE"), &TotaliCodice::Pagata);
}

}  // namespace

// The loop runs over references to the static list, so the address returned is that of the list's
// element and not of a temporary copy.
const TipoRegistro* Tipo(const QString& codice)
{
    for (const TipoRegistro& t : Tipi())
        if (t.Codice == codice)
            return &t;
    return nullptr;
}

QStringList Intestazione(const Contesto& ctx, const OpzioniRegistro& o)
{
    const TipoRegistro* tipo = Tipo(o.Tipo);
    // An unknown type only leaves the name out of the title; refusing it is left to
    // ScriviRegistro.
    QString titolo = QString(32, u' ') + QStringLiteral("REGISTRO I.V.A. ") + (tipo ? tipo->Nome : QString());
    if (ctx.Opzioni.NRegistriIVA > 1)
        titolo += QStringLiteral(" N. ") + QString::number(o.NRegistro);
    titolo += Periodo(o.DataIni, o.DataFin);
    // The column titles are spaced to match ColonneRegistro, for example "Imponibile" ends at
    // column 54 like the amounts below it. A change of layout has to be made in both places.
    return {Trattini116, titolo, Trattini116,
            QStringLiteral("   N. Data prot. N. doc.    Data doc.       Imponibile Cod.        Imposta          Totale Ragione sociale"),
            Trattini116};
}

// Writes the rows, the column totals and the summary, but not the heading, which is up to the
// caller. The file must already be open, and it stays open on return.
void ScriviRegistro(Contesto& ctx, const OpzioniRegistro& o, modStampa::FileStampa& file)
{
    const TipoRegistro* tipo = Tipo(o.Tipo);
    if (!tipo)
        throw ivaperiodo::ErroreDatiIVA(QStringLiteral("Tipo di registro I.V.A. non valido"));
    db::Connessione& c = ctx.Db();
    // Lire have no decimals and euro have two; the same choice governs the printed columns and the
    // rounding of each row's split.
    const bool lire = ctx.Sessione.MonetaEsercizio == QLatin1String("L");
    const int decimali = lire ? 0 : 2;
    // With a single register the number in the options is ignored, in the queries as well as in
    // the title.
    const bool filtraRegistro = ctx.Opzioni.NRegistriIVA > 1;
    const bool perCassa = ctx.Impostazioni.LiquidazioneIVAPerCassaCliente;
    // Kept until the function returns, so that the code table, the register rows and the later
    // cash-basis queries all see the same data.
    db::Lettura lettura(c);
    // The receipts register shows the deferred VAT of sales, whose rows it does not read itself.
    if (perCassa && o.Tipo == QLatin1String("C"))
        ivaperiodo::VerificaCodiciIVA(c, o.DataIni, o.DataFin, QStringLiteral("V"), filtraRegistro ? o.NRegistro : 0);
    Codici codici(c);

    Scrittore s(file, decimali);
    modStampa::Impaginatore& righe = s.Righe();
    const ColonneRegistro col(decimali);
    // The LEFT JOIN keeps registrations without a customer or supplier, whose name is then null.
    // The ordering keeps the rows of one registration next to each other, which the comparison
    // with the previous id below depends on.
    db::Cursore k(c, QStringLiteral("SELECT d.idPrimanota, d.progrIVA, d.DataRegistrazione, d.NDocumento, d.DataDocumento, d.NotaAccredito, "
                                    "r.idTabIVA, r.Imponibile, r.ImportoIVA, c.NomeAbituale, d.NRegistroIVA FROM PrimanotaIVA r "
                                    "JOIN PrimanotaDocumenti d ON d.idPrimanota = r.idPrimanota "
                                    "LEFT JOIN CliFor c ON c.idCliFor = d.IdClifor "
                                    "WHERE d.DataRegistrazione BETWEEN ? AND ? AND d.TipoIVA = ?")
                         + (filtraRegistro ? QStringLiteral(" AND r.NRegistroIVA = ?") : QString())
                         + QStringLiteral(" ORDER BY d.progrIVA, d.idPrimanota, r.nOrdine"));
    // Same order as the placeholders: the two dates, the type, then the register number when it is
    // filtered.
    QVariantList v{ivaperiodo::DataDb(o.DataIni), ivaperiodo::DataDb(o.DataFin), o.Tipo};
    if (filtraRegistro)
        v << o.NRegistro;
    k.Esegui(v);
    Importo totImponibile, totIVA;
    qint64 precedente = -1;
    while (k.Successiva()) {
        const bool nota = k.TestoUtf8(5) == "S";
        const Importo imponibile = Importo::DaDecimillesimi(k.Intero(7));
        const Importo iva = Importo::DaDecimillesimi(k.Intero(8));
        // The sign is turned for the printed line and the column totals only. A credit note of 100
        // plus 22 prints as -100, -22 and -122, while the split further down receives 100 and 22
        // as stored and LatoCredito decides on which side they are added.
        const Importo impStampa = nota ? -imponibile : imponibile;
        const Importo ivaStampa = nota ? -iva : iva;
        const qint32 codice = qint32(k.Intero(6));
        // A VAT row whose code is gone would break the summary: the print stops, and the
        // report file with what was written so far is thrown away.
        if (k.Nullo(6) || !codici.Contiene(codice))
            ivaperiodo::CodiceMancante(k.Valore(2), o.Tipo, k.Intero(10), k.Intero(1), k.Valore(6));
        if (!o.SoloRiepilogo) {
            const qint64 id = k.Intero(0);
            // The number, dates and document number are printed on the first VAT row of a
            // registration only; its further rows carry just amounts, code and name.
            if (id != precedente) {
                righe.Numero(col.t[col.progr], k.Intero(1));
                righe.Data(col.t[col.dataReg], k, 2);
                righe.Testo(col.t[col.nDoc], k, 3);
                righe.Data(col.t[col.dataDoc], k, 4);
                precedente = id;
            }
            righe.Importo(col.t[col.imponibile], impStampa);
            righe.Numero(col.t[col.codice], codice);
            righe.Importo(col.t[col.imposta], ivaStampa);
            righe.Importo(col.t[col.totale], impStampa + ivaStampa);
            righe.Testo(col.t[col.nome], k, 9);
            righe.ScriviRiga();
        }
        // Totals are updated outside the block above, since the summary needs every row even when
        // no row is printed.
        totImponibile += impStampa;
        totIVA += ivaStampa;
        TotaliCodice& t = codici[codice];
        // Each row is split and rounded by itself and the results are added up; splitting the sum
        // of a code instead could give a different figure.
        const ivaperiodo::Ripartizione r = ivaperiodo::Ripartisci(imponibile, iva, t.PercDetr, lire);
        if (ivaperiodo::LatoCredito(o.Tipo, nota)) {
            t.ImponibileDetraibileCredito += r.ImponibileDetraibile;
            t.IVADetraibileCredito += r.IVADetraibile;
            t.ImponibileIndetraibileCredito += r.ImponibileIndetraibile;
            t.IVAIndetraibileCredito += r.IVAIndetraibile;
        } else {
            t.ImponibileDetraibileDebito += r.ImponibileDetraibile;
            t.IVADetraibileDebito += r.IVADetraibile;
            t.ImponibileIndetraibileDebito += r.ImponibileIndetraibile;
            t.IVAIndetraibileDebito += r.IVAIndetraibile;
        }
    }
    if (!o.SoloRiepilogo) {
        // The three groups of dashes lie under the amounts: columns 40 to 54, 60 to 74 and 76 to
        // 90, with the code column left blank.
        righe.Testo(col.t2[col.trattini], u"---------------     --------------- ---------------");
        righe.ScriviRigaLibera();
        righe.Importo(col.t[col.imponibile], totImponibile);
        righe.Importo(col.t[col.imposta], totIVA);
        righe.Importo(col.t[col.totale], totImponibile + totIVA);
        righe.ScriviRigaLibera();
        // The space or end of body separates the rows from the summary, so neither is written when
        // the summary is printed alone.
        if (file.PerVideo()) {
            s.Vuota();
            s.Vuota();
        } else {
            file.ScriviFineCorpo();
        }
    }
    // Can be decided only after the loop, when the totals are complete. Purchases get the split
    // boxes in any case; sales and receipts get them as soon as one code has a non-deductible
    // amount.
    const bool detraibile =
        o.Tipo == QLatin1String("A") || std::any_of(codici.Elenco().begin(), codici.Elenco().end(), [](const TotaliCodice& t) {
            return t.Indetraibile();
        });
    if (detraibile) {
        RiepilogoIVADetraibile(s, *tipo, o, codici);
    } else {
        RiepilogoIVA(s, *tipo, o, codici);
        // The deferred boxes follow the plain summary only; they are not drawn after the split
        // one.
        if (perCassa)
            IvaPerCassa(s, c, o, filtraRegistro, lire, codici);
    }
}

bool ScriviRegistro(Contesto& ctx, const OpzioniRegistro& o, const QString& percorso, QString& errore)
{
    modStampa::FileStampa f(true);
    if (!f.ApriFileStampa(percorso)) {
        errore = QStringLiteral("Errore aprendo il file di stampa");
        return false;
    }
    try {
        // The heading is written here because the other overload leaves it to its caller.
        if (!o.SoloRiepilogo) {
            for (const QString& riga : Intestazione(ctx, o)) {
                f.Colonna(riga, 1);
                f.ScriviRiga();
            }
        }
        ScriviRegistro(ctx, o, f);
    } catch (const ivaperiodo::ErroreDatiIVA& e) {
        // The file is closed before it is removed, since some systems refuse to delete an open
        // file. Only ErroreDatiIVA is turned into a message; any other exception goes on to the
        // caller.
        f.ChiudiFileStampa();
        QFile::remove(percorso);
        errore = e.Messaggio();
        return false;
    }
    // A failure on closing counts as a failed print, even though all the lines had been handed
    // over.
    if (!f.ChiudiFileStampa()) {
        errore = QStringLiteral("Errore scrivendo il file di stampa");
        return false;
    }
    return true;
}

QDate UltimaStampa(db::Connessione& c, int annoIVA, const QString& tipo)
{
    const TipoRegistro* t = Tipo(tipo);
    if (!t)
        return QDate();
    // A placeholder cannot stand for a column name, so the name is joined to the text; it comes
    // from the fixed list of types and not from the argument.
    const QVariant v = c.Valore(QStringLiteral("SELECT ") + t->ColonnaData + QStringLiteral(" FROM EserciziIVA WHERE Anno = ?"), {annoIVA});
    // Only the date part is parsed: "2024-03-31T00:00:00" is cut to "2024-03-31". Text that is not
    // an ISO date gives an invalid date.
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Does nothing for an unknown type. It updates an existing year and does not create one, so a year
// without a row in EserciziIVA stays without a date.
void MemorizzaStampaDefinitiva(modErroriCondivisione::Scrittura& s, int annoIVA, const QString& tipo, const QDate& dataFin)
{
    const TipoRegistro* t = Tipo(tipo);
    if (!t)
        return;
    s.Esegui(QStringLiteral("UPDATE EserciziIVA SET ") + t->ColonnaData + QStringLiteral(" = ? WHERE Anno = ?"),
             {ivaperiodo::DataDb(dataFin), annoIVA});
}

void AggiornaSessione(Contesto& ctx, int annoIVA, const QString& tipo, const QDate& dataFin)
{
    // The session holds the dates of one VAT year only: a print for 2023 must not overwrite them
    // while the session is working on 2024.
    if (ctx.Sessione.AnnoIVA != annoIVA)
        return;
    if (tipo == QLatin1String("A"))
        ctx.Sessione.UltimaStampaAcquisti = dataFin;
    else if (tipo == QLatin1String("V"))
        ctx.Sessione.UltimaStampaVendite = dataFin;
    else if (tipo == QLatin1String("C"))
        ctx.Sessione.UltimaStampaCorrispettivi = dataFin;
}

// Takes the page heading of the journal and replaces only its text with that of the VAT register,
// so page number and vertical position are handled alike in both.
modStampa::IntestazioneRegistroT IntestazioneBollato(db::Connessione& c, const QString& tipo, const QString& anno, qint16 pagina,
                                                     qint16 posizioneY)
{
    modStampa::IntestazioneRegistroT r = modLibroGiornale::IntestazioneBollato(c, anno, pagina, posizioneY);
    // Any type other than purchases and sales gets the receipts heading; unlike the functions
    // above, an unknown type is not turned away.
    const QString colonna = tipo == QLatin1String("A")   ? QStringLiteral("IntestazioneIvaAcquisti")
                            : tipo == QLatin1String("V") ? QStringLiteral("IntestazioneIvaVendite")
                                                         : QStringLiteral("IntestazioneCorrispettivi");
    r.Intestazione = c.Valore(QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM DatiAzienda LIMIT 1")).toString();
    return r;
}

}  // namespace modRegistriIVA
