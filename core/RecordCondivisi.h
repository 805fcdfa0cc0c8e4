#pragma once
// The records of a party, an article and a document header that the choosers and the lookups
// return to the windows.
//
// Note lines are held 0-based: RigheNote[0] is the first line, NumeroRigheNote their count.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/Codici.h"
#include "platform/Decimale.h"
#include "platform/Importo.h"
#include "platform/Recordset.h"

// A client, supplier or agent as the choosers and the documents use it, typed as stored.
struct Nominativo {
    qint32 idCliFor = 0;
    TipoCliFor ClienteOFornitore = TipoCliFor::Cliente;
    QString nomeAbituale;
    QString FasciaDiPrezzo;     // "1".."4"
    std::optional<qint32> idCondPag;
    QString BancaAppoggio;
    QString BancaAppoggio2;
    QString ABI;
    QString CAB;
    QString Vettore1;
    QString Vettore2;
    std::optional<qint32> idVettore1;
    QString PartitaIVA;
    QString CodiceFiscale;
    QString idContoCliente;     // account codes, empty for none
    QString idContoFornitore;
    bool Ritenuta = false;
    std::optional<qint32> idTabIVA;
    decimale::Numero ScontoAbituale;  // percent, two decimals
    bool NoteInFattura = false;
    bool NoteInBolla = false;
    bool NoteInPreventivo = false;
    std::optional<qint32> idAgente;
    Importo SpeseBanca;
    Importo SpeseTrasporto;
    bool LiquidazioneIVAPerCassa = false;
    QStringList RigheNote;      // only when one of the NoteIn… is set
};

// An article with its supplier link. Numbers are texts, as read.
struct DatiArticoloT {
    QVariant IdFornitore;        // the party whose supplier link was read, Null for none
    QString FasciaDiPrezzo;      // "1".."4", picks the markup
    QString Famiglia;
    QString Codice;
    QString Barcode;
    QString CodPForn;            // the supplier's own code of the article
    QString Descrizione;
    QString PrezzoListino;
    QString Sc1;
    QString Sc2;
    QString Sc3;
    QString PrezzoNetto;
    QString PrezzoVendita;       // formatted price of the band, without VAT
    QString PrezzoVenditaNumero; // the same as a plain number
    QString PrezzoVenditaIvato;  // formatted, with the VAT of the article's code
    QString idTabIVA;
    QString UM;
    QString Giacenza;
    QString UltimoCarico;        // last load from the supplier, or "(mancante)"
    bool NonTrovato = false;
    QStringList RigheNote;
    qint16 NumeroRigheNote = 0;
    QString Collocazione;
};

