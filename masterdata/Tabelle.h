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

#include "core/CampiRecord.h"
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

// Deletes the row of `chiave`; one that other tables use raises db::ErrRiferimento.
void EliminaDaTabella(modErroriCondivisione::Scrittura& s, const QString& tabella, const QString& colonnaChiave, const QVariant& chiave);

// The contract of a record stored as one row of one table, keyed by its first column. R gives
// its field table Campi() (the key first: a counter the table numbers, or the record's own
// code) and its own Valida.
template <class R, class K>
class RigaTabella : public RigaLetta {
public:
    using Chiave = K;
    using Scritto = Record::RigaScritta<K>;

    static std::optional<R> Leggi(Contesto& c, const Chiave& chiave)
    {
        R r;
        const auto riga = R::Campi().Leggi(c.Db(), chiave, r);
        if (!riga)
            return std::nullopt;
        r.m_letti = *riga;
        return r;
    }
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
    {
        auto r = R::Campi().Scrivi(s, static_cast<const R&>(*this), ChiaveLetta(), m_letti);
        return {r.chiave.template value<K>(), std::move(r.letti)};
    }
    void Applica(Contesto&, const Scritto& scritto)
    {
        R::Campi().DaValori(static_cast<R&>(*this), scritto.letti);
        m_letti = scritto.letti;
    }
    // A row that other tables use raises db::ErrRiferimento.
    static void Elimina(modErroriCondivisione::Scrittura& s, const Chiave& chiave)
    {
        EliminaDaTabella(s, R::Campi().NomeTabella(), R::Campi().ColonnaChiave(), chiave);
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

    static const campi::Tabella<Vettore>& Campi();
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

    static const campi::Tabella<BancaAppoggio>& Campi();
};
static_assert(RecordTipizzato<BancaAppoggio>);

struct CausaleTrasporto : modTabelle::RigaTabella<CausaleTrasporto, qint32> {
    qint32 idRecord = 0;
    QString Descrizione;
    bool FatturareDDT = true;  // a new reason is invoiced unless the user says otherwise

    // "Descrizione mancante".
    Esiti Valida(Contesto& c, Domande& domande) const;

    static const campi::Tabella<CausaleTrasporto>& Campi();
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

    static const campi::Tabella<CentroDiCosto>& Campi();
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

    // The same columns in each generic table.
    static const campi::Tabella<VoceTabella>& Campi();
};
static_assert(RecordTipizzato<VoceTabella>);
