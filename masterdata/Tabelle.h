#pragma once
// The rows of the small code tables as typed records: carriers, the firm's banks, transport
// reasons, cost centres and the two generic tables (producers, goods appearance). Each reads
// by key, checks itself with the texts of modTabelle and writes in the caller's unit; a row
// changed or deleted by another user since it was read raises 3197 or 3167 and nothing is
// written. Elimina deletes a row: one that other tables use raises db::ErrRiferimento.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/Record.h"

class Contesto;
namespace modErroriCondivisione { class Scrittura; }

namespace modTabelle {

// What a row of a small table keeps of the row it read: the columns as read, its key first.
class RigaLetta {
public:
    bool Aggiunta() const { return m_letti.isEmpty(); }

protected:
    QVariant ChiaveLetta() const { return m_letti.isEmpty() ? QVariant() : m_letti.first(); }
    QVariantList m_letti;
};

// Writes `valori` of `colonne` (the key column first) in the caller's unit: a new row when
// nothing was read (a counter key is left to the table), else over the row read, after the
// check against `letti`. Returns the key and the row as stored.
Record::RigaScritta<QVariant> ScriviTabella(modErroriCondivisione::Scrittura& s, const QString& tabella, const QStringList& colonne,
                                            const QVariantList& letti, const QVariantList& valori, bool contatore);
// Deletes the row of `chiave`; one that other tables use raises db::ErrRiferimento.
void EliminaDaTabella(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave, const QVariant& chiave);

}  // namespace modTabelle

struct Vettore : modTabelle::RigaLetta {
    using Chiave = qint32;  // idRecord
    using Scritto = Record::RigaScritta<Chiave>;

    Chiave idRecord = 0;
    QString Descrizione;  // the name and address on four lines
    QString Descrizione2;
    QString Descrizione3;
    QString Descrizione4;
    QString PartitaIVA;
    QString IscrizioneAlbo;

    static std::optional<Vettore> Leggi(Contesto& c, const Chiave& id);
    // "Nominativo mancante".
    Esiti Valida(Contesto& c, Domande& domande) const;
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& id);

private:
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<Vettore>);

struct BancaAppoggio : modTabelle::RigaLetta {
    using Chiave = qint32;  // idBanca
    using Scritto = Record::RigaScritta<Chiave>;

    Chiave idBanca = 0;
    QString Descrizione;  // BancaAppoggio, the first line
    QString Descrizione2;
    QString ABI;
    QString CAB;

    static std::optional<BancaAppoggio> Leggi(Contesto& c, const Chiave& id);
    // "Prima riga mancante".
    Esiti Valida(Contesto& c, Domande& domande) const;
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& id);

private:
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<BancaAppoggio>);

struct CausaleTrasporto : modTabelle::RigaLetta {
    using Chiave = qint32;  // idRecord
    using Scritto = Record::RigaScritta<Chiave>;

    Chiave idRecord = 0;
    QString Descrizione;
    bool FatturareDDT = true;  // a new reason is invoiced unless the user says otherwise

    static std::optional<CausaleTrasporto> Leggi(Contesto& c, const Chiave& id);
    // "Descrizione mancante".
    Esiti Valida(Contesto& c, Domande& domande) const;
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& id);

private:
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<CausaleTrasporto>);

// A cost centre: its code may change while journal rows do not use it.
struct CentroDiCosto : modTabelle::RigaLetta {
    using Chiave = QString;  // the code as stored
    using Scritto = Record::RigaScritta<Chiave>;

    QString CDC;  // as typed: stored in upper case, without surrounding blanks
    QString Descrizione;

    static std::optional<CentroDiCosto> Leggi(Contesto& c, const Chiave& codice);
    // "Codice mancante", "Descrizione mancante" (both may be given), then a code another
    // centre has.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // A changed code used by journal rows raises db::ErrRiferimento.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& codice);

private:
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<CentroDiCosto>);

// A row of a generic table: "P" producers, "A" goods appearance.
struct VoceTabella : modTabelle::RigaLetta {
    struct Chiave {
        QString tipo;
        qint32 id = 0;
    };
    using Scritto = Record::RigaScritta<Chiave>;

    QString tipo = QStringLiteral("P");
    qint32 idRecord = 0;
    QString Descrizione;

    static std::optional<VoceTabella> Leggi(Contesto& c, const Chiave& chiave);
    // "Descrizione mancante", then a description longer than the table's column.
    Esiti Valida(Contesto& c, Domande& domande) const;
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    void Applica(Contesto& c, const Scritto& scritto);
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave);

private:
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<VoceTabella>);
