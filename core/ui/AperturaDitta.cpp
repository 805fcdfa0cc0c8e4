#include "core/ui/AperturaDitta.h"

#include <QDialog>
#include <QString>

#include "core/Contesto.h"
#include "core/ControlloAccessiRicordato.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/RegistroFinestre.h"

namespace AperturaDitta {

namespace {

// The login window: its result, or -1 when it is missing (told here). Without the firm's users
// (they could not be read from its file) it lists nobody: the users of an earlier reading are
// not the file's, and only the master password lets in.
int Login(QWidget* genitore, bool utentiLetti)
{
    // Set aside only while the window is open: they stay what the last reading left.
    struct DaParte {
        QList<UtenteProgramma>& utenti;
        bool attivo;
        QList<UtenteProgramma> tenuti;
        DaParte(QList<UtenteProgramma>& u, bool a) : utenti(u), attivo(a)
        {
            if (attivo)
                tenuti.swap(utenti);
        }
        ~DaParte()
        {
            if (attivo)
                tenuti.swap(utenti);
        }
    };
    int esito = -1;
    {
        DaParte daParte(Contesto::Corrente().Utenti, !utentiLetti);
        esito = RegistroFinestre::Apri(QStringLiteral("frmChiediUtente"), genitore);
    }
    if (esito < 0)
        modMessaggi::Messaggio(QString::fromUtf8(TestoLoginMancante));
    return esito;
}

// The login the firm's row asks when nobody is in; cancelled (or missing), the firm is closed.
bool Accesso(QWidget* genitore, bool utentiLetti)
{
    Contesto& c = Contesto::Corrente();
    if (!modUtenti::AccessoDaChiedere(c))
        return true;
    // Nobody may work on a firm whose access control is on without logging in first.
    if (Login(genitore, utentiLetti) == QDialog::Accepted && !modUtenti::AccessoDaChiedere(c))
        return true;
    modDatabase::ChiudiDatabase();
    return false;
}

}  // namespace

bool Apri(QWidget* genitore)
{
    if (modDatabase::DatabaseDitta())
        return true;
    Contesto& c = Contesto::Corrente();
    bool utentiLetti = true;  // by an earlier opening of this connection, or now
    {
        Clessidra clessidra(genitore);
        if (!modDatabase::ApriDatabase(false))
            return false;
        if (!c.OpzioniDellaDitta) {
            // Whatever was read before (at start-up without the file, or from a file another one
            // has replaced since) gives way to the firm's own settings: its access control, its
            // users, its values; and the login to what they say.
            modOpzioni::LetturaArchivio lettura;
            QStringList avvisi;
            for (const QString& utente : modOpzioni::LeggiOpzioniArchivio(c, &lettura))
                avvisi << modUtenti::TestoUtenteAlterato(utente);
            // Another user's lock met after the checks kept the row or the users from this
            // reading: refused as the checks refuse a busy firm, nothing open.
            if (!lettura.occupata.isEmpty()) {
                modDatabase::ChiudiDatabase();
                modMessaggi::Messaggio(lettura.occupata);
                return false;
            }
            avvisi += modOpzioni::LeggiOpzioni(c, false);
            c.OpzioniDellaDitta = true;
            modUtenti::RiconosciUtenteCorrente(c, lettura.utenti);
            utentiLetti = lettura.utenti;
            avvisi::Mostra(avvisi);
        }
    }
    return Accesso(genitore, utentiLetti);
}

bool ApriAllAvvio(QWidget* principale, bool& aperta)
{
    Contesto& c = Contesto::Corrente();
    // The opening's checks run before the login, whatever the firm's settings, and before its
    // settings are read: a busy firm is waited for, and asked about, once.
    modDatabase::ChiudiDatabase();
    modOpzioni::LetturaArchivio lettura;
    {
        Clessidra clessidra(principale);
        bool altroUtente = false;
        aperta = modDatabase::ApriDatabase(false, altroUtente);
        // The firm's row decides whenever it can be read (a damaged file's often can, and its
        // users with it); a file another user holds would only be waited for again.
        QStringList avvisi;
        if (aperta || !altroUtente)
            for (const QString& utente : modOpzioni::LeggiOpzioniArchivio(c, &lettura))
                avvisi << modUtenti::TestoUtenteAlterato(utente);
        // Another user's lock met after the checks: busy, as if the checks had met it.
        QString occupata;
        if (aperta && !lettura.occupata.isEmpty()) {
            modDatabase::ChiudiDatabase();
            aperta = false;
            occupata = lettura.occupata;
        }
        avvisi += modOpzioni::LeggiOpzioni(c, false);
        c.OpzioniDellaDitta = aperta;
        // Meanwhile, a firm whose row cannot be read has access control on unless the row last
        // said "off" to this user.
        if (!aperta && !lettura.riga)
            modOpzioni::ControlloAccessiDittaNonAperta(c);
        if (!occupata.isEmpty())
            modMessaggi::Messaggio(occupata);
        avvisi::Mostra(avvisi);
        // A firm that did not open asks no login now: nobody is in, and every command that opens
        // it asks the login its row wants (the maintenance and the restore of a file that cannot
        // be read, the master password).
        if (!aperta)
            return true;
    }
    // Nobody is in yet.
    if (!c.Opzioni.ControlloAccessi)
        return true;
    return Login(principale, lettura.utenti) == QDialog::Accepted;
}

bool AccessoSenzaControlli(QWidget* genitore)
{
    Contesto& c = Contesto::Corrente();
    // A row that does not read counts as access control on.
    bool utentiLetti = true;
    if (!c.OpzioniDellaDitta) {
        modOpzioni::LetturaArchivio lettura;
        modOpzioni::LeggiOpzioniArchivio(c, &lettura);
        modUtenti::RiconosciUtenteCorrente(c, lettura.utenti);
        utentiLetti = lettura.utenti;
    }
    return Accesso(genitore, utentiLetti);
}

bool AccessoPrimaDelRipristino(QWidget* genitore)
{
    Contesto& c = Contesto::Corrente();
    bool utentiLetti = true;
    if (!modDatabase::DatabaseDitta()) {
        modOpzioni::LetturaArchivio lettura;
        modOpzioni::LeggiOpzioniArchivio(c, &lettura);
        utentiLetti = lettura.utenti;
        // A firm another user holds is busy, not damaged: its row decides once it can be read.
        if (!lettura.occupata.isEmpty()) {
            modMessaggi::Messaggio(lettura.occupata);
            return false;
        }
        // What this user last remembered of the firm matters only when its row cannot be read:
        // a stale "off" must not let anybody replace a firm that asks its login.
        if (!lettura.riga)
            modOpzioni::ControlloAccessiDittaNonAperta(c);
        modUtenti::RiconosciUtenteCorrente(c, lettura.utenti);
    }
    return Accesso(genitore, utentiLetti);
}

}  // namespace AperturaDitta
