#pragma once
// Text reports: the report file (fixed-width lines with form-feed and end-of-body control
// lines), its printing on a printing surface with page headers, page numbers and the page
// header of the statutory registers, and the viewer Prevaro that shows it on screen.
//
// Reports are written line by line straight to the file and printed line by line from it, so
// memory does not grow with the rows of a report.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

class Contesto;
class Esiti;
class Stampante;
struct CarattereStampa;

namespace modStampa {

// First character of a control line of a report file meant for the printer.
constexpr QChar SaltoPagina(12);  // a new page starts here
constexpr QChar FineCorpo(11);    // the body ends; the lines after it are the tail

QString PrefissoFileStampa();  // "KZ_"
// The folder of report files: the system's temporary folder.
QString CartellaStampe();

// Creates a new empty file with an unpredictable name starting with the prefix, readable by
// its owner only, in the folder (empty: the report folder); with a unique number other than 0
// the name is formed from it and the file is not created. False when no file could be made.
bool NomeFileTemporaneo(const QString& cartella, const QString& prefisso, int numeroUnivoco, QString& percorso);

// The viewer deletes only a regular file (not a link) of its user, directly in the report
// folder, whose name starts with the prefix.
bool FileStampaEliminabile(const QString& percorso);
// Deletes the file under that rule; false when it was refused or could not be deleted.
bool EliminaFileStampa(const QString& percorso);

// Appends text so that it starts at the column (counted from 1): a shorter line is padded
// with blanks; a line already as long goes on right after its end, nothing is overwritten.
void AccodaInColonna(QString& riga, const QString& testo, int colonna);

// The page-number slot of page-header lines, and the line with its first slot replaced by
// "Pag." and the number right-aligned in four characters ("****" beyond 9999).
QString SegnapostoPagina();  // "Pag. @@@"
QString SostituisciNumeroPagina(const QString& riga, int pagina);

// The report file being written.
class FileStampa {
public:
    // perVideo: control lines become blank lines (the viewer shows the file as it is).
    explicit FileStampa(bool perVideo = false) : m_perVideo(perVideo) {}
    // Writes what is still held when the file was not closed.
    ~FileStampa();
    FileStampa(const FileStampa&) = delete;
    FileStampa& operator=(const FileStampa&) = delete;
    bool PerVideo() const { return m_perVideo; }

    // Empties the line being written and opens the file, replacing its content.
    bool ApriFileStampa(const QString& percorso);
    void Colonna(const QString& testo, int colonna);
    // Writes the line being written (CR LF after it) and empties it.
    void ScriviRiga();
    // Writes a line composed elsewhere as UTF-8 (CR LF after it); the line being written must
    // be empty.
    void ScriviRigaUtf8(QByteArrayView riga);
    // A line that starts a new printed page, and the line that ends the printed body.
    void ScriviSaltoPagina();
    void ScriviFineCorpo();
    // False when some line could not be written (a full disk).
    bool ChiudiFileStampa();

    const QString& Riga() const { return m_riga; }

private:
    bool m_perVideo;
    void Svuota();

    QFile m_file;
    QString m_riga;
    QByteArray m_uscita;  // lines not yet handed to the file
    bool m_errore = false;
};

// The page header of a statutory register.
struct IntestazioneRegistroT {
    QString RagioneSociale;
    QString PartitaIVA;
    QString Indirizzo;
    QString Intestazione;
    qint16 PosizioneY = 0;  // mm from the top
    QString Anno;
    qint16 Pagina = 1;  // the next page number
};

// A line composed by character columns and printed at a fixed x position.
class RigaStampante {
public:
    explicit RigaStampante(Stampante& stampante) : m_stampante(stampante) {}
    void IniziaRiga(qint16 x);
    void ColonnaRiga(const QString& testo, int colonna);
    void StampaRiga();

private:
    Stampante& m_stampante;
    QString m_riga;
    qint16 m_x = 0;
};

// Applies a printer font; a blank name or a font the printer refuses gives false with its
// refusal in `avvisi`, for the window to show.
bool ImpostaFontStampante(Stampante& stampante, const CarattereStampa& carattere, Esiti& avvisi);
// The refusals of a blank font name and of a font the printer does not take.
[[nodiscard]] QString AvvisoCarattereMancante();
[[nodiscard]] QString AvvisoCarattereNonAssegnabile();

// The size of "Courier New" (10, 9, 8 or 7 points) at which a line of that many characters fits
// the printable width beside the left margin.
int AdattaCarattere(Stampante& stampante, int margineSinistro, int lunghezza);

// Printing a report file: its page headers and the register header.
class StampaReport {
public:
    void AzzeraIntestazione() { m_intestazione.clear(); }
    void AggiungiIntestazione(const QString& riga) { m_intestazione.append(riga); }
    const QStringList& Intestazione() const { return m_intestazione; }

    IntestazioneRegistroT IntestazioneRegistro;

    // Prints the file. The font is the compressed list font's automatic size when that option
    // is on. False when nothing or not all was printed, with the refusal in `avvisi`. A file
    // that cannot be read throws db::ErroreDb 53.
    bool StampaFile(Contesto& c, Stampante& stampante, const QString& percorso, const CarattereStampa& carattere,
                    int margineSinistro, int margineSuperiore, bool barraFinale, bool intestazioneBollato, Esiti& avvisi);

private:
    struct Pagine;
    void NuovaPagina(Pagine& p);
    void IntestazioneBollato(Pagine& p);
    QStringList m_intestazione;
};

// Starts the viewer on the file, detached, with the path as its one argument. When it cannot be
// started the file is deleted and the refusal goes to `avvisi`.
bool AvviaAnteprima(const QString& percorso, Esiti& avvisi);
// The viewer program: "Prevaro" beside the running program.
QString ProgrammaAnteprima();
// How detached programs are started; tests record instead. Returns the previous one.
using AvvioProgramma = std::function<bool(const QString& programma, const QStringList& argomenti)>;
AvvioProgramma ImpostaAvvioProgramma(AvvioProgramma avvio);

}  // namespace modStampa
