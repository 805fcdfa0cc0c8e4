/*
 * Writes text reports to disk and prints them back line by line. Report code fills a FileStampa,
 * which gathers encoded lines in a buffer and hands them to the file in blocks.
 * StampaReport::StampaFile later reads that file, acts on its control lines and drives a Stampante
 * page by page, and AvviaAnteprima hands the file to a separate viewer program. ChiudiFileStampa
 * has to come before either of them, since the last lines may still be in the buffer and only its
 * result tells of failed writes. Deleting a report file goes through one ownership and location
 * check.
 */
#include "core/modStampa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modOpzioni.h"
#include "core/modSistema.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

namespace modStampa {

namespace {

const QString Comando = QStringLiteral("\"Opzioni/Tipi di carattere per stampe\"");

// AvviaAnteprima starts the viewer through this variable, so ImpostaAvvioProgramma can put another
// starter in its place for the whole process.
AvvioProgramma avvio = modSistema::AvviaProgramma;

// The next line of a report file without its line end; false at the end of the file.
bool LeggiRiga(QFile& file, QString& riga)
{
    if (file.atEnd())
        return false;
    QByteArray b = file.readLine();
    // LF goes first and CR second, because lines written by FileStampa end in CR LF and the CR is
    // last only once the LF is gone.
    if (b.endsWith('\n'))
        b.chop(1);
    if (b.endsWith('\r'))
        b.chop(1);
    riga = QString::fromUtf8(b);
    return true;
}

}  // namespace

QString PrefissoFileStampa() { return QStringLiteral("KZ_"); }

QString CartellaStampe() { return QDir::tempPath(); }

bool NomeFileTemporaneo(const QString& cartella, const QString& prefisso, int numeroUnivoco, QString& percorso)
{
    const QString dove = cartella.isEmpty() ? CartellaStampe() : cartella;
    if (!QFileInfo(dove).isDir())
        return false;
    if (numeroUnivoco != 0) {
        // The number is cut to 16 bits and written in hexadecimal: 255 with prefix "KZ_" gives
        // "KZ_FF.TMP", and 65537 gives the same name as 1.
        percorso = QDir(dove).absoluteFilePath(prefisso.left(3) + QString::number(quint16(numeroUnivoco), 16).toUpper()
                                               + QStringLiteral(".TMP"));
        return true;
    }
    // QTemporaryFile makes the name unpredictable, creates the file exclusively and gives it to
    // its owner only.
    QTemporaryFile file(QDir(dove).absoluteFilePath(prefisso + QStringLiteral("XXXXXX.tmp")));
    // Without this the QTemporaryFile destructor would delete the file on return, and the caller
    // would get the name of a file that no longer exists.
    file.setAutoRemove(false);
    if (!file.open())
        return false;
    percorso = file.fileName();
    file.close();
    return true;
}

bool FileStampaEliminabile(const QString& percorso)
{
    if (percorso.isEmpty())
        return false;
    const QFileInfo info(percorso);
    if (!info.fileName().startsWith(PrefissoFileStampa()))
        return false;
    // Both folders are compared in canonical form, so links and ".." in the path do not matter. A
    // folder that does not exist has an empty canonical path and is refused.
    const QString cartella = QDir(info.absolutePath()).canonicalPath();
    if (cartella.isEmpty() || cartella != QDir(CartellaStampe()).canonicalPath())
        return false;
    struct stat st {};
    // Only the folder is resolved, not the file name: lstat then looks at the entry itself, and a
    // symbolic link fails the S_ISREG test.
    const QByteArray nome = QFile::encodeName(cartella + QLatin1Char('/') + info.fileName());
    return ::lstat(nome.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool EliminaFileStampa(const QString& percorso)
{
    if (!FileStampaEliminabile(percorso))
        return false;
    const QFileInfo info(percorso);
    // The path is rebuilt just as FileStampaEliminabile builds it, so unlink acts on the entry
    // that was examined.
    const QString file = QDir(info.absolutePath()).canonicalPath() + QLatin1Char('/') + info.fileName();
    return ::unlink(QFile::encodeName(file).constData()) == 0;
}

void AccodaInColonna(QString& riga, const QString& testo, int colonna)
{
    // Column 10 on a line of 4 characters adds 5 blanks, so the line is 9 long and the text starts
    // at the 10th position.
    if (riga.size() < colonna - 1)
        riga += QString(colonna - 1 - riga.size(), QLatin1Char(' '));
    riga += testo;
}

QString SegnapostoPagina() { return QStringLiteral("Pag. @@@"); }

QString SostituisciNumeroPagina(const QString& riga, int pagina)
{
    const qsizetype i = riga.indexOf(SegnapostoPagina());
    if (i < 0)
        return riga;
    // The number takes exactly four characters and "Pag." four more, as many as the eight of the
    // placeholder, so text further right keeps its column: page 7 gives "Pag.   7".
    const QString numero = pagina > 9999 || pagina < -999 ? QStringLiteral("****") : QString::number(pagina).rightJustified(4, QLatin1Char(' '));
    QString r = riga;
    r.replace(i, SegnapostoPagina().size(), QStringLiteral("Pag.") + numero);
    return r;
}

// ---- the report file ----

namespace {
constexpr qsizetype BloccoUscita = 1 << 16;
}

FileStampa::~FileStampa()
{
    // A write that fails here is reported to nobody; a caller that needs to know must call
    // ChiudiFileStampa first.
    if (m_file.isOpen())
        Svuota();
}

void FileStampa::Svuota()
{
    // The error flag stays set until the next ApriFileStampa, and the buffer is emptied even when
    // the write failed, so later lines are still accepted and the failure shows up at closing.
    if (!m_uscita.isEmpty() && m_file.write(m_uscita) != m_uscita.size())
        m_errore = true;
    m_uscita.resize(0);
}

bool FileStampa::ApriFileStampa(const QString& percorso)
{
    m_riga.clear();
    // When the object is used again, held lines must reach the old file before the buffer is
    // emptied and the name changes.
    if (m_file.isOpen()) {
        Svuota();
        m_file.close();
    }
    m_uscita.resize(0);
    // The extra room is for the line that takes the buffer past the block size, as the size is
    // checked only after a line was added.
    m_uscita.reserve(BloccoUscita + 1024);
    m_errore = false;
    m_file.setFileName(percorso);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void FileStampa::Colonna(const QString& testo, int colonna) { AccodaInColonna(m_riga, testo, colonna); }

void FileStampa::ScriviRiga()
{
    m_uscita += m_riga.toUtf8();
    m_uscita += "\r\n";
    m_riga.truncate(0);  // keeps its room for the next line
    if (m_uscita.size() >= BloccoUscita)
        Svuota();
}

void FileStampa::ScriviRigaUtf8(QByteArrayView riga)
{
    m_uscita += riga;
    m_uscita += "\r\n";
    if (m_uscita.size() >= BloccoUscita)
        Svuota();
}

void FileStampa::ScriviSaltoPagina()
{
    // The control character replaces whatever was being composed and stands alone on its line;
    // StampaFile recognises it by the first character.
    m_riga = m_perVideo ? QString() : QString(SaltoPagina);
    ScriviRiga();
}

void FileStampa::ScriviFineCorpo()
{
    m_riga = m_perVideo ? QString() : QString(FineCorpo);
    ScriviRiga();
}

bool FileStampa::ChiudiFileStampa()
{
    if (!m_file.isOpen())
        return false;
    Svuota();
    // QFile has a buffer of its own, so a full disk may show only at this flush; it must come
    // before the close and before the result is read.
    if (!m_file.flush())
        m_errore = true;
    m_file.close();
    return !m_errore;
}

// ---- printing ----

void RigaStampante::IniziaRiga(qint16 x)
{
    m_riga.clear();
    m_x = x;
}

void RigaStampante::ColonnaRiga(const QString& testo, int colonna) { AccodaInColonna(m_riga, testo, colonna); }

void RigaStampante::StampaRiga()
{
    m_stampante.ImpostaX(m_x);
    m_stampante.Stampa(m_riga);
    // Only the text is emptied. The x position stays, so one IniziaRiga serves all the lines that
    // follow.
    m_riga.clear();
}

QString AvvisoCarattereMancante()
{
    return QStringLiteral("Non è stato selezionato un tipo di carattere per la stampante: impostarlo utilizzando il comando di menu ")
           + Comando;
}

QString AvvisoCarattereNonAssegnabile()
{
    return QStringLiteral("Impossibile assegnare alla stampante il tipo di carattere correntemente selezionato: impostare un tipo di carattere compatibile con la stampante utilizzando il comando di menu ")
           + Comando;
}

bool ImpostaFontStampante(Stampante& stampante, const CarattereStampa& carattere, Esiti& avvisi)
{
    if (carattere.Nome.trimmed().isEmpty()) {
        avvisi.Rifiuta(AvvisoCarattereMancante());
        return false;
    }
    if (!stampante.ImpostaCarattere({carattere.Nome, double(carattere.Punti), carattere.Grassetto, false})) {
        avvisi.Rifiuta(AvvisoCarattereNonAssegnabile());
        return false;
    }
    return true;
}

int AdattaCarattere(Stampante& stampante, int margineSinistro, int lunghezza)
{
    const QString riga(lunghezza, QLatin1Char('-'));
    // Sizes are tried from the largest down with a line of dashes, which in a fixed-width font is
    // as wide as any text of that length. The 7 returned at the end is neither measured nor set,
    // and the trials leave their own font on the printer, so the caller must apply the result
    // itself.
    for (int punti : {10, 9, 8}) {
        stampante.ImpostaCarattere({QStringLiteral("Courier New"), double(punti), false, false});
        if (stampante.Larghezza() - margineSinistro - 5 > stampante.LarghezzaTesto(riga))
            return punti;
    }
    return 7;
}

// The state of one StampaFile run, handed to the methods that start pages.
struct StampaReport::Pagine {
    Stampante& s;
    RigaStampante riga;
    double sinistro;
    double superiore;
    bool bollato;
    int contatore = 0;
    int righe = 0;  // body lines on the current page
};

void StampaReport::IntestazioneBollato(Pagine& p)
{
    IntestazioneRegistroT& r = IntestazioneRegistro;
    p.s.ImpostaY(r.PosizioneY);
    p.riga.ColonnaRiga(r.RagioneSociale, 1);
    // Year and page are joined with the page padded to four digits, so page 7 ends in "/0007". The
    // counter belongs to the public IntestazioneRegistro, so numbering goes on from one print to
    // the next unless the caller sets it.
    p.riga.ColonnaRiga(QStringLiteral("Pag. ") + r.Anno + QLatin1Char('/') + QString::number(r.Pagina).rightJustified(4, QLatin1Char('0')), 90);
    p.riga.StampaRiga();
    p.riga.ColonnaRiga(r.Indirizzo, 1);
    p.riga.ColonnaRiga(QStringLiteral("Partita I.V.A. ") + r.PartitaIVA, 50);
    p.riga.StampaRiga();
    p.riga.ColonnaRiga(r.Intestazione, 1);
    p.riga.StampaRiga();
    ++r.Pagina;
}

void StampaReport::NuovaPagina(Pagine& p)
{
    ++p.contatore;
    // The printer already stands on its first page, so a page is ejected only from the second on.
    if (p.contatore > 1)
        p.s.NuovaPagina();
    if (p.bollato)
        IntestazioneBollato(p);
    // The position is set after the register header, which has moved it. The page number in the
    // header lines is this run's own count from 1, not the register's.
    p.s.ImpostaY(p.superiore);
    for (const QString& riga : m_intestazione) {
        p.s.ImpostaX(p.sinistro);
        p.s.Stampa(SostituisciNumeroPagina(riga, p.contatore));
    }
    p.righe = 0;
}

bool StampaReport::StampaFile(Contesto& c, Stampante& stampante, const QString& percorso, const CarattereStampa& carattere,
                              int margineSinistro, int margineSuperiore, bool barraFinale, bool intestazioneBollato, Esiti& avvisi)
{
    QFile file(percorso);
    try {
        Pagine p{stampante, RigaStampante(stampante), double(margineSinistro), double(margineSuperiore), intestazioneBollato};
        if (intestazioneBollato)
            p.riga.IniziaRiga(qint16(margineSinistro));
        int lunghezza = 0;
        // The width comes from the page-header lines alone; it decides the automatic font size and
        // the length of the closing bar.
        for (const QString& riga : m_intestazione)
            lunghezza = qMax(lunghezza, int(riga.size()));
        CarattereStampa font = carattere;
        if (c.Opzioni.SceltaAutomaticaCarattereCompresso)
            font = {QStringLiteral("Courier New"), qint16(AdattaCarattere(stampante, margineSinistro, lunghezza)), false};
        if (!ImpostaFontStampante(stampante, font, avvisi))
            return false;
        const double limite = stampante.Altezza() - 30;
        // The file is opened before anything is printed, and this error is not an ErroreStampante,
        // so it passes the handler below and reaches the caller.
        if (!file.open(QIODevice::ReadOnly))
            throw db::ErroreDb(53, QStringLiteral("File non trovato: ") + percorso);

        // A page is started only for a line to print, so a form feed after a full page or at
        // the start gives no page with headers alone.
        NuovaPagina(p);
        QString riga;
        bool coda = false;
        while (LeggiRiga(file, riga)) {
            if (riga.startsWith(FineCorpo)) {
                coda = true;
                break;
            }
            if (riga.startsWith(SaltoPagina)) {
                if (p.righe > 0)
                    NuovaPagina(p);
                continue;
            }
            // The check comes before a line and not after it, so a body that ends exactly at the
            // bottom starts no further page.
            if (stampante.Y() > limite)
                NuovaPagina(p);
            stampante.ImpostaX(p.sinistro);
            stampante.Stampa(riga);
            ++p.righe;
        }

        if (barraFinale) {
            stampante.ImpostaX(p.sinistro);
            stampante.Stampa(QString(lunghezza, QLatin1Char('-')));
            // The rest of the page is filled with a slanting row of dashes, each line one blank
            // further right, down to the limit.
            for (int n = 1; stampante.Y() < limite; ++n) {
                stampante.ImpostaX(p.sinistro);
                stampante.Stampa(QString(n, QLatin1Char(' ')) + QStringLiteral("---"));
            }
        }

        // The tail: its own pages, without page headers; one longer than a page goes on.
        if (coda && LeggiRiga(file, riga)) {
            auto paginaCoda = [&] {
                stampante.NuovaPagina();
                if (intestazioneBollato)
                    IntestazioneBollato(p);
                stampante.ImpostaY(p.superiore);
            };
            paginaCoda();
            int righe = 0;
            do {
                // At least one line goes on each tail page, so a top margin already past the limit
                // cannot eject a page with no tail line on it.
                if (righe > 0 && stampante.Y() > limite) {
                    paginaCoda();
                    righe = 0;
                }
                stampante.ImpostaX(p.sinistro);
                stampante.Stampa(riga);
                ++righe;
            } while (LeggiRiga(file, riga));
        }
        stampante.Fine();
        file.close();
        return true;
    } catch (const ErroreStampante&) {
        file.close();
        // Cancelling may fail on the same printer; that second error is dropped so the caller
        // still gets false and one refusal.
        try {
            stampante.Annulla();
        } catch (const ErroreStampante&) {
        }
        avvisi.Rifiuta(QStringLiteral("Impossibile stampare"));
        return false;
    }
}

// ---- the viewer ----

QString ProgrammaAnteprima() { return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Prevaro")); }

AvvioProgramma ImpostaAvvioProgramma(AvvioProgramma nuovo)
{
    AvvioProgramma prima = avvio;
    // An empty function leaves the current starter in place, so such a call only reads it.
    if (nuovo)
        avvio = std::move(nuovo);
    return prima;
}

bool AvviaAnteprima(const QString& percorso, Esiti& avvisi)
{
    const QString programma = ProgrammaAnteprima();
    if (avvio(programma, {percorso}))
        return true;
    avvisi.Rifiuta(QStringLiteral("Si è verificato un errore tentando di eseguire il seguente comando:\r\n\r\n")
                   + modSistema::TestoComando(programma, {percorso}));
    // No viewer will delete the file now, so it is removed here, still under the rule of
    // FileStampaEliminabile.
    EliminaFileStampa(percorso);
    return false;
}

}  // namespace modStampa
