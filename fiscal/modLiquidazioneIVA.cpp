/*
 * Works out the periodic VAT settlement and prints its body. LeggiEsercizio reads what the last
 * settlement carried, PeriodoProposto derives the next dates from it, CalcolaTotali sums the VAT
 * per register, and ScriviLiquidazione turns those totals and the typed parameters into printed
 * lines and an Esito. MemorizzaLiquidazioneDefinitiva writes the Esito to the same EserciziIVA
 * columns that LeggiEsercizio reads, which links one period to the next. Inside the balance a
 * positive amount is a credit and a negative one a debt, while debts are printed and carried as
 * positive amounts.
 */
#include "fiscal/modLiquidazioneIVA.h"

#include <QHash>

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

namespace modLiquidazioneIVA {

namespace {

using modStampa::Allinea;
using modStampa::Formato;

QDate UltimoDelMese(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// The lines of the settlement: a label at column 1 and an amount ending at column 56.
class Righe {
public:
    // Builds three layouts that differ only in the amount field: 15 wide from column 42, 7 from
    // column 50, 13 from column 44. Each ends at column 56 (42 + 15 - 1), so a changed width needs
    // its start moved as well.
    Righe(modStampa::FileStampa& f, int decimali) : m_f(f), m_imp(f)
    {
        for (modStampa::Tracciato* t : {&m_normale, &m_arrot, &m_interessi})
            t->Aggiungi({.Larghezza = 41, .Inizio = 1, .Intera = true});
        m_normale.Aggiungi({.Larghezza = 15, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali, .Inizio = 42});
        m_arrot.Aggiungi({.Larghezza = 7, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali, .Inizio = 50});
        m_interessi.Aggiungi({.Larghezza = 13, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = decimali, .Inizio = 44});
    }
    void Riga(const QString& etichetta, const Importo& importo) { Scrivi(m_normale, etichetta, importo); }
    void RigaArrotondamento(const QString& etichetta, const Importo& importo) { Scrivi(m_arrot, etichetta, importo); }
    void RigaInteressi(const QString& etichetta, const Importo& importo) { Scrivi(m_interessi, etichetta, importo); }
    void Vuota(int quante = 1)
    {
        for (int i = 0; i < quante; ++i)
            m_f.ScriviRiga();
    }
    void Testo(const QString& testo)
    {
        m_f.Colonna(testo, 1);
        m_f.ScriviRiga();
    }

private:
    // Relies on the constructor's order of adding fields: index 0 is the label and index 1 the
    // amount.
    void Scrivi(const modStampa::Tracciato& t, const QString& etichetta, const Importo& importo)
    {
        m_imp.Testo(t[0], etichetta);
        m_imp.Importo(t[1], importo);
        m_imp.ScriviRigaLibera();
    }
    // A reference, so the print file must outlive this object; blank and free-text lines go
    // straight to it, label and amount lines through m_imp.
    modStampa::FileStampa& m_f;
    modStampa::Impaginatore m_imp;
    modStampa::Tracciato m_normale, m_arrot, m_interessi;
};

}  // namespace

// A year without a row gives an invalid date and zero amounts, which PeriodoProposto takes as no
// settlement made yet.
DatiEsercizio LeggiEsercizio(db::Connessione& c, int annoIVA)
{
    DatiEsercizio d;
    const QList<QVariantList> r = c.Righe(
        QStringLiteral("SELECT UltimaStampaLiquidazioneIVA, CreditoPrec, DebitoPrec, ArrotPrec FROM EserciziIVA WHERE Anno = ?"), {annoIVA});
    if (r.isEmpty())
        return d;
    const QVariantList& v = r.first();
    // The first ten characters are the yyyy-MM-dd part; a time after it would make the ISO date
    // parse fail.
    d.UltimaLiquidazione = v.at(0).isNull() ? QDate() : QDate::fromString(v.at(0).toString().left(10), Qt::ISODate);
    d.CreditoPrec = Importo::DaDb(v.at(1));
    d.DebitoPrec = Importo::DaDb(v.at(2));
    d.ArrotPrec = Importo::DaDb(v.at(3));
    return d;
}

DatiDitta LeggiDatiDitta(db::Connessione& c)
{
    DatiDitta d;
    const QList<QVariantList> r =
        c.Righe(QStringLiteral("SELECT IVATrimestraleMensile, IVAProRata, NRegistroIVAProRata FROM DatiAzienda LIMIT 1"));
    if (r.isEmpty())
        return d;
    const QVariantList& v = r.first();
    d.Trimestrale = v.at(0).toString() == QLatin1String("T");
    // A Null percentage, or one that cannot be converted to an amount, becomes zero, and
    // ScriviLiquidazione then skips the pro-rata.
    d.ProRata = v.at(1).isNull() ? Importo() : Importo::DaDouble(v.at(1).toDouble()).value_or(Importo());
    d.NRegistroProRata = v.at(2).toInt();
    return d;
}

// Starts the day after the last settlement, whatever day that is: after 31 March 2024 a quarterly
// firm gets 1 April to 30 June. When neither date is valid both ends stay invalid, so the caller
// has to check them.
Periodo PeriodoProposto(const QDate& ultimaLiquidazione, const QDate& dataIniIVA, bool trimestrale)
{
    Periodo p;
    p.Dal = ultimaLiquidazione.isValid() ? ultimaLiquidazione.addDays(1) : dataIniIVA;
    if (!p.Dal.isValid())
        return p;
    // Always the last day of a month, also for a quarter starting in February.
    const QDate primo(p.Dal.year(), p.Dal.month(), 1);
    p.Al = UltimoDelMese(trimestrale ? primo.addMonths(2) : primo);
    return p;
}

// Compares first days of months, so the year counts too: 1 November 2023 plus two months is 1
// January 2024, which matches an end of 31 January 2024. Reversed dates fail the same comparison.
bool PeriodoCompleto(const QDate& dal, const QDate& al, bool trimestrale)
{
    if (!dal.isValid() || !al.isValid() || dal.day() != 1 || al != UltimoDelMese(al))
        return false;
    return QDate(dal.year(), dal.month(), 1).addMonths(trimestrale ? 2 : 0) == QDate(al.year(), al.month(), 1);
}

// The month indexes the table directly, so the date must be valid; Titolo calls this only after
// PeriodoCompleto has accepted the dates.
QString NomeMese(const QDate& inizio)
{
    static const char* const mesi[] = {"GENNAIO", "FEBBRAIO", "MARZO",     "APRILE",  "MAGGIO",   "GIUGNO",
                                       "LUGLIO",  "AGOSTO",   "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE"};
    return QLatin1String(mesi[inizio.month() - 1]) + QLatin1Char(' ') + QString::number(inizio.year());
}

// July gives (7 - 1) / 3 = 2, hence TERZO. An invalid date has month 0, fails the remainder test
// and gives an empty string as well.
QString NomeTrimestre(const QDate& inizio)
{
    static const char* const nomi[] = {"PRIMO", "SECONDO", "TERZO", "QUARTO"};
    if ((inizio.month() - 1) % 3 != 0)
        return QString();
    return QLatin1String(nomi[(inizio.month() - 1) / 3]) + QStringLiteral(" TRIMESTRE ") + QString::number(inizio.year());
}

QString Titolo(const Contesto& ctx, const QDate& dal, const QDate& al, bool trimestrale)
{
    // The whole VAT year is tested first and wins over the month and quarter names, for monthly
    // and quarterly firms alike.
    const bool anno = dal == ctx.Sessione.DataIniIVA && al == ctx.Sessione.DataFinIVA;
    const QString esercizio = QStringLiteral("ESERCIZIO ") + QString::number(ctx.Sessione.AnnoIVA);
    if (!trimestrale && (anno || PeriodoCompleto(dal, al, false)))
        return QStringLiteral("        LIQUIDAZIONE I.V.A. DI ") + (anno ? esercizio : NomeMese(dal));
    // A complete quarter that starts in another month has no name: it gets the dates.
    if (trimestrale && (anno || (PeriodoCompleto(dal, al, true) && !NomeTrimestre(dal).isEmpty())))
        return QStringLiteral("      LIQUIDAZIONE I.V.A. DEL ") + (anno ? esercizio : NomeTrimestre(dal));
    return QStringLiteral("    LIQUIDAZIONE I.V.A. DAL ") + modDate::DataInTesto(dal) + QStringLiteral(" AL ") + modDate::DataInTesto(al);
}

QStringList Intestazione(const QString& titolo, bool bollatiNonPreintestati)
{
    // The rule is as wide as the settlement lines, whose amounts end at column 56; the flag pads
    // only the first rule, to 103 characters.
    const QString linea(56, u'-');
    return {bollatiNonPreintestati ? linea + QString(47, u' ') : linea, titolo, linea};
}

// Both end dates are included. Invalid dates give zero without running the query.
Importo TotaleUtilizziF24(db::Connessione& c, const QDate& dal, const QDate& al)
{
    if (!dal.isValid() || !al.isValid())
        return Importo();
    return Importo::DaDb(c.Valore(QStringLiteral("SELECT SUM(Importo) FROM UtilizziIVA WHERE Data BETWEEN ? AND ?"),
                                  {ivaperiodo::DataDb(dal), ivaperiodo::DataDb(al)}));
}

QList<TotaliRegistro> CalcolaTotali(Contesto& ctx, const QDate& dal, const QDate& al)
{
    db::Connessione& c = ctx.Db();
    // At least one register, so the list is never empty and the single-register case can use
    // element 0.
    const int nRegistri = std::max<int>(1, ctx.Opzioni.NRegistriIVA);
    const bool lire = ctx.Sessione.MonetaEsercizio == QLatin1String("L");
    const bool perCassa = ctx.Impostazioni.LiquidazioneIVAPerCassaCliente;
    QList<TotaliRegistro> totali(nRegistri);
    // Opened before the codes are loaded and kept to the end, so that the percentages, the
    // registered VAT and the payments all come from the same state of the data.
    db::Lettura lettura(c);
    // The deductible percentage of each code; a VAT row whose code is gone would be left out of
    // the VAT due: the settlement stops before anything is printed.
    QHash<qint64, double> percentuali;
    {
        db::Cursore k(c, QStringLiteral("SELECT idTabIVA, PercDetr FROM TabellaIVA"));
        k.Esegui();
        // A code with a Null percentage counts as fully deductible.
        while (k.Successiva())
            percentuali.insert(k.Intero(0), k.Nullo(1) ? 100.0 : k.Reale(1));
    }
    // Takes column positions as arguments because the two queries below order their columns
    // differently. CodiceMancante has to throw: if it returned, the line after it would
    // dereference the end of the hash.
    const auto percentuale = [&](const db::Cursore& k, int codice, int data, int tipo, int registro, int progr) {
        const auto i = percentuali.constFind(k.Intero(codice));
        if (k.Nullo(codice) || i == percentuali.cend())
            ivaperiodo::CodiceMancante(k.Valore(data), k.Testo(tipo), k.Intero(registro), k.Intero(progr), k.Valore(codice));
        return *i;
    };
    const QVariantList periodo{ivaperiodo::DataDb(dal), ivaperiodo::DataDb(al)};
    // One condition for both queries: the first selects it as a column to set cash-basis rows
    // apart, the second filters on it. Changing it in one place only would let an invoice count
    // twice or not at all.
    const QString cassa = QStringLiteral(
        "(d.CreatoDa = 'F_' AND EXISTS (SELECT 1 FROM TestataFatture f WHERE f.idDocumento = d.IdDocumento "
        "AND f.LiquidazioneIVAPerCassa <> 0))");
    {
        // Without cash-basis VAT the sixth column is the constant 0, so every row goes to the
        // ordinary totals.
        db::Cursore k(c, QStringLiteral("SELECT d.TipoIVA, d.NotaAccredito, r.NRegistroIVA, r.ImportoIVA, r.idTabIVA, ")
                             + (perCassa ? cassa : QStringLiteral("0"))
                             + QStringLiteral(", d.DataRegistrazione, d.NRegistroIVA, d.progrIVA "
                                              "FROM PrimanotaIVA r JOIN PrimanotaDocumenti d ON d.idPrimanota = r.idPrimanota "
                                              "WHERE d.DataRegistrazione BETWEEN ? AND ?"));
        k.Esegui(periodo);
        while (k.Successiva()) {
            // Looked up before the register is checked, so a missing code stops the settlement
            // even on a row whose register number is out of range.
            const double perc = percentuale(k, 4, 6, 0, 7, 8);
            // With one register every row counts in it, whatever number it carries.
            const qint64 registro = nRegistri > 1 ? k.Intero(2) : 1;
            if (registro < 1 || registro > nRegistri)
                continue;
            TotaliRegistro& t = totali[registro - 1];
            // Sales and takings go through the same percentage split as purchases.
            const Importo iva = ivaperiodo::Ripartisci(Importo(), Importo::DaDecimillesimi(k.Intero(3)), perc, lire).IVADetraibile;
            const bool nota = k.TestoUtf8(1) == "S";
            if (k.Intero(5) != 0) {
                (nota ? t.SospesaRegistrataNoteAccredito : t.SospesaRegistrata) += iva;
                // Leaves before the document type is looked at, so suspended VAT does not also
                // enter the sales; it becomes due through the payments read below.
                continue;
            }
            const QByteArrayView tipo = k.TestoUtf8(0);
            if (tipo == "A")
                (nota ? t.AcquistiNoteAccredito : t.Acquisti) += iva;
            else if (tipo == "V")
                (nota ? t.VenditeNoteAccredito : t.Vendite) += iva;
            else if (tipo == "C")
                (nota ? t.CorrispettiviNoteAccredito : t.Corrispettivi) += iva;
        }
    }
    if (perCassa) {
        // Each payment of the period with the VAT rows of its registration, whatever the
        // registration's date; a credit note's due date settled by going onto an earlier one
        // collected nothing, that due date's collection carries it.
        db::Cursore k(c, QStringLiteral("SELECT m.idMovimento, m.Importo, d.ImportoTotale, d.NotaAccredito, d.NRegistroIVA, r.ImportoIVA, "
                                        "r.idTabIVA, d.DataRegistrazione, d.TipoIVA, d.progrIVA "
                                        "FROM PrimanotaMovimenti m JOIN PrimanotaDocumenti d ON d.idPrimanota = m.idPrimanota "
                                        "JOIN PrimanotaIVA r ON r.idPrimanota = d.idPrimanota "
                                        "WHERE m.DataMovimento BETWEEN ? AND ? AND ")
                             + modScadenze::CondizioneIncasso(QStringLiteral("m"), QStringLiteral("d")) + QStringLiteral(" AND ")
                             + cassa + QStringLiteral(" ORDER BY m.idMovimento"));
        k.Esegui(periodo);
        // No payment read yet; chiudi does nothing while this holds.
        qint64 movimento = -1;
        Importo pagato, totale, ivaRegistrazione;
        qint64 registro = 0;
        bool nota = false;
        // Closes one payment: its share is worked out once, on the VAT summed over all the rows of
        // the registration, and added to that registration's register.
        const auto chiudi = [&] {
            if (movimento < 0 || registro < 1 || registro > nRegistri)
                return;
            TotaliRegistro& t = totali[registro - 1];
            (nota ? t.SospesaIncassataNoteAccredito : t.SospesaIncassata) += ivaperiodo::QuotaIncassata(pagato, ivaRegistrazione, totale);
        };
        while (k.Successiva()) {
            // The join repeats the payment on each VAT row, so its amount and the document total
            // are taken from the first row only. This grouping depends on the ORDER BY on
            // idMovimento.
            if (k.Intero(0) != movimento) {
                chiudi();
                movimento = k.Intero(0);
                pagato = Importo::DaDecimillesimi(k.Intero(1));
                totale = Importo::DaDecimillesimi(k.Intero(2));
                nota = k.TestoUtf8(3) == "S";
                registro = nRegistri > 1 ? k.Intero(4) : 1;
                ivaRegistrazione = Importo();
            }
            ivaRegistrazione += ivaperiodo::Ripartisci(Importo(), Importo::DaDecimillesimi(k.Intero(5)), percentuale(k, 6, 7, 8, 4, 9), lire)
                                    .IVADetraibile;
        }
        // The last payment has no following row to close it; without this call its VAT would be
        // lost.
        chiudi();
    }
    return totali;
}

// Prints and computes in one pass, so the order of the steps is also the order of the lines. For
// example, purchases 300, sales 1000 and a previous credit of 100 give a balance of -600;
// quarterly interest at 1% makes it -606, and 606 is paid if it reaches the minimum.
Esito ScriviLiquidazione(modStampa::FileStampa& file, const Parametri& p, const QList<TotaliRegistro>& totali)
{
    const int decimali = p.Lire ? 0 : 2;
    const QString periodo = p.Trimestrale ? QStringLiteral("trim.") : QStringLiteral("mese");
    Righe r(file, decimali);
    Esito e;

    r.Vuota();
    r.Riga(QStringLiteral("Debito ") + periodo + QStringLiteral(" precedente"), p.DebitoPrec);
    r.Riga(QStringLiteral("Credito ") + periodo + QStringLiteral(" precedente"), p.CreditoPrec);
    // The sign is shown in words and the amount without it; the signed value is what enters the
    // balance.
    r.RigaArrotondamento(QStringLiteral("Arrotondamento precedente")
                             + (p.Arrotondamento.Segno() > 0   ? QStringLiteral(" (a credito)")
                                : p.Arrotondamento.Segno() < 0 ? QStringLiteral(" (a debito)")
                                                               : QString()),
                         p.Arrotondamento.Assoluto());
    r.Vuota();

    Importo credito, debitoVendite, debitoCorrispettivi;
    for (int n = 1; n <= totali.size(); ++n) {
        const TotaliRegistro& t = totali.at(n - 1);
        const QString suffisso = p.NRegistri > 1 ? QStringLiteral(" registro ") + QString::number(n) : QString();
        if (p.PerCassa) {
            // Registered suspended VAT is printed for information only; the collected part on the
            // next line is what joins the debt.
            r.Riga(QStringLiteral("I.V.A. Fatt. vend. sosp. registrate") + (p.NRegistri > 1 ? QStringLiteral(" reg ") + QString::number(n) : QString()),
                   t.SospesaRegistrata - t.SospesaRegistrataNoteAccredito);
            const Importo incassata = t.SospesaIncassata - t.SospesaIncassataNoteAccredito;
            r.Riga(QStringLiteral("I.V.A. a debito fatt. sospese") + suffisso, incassata);
            debitoVendite += incassata;
        }
        const Importo vendite = t.Vendite - t.VenditeNoteAccredito;
        r.Riga(QStringLiteral("I.V.A. a debito (vendite)") + suffisso, vendite);
        debitoVendite += vendite;
        const Importo corrispettivi = t.Corrispettivi - t.CorrispettiviNoteAccredito;
        // Takings get a line only when they are not zero, unlike sales and purchases.
        if (!corrispettivi.Zero()) {
            r.Riga(QStringLiteral("I.V.A. a debito (corrisp.)") + suffisso, corrispettivi);
            debitoCorrispettivi += corrispettivi;
        }
        Importo acquisti = t.Acquisti - t.AcquistiNoteAccredito;
        r.Riga(QStringLiteral("I.V.A. a credito (acquisti)") + suffisso, acquisti);
        if (p.ProRataAttivo && !p.ProRata.Zero() && n == p.NRegistroProRata) {
            // With purchases of 200 and a pro-rata of 15, 30 is not deductible and 170 goes to the
            // credit. Rounding comes before the subtraction, so the three printed amounts agree.
            const Importo indetraibile = acquisti.Per(p.ProRata.ToDouble() / 100.0).Arrotonda(decimali);
            r.Riga(QStringLiteral("Prorata di indetraibilità (") + p.TestoProRata + QStringLiteral("%)"), indetraibile);
            acquisti -= indetraibile;
            r.Riga(QStringLiteral("I.V.A. a credito detraibile") + suffisso, acquisti);
        }
        credito += acquisti;
    }
    r.Vuota();

    // A balance of exactly zero is labelled as a debt.
    const Importo saldo = credito - (debitoVendite + debitoCorrispettivi) + p.Arrotondamento + p.CreditoPrec - p.DebitoPrec;
    r.Riga(QStringLiteral("Saldo del periodo (a ") + (saldo.Segno() > 0 ? QStringLiteral("credito)") : QStringLiteral("debito)")),
           saldo.Assoluto());
    r.Riga(QStringLiteral("Credito I.V.A. compensabile (VP16)"), p.VP16);
    r.Riga(QStringLiteral("Utilizzi su F24 (VP13)"), p.VP13);
    r.Riga(QStringLiteral("Acconto versato"), p.Acconto);
    r.Vuota();

    // Starts from the printed balance and leaves it unchanged, since VP16, VP13 and the advance
    // have lines of their own.
    Importo t = saldo + p.VP16 - p.VP13 + p.Acconto;
    if (p.Trimestrale && t.Segno() < 0) {
        // The debt is negative here, so the interest is too and adding it enlarges the debt: -1000
        // at 1% gives -10, then -1010. It is negated for printing and for the Esito.
        Importo interessi = t.Per(p.InteressiTrim.ToDouble() / 100.0);
        if (p.Lire)
            interessi = ivaperiodo::MigliaiaPari(interessi);
        r.RigaInteressi(QStringLiteral("I.V.A. a debito senza interessi"), -t);
        r.RigaInteressi(QStringLiteral("Interessi versamento trimestrale (") + p.TestoInteressi + QStringLiteral("%)"), -interessi);
        t += interessi;
        e.Interessi = -interessi;
    }
    // A credit is carried whole; the other carried amounts stay zero, so an old debt or rounding,
    // already in the balance, is not counted again next time.
    if (t.Segno() > 0) {
        r.Riga(QStringLiteral("I.V.A. a credito per il ") + periodo + QStringLiteral(" successivo"), t);
        e.Credito = t;
        return e;
    }
    // Zero or positive from here on, because credits have already returned.
    const Importo dovuto = -t;
    // In lire the threshold sits 500 below the minimum: with 50000, a debt of 49499 is carried and
    // one of 49500 is paid.
    const Importo minimo = p.Lire ? p.ImportoMinimo - Importo::DaUnita(500) : p.ImportoMinimo;
    if (dovuto < minimo) {
        r.Riga(QStringLiteral("I.V.A. a debito per il ") + periodo + QStringLiteral(" successivo"), dovuto);
        e.Debito = dovuto;
        return e;
    }
    r.Riga(QStringLiteral("I.V.A. a debito"), dovuto);
    const Importo versare = p.Lire ? ivaperiodo::MigliaiaPari(dovuto) : dovuto;
    // Paid minus due: if 123400 is due and 123000 is paid, -400 is carried and the next balance
    // adds it as a debt. Outside lire the difference is zero.
    e.Arrotondamento = versare - dovuto;
    e.Versamento = versare;
    if (e.Arrotondamento.Segno() > 0)
        r.Riga(QStringLiteral("Arrotondamento (credito)"), e.Arrotondamento);
    else if (e.Arrotondamento.Segno() < 0)
        r.Riga(QStringLiteral("Arrotondamento (debito)"), -e.Arrotondamento);
    else
        r.Riga(QStringLiteral("Arrotondamento"), Importo());
    r.Vuota();
    r.Riga(QStringLiteral("I.V.A. da versare"), versare);
    r.Vuota(3);
    r.Testo(QStringLiteral("Estremi del  versamento ") + QString(32, u'_'));
    return e;
}

// The totals are complete before the body starts, so an exception from CalcolaTotali leaves
// nothing written by this call.
Esito ScriviLiquidazione(Contesto& ctx, const Parametri& p, const QDate& dal, const QDate& al, modStampa::FileStampa& file)
{
    return ScriviLiquidazione(file, p, CalcolaTotali(ctx, dal, al));
}

// Replaces the carried amounts of the year, so the previous ones are no longer available
// afterwards. The end date becomes the starting point for PeriodoProposto; interest and payment
// are not stored. A year without a row is not created.
void MemorizzaLiquidazioneDefinitiva(modErroriCondivisione::Scrittura& s, int annoIVA, const QDate& dataFin, const Esito& e)
{
    s.Esegui(QStringLiteral("UPDATE EserciziIVA SET UltimaStampaLiquidazioneIVA = ?, CreditoPrec = ?, DebitoPrec = ?, ArrotPrec = ? "
                            "WHERE Anno = ?"),
             {ivaperiodo::DataDb(dataFin), e.Credito.PerDb(), e.Debito.PerDb(), e.Arrotondamento.PerDb(), annoIVA});
}

modStampa::IntestazioneRegistroT IntestazioneBollato(db::Connessione& c, const QString& anno, qint16 pagina, qint16 posizioneY)
{
    // Reuses the journal's heading with its page and position, and replaces only the heading text.
    modStampa::IntestazioneRegistroT r = modLibroGiornale::IntestazioneBollato(c, anno, pagina, posizioneY);
    r.Intestazione = c.Valore(QStringLiteral("SELECT IntestazioneIvaVendite FROM DatiAzienda LIMIT 1")).toString();
    return r;
}

}  // namespace modLiquidazioneIVA
