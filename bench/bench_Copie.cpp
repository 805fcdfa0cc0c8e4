// Backup and restore of a firm of about 1 GB, each beside its plain baseline in the same run:
// the backup (snapshot, gzip, 100,000,000-byte volumes into a temporary folder) against the
// engine's backup of the same file followed by zlib at the same level; the restore (join,
// decompress, checks, replace) against decompressing the same image and the full integrity
// check; the conversion of the firm to euro (one checked unit on the firm held alone) against
// the same statements through the SQLite C API in one transaction, each run on a fresh copy, with
// the checks inside the conversion's unit also timed apart.
// Peak resident memory of the backup and restore runs above the start is printed too.
//   build/bench/bench_Copie [size in MB, default 1024] [firm file]
// With a firm file the firm is generated there and kept, or taken from it when it exists.

#include "Banco.h"
#include "tools/GeneraDitta.h"

#include <QFileInfo>
#include <sys/resource.h>
#include <zlib.h>

#include "core/modCopie.h"
#include "core/modErroriCondivisione.h"
#include "core/modManutenzione.h"
#include "platform/CopiaDatabase.h"
#include "platform/Registro.h"

namespace {

class DialogoBanco : public modCopie::Dialogo {
public:
    bool Prosegui(const QString&) override { return true; }
    bool Chiedi(const QString&) override { return true; }
    qint64 SpazioLibero(const QString&) override { return qint64(4) << 30; }
};

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

qint64 PiccoKb()
{
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The engine's backup of the file and zlib at the default level, as plain as it gets.
double CopiaGrezza(const QString& file, const QString& cartella)
{
    QElapsedTimer t;
    t.start();
    const QByteArray copia = QFile::encodeName(cartella + QStringLiteral("/grezza.db"));
    sqlite3 *src = nullptr, *dst = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(copia.constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(dst);
    sqlite3_close(src);
    std::FILE* in = std::fopen(copia.constData(), "rb");
    gzFile out = gzopen(QFile::encodeName(cartella + QStringLiteral("/grezza.gz")).constData(), "wb6");
    static char buf[1 << 20];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        gzwrite(out, buf, unsigned(n));
    gzclose(out);
    std::fclose(in);
    std::remove(copia.constData());
    return Ms(t);
}

// The image decompressed and the full integrity check of what came out.
double RipristinoGrezzo(const QString& immagine, const QString& cartella)
{
    QElapsedTimer t;
    t.start();
    const QByteArray uscita = QFile::encodeName(cartella + QStringLiteral("/grezzo.db"));
    gzFile in = gzopen(QFile::encodeName(immagine).constData(), "rb");
    gzbuffer(in, 1 << 20);
    std::FILE* out = std::fopen(uscita.constData(), "wb");
    static char buf[1 << 20];
    for (int n; (n = gzread(in, buf, sizeof buf)) > 0;)
        std::fwrite(buf, 1, size_t(n), out);
    std::fclose(out);
    gzclose(in);
    if (!db::IntegritaCompleta(QString::fromLocal8Bit(uscita)).isEmpty())
        qFatal("integrity");
    std::remove(uscita.constData());
    return Ms(t);
}

}  // namespace

int main(int argc, char** argv)
{
    AvvioBanco avvio(argc, argv);
    const qint64 obiettivo = qint64(avvio.Numero(1, 1024)) << 20;
    QTemporaryDir dir;
    Registro::ImpostaCartella(dir.filePath(QStringLiteral("config")));
    const QString dato = avvio.Testo(2);
    const QString cartellaDitta = dir.filePath(QStringLiteral("AZ_Banco"));
    QDir().mkpath(cartellaDitta);
    const QString file = cartellaDitta + QStringLiteral("/Brevix.mdb");
    QTextStream out(stdout);
    if (!dato.isEmpty() && QFileInfo::exists(dato)) {
        QFile::copy(dato, file);
    } else {
        NuovaDitta(cartellaDitta);
        QElapsedTimer t;
        t.start();
        db::Connessione c(file);
        generaditta::Parametri p;
        p.Anni = 1;
        p.RegistrazioniPerAnno = 20000;
        p.RigheGiornaleUltimoAnno = std::min<qint64>(1000000, obiettivo / 400);
        generaditta::Genera(c, p);
        // Delivery notes of 20 rows to the generated clients until the file reaches the size asked.
        Contesto ctx;
        ctx.PrestaConnessione(&c);
        ctx.Opzioni = modOpzioni::OpzioniPredefinite();
        ctx.Opzioni.MonetaDefault = ctx.Sessione.MonetaEsercizio = QStringLiteral("E");
        generaditta::dettaglio::Anagrafica a;
        for (const QVariantList& r : c.Righe(QStringLiteral("SELECT idCliFor FROM CliFor ORDER BY idCliFor LIMIT 200")))
            a.clienti << r.first().toInt();
        for (int anno = p.PrimoAnno; QFileInfo(file).size() < obiettivo; ++anno)
            generaditta::GeneraBolleOrdini(ctx, a, anno, anno, 20000, 20, 0);
        ctx.PrestaConnessione(nullptr);
        out << "Ditta generata in " << t.elapsed() / 1000 << " s" << Qt::endl;
        if (!dato.isEmpty())
            QFile::copy(file, dato);
    }
    out << "Archivio: " << QFileInfo(file).size() / (1 << 20) << " MB" << Qt::endl;

    Contesto ctx;
    ctx.CartellaDitta = cartellaDitta;
    ctx.Opzioni = modOpzioni::OpzioniPredefinite();
    const QString copie = dir.filePath(QStringLiteral("copie"));
    const QString base = dir.filePath(QStringLiteral("base"));
    QDir().mkpath(base);
    DialogoBanco d;
    QList<double> nostri, grezzi, ripristini, ripristiniGrezzi;
    const qint64 inizioKb = MemoriaKb();
    qint64 piccoCopia = 0, piccoRipristino = 0;
    for (int giro = 0; giro < 3; ++giro) {
        QDir(copie).removeRecursively();
        QDir().mkpath(copie);
        ctx.ImpostaConnessione(std::make_unique<db::Connessione>(file));
        QElapsedTimer t;
        t.start();
        if (!modCopie::EseguiCopie(ctx, d, copie, false).riuscita)
            qFatal("backup");
        nostri << Ms(t);
        piccoCopia = std::max(piccoCopia, PiccoKb());
        ctx.ImpostaConnessione(nullptr);
        grezzi << CopiaGrezza(file, base);

        t.restart();
        const modCopie::EsitoRipristino r = modCopie::Ripristina(ctx, d, copie, modCopie::NomeDitta{});
        if (!r.sostituito)
            qFatal("restore: %s", qPrintable(r.esiti.Messaggi().join(u' ')));
        ripristini << Ms(t);
        piccoRipristino = std::max(piccoRipristino, PiccoKb());
        ripristiniGrezzi << RipristinoGrezzo(base + QStringLiteral("/grezza.gz"), base);
    }
    // The conversion, each run on a fresh copy of the firm set back to lire.
    QList<double> euro, euroGrezzi;
    const QString copia = base + QStringLiteral("/lire.mdb");
    const auto inLire = [&] {
        QFile::remove(copia);
        QFile::copy(file, copia);
        QFile::remove(file + QStringLiteral("-journal"));
        db::Connessione(copia).Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
    };
    for (int giro = 0; giro < 3; ++giro) {
        inLire();
        QFile::remove(file);
        QFile::copy(copia, file);
        QElapsedTimer t;
        t.start();
        if (modManutenzione::ApriEsclusivo(ctx))
            qFatal("exclusive");
        const auto prima = modDatabase::OrfaniRelazioni(ctx.Db());
        Esiti esiti;
        if (!modErroriCondivisione::EseguiSenzaDomande(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) {
                modManutenzione::ConvertiInEuro(s, ctx, prima, esiti);
            }))
            qFatal("conversion: %s", qPrintable(esiti.Messaggi().join(u' ')));
        ctx.ImpostaConnessione(nullptr);
        euro << Ms(t);
        euroGrezzi << ScriptGrezzo(copia, modManutenzione::IstruzioniEuro(ctx));
    }
    // The checks the conversion runs inside its unit, timed apart on the converted firm: the
    // relation-orphan check (run twice, at the start and before the commit) and the full
    // integrity check.
    QList<double> relazioni, integrita;
    for (int giro = 0; giro < 3; ++giro) {
        ctx.ImpostaConnessione(std::make_unique<db::Connessione>(file));
        QElapsedTimer t;
        t.start();
        modDatabase::OrfaniRelazioni(ctx.Db());
        relazioni << Ms(t);
        ctx.ImpostaConnessione(nullptr);
        t.restart();
        if (!db::IntegritaCompleta(file).isEmpty())
            qFatal("integrity");
        integrita << Ms(t);
    }
    QFile::remove(copia);
    int volumi = 0;
    while (QFileInfo::exists(modCopie::NomeVolume(copie, volumi + 1)))
        ++volumi;
    out << "Volumi: " << volumi << Qt::endl;
    Riporta(QStringLiteral("Copie (istantanea, gzip, volumi)"), nostri);
    Riporta(QStringLiteral("Base: backup SQLite + zlib"), grezzi);
    RapportoMediane(QStringLiteral("Copie"), nostri, grezzi);
    Riporta(QStringLiteral("Ripristino (unione, decompressione, controlli, sostituzione)"), ripristini);
    Riporta(QStringLiteral("Base: decompressione + integrity_check"), ripristiniGrezzi);
    RapportoMediane(QStringLiteral("Ripristino"), ripristini, ripristiniGrezzi);
    Riporta(QStringLiteral("Conversione a euro (unità controllata)"), euro);
    Riporta(QStringLiteral("Base: le stesse istruzioni in una transazione"), euroGrezzi);
    Rapporti(QStringLiteral("Conversione"), euro, euroGrezzi);
    Riporta(QStringLiteral("  di cui: controllo delle relazioni (una volta delle due)"), relazioni);
    Riporta(QStringLiteral("  di cui: integrity_check completo"), integrita);
    out << "Memoria all'inizio: " << inizioKb << " kB; picco durante le copie: " << piccoCopia << " kB; durante il ripristino: "
        << piccoRipristino << " kB (oltre l'inizio: " << (std::max(piccoCopia, piccoRipristino) - inizioKb) / 1024
        << " MB); alla fine: " << MemoriaKb() << " kB" << Qt::endl;
    return 0;
}
