// Program users: rights checks, the stored rights string and its checksum, password hashes,
// loading and saving the users, the login check.
#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "core/modOpzioni.h"
#include "core/modUtenti.h"
#include "platform/Database.h"
#include "platform/Registro.h"

using namespace modUtenti;

namespace {

// The refusal text as verificaPermesso expects it, character for character, blank line and \r\n
// included. A change to the wording in the program has to be repeated here.
const QString Rifiuto = QStringLiteral("L'utente corrente non ha il permesso di eseguire l'operazione richiesta.\r\n\r\n"
                                       "Per eseguire l'operazione è necessario accedere al programma con un altro nome utente.");

// A user with access to area 3 only, adding refused, modify and delete granted.
PermessiUtente PermessiMagazziniere()
{
    // Areas are numbered from 1, so the loop leaves element 0 of Moduli alone. Every area is
    // closed first and area 3 opened afterwards; the other order would close it again.
    PermessiUtente p;
    for (int area = 1; area <= NumeroAree; ++area)
        p.Moduli[area].NonAccede = true;
    // The first flag is a refusal and the other three are grants, in the order add, modify,
    // delete. {false, false, true, true} thus reads: may enter, may not add, may modify, may
    // delete.
    p.Moduli[3] = PermessiModulo{false, false, true, true};
    return p;
}

// Builds a user in memory as the program would hold it, with the password already hashed. Leaving
// out `p` gives the default rights, which are those of a new user.
UtenteProgramma Utente(const QString& nome, const QString& password, const PermessiUtente& p = {})
{
    UtenteProgramma u;
    u.Utente = nome;
    // No password is kept as an empty string, not as the hash of an empty string: PasswordCorretta
    // matches an empty stored value with an empty password.
    u.Password = password.isEmpty() ? QString() : CalcolaHashPassword(password);
    u.Permessi = p;
    return u;
}

// Saves the whole list through EseguiScrittura, which supplies the Scrittura that SalvaUtenti
// needs. A QVERIFY that fails in here marks the test as failed but returns from this helper alone,
// so the calling test goes on.
void Salva(db::Connessione& c, const QList<UtenteProgramma>& elenco)
{
    QVERIFY(modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) { SalvaUtenti(s, elenco); }));
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists, with init before and cleanup after every run. The tests share the program's
// globals OpzioniProgramma, UtenteCorrente and ElencoUtenti, so init has to put these back;
// otherwise the outcome of a row would depend on the one before it.
class TestUtenti : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { amb.reset(); }
    void verificaPermesso_data();
    void verificaPermesso();
    void areaFuoriIntervallo();
    void qualifiche_data();
    void qualifiche();
    void abilitazioniAndataRitorno();
    void abilitazioniNonValide_data();
    void abilitazioniNonValide();
    void checksumDipendeDaOgniCarattere();
    void password();
    void caricaSalva();
    void rigaAlterata_data();
    void rigaAlterata();
    void salvataggioTuttoONiente();
    void accesso_data();
    void accesso();
    void utenteDopoUnaNuovaLettura_data();
    void utenteDopoUnaNuovaLettura();
    void rallentamentoDopoFallimenti();
    void fallimentiDopoRiavvio();
    void modificaUtente_data();
    void modificaUtente();
    void modificaMantienePassword();

private:
    // Lives for one run of one test: made by init, destroyed by cleanup.
    std::unique_ptr<AmbienteTest> amb;
};

void TestUtenti::init()
{
    amb = std::make_unique<AmbienteTest>();
    // Almost every test hashes passwords, so the lower cost keeps the run short. It is set before
    // the hash below is made, because a hash takes the cost in force at that moment.
    ImpostaCostoHash(CostoHash::Minimo);
    // The shipped master password, hashed at the lower cost.
    Registro::Scrivi(QLatin1String(SezionePasswordPrincipale), QLatin1String(ChiavePasswordPrincipale),
                     CalcolaHashPassword(QStringLiteral("QIL%DONU")));
    // These globals outlive a test function. A ControlloAccessi left on, or a user left logged in,
    // would change what the next test is granted.
    OpzioniProgramma = OpzioniProgrammaT();
    UtenteCorrente = UtenteProgramma{};
    ElencoUtenti.clear();
}

void TestUtenti::verificaPermesso_data()
{
    QTest::addColumn<bool>("controllo");
    QTest::addColumn<bool>("amministratore");
    QTest::addColumn<int>("area");
    // 1 enters the area, 2 adds, 3 modifies, 4 deletes.
    QTest::addColumn<int>("azione");
    QTest::addColumn<bool>("concesso");
    // With the access control off the rights are not consulted: even deleting in area 7 is
    // granted, though nobody is logged in.
    QTest::newRow("controllo spento, nessun utente") << false << false << 7 << 4 << true;
    // The storeman's rights close area 7, yet the administrator flag set on top of them grants the
    // deletion.
    QTest::newRow("amministratore") << true << true << 7 << 4 << true;
    QTest::newRow("area senza accesso") << true << false << 7 << 1 << false;
    QTest::newRow("area 3 accesso") << true << false << 3 << 1 << true;
    QTest::newRow("area 3 aggiunta") << true << false << 3 << 2 << false;
    QTest::newRow("area 3 modifica") << true << false << 3 << 3 << true;
    QTest::newRow("area 3 eliminazione") << true << false << 3 << 4 << true;
    // A closed area refuses the other actions too, not just entering.
    QTest::newRow("area senza accesso, modifica") << true << false << 8 << 3 << false;
}

void TestUtenti::verificaPermesso()
{
    QFETCH(bool, controllo);
    QFETCH(bool, amministratore);
    QFETCH(int, area);
    QFETCH(int, azione);
    QFETCH(bool, concesso);
    OpzioniProgramma.ControlloAccessi = controllo;
    // With the control off the current user stays the blank one left by init, which is the case
    // the first row describes.
    if (controllo) {
        UtenteCorrente = Utente(QStringLiteral("MARIO"), QString(), PermessiMagazziniere());
        UtenteCorrente.Permessi.Amministratore = amministratore;
    }
    Esiti avvisi;
    QCOMPARE(VerificaPermesso(Contesto::Corrente(), area, azione, avvisi), concesso);
    // A refusal leaves exactly one message in `avvisi` and a granted action leaves none, so a
    // caller can show the list without looking at the result first.
    QCOMPARE(avvisi.Messaggi(), concesso ? QStringList() : QStringList{Rifiuto});
    // The check reports through `avvisi` and opens no message of its own.
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestUtenti::areaFuoriIntervallo()
{
    OpzioniProgramma.ControlloAccessi = true;
    Esiti avvisi;
    // Area 14 is the last one, so 15 is the first number out of range. That is a mistake in the
    // calling code, not a missing right: it ends in an internal error and not in a refusal the
    // user could act on.
    QVERIFY_TERMINA(VerificaPermesso(Contesto::Corrente(), 15, 1, avvisi));
    QCOMPARE(amb->messaggi.Ultimo(), QStringLiteral("Errore interno: Errore selezione modulo"));
}

void TestUtenti::qualifiche_data()
{
    QTest::addColumn<bool>("amministratore");
    QTest::addColumn<bool>("tabelle");
    QTest::addColumn<bool>("copie");
    QTest::addColumn<bool>("attesoAmministratore");
    QTest::addColumn<bool>("attesoTabelle");
    QTest::addColumn<bool>("attesoCopie");
    // An administrator does not pass the other two by being administrator.
    QTest::newRow("amministratore") << true << false << false << true << false << false;
    QTest::newRow("tabelle") << false << true << false << false << true << false;
    QTest::newRow("copie") << false << false << true << false << false << true;
}

void TestUtenti::qualifiche()
{
    QFETCH(bool, amministratore);
    QFETCH(bool, tabelle);
    QFETCH(bool, copie);
    QFETCH(bool, attesoAmministratore);
    QFETCH(bool, attesoTabelle);
    QFETCH(bool, attesoCopie);
    OpzioniProgramma.ControlloAccessi = true;
    UtenteCorrente.Permessi.Amministratore = amministratore;
    UtenteCorrente.Permessi.Tabelle = tabelle;
    UtenteCorrente.Permessi.Copie = copie;
    // One collector is passed to all three checks, so the refusals add up in it.
    Esiti avvisi;
    QCOMPARE(VerificaAmministratore(Contesto::Corrente(), avvisi), attesoAmministratore);
    QCOMPARE(VerificaAccessoTabelle(Contesto::Corrente(), avvisi), attesoTabelle);
    QCOMPARE(VerificaEsecuzioneCopie(Contesto::Corrente(), avvisi), attesoCopie);
    // Each row passes one check out of three, so two refusals must have been collected, each as a
    // warning and none as an error.
    QCOMPARE(avvisi.Elenco().size(), 2);
    for (const Esito& e : avvisi.Elenco())
        QCOMPARE(e.tipo, Esito::Tipo::Avviso);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// Encodes rights, decodes them and expects the same rights back. The string holds the
// administrator flag, the tables flag, thirteen blocks of 10 characters for areas 1 to 13, the
// backup flag and a last block for area 14: 2 + 130 + 1 + 10 = 143 characters.
void TestUtenti::abilitazioniAndataRitorno()
{
    PermessiUtente p = PermessiMagazziniere();
    p.Tabelle = true;
    p.Copie = true;
    // Areas 14 and 1 get different mixtures of grants, so flags swapped within a block, or blocks
    // read from the wrong place, would show in the comparison.
    p.Moduli[14] = PermessiModulo{false, true, false, true};
    p.Moduli[1] = PermessiModulo{false, true, true, false};
    const QString s = CodificaAbilitazioni(p);
    QCOMPARE(s.size(), LunghezzaAbilitazioni);
    const QString hash = CalcolaHashPassword(QStringLiteral("SEGRETO"));
    PermessiUtente letti;
    // The checksum covers the rights string together with the password hash, so decoding needs the
    // same hash that was used to compute it.
    QVERIFY(DecodificaAbilitazioni(s, ChecksumRiga(s, hash), letti, hash));
    QCOMPARE(letti, p);
    QCOMPARE(CodificaPermessiModulo(p.Moduli[1]).size(), LunghezzaBlocco);

    // Written before the last area existed: full rights on it, the backup flag read as usual.
    const QString corta = s.left(133);
    // 133 characters end exactly at the backup flag: 2 + 13 blocks of 10 + 1. The block of area 14
    // is the part cut off.
    PermessiUtente vecchi;
    // The checksum is computed again on the short string; the one of the full string would not
    // match it.
    QVERIFY(DecodificaAbilitazioni(corta, ChecksumRiga(corta, hash), vecchi, hash));
    // `p` refuses modify on area 14, but that block was cut away, so the missing area is read with
    // the grants in full and not with what `p` holds.
    QCOMPARE(vecchi.Moduli[14], (PermessiModulo{false, true, true, true}));
    QVERIFY(vecchi.Copie);
    QCOMPARE(vecchi.Moduli[3], p.Moduli[3]);
}

void TestUtenti::abilitazioniNonValide_data()
{
    // 0 replaces nothing and leaves the length as the only thing wrong.
    QTest::addColumn<int>("posizione");  // 1-based, replaced by a letter of no pair
    QTest::addColumn<int>("lunghezza");
    QTest::newRow("amministratore") << 1 << 143;
    QTest::newRow("tabelle") << 2 << 143;
    QTest::newRow("area 1") << 3 << 143;
    // Area 13 starts at 3 + 12 * 10 = 123, and delete is the fourth flag of its block, hence 126.
    QTest::newRow("area 13, elimina") << 126 << 143;
    QTest::newRow("copie") << 133 << 143;
    // The last block takes positions 134 to 143, so this is its second flag, the one for adding.
    QTest::newRow("area 14") << 135 << 143;
    // One character short of the 133 that the oldest accepted form needs: the backup flag is
    // missing and the string is refused, not completed with a default.
    QTest::newRow("copie mancante") << 0 << 132;
}

void TestUtenti::abilitazioniNonValide()
{
    QFETCH(int, posizione);
    QFETCH(int, lunghezza);
    QString s = CodificaAbilitazioni(PermessiUtente{}).left(lunghezza);
    if (posizione > 0)
        s[posizione - 1] = QLatin1Char('1');
    PermessiUtente p;
    // The checksum is taken from the damaged string and therefore matches it. The refusal can then
    // come from the content alone, which is what this test is about.
    QVERIFY(!DecodificaAbilitazioni(s, ChecksumRiga(s, QString()), p, QString()));
    // The filler is not checked.
    QString riempita = CodificaAbilitazioni(PermessiUtente{});
    // Index 7 is position 8. The block of area 1 takes positions 3 to 12 with its four flags at 3
    // to 6, so this character lies in the unused rest of the block.
    riempita[7] = QLatin1Char('1');
    QVERIFY(DecodificaAbilitazioni(riempita, ChecksumRiga(riempita, QString()), p, QString()));
}

void TestUtenti::checksumDipendeDaOgniCarattere()
{
    const QString s = CodificaAbilitazioni(PermessiMagazziniere());
    const qint32 base = ChecksumStringa(s);
    // The same text must give the same value each time, as the checksum is stored and compared at
    // a later start.
    QCOMPARE(ChecksumStringa(s), base);
    // Moves one character at a time to the next code and expects another checksum, filler
    // included. So a change that the decoder would ignore is still noticed through the checksum.
    // On failure the index of the character is printed.
    for (int i = 0; i < s.size(); ++i) {
        QString cambiata = s;
        cambiata[i] = QChar(cambiata.at(i).unicode() + 1);
        QVERIFY2(ChecksumStringa(cambiata) != base, qPrintable(QString::number(i)));
    }
    QVERIFY(ChecksumStringa(QStringLiteral("A")) != ChecksumStringa(QStringLiteral("B")));
    QVERIFY(ChecksumStringa(QString()) != ChecksumStringa(QStringLiteral("A")));
}

void TestUtenti::password()
{
    // The cost is raised for one hash, to see the parameters of normal use in its prefix, and
    // lowered again straight after. That hash can still be verified later because it carries its
    // own parameters.
    ImpostaCostoHash(CostoHash::Interattivo);
    const QString h = CalcolaHashPassword(QStringLiteral("CHIAVE"));
    QVERIFY(h.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,")));
    ImpostaCostoHash(CostoHash::Minimo);
    QVERIFY(!h.contains(QStringLiteral("CHIAVE")));
    // Because of the salt, two hashes of one password cannot be compared as strings; a password
    // has to go through PasswordCorretta.
    QVERIFY(h != CalcolaHashPassword(QStringLiteral("CHIAVE")));  // salted
    QVERIFY(PasswordCorretta(h, QStringLiteral("CHIAVE")));
    QVERIFY(!PasswordCorretta(h, QStringLiteral("chiave")));
    QVERIFY(!PasswordCorretta(h, QString()));
    // An empty stored value means that the user has no password: the empty one is accepted and
    // anything else is refused.
    QVERIFY(PasswordCorretta(QString(), QString()));
    QVERIFY(!PasswordCorretta(QString(), QStringLiteral("X")));
    QVERIFY(!PasswordCorretta(QStringLiteral("CHIAVE"), QStringLiteral("CHIAVE")));  // a clear text is no hash

    // The master password: the shipped value until the setting holds another hash.
    Registro::Elimina(QLatin1String(SezionePasswordPrincipale), QLatin1String(ChiavePasswordPrincipale));
    QVERIFY(PasswordPrincipaleCorretta(QStringLiteral("QIL%DONU")));
    QVERIFY(!PasswordPrincipaleCorretta(QStringLiteral("qil%donu")));
    Registro::Scrivi(QLatin1String(SezionePasswordPrincipale), QLatin1String(ChiavePasswordPrincipale),
                     CalcolaHashPassword(QStringLiteral("ALTRA")));
    QVERIFY(PasswordPrincipaleCorretta(QStringLiteral("ALTRA")));
    // The new hash takes the place of the shipped password; the two are not valid side by side.
    QVERIFY(!PasswordPrincipaleCorretta(QStringLiteral("QIL%DONU")));
    Registro::Scrivi(QLatin1String(SezionePasswordPrincipale), QLatin1String(ChiavePasswordPrincipale), QString());
    // A setting that exists but is empty must not open the program to an empty password. This
    // differs from a user's row, where an empty stored value accepts one.
    QVERIFY(!PasswordPrincipaleCorretta(QString()));
}

void TestUtenti::caricaSalva()
{
    amb->EntraInDitta(QStringLiteral("Alfa"));
    db::Connessione c(QStringLiteral("Brevix.mdb"));
    PermessiUtente capo;
    capo.Amministratore = true;
    capo.Tabelle = true;
    // Given out of alphabetical order on purpose: loading returns ANNA, BRUNO, ZENO, and the
    // indexes used below rely on that. The three cover limited rights, an administrator, and a
    // user without password and with default rights.
    const QList<UtenteProgramma> elenco = {Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"), PermessiMagazziniere()),
                                           Utente(QStringLiteral("ANNA"), QStringLiteral("A1"), capo),
                                           Utente(QStringLiteral("BRUNO"), QString())};
    Salva(c, elenco);
    // Nothing of a password is stored in clear.
    const auto password = c.Righe(QStringLiteral("SELECT Password FROM Utenti WHERE Utente <> 'BRUNO'"));
    // BRUNO is left out of the query because he has no password and so no hash to look at.
    QCOMPARE(password.size(), 2);
    for (const QVariantList& r : password)
        QVERIFY(r.at(0).toString().startsWith(QLatin1String("$argon2id$")));

    QList<UtenteProgramma> letti;
    // CaricaUtenti returns the names of the rows found altered and fills the list through its
    // parameter. An empty result means that every row matched its checksum.
    QCOMPARE(CaricaUtenti(c, letti), QStringList());
    QCOMPARE(letti.size(), 3);
    QCOMPARE(letti.at(0).Utente, QStringLiteral("ANNA"));
    QCOMPARE(letti.at(0).Permessi, capo);
    QCOMPARE(letti.at(2).Utente, QStringLiteral("ZENO"));
    QCOMPARE(letti.at(2).Permessi, PermessiMagazziniere());
    QVERIFY(PasswordCorretta(letti.at(2).Password, QStringLiteral("Z1")));
    QVERIFY(PasswordCorretta(letti.at(1).Password, QString()));

    // Saving again replaces the list.
    Salva(c, {letti.at(1)});
    QCOMPARE(CaricaUtenti(c, letti), QStringList());
    // `letti` still held three users before this call, so a size of 1 also shows that loading
    // replaces the caller's list and does not append to it.
    QCOMPARE(letti.size(), 1);

    // An empty list is a valid save and empties the table.
    Salva(c, {});
    QCOMPARE(CaricaUtenti(c, letti), QStringList());
    QVERIFY(letti.isEmpty());
}

void TestUtenti::rigaAlterata_data()
{
    QTest::addColumn<QString>("modifica");
    // Rewrites the first character, the administrator flag, and leaves the rest of the string as
    // it was.
    QTest::newRow("abilitazioni") << QStringLiteral("UPDATE Utenti SET Abilitazioni = 'K' || substr(Abilitazioni, 2) WHERE Utente = 'ZENO'");
    // ANNA's hash is a genuine one and would accept her password. What gives the row away is that
    // its checksum was made with ZENO's hash.
    QTest::newRow("password") << QStringLiteral("UPDATE Utenti SET Password = (SELECT Password FROM Utenti WHERE Utente = 'ANNA') WHERE Utente = 'ZENO'");
    // Without the checksum this row would look like a user who has no password and would accept an
    // empty one.
    QTest::newRow("password tolta") << QStringLiteral("UPDATE Utenti SET Password = NULL WHERE Utente = 'ZENO'");
    QTest::newRow("checksum") << QStringLiteral("UPDATE Utenti SET Checksum = Checksum + 1 WHERE Utente = 'ZENO'");
}

// A row changed outside the program: reported, kept disabled, written back as it was, and it
// cannot log in.
void TestUtenti::rigaAlterata()
{
    QFETCH(QString, modifica);
    amb->EntraInDitta(QStringLiteral("Alfa"));
    db::Connessione c(QStringLiteral("Brevix.mdb"));
    Salva(c, {Utente(QStringLiteral("ANNA"), QStringLiteral("A1")), Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"), PermessiMagazziniere())});
    c.Esegui(modifica);
    // Read after the change, because it is the altered row that must come through the save below
    // untouched.
    const auto prima = c.Righe(QStringLiteral("SELECT * FROM Utenti WHERE Utente = 'ZENO'"));

    QList<UtenteProgramma> letti;
    // The altered row is named in the result but not dropped: both users are in the list.
    QCOMPARE(CaricaUtenti(c, letti), QStringList{QStringLiteral("ZENO")});
    QCOMPARE(letti.size(), 2);
    QVERIFY(!letti.at(0).Disabilitato);
    QVERIFY(letti.at(1).Disabilitato);
    // The stored row grants area 3, but the rights of an altered row are not taken over, so even
    // that area is closed.
    QVERIFY(letti.at(1).Permessi.Moduli[3].NonAccede);
    QCOMPARE(TestoUtenteAlterato(QStringLiteral("ZENO")),
             QStringLiteral("Le informazioni di accesso relative all'utente ZENO sono state alterate in modo non autorizzato. "
                            "Questo utente è stato disabilitato"));

    ControlloAccesso accesso([](int) {});
    UtenteProgramma corrente;
    // The three passwords match the ways the row was changed: ZENO's own, the one belonging to the
    // copied hash, and the empty one for the hash taken away. Each is tried on every row, and
    // `corrente` must stay blank throughout.
    for (const QString& p : {QStringLiteral("Z1"), QStringLiteral("A1"), QString()})
        QVERIFY(!accesso.Accedi(letti, 1, p, corrente).ok);
    QVERIFY(corrente.Utente.isEmpty());

    // Saving must not compute a new checksum for a disabled row. If it did, the altered content
    // would count as valid at the next load and the warning would be lost.
    Salva(c, letti);
    QCOMPARE(c.Righe(QStringLiteral("SELECT * FROM Utenti WHERE Utente = 'ZENO'")), prima);

    // Loaded through the options at start-up, with one message per row.
    QDir::setCurrent(amb->ProgrammaFile(QStringLiteral("AZ_Alfa")));
    const QStringList avvisi = modOpzioni::LeggiOpzioni(Contesto::Corrente());
    // The altered user also stays in the program's own list, beside ANNA.
    QCOMPARE(ElencoUtenti.size(), 2);
    QVERIFY(avvisi.contains(TestoUtenteAlterato(QStringLiteral("ZENO"))));
}

// A save that fails part-way leaves the stored list whole.
void TestUtenti::salvataggioTuttoONiente()
{
    amb->EntraInDitta(QStringLiteral("Alfa"));
    db::Connessione c(QStringLiteral("Brevix.mdb"));
    Salva(c, {Utente(QStringLiteral("ANNA"), QString()), Utente(QStringLiteral("BRUNO"), QString())});
    const auto prima = c.Righe(QStringLiteral("SELECT * FROM Utenti ORDER BY Utente"));

    // Names that differ only in case collide on the key at the second row.
    const QList<UtenteProgramma> doppi = {Utente(QStringLiteral("CARLO"), QString()), Utente(QStringLiteral("carlo"), QString())};
    // Starts at 0 so that the comparison below also proves that the error handler was called.
    int errore = 0;
    // The second function decides what follows a database error. Returning Abbandonato gives the
    // write up, and EseguiScrittura then answers false.
    const bool scritto = modErroriCondivisione::EseguiScrittura(
        c, [&](modErroriCondivisione::Scrittura& s) { SalvaUtenti(s, doppi); },
        [&](const db::ErroreDb& e) {
            errore = e.numero();
            return int(modErroriCondivisione::Abbandonato);
        });
    QVERIFY(!scritto);
    QCOMPARE(errore, 3022);
    // ANNA and BRUNO are both still there and CARLO is not, although his row came before the one
    // that failed: the whole replacement is undone, not just its last step.
    QCOMPARE(c.Righe(QStringLiteral("SELECT * FROM Utenti ORDER BY Utente")), prima);
}

void TestUtenti::accesso_data()
{
    QTest::addColumn<QString>("elenco");  // "due": ANNA and ZENO; "vuoto"; "disabilitati": both disabled
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("corrente");
    QTest::newRow("giusta") << QStringLiteral("due") << 1 << QStringLiteral("Z1") << true << QString() << QStringLiteral("ZENO");
    QTest::newRow("sbagliata") << QStringLiteral("due") << 1 << QStringLiteral("A1") << false << QStringLiteral("Password non corretta") << QString();
    QTest::newRow("minuscole") << QStringLiteral("due") << 1 << QStringLiteral("z1") << false << QStringLiteral("Password non corretta") << QString();
    QTest::newRow("vuota") << QStringLiteral("due") << 0 << QString() << true << QString() << QStringLiteral("ANNA");
    QTest::newRow("vuota rifiutata") << QStringLiteral("due") << 1 << QString() << false << QStringLiteral("Password non corretta") << QString();
    // With users to choose from and none chosen, the message asks for a choice and does not speak
    // of the password.
    QTest::newRow("nessun utente") << QStringLiteral("due") << -1 << QStringLiteral("Z1") << false << QStringLiteral("E' necessario selezionare un utente")
                                   << QString();
    // The master password works without a chosen user, so it has to be tried before the choice is
    // required.
    QTest::newRow("principale") << QStringLiteral("due") << -1 << QStringLiteral("QIL%DONU") << true << QString() << QString();
    // Even with ZENO selected, the master password does not log in as ZENO: the current user keeps
    // an empty name.
    QTest::newRow("principale su utente") << QStringLiteral("due") << 1 << QStringLiteral("QIL%DONU") << true << QString() << QString();
    // Nobody to choose (a damaged firm): a wrong password is told as such.
    QTest::newRow("elenco vuoto") << QStringLiteral("vuoto") << -1 << QStringLiteral("Z1") << false
                                  << QStringLiteral("Password non corretta") << QString();
    QTest::newRow("tutti disabilitati") << QStringLiteral("disabilitati") << -1 << QStringLiteral("Z1") << false
                                        << QStringLiteral("Password non corretta") << QString();
    // This is the way in when the list offers nobody at all.
    QTest::newRow("elenco vuoto, principale") << QStringLiteral("vuoto") << -1 << QStringLiteral("QIL%DONU") << true << QString()
                                              << QString();
}

void TestUtenti::accesso()
{
    QFETCH(QString, elenco);
    QFETCH(int, indice);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(QString, messaggio);
    QFETCH(QString, corrente);
    QList<UtenteProgramma> utenti;
    // "due" and "disabilitati" start from the same two users; "vuoto" leaves the list empty.
    if (elenco != u"vuoto")
        utenti = {Utente(QStringLiteral("ANNA"), QString()), Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"), PermessiMagazziniere())};
    if (elenco == u"disabilitati")
        for (UtenteProgramma& u : utenti)
            u.Disabilitato = true;
    // The pause function does nothing, so failed attempts do not slow the test down.
    ControlloAccesso accesso([](int) {});
    const EsitoAccesso esito = accesso.Accedi(utenti, indice, password, UtenteCorrente);
    QCOMPARE(esito.ok, ok);
    QCOMPARE(esito.messaggio, messaggio);
    // The current user is set only by a successful check.
    QCOMPARE(UtenteCorrente.Utente, corrente);
    // A successful login with no expected name marks the rows of the master password.
    if (ok && corrente.isEmpty()) {
        // The master password: administrator and nothing else.
        OpzioniProgramma.ControlloAccessi = true;
        Esiti avvisi;
        // The access control had to be switched on first; with it off this check would succeed for
        // anybody and prove nothing. The two qualifications below are refused because being
        // administrator does not include them.
        QVERIFY(VerificaPermesso(Contesto::Corrente(), 7, 4, avvisi));
        QVERIFY(VerificaAmministratore(Contesto::Corrente(), avvisi));
        QVERIFY(!VerificaAccessoTabelle(Contesto::Corrente(), avvisi));
        QVERIFY(!VerificaEsecuzioneCopie(Contesto::Corrente(), avvisi));
    } else if (!ok) {
        // A failed login must leave no rights behind, just as it leaves no name.
        QCOMPARE(UtenteCorrente.Permessi, PermessiUtente{});
    }
}

// The firm's users read again (another file may be at its path): ZENO, logged in as a
// storeman, against what is read now.
void TestUtenti::utenteDopoUnaNuovaLettura_data()
{
    QTest::addColumn<QString>("letti");  // ZENO's row now: "stesso", "amministratore", "password", "disabilitato", "assente", "illeggibili"
    QTest::addColumn<bool>("principale");  // logged in with the master password instead
    QTest::addColumn<bool>("resta");
    QTest::newRow("la stessa riga") << "stesso" << false << true;
    // Same name and same hash: it counts as the same user, who goes on working with the new
    // rights.
    QTest::newRow("la stessa password, altri diritti") << "amministratore" << false << true;
    // The name alone is not enough to stay logged in; the stored hash must be the same too.
    QTest::newRow("un'altra password") << "password" << false << false;
    QTest::newRow("riga disabilitata") << "disabilitato" << false << false;
    QTest::newRow("utente assente") << "assente" << false << false;
    QTest::newRow("utenti illeggibili") << "illeggibili" << false << false;
    // The master password belongs to no row, so what the firm's list contains does not end that
    // login.
    QTest::newRow("password principale, utente assente") << "assente" << true << true;
    QTest::newRow("password principale, utenti illeggibili") << "illeggibili" << true << true;
}

void TestUtenti::utenteDopoUnaNuovaLettura()
{
    QFETCH(QString, letti);
    QFETCH(bool, principale);
    QFETCH(bool, resta);
    const UtenteProgramma zeno = Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"), PermessiMagazziniere());
    UtenteProgramma amministratore;
    amministratore.Permessi.Amministratore = true;
    // A login with the master password is recognised by an empty name together with the
    // administrator flag.
    UtenteCorrente = principale ? amministratore : zeno;
    // A copy, so that it carries the very same hash. Hashing "Z1" again would give another salt
    // and with it another user.
    UtenteProgramma ora = zeno;
    if (letti == QLatin1String("amministratore"))
        ora.Permessi = amministratore.Permessi;
    else if (letti == QLatin1String("password"))
        ora.Password = CalcolaHashPassword(QStringLiteral("Z1"));  // the same word, another salt: another firm's row
    else if (letti == QLatin1String("disabilitato"))
        ora.Disabilitato = true;
    // ANNA is in the list in every row, so an absent ZENO is told apart from an empty list.
    ElencoUtenti = {Utente(QStringLiteral("ANNA"), QString())};
    if (letti != QLatin1String("assente"))
        ElencoUtenti << ora;
    // The second argument says whether the users could be read. In the "illeggibili" row ZENO is
    // still in the list with his hash unchanged, and he must be logged out all the same.
    RiconosciUtenteCorrente(Contesto::Corrente(), letti != QLatin1String("illeggibili"));
    OpzioniProgramma.ControlloAccessi = true;
    // Asked with the access control on: a user who stays is not asked to log in, one who was
    // dropped is.
    QCOMPARE(AccessoDaChiedere(Contesto::Corrente()), !resta);
    if (principale) {
        QVERIFY(UtenteCorrente.Utente.isEmpty());
        QCOMPARE(UtenteCorrente.Permessi, amministratore.Permessi);
    } else if (resta) {
        // With the rights of the row read now.
        QCOMPARE(UtenteCorrente.Utente, QStringLiteral("ZENO"));
        QCOMPARE(UtenteCorrente.Permessi, ora.Permessi);
    } else {
        // The dropped user is replaced by a blank one, so the storeman's rights do not linger
        // until the next login.
        QCOMPARE(UtenteCorrente.Permessi, PermessiUtente{});
    }
}

void TestUtenti::rallentamentoDopoFallimenti()
{
    QList<int> pause;
    // The pauses are recorded and not waited for.
    ControlloAccesso accesso([&](int ms) { pause << ms; });
    const QList<UtenteProgramma> elenco = {Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"))};
    UtenteProgramma corrente;
    for (int i = 0; i < 5; ++i)
        QVERIFY(!accesso.Accedi(elenco, 0, QStringLiteral("NO"), corrente).ok);
    QCOMPARE(accesso.Fallimenti(), 5);
    // Five failures give three pauses: the first two cost nothing, the third 1000 ms, and from
    // there the wait doubles.
    QCOMPARE(pause, (QList<int>{1000, 2000, 4000}));
    // The count and the pauses are left as they were by this attempt.
    QVERIFY(!accesso.Accedi(elenco, -1, QStringLiteral("NO"), corrente).ok);  // no user chosen: not a failed password
    QCOMPARE(pause.size(), 3);
    QVERIFY(accesso.Accedi(elenco, 0, QStringLiteral("Z1"), corrente).ok);
    QCOMPARE(accesso.Fallimenti(), 0);
    // Doubling from 1000 ms at the third failure would reach 1000 * 2^37 at the fortieth, far
    // beyond an int, so the wait stops at 30 seconds.
    QCOMPARE(ControlloAccesso::Ritardo(40), 30000);
}

void TestUtenti::fallimentiDopoRiavvio()
{
    // Failures are counted per user in the firm database: a new start of the program owes what
    // is left of the wait and counts on; saving the users keeps the count; a login clears it.
    amb->EntraInDitta(QStringLiteral("Alfa"));
    // Loaded once and used by all the logins below; ZENO is at index 1 because loading sorts by
    // name.
    QList<UtenteProgramma> elenco;
    {
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        Salva(c, {Utente(QStringLiteral("ANNA"), QStringLiteral("A1")), Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"))});
        QVERIFY(CaricaUtenti(c, elenco).isEmpty());
    }
    // A clock moved by hand, so that the waits can be checked to the millisecond without real time
    // passing.
    QDateTime ora(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    QList<int> pause;
    // Besides recording the pause it moves the clock on by that much. Otherwise a wait already
    // served would still count as owed at the next attempt.
    const auto pausa = [&](int ms) {
        pause << ms;
        ora = ora.addMSecs(ms);
    };
    const auto orologio = [&] { return ora; };
    UtenteProgramma corrente;
    {
        // Takes the pause, the store of the counts in the firm database and the clock. Leaving out
        // the last two, as the other tests do, needs no firm to be open.
        ControlloAccesso accesso(pausa, ControlloAccesso::ArchivioDitta(Contesto::Corrente()), orologio);
        for (int i = 0; i < 4; ++i)
            QVERIFY(!accesso.Accedi(elenco, 1, QStringLiteral("NO"), corrente).ok);
        QCOMPARE(accesso.Fallimenti(), 4);
        // The third and the fourth failure wait; the first two do not.
        QCOMPARE(pause, (QList<int>{1000, 2000}));
    }
    QVERIFY(!modDatabase::DatabaseDitta());  // opened for each count and closed again
    QDateTime ultimo;
    {
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        // The name is looked up without regard to case: "zeno" finds the count of ZENO.
        const FallimentiAccesso f = LeggiFallimenti(c, QStringLiteral("zeno"));
        QCOMPARE(f.numero, 4);
        // The time kept is that of the failure itself, before its pause. The clock has since moved
        // on by the 2000 ms of the fourth wait, which are taken off here.
        QCOMPARE(f.ultimo, ora.addMSecs(-2000));
        ultimo = f.ultimo;
        // Each user has a count of their own: ZENO's failures do not slow ANNA down.
        QCOMPARE(LeggiFallimenti(c, QStringLiteral("ANNA")).numero, 0);
        // Saving replaces the list of users, but it must not wipe the count, or any save would
        // cancel the wait.
        Salva(c, elenco);
        QCOMPARE(LeggiFallimenti(c, QStringLiteral("ZENO")).numero, 4);
    }

    // Started again half a second after the last failure: the rest of its wait comes first.
    ora = ultimo.addMSecs(500);
    pause.clear();
    {
        // A new object stands for the restarted program: it knows nothing of the earlier failures
        // except what the database holds.
        ControlloAccesso accesso(pausa, ControlloAccesso::ArchivioDitta(Contesto::Corrente()), orologio);
        QVERIFY(!accesso.Accedi(elenco, 1, QStringLiteral("NO"), corrente).ok);
        QCOMPARE(accesso.Fallimenti(), 5);
        // The fourth failure called for 2000 ms and 500 have passed, so 1500 are served before the
        // password is checked. The attempt then fails as the fifth and adds its own 4000.
        QCOMPARE(pause, (QList<int>{1500, 4000}));
        QVERIFY(accesso.Accedi(elenco, 1, QStringLiteral("Z1"), corrente).ok);
        QCOMPARE(pause.size(), 2);  // its own wait was served already
        QCOMPARE(corrente.Utente, QStringLiteral("ZENO"));
    }
    {
        db::Connessione c(QStringLiteral("Brevix.mdb"));
        // The login clears the stored count too, not just the one in memory.
        QCOMPARE(LeggiFallimenti(c, QStringLiteral("ZENO")).numero, 0);
    }
    // Another start: nothing is owed, the count starts again.
    pause.clear();
    ControlloAccesso accesso(pausa, ControlloAccesso::ArchivioDitta(Contesto::Corrente()), orologio);
    QVERIFY(!accesso.Accedi(elenco, 1, QStringLiteral("NO"), corrente).ok);
    QCOMPARE(accesso.Fallimenti(), 1);
    QVERIFY(pause.isEmpty());
}

void TestUtenti::modificaUtente_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("conferma");
    QTest::addColumn<bool>("disabilitato");
    QTest::addColumn<QString>("messaggio");
    // Blanks alone count as no name.
    QTest::newRow("nome mancante") << QStringLiteral("  ") << QString() << QString() << false << QStringLiteral("Nome utente mancante");
    QTest::newRow("conferma diversa") << QStringLiteral("NUOVO") << QStringLiteral("A") << QStringLiteral("B") << false
                                      << QStringLiteral("La password e la conferma password non diverse");
    // Names are compared without regard to case, in line with the key of the table, where such a
    // pair would collide at saving.
    QTest::newRow("nome di un altro") << QStringLiteral("anna") << QString() << QString() << false
                                      << QStringLiteral("Esiste già un utente con questo nome");
    // A disabled user may come from an altered row, so the old hash is not taken up again:
    // reactivating needs a new password.
    QTest::newRow("disabilitato senza password") << QStringLiteral("ZENO") << QString() << QString() << true
                                                 << QStringLiteral("Per riattivare questo utente è necessario indicare una nuova password");
    QTest::newRow("disabilitato riattivato") << QStringLiteral("ZENO") << QStringLiteral("N") << QStringLiteral("N") << true << QString();
    // Keeping one's own name is not a duplicate.
    QTest::newRow("stesso nome") << QStringLiteral("ZENO") << QString() << QString() << false << QString();
}

void TestUtenti::modificaUtente()
{
    QFETCH(QString, nome);
    QFETCH(QString, password);
    QFETCH(QString, conferma);
    QFETCH(bool, disabilitato);
    QFETCH(QString, messaggio);
    QList<UtenteProgramma> elenco = {Utente(QStringLiteral("ANNA"), QString()), Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"))};
    elenco[1].Disabilitato = disabilitato;
    // A copy, because ModificaUtente works directly on the element of the list.
    const UtenteProgramma prima = elenco.at(1);
    // The last argument is the place of this user in `elenco`, which lets the search for
    // duplicates pass over the user's own row.
    const EsitoModifica esito = ModificaUtente(elenco[1], nome, password, conferma, PermessiMagazziniere(), elenco, 1);
    QCOMPARE(esito.messaggio, messaggio);
    QCOMPARE(esito.ok, messaggio.isEmpty());
    // A refused change must leave the user as it was, so that the list can still be saved.
    if (!esito.ok) {
        QCOMPARE(elenco.at(1).Utente, prima.Utente);
        QCOMPARE(elenco.at(1).Password, prima.Password);
        return;
    }
    QCOMPARE(elenco.at(1).Utente, nome);
    QCOMPARE(elenco.at(1).Permessi, PermessiMagazziniere());
    // A successful change also enables the user again, which the row with the disabled user
    // depends on.
    QVERIFY(!elenco.at(1).Disabilitato);
    // With a blank password the old one, Z1, must still open the account.
    QVERIFY(PasswordCorretta(elenco.at(1).Password, password.isEmpty() ? QStringLiteral("Z1") : password));
}

// A blank password leaves the stored hash as it was; a new one replaces it.
void TestUtenti::modificaMantienePassword()
{
    UtenteProgramma u = Utente(QStringLiteral("ZENO"), QStringLiteral("Z1"));
    const QString hash = u.Password;
    // `{u}` is a list made for this call that holds a copy of the user, and 0 is the user's place
    // in it.
    QVERIFY(ModificaUtente(u, QStringLiteral("ZENO"), QString(), QString(), PermessiUtente{}, {u}, 0).ok);
    QCOMPARE(u.Password, hash);
    QVERIFY(ModificaUtente(u, QStringLiteral("ZENO"), QStringLiteral("NUOVA"), QStringLiteral("NUOVA"), PermessiUtente{}, {u}, 0).ok);
    QVERIFY(PasswordCorretta(u.Password, QStringLiteral("NUOVA")));
    QVERIFY(!PasswordCorretta(u.Password, QStringLiteral("Z1")));
    QCOMPARE(NuovoUtente().Permessi, PermessiUtente{});
    // A new user can enter the areas from the start: rights are taken away afterwards, not granted
    // one by one.
    QVERIFY(!NuovoUtente().Permessi.Moduli[10].NonAccede);
}

// The tests open no window, so the application object is made without the graphical part.
QTEST_GUILESS_MAIN(TestUtenti)
#include "tst_modUtenti.moc"
