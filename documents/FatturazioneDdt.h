#pragma once
// The deferred invoicing of delivery notes: the open notes of a period become one invoice per
// client, composed plain (each note's rows under its heading) or grouped (all headings first,
// then equal rows of all the notes merged), and each invoice is numbered, written, marked on
// its notes and posted through the invoice operations (Fatturazione) in one unit per client.
//
//     Esiti esiti;
//     const std::optional<FatturazioneDdt::Richiesta> r = FatturazioneDdt::Controlla(ctx, testi, domande, esiti);
//     const FatturazioneDdt::Risultato fatto = FatturazioneDdt::Esegui(ctx, *r, FatturazioneDdt::Clienti(ctx.Db(), *r),
//         [&](const Operazione& op) { return EseguiScrittura(ctx.Db(), op); });
//
// A note is open while it has neither an invoice nor an accompanying invoice, and says it is to
// be invoiced (FatturareDDT "S").

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "accounting/modModelli.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "documents/Fatturazione.h"
#include "documents/modImportiRiga.h"
#include "documents/modRigheDocumento.h"

class Contesto;
struct Nominativo;
struct OpzioniDocumento;
namespace db { class Connessione; }

namespace FatturazioneDdt {

// The heading row text of a note: the personalised text of the notes' options when it is on,
// else "Nostro d.d.t. n. $ del %:"; every "$" the bare number, every "%" the date dd/mm/yyyy.
QString TestoIntestazione(const OpzioniDocumento& bolle, qint32 numero, const QDate& data);
RigaDocumento RigaIntestazione(const QString& testo);

// The sum of two row quantities as the rows engine writes one: the fewest decimals that keep it
// exact (1,5 + 2 is 3,5; 2 + 3 is 5).
decimale::Numero SommaQuantita(const decimale::Numero& a, const decimale::Numero& b);

// Rows appended to `voci` with equal rows merged: code, VAT code, description, price, discount
// and unit all as stored (10 and 10,00 are two prices). A merged row keeps the position and
// everything of its first occurrence but the quantity, which becomes the sum. Only rows
// appended through this object are merged with.
class Raggruppamento {
public:
    explicit Raggruppamento(VociDocumento& voci) : m_voci(voci) {}
    void Aggiungi(const RigaDocumento& riga);

private:
    struct Chiave {
        QString codice, descrizione, um, scontoTxt;
        std::optional<qint32> iva;
        decimale::Numero prezzo, sconto;
        bool operator==(const Chiave& b) const;
    };
    friend size_t qHash(const Chiave& k, size_t seme);
    VociDocumento& m_voci;
    QHash<Chiave, qsizetype> m_posizioni;
};

// What the date boxes and check boxes of the window hold.
struct Testi {
    QString DataIni;
    QString DataFin;
    QString DataFattura;
    bool Raggruppa = false;
    bool IgnoraSenzaPrezzo = false;
};

// A run that passed its checks, with what every client's invoice reads.
struct Richiesta {
    QDate Inizio, Fine, DataFattura;
    bool Raggruppa = false;
    bool IgnoraSenzaPrezzo = false;
    bool IvaCompresa = false;  // the notes of the period hold VAT-inclusive prices
    qint32 idModello = 0;
    QList<RigaModello> RigheModello;
    QString ContoSpeseBanca;
    QString ContoSpeseTrasporto;
};

// The checks of "OK" in their order, with their messages, questions (No ends the run) and the
// field to focus; notices about the template's client accounts do not stop it. Nothing is
// written. The run may go on when a request is returned.
std::optional<Richiesta> Controlla(Contesto& ctx, const Testi& testi, Domande& domande, Esiti& esiti);
QString TestoConferma();
QString TestoPrezziMisti();
QString TestoNessunaBolla();

// The price mode of the period's open notes: true VAT-inclusive, false VAT-exclusive (or none),
// nothing when both are present.
std::optional<bool> PrezziIvaCompresa(db::Connessione& c, const QDate& inizio, const QDate& fine);

// The clients with open notes in the period, by usual name.
struct Cliente {
    qint32 idCliFor = 0;
    QString NomeAbituale;
};
QList<Cliente> Clienti(db::Connessione& c, const Richiesta& r);

// One client's open notes, by year and number.
struct Bolla {
    qint32 IdDocumento = 0;
    qint32 Numero = 0;
    QDate Data;
};
QList<Bolla> BolleCliente(db::Connessione& c, const Richiesta& r, qint32 idCliFor);

// The invoice of one client composed in memory (the firm's currency): its rows and their VAT
// summary with the client's charges. Its totals are the invoice's figures (modFatture::Figure).
struct Composizione {
    VociDocumento Voci;
    RiepilogoIVA Riepilogo;
    Fatturazione::SpeseEsenti SpeseBancaEsenti;  // how the summary took the bank charges: the option and code of the day
};
Composizione Componi(Contesto& ctx, const Richiesta& r, const Nominativo& cliente, const QList<Bolla>& bolle,
                     const modImportiRiga::AliquoteIVA& aliquote);

// What one client's unit came to.
struct FatturaCliente {
    bool Saltato = false;              // its notes were all invoiced meanwhile: nothing written
    qint32 IdDocumento = 0;            // the invoice written
    qint32 Numero = 0;
    std::optional<QString> Rifiuto;    // the posting gave the unit up with this message
};

// Composes and posts the invoice of one client in the caller's unit: number, header, the marks
// on its notes, rows, due dates, VAT progressive (the first free one under the unit's lock),
// registration, VAT rows and journal article.
// A client without open notes gives the unit up (Saltato). Run again, it composes again.
FatturaCliente Fattura(modErroriCondivisione::Scrittura& s, Contesto& ctx, const Richiesta& r, qint32 idCliFor);

// The whole run: one unit per client through `esegui` (which owns the unit and the user's
// choices on errors; true when committed, false when given up, nothing when the user chose to
// give up on an error that the next client would meet again: a full disk, a lock, a folder
// that cannot be written, which ends the run there). Clients skipped or given up are not
// counted.
using EseguiUnita = std::function<std::optional<bool>(const modErroriCondivisione::Operazione&)>;
struct Risultato {
    int Fatture = 0;
    QStringList Avvisi;  // refusals of given-up invoices, to show
    bool Interrotto = false;
};
Risultato Esegui(Contesto& ctx, const Richiesta& r, const QList<Cliente>& clienti, const EseguiUnita& esegui);
QString TestoFine(int fatture);
// The end of a run the user stopped on an error.
QString TestoInterrotta(int fatture);

}  // namespace FatturazioneDdt
