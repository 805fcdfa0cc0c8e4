#pragma once
// The shape of a typed record (a party, an account, and next a document or a registration):
//
//   struct CliFor {
//       ...fields with the database's names...
//       static std::optional<CliFor> Leggi(Contesto&, const Chiave&);  // the row as stored, or nothing
//       Esiti Valida(Contesto&, Domande&) const;                       // the checks, in order
//       Scritto Scrivi(modErroriCondivisione::Scrittura&, Contesto&) const;  // in the caller's unit
//       void Applica(Contesto&, const Scritto&);                       // once committed
//   };
//
// Valida never shows anything: refusals and notices come back as outcomes with their text and
// the field to focus; questions are put to the Domande given, which is the message box in the
// program, a fixed policy in batch work and a script in tests. Scrivi changes a row only when
// it is still as Leggi read it (VerificaNonCambiato): otherwise 3197 (changed) or 3167
// (deleted), raised there and nowhere else, and nothing is written.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <concepts>
#include <functional>
#include <optional>

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

// One outcome of a validation.
struct Esito {
    enum class Tipo { Rifiuto, Domanda, Avviso };
    Tipo tipo = Tipo::Rifiuto;
    QString messaggio;
    QString campo;          // the field to focus (its column name), empty for none
    bool risposta = false;  // a question's answer

    friend bool operator==(const Esito&, const Esito&) = default;
};

// The button a question's box presses on Enter.
enum class Predefinita { No, Si };

// Answers the questions of a validation; true for Yes.
class Domande {
public:
    virtual ~Domande() = default;
    // A question whose box has No as its default button.
    virtual bool Chiedi(const QString& domanda) = 0;
    // A question whose box has Yes as its default button; answers without a box give it the
    // answer they give any other.
    virtual bool ChiediSi(const QString& domanda) { return Chiedi(domanda); }
};

// The program's answers: the message box (Yes/No, with the question's default).
class DomandeUtente : public Domande {
public:
    bool Chiedi(const QString& domanda) override;
    bool ChiediSi(const QString& domanda) override;
};

// Batch work: every question gets the same answer.
class DomandePolitica : public Domande {
public:
    explicit DomandePolitica(bool risposta) : m_risposta(risposta) {}
    bool Chiedi(const QString&) override { return m_risposta; }

private:
    bool m_risposta;
};

// The outcomes of a validation in the order the checks ran. The record may be written when
// no refusal was given and every question was answered Yes.
class Esiti {
public:
    bool Valido() const;
    const QList<Esito>& Elenco() const { return m_esiti; }
    // The field of the last refusal or question answered No: where the focus goes.
    QString CampoFuoco() const;
    // The texts in order (refusals, questions and notices).
    QStringList Messaggi() const;

    void Rifiuta(const QString& messaggio, const QString& campo = QString());
    void Avvisa(const QString& messaggio, const QString& campo = QString());
    // Asks, with the default button the question carries, and records the answer; true for Yes.
    bool Chiedi(Domande& domande, const QString& domanda, const QString& campo = QString(),
                Predefinita predefinita = Predefinita::No);

private:
    QList<Esito> m_esiti;
};

namespace Record {

// Inside the caller's unit: reads the row again under its lock and compares it, column by
// column, with the values read when the record was loaded (Null against a value is a change).
// A row gone raises db::ErroreDb 3167, a changed one 3197.
void VerificaNonCambiato(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave,
                         const QVariant& chiave, const QStringList& colonne, const QVariantList& letti);

// The values of `colonne` of one row, nothing when the row does not exist.
std::optional<QVariantList> LeggiRiga(db::Connessione& c, const QString& tabella, const QString& colonnaChiave,
                                      const QVariant& chiave, const QStringList& colonne);

// Writes `valori` (one per column) as a new row, or over the row with the key; returns the
// new row's id for an insert, the key otherwise.
QVariant ScriviRiga(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave,
                    const QVariant& chiave, const QStringList& colonne, const QVariantList& valori);

// A text longer than its column's length in the schema description: the refusal, naming the
// field as the user knows it (`nome`); nothing when it fits or no length is stated.
std::optional<QString> TestoTroppoLungo(const QString& tabella, const QString& colonna, const QString& testo,
                                        const QString& nome);

// What a write of one row returns: its key and the columns as stored, which Applica makes the
// copy the next write compares with.
template <class K>
struct RigaScritta {
    K chiave{};
    QVariantList letti;
};

}  // namespace Record

// The one contract every typed record meets, checked with a static_assert beside each record.
//   R::Chiave   what reads the record back (an id, a code, or a small struct when more is needed)
//   R::Scritto  what a write returns; its member `chiave` is the key of the row written
//   Leggi       the row as stored, nothing when it is gone
//   Valida      the checks in order: refusals and notices named by field, questions through Domande
//   Scrivi      writes in the caller's unit and leaves the record as it was, so that a unit
//               given up and run again writes the same
//   Applica     after the commit: the record becomes the stored one (key, stamps, copy read)
//   Aggiunta    a record not stored yet
template <class R>
concept RecordTipizzato =
    requires(R r, const R cr, Contesto& ctx, Domande& domande, modErroriCondivisione::Scrittura& s,
             const typename R::Chiave& chiave, const typename R::Scritto& scritto) {
        { R::Leggi(ctx, chiave) } -> std::same_as<std::optional<R>>;
        { r.Valida(ctx, domande) } -> std::same_as<Esiti>;
        { cr.Scrivi(s, ctx) } -> std::same_as<typename R::Scritto>;
        { r.Applica(ctx, scritto) } -> std::same_as<void>;
        { cr.Aggiunta() } -> std::convertible_to<bool>;
        { scritto.chiave } -> std::convertible_to<typename R::Chiave>;
    };
