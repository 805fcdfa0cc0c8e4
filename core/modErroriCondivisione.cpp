/*
 * Runs a database write as one transaction and turns its errors into a retry, a give-up or the end
 * of the program. Statements go through Scrittura::Passo, which asks AttendiBlocco whether to wait
 * and run the same statement again. What still fails reaches EseguiScrittura, which rolls back,
 * has the error classified with the user's answer, and then either starts the whole operation
 * afresh or returns false. EseguiSenzaDomande runs the same unit without messages and lets the
 * error out to its caller. The pause function is shared by every Scrittura and can be replaced
 * through ImpostaPausa.
 */
#include "core/modErroriCondivisione.h"

#include <QThread>
#include <optional>

#include "core/modMessaggi.h"
#include "platform/Messaggi.h"
#include "platform/Recordset.h"

namespace modErroriCondivisione {

namespace {

const QString CRLF = QStringLiteral("\r\n");

void PausaReale(int millisecondi) { QThread::msleep(static_cast<unsigned long>(millisecondi)); }

FunzionePausa pausa = PausaReale;

// Puts the shown rows back as they were before a rolled-back attempt.
class CopiaRighe {
public:
    explicit CopiaRighe(db::Recordset* rs) : m_rs(rs)
    {
        // With no recordset given the copy stays empty and Ripristina does nothing, so callers
        // need no check of their own.
        if (m_rs)
            m_copia = *m_rs;
    }
    void Ripristina()
    {
        if (m_rs)
            *m_rs = m_copia;
    }

private:
    db::Recordset* m_rs;
    db::Recordset m_copia;
};

}  // namespace

// ErrSalvataggioBloccato is left out on purpose of the switch in ClassificaErroreCondivisione: it
// is never waited out here, yet the user is still offered Retry for it.
bool ErroreBloccoRiprovabile(int numero) { return numero == db::ErrBloccato || numero == db::ErrTabellaBloccata; }

namespace {

QString TestoProblemaCondivisione(const QString& specifica, const QString& descrizione)
{
    return QStringLiteral("Si è verificato un problema di condivisione dei dati.") + CRLF
           + QStringLiteral("La descrizione dell'errore è la seguente:") + CRLF + CRLF + specifica + CRLF + CRLF
           + QStringLiteral("Una descrizione dell'errore fornita dal motore di accesso ai dati è la seguente:") + CRLF + CRLF
           + descrizione + CRLF + CRLF;
}

const QString TestoRiprovaAnnulla = QStringLiteral(
    "E' possibile premere il pulsante Riprova per ritentare l'operazione o il pulsante Annulla per rinunciare a terminare "
    "l'operazione.");

}  // namespace

int ClassificaErroreLettura(int numero, const QString& descrizione)
{
    // Only the two lock errors get the wording for reads; a full disk, for instance, falls through
    // to the general classification.
    if (numero != db::ErrBloccato && numero != db::ErrTabellaBloccata)
        return ClassificaErroreCondivisione(numero, descrizione);
    const QString specifica = QStringLiteral("Impossibile leggere i dati: l'archivio è attualmente bloccato da un altro "
                                             "utente. E' possibile riprovare per vedere se il blocco è terminato.");
    return MessaggioRiprovaCondivisione(TestoProblemaCondivisione(specifica, descrizione) + TestoRiprovaAnnulla) ? Riprova
                                                                                                                  : Abbandonato;
}

int ClassificaErroreCondivisione(int numero, const QString& descrizione)
{
    if (numero == db::ErrDiscoPieno) {
        // The unit was rolled back whole: once space is freed it can simply run again.
        return MessaggioRiprovaCondivisione(TestoDiscoPieno()) ? Riprova : Abbandonato;
    }
    if (numero == db::ErrSolaLettura) {
        // The folder or the file lost its write permission while the firm was open: the same
        // words the opening uses, naming the file; the unit was rolled back whole, so it can run
        // again once the permission is given back.
        return MessaggioRiprovaCondivisione(descrizione) ? Riprova : Abbandonato;
    }
    QString specifica;
    int esito;
    // Here esito only says which box to show: Riprova means that a retry may be offered, and the
    // user's answer decides the result. An unlisted number returns before any message, so the
    // caller can handle it in its own way.
    switch (numero) {
    case db::ErrRecordEliminato:
        specifica = QStringLiteral("Impossibile registrare i dati: questa riga è stata eliminata da un altro utente");
        esito = Abbandonato;
        break;
    case db::ErrSalvataggioBloccato:
    case db::ErrBloccato:
    case db::ErrTabellaBloccata:
        specifica = QStringLiteral("Impossibile registrare i dati: l'archivio è attualmente bloccato da un altro utente. "
                                   "E' possibile riprovare per vedere se il blocco è terminato.");
        esito = Riprova;
        break;
    case db::ErrRecordModificato:
        specifica = QStringLiteral("Impossibile registrare i dati: questi dati sono già stati modificati da un altro utente");
        esito = Abbandonato;
        break;
    default:
        return NonGestito;
    }

    const QString testo = TestoProblemaCondivisione(specifica, descrizione);
    if (esito == Abbandonato) {
        modMessaggi::Notifica(testo + QStringLiteral("A causa di questo errore sarà impossibile registrare le modifiche apportate."));
        return Abbandonato;
    }
    return MessaggioRiprovaCondivisione(testo + TestoRiprovaAnnulla) ? Riprova : Abbandonato;
}

QString TestoDiscoPieno() { return QStringLiteral("Spazio su disco esaurito: liberare spazio e riprovare"); }

bool MessaggioRiprovaCondivisione(const QString& testo)
{
    return Messaggi::GestoreCorrente()->Mostra(Messaggi::Tipo::RiprovaAnnulla, testo);
}

QString TestoErroreCondivisioneFatale(int numero, const QString& descrizione)
{
    // The number keeps a blank where a minus sign would stand.
    const QString n = numero >= 0 ? QLatin1Char(' ') + QString::number(numero) : QString::number(numero);
    // A positive number ends up after two blanks, as in "Errore numero  3197", a negative one
    // after a single blank, as in "Errore numero -5".
    return QStringLiteral("Si è verificato un errore imprevisto di condivisione dei dati.") + CRLF
           + QStringLiteral("La descrizione dell'errore è la seguente:") + CRLF + CRLF + QStringLiteral("Errore numero ") + n
           + QStringLiteral(" - ") + descrizione + CRLF + CRLF
           + QStringLiteral("A causa di questo errore il programma verrà terminato.");
}

void ErroreCondivisioneFatale(int numero, const QString& descrizione)
{
    modMessaggi::Messaggio(TestoErroreCondivisioneFatale(numero, descrizione));
    modMessaggi::TerminaProgramma(1);
}

FunzionePausa ImpostaPausa(FunzionePausa nuova)
{
    FunzionePausa prima = std::move(pausa);
    // An empty function is never stored, because AttendiBlocco calls pausa without testing it.
    pausa = nuova ? std::move(nuova) : FunzionePausa(PausaReale);
    return prima;
}

bool Scrittura::AttendiBlocco(const db::ErroreDb& e)
{
    // The count belongs to the whole Scrittura, not to one statement, and errors of other kinds
    // use it up too. With RiproveAutomatiche at 2, the first two lock errors wait 1000 ms each and
    // the third is thrown, even if it comes from a different statement.
    ++m_errori;
    if (m_errori > RiproveAutomatiche || !ErroreBloccoRiprovabile(e.numero()))
        return false;
    pausa(PausaRiprova);
    return true;
}

bool EseguiScrittura(db::Connessione& c, const Operazione& operazione, const GestoreErrori& gestisci, db::Recordset* rs)
{
    // The shell owns the unit: run inside another, its rollback and its questions would act
    // on work it does not own.
    if (c.InTransazione())
        Messaggi::ErroreInterno(QStringLiteral("EseguiScrittura chiamata dentro una transazione già aperta"));
    for (;;) {
        // Copy and Scrittura are made anew on each round, so a retry starts with the rows as
        // restored, a full allowance of waits and no pending Rinuncia.
        CopiaRighe copia(rs);
        Scrittura s(c);
        try {
            // Declared outside the inner try so that its catch block can still reach the
            // transaction and end it before the error travels on to the classification.
            std::optional<db::Transazione> t;
            try {
                s.Passo([&] { t.emplace(c); });
                operazione(s);
                if (s.Rinunciato()) {
                    t.reset();
                    copia.Ripristina();
                    return false;
                }
                // A lock met while committing repeats the commit alone; the operation's statements
                // are not run again.
                s.Passo([&] { t->Conferma(); });
                return true;
            } catch (...) {
                // The rollback always comes before any message.
                t.reset();
                copia.Ripristina();
                // Only db::ErroreDb is caught below; any other exception leaves the function, with
                // the rollback and the restored rows already done.
                throw;
            }
        } catch (const db::ErroreDb& e) {
            const int esito = ClassificaErroreCondivisione(e.numero(), e.descrizione());
            if (esito == Riprova)
                continue;
            if (esito == Abbandonato)
                return false;
            // Without a handler the result is NonGestito, which leads to the fatal message below.
            const int proprio = gestisci ? gestisci(e) : NonGestito;
            if (proprio == Riprova)
                continue;
            if (proprio == Abbandonato)
                return false;
            // This call does not return, so the loop is never resumed after an unhandled error.
            ErroreCondivisioneFatale(e.numero(), e.descrizione());
        }
    }
}

bool EseguiSenzaDomande(db::Connessione& c, const Operazione& operazione)
{
    Scrittura s(c);
    std::optional<db::Transazione> t;
    s.Passo([&] { t.emplace(c); });
    // An error thrown here or at the commit leaves through t's destructor, which ends the
    // unconfirmed transaction.
    operazione(s);
    if (s.Rinunciato())
        return false;  // t rolls back
    s.Passo([&] { t->Conferma(); });
    return true;
}

}  // namespace modErroriCondivisione
