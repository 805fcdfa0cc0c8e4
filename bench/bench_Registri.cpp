// The register browses at a firm's scale: on the generator's firm with one year of
// registrations with VAT, the registrations browse and the journal articles browse opened until
// their first screen is painted, each beside its first page's query stepped through the SQLite
// C API on the same connection in the same run.
//   build/bench/bench_Registri [registrations, default 100000] [times, default 10] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.

#include "Banco.h"
#include "GeneraDitta.h"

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
    QCoreApplication::processEvents();
    f.DBGrid1->viewport()->grab();
    const double ms = t.nsecsElapsed() / 1e6;
    righe = f.DBGrid1->model()->rowCount();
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
    const bool esistente = QFileInfo::exists(file);
    if (!esistente) {
        QFile::copy(QStringLiteral(BREVIX_MODELLO_BENCH), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTextStream out(stdout);

    Contesto contesto;
    contesto.ImpostaConnessione(std::make_unique<db::Connessione>(file));
    db::Connessione& c = contesto.Db();
    if (!esistente) {
        QElapsedTimer t;
        t.start();
        generaditta::Parametri p;
        p.PrimoAnno = Anno;
        p.Anni = 1;
        p.RegistrazioniPerAnno = registrazioni;
        const generaditta::Risultato r = generaditta::Genera(c, p);
        out << "Ditta generata in " << t.elapsed() / 1000 << " s: " << r.RegistrazioniIVA << " registrazioni con IVA, "
            << r.RigheGiornale << " righe di giornale" << Qt::endl;
    }
    generaditta::Sessione(contesto, Anno);
    out << c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaDocumenti")).toLongLong() << " registrazioni, "
        << c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleTestata")).toLongLong() << " articoli" << Qt::endl;
    sqlite3* h = c.Motore();

    {
        const elenchi::Filtro f = elenchi::FiltroRegistrazioni(contesto, std::nullopt, QString());
        const QString sql = QStringLiteral("SELECT NDocumento, DataRegistrazione, ImportoTotale, Saldato, NomeAbituale, TipoIVA, "
                                           "NotaAccredito, CreatoDa, Saldato, DataRegistrazione, idPrimanota FROM ")
                            + elenchi::SorgenteRegistrazioni(c) + QStringLiteral(" WHERE ") + f.condizione
                            + QStringLiteral(" ORDER BY DataRegistrazione DESC, idPrimanota DESC LIMIT 100");
        QList<double> nostri, basi;
        int righe = 0;
        for (int i = 0; i < volte; ++i) {
            basi << PrimaPagina(h, sql, f.valori);
            nostri << PrimaSchermata<frmBrPrimanota>(righe);
        }
        if (righe == 0)
            return 1;
        RapportoMediane(QStringLiteral("Registrazioni con IVA, prima schermata mostrata"), nostri, basi);
    }
    {
        const elenchi::Filtro f = elenchi::FiltroArticoli(contesto, false);
        const QString sql = QStringLiteral("SELECT DataArticolo, ContoDare, ContoAvere, ImportoEuro, idPrimanota, Descrizione, "
                                           "DataArticolo, idTestata FROM GiornaleTestata WHERE ")
                            + f.condizione + QStringLiteral(" ORDER BY DataArticolo DESC, idTestata DESC LIMIT 100");
        QList<double> nostri, basi;
        int righe = 0;
        for (int i = 0; i < volte; ++i) {
            basi << PrimaPagina(h, sql, f.valori);
            nostri << PrimaSchermata<frmBrLibroGiornale>(righe);
        }
        if (righe == 0)
            return 2;
        RapportoMediane(QStringLiteral("Articoli del giornale, prima schermata mostrata"), nostri, basi);
    }
    return 0;
}
