/*
 * Prints a receipt by exchanging files with a driver program. Scrivi drops the cases with nothing
 * to print, reads the two paths of the settings file, builds the model's command text and writes
 * it where the program looks for it. Only model 8 is asked for cash and discount and has its
 * answer read back; for models 9 and 10 a written command file already counts as an issued
 * receipt. Building a text also changes the caller's list, since corrected departments and
 * shortened descriptions are stored in its rows. Messages collect in `avvisi`, and the returned
 * outcome tells whether the receipt was issued, not sent or interrupted.
 */
#include "documents/RegistratoriDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "core/Contesto.h"
#include "core/modTesto.h"
#include "documents/TestoDispositivo.h"

namespace RegistratoriDriver {

namespace {

using namespace TestoDispositivo;
using VenditaDettaglio::Contante;
using VenditaDettaglio::EsitoScontrino;
using VenditaDettaglio::ListaVendita;
using VenditaDettaglio::RigaVendita;

const QString CrLf = QStringLiteral("\r\n");
const QString FileScontrino = QStringLiteral("Scontrino.txt");

// Without a firm folder the settings file is looked for in the process's current directory.
QString Cartella(Contesto& c) { return c.CartellaDitta.isEmpty() ? QDir::currentPath() : c.CartellaDitta; }

const char* NomeProgramma(int modello)
{
    switch (modello) {
    case 8: return "ELA EXECUTE";
    case 9: return "DITRON";
    default: return "DATAPROCESS FPCONNECTOR";
    }
}

// A path the settings file names: absolute, no symbolic link, a folder or not as meant.
bool PercorsoValido(const QString& percorso, bool cartella)
{
    if (percorso.isEmpty() || !QDir::isAbsolutePath(percorso))
        return false;
    // Without its final "/", or the link itself would be looked through.
    QString senza = percorso;
    // The size test keeps the root "/" from being reduced to an empty path.
    while (senza.size() > 1 && senza.endsWith(u'/'))
        senza.chop(1);
    const QFileInfo i(senza);
    if (i.isSymLink())
        return false;
    // A path that does not exist passes as a file, because the command file is usually still to be
    // created, but fails as a folder, which must already be there.
    return cartella ? i.isDir() : !i.isDir();
}

// A file of the exchange: deleted only when it is a plain file (or a dangling name).
void Elimina(const QString& percorso)
{
    const QFileInfo i(percorso);
    if (i.isSymLink() || i.isDir())
        return;
    QFile::remove(percorso);
}

// Written whole under a temporary name in the same folder, then renamed, so the driver never
// reads half a file.
bool ScriviFile(const QString& percorso, const QString& testo)
{
    QSaveFile f(percorso);
    // With the fallback off, open fails when the temporary file cannot be created, instead of
    // writing straight into the final file where the driver could read it half done.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The result of write needs no test here: QSaveFile remembers a write error and commit then
    // returns false, leaving the final name untouched.
    f.write(Cp1252(testo));
    return f.commit();
}

struct Totali {
    Importo vendita, scontrinato, nonScontrinato;
};

// Adds each row to the sale total and to exactly one of the other two, so vendita is always
// scontrinato plus nonScontrinato. Rows of 10 and 4 with a NoScontrino row of 5 give 19, 14 and 5.
Totali Somme(const ListaVendita& lista)
{
    Totali t;
    for (const RigaVendita& r : lista.Righe) {
        const Importo i = VenditaDettaglio::ImportoRiga(r);
        t.vendita += i;
        (r.NoScontrino ? t.nonScontrinato : t.scontrinato) += i;
    }
    return t;
}

QString TestoTotali(const Totali& t)
{
    return QStringLiteral("Totale vendita: ") + modTesto::FormattaCurrency(t.vendita, 2) + QStringLiteral("\nTotale scontrinato: ") +
           modTesto::FormattaCurrency(t.scontrinato, 2) + QStringLiteral("\nTotale non scontrinato: ") +
           modTesto::FormattaCurrency(t.nonScontrinato, 2);
}

QString Riferimento(const QString& file) { return QStringLiteral(" (file ") + file + QStringLiteral(")"); }

// Model 8: the command written, the answer awaited and examined.
EsitoScontrino ScambioEla(Contesto& c, const Impostazioni& imp, const QString& testo, const Pausa& pausa, Esiti& avvisi)
{
    const QString ingresso = imp.Primo + FileScontrino;
    const QString uscita = imp.Secondo + FileScontrino;
    // The old answer goes before the new command is written; otherwise the first look could take
    // the previous receipt's answer for this one.
    Elimina(uscita);
    Elimina(ingresso);
    if (!ScriviFile(ingresso, testo)) {
        avvisi.Avvisa(QStringLiteral("Impossibile scrivere il file ") + ingresso);
        return EsitoScontrino::NonInviato;
    }
    QStringList righe;
    bool trovata = false;
    // Looks up to 67 times with a pause between looks and none after the last: 66 pauses of 300
    // ms, about 20 seconds in all. A file that exists but cannot be opened yet is tried again at
    // the next look.
    for (int sguardo = 1; sguardo <= Sguardi; ++sguardo) {
        const QFileInfo i(uscita);
        if (i.exists() && i.isFile() && !i.isSymLink()) {
            QFile f(uscita);
            if (f.open(QIODevice::ReadOnly)) {
                // Ten lines are enough: the second and third are examined and the rest only serves
                // the message.
                while (!f.atEnd() && righe.size() < 10)
                    righe << QString::fromLatin1(f.readLine()).remove(u'\r').remove(u'\n');
                f.close();
                trovata = true;
                Elimina(uscita);
                break;
            }
        }
        if (sguardo < Sguardi)
            pausa(sguardo, PausaSguardi);
    }
    // Removes a command the driver has not taken, so that it is not printed later, after this
    // receipt has been given up.
    Elimina(ingresso);
    if (!trovata) {
        // With this option silence counts as success and no notice is given.
        if (c.Impostazioni.IgnoraTimeoutStampaScontrino)
            return EsitoScontrino::Emesso;
        avvisi.Avvisa(QStringLiteral("Impossibile leggere il file di risposta dal registratore di cassa"));
        return EsitoScontrino::Interrotto;
    }
    // The third line must match exactly; an answer shorter than three lines is an anomaly too. The
    // message quotes what was read.
    if (righe.size() < 3 || righe.at(2) != u"ESITO : OK.") {
        QString m = QStringLiteral("Si è verificata una anomalia stampando lo scontrino. La risposta del registratore di cassa è la seguente:\n");
        for (const QString& r : righe)
            m += u'\n' + r;
        avvisi.Avvisa(m);
        return EsitoScontrino::Interrotto;
    }
    // Paper running low only adds a notice; the receipt still counts as issued.
    if (righe.size() >= 2 && (righe.at(1).contains(QStringLiteral("CARTA SC=QUASI FINE")) || righe.at(1).contains(QStringLiteral("CARTA G=QUASI FINE"))))
        avvisi.Avvisa(QStringLiteral("Il registratore di cassa comunica che la carta sta per esaurirsi"));
    return EsitoScontrino::Emesso;
}

}  // namespace

bool ModelloDriver(int modello) { return modello >= 8 && modello <= 10; }

QString FileImpostazioni(int modello)
{
    switch (modello) {
    case 8: return QStringLiteral("ElaExecuteIni.txt");
    case 9: return QStringLiteral("DitronIni.txt");
    case 10: return QStringLiteral("DataprocessIni.txt");
    default: return QString();
    }
}

QString TestoImpostazioniMancanti(int modello)
{
    return QStringLiteral("Il programma è impostato per stampare lo scontrino utilizzando il software ") +
           QString::fromLatin1(NomeProgramma(modello)) +
           QStringLiteral(" ma manca il file di configurazione. Impossibile proseguire.");
}

// Only the first two lines of the file are used, with surrounding blanks removed. Both failures
// leave their message in `avvisi`, so the caller adds none.
std::optional<Impostazioni> LeggiImpostazioni(Contesto& c, int modello, Esiti& avvisi)
{
    const QString nome = FileImpostazioni(modello);
    QFile f(QDir(Cartella(c)).filePath(nome));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        avvisi.Avvisa(TestoImpostazioniMancanti(modello));
        return std::nullopt;
    }
    QTextStream s(&f);
    Impostazioni i;
    i.Primo = s.readLine().trimmed();
    i.Secondo = s.readLine().trimmed();
    bool valido;
    if (modello == 8) {
        // ScambioEla appends the file name directly to these folders, so "/srv/ela" becomes
        // "/srv/ela/". An empty line stays empty and is refused below; with a "/" added it would
        // become the root folder.
        for (QString* p : {&i.Primo, &i.Secondo})
            if (!p->isEmpty() && !p->endsWith(u'/'))
                *p += u'/';
        valido = PercorsoValido(i.Primo, true) && PercorsoValido(i.Secondo, true);
    } else
        valido = PercorsoValido(i.Primo, false) && (modello != 9 || PercorsoValido(i.Secondo, false));
    if (!valido) {
        avvisi.Avvisa(QStringLiteral("Il file di configurazione ") + nome +
                      QStringLiteral(" deve indicare percorsi completi, né cartelle al posto di file né collegamenti simbolici"));
        return std::nullopt;
    }
    return i;
}

QString TestoEla(ListaVendita& lista, const Contante& cassa)
{
    QString t = QStringLiteral("1020 ; 1") + CrLf;
    for (RigaVendita& r : lista.Righe) {
        if (r.NoScontrino)
            continue;
        // Only the lower limit is enforced here, while the texts of models 9 and 10 also turn
        // departments above 9 into 1.
        if (r.Reparto < 1)
            r.Reparto = 1;
        r.Descrizione = r.Descrizione.left(12);
        QString descrizione = SenzaControlli(r.Descrizione);
        // The semicolon separates the fields of a line, so one inside a description would shift
        // the fields after it.
        descrizione.replace(u';', u' ');
        t += QStringLiteral("1021 ; 1 ; 1 ; ") + QString::number(r.Reparto) + QStringLiteral(" ; ; ; ") + descrizione +
             QStringLiteral(" ; ") + FormaRegionale(Numero(r.Prezzo)) + QStringLiteral(" ; ") + FormaRegionale(r.Quantita) + CrLf;
    }
    if (!cassa.Sconto.Zero())
        t += QStringLiteral("1028") + CrLf + QStringLiteral("1025 ; 2 ; 1 ; Sconto ; ") + FormaRegionale(Numero(cassa.Sconto)) + CrLf;
    t += QStringLiteral("1030 ; 1 ; 1 ; CONTANTE ; ") + FormaRegionale(Numero(cassa.Contanti)) + CrLf;
    return t;
}

QString TestoDitron(Contesto& c, ListaVendita& lista)
{
    QString t = QStringLiteral("CLEAR        ;preme il tasto C") + CrLf +
                QStringLiteral("CHIAVE REG   ;conferma che la cassa si trovi in assetto REGistrazione") + CrLf + CrLf;
    for (RigaVendita& r : lista.Righe) {
        if (r.NoScontrino)
            continue;
        if (r.Reparto < 1 || r.Reparto > 9)
            r.Reparto = 1;
        // The text stands between single quotes, so a quote inside it is doubled; doubling comes
        // after the cut to 15 characters, which therefore cannot split a pair.
        r.Descrizione = SenzaControlli(r.Descrizione.left(15)).replace(u'\'', QStringLiteral("''"));
        QString prezzo = FormaSemplice(Numero(r.Prezzo));
        // A price below one may come without its leading zero: ".5" is sent as "0.5".
        if (prezzo.startsWith(u'.'))
            prezzo.prepend(u'0');
        t += QStringLiteral("VEND REP=") + QString::number(r.Reparto) + QStringLiteral(",QTY=") + FormaRegionale(r.Quantita) +
             QStringLiteral(",PREZZO=") + prezzo + QStringLiteral(",DES='") + r.Descrizione + QStringLiteral("'") + CrLf;
    }
    if (c.Opzioni.RegistratoreDiCassa.ChiudereScontrino)
        t += CrLf + QStringLiteral("CHIUS T=1  ;Chiusura in contanti") + CrLf;
    return t;
}

QString TestoDataprocess(Contesto& c, ListaVendita& lista)
{
    // Character 127 separates the fields, so adjacent separators stand for empty fields, as the
    // two after the department.
    const QChar s(127);
    QString t;
    for (RigaVendita& r : lista.Righe) {
        if (r.NoScontrino)
            continue;
        if (r.Reparto < 1 || r.Reparto > 9)
            r.Reparto = 1;
        r.Descrizione = r.Descrizione.left(16);
        t += QStringLiteral("1") + s + SenzaControlli(r.Descrizione) + s + FormaRegionale(r.Quantita) + QStringLiteral("000") + s +
             Centesimi(Numero(r.Prezzo)) + s + QString::number(r.Reparto) + s + s + s + QStringLiteral("1") + s +
             QStringLiteral("1") + s + CrLf;
    }
    if (c.Opzioni.RegistratoreDiCassa.ChiudereScontrino)
        t += QStringLiteral("2") + s + QStringLiteral("1") + s + QStringLiteral("0") + QString(7, s) + CrLf;
    return t;
}

// The order matters: the checks that need no one come first, then the cash request, then the
// settings, and files are touched last.
EsitoScontrino Scrivi(Contesto& c, int modello, ListaVendita& lista, const RichiestaContante& contante, const Pausa& pausa,
                      Esiti& avvisi)
{
    if (!c.Opzioni.RegistratoreDiCassa.StampareScontrino || lista.Vuota() || !ModelloDriver(modello))
        return EsitoScontrino::NonInviato;
    const Totali totali = Somme(lista);
    // Stops before asking for cash when the rows meant for the receipt add up to zero, for
    // instance when each row is flagged NoScontrino.
    if (totali.scontrinato.Zero())
        return EsitoScontrino::NonInviato;
    Contante cassa;
    if (modello == 8) {
        cassa = contante(totali.vendita);
        // Zero cash means no receipt is wanted, and nothing has been written yet.
        if (cassa.Contanti.Zero())
            return EsitoScontrino::NonInviato;
    }
    const std::optional<Impostazioni> imp = LeggiImpostazioni(c, modello, avvisi);
    if (!imp)
        return EsitoScontrino::Interrotto;
    EsitoScontrino esito = EsitoScontrino::Emesso;
    switch (modello) {
    case 8: esito = ScambioEla(c, *imp, TestoEla(lista, cassa), pausa, avvisi); break;
    case 9:
    case 10: {
        const QString testo = modello == 9 ? TestoDitron(c, lista) : TestoDataprocess(c, lista);
        // Both deletions come before the write, so whatever an earlier receipt left under these
        // names is gone when the new command appears.
        if (modello == 9)
            Elimina(imp->Secondo);
        Elimina(imp->Primo);
        if (!ScriviFile(imp->Primo, testo)) {
            avvisi.Avvisa(QStringLiteral("Impossibile scrivere il file ") + imp->Primo + Riferimento(FileImpostazioni(modello)));
            return EsitoScontrino::NonInviato;
        }
        break;
    }
    default: break;
    }
    // The three totals are reported only for an issued receipt that left some amount out.
    if (esito == EsitoScontrino::Emesso && !totali.nonScontrinato.Zero())
        avvisi.Avvisa(TestoTotali(totali));
    return esito;
}

}  // namespace RegistratoriDriver
