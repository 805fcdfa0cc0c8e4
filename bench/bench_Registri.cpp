// The register browses at a firm's scale: on the generator's firm with one year of
// registrations with VAT, the registrations browse and the journal articles browse opened until
// their first screen is painted, each beside its first page's query stepped through the SQLite
// C API on the same connection in the same run, and beside the same window opened and painted
// over an empty firm: the controls' own cost, which no query can remove. Then each browse's
// rows read page by page to the end, as a grid scrolled to the bottom reads them, beside one
// query of the same rows stepped through the C API.
//   build/bench/bench_Registri [registrations, default 100000] [times, default 10] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.

#include "Banco.h"
#include "DittaGenerata.h"

#include <QTableView>
#include <sqlite3.h>

#include "accounting/ElenchiRegistrazioni.h"
#include "accounting/frmBrLibroGiornale.h"
#include "accounting/frmBrPrimanota.h"
#include "platform/ui/ModelloPaginato.h"

namespace {

constexpr int Anno = 2025;

// The window opened, shown and its visible rows painted.
template <class Finestra>
double PrimaSchermata(int& righe)
{
    QElapsedTimer t;
    t.start();
    Finestra f;
    f.resize(900, 600);
    f.show();
    DipingiUnaVolta(f.DBGrid1);
    const double ms = t.nsecsElapsed() / 1e6;
    righe = f.DBGrid1->model()->rowCount();
    return ms;
}

// The window over the empty firm's connection, the session left as it is.
template <class Finestra>
double Vuota(Contesto& contesto, db::Connessione& vuota)
{
    contesto.PrestaConnessione(&vuota);
    int righe = 0;
    const double ms = PrimaSchermata<Finestra>(righe);
    contesto.PrestaConnessione(nullptr);
    if (righe != 0)
        qFatal("the empty firm has rows");
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    const int registrazioni = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int volte = argc > 2 ? QByteArray(argv[2]).toInt() : 10;
    GestoreSilenzioso silenzioso;
    Messaggi::ImpostaGestore(&silenzioso);
    QTemporaryDir dir;
    const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.filePath(QStringLiteral("Brevix.mdb"));
    QTextStream out(stdout);
    Contesto contesto;
    generaditta::ApriDittaDiUnAnno(contesto, file, Anno, registrazioni, out);
    db::Connessione& c = contesto.Db();
    out << c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti")).toLongLong() << " registrazioni, "
        << c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata")).toLongLong() << " articoli" << Qt::endl;
    sqlite3* h = c.Motore();
    const QString fileVuota = dir.filePath(QStringLiteral("Vuota.mdb"));
    QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), fileVuota);
    QFile::setPermissions(fileVuota, QFile::ReadOwner | QFile::WriteOwner);
    db::Connessione vuota(fileVuota);

    {
        const elenchi::Filtro f = elenchi::FiltroRegistrazioni(contesto, std::nullopt, QString());
        const QString sql = QStringLiteral("SELECT NDocumento, DataRegistrazione, ImportoNellAnno, Saldato, NomeAbituale, TipoIVA, "
                                           "NotaAccredito, CreatoDa, Saldato, DataRegistrazione, idPrimanota FROM ")
                            + elenchi::SorgenteRegistrazioni(contesto) + QStringLiteral(" WHERE ") + f.condizione
                            + QStringLiteral(" ORDER BY DataRegistrazione DESC, idPrimanota DESC LIMIT 100");
        QList<double> nostri, basi, vuote;
        int righe = 0;
        for (int i = 0; i < volte; ++i) {
            basi << PrimaPagina(h, sql, f.valori);
            nostri << PrimaSchermata<frmBrPrimanota>(righe);
            vuote << Vuota<frmBrPrimanota>(contesto, vuota);
        }
        if (righe == 0)
            return 1;
        RapportoConFinestraVuota(QStringLiteral("Registrazioni con IVA, prima schermata mostrata"), nostri, basi, vuote);
        const QString tutte = sql.chopped(QStringLiteral(" LIMIT 100").size());
        frmBrPrimanota finestra;
        ConfrontaScorse(QStringLiteral("Registrazioni con IVA, lette a pagine fino in fondo"), volte, h, tutte, f.valori,
                        [&] { return finestra.rsTutto(); });
    }
    {
        const elenchi::Filtro f = elenchi::FiltroArticoli(contesto, false);
        const QString sql = QStringLiteral("SELECT DataArticolo, ContoDare, ContoAvere, ImportoEuro, idPrimanota, Descrizione, "
                                           "DataArticolo, idTestata FROM GiornaleTestata WHERE ")
                            + f.condizione + QStringLiteral(" ORDER BY DataArticolo DESC, idTestata DESC LIMIT 100");
        QList<double> nostri, basi, vuote;
        int righe = 0;
        for (int i = 0; i < volte; ++i) {
            basi << PrimaPagina(h, sql, f.valori);
            nostri << PrimaSchermata<frmBrLibroGiornale>(righe);
            vuote << Vuota<frmBrLibroGiornale>(contesto, vuota);
        }
        if (righe == 0)
            return 2;
        RapportoConFinestraVuota(QStringLiteral("Articoli del giornale, prima schermata mostrata"), nostri, basi, vuote);
        const QString tutte = sql.chopped(QStringLiteral(" LIMIT 100").size());
        frmBrLibroGiornale finestra;
        ConfrontaScorse(QStringLiteral("Articoli del giornale, letti a pagine fino in fondo"), volte, h, tutte, f.valori,
                        [&] { return finestra.rsTutto(); });
    }
    return 0;
}
