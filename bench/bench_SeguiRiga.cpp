// The registrations browse brought back to its row after an edit window closed: on the
// generator's firm with one year of registrations, the browse's rows read again page by page up
// to the registration at 90 % of the year (ModelloPaginato::Segui, as the browse calls it), beside
// one query of the same rows, from the first to that one, stepped through the SQLite C API on the
// same connection in the same run.
//   build/bench/bench_SeguiRiga [registrations, default 100000] [times, default 10] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.

#include "Banco.h"
#include "DittaGenerata.h"

#include <sqlite3.h>

#include "accounting/ElenchiRegistrazioni.h"
#include "accounting/frmBrPrimanota.h"
#include "platform/ui/ModelloPaginato.h"

namespace {
constexpr int Anno = 2025;
}  // namespace

int main(int argc, char** argv)
{
    AvvioBanco avvio(argc, argv);
    const int registrazioni = avvio.Numero(1, 100000);
    const int volte = avvio.Numero(2, 10);
    QTemporaryDir dir;
    const QString file = avvio.Testo(3).isEmpty() ? dir.filePath(QStringLiteral("Brevix.mdb")) : avvio.Testo(3);
    QTextStream out(stdout);
    Contesto contesto;
    generaditta::ApriDittaDiUnAnno(contesto, file, Anno, registrazioni, out);
    db::Connessione& c = contesto.Db();
    sqlite3* h = c.Motore();

    const elenchi::Filtro f = elenchi::FiltroRegistrazioni(contesto, std::nullopt, QString());
    const QString da = QStringLiteral(" FROM ") + elenchi::SorgenteRegistrazioni(contesto) + QStringLiteral(" WHERE ") + f.condizione
                       + QStringLiteral(" ORDER BY DataRegistrazione DESC, idPrimanota DESC");
    // The browse's columns, as its grid reads them.
    const QString sql = QStringLiteral("SELECT DataRegistrazione, idPrimanota, NDocumento, DataRegistrazione, ImportoNellAnno, Saldato, "
                                       "NomeAbituale, TipoIVA, NotaAccredito, CreatoDa, Saldato")
                        + da;
    const int righe = RigheGrezze(h, sql, f.valori);
    const int riga = righe * 9 / 10;
    const QList<QVariantList> trovata =
        c.Righe(QStringLiteral("SELECT DataRegistrazione, idPrimanota") + da + QStringLiteral(" LIMIT 1 OFFSET ?"), f.valori + QVariantList{riga});
    if (trovata.isEmpty())
        return 1;
    const QVariantList chiave = trovata.first();
    out << righe << " registrazioni nell'anno; la riga seguita è la " << riga + 1 << "a" << Qt::endl;

    frmBrPrimanota finestra;
    const std::unique_ptr<ModelloPaginato> m = finestra.rsTutto();
    if (m->Raggiungi(chiave) != riga)  // the grid on that row when the window opened
        qFatal("row not reached");
    QList<double> nostri, basi;
    for (int i = 0; i < volte; ++i) {
        basi << PrimaPagina(h, sql + QStringLiteral(" LIMIT ?"), f.valori + QVariantList{riga + 1});
        QElapsedTimer t;
        t.start();
        const int seguita = m->Segui(chiave);
        nostri << t.nsecsElapsed() / 1e6;
        if (seguita != riga || m->rowCount() < riga + 1)
            qFatal("row %d followed, %d expected", seguita, riga);
    }
    Rapporti(QStringLiteral("Registrazioni con IVA, riga al 90 % seguita dopo la finestra"), nostri, basi);
    out << "  " << m->rowCount() << " righe lette in " << (m->rowCount() + 99) / 100 << " pagine, contro " << riga + 1
        << " righe in una lettura" << Qt::endl;
    return 0;
}
