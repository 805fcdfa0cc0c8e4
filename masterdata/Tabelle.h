#pragma once
// The rows of the small code tables as typed records: carriers, the firm's banks, transport
// reasons, cost centres and the two generic tables (producers, goods appearance). Each reads
// by key, checks itself with the texts of modTabelle and writes in the caller's unit; a row
// changed or deleted by another user since it was read raises 3197 or 3167 and nothing is
// written. Elimina deletes a row: one that other tables use raises db::ErrRiferimento.
// RigaTabella gives the contract of the records that are one row of one table.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/Contesto.h"
#include "core/Record.h"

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

// The contract of a record stored as one row of one table, keyed by its first column. R gives
// Tabella(), NomiColonne() (the key first), Contatore (a key the table numbers), Valori() (the
// columns to store, in that order), DaValori() (the fields from the columns as stored) and its
// own Valida.
template <class R, class K>
class RigaTabella : public RigaLetta {
public:
    using Chiave = K;
    using Scritto = Record::RigaScritta<K>;

    static std::optional<R> Leggi(Contesto& c, const Chiave& chiave)
    {
        const auto riga = Record::LeggiRiga(c.Db(), R::Tabella(), R::NomiColonne().first(), chiave, R::NomiColonne());
        if (!riga)
            return std::nullopt;
        R r;
        r.Applica(c, {chiave, *riga});
        return r;
    }
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
    {
        auto r = ScriviTabella(s, R::Tabella(), R::NomiColonne(), m_letti, static_cast<const R&>(*this).Valori(), R::Contatore);
        return {r.chiave.template value<K>(), std::move(r.letti)};
    }
    void Applica(Contesto&, const Scritto& scritto)
    {
        static_cast<R&>(*this).DaValori(scritto.letti);
        m_letti = scritto.letti;
    }
    // A row that other tables use raises db::ErrRiferimento.
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave)
    {
        EliminaDaTabella(s, R::Tabella(), R::NomiColonne().first(), chiave);
    }
};

}  // namespace modTabelle

struct Vettore : modTabelle::RigaTabella<Vettore, qint32> {
    qint32 idRecord = 0;
    QString Descrizione;  // the name and address on four lines
    QString Descrizione2;
    QString Descrizione3;
    QString Descrizione4;
    QString PartitaIVA;
    QString IscrizioneAlbo;

    // "Nominativo mancante".
    Esiti Valida(Contesto& c, Domande& domande) const;

    static QString Tabella();
    static QStringList NomiColonne();
    static constexpr bool Contatore = true;
    QVariantList Valori() const;
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<Vettore>);

struct BancaAppoggio : modTabelle::RigaTabella<BancaAppoggio, qint32> {
    qint32 idBanca = 0;
    QString Descrizione;  // BancaAppoggio, the first line
    QString Descrizione2;
    QString ABI;
    QString CAB;

    // "Prima riga mancante".
    Esiti Valida(Contesto& c, Domande& domande) const;

    static QString Tabella();
    static QStringList NomiColonne();
    static constexpr bool Contatore = true;
    QVariantList Valori() const;
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<BancaAppoggio>);

struct CausaleTrasporto : modTabelle::RigaTabella<CausaleTrasporto, qint32> {
    qint32 idRecord = 0;
    QString Descrizione;
    bool FatturareDDT = true;  // a new reason is invoiced unless the user says otherwise

    // "Descrizione mancante".
    Esiti Valida(Contesto& c, Domande& domande) const;

    static QString Tabella();
    static QStringList NomiColonne();
    static constexpr bool Contatore = true;
    QVariantList Valori() const;
    void DaValori(const QVariantList& v);
};
static_assert(RecordTipizzato<CausaleTrasporto>);

// A cost centre: its code may change while journal rows do not use it (a changed code in use
// raises db::ErrRiferimento).
struct CentroDiCosto : modTabelle::RigaTabella<CentroDiCosto, QString> {
    QString CDC;  // as typed: stored in upper case, without surrounding blanks
    QString Descrizione;

    // "Codice mancante", "Descrizione mancante" (both may be given), then a code another
    // centre has.
    Esiti Valida(Contesto& c, Domande& domande) const;

    static QString Tabella();
    static QStringList NomiColonne();
    static constexpr bool Contatore = false;
    QVariantList Valori() const;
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
