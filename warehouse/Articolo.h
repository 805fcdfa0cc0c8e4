#pragma once
// An article of the warehouse as a typed record: its Magazzino row with its supplier links,
// read, validated and written without a window, and the price bands derived from it.
//
//   Articolo a = Articolo::Nuovo();
//   a.Codice = "VITE8"; a.Descrizione = "Vite 8 mm"; a.idTabIVA = 1;
//   const Esiti e = a.Valida(contesto, domande);
//   Articolo::Scritto scritto;
//   if (e.Valido() && modErroriCondivisione::EseguiScrittura(db, [&](auto& s) { scritto = a.Scrivi(s, contesto); }))
//       a.Applica(contesto, scritto);

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <optional>

#include "core/CampiRecord.h"
#include "core/Record.h"
#include "platform/Decimale.h"

class Contesto;
namespace db { class Connessione; }

// One supplier link of an article as the window's grid holds it.
struct RigaFornitoreArticolo {
    QVariant idMagazzinoFornitori;  // Null for a link added in the window
    qint32 IdClifor = -1;           // -1 until a supplier is chosen
    QString CodiceArticolo;         // the article code read with the link
    QString NomeAbituale;           // the supplier's usual name
    QString Preferenziale = QStringLiteral("N");
    decimale::Numero Sc1;  // discounts, percent
    decimale::Numero Sc2;
    decimale::Numero Sc3;
    decimale::Numero PrezzoNetto;  // a unit cost: more than four decimals may be kept
    QString CodPForn;  // empty: none
    QDate UltimoCarico;  // invalid: none

    // Numbers compare by value (2,50 is 2,5).
    friend bool operator==(const RigaFornitoreArticolo&, const RigaFornitoreArticolo&);
};

struct Articolo {
    using Chiave = QString;  // the code
    struct Scritto;

    QString Codice;
    QString Famiglia;
    QString UM;
    QString Descrizione;
    QString Barcode;  // empty: none (stored as Null)
    QString Collocazione;
    // Prices are exact numbers rather than amounts: their REAL columns may hold more than four
    // decimals.
    decimale::Numero PrezzoListino;
    decimale::Numero PrezzoNetto;  // reference purchase cost, set from the links by Scrivi
    QVariant idTabIVA;       // Null: none
    QVariant idProduttore;   // Null: none
    decimale::Numero ScortaMinima;
    decimale::Numero QRiordino;
    decimale::Numero Qconfezione;
    decimale::Numero QImpegnata;
    QString Note;
    bool Note2Descr = false;
    std::array<decimale::Numero, 4> Ricar{};  // Ricar1..Ricar4: mark-up (or discount) % of each band
    decimale::Numero provvigione;  // percent
    QDateTime UltimaModifica;

    // Read only: the stock moves through modMagazzino, never through this record.
    decimale::Numero Giacenza;

    // The supplier links, the preferred one first.
    QList<RigaFornitoreArticolo> Fornitori;

    // A new article (no code loaded).
    static Articolo Nuovo();
    // The stored article with its links (joined with the supplier's usual name, the preferred
    // first, then by name); nothing when the code is not in Magazzino.
    static std::optional<Articolo> Leggi(Contesto& c, const QString& codice);

    // The code as read, empty for a new article.
    const QString& CodiceLetto() const { return m_codiceLetto; }
    bool Aggiunta() const { return m_letti.isEmpty(); }

    // The reference purchase cost: the only link's net cost; with several links the preferred
    // one's, or the list cost when none is preferred; with none the list cost.
    static decimale::Numero CostoRiferimento(const QList<RigaFornitoreArticolo>& fornitori,
                                             const decimale::Numero& prezzoListino);
    decimale::Numero CostoRiferimento() const { return CostoRiferimento(Fornitori, PrezzoListino); }
    // A link's net cost: the list cost less three cascaded discounts (percent), computed exactly
    // and rounded halves away from zero to the decimals of unit costs (two for lire).
    static decimale::Numero CostoNetto(Contesto& c, const decimale::Numero& prezzoListino, const decimale::Numero& sc1,
                                       const decimale::Numero& sc2, const decimale::Numero& sc3);
    // The same net cost unrounded, as a price list's import stores it.
    static decimale::Numero CostoNettoEsatto(const decimale::Numero& prezzoListino, const decimale::Numero& sc1,
                                             const decimale::Numero& sc2, const decimale::Numero& sc3);
    // The list cost a bill of materials gives: each component's quantity times its reference
    // purchase cost, summed exactly.
    static decimale::Numero CostoDistinta(Contesto& c, const QString& codice);

    // The checks of the article window, in its order; the first refusal ends them.
    Esiti Valida(Contesto& c, Domande& domande) const;
    // Adds or changes the article and rewrites its links in the caller's unit. A change made
    // by another user to the columns written here since Leggi raises 3197 (3167 when the
    // article is gone) and nothing is written; a changed code carries the links, the bills of
    // materials and the stock journal over to the new code. Returns the article as stored.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: the record is the stored copy, the one the next write compares with.
    void Applica(Contesto& c, const Scritto& scritto);

    // The Magazzino columns the article reads, writes and checks against the row as read (the
    // stock, read beside them, is none of them).
    static const campi::Tabella<Articolo>& Campi();

    // The messages of the checks.
    static QString TestoCodiceMancante();
    static QString TestoDescrizioneMancante();
    static QString TestoIvaMancante();
    static QString TestoCodiceGiaRegistrato();
    static QString TestoBarcodeGiaRegistrato();
    static QString TestoCodPFornGiaRegistrato(int riga);
    static QString TestoFornitoreMancante(int riga);
    static QString TestoFornitoreRipetuto(int riga);
    static QString TestoPiuPreferenziali();
    static QString TestoNessunPreferenziale();

private:
    static std::optional<Articolo> Leggi(db::Connessione& c, const QString& codice);

    QString m_codiceLetto;
    QVariantList m_letti;  // the written columns as read; empty for a new article
};

struct Articolo::Scritto {
    QString chiave;
    Articolo letto;  // the article read back in the unit
};

static_assert(RecordTipizzato<Articolo>);

// The selling-price bands of an article, by the options "Logica calcolo prezzo di vendita",
// "Prezzi articoli IVA compresa" and "Arrotondamento prezzi vendita".
namespace modPrezziArticolo {

// The band price for a mark-up (or discount) %, formatted in the firm's default currency.
// `idTabIVA` Null or invalid: no VAT added even with VAT-inclusive prices.
// Computed exactly: the cost (or list cost) with the mark-up (or less the discount), the VAT,
// the rounding of the options.
QString PrezzoFascia(Contesto& c, const decimale::Numero& ricarico, const decimale::Numero& costoRiferimento,
                     const decimale::Numero& prezzoListino, const QVariant& idTabIVA);

// A band price typed by the user turned back into its mark-up (or discount).
struct RicaricoDaPrezzo {
    enum class Esito { Calcolato, Invariato, Rifiutato };
    Esito esito = Esito::Invariato;
    decimale::Numero ricarico;  // to 15 decimals, when Calcolato
    QString messaggio;    // when Rifiutato
};
// Invariato when the price cannot be read as a number, or is 0 with nothing to compute from;
// any other price with nothing to compute from (no reference purchase cost for a mark-up, no
// list cost for a discount) is Rifiutato: only the mark-up is stored.
RicaricoDaPrezzo RicaricoDaPrezzoDigitato(Contesto& c, const QString& prezzo, const decimale::Numero& costoRiferimento,
                                          const decimale::Numero& prezzoListino, const QVariant& idTabIVA);

// The messages of a typed band price.
QString TestoRicaricoEccessivo();
QString TestoRicaricoNegativo();
QString TestoScontoEccessivo();
QString TestoCostoZero();
QString TestoListinoZero();

}  // namespace modPrezziArticolo
