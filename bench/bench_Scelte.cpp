// Prefix searches of the choosers over 20,000 parties and 50,000 articles, through the
// choosers' own queries, each beside the same statements (caught as the search ran them, with
// their values) stepped through the SQLite C API on the same connection in the same run.

#include <QDir>

#include "Banco.h"
#include "core/modDatabase.h"
#include "core/modRicerche.h"

namespace {

// Searches in main depend on these entries: ROSSI for "ros", D'AMICO for the apostrophe, ÈRCOLI
// for the accented initial. No name may begin with ZZZ, or the search without results would find
// some.
const QStringList Cognomi = {QStringLiteral("ROSSI"),   QStringLiteral("RUSSO"),    QStringLiteral("FERRARI"), QStringLiteral("ESPOSITO"),
                             QStringLiteral("BIANCHI"), QStringLiteral("ROMANO"),   QStringLiteral("COLOMBO"), QStringLiteral("RICCI"),
                             QStringLiteral("MARINO"),  QStringLiteral("GRECO"),    QStringLiteral("BRUNO"),   QStringLiteral("GALLO"),
                             QStringLiteral("CONTI"),   QStringLiteral("DE LUCA"),  QStringLiteral("MANCINI"), QStringLiteral("COSTA"),
                             QStringLiteral("GIORDANO"), QStringLiteral("RIZZO"),   QStringLiteral("LOMBARDI"), QStringLiteral("MORETTI"),
                             QStringLiteral("ÈRCOLI"),  QStringLiteral("D'AMICO"),  QStringLiteral("BARBIERI"), QStringLiteral("FONTANA"),
                             QStringLiteral("SANTORO")};
// The first three letters become the start of the article code, so VITI gives the codes found by
// "vit". RONDE is the one family beginning with "ro".
const QStringList Famiglie = {QStringLiteral("VITI"), QStringLiteral("BULL"), QStringLiteral("DADI"), QStringLiteral("RONDE"),
                              QStringLiteral("CAVI"), QStringLiteral("TUBI"), QStringLiteral("RACC"), QStringLiteral("VALV"),
                              QStringLiteral("LAMP"), QStringLiteral("INTER")};

void Riempi(db::Connessione& c)
{
    // One transaction for all the inserts; a commit for each of the 70,000 rows would dominate the
    // preparation.
    db::Transazione t(c);
    // With 25 surnames each one gets 800 parties. The test on 3 comes before the one on 7, so 21
    // is a supplier (F), 14 is E and 22 is C. The cancelled parties, multiples of 50, all fall on
    // the first surname: ROSSI 00050 is cancelled, ROSSI 00025 is not.
    for (int i = 0; i < 20000; ++i)
        c.Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, Annullato, PartitaIVA) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("%1 %2").arg(Cognomi.at(i % Cognomi.size())).arg(i, 5, 10, QLatin1Char('0')),
                  QStringLiteral("Ditta %1").arg(i), i % 3 == 0 ? QStringLiteral("F") : (i % 7 == 0 ? QStringLiteral("E") : QStringLiteral("C")),
                  i % 50 == 0 ? 1 : 0, QStringLiteral("%1").arg(10000000000LL + i)});
    // Number 120 falls on the first family and gets the code VIT000120; a link to it would carry
    // the supplier code F000120. Prices run from 1.5 to 100.5.
    for (int i = 0; i < 50000; ++i) {
        const QString famiglia = Famiglie.at(i % Famiglie.size());
        c.Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Famiglia, Descrizione, PrezzoNetto, Note2Descr, Ricar1) "
                                "VALUES (?, ?, ?, ?, 0, 30)"),
                 {QStringLiteral("%1%2").arg(famiglia.left(3)).arg(i, 6, 10, QLatin1Char('0')), famiglia,
                  QStringLiteral("Articolo %1 in acciaio n. %2").arg(famiglia.toLower()).arg(i), 1.5 + i % 100});
    }
    // A supplier with links to 10,000 articles.
    c.Esegui(QStringLiteral("INSERT INTO LinkMagazzinoFornitori (CodiceArticolo, IdClifor, CodPForn, PrezzoNetto) "
                            "SELECT Codice, 3, 'F' || substr(Codice, 4), PrezzoNetto FROM Magazzino WHERE rowid % 5 = 0"));
    t.Conferma();
}

// The SELECT statements a search runs, with their values written in.
int Raccogli(unsigned, void* raccolte, void* istruzione, void*)
{
    // The expanded text is a new string owned by the caller, with the bound values as literals, so
    // it can be run later without binding. It can be null when memory runs out, hence the test
    // below; sqlite3_free accepts null.
    char* testo = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(istruzione));
    if (testo && QByteArray(testo).trimmed().toUpper().startsWith("SELECT"))
        static_cast<QStringList*>(raccolte)->append(QString::fromUtf8(testo));
    sqlite3_free(testo);
    return 0;
}

// Runs the search once under the trace to learn its statements, then 30 times without it, each
// time followed by the same statements through PrimaPagina. Alternating the two exposes both to
// the same state of cache and machine.
template <class F>
void Misura(const QString& cosa, F&& ricerca)
{
    sqlite3* h = modDatabase::Db().Motore();
    QStringList istruzioni;
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, Raccogli, &istruzioni);
    int righe = ricerca().RecordCount();
    // The trace must end before the timed rounds: it would slow them, and the raw statements would
    // be appended to the very list being walked below.
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    // A statement the search repeats with the same values counts once in the raw time.
    istruzioni.removeDuplicates();
    QList<double> tempi, basi;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        righe = ricerca().RecordCount();
        tempi << t.nsecsElapsed() / 1e6;
        double base = 0;
        for (const QString& sql : istruzioni)
            base += PrimaPagina(h, sql);
        basi << base;
    }
    RapportoMediane(cosa + QStringLiteral(" (%1 righe)").arg(righe), tempi, basi);
}

}  // namespace

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("Brevix.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
    // QFile::copy carries over the permissions of the model, which may be read-only, while the
    // copy has to be written.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // ApriDatabase receives no path, so the working directory is moved to the copy's folder first.
    QDir::setCurrent(cartella.path());
    modDatabase::ApriDatabase();
    Riempi(modDatabase::Db());

    db::Connessione& connessione = modDatabase::Db();
    using modRicerche::CercaArticoli;
    using modRicerche::CercaCliFor;
    // The same letters serve two purposes: kind of party for CercaCliFor, field searched for
    // CercaArticoli, where C goes with the code and F with the family.
    const QString C = QStringLiteral("C"), F = QStringLiteral("F");
    Misura(QStringLiteral("Clienti che iniziano con \"ros\""), [&] { return CercaCliFor(connessione, QStringLiteral("ros"), C, true); });
    // Of the stored names only ROSSI 00125 begins this way, since ROSSI falls on multiples of 25.
    Misura(QStringLiteral("Clienti che iniziano con \"rossi 0012\""), [&] { return CercaCliFor(connessione, QStringLiteral("rossi 0012"), C, true); });
    Misura(QStringLiteral("Clienti che iniziano con \"d'am\""), [&] { return CercaCliFor(connessione, QStringLiteral("d'am"), C, true); });
    // SQLite's built-in case folding covers ASCII only, so matching "èrc" with ÈRCOLI needs more
    // than a plain NOCASE comparison.
    Misura(QStringLiteral("Clienti che iniziano con \"èrc\" (lettera accentata in testa)"),
           [&] { return CercaCliFor(connessione, QStringLiteral("èrc"), C, true); });
    Misura(QStringLiteral("Fornitori che iniziano con \"zzz\""), [&] { return CercaCliFor(connessione, QStringLiteral("zzz"), F, false); });
    // The number belongs to party 12346, the client D'AMICO 12346.
    Misura(QStringLiteral("Clienti per partita IVA"),
           [&] { return modRicerche::CercaCliForDaPartitaIva(connessione, QStringLiteral("10000012346"), C, true); });
    Misura(QStringLiteral("Articoli con codice che inizia con \"vit\""), [&] { return CercaArticoli(connessione, QStringLiteral("vit"), C, QVariant()); });
    Misura(QStringLiteral("Articoli con codice che inizia con \"vit0001\""),
           [&] { return CercaArticoli(connessione, QStringLiteral("vit0001"), C, QVariant()); });
    Misura(QStringLiteral("Articoli della famiglia che inizia con \"ro\""), [&] { return CercaArticoli(connessione, QStringLiteral("ro"), F, QVariant()); });
    Misura(QStringLiteral("Articoli con codice fornitore che inizia con \"f0001\""),
           [&] { return CercaArticoli(connessione, QStringLiteral("f0001"), QStringLiteral("P"), 3); });
    // The text lies inside the description, not at its beginning. Eleven articles contain it: 4999
    // and 49990 to 49999.
    Misura(QStringLiteral("Articoli con \"acciaio n. 4999\" nella descrizione"),
           [&] { return CercaArticoli(connessione, QStringLiteral("acciaio n. 4999"), QStringLiteral("D"), QVariant()); });
    // Closed while the temporary folder still exists; its destructor then removes the file.
    modDatabase::ChiudiDatabase();
    return 0;
}
