// Backup, verify and restore: the volumes and their prompts, the image checked end to end, and
// a restore that either puts a whole, checked database in place or leaves the firm as it was.
#include <QtTest>

#include <QCryptographicHash>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "CondizioniDisco.h"
#include "ContenutoArchivio.h"
#include "DomandeProva.h"
#include "Fixture.h"
#include "GuastiArchivio.h"
#include "ProvaUccisioni.h"
#include "core/Schema.h"
#include "core/modCopie.h"
#include "core/modDatabase.h"
#include "core/modManutenzione.h"
#include "platform/CopiaDatabase.h"
#include "platform/Database.h"

namespace {

// The window's side, scripted: OK unless told otherwise, questions answered from a list (none
// left: No), the medium's free space from a function.
class DialogoProva : public modCopie::Dialogo {
public:
    QStringList proseguiti, chieste;
    std::function<bool(const QString&)> prosegui;
    QList<bool> risposte;
    std::function<qint64(const QString&)> libero;
    bool Prosegui(const QString& testo) override
    {
        proseguiti << testo;
        if (proseguiti.size() > 50)
            return false;
        return prosegui ? prosegui(testo) : true;
    }
    bool Chiedi(const QString& domanda) override
    {
        chieste << domanda;
        return !risposte.isEmpty() && risposte.takeFirst();
    }
    qint64 SpazioLibero(const QString& cartella) override { return libero ? libero(cartella) : qint64(2000000000); }
};

void ScriviFile(const QString& percorso, const QByteArray& dati)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dati);
}

// A gzip image made here, apart from the program's writer: `dati` as the member's content and
// `lunghezza` as the length its extra field states.
// The engine's own full check, as the system's tool runs it.
QByteArray ControlloSqlite(const QString& file)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {file, QStringLiteral("PRAGMA integrity_check")});
    sqlite.waitForFinished();
    return sqlite.readAllStandardOutput().trimmed();
}

const QString kRigaProva = QStringLiteral("scritta prima della copia");

QByteArray Immagine(const QByteArray& dati, qint64 lunghezza)
{
    QByteArray extra("BX");
    QByteArray campo;
    for (int i = 0; i < 8; ++i)
        campo.append(char((quint64(lunghezza) >> (8 * i)) & 0xFF));
    campo.append("ROSSI SRL");
    extra.append(char(campo.size()));
    extra.append(char(0));
    extra.append(campo);
    z_stream z {};
    deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    gz_header h {};
    h.extra = reinterpret_cast<Bytef*>(extra.data());
    h.extra_len = uInt(extra.size());
    deflateSetHeader(&z, &h);
    QByteArray out(int(deflateBound(&z, uLong(dati.size())) + 1024), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
    z.avail_in = uInt(dati.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// A file's bytes and permission bits, to tell that nothing touched it.
struct Impronta {
    QByteArray dati;
    mode_t modo = 0;
    bool operator==(const Impronta&) const = default;
};
Impronta ImprontaDi(const QString& percorso)
{
    struct stat st {};
    ::stat(QFile::encodeName(percorso).constData(), &st);
    return {LeggiFile(percorso), mode_t(st.st_mode & 07777)};
}

bool FileRegolare(const QString& percorso)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Anything under that name, a dangling link included.
bool EsisteCollegamentoOFile(const QString& percorso)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0;
}

bool StessaCartella(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

const QString kSpazioDitta = QStringLiteral("Spazio insufficiente sul disco dell'azienda: sono necessari almeno ");

}  // namespace

class TestCopie : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbienteTest> amb;
    QString ditta, copie;

    // The firm with a name and rows that make an image of some 200 KB.
    void Prepara()
    {
        amb = std::make_unique<AmbienteTest>();
        ditta = amb->EntraInDitta(QStringLiteral("Prova"));
        QVERIFY(modDatabase::ApriDatabase());
        db::Connessione& c = modDatabase::Db();
        c.Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ROSSI SRL', RagioneSociale2 = 'MAGAZZINO'"));
        if (c.Valore(QStringLiteral("SELECT count(*) FROM DatiAzienda")).toInt() == 0)
            c.Esegui(QStringLiteral("INSERT INTO DatiAzienda (RagioneSociale1, RagioneSociale2) VALUES ('ROSSI SRL', 'MAGAZZINO')"));
        {
            db::Transazione t(c);  // one sync, not two hundred
            c.Esegui(QStringLiteral("CREATE TABLE ProvaCopie (x BLOB)"));
            for (int i = 0; i < 200; ++i)
                c.Esegui(QStringLiteral("INSERT INTO ProvaCopie VALUES (randomblob(1000))"));
            t.Conferma();
        }
        copie = amb->Programma() + QStringLiteral("/chiavetta");
        QDir().mkpath(copie);
    }
    // A backup in `volumi` volumes (the free space cut to fit), verification off.
    modCopie::EsitoCopie Copia(DialogoProva& d, int volumi = 1, bool verifica = false)
    {
        d.libero = [this, volumi](const QString&) {
            const QFileInfoList immagini = Immagini();
            const qint64 lunghezza = immagini.isEmpty() ? 0 : immagini.first().size();
            return volumi == 1 ? qint64(2000000000) : modCopie::RiservaVolume + lunghezza / volumi + 1;
        };
        return modCopie::EseguiCopie(amb->contesto, d, copie, verifica);
    }
    // The prepared firm with a known row, backed up, then closed: its file's path; empty when
    // the backup failed.
    QString CopiaConRigaEChiudi()
    {
        Prepara();
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO ProvaCopie VALUES (?)"), {kRigaProva});
        DialogoProva d;
        if (!Copia(d).riuscita)
            return {};
        modDatabase::ChiudiDatabase();
        return ditta + QStringLiteral("/Brevix.mdb");
    }
    // The images backups are making in the firm's folder.
    QFileInfoList Immagini() const
    {
        return QDir(ditta).entryInfoList({QStringLiteral("BXimmagine.*")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    QByteArray Unione()
    {
        QByteArray tutto;
        for (int n = 1; QFileInfo::exists(modCopie::NomeVolume(copie, n)); ++n)
            tutto += LeggiFile(modCopie::NomeVolume(copie, n));
        return tutto;
    }
    modCopie::EsitoRipristino Ripristina(DialogoProva& d)
    {
        modDatabase::ChiudiDatabase();
        return modCopie::Ripristina(amb->contesto, d, copie, {QStringLiteral("ROSSI SRL"), QStringLiteral("MAGAZZINO")});
    }

private slots:
    void cleanup() { amb.reset(); }

    void byteVolume_data()
    {
        QTest::addColumn<qint64>("restanti");
        QTest::addColumn<qint64>("libero");
        QTest::addColumn<qint64>("volume");
        QTest::newRow("piccola immagine") << qint64(150000) << qint64(1000000) << qint64(150000);
        // 100,000,000 - 10,240 rounded up to whole blocks of 2,048.
        QTest::newRow("supporto grande") << qint64(300000000) << qint64(500000000) << qint64(99991552);
        QTest::newRow("spazio a blocchi") << qint64(1000000) << qint64(10240 + 4097) << qint64(6144);
        QTest::newRow("solo la riserva") << qint64(1000) << qint64(10240) << qint64(0);
        QTest::newRow("niente spazio") << qint64(1000) << qint64(0) << qint64(0);
    }
    void byteVolume()
    {
        QFETCH(qint64, restanti);
        QFETCH(qint64, libero);
        QFETCH(qint64, volume);
        QCOMPARE(modCopie::ByteVolume(restanti, libero), volume);
    }

    void cartella_data()
    {
        QTest::addColumn<QString>("cartella");  // relative to the program folder; "@" the firm's
        QTest::addColumn<QString>("rifiuto");
        QTest::newRow("vuota") << QString() << QStringLiteral("Non è stata specificata la cartella per l'esecuzione copie");
        // A drive letter, the old default, names no folder.
        QTest::newRow("A") << QStringLiteral("A") << QStringLiteral("Non è stata specificata la cartella per l'esecuzione copie");
        QTest::newRow("A:") << QStringLiteral("A:") << QStringLiteral("Non è stata specificata la cartella per l'esecuzione copie");
        QTest::newRow("relativa") << QStringLiteral("copie") << QStringLiteral("La cartella per le copie non esiste");
        QTest::newRow("inesistente") << QStringLiteral("/non/esiste") << QStringLiteral("La cartella per le copie non esiste");
        QTest::newRow("la ditta") << QStringLiteral("@") << QStringLiteral("non può essere la cartella dell'azienda");
        QTest::newRow("dentro la ditta") << QStringLiteral("@/sotto") << QStringLiteral("non può essere la cartella dell'azienda");
        QTest::newRow("chiavetta") << QStringLiteral("chiavetta") << QString();
    }
    void cartella()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, rifiuto);
        Prepara();
        QDir().mkpath(ditta + QStringLiteral("/sotto"));
        QString percorso = cartella;
        if (cartella.startsWith(u'@'))
            percorso = ditta + cartella.mid(1);
        else if (cartella == QLatin1String("chiavetta"))
            percorso = copie;
        const QString esito = modCopie::ControllaCartella(percorso, ditta);
        if (rifiuto.isEmpty())
            QCOMPARE(esito, QString());
        else
            QVERIFY2(esito.contains(rifiuto), qPrintable(esito));
    }

    // Three volumes joined are one gzip image of a database equal to the firm; restored over a
    // changed firm they bring every table back.
    void copiaEripristino()
    {
        Prepara();
        DialogoProva d;
        const modCopie::EsitoCopie e = Copia(d, 3);
        QVERIFY2(e.riuscita, qPrintable(e.esiti.Messaggi().join(u'\n')));
        QVERIFY(QFileInfo::exists(modCopie::NomeVolume(copie, 3)));
        QVERIFY(!QFileInfo::exists(modCopie::NomeVolume(copie, 4)));
        QVERIFY(QFileInfo::exists(copie + QStringLiteral("/ULTIMO")));
        QVERIFY(!QFileInfo::exists(ditta + QStringLiteral("/Brevix.mdc")));
        QCOMPARE(Immagini().size(), 0);
        // One prompt per volume, and no question about this run's own files.
        QCOMPARE(d.proseguiti.size(), 3);
        QVERIFY(d.proseguiti.at(1).startsWith(QStringLiteral("Inserire il dischetto/chiavetta numero 2.")));
        QCOMPARE(d.chieste, QStringList());
        QCOMPARE(amb->contesto.Opzioni.DataUltimoBackup, QDate::currentDate());
        QVERIFY(QRegularExpression(QStringLiteral("^Copie eseguite.\n\nE' stato utilizzato il \\d+% dello spazio disponibile"))
                    .match(e.esiti.Messaggi().last()).hasMatch());

        // Checked by the system's own tools.
        const QString unita = amb->Programma() + QStringLiteral("/unita.gz");
        ScriviFile(unita, Unione());
        QCOMPARE(QProcess::execute(QStringLiteral("gzip"), {QStringLiteral("-t"), unita}), 0);
        QProcess gunzip;
        gunzip.setStandardOutputFile(amb->Programma() + QStringLiteral("/unita.mdb"));
        gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), unita});
        QVERIFY(gunzip.waitForFinished());
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {amb->Programma() + QStringLiteral("/unita.mdb"), QStringLiteral("PRAGMA integrity_check")});
        QVERIFY(sqlite.waitForFinished());
        QCOMPARE(sqlite.readAllStandardOutput().trimmed(), QByteArray("ok"));

        const QStringList prima = ContenutoArchivio(ditta + QStringLiteral("/Brevix.mdb"));
        // The firm's file keeps its permissions for the other users.
        QFile::setPermissions(ditta + QStringLiteral("/Brevix.mdb"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        modDatabase::Db().Esegui(QStringLiteral("DELETE FROM ProvaCopie WHERE rowid > 10"));
        modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET Citta = 'ALTROVE'"));
        DialogoProva r;
        const modCopie::EsitoRipristino esito = Ripristina(r);
        QVERIFY2(esito.sostituito, qPrintable(esito.esiti.Messaggi().join(u'\n')));
        QCOMPARE(esito.esiti.Messaggi(), QStringList{QStringLiteral("Ripristino terminato")});
        QCOMPARE(ContenutoArchivio(ditta + QStringLiteral("/Brevix.mdb")), prima);
        QCOMPARE(QFile::permissions(ditta + QStringLiteral("/Brevix.mdb")) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        for (const QString& nome : {QStringLiteral("Brevix.mdc"), QStringLiteral("BXTMP.mdb")})
            QVERIFY2(!QFileInfo::exists(ditta + u'/' + nome), qPrintable(nome));
        // Volume 1 was found without asking; 2 and 3 were asked for.
        QCOMPARE(r.proseguiti.size(), 2);
        QVERIFY(modDatabase::ApriDatabase());
    }

    void verificaDopoCopia_data()
    {
        QTest::addColumn<bool>("guasta");
        QTest::addColumn<bool>("annulla");
        QTest::addColumn<bool>("datata");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("riuscita") << false << false << true << QStringLiteral("Copie eseguite.");
        QTest::newRow("annullata") << false << true << true << QStringLiteral("Copie eseguite.");
        QTest::newRow("volume guasto") << true << false << false << QStringLiteral("La verifica delle copie ha evidenziato problemi.");
    }
    // The last-backup date counts only copies whose verification passed or was cancelled.
    void verificaDopoCopia()
    {
        QFETCH(bool, guasta);
        QFETCH(bool, annulla);
        QFETCH(bool, datata);
        QFETCH(QString, ultimo);
        Prepara();
        DialogoProva d;
        const QString volume = modCopie::NomeVolume(copie, 1);
        d.prosegui = [&](const QString& testo) {
            if (!testo.startsWith(QStringLiteral("Si prega di estrarre ed inserire nuovamente")))
                return true;
            if (guasta) {
                QFile f(volume);
                f.open(QIODevice::ReadWrite);
                f.seek(f.size() / 2);
                const char c = f.peek(1).at(0);
                f.write(QByteArray(1, char(c ^ 0x55)));
            }
            return !annulla;
        };
        const modCopie::EsitoCopie e = Copia(d, 1, true);
        QCOMPARE(e.riuscita, datata);
        QCOMPARE(amb->contesto.Opzioni.DataUltimoBackup.isValid(), datata);
        QVERIFY2(e.esiti.Messaggi().last().startsWith(ultimo), qPrintable(e.esiti.Messaggi().join(u'\n')));
    }

    // Cancelling the second medium: the warning about the first one, no date, no image left.
    void annullaSecondoVolume()
    {
        Prepara();
        DialogoProva d;
        d.prosegui = [](const QString& testo) { return !testo.contains(QStringLiteral("numero 2.")); };
        const modCopie::EsitoCopie e = Copia(d, 3);
        QVERIFY(!e.riuscita);
        QCOMPARE(e.esiti.Messaggi(), QStringList{QStringLiteral("Copie non eseguite\n\nATTENZIONE: i dischetti precedenti non potranno "
                                                                "essere utilizzati per un eventuale ripristino.")});
        QVERIFY(!amb->contesto.Opzioni.DataUltimoBackup.isValid());
        QVERIFY(!QFileInfo::exists(ditta + QStringLiteral("/Brevix.mdc")));
        QCOMPARE(Immagini().size(), 0);
    }

    // An earlier backup's files: a read-only one stops everything before anything goes; one of
    // today is asked about; other files are never touched.
    void copiePrecedenti_data()
    {
        QTest::addColumn<bool>("solaLettura");
        QTest::addColumn<QList<bool>>("risposte");
        QTest::addColumn<bool>("riuscita");
        QTest::addColumn<int>("domande");
        QTest::newRow("sola lettura") << true << QList<bool>{} << false << 0;
        QTest::newRow("di oggi, No") << false << QList<bool>{false} << false << 1;
        // One question for each volume of the day.
        QTest::newRow("di oggi, Sì e No") << false << QList<bool>{true, false} << false << 2;
        QTest::newRow("di oggi, Sì") << false << QList<bool>{true, true} << true << 2;
    }
    void copiePrecedenti()
    {
        QFETCH(bool, solaLettura);
        QFETCH(QList<bool>, risposte);
        QFETCH(bool, riuscita);
        QFETCH(int, domande);
        Prepara();
        for (const char* nome : {"Brevix.001", "Brevix.002", "ULTIMO.DAT", "Brevix.mdc", "lettera.txt"})
            ScriviFile(copie + u'/' + QLatin1String(nome), "vecchio");
        if (solaLettura)
            QFile::setPermissions(copie + QStringLiteral("/Brevix.002"), QFile::ReadOwner);
        DialogoProva d;
        d.risposte = risposte;
        const modCopie::EsitoCopie e = Copia(d);
        QVERIFY2(e.riuscita == riuscita, qPrintable(e.esiti.Messaggi().join(u'\n')));
        QCOMPARE(d.chieste.size(), domande);
        if (solaLettura)
            QVERIFY(e.esiti.Messaggi().first().startsWith(QStringLiteral("Il dischetto/chiavetta contiene dei files contrassegnati come sola lettura.")));
        QCOMPARE(LeggiFile(copie + QStringLiteral("/lettera.txt")), QByteArray("vecchio"));
        QCOMPARE(QFileInfo::exists(copie + QStringLiteral("/Brevix.002")), !riuscita);
        QCOMPARE(QFileInfo::exists(copie + QStringLiteral("/ULTIMO.DAT")), !riuscita);
        QCOMPARE(QFileInfo::exists(copie + QStringLiteral("/Brevix.mdc")), !riuscita);
        QCOMPARE(LeggiFile(copie + QStringLiteral("/Brevix.001")) == "vecchio", !riuscita);
    }

    // Verify reads the single image when there is one; the volumes' marker may be "ULTIMO.DAT".
    void verifica_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::newRow("volumi") << QStringLiteral("volumi");
        QTest::newRow("ULTIMO.DAT") << QStringLiteral("dat");
        QTest::newRow("immagine unica") << QStringLiteral("immagine");
    }
    void verifica()
    {
        QFETCH(QString, forma);
        Prepara();
        DialogoProva d;
        QVERIFY(Copia(d, 2).riuscita);
        if (forma == QLatin1String("dat"))
            QVERIFY(QFile::rename(copie + QStringLiteral("/ULTIMO"), copie + QStringLiteral("/ULTIMO.DAT")));
        if (forma == QLatin1String("immagine")) {
            ScriviFile(copie + QStringLiteral("/Brevix.mdc"), Unione());
            // Broken volumes left beside it are not read.
            ScriviFile(modCopie::NomeVolume(copie, 1), "guasto");
        }
        DialogoProva v;
        const modCopie::EsitoCopie e = modCopie::Verifica(amb->contesto, v, copie);
        QVERIFY2(e.riuscita, qPrintable(e.esiti.Messaggi().join(u'\n')));
        QCOMPARE(e.esiti.Messaggi(), QStringList{QStringLiteral("La verifica ha avuto successo: le copie possono essere lette correttamente.")});
        QCOMPARE(v.proseguiti.size(), forma == QLatin1String("immagine") ? 0 : 2);
    }

    // Restores that must not happen leave the firm's file as it was, byte for byte.
    void ripristinoRifiutato_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        const QString inutilizzabile = QStringLiteral("Le copie non contengono un archivio utilizzabile: ripristino non eseguito");
        QTest::newRow("altra ditta, No") << QStringLiteral("altra") << QStringLiteral("Il ripristino non è stato effettuato");
        QTest::newRow("volume troncato") << QStringLiteral("troncato") << inutilizzabile;
        QTest::newRow("byte alterato") << QStringLiteral("alterato") << inutilizzabile;
        QTest::newRow("non gzip") << QStringLiteral("testo") << QStringLiteral("Le copie non sono in un formato riconosciuto: ripristino non eseguito");
        QTest::newRow("tabella mancante") << QStringLiteral("tabella") << inutilizzabile;
        QTest::newRow("versione successiva") << QStringLiteral("versione") << inutilizzabile;
        // The trailer keeps the length modulo 2^32 only: the stated 64-bit length decides.
        QTest::newRow("lunghezza oltre 4 GiB") << QStringLiteral("4GiB") << inutilizzabile;
        QTest::newRow("lunghezza oltre lo spazio") << QStringLiteral("spazio") << kSpazioDitta;
        QTest::newRow("altri utenti") << QStringLiteral("utenti") << QStringLiteral("Impossibile procedere: i dati sono utilizzati da altri utenti");
    }
    void ripristinoRifiutato()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        Prepara();
        DialogoProva d;
        QVERIFY(Copia(d, 2).riuscita);
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        // A database of its own for the images made here.
        const QString altro = amb->Programma() + QStringLiteral("/altro.mdb");
        QVERIFY(QFile::copy(file, altro));
        const QByteArray giusto = LeggiFile(altro);
        QByteArray immagine = Unione();
        if (caso == QLatin1String("altra"))
            modDatabase::Db().Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'BIANCHI SPA'"));
        else if (caso == QLatin1String("troncato"))
            immagine.chop(100);
        else if (caso == QLatin1String("alterato"))
            immagine[immagine.size() / 2] = char(immagine[immagine.size() / 2] ^ 0x01);
        else if (caso == QLatin1String("testo"))
            immagine = "Questo non è un archivio compresso";
        else if (caso == QLatin1String("tabella") || caso == QLatin1String("versione")) {
            {
                db::Connessione c(altro, db::Connessione::Modo::Esclusivo);
                c.Esegui(caso == QLatin1String("tabella") ? QStringLiteral("DROP TABLE TabellaIVA")
                                                          : QStringLiteral("PRAGMA user_version = %1").arg(Schema::Versione() + 1));
            }
            QFile::remove(db::BloccoFile::NomeFileBlocco(altro));
            const QByteArray dati = LeggiFile(altro);
            immagine = Immagine(dati, dati.size());
        } else if (caso == QLatin1String("4GiB"))
            immagine = Immagine(giusto, giusto.size() + (qint64(1) << 32));
        else if (caso == QLatin1String("spazio"))
            immagine = Immagine(giusto, qint64(1) << 62);
        if (caso != QLatin1String("altra")) {
            QDir(copie).removeRecursively();
            QDir().mkpath(copie);
            ScriviFile(copie + QStringLiteral("/Brevix.mdc"), immagine);
        }
        std::unique_ptr<db::Connessione> altroUtente;
        const modCopie::NomeDitta inUso = modCopie::LeggiDittaInUso(amb->contesto);
        modDatabase::ChiudiDatabase();
        if (caso == QLatin1String("utenti"))
            altroUtente = std::make_unique<db::Connessione>(file);
        const QByteArray prima = LeggiFile(file);
        DialogoProva r;
        // Room for the length it states: what refuses it is the length its data have.
        if (caso == QLatin1String("4GiB"))
            r.libero = [](const QString&) { return qint64(1) << 40; };
        const modCopie::EsitoRipristino e = modCopie::Ripristina(amb->contesto, r, copie, inUso);
        QVERIFY(!e.sostituito);
        QVERIFY2(e.esiti.Messaggi().join(u'\n').startsWith(messaggio), qPrintable(e.esiti.Messaggi().join(u'\n')));
        QCOMPARE(r.chieste.size(), caso == QLatin1String("altra") ? 1 : 0);
        QVERIFY(LeggiFile(file) == prima);
        for (const QString& nome : {QStringLiteral("Brevix.mdc"), QStringLiteral("BXTMP.mdb")})
            QVERIFY2(!QFileInfo::exists(ditta + u'/' + nome), qPrintable(nome));
    }

    // A firm file that is gone, empty, damaged or no database at all: the opening refuses it
    // with a message that points to the restore and ends nothing; the restore reads the name
    // in use as undetermined, asks, and puts the backup back whole.
    void ripristinoDittaGuasta_data() { RigheGuasti(); }
    void ripristinoDittaGuasta()
    {
        QFETCH(Guasto, guasto);
        const QString file = CopiaConRigaEChiudi();
        QVERIFY(!file.isEmpty());
        GuastaArchivio(file, guasto);
        const QByteArray guastato = LeggiFile(file);

        amb->messaggi.Pulisci();
        QVERIFY(!modDatabase::ApriDatabase());
        QVERIFY(!modDatabase::DatabaseDitta());
        const QString atteso = MessaggioGuasto(file, guasto);
        QCOMPARE(amb->messaggi.Testi(), QStringList{atteso});
        QVERIFY(atteso.contains(file));
        QVERIFY(atteso.endsWith(QStringLiteral("Per continuare a lavorare è necessario ripristinare gli archivi dall'ultima copia di "
                                               "salvataggio (menu Archivi, Ripristino copie).")));
        QCOMPARE(QFileInfo::exists(file), guasto != Guasto::Mancante);
        QVERIFY(LeggiFile(file) == guastato);

        const modCopie::NomeDitta inUso = modCopie::LeggiDittaInUso(amb->contesto);
        QCOMPARE(inUso.riga1, QStringLiteral("NON DETERMINATA"));
        QCOMPARE(inUso.riga2, QString());
        QVERIFY(LeggiFile(file) == guastato);
        DialogoProva r;
        r.risposte = {true};
        const modCopie::EsitoRipristino e = modCopie::Ripristina(amb->contesto, r, copie, inUso);
        QVERIFY2(e.sostituito, qPrintable(e.esiti.Messaggi().join(u'\n')));
        QCOMPARE(r.chieste.size(), 1);
        QVERIFY2(r.chieste.first().contains(QStringLiteral("I dati in uso contengono la seguente ragione sociale: NON DETERMINATA \n\n"
                                                           "I dati da ripristinare contengono la seguente ragione sociale: ROSSI SRL MAGAZZINO")),
                 qPrintable(r.chieste.first()));
        QCOMPARE(ControlloSqlite(file), QByteArray("ok"));
        QVERIFY(modDatabase::ApriDatabase());
        QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM ProvaCopie WHERE x = ?"), {kRigaProva}).toInt(), 1);
    }

    // A firm restored where its file was gone gets the mode of a firm made from the template,
    // so that the other users of the firm open it as before.
    void ripristinoSuFileMancante()
    {
        const QString file = CopiaConRigaEChiudi();
        QVERIFY(!file.isEmpty());
        // A firm shared by a group: its template, and so each firm made from it, is the group's to write.
        QVERIFY(QFile::setPermissions(amb->ProgrammaFile(QStringLiteral("MDB_Vuoto/Brevix.mdb")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
        QVERIFY(QFile::remove(file));
        DialogoProva r;
        r.risposte = {true};
        const modCopie::EsitoRipristino e = modCopie::Ripristina(amb->contesto, r, copie, modCopie::LeggiDittaInUso(amb->contesto));
        QVERIFY2(e.sostituito, qPrintable(e.esiti.Messaggi().join(u'\n')));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0660);
        QCOMPARE(st.st_uid, ::geteuid());

        // A second user of the group opens the firm and writes in it.
        PermessiPerUnPo programma(amb->Programma(), 0750);
        PermessiPerUnPo cartella(ditta, 0770);
        ComeAltroUtente altro;
        if (!altro.Attivo())
            QSKIP("the rights of another user cannot be taken on here");
        QVERIFY(::getegid() == st.st_gid || ::group_member(st.st_gid));
        QVERIFY2(modDatabase::ApriDatabase(), qPrintable(amb->messaggi.Ultimo()));
        QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM ProvaCopie WHERE x = ?"), {kRigaProva}).toInt(), 1);
        modDatabase::Db().Esegui(QStringLiteral("INSERT INTO ProvaCopie VALUES ('altro utente')"));
        modDatabase::ChiudiDatabase();
    }

    // A backup made before the last columns were added is restored and brought up to date.
    void ripristinoVersionePrecedente()
    {
        Prepara();
        modDatabase::Db().Esegui(QStringLiteral("PRAGMA user_version = 1"));
        DialogoProva d;
        QVERIFY(Copia(d).riuscita);
        DialogoProva r;
        const modCopie::EsitoRipristino e = Ripristina(r);
        QVERIFY2(e.sostituito, qPrintable(e.esiti.Messaggi().join(u'\n')));
        QVERIFY(!e.daAggiornare);
        QCOMPARE(db::VersioneFile(ditta + QStringLiteral("/Brevix.mdb")), Schema::Versione());
    }

    // A user who can write the firm folder plants one of the names the program uses as a link
    // to a file outside it, or as a folder: the outside file is never written nor opened up,
    // and the firm stays a regular file.
    void nomiPiantati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("cartella");
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<QString>("rifiuto");  // empty: the operation completes
        const QString cartellaAlPosto = QStringLiteral("Nella cartella dell'azienda c'è una cartella di nome");
        const QString bloccoInutilizzabile = QStringLiteral("Impossibile usare il file di blocco degli archivi");
        for (const char* nome : {"BXTMP.mdb", "BXTMP.ldb", "Brevix.mdc"}) {
            QTest::addRow("%s collegamento", nome) << QString::fromLatin1(nome) << false << QStringLiteral("ripristino") << QString();
            QTest::addRow("%s cartella", nome) << QString::fromLatin1(nome) << true << QStringLiteral("ripristino") << cartellaAlPosto;
        }
        QTest::newRow("Brevix.ldb collegamento") << QStringLiteral("Brevix.ldb") << false << QStringLiteral("ripristino")
                                                 << bloccoInutilizzabile;
        QTest::newRow("Brevix.ldb cartella") << QStringLiteral("Brevix.ldb") << true << QStringLiteral("ripristino")
                                             << bloccoInutilizzabile;
        // The backup makes its image under a name of its own: what stands there is not its own.
        QTest::newRow("copia, Brevix.mdc collegamento") << QStringLiteral("Brevix.mdc") << false << QStringLiteral("copia") << QString();
        QTest::newRow("copia, Brevix.mdc cartella") << QStringLiteral("Brevix.mdc") << true << QStringLiteral("copia") << QString();
        QTest::newRow("apertura, Brevix.ldb collegamento") << QStringLiteral("Brevix.ldb") << false << QStringLiteral("apertura")
                                                           << bloccoInutilizzabile;
    }
    void nomiPiantati()
    {
        QFETCH(QString, nome);
        QFETCH(bool, cartella);
        QFETCH(QString, operazione);
        QFETCH(QString, rifiuto);
        Prepara();
        DialogoProva d;
        QVERIFY(Copia(d).riuscita);
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        const QString fuori = amb->Programma() + QStringLiteral("/fuori.dat");
        ScriviFile(fuori, "dati di un altro file, da non toccare");
        QVERIFY(QFile::setPermissions(fuori, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const Impronta esterno = ImprontaDi(fuori);
        if (operazione != QLatin1String("copia"))
            modDatabase::ChiudiDatabase();
        const QByteArray prima = LeggiFile(file);
        const QString piantato = ditta + u'/' + nome;
        QFile::remove(piantato);
        if (cartella)
            QVERIFY(QDir().mkdir(piantato));
        else
            QVERIFY(QFile::link(fuori, piantato));

        Esiti esiti;
        bool fatto = false;
        if (operazione == QLatin1String("ripristino")) {
            DialogoProva r;
            const modCopie::EsitoRipristino e = modCopie::Ripristina(amb->contesto, r, copie, {QStringLiteral("ROSSI SRL"), QStringLiteral("MAGAZZINO")});
            esiti = e.esiti;
            fatto = e.sostituito;
        } else if (operazione == QLatin1String("copia")) {
            DialogoProva c;
            c.risposte = {true};  // the earlier backup of today is replaced
            const modCopie::EsitoCopie e = modCopie::EseguiCopie(amb->contesto, c, copie, true);
            esiti = e.esiti;
            fatto = e.riuscita;
        } else {
            fatto = modDatabase::ApriDatabase();
            if (!fatto)
                esiti.Rifiuta(amb->messaggi.Ultimo());
        }
        const QString messaggi = esiti.Messaggi().join(u'\n');
        QVERIFY2(fatto == rifiuto.isEmpty(), qPrintable(messaggi));
        if (!rifiuto.isEmpty()) {
            QVERIFY2(messaggi.contains(rifiuto), qPrintable(messaggi));
            QVERIFY(messaggi.contains(nome));
            QVERIFY(LeggiFile(file) == prima);
        }
        QVERIFY(ImprontaDi(fuori) == esterno);
        QVERIFY(FileRegolare(file));
        QVERIFY(db::IntegritaCompleta(file).isEmpty());
        // A folder is left for the user to look at; a link the program used a name of is gone.
        if (cartella)
            QVERIFY(QFileInfo(piantato).isDir());
        else if (rifiuto.isEmpty())
            QCOMPARE(QFileInfo(piantato).isSymLink(), operazione == QLatin1String("copia"));
    }

    // The firm's disk must hold what a verify or a restore writes there: an image that says it
    // is larger than the free space, or is itself larger, is refused before anything is
    // written, naming the firm's disk; the firm is left as it was.
    void spazioDitta_data()
    {
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<QString>("forma");      // "immagine": one Brevix.mdc; "volumi": Brevix.001 and ULTIMO
        QTest::addColumn<qint64>("dichiarata");  // 0: a real backup's image
        QTest::addColumn<qint64>("libero");      // the firm disk's free space; -1: the image's length less one
        const qint64 gib2 = qint64(2) << 30, mb64 = qint64(64) << 20;
        QTest::newRow("verifica, 2 GiB dichiarati") << QStringLiteral("verifica") << QStringLiteral("immagine") << gib2 << mb64;
        QTest::newRow("verifica volumi, 2 GiB dichiarati") << QStringLiteral("verifica") << QStringLiteral("volumi") << gib2 << mb64;
        QTest::newRow("ripristino, 2 GiB dichiarati") << QStringLiteral("ripristino") << QStringLiteral("immagine") << gib2 << mb64;
        QTest::newRow("ripristino volumi, 2 GiB dichiarati") << QStringLiteral("ripristino") << QStringLiteral("volumi") << gib2 << mb64;
        QTest::newRow("ripristino, immagine oltre lo spazio") << QStringLiteral("ripristino") << QStringLiteral("immagine") << qint64(0)
                                                              << qint64(-1);
        QTest::newRow("ripristino, spazio per l'immagine e non per l'archivio")
            << QStringLiteral("ripristino") << QStringLiteral("immagine") << qint64(0) << qint64(-2);
        QTest::newRow("copia con verifica, disco pieno") << QStringLiteral("copia") << QString() << qint64(0) << qint64(4096);
    }
    void spazioDitta()
    {
        QFETCH(QString, operazione);
        QFETCH(QString, forma);
        QFETCH(qint64, dichiarata);
        QFETCH(qint64, libero);
        Prepara();
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        DialogoProva d;
        if (operazione != QLatin1String("copia"))
            QVERIFY(Copia(d).riuscita);
        QByteArray immagine = LeggiFile(modCopie::NomeVolume(copie, 1));
        const qint64 archivio = QFileInfo(file).size();
        if (dichiarata > 0)
            immagine = Immagine(QByteArray(1 << 20, '\0'), dichiarata);  // 1 MB of zeros that says it is 2 GiB
        if (libero == -1)
            libero = immagine.size() - 1;
        else if (libero == -2)
            libero = immagine.size() + archivio / 2;
        if (operazione != QLatin1String("copia")) {
            QDir(copie).removeRecursively();
            QDir().mkpath(copie);
            if (forma == QLatin1String("immagine")) {
                ScriviFile(copie + QStringLiteral("/Brevix.mdc"), immagine);
            } else {
                ScriviFile(modCopie::NomeVolume(copie, 1), immagine);
                ScriviFile(copie + QStringLiteral("/ULTIMO"), QByteArray());
            }
        }
        const QStringList cartellaPrima = QDir(ditta).entryList(QDir::Files);
        DialogoProva r;
        r.libero = [&](const QString& cartella) { return StessaCartella(cartella, ditta) ? libero : qint64(2000000000); };
        Esiti esiti;
        bool fatto = false;
        const QByteArray prima = LeggiFile(file);
        if (operazione == QLatin1String("verifica")) {
            const modCopie::EsitoCopie e = modCopie::Verifica(amb->contesto, r, copie);
            esiti = e.esiti;
            fatto = e.riuscita;
        } else if (operazione == QLatin1String("copia")) {
            const modCopie::EsitoCopie e = modCopie::EseguiCopie(amb->contesto, r, copie, true);
            esiti = e.esiti;
            fatto = e.riuscita;
            QVERIFY(!amb->contesto.Opzioni.DataUltimoBackup.isValid());
        } else {
            modDatabase::ChiudiDatabase();
            const modCopie::EsitoRipristino e = modCopie::Ripristina(amb->contesto, r, copie, {QStringLiteral("ROSSI SRL"), QStringLiteral("MAGAZZINO")});
            esiti = e.esiti;
            fatto = e.sostituito;
            QVERIFY(LeggiFile(file) == prima);
        }
        const QString messaggi = esiti.Messaggi().join(u'\n');
        QVERIFY2(!fatto, qPrintable(messaggi));
        QVERIFY2(messaggi.startsWith(kSpazioDitta), qPrintable(messaggi));
        // A verify leaves 5 % of the free space untouched: 2 GiB need 20/19 of 2 GiB free.
        if (dichiarata > 0 && operazione == QLatin1String("verifica"))
            QVERIFY2(messaggi.contains(QStringLiteral("sono necessari almeno 2.156 MB")), qPrintable(messaggi));
        else if (dichiarata > 0)
            QVERIFY2(messaggi.contains(QStringLiteral("2.048 MB")) || messaggi.contains(QStringLiteral("2.049 MB")), qPrintable(messaggi));
        QVERIFY(!messaggi.contains(QStringLiteral("dischetto")));
        // Nothing of the run is left in the firm's folder.
        QCOMPARE(QDir(ditta).entryList(QDir::Files), cartellaPrima);
    }

    // What killed runs left in the firm's folder goes at the next backup, verify, restore or
    // maintenance, and only when nobody else has the firm open; nothing else is touched.
    void avanzi_data()
    {
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<bool>("altroUtente");
        for (const char* o : {"copia", "verifica", "ripristino", "manutenzione"}) {
            QTest::addRow("%s", o) << QString::fromLatin1(o) << false;
            QTest::addRow("%s, ditta in uso", o) << QString::fromLatin1(o) << true;
        }
    }
    void avanzi()
    {
        QFETCH(QString, operazione);
        QFETCH(bool, altroUtente);
        Prepara();
        DialogoProva d;
        QVERIFY(Copia(d).riuscita);
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        const QStringList avanzi = {QStringLiteral("BXcopia.a1B2c3"), QStringLiteral("BXcopia.a1B2c3-journal"), QStringLiteral("BXcopia.ldb"),
                                    QStringLiteral("Brevix.mdc"),     QStringLiteral("BXTMP.mdb"),              QStringLiteral("BXTMP.ldb"),
                                    QStringLiteral("BXTMP.mdb-journal"), QStringLiteral("BXimmagine.d4E5f6")};
        for (const QString& n : avanzi)
            ScriviFile(ditta + u'/' + n, QByteArray(1000, 'x'));
        // Not the program's leftovers: kept.
        const QString fuori = amb->Programma() + QStringLiteral("/fuori.dat");
        ScriviFile(fuori, "altro");
        ScriviFile(ditta + QStringLiteral("/lettera.txt"), "mia");
        ScriviFile(ditta + QStringLiteral("/BXTMP.mdb.bak"), "mia");
        QVERIFY(QFile::link(fuori, ditta + QStringLiteral("/BXcopia.collegamento")));
        QVERIFY(QDir().mkdir(ditta + QStringLiteral("/BXcopia.cartella")));

        std::unique_ptr<db::Connessione> altro;
        if (altroUtente)
            altro = std::make_unique<db::Connessione>(file);
        DialogoProva r;
        r.risposte = {true};  // the earlier backup of today is replaced
        if (operazione == QLatin1String("copia")) {
            QVERIFY(modCopie::EseguiCopie(amb->contesto, r, copie, false).riuscita);
        } else if (operazione == QLatin1String("verifica")) {
            modDatabase::ChiudiDatabase();  // verify needs no opening
            QVERIFY(modCopie::Verifica(amb->contesto, r, copie).riuscita);
        } else if (operazione == QLatin1String("ripristino")) {
            modDatabase::ChiudiDatabase();
            const auto e = modCopie::Ripristina(amb->contesto, r, copie, {QStringLiteral("ROSSI SRL"), QStringLiteral("MAGAZZINO")});
            QCOMPARE(e.sostituito, !altroUtente);
        } else {
            modDatabase::ChiudiDatabase();
            const auto rifiuto = modManutenzione::ApriEsclusivo(amb->contesto);
            QCOMPARE(bool(rifiuto), altroUtente);
            if (!rifiuto)
                QVERIFY(!modManutenzione::Compatta(amb->contesto));
            amb->contesto.ImpostaConnessione(nullptr);
        }
        for (const QString& n : avanzi)
            QVERIFY2(QFileInfo::exists(ditta + u'/' + n) == altroUtente, qPrintable(n));
        QCOMPARE(LeggiFile(ditta + QStringLiteral("/lettera.txt")), QByteArray("mia"));
        QCOMPARE(LeggiFile(ditta + QStringLiteral("/BXTMP.mdb.bak")), QByteArray("mia"));
        QVERIFY(QFileInfo(ditta + QStringLiteral("/BXcopia.collegamento")).isSymLink());
        QVERIFY(QFileInfo(ditta + QStringLiteral("/BXcopia.cartella")).isDir());
        QCOMPARE(LeggiFile(fuori), QByteArray("altro"));
        QVERIFY(FileRegolare(file));
        QVERIFY(db::IntegritaCompleta(file).isEmpty());
    }

    // Someone who can write the backup folder plants the names a backup writes there as
    // links, dangling or to a file outside, or as folders: the backup writes its own regular
    // files under those names and nothing outside the folder; a folder stops it with a message.
    void volumiPiantati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("volumi");
        for (const char* nome : {"Brevix.001", "ULTIMO"})
            for (const char* forma : {"sospeso", "collegamento", "cartella"})
                QTest::addRow("%s %s", nome, forma) << QString::fromLatin1(nome) << QString::fromLatin1(forma) << 1;
        // A name planted only for a later volume, in the folder used for every volume.
        QTest::newRow("Brevix.002 sospeso, due volumi") << QStringLiteral("Brevix.002") << QStringLiteral("sospeso") << 2;
        // A folder named like a volume the backup does not write would be asked for by the restore.
        QTest::newRow("Brevix.002 cartella") << QStringLiteral("Brevix.002") << QStringLiteral("cartella") << 1;
        QTest::newRow("brevix.017 cartella, due volumi") << QStringLiteral("brevix.017") << QStringLiteral("cartella") << 2;
    }
    void volumiPiantati()
    {
        QFETCH(QString, nome);
        QFETCH(QString, forma);
        QFETCH(int, volumi);
        Prepara();
        const QString fuori = amb->Programma() + QStringLiteral("/fuori.dat");
        ScriviFile(fuori, "dati di un altro file, da non toccare");
        QVERIFY(QFile::setPermissions(fuori, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const Impronta esterno = ImprontaDi(fuori);
        const QString inesistente = amb->Programma() + QStringLiteral("/nuovo.dat");
        const QString piantato = copie + u'/' + nome;
        if (forma == QLatin1String("cartella")) {
            QVERIFY(QDir().mkdir(piantato));
            ScriviFile(copie + QStringLiteral("/ULTIMO.DAT"), "vecchio");
        } else {
            QVERIFY(QFile::link(forma == QLatin1String("sospeso") ? inesistente : fuori, piantato));
        }
        const QStringList fuoriPrima = QDir(amb->Programma()).entryList(QDir::Files | QDir::Hidden | QDir::System);

        DialogoProva d;
        const modCopie::EsitoCopie e = Copia(d, volumi);
        const QString messaggi = e.esiti.Messaggi().join(u'\n');
        QVERIFY(ImprontaDi(fuori) == esterno);
        QVERIFY(!EsisteCollegamentoOFile(inesistente));
        QCOMPARE(QDir(amb->Programma()).entryList(QDir::Files | QDir::Hidden | QDir::System), fuoriPrima);
        if (forma == QLatin1String("cartella")) {
            QVERIFY2(!e.riuscita, qPrintable(messaggi));
            QVERIFY2(messaggi.startsWith(QStringLiteral("Il dischetto/chiavetta contiene una cartella di nome \"") + nome),
                     qPrintable(messaggi));
            QVERIFY(messaggi.endsWith(QStringLiteral("Copie non eseguite.")));
            QVERIFY(QFileInfo(piantato).isDir());
            QVERIFY(!amb->contesto.Opzioni.DataUltimoBackup.isValid());
            // A folder named like a volume is refused before the medium is emptied.
            if (nome.startsWith(QStringLiteral("Brevix."), Qt::CaseInsensitive))
                QCOMPARE(LeggiFile(copie + QStringLiteral("/ULTIMO.DAT")), QByteArray("vecchio"));
            return;
        }
        QVERIFY2(e.riuscita, qPrintable(messaggi));
        for (int n = 1; n <= volumi; ++n)
            QVERIFY(FileRegolare(modCopie::NomeVolume(copie, n)));
        QVERIFY(FileRegolare(copie + QStringLiteral("/ULTIMO")));
        // What was written is the backup: it restores.
        DialogoProva r;
        const modCopie::EsitoRipristino esito = Ripristina(r);
        QVERIFY2(esito.sostituito, qPrintable(esito.esiti.Messaggi().join(u'\n')));
    }

    // A folder where the restore or the verify reads a volume (the first, or one after a
    // backup's last) is named in the refusal; the firm is left as it was.
    void cartellaAlPostoDelVolume_data()
    {
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<int>("numero");
        for (const char* operazione : {"ripristino", "verifica"})
            for (int numero : {1, 2})
                QTest::addRow("%s, Brevix.00%d", operazione, numero) << QString::fromLatin1(operazione) << numero;
    }
    void cartellaAlPostoDelVolume()
    {
        QFETCH(QString, operazione);
        QFETCH(int, numero);
        Prepara();
        DialogoProva d;
        QVERIFY(Copia(d).riuscita);
        const QString volume = modCopie::NomeVolume(copie, numero);
        QFile::remove(volume);
        QVERIFY(QDir().mkdir(volume));
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        DialogoProva r;
        Esiti esiti;
        QByteArray prima;
        if (operazione == QLatin1String("ripristino")) {
            modDatabase::ChiudiDatabase();
            prima = LeggiFile(file);
            const modCopie::EsitoRipristino e = Ripristina(r);
            QVERIFY(!e.sostituito);
            esiti = e.esiti;
        } else {
            const modCopie::EsitoCopie e = modCopie::Verifica(amb->contesto, r, copie);
            QVERIFY(!e.riuscita);
            esiti = e.esiti;
        }
        const QString coda = operazione == QLatin1String("ripristino") ? QStringLiteral("Ripristino non eseguito.")
                                                                       : QStringLiteral("Impossibile effettuare la verifica.");
        QCOMPARE(esiti.Messaggi(), QStringList{QStringLiteral("Il dischetto/chiavetta contiene una cartella di nome \"Brevix.00")
                                               + QString::number(numero)
                                               + QStringLiteral("\" che impedisce di leggere le copie: eliminarla o rinominarla, poi "
                                                                "ripetere l'operazione.\n\n")
                                               + coda});
        QVERIFY(!esiti.Valido());
        // Said before the volume is asked for: no medium would mend it.
        for (const QString& testo : r.proseguiti)
            QVERIFY2(!testo.contains(QStringLiteral("numero ") + QString::number(numero)), qPrintable(testo));
        if (!prima.isEmpty())
            QVERIFY(LeggiFile(file) == prima);
        for (const QString& nome : {QStringLiteral("Brevix.mdc"), QStringLiteral("BXTMP.mdb")})
            QVERIFY2(!QFileInfo::exists(ditta + u'/' + nome), qPrintable(nome));
        QVERIFY(QFileInfo(volume).isDir());
    }

    // Two users back the same firm up at the same time, each to a medium of its own: neither
    // run removes the other's image, both succeed, and each backup restores the firm.
    void copieContemporanee()
    {
        Prepara();
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        const QString copie2 = amb->Programma() + QStringLiteral("/chiavetta2");
        QVERIFY(QDir().mkpath(copie2));
        const QStringList contenuto = ContenutoArchivio(file);
        const QStringList prima = QDir(ditta).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const auto nuovi = [&] {
            QStringList ora = QDir(ditta).entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& n : prima)
                ora.removeAll(n);
            return ora;
        };
        QStringList duranteSeconda, dopoSeconda;
        modCopie::EsitoCopie seconda;
        bool avviata = false;
        DialogoProva a;
        // The second user's backup runs whole while the first one's image waits for its medium.
        a.prosegui = [&](const QString&) {
            if (avviata)
                return true;
            avviata = true;
            Contesto altro;
            altro.CartellaDitta = ditta;
            altro.ImpostaConnessione(std::make_unique<db::Connessione>(file));
            DialogoProva b;
            b.prosegui = [&](const QString&) {
                duranteSeconda = nuovi();
                return true;
            };
            seconda = modCopie::EseguiCopie(altro, b, copie2, false);
            dopoSeconda = nuovi();
            return true;
        };
        const modCopie::EsitoCopie primaCopia = modCopie::EseguiCopie(amb->contesto, a, copie, false);
        QVERIFY2(primaCopia.riuscita, qPrintable(primaCopia.esiti.Messaggi().join(u'\n')));
        QVERIFY2(seconda.riuscita, qPrintable(seconda.esiti.Messaggi().join(u'\n')));
        // Both images at once, then the first one's alone, then none.
        QCOMPARE(duranteSeconda.size(), 2);
        QCOMPARE(dopoSeconda.size(), 1);
        QVERIFY(duranteSeconda.contains(dopoSeconda.first()));
        QCOMPARE(nuovi(), QStringList());

        for (const QString& cartella : {copie, copie2}) {
            QVERIFY(modDatabase::ApriDatabase());
            modDatabase::Db().Esegui(QStringLiteral("DELETE FROM ProvaCopie"));
            modDatabase::ChiudiDatabase();
            DialogoProva r;
            const modCopie::EsitoRipristino e =
                modCopie::Ripristina(amb->contesto, r, cartella, {QStringLiteral("ROSSI SRL"), QStringLiteral("MAGAZZINO")});
            QVERIFY2(e.sostituito, qPrintable(e.esiti.Messaggi().join(u'\n')));
            QCOMPARE(ContenutoArchivio(file), contenuto);
        }
    }
    // A verify leaves the firm's disk at least 16 MB and 5 % of its free space: an image that
    // would take more is refused before anything is written, naming the space it needs.
    void verificaMargine_data()
    {
        QTest::addColumn<qint64>("dichiarata");  // 0: the firm's own file, whole
        QTest::addColumn<qint64>("libero");      // added to the stated length
        QTest::addColumn<qint64>("necessario");  // added to the stated length; 0: accepted
        const qint64 mb16 = qint64(16) << 20;
        QTest::newRow("16 MB lasciati") << qint64(0) << mb16 << qint64(0);
        QTest::newRow("un byte meno di 16 MB") << qint64(0) << mb16 - 1 << mb16;
        QTest::newRow("tutta l'immagine, nulla di più") << qint64(0) << qint64(0) << mb16;
        // 380 MB: 5 % of the free space is more than 16 MB; 380 MB need 400 MB free.
        const qint64 grande = qint64(380) << 20;
        QTest::newRow("5 % lasciato") << grande << (qint64(20) << 20) << qint64(0);
        QTest::newRow("un byte meno del 5 %") << grande << (qint64(20) << 20) - 1 << (qint64(20) << 20);
        QTest::newRow("16 MB, non il 5 %") << grande << mb16 << (qint64(20) << 20);
    }
    void verificaMargine()
    {
        QFETCH(qint64, dichiarata);
        QFETCH(qint64, libero);
        QFETCH(qint64, necessario);
        Prepara();
        const QString file = ditta + QStringLiteral("/Brevix.mdb");
        modDatabase::ChiudiDatabase();
        const QByteArray dati = dichiarata > 0 ? QByteArray(1 << 20, '\0') : LeggiFile(file);
        const qint64 lunghezza = dichiarata > 0 ? dichiarata : dati.size();
        ScriviFile(copie + QStringLiteral("/Brevix.mdc"), Immagine(dati, lunghezza));
        const QStringList cartellaPrima = QDir(ditta).entryList(QDir::Files | QDir::Hidden | QDir::System);
        DialogoProva v;
        v.libero = [&](const QString& cartella) { return StessaCartella(cartella, ditta) ? lunghezza + libero : qint64(2000000000); };
        const modCopie::EsitoCopie e = modCopie::Verifica(amb->contesto, v, copie);
        const QString messaggi = e.esiti.Messaggi().join(u'\n');
        if (necessario > 0) {
            QVERIFY2(!e.riuscita, qPrintable(messaggi));
            const qint64 mb = (lunghezza + necessario + 1048575) / 1048576;
            QCOMPARE(messaggi, QStringLiteral("Spazio insufficiente sul disco dell'azienda: sono necessari almeno ")
                                   + QLocale(QLocale::Italian).toString(mb) + QStringLiteral(" MB liberi, disponibili ")
                                   + QLocale(QLocale::Italian).toString((lunghezza + libero + 1048575) / 1048576)
                                   + QStringLiteral(" MB.\n\nLiberare spazio sul disco e ripetere l'operazione; impossibile "
                                                    "effettuare la verifica"));
        } else if (dichiarata > 0) {
            // Room enough: the image is read, and found shorter than it says.
            QVERIFY2(messaggi.startsWith(QStringLiteral("La verifica delle copie ha evidenziato problemi.")), qPrintable(messaggi));
        } else {
            QVERIFY2(e.riuscita, qPrintable(messaggi));
        }
        QCOMPARE(QDir(ditta).entryList(QDir::Files | QDir::Hidden | QDir::System), cartellaPrima);
    }

    // A firm restored where its file was gone, with no template to take the mode from, gets
    // what a new file gets under the umask, which is read and left as it was.
    void ripristinoSenzaModello()
    {
        const QString file = CopiaConRigaEChiudi();
        QVERIFY(!file.isEmpty());
        QVERIFY(QFile::remove(amb->ProgrammaFile(QStringLiteral("MDB_Vuoto/Brevix.mdb"))));
        QVERIFY(QFile::remove(file));
        const mode_t prima = ::umask(027);
        DialogoProva r;
        r.risposte = {true};
        const modCopie::EsitoRipristino e = modCopie::Ripristina(amb->contesto, r, copie, modCopie::LeggiDittaInUso(amb->contesto));
        const mode_t dopo = ::umask(prima);
        QVERIFY2(e.sostituito, qPrintable(e.esiti.Messaggi().join(u'\n')));
        QCOMPARE(int(dopo), 027);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    // Once the restored file has replaced the firm, a folder whose new state cannot be synced
    // to the disk is a warning, not a failure: the firm is the restored one and opens so.
    void ripristinoCartellaNonSincronizzata()
    {
        const QString file = CopiaConRigaEChiudi();
        QVERIFY(!file.isEmpty());
        QVERIFY(modDatabase::ApriDatabase());
        modDatabase::Db().Esegui(QStringLiteral("DELETE FROM ProvaCopie"));
        modDatabase::ChiudiDatabase();
        const auto tutti = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                           | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(file, tutti));
        for (const QString& n : QDir(copie).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(copie + u'/' + n, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        modCopie::EsitoRipristino e;
        {
            // Files can be made and renamed in the firm's folder, but the folder itself cannot
            // be opened: its sync fails.
            PermessiPerUnPo programma(amb->Programma(), 0755);
            PermessiPerUnPo cartella(ditta, 0333);
            ComeAltroUtente altro;
            if (!altro.Attivo())
                QSKIP("the rights of a plain user cannot be taken on here");
            DialogoProva r;
            e = modCopie::Ripristina(amb->contesto, r, copie, {QStringLiteral("ROSSI SRL"), QStringLiteral("MAGAZZINO")});
        }
        const QStringList messaggi = e.esiti.Messaggi();
        QVERIFY2(e.sostituito, qPrintable(messaggi.join(u'\n')));
        QCOMPARE(messaggi.size(), 2);
        QCOMPARE(messaggi.first(), QStringLiteral("Ripristino terminato"));
        QVERIFY2(messaggi.last().startsWith(QStringLiteral("ATTENZIONE: non è stato possibile completare la scrittura su disco della "
                                                           "cartella dell'azienda (")),
                 qPrintable(messaggi.last()));
        QVERIFY(!messaggi.last().contains(QStringLiteral("non eseguito")));
        QVERIFY2(modDatabase::ApriDatabase(), qPrintable(amb->messaggi.Ultimo()));
        QCOMPARE(modDatabase::Db().Valore(QStringLiteral("SELECT count(*) FROM ProvaCopie WHERE x = ?"), {kRigaProva}).toInt(), 1);
    }

    // A backup killed at any moment of its work leaves files behind; the next backup clears
    // them, so the firm's folder holds what it held before.
    void copiaUccisa()
    {
        Prepara();
        const QStringList prima = QDir(ditta).entryList(QDir::Files | QDir::Hidden | QDir::System);
        int lasciati = 0;
        ProvaUccisioni prova(20261216);
        prova.Esegui(
            12,
            [&] {
                DialogoProva d;
                d.risposte = {true};  // the earlier backup of today is replaced
                modCopie::EseguiCopie(amb->contesto, d, copie, false);
            },
            [&] {
                const QStringList ora = QDir(ditta).entryList(QDir::Files | QDir::Hidden | QDir::System);
                lasciati += ora != prima;
                DialogoProva d;
                d.risposte = {true};
                const modCopie::EsitoCopie e = modCopie::EseguiCopie(amb->contesto, d, copie, false);
                QVERIFY2(e.riuscita, qPrintable(e.esiti.Messaggi().join(u'\n')));
                QCOMPARE(QDir(ditta).entryList(QDir::Files | QDir::Hidden | QDir::System), prima);
            });
        // Kills that left nothing would not show the clearing.
        QVERIFY2(lasciati > 0, "no kill left a file behind");
    }
};

QTEST_GUILESS_MAIN(TestCopie)
#include "tst_modCopie.moc"
