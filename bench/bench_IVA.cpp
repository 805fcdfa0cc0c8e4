// The VAT outputs at a firm's scale: on the generator's firm with one year of registrations with
// VAT (one VAT row each), the sales register of the year written to its report file and the
// first quarter's settlement, each beside a plain SQLite GROUP BY of the same rows by register,
// side and code stepped through the C API on the same connection in the same run; and the
// resident memory before and after each.
//   build/bench/bench_IVA [VAT rows, default 100000] [times, default 5] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.

#include "Banco.h"
#include "DittaGenerata.h"

#include <sqlite3.h>

#include "core/modStampa.h"
#include "fiscal/modLiquidazioneIVA.h"
#include "fiscal/modRegistriIVA.h"

namespace {

constexpr int Anno = 2025;

// The rows of the period summed by register, type, credit note and code; every column read.
double Raggruppa(sqlite3* h, const QDate& dal, const QDate& al, const char* tipo)
{
    QString sql = QStringLiteral("SELECT r.NRegistroIVA, d.TipoIVA, d.NotaAccredito, r.idTabIVA, SUM(r.Imponibile), SUM(r.ImportoIVA) "
                                 "FROM PrimanotaIVA r JOIN PrimanotaDocumenti d ON d.idPrimanota = r.idPrimanota "
                                 "WHERE d.DataRegistrazione BETWEEN ? AND ?");
    QVariantList valori{dal.toString(Qt::ISODate), al.toString(Qt::ISODate)};
    if (tipo) {
        sql += QStringLiteral(" AND d.TipoIVA = ?");
        valori << QString::fromLatin1(tipo);
    }
    sql += QStringLiteral(" GROUP BY r.NRegistroIVA, d.TipoIVA, d.NotaAccredito, r.idTabIVA");
    return PrimaPagina(h, sql, valori);
}

}  // namespace

int main(int argc, char** argv)
{
    SenzaSchermo();
    QApplication app(argc, argv);
    const int righeIva = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int volte = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    GestoreSilenzioso silenzioso;
    Messaggi::ImpostaGestore(&silenzioso);
    QTemporaryDir dir;
    const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.filePath(QStringLiteral("Brevix.mdb"));
    QTextStream out(stdout);
    Contesto contesto;
    generaditta::ApriDittaDiUnAnno(contesto, file, Anno, righeIva, out);
    db::Connessione& c = contesto.Db();
    const QDate inizio(Anno, 1, 1), fine(Anno, 12, 31), finePrimoTrimestre(Anno, 3, 31);
    out << c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA r JOIN PrimanotaDocumenti d ON d.idPrimanota = r.idPrimanota "
                                   "WHERE d.DataRegistrazione BETWEEN ? AND ?"),
                    {inizio.toString(Qt::ISODate), fine.toString(Qt::ISODate)})
               .toLongLong()
        << " righe IVA nell'anno, di cui "
        << c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA r JOIN PrimanotaDocumenti d ON d.idPrimanota = r.idPrimanota "
                                   "WHERE d.DataRegistrazione BETWEEN ? AND ? AND d.TipoIVA = 'V'"),
                    {inizio.toString(Qt::ISODate), fine.toString(Qt::ISODate)})
               .toLongLong()
        << " di vendita" << Qt::endl;
    sqlite3* h = c.Motore();
    const QString percorso = dir.filePath(QStringLiteral("report.txt"));

    {
        modRegistriIVA::OpzioniRegistro o;
        o.Tipo = QStringLiteral("V");
        o.DataIni = inizio;
        o.DataFin = fine;
        QList<double> nostri, basi;
        const qint64 prima = MemoriaKb();
        for (int i = 0; i < volte; ++i) {
            basi << Raggruppa(h, inizio, fine, "V");
            QElapsedTimer t;
            t.start();
            QString errore;
            if (!modRegistriIVA::ScriviRegistro(contesto, o, percorso, errore))
                qFatal("registro: %s", qPrintable(errore));
            nostri << t.nsecsElapsed() / 1e6;
        }
        RapportoMediane(QStringLiteral("Registro IVA vendite dell'anno"), nostri, basi);
        out << "Memoria (VmRSS) registro: " << prima << " kB prima, " << MemoriaKb() << " kB dopo; file di "
            << QFileInfo(percorso).size() / 1024 << " kB" << Qt::endl;
    }
    {
        modLiquidazioneIVA::Parametri p;
        p.ImportoMinimo = Importo::DaUnita(25) + Importo::DaDecimillesimi(8200);
        p.Trimestrale = true;
        p.InteressiTrim = Importo::DaUnita(1);
        p.TestoInteressi = QStringLiteral("1");
        QList<double> nostri, basi;
        const qint64 prima = MemoriaKb();
        for (int i = 0; i < volte; ++i) {
            basi << Raggruppa(h, inizio, finePrimoTrimestre, nullptr);
            QElapsedTimer t;
            t.start();
            modStampa::FileStampa f(true);
            if (!f.ApriFileStampa(percorso))
                qFatal("file di stampa");
            modLiquidazioneIVA::ScriviLiquidazione(contesto, p, inizio, finePrimoTrimestre, f);
            f.ChiudiFileStampa();
            nostri << t.nsecsElapsed() / 1e6;
        }
        RapportoMediane(QStringLiteral("Liquidazione IVA del primo trimestre"), nostri, basi);
        out << "Memoria (VmRSS) liquidazione: " << prima << " kB prima, " << MemoriaKb() << " kB dopo" << Qt::endl;
    }
    return 0;
}
