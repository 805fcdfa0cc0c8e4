#pragma once
// A client or supplier as a typed record: read, validated and written without a window.
//
//   CliFor c = CliFor::Nuovo(TipoCliFor::Cliente);
//   c.nomeAbituale = "ROSSI"; c.RagioneSociale1 = "Rossi Mario";
//   const Esiti e = c.Valida(contesto, domande);
//   CliFor::Scritto scritto;
//   if (e.Valido() && modErroriCondivisione::EseguiScrittura(db, [&](auto& s) { scritto = c.Scrivi(s, contesto); }))
//       c.Applica(contesto, scritto);

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/CampiRecord.h"
#include "core/Codici.h"
#include "core/Record.h"
#include "platform/Importo.h"

class Contesto;
namespace db { class Recordset; }

struct CliFor {
    // A party is read for the register it is edited in.
    struct Chiave {
        QVariant idCliFor;
        TipoCliFor Registro = TipoCliFor::Cliente;
    };
    using Scritto = Record::RigaScritta<Chiave>;

    // The register the party is edited in: Cliente or Fornitore.
    TipoCliFor Registro = TipoCliFor::Cliente;

    QVariant idCliFor;  // Null until the first write
    QString nomeAbituale;
    QString Tipo;
    QString RagioneSociale1;
    QString RagioneSociale2;
    QString PartitaIVA;
    QString CodiceFiscale;
    QString Indirizzo;
    QString Indirizzo2;
    QString cap;
    QString Citta;
    QString Provincia;
    QString EMail;  // column "E-Mail"
    QString Telefono1;
    QString Telefono2;
    QString Fax;
    QString BancaAppoggio;
    QString BancaAppoggio2;
    QString ABI;
    QString CAB;
    QString Note;
    TipoCliFor ClienteOFornitore = TipoCliFor::Cliente;
    QString FasciaDiPrezzo = QStringLiteral("1");
    QVariant idVettore1;
    QString Vettore1;  // the carrier's old free text; written blank, idVettore1 replaces it
    QString Vettore2;
    bool Annullato = false;
    bool NoteInFattura = false;
    bool NoteInBolla = false;
    bool NoteInPreventivo = false;
    QVariant idAgente;
    Importo SpeseBanca;
    Importo SpeseTrasporto;
    QString SLRagioneSociale1;
    QString SLRagioneSociale2;
    QString SLIndirizzo;
    QString SLIndirizzo2;
    QString SLcap;
    QString SLCitta;
    QString SLProvincia;
    double ScontoAbituale = 0;
    QString idContoCliente;  // account codes, empty for none
    QString idContoFornitore;
    bool Ritenuta = false;
    QDate DNascita;
    QString LNascita;
    QString PNascita;
    QString ResIndirizzo;
    QString ResCitta;
    QString ResProvincia;
    bool IgnoraInElencoCliFor = false;
    bool LiquidazioneIVAPerCassa = false;
    QVariant idCondPag;
    QVariant idTabIVA;

    // The VAT number was typed again since it was read, even unchanged: the check of a number
    // another party has runs then too. Cleared by every write.
    bool PartitaIVADigitata = false;

    // A new party of a register.
    static CliFor Nuovo(TipoCliFor registro);
    // The stored party, nothing when there is none with that id.
    static std::optional<CliFor> Leggi(Contesto& c, const Chiave& chiave);
    // The current row of rows read from CliFor (all its columns): the copy the save compares.
    static CliFor DaRiga(const db::Recordset& rs, TipoCliFor registro);

    bool Aggiunta() const { return idCliFor.isNull(); }
    // The checks of the party's edit window, in its order: usual name, company name, a VAT
    // number another party of the register has (question), both account codes, the
    // withholding-tax data (question).
    Esiti Valida(Contesto& c, Domande& domande) const;
    // Adds or changes the row in the caller's unit; a row changed or deleted by another user
    // since it was read raises 3197 or 3167 and nothing is written. Returns the row as stored.
    Scritto Scrivi(modErroriCondivisione::Scrittura& s, Contesto& c) const;
    // Once committed: the record is the stored copy, the one the next write compares with.
    void Applica(Contesto& c, const Scritto& scritto);

    // The messages of the checks.
    static QString TestoPartitaIvaDoppia();
    static QString TestoRitenutaIncompleta();
    static QString TestoContoAssente();
    static QString TestoContoNonEconomico(bool cliente);

    // Every column but the key, which the table numbers.
    static const campi::Tabella<CliFor>& Campi();

private:
    QVariantList m_letti;  // the row as read, in Campi() order; empty for a new party
};

static_assert(RecordTipizzato<CliFor>);
