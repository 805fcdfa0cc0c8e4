/*
 * Builds the lists of the small master-data tables from one array, Liste, whose entries tie a code
 * to its query, width, titles and row layout. Di looks the code up, and both the page header and
 * the rows are made from the entry it returns. ScriviElenco runs the query and hands the rows one
 * by one to ScriviCorpo, which reads the fields by their position in the SELECT. The headings in
 * ColonneDi and the columns in ScriviCorpo are set separately, so a change to one needs the same
 * change in the other. An unknown code gives an empty title, an empty header or no rows, without
 * an error.
 */
#include "masterdata/EleTabelle.h"

#include "core/Contesto.h"
#include "core/RigheElenco.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Lettura.h"

namespace EleTabelle {

namespace {

using modStampa::ColonnaStampa;
using RigheElenco::Numero;
using RigheElenco::Testo;

// Selects both the headings and the row layout. Lists with the same shape share a value: A, P and
// V are all Codice.
enum class Corpo { Codice, Causali, Banche, Pagamenti, Iva, CentriCosto };

struct Lista {
    const char* codice;
    const char* titolo;
    // ScriviCorpo reads the result by index, so adding or moving a column here shifts what is
    // printed.
    const char* sql;
    // Width in characters of the rules, and the width handed to the title and to the line with the
    // firm's name and date.
    int lunghezza;
    const char* intestazione;
    int iniziali;           // blanks before the title on screen
    int inizialiStampante;  // and on the printer
    Corpo corpo;
};

// The entries are filled in by position, so a new member of Lista must keep this order. Two
// entries with the same code would leave the second unreachable, since the search stops at the
// first match.
const Lista Liste[] = {
    {"A", "Elenco aspetto beni", "SELECT idRecord, Descrizione FROM TabellaAspettoBeni ORDER BY Descrizione", 67,
     "ELENCO ASPETTO BENI", 22, 22, Corpo::Codice},
    {"P", "Elenco produttori", "SELECT idRecord, Descrizione FROM TabellaProduttori ORDER BY Descrizione", 67,
     "ELENCO PRODUTTORI ARTICOLI", 19, 19, Corpo::Codice},
    {"V", "Elenco vettori", "SELECT idRecord, Descrizione FROM TabellaVettori ORDER BY Descrizione", 67, "ELENCO VETTORI", 25,
     25, Corpo::Codice},
    {"CT", "Elenco causali trasporto",
     "SELECT idRecord, Descrizione, FatturareDDT FROM TabellaCausaliTrasporto ORDER BY Descrizione", 67,
     "ELENCO CAUSALI DI TRASPORTO", 18, 18, Corpo::Causali},
    {"B", "Elenco banche di appoggio",
     "SELECT idBanca, ABI, CAB, BancaAppoggio, BancaAppoggio2 FROM BancheAppoggio ORDER BY BancaAppoggio, BancaAppoggio2", 79,
     "ELENCO BANCHE DI APPOGGIO", 25, 25, Corpo::Banche},
    {"CPAG", "Elenco condizioni di pagamento",
     "SELECT idCondPag, Descrizione, RicevutaBancaria, Giorni1, FineMese1, Percentuale1, Giorni2, FineMese2, Percentuale2,"
     " Giorni3, FineMese3, Percentuale3, Giorni4, FineMese4, Percentuale4 FROM CondPag ORDER BY Descrizione",
     108, "ELENCO CONDIZIONI DI PAGAMENTO", 40, 40, Corpo::Pagamenti},
    {"CI", "Elenco codici I.V.A.",
     "SELECT idTabIVA, Aliquota, PercDetr, Descrizione, Esente, NonImponibile, EsclusoFuoriCampo, NonEsposta,"
     " IgnoraInElencoCliFor FROM TabellaIVA ORDER BY Descrizione",
     72, "ELENCO CODICI I.V.A.", 24, 24, Corpo::Iva},
    {"CC", "Elenco centri di costo", "SELECT CDC, Descrizione FROM TabellaCDC ORDER BY CDC", 67, "ELENCO CENTRI DI COSTO", 19, 21,
     Corpo::CentriCosto},
};

// The comparison is exact, case included: "CT" is found, "ct" is not. The pointer returned leads
// into the constant array, so it stays valid and nobody frees it.
const Lista* Di(const QString& codice)
{
    for (const Lista& l : Liste)
        if (codice == QLatin1String(l.codice))
            return &l;
    return nullptr;
}

// Headings placed at their columns.
QString Titoli(std::initializer_list<std::pair<int, const char*>> titoli)
{
    // The line grows from left to right, so the headings must be given in rising column order.
    QString riga;
    for (const auto& [colonna, testo] : titoli)
        riga = RigheElenco::FinoA(riga, colonna) + QLatin1String(testo);
    return riga;
}

QString ColonneDi(const Lista& l)
{
    // Codice and CentriCosto have no case of their own and share the default heading.
    switch (l.corpo) {
    case Corpo::Causali:
        return Titoli({{1, "Codice Descrizione"}, {59, "Fatturare"}});
    case Corpo::Banche:
        return QStringLiteral("Codice ABI   CAB   Descrizione");
    case Corpo::Pagamenti:
        return Titoli({{1, "Codice"}, {8, "Descrizione"}, {58, "RIBA"}, {63, "gg."}, {67, "fm"}, {72, "%"}, {75, "gg."}, {79, "fm"},
                       {84, "%"}, {87, "gg."}, {91, "fm"}, {96, "%"}, {99, "gg."}, {103, "fm"}, {108, "%"}});
    case Corpo::Iva:
        return Titoli({{1, "Codice Aliquota %Detr. Descrizione"}, {54, "ES"}, {58, "NI"}, {61, "EFC"}, {66, "NE"}, {69, "IECF"}});
    default:
        return QStringLiteral("Codice Descrizione");
    }
}

// A number right-aligned in its width: blanks for Null, stars when it does not fit.
void NumeroColonna(modStampa::Impaginatore& righe, const ColonnaStampa& c, const db::Cursore& k, int campo)
{
    if (k.Nullo(campo))
        righe.Testo(c, QString());
    else
        righe.Testo(c, modTesto::NumeroInColonna(k.Reale(campo), c.Larghezza));
}

// Whatever is not 0 counts as yes, so a flag stored as -1 reads "Si" just as 1 does.
QString SiNo(const db::Cursore& k, int campo) { return k.Intero(campo) != 0 ? QStringLiteral("Si") : QStringLiteral("No"); }

void ScriviCorpo(const Lista& l, modStampa::Impaginatore& righe, db::Cursore& k)
{
    // The number fills columns 1 to 6 and the description starts at 8, which leaves column 7 blank
    // between them.
    const ColonnaStampa id = Numero(1, 6), descrizione = Testo(8);
    switch (l.corpo) {
    // The transport reasons are the plain layout plus the invoicing flag at column 67, so the two
    // cases share their code.
    case Corpo::Codice:
    case Corpo::Causali:
        NumeroColonna(righe, id, k, 0);
        righe.Testo(descrizione, k, 1);
        if (l.corpo == Corpo::Causali)
            righe.Testo(Testo(67), k, 2);
        righe.ScriviRiga();
        break;
    // A cost centre's code is text, so it goes in from the left at column 1 and not through
    // NumeroColonna.
    case Corpo::CentriCosto:
        righe.Testo(Testo(1), k, 0);
        righe.Testo(descrizione, k, 1);
        righe.ScriviRiga();
        break;
    case Corpo::Banche:
        NumeroColonna(righe, id, k, 0);
        righe.Testo(Testo(8), k, 1);
        righe.Testo(Testo(14), k, 2);
        righe.Testo(Testo(20), k, 3);
        // A bank takes three lines: the codes with the first name, the second name beneath it at
        // column 20, and a last line with nothing placed on it that parts it from the next bank.
        // The second line is written even when that name is empty, so the entries keep the same
        // height.
        righe.ScriviRiga();
        righe.Testo(Testo(20), k, 4);
        righe.ScriviRiga();
        righe.ScriviRiga();
        break;
    case Corpo::Pagamenti: {
        NumeroColonna(righe, id, k, 0);
        righe.Testo(descrizione, k, 1);
        righe.Testo(Testo(59), SiNo(k, 2));
        // The first instalment always; the others only when they have a share.
        constexpr int giorni[] = {63, 75, 87, 99};
        // The four groups lie 12 columns apart. These starts must agree with the headings: a
        // percentage from column 70, three wide, ends at 72, under its "%".
        constexpr int fineMese[] = {67, 79, 91, 103};
        constexpr int percentuale[] = {70, 82, 94, 106};
        for (int rata = 0; rata < 4; ++rata) {
            // The instalments' fields follow one another in threes from field 3. For rata 1 the
            // base is 6, so Giorni2 is field 6, FineMese2 field 7 and Percentuale2 field 8.
            const int base = 3 + rata * 3;
            // An instalment without a share is skipped and the loop goes on, so a third one with a
            // share is still printed in its own columns when the second has none.
            if (rata > 0 && k.Reale(base + 2) == 0)
                continue;
            NumeroColonna(righe, Numero(giorni[rata], 3), k, base);
            righe.Testo(Testo(fineMese[rata]), SiNo(k, base + 1));
            NumeroColonna(righe, Numero(percentuale[rata], 3), k, base + 2);
        }
        righe.ScriviRiga();
        break;
    }
    case Corpo::Iva:
        NumeroColonna(righe, id, k, 0);
        // The rate needs two decimals, which NumeroColonna does not give, so the Null test is
        // repeated here to keep a missing rate blank.
        righe.Testo(Numero(8, 8),
                    k.Nullo(1) ? QString() : modTesto::NumeroDecimaliInColonna(k.Reale(1), 8, 2));
        NumeroColonna(righe, Numero(18, 5), k, 2);
        righe.Testo(Testo(24), k, 3);
        // The five flags are placed straight from their fields, without the SiNo conversion used
        // for the payment terms.
        righe.Testo(Testo(55), k, 4);
        righe.Testo(Testo(59), k, 5);
        righe.Testo(Testo(63), k, 6);
        righe.Testo(Testo(67), k, 7);
        righe.Testo(Testo(72), k, 8);
        righe.ScriviRiga();
        break;
    }
}

}  // namespace

bool CodiceValido(const QString& codice) { return Di(codice) != nullptr; }

QString Titolo(const QString& codice)
{
    const Lista* l = Di(codice);
    return l ? QString::fromUtf8(l->titolo) : QString();
}

QStringList Intestazione(Contesto& ctx, const QString& codice, bool stampante)
{
    const Lista* l = Di(codice);
    if (!l)
        return {};
    const QString linea(l->lunghezza, u'-');
    // The printer flag affects the title alone: it picks the indentation and is passed on to
    // RigheElenco::Titolo. The cost centres are the one list whose two indentations differ, 19 on
    // screen and 21 on paper.
    return {RigheElenco::NomeEData(modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), l->lunghezza),
            linea,
            RigheElenco::Titolo(QString::fromUtf8(l->intestazione), stampante ? l->inizialiStampante : l->iniziali, l->lunghezza,
                                stampante),
            linea,
            ColonneDi(*l),
            linea};
}

void ScriviElenco(Contesto& ctx, modStampa::FileStampa& file, const QString& codice)
{
    const Lista* l = Di(codice);
    if (!l)
        return;
    // Declared before the cursor so that it is destroyed after it: the reading scope covers the
    // whole run through the rows.
    db::Lettura lettura(ctx.Db());
    db::Cursore k(ctx.Db(), QString::fromUtf8(l->sql));
    k.Esegui();
    modStampa::Impaginatore righe(file);
    while (k.Successiva())
        ScriviCorpo(*l, righe, k);
}

}  // namespace EleTabelle
