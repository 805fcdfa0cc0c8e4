// The euro conversion of a lire firm of many invoices of 2001, its year in lire: the checked unit
// on the firm held alone (ConvertiInEuro), beside the same statements through the SQLite C API in
// one transaction, each run on a fresh copy of the same lire file. The invoices are issued as the
// invoice window issues them: most in lire, one in ten in euro, one to three instalments, half of
// them with bank charges (one in four of those exempt beside a row of the exempt code), a few
// due dates collected; then their exempt-charges flag is taken away, as a firm of a version that
// did not keep it stored them. The slowest statements of the raw run are listed.
//   build/bench/bench_ConversioneEuro [fatture, default 20000] [volte, default 3] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.

#include "Banco.h"
#include "tools/GeneraDitta.h"

#include <QFileInfo>
#include <algorithm>

#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "documents/modFatture.h"
#include "platform/Registro.h"

using modErroriCondivisione::Scrittura;

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The lire firm of 2001 with `n` invoices issued.
void Genera(const QString& file, int n)
{
    Contesto ctx;
    ctx.ImpostaConnessione(std::make_unique<db::Connessione>(file));
    db::Connessione& c = ctx.Db();
    ctx.Opzioni = modOpzioni::OpzioniPredefinite();
    generaditta::Parametri p;
    p.PrimoAnno = 2001;
    p.Anni = 1;
    QRandomGenerator g(p.Seme);
    const generaditta::Anagrafica a = generaditta::PreparaDittaFatture(ctx, p, g);
    ctx.Opzioni.MonetaDefault = ctx.Sessione.MonetaEsercizio = QStringLiteral("L");
    c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
    c.Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = 8, ContoSpeseBancarie = '005.001.002'"));
    QList<qint32> condizioni;
    for (const QVariantList& r :
         c.Righe(QStringLiteral("SELECT idCondPag FROM CondPag WHERE Percentuale1 > 0 ORDER BY idCondPag LIMIT 3")))
        condizioni << r.first().toInt();
    if (condizioni.isEmpty())
        condizioni = a.condizioni;
    db::Transazione t(c);
    for (int k = 0; k < n; ++k) {
        const bool euro = k % 10 == 9, banca = k % 2 == 0, esenti = banca && k % 8 == 0;
        ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = esenti;
        ctx.Sessione.DataDiLavoro = QDate(2001, 1, 1).addDays(k * 365 / n);
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx);
        f.Doc.Data = ctx.Sessione.DataDiLavoro;
        f.Doc.IdClifor = a.clienti.at(k % a.clienti.size());
        f.Doc.Moneta = euro ? Moneta::Euro : Moneta::Lire;
        f.Doc.Voci = generaditta::RigheDiProva(3);
        for (qsizetype i = 0; i < f.Doc.Voci.size(); ++i)
            f.Doc.Voci[i].Prezzo = euro ? decimale::Numero{1234 + k % 1000 + qint64(i), 2} : decimale::Numero{24000 + (k % 997) * 31 + qint64(i), 0};
        f.Doc.Voci[2].IdTabIVA = 8;
        f.Doc.Importi.idCondPag = condizioni.at(k % condizioni.size());
        if (banca)
            f.Doc.Fattura.SpeseBanca = Importo::DaUnita(2500);
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        Fatturazione::FatturaScritta scritta;
        if (!modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { scritta = f.Scrivi(s, ctx); }) || scritta.registrazione.Rifiuto)
            qFatal("fattura %d non scritta", k);
    }
    // A few due dates collected; the flag as an earlier version left it.
    c.Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET DataMovimento = DataScadenza WHERE idMovimento % 7 = 0"));
    c.Esegui(QStringLiteral("UPDATE TestataFatture SET SpeseBancaEsenti = NULL"));
    t.Conferma();
    ctx.ImpostaConnessione(nullptr);
}

struct Istruzione {
    QString sql;
    double ms;
};

// The conversion's statements through the C API in one transaction; each statement's time.
double EuroGrezzo(const Contesto& ctx, const QString& file, QList<Istruzione>& tempi)
{
    const QStringList sql = modManutenzione::IstruzioniEuro(ctx);
    QList<double> ms;
    const double tutto = ScriptGrezzo(file, sql, &ms);
    for (qsizetype i = 0; i < sql.size(); ++i)
        tempi << Istruzione{sql.at(i), ms.at(i)};
    return tutto;
}

}  // namespace

int main(int argc, char** argv)
{
    AvvioBanco avvio(argc, argv);
    const int fatture = avvio.Numero(1, 20000);
    const int volte = std::max(1, avvio.Numero(2, 3));
    const QString dato = avvio.Testo(3);
    QTemporaryDir dir;
    Registro::ImpostaCartella(dir.filePath(QStringLiteral("config")));
    const QString cartellaDitta = dir.filePath(QStringLiteral("AZ_Banco"));
    QDir().mkpath(cartellaDitta);
    const QString lire = dir.filePath(QStringLiteral("lire.mdb"));
    QTextStream out(stdout);
    if (!dato.isEmpty() && QFileInfo::exists(dato)) {
        CopiaScrivibile(dato, lire);
    } else {
        CopiaScrivibile(QStringLiteral(BREVIX_MODELLO_BENCH), lire);
        QElapsedTimer t;
        t.start();
        Genera(lire, fatture);
        out << "Ditta generata in " << t.elapsed() / 1000 << " s" << Qt::endl;
        if (!dato.isEmpty())
            QFile::copy(lire, dato);
    }
    {
        db::Connessione c(lire, db::Connessione::Modo::SolaLettura);
        out << "Fatture: " << c.Valore(QStringLiteral("SELECT COUNT(*) FROM TestataFatture")).toLongLong() << ", scadenze: "
            << c.Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaMovimenti")).toLongLong() << ", righe di giornale: "
            << c.Valore(QStringLiteral("SELECT COUNT(*) FROM GiornaleRighe")).toLongLong() << ", archivio "
            << QFileInfo(lire).size() / (1 << 20) << " MB" << Qt::endl;
    }

    Contesto ctx;
    ctx.CartellaDitta = cartellaDitta;
    ctx.Opzioni = modOpzioni::OpzioniPredefinite();
    ctx.Opzioni.MonetaDefault = ctx.Sessione.MonetaEsercizio = QStringLiteral("L");
    const QString file = cartellaDitta + QStringLiteral("/Brevix.mdb");
    QList<double> nostri, grezzi;
    QList<Istruzione> istruzioni;
    for (int giro = 0; giro < volte; ++giro) {
        CopiaScrivibile(lire, file);
        QElapsedTimer t;
        t.start();
        if (modManutenzione::ApriEsclusivo(ctx))
            qFatal("exclusive");
        const auto prima = modDatabase::OrfaniRelazioni(ctx.Db());
        Esiti esiti;
        if (!modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, ctx, prima, esiti); }))
            qFatal("conversion: %s", qPrintable(esiti.Messaggi().join(u' ')));
        ctx.ImpostaConnessione(nullptr);
        nostri << Ms(t);

        CopiaScrivibile(lire, file);
        QList<Istruzione> tempi;
        grezzi << EuroGrezzo(ctx, file, tempi);
        if (istruzioni.isEmpty())
            istruzioni = tempi;
        else
            for (qsizetype i = 0; i < istruzioni.size(); ++i)
                istruzioni[i].ms = std::min(istruzioni[i].ms, tempi.at(i).ms);
    }
    Riporta(QStringLiteral("Conversione a euro (unità controllata)"), nostri);
    Riporta(QStringLiteral("Base: le stesse istruzioni in una transazione"), grezzi);
    Rapporti(QStringLiteral("Conversione"), nostri, grezzi);
    out << "Per 1.000 fatture: " << QString::number(MedianaTempi(nostri) * 1000 / fatture, 'f', 1) << " ms, base "
        << QString::number(MedianaTempi(grezzi) * 1000 / fatture, 'f', 1) << " ms" << Qt::endl;
    std::sort(istruzioni.begin(), istruzioni.end(), [](const Istruzione& a, const Istruzione& b) { return a.ms > b.ms; });
    out << "Istruzioni più lente (minimo dei giri):" << Qt::endl;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, istruzioni.size()); ++i)
        out << "  " << QString::number(istruzioni.at(i).ms, 'f', 1) << " ms  " << istruzioni.at(i).sql.left(110) << Qt::endl;
    return 0;
}
