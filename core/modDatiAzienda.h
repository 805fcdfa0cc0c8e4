#pragma once
// The firm's own data: the one row of DatiAzienda as the firm-data window edits it (name and
// address, VAT set-up, statutory-book headings, posting templates, cost accounts and the
// reverse-charge set-up). Other columns of the row belong to other windows and are left alone.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/Record.h"

class Contesto;
namespace db { class Connessione; }
namespace modErroriCondivisione { class Scrittura; }

namespace modDatiAzienda {

constexpr int MassimoRegistriIVA = 5;

// The values of the window's columns.
struct ValoriDatiAzienda {
    QString RagioneSociale1;
    QString RagioneSociale2;
    QString PartitaIVA;
    QString Indirizzo;
    QString cap;
    QString Citta;
    QString Provincia;
    QString IVATrimestraleMensile = QStringLiteral("M");  // "M" monthly, "T" quarterly
    std::optional<double> IVAProRata;          // nothing: blank (stored as 0)
    std::optional<int> NRegistriIVA = 1;       // nothing: blank (refused)
    std::optional<int> NRegistroIVAProRata;    // nothing: blank (stored as 0)
    bool BollatiNonPreintestati = false;
    QString IntestazioneGiornale;
    QString IntestazioneIvaAcquisti;
    QString IntestazioneIvaVendite;
    QString IntestazioneCorrispettivi;
    QVariant ModelloFatturazione;   // template id, Null for none
    QVariant ModelloNotaAccredito;
    QVariant CodIVASpBancEsenti;    // VAT code id, Null for none
    QString ContoSpeseBancarie;     // account code, blank for none (stored as Null)
    QString ContoSpeseTrasporto;
    bool ReverseCharge = false;
    std::optional<int> RCRegIva;    // nothing: blank (stored as 0)
    QString RCidConto;
    qint32 RCidCliFor = -1;         // -1: no client
    QString RCidContoCliente;
    QString RCidContoIvaVendite;
    QString RCDescrVendita;
    QString RCDescrVenditaIncasso;
    QString RCDescrSenzaIva;

    friend bool operator==(const ValoriDatiAzienda&, const ValoriDatiAzienda&) = default;
};

// The firm's one row as a record: its values with the copy read, the reference of the write.
struct DatiAzienda : ValoriDatiAzienda {
    struct Chiave {};  // the table has one row
    struct Scritto {
        Chiave chiave;
        ValoriDatiAzienda letti;  // the values as written
    };

    // The user typed in the number of VAT registers: the check asks about it.
    bool RegistriCambiati = false;

    // The row; nothing when the table is empty.
    static std::optional<DatiAzienda> Leggi(Contesto& c, const Chiave& chiave = {});
    // Never read: its values are compared with the defaults when written.
    bool Aggiunta() const { return !m_letti.has_value(); }

    // The checks of "OK" in their order, stopping at the first refusal or No. Fields are the
    // controls' object names.
    Esiti Valida(Contesto& c, Domande& domande) const;

    // Writes the columns of this window into the row; the row must still be as read (else
    // db::ErroreDb 3197; 3167 when the table has lost its row).
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: the values written are the copy the next write compares with.
    void Applica(Contesto& c, const Scritto& scritto);

private:
    static std::optional<ValoriDatiAzienda> LeggiValori(db::Connessione& c);

    std::optional<ValoriDatiAzienda> m_letti;
};

static_assert(RecordTipizzato<DatiAzienda>);

// A stored number as a box shows it: blank for 0 and Null, no trailing zeros ("12,5").
QString TestoNumero(const QVariant& valore);

// The firm's VAT number as typed: blank, a valid VAT number or, for a person trading in their
// own name, a valid tax code.
bool PartitaIvaAccettabile(const QString& testo);

}  // namespace modDatiAzienda
