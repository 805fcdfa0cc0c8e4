/*
 * A record type, its edit window and its browse are wired together over two small tables, which
 * must be created before any of them is used. The browse opens the edit window, whose boxes are
 * bound to the record's fields. A save writes the record and then the test's own extra statements
 * through the same write object, and a delete can carry extra statements too. The record keeps the
 * values it was read with, so that a save can check the row against them.
 */
#pragma once
// A small register used only by the tests of the register windows: the record Prova over the
// table Prova (which ProvaUso refers to), its edit window frmEditProva and its browse
// frmBrProva.

#include <QLineEdit>
#include <QTableView>

#include "core/Record.h"
#include "core/modMessaggi.h"
#include "core/ui/ElencoTabella.h"
#include "core/ui/FinestraRegistro.h"
#include "platform/Database.h"

namespace prova {

inline void CreaTabelle(db::Connessione& c)
{
    // The code is unique without regard to ASCII case, so "ab1" and "AB1" collide as duplicates.
    // AUTOINCREMENT keeps the id of a deleted row from being given out again.
    c.Esegui(QStringLiteral("CREATE TABLE Prova (id INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT COLLATE NOCASE NOT NULL UNIQUE, "
                            "Descrizione TEXT, Note TEXT)"));
    // A row here that points at a Prova blocks its deletion where the connection enforces foreign
    // keys. The unique Testo lets an extra statement fail by writing the same text twice.
    c.Esegui(QStringLiteral("CREATE TABLE ProvaUso (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "idProva INTEGER REFERENCES Prova (id), Testo TEXT UNIQUE)"));
}

inline const QString DomandaElimina = QStringLiteral("Sei sicuro di voler eliminare questa prova?");
inline const QString MessaggioInUso = QStringLiteral("Impossibile eliminare questa prova: è utilizzata in altri archivi");
inline const QString MessaggioDoppio =
    QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta");
inline const QString CodiceMancante = QStringLiteral("Codice mancante");
inline const QString SenzaDescrizione = QStringLiteral("Registrare senza descrizione?");
inline const QString CodiceLungo = QStringLiteral("Codice più lungo di otto caratteri");

// A row of Prova: a refusal (no code), a question (no description) and a notice (a long code).
struct Prova {
    using Chiave = qint32;
    // Carries the key out of the write, so that Applica can find the row, a new one included.
    struct Scritto {
        qint32 chiave = 0;
    };

    QVariant id;
    QString Codice;
    QString Descrizione;
    QString Note;  // stored Null when empty

    // The order matters: Leggi picks the values by position and Scrivi lists them in this same
    // sequence, so a new column must be added in all three places.
    static QStringList Colonne() { return {QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Note")}; }

    static std::optional<Prova> Leggi(Contesto& c, const Chiave& chiave)
    {
        const auto riga = Record::LeggiRiga(c.Db(), QStringLiteral("Prova"), QStringLiteral("id"), chiave, Colonne());
        if (!riga)
            return std::nullopt;
        Prova p;
        p.id = chiave;
        p.Codice = riga->at(0).toString();
        p.Descrizione = riga->at(1).toString();
        p.Note = riga->at(2).toString();
        // The raw values are kept beside the editable fields: a Null note reads as an empty Note
        // but stays Null here, as the comparison in Scrivi needs.
        p.m_letti = *riga;
        return p;
    }
    Esiti Valida(Contesto&, Domande& domande)
    {
        Esiti e;
        // A blank code is refused at once and the question about the description is not asked. The
        // length notice is added only while the outcome is still valid, and counts spaces too:
        // eight characters pass quietly, nine bring the notice.
        if (Codice.trimmed().isEmpty())
            e.Rifiuta(CodiceMancante, QStringLiteral("Codice"));
        else if (Descrizione.isEmpty())
            e.Chiedi(domande, SenzaDescrizione, QStringLiteral("Descrizione"));
        if (e.Valido() && Codice.size() > 8)
            e.Avvisa(CodiceLungo, QStringLiteral("Codice"));
        return e;
    }
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
    {
        // A new record has no earlier values to compare. For an existing one the check must come
        // before the write, which would otherwise replace another user's change.
        if (!Aggiunta())
            Record::VerificaNonCambiato(s, QStringLiteral("Prova"), QStringLiteral("id"), id, Colonne(), m_letti);
        const QVariant k = Record::ScriviRiga(s, QStringLiteral("Prova"), QStringLiteral("id"), id, Colonne(),
                                              {Codice, Descrizione, Note.isEmpty() ? QVariant() : QVariant(Note)});
        return {k.toInt()};
    }
    // Reading the row back sets id and m_letti to what is stored, so after an insert the same
    // object counts as an existing record and its next save is checked against fresh values. The
    // row must be visible on the connection of c.
    void Applica(Contesto& c, const Scritto& scritto) { *this = *Leggi(c, scritto.chiave); }
    bool Aggiunta() const { return id.isNull(); }

private:
    QVariantList m_letti;
};
static_assert(RecordTipizzato<Prova>);

// Further writes a test asks of a save, run in its unit after the record's own.
using AltreScritture = modArchivi::AltreIstruzioni;

class frmEditProva : public FinestraRegistro<Prova> {
public:
    // The boxes must exist before they are bound, and Carica comes after the bindings. It is
    // called in this constructor because, during the base one, virtual calls would not yet reach
    // the overrides below.
    frmEditProva(QWidget* genitore, int azione, AltreScritture altre = {})
        : FinestraRegistro(genitore, QStringLiteral("frmEditProva"), azione, QString()), m_altre(std::move(altre))
    {
        txtCodice = NuovaCasella("txtCodice");
        txtDescr = NuovaCasella("txtDescr");
        txtNote = NuovaCasella("txtNote");
        for (QLineEdit* c : {txtCodice, txtDescr, txtNote})
            Corpo()->addWidget(c);
        m_legami.Testo(txtCodice, &Prova::Codice, QStringLiteral("Codice"));
        m_legami.Testo(txtDescr, &Prova::Descrizione, QStringLiteral("Descrizione"));
        m_legami.Testo(txtNote, &Prova::Note, QStringLiteral("Note"));
        Carica(QStringLiteral("Aggiunta prove"), QStringLiteral("Modifica prove"));
    }

    QLineEdit* txtCodice;
    QLineEdit* txtDescr;
    QLineEdit* txtNote;

protected:
    QWidget* PrimoControllo() override { return txtCodice; }
    Scritto ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx) override
    {
        // The record goes first, so the extra statements can refer to its row. If they throw, the
        // error leaves before a key is returned.
        const Scritto scritto = FinestraRegistro::ScriviRecord(s, ctx);
        if (m_altre)
            m_altre(s);
        return scritto;
    }
    int ErroreParticolare(const db::ErroreDb& e) override
    {
        // Only the duplicate key error is answered here, with its own message; other errors are
        // handed back as not handled. The number alone decides, so a duplicate raised by the extra
        // statements shows the same message.
        if (e.numero() != db::ErrChiaveDuplicata)
            return modErroriCondivisione::NonGestito;
        modMessaggi::Messaggio(MessaggioDoppio);
        return modErroriCondivisione::Abbandonato;
    }

private:
    AltreScritture m_altre;
};

// Prova by code, on the firm's connection.
class frmBrProva : public ElencoTabella {
public:
    // Codice carries its NOCASE collation into ORDER BY, so "beta" is listed before "Gamma".
    frmBrProva()
        : ElencoTabella(nullptr, {.nome = QStringLiteral("frmBrProva"),
                                  .titolo = QStringLiteral("Selezione prova"),
                                  .tabella = QStringLiteral("Prova"),
                                  .sql = QStringLiteral("SELECT * FROM Prova ORDER BY Codice"),
                                  .colonne = {{QStringLiteral("Codice"), QStringLiteral("Codice"), {}},
                                              {QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}}},
                                  .domandaElimina = DomandaElimina,
                                  .messaggioInUso = MessaggioInUso})
    {
        Carica();
    }

    void cmdDel_Click() override
    {
        const db::Recordset& rs = Data1().Recordset();
        // With no extra statements, or no current row, the ordinary delete of the base class runs.
        // Otherwise the same question and in-use message are used, with the extra statements
        // passed along.
        if (!altreEliminazione || rs.Bof() || rs.Eof()) {
            ElencoTabella::cmdDel_Click();
            return;
        }
        modArchivi::EliminaRecord(*this, DomandaElimina, MessaggioInUso, altreEliminazione);
        Fuoco();
    }

    // Further writes the tests ask of saves and deletes.
    AltreScritture altreSalvataggio;
    AltreScritture altreEliminazione;

protected:
    FinestraRecordBase* CreaFinestraRecord() override
    {
        // The extra statements are copied into the window as it is created, so changing
        // altreSalvataggio later affects only windows opened after that.
        return new frmEditProva(this, FinestraRecordBase::AzioneDallaPila(), altreSalvataggio);
    }
    // The key is not among the displayed columns, but SELECT * brings it into the rows.
    QString ColonnaChiave() const override { return QStringLiteral("id"); }
};

}  // namespace prova
