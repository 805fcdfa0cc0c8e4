/*
 * Prepares a firm, its print options and one invoice, then stores that invoice as already
 * registered so a form has something to print. Fattura only builds the document in memory;
 * Registra saves it and adds the registration, VAT lines and due dates by direct SQL, with amounts
 * the caller gives and nothing recomputed. Both take their date from the shared field data, so
 * DittaInLire, which moves it to 2001, has to be called before them. Normale runs the usual euro
 * case in one step.
 */
#pragma once
// A firm with one invoice to print, shared by the form tests.

#include <QDate>
#include <tuple>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "documents/modDocumenti.h"
#include "platform/Database.h"

namespace fatturaprova {

using modDocumenti::Documento;

// The text must parse, with a decimal comma as in "19,8"; the result is dereferenced without a
// check.
inline Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

// A euro firm with a client, VAT codes 22%, 4,5% and exempt, and one invoice of two rows with
// a 10% header discount, transport, withholding at 20% and two due dates.
struct Ditta {
    AmbienteTest amb;
    Contesto& ctx = amb.contesto;
    qint32 cliente = 0;
    QDate data = QDate(2024, 3, 15);  // of the invoice and its registration

    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Stampa"));
        modDatabase::ApriDatabase();
        cliente = qint32(datiprova::CliFor(QStringLiteral("ROSSI"), QStringLiteral("C"),
                                           {{QStringLiteral("RagioneSociale1"), QStringLiteral("ROSSI MARIO SRL")},
                                            {QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                                            {QStringLiteral("cap"), QStringLiteral("20100")},
                                            {QStringLiteral("Citta"), QStringLiteral("MILANO")},
                                            {QStringLiteral("Provincia"), QStringLiteral("MI")},
                                            {QStringLiteral("PartitaIVA"), QStringLiteral("01234567890")}}));
        datiprova::IVA(22, QStringLiteral("IVA 22%"), 22);
        // Code and rate differ here (45 against 4,5), as they do for code 8 at rate 0, so a form
        // printing one in place of the other is noticed; with code 22 they coincide.
        datiprova::IVA(45, QStringLiteral("IVA 4,5%"), 4.5);
        datiprova::IVA(8, QStringLiteral("Esente art. 10 D.P.R. 633/72"), 0);
        ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        ctx.Sessione.MonetaEsercizio = QStringLiteral("E");
        ctx.Opzioni.Fatturazione.StampaPrezziPerCiascunaRiga = true;
        ctx.Opzioni.Fatturazione.StampaDescrIVASeAliquota0 = true;
        ctx.Opzioni.Fatturazione.StampaScadenze = true;
    }
    db::Connessione& c() { return ctx.Db(); }

    // A lire firm working in its lire year 2001, where its invoices are dated and registered.
    void DittaInLire()
    {
        // Changes the firm's currency only. A document's own currency is the argument of Fattura,
        // so the two can be combined freely.
        ctx.Opzioni.MonetaDefault = ctx.Sessione.MonetaEsercizio = QStringLiteral("L");
        c().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        data = QDate(2001, 11, 15);
    }

    Documento Fattura(Moneta moneta = Moneta::Euro)
    {
        Documento d;
        d.Tipo = TipoDocumento::Fattura;
        d.Numero = 7;
        d.Data = data;
        d.IdClifor = cliente;
        d.Moneta = moneta;
        d.Fattura.ScontoAbituale = 10;
        d.Fattura.SpeseTrasporto = I("10");
        d.Fattura.UsaRitenutaAcconto = true;
        d.Fattura.PercRitAcconto = 20;
        // 20% of 99,00, the taxable amount at 22% that Normale registers.
        d.Fattura.ImportoRitAcc = I("19,8");
        const bool lire = moneta == Moneta::Lire;
        RigaDocumento a;
        a.Codice = QStringLiteral("A1");
        a.Descrizione = QStringLiteral("Viti zincate");
        a.Quantita = decimale::Numero{2, 0};
        // The euro price at 1936,27 lire, rounded to whole lire: 50 gives 96813,5 and so 96814; 20
        // gives 38725,4 and so 38725.
        a.Prezzo = lire ? decimale::Numero{96814, 0} : decimale::Numero{50, 0};
        a.IdTabIVA = 22;
        RigaDocumento b;
        b.Codice = QStringLiteral("B2");
        b.Descrizione = QStringLiteral("Consulenza");
        b.Quantita = decimale::Numero{1, 0};
        b.Prezzo = lire ? decimale::Numero{38725, 0} : decimale::Numero{20, 0};
        b.IdTabIVA = 8;
        d.Voci = {a, b};
        return d;
    }

    // Writes the invoice with its registration: the VAT lines (code, rate-less amounts as
    // stored) and the due dates given.
    qint32 Registra(const Documento& d, const QList<std::tuple<int, const char*, const char*>>& iva,
                    const QList<std::pair<QDate, const char*>>& scadenze, bool nota = false)
    {
        modDocumenti::DocumentoScritto scritto;
        // Only the document itself is written in this unit. A failure returns 0, which callers can
        // tell from a real id, and none of the statements below run.
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](modErroriCondivisione::Scrittura& s) { scritto = d.Scrivi(s, ctx); }))
            return 0;
        const qint32 id = scritto.chiave.IdDocumento;
        c().Esegui(QStringLiteral("UPDATE TestataFatture SET TipoDocumento = ? WHERE IdDocumento = ?"),
                   {nota ? QStringLiteral("N") : QStringLiteral("F"), id});
        c().Esegui(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, IdDocumento, CreatoDa) VALUES (?, ?, 'F_')"),
                   {data.toString(Qt::ISODate), id});
        // Taken before the loops below insert anything else; it ties the VAT lines and due dates
        // to this registration.
        const qint64 p = c().UltimoId();
        int n = 0;
        for (const auto& [codice, imponibile, imposta] : iva)
            c().Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA) VALUES (?, ?, ?, ?, ?)"),
                       {p, ++n, codice, I(imponibile).PerDb(), I(imposta).PerDb()});
        // Inside this loop data is the due date and hides the member of the same name, which is
        // the registration date used above.
        for (const auto& [data, importo] : scadenze)
            c().Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo) VALUES (?, ?, ?)"),
                       {p, data, I(importo).PerDb()});
        return id;
    }

    // The amounts follow from Fattura: rows at 22% plus transport, 100 + 10, less 10% give 99,
    // with VAT 21,78; the exempt row, 20 less 10%, gives 18 and no VAT. Changing prices, discount
    // or transport there means changing them here by hand.
    qint32 Normale()
    {
        return Registra(Fattura(), {{22, "99", "21,78"}, {8, "18", "0"}},
                        {{QDate(2024, 4, 30), "69,99"}, {QDate(2024, 5, 31), "69,79"}});
    }

    // Set 1 rows of these ordinals in use (the template leaves them out).
    void InUsoSet1(const QList<int>& ordinali)
    {
        // Touches InUso alone and leaves InUso2, the other set, as it was. An ordinal absent from
        // the layout updates no row and raises nothing here.
        for (int o : ordinali)
            c().Esegui(QStringLiteral("UPDATE StampaPersonalizzata SET InUso = 'S' WHERE TipoDocumento = 'F_' AND TestataRighe = 'T' "
                                      "AND NumeroOrdine = ?"), {o});
    }
};

}  // namespace fatturaprova
