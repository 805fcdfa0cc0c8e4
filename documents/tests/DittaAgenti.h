/*
 * Extends the invoice fixture so commission tests can start from known agents and finish with
 * report lines. The constructor stores the agents and the article; tests then build rows with
 * Voce, issue them through Fattura, and pass the options to Scrivi to collect the report.
 * Registrazione and Righe serve tests that need the accounting entry or rows outside an invoice.
 */
#pragma once
// The invoice firm with three agents, one per commission method (bands 5 -> 8 %, 10 -> 6 %;
// fixed 10 %; by article, the article VITE at 3,5 %), and invoices issued for them.

#include "documents/Provvigioni.h"
#include "fiscal/tests/DittaEstratti.h"

struct Agenti : DittaEstratti {
    qint32 sconti = 0, fisso = 0, articoli = 0;
    Agenti()
    {
        sconti = Agente(QStringLiteral("AGENTE SCONTI"), QStringLiteral("S"), 0);
        // Agente stores only the method and the fixed rate, so the bands are added afterwards.
        Esegui(QStringLiteral("UPDATE Agenti SET Fascia1Fin = 5, Fascia1Provv = 8, Fascia2Fin = 10, Fascia2Provv = 6 WHERE idCliFor = ?"),
               {sconti});
        fisso = Agente(QStringLiteral("AGENTE FISSO"), QStringLiteral("F"), 10);
        articoli = Agente(QStringLiteral("AGENTE ARTICOLI"), QStringLiteral("A"), 0);
        Esegui(QStringLiteral("INSERT INTO Magazzino (Codice, Descrizione, provvigione, Note2Descr) VALUES ('VITE', 'Viti', 3.5, 0)"));
    }
    // The party is created first because its identifier keys the Agenti row.
    qint32 Agente(const QString& nome, const QString& metodo, double fissa)
    {
        const qint32 id = Parte(nome, QStringLiteral("F"));
        Esegui(QStringLiteral("INSERT INTO Agenti (idCliFor, TipoProvvigione, ProvvFissa) VALUES (?, ?, ?)"), {id, metodo, fissa});
        return id;
    }
    // Quantity is fixed at 1, so a price of 100 with a discount of 10 is worth 90. Both texts must
    // be valid numbers, since the parsed result is dereferenced directly.
    static RigaDocumento Voce(const char* codice, const char* prezzo, const char* sconto)
    {
        RigaDocumento r;
        r.Codice = QString::fromLatin1(codice);
        r.Descrizione = QStringLiteral("Voce");
        r.Quantita = decimale::Numero{1, 0};
        r.Prezzo = *decimale::DaTesto(QString::fromLatin1(prezzo));
        r.Sconto = *decimale::DaTesto(QString::fromLatin1(sconto));
        r.IdTabIVA = 22;
        return r;
    }
    // An invoice (or credit note) of ROSSI for the agent, registered with what the invoice
    // window hands over; its identifier.
    qint32 Fattura(qint32 numero, const QDate& data, qint32 agente, const QList<RigaDocumento>& voci, bool nota = false,
                   qint32 termini = 0, double scontoAbituale = 0, const Fatturazione::DatiRegistrazione& dati = {})
    {
        Documento d;
        d.Tipo = TipoDocumento::Fattura;
        d.Numero = numero;
        d.Data = data;
        d.IdClifor = cliente;
        // Zero means the fixture's default payment terms.
        d.Importi.idCondPag = termini ? termini : condPag;
        d.Fattura.NotaAccredito = nota;
        d.Fattura.idAgente = agente;
        d.Fattura.ScontoAbituale = scontoAbituale;
        d.Voci = voci;
        // Must run before the next line, which copies the recalculated row amount into the total.
        Ricalcola(d);
        d.Importi.ImportoTotale = d.Importi.ImportoVoci;
        const Fatturazione::FatturaScritta f = Registra(d, dati);
        // A refused registration aborts the run, so no test goes on with an invoice that was not
        // stored.
        if (f.registrazione.Rifiuto)
            qFatal("%s", qPrintable(*f.registrazione.Rifiuto));
        // Found by number and year, so a test must not reuse a number within one year, credit
        // notes included.
        return Valore(QStringLiteral("SELECT IdDocumento FROM TestataFatture WHERE Numero = ? AND Anno = ?"), {numero, data.year()}).toInt();
    }
    qint32 Registrazione(qint32 idDocumento)
    {
        return Valore(QStringLiteral("SELECT idPrimanota FROM PrimanotaDocumenti WHERE idDocumento = ? AND CreatoDa = 'F_'"), {idDocumento})
            .toInt();
    }
    // Rows of a document that is no invoice, read by identifier.
    void Righe(qint32 idDocumento, const QList<QVariantList>& righe)
    {
        // Numbering restarts at 1 on each call, so pass a document's rows together. Each list
        // supplies code, price and discount, in that order.
        int n = 0;
        for (const QVariantList& r : righe)
            Esegui(QStringLiteral("INSERT INTO RigheFatture (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto) "
                                  "VALUES (?, ?, ?, 'Voce', 1, ?, ?)"),
                   QVariantList{idDocumento, ++n} + r);
    }
    std::optional<QString> Scrivi(const Provvigioni::Opzioni& o, QStringList& righe)
    {
        std::optional<QString> r;
        // The callback stores the outcome in `r` while RigheReport collects the printed lines, so
        // the caller gets both.
        righe = RigheReport([&](modStampa::FileStampa& f) { r = Provvigioni::ScriviProvvigioni(ctx, f, o); });
        return r;
    }
};
