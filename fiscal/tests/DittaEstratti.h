/*
 * Builds a small accounting database for tests and fills it with a known set of movements.
 * DittaEstratti prepares accounts, parties, templates and options in its constructor, then offers
 * helpers that issue, buy, pay and post articles; MovimentiCliFor calls them in sequence to make
 * the scenario. Emetti and AcquistoReverseCharge return a registration key, which Salda takes to
 * find the due dates to settle. A refused registration or payment ends the run through qFatal, so
 * a test does not go on with half a scenario.
 */
#pragma once
// A euro firm of 2024 (2023 before it) for the party prints, written through the engine:
// invoices issued with their registration, their due dates collected by the payments
// routine, purchases with a reverse-charge code saved through the registration record
// (optionally paid in the entry window before the first save), and the rows the year's
// closing and opening tag with a party.

#include "accounting/RegistrazioneIVA.h"
#include "documents/tests/DittaFatture.h"
#include "fiscal/PagamentiIncassi.h"
#include "fiscal/tests/RigheReport.h"

// The constructor fills the ids and the context that the helpers read, so a derived fixture can
// call them from its own constructor.
struct DittaEstratti : Ditta {
    // Keys of the rows created below: the parties, the two-instalment terms (rate) and the three
    // templates. clienteRC is the party the reverse-charge options point to.
    qint32 fornitore = 0, clienteRC = 0, verdi = 0, rate = 0, modelloAcquisti = 0, incasso = 0, pagamento = 0;

    DittaEstratti()
    {
        db::Transazione t(c());
        // The templates and options below refer to these codes by text; 009.001.001 is also the
        // counter account of ArticoloCliFor, so a code changed here must be changed there too.
        for (const QVariantList& r : QList<QVariantList>{{"001.002.001", "Banca", "A", "SP"},
                                                          {"002.001.002", "Clienti reverse charge", "A", "SP"},
                                                          {"003.001.001", "Debiti v/fornitori", "F", "SP"},
                                                          {"004.001.001", "IVA acquisti", "A", "SP"},
                                                          {"005.001.001", "Merci c/acquisti", "A", "CE"},
                                                          {"007.001.001", "Transitorio reverse charge", "A", "SP"},
                                                          {"009.001.001", "Stato patrimoniale", "A", "SP"}})
            Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        // There is no WHERE, so this reaches every party present at this moment. It runs before
        // the Parte calls: the three parties added below keep only their names and type.
        Esegui(QStringLiteral("UPDATE CliFor SET Tipo = 'GROSSISTA', PartitaIVA = '01234567890', Indirizzo = 'VIA ROMA 1', "
                              "cap = '20100', Citta = 'MILANO', Provincia = 'MI'"));
        fornitore = Parte(QStringLiteral("BIANCHI"), QStringLiteral("F"));
        clienteRC = Parte(QStringLiteral("AUTOFATTURE"), QStringLiteral("C"));
        verdi = Parte(QStringLiteral("VERDI"), QStringLiteral("C"));
        Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr, ReverseCharge) "
                              "VALUES (922, 'Reverse charge 22%', 22, 100, 'S')"));
        Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2023, '2023-01-01', '2023-12-31')"));
        // Two halves at 30 and 60 days give an invoice two due dates, which lets a test collect
        // one and leave the other open.
        rate = Inserisci(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1, Percentuale2, Giorni2, "
                                        "FineMese2) VALUES ('30/60 giorni', 50, 30, 0, 50, 60, 0)"));
        // The two debits balance the credit: at 22 per cent, 1000 of goods and 220 of VAT stand
        // against a total of 1220.
        modelloAcquisti = Modello(QStringLiteral("Acquisto merci"), QStringLiteral("A"), QStringLiteral("N"),
                                  {{"005.001.001", "IMP", "D"}, {"004.001.001", "IVA", "D"}, {"003.001.001", "TOT", "A"}});
        // Collecting debits the bank and credits the clients account; the payment template below
        // does the opposite with the suppliers account. Salda picks one of the two by the side of
        // the registration.
        incasso = Modello(QStringLiteral("Incasso"), QStringLiteral("N"), QStringLiteral("V"),
                          {{"001.002.001", "TOT", "D"}, {"002.001.001", "TOT", "A"}});
        pagamento = Modello(QStringLiteral("Pagamento"), QStringLiteral("N"), QStringLiteral("A"),
                            {{"003.001.001", "TOT", "D"}, {"001.002.001", "TOT", "A"}});
        t.Conferma();
        ModelloNota();
        // Also the date given to the payment made in the entry window by AcquistoReverseCharge.
        ctx.DataProposta = QDate(2024, 3, 15);
        // These options must be in place before the first reverse-charge purchase, since the
        // registration record works from this context. RCidCliFor needs the id of the party
        // created above.
        ctx.Opzioni.ReverseCharge = true;
        ctx.Opzioni.RCRegIva = 2;
        ctx.Opzioni.NRegistriIVA = 2;
        ctx.Opzioni.RCidConto = QStringLiteral("007.001.001");
        ctx.Opzioni.RCidContoCliente = QStringLiteral("002.001.002");
        ctx.Opzioni.RCidContoIvaVendite = QStringLiteral("004.002.001");
        ctx.Opzioni.RCidCliFor = clienteRC;
        ctx.Opzioni.RCDescrVendita = QStringLiteral("Autofattura");
        ctx.Opzioni.RCDescrVenditaIncasso = QStringLiteral("Incasso autofattura");
        ctx.Opzioni.RCDescrSenzaIva = QStringLiteral("Giroconto IVA");
        ctx.Opzioni.ProporreElenchiSuVideo = true;
    }

    void Esegui(const QString& sql, const QVariantList& v = {}) { c().Esegui(sql, v); }
    qint32 Inserisci(const QString& sql, const QVariantList& v = {})
    {
        c().Esegui(sql, v);
        // The last id belongs to the latest insert on this connection, so nothing may run between
        // the two calls.
        return qint32(c().UltimoId());
    }
    qint32 Parte(const QString& nome, const QString& tipo)
    {
        return Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES (?, ?, ?)"),
                         {nome, nome, tipo});
    }
    qint32 Modello(const QString& descrizione, const QString& tipo, const QString& riferimento, const QList<QList<const char*>>& righe)
    {
        // Type "N" stores a template without due dates, any other type one with them. The VAT code
        // is fixed at 22; a purchase that needs another replaces it after the template is applied.
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, "
                                                   "Scadenze, NotaAccredito) VALUES (?, ?, ?, 22, ?, 'N')"),
                                    {descrizione, tipo, riferimento, tipo == QLatin1String("N") ? "N" : "S"});
        int n = 0;
        // Each row needs exactly three texts in this order: account, kind of amount, side. Rows
        // are numbered from 1 in list order.
        for (const auto& r : righe)
            Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                   {id, ++n, QString::fromLatin1(r.at(0)), QString::fromLatin1(r.at(1)), QString::fromLatin1(r.at(2))});
        return id;
    }

    // An invoice (or credit note) of `cliFor` issued on the date; its registration.
    qint32 Emetti(qint32 numero, const QDate& data, qint32 termini, bool nota = false, qint32 cliFor = 0)
    {
        Documento d = Fattura(numero);
        d.Data = data;
        // Zero stands for the default client of the base fixture.
        d.IdClifor = cliFor ? cliFor : cliente;
        d.Importi.idCondPag = termini;
        d.Fattura.NotaAccredito = nota;
        // Recalculated once date, party, terms and note flag are final, and before registration,
        // so that what is stored follows the changed document and not the one Fattura built.
        Ricalcola(d);
        const Fatturazione::FatturaScritta f = Registra(d);
        if (f.registrazione.Rifiuto)
            qFatal("%s", qPrintable(*f.registrazione.Rifiuto));
        return f.registrazione.chiave;
    }

    // Collects or pays the open due dates of the registration (all of them, or the first one).
    void Salda(qint32 idPrimanota, const QString& data, bool tutte = true)
    {
        // The registration itself tells the side: type "A" is a purchase to pay, anything else a
        // sale to collect.
        const bool acquisto = Valore(QStringLiteral("SELECT TipoIVA FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {idPrimanota})
                                  .toString() == QLatin1String("A");
        pagamenti::Pagamenti p;
        for (const pagamenti::ScadenzaAperta& s :
             pagamenti::ScadenzeAperte(c(), acquisto ? pagamenti::Lato::Acquisti : pagamenti::Lato::Vendite))
            if (s.idPrimanota == idPrimanota && (tutte || p.selezionate.isEmpty()))
                p.selezionate << s;
        p.modello = pagamenti::VoceModello{acquisto ? pagamento : incasso, acquisto ? QStringLiteral("Pagamento") : QStringLiteral("Incasso")};
        p.data = data;
        p.descrizione = acquisto ? QStringLiteral("Pagamento") : QStringLiteral("Incasso");
        // Starts false and is set only inside the callback, so a callback that never runs and a
        // payment that is refused both end in qFatal.
        bool fatto = false;
        modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { fatto = pagamenti::RegistraPagamentiIncassi(s, ctx, p).Registrati(); });
        if (!fatto)
            qFatal("payment");
    }

    // A purchase from the supplier with the reverse-charge code, taxable 1.000,00; with
    // `pagataSubito` its due date is paid in the entry window before the first save.
    qint32 AcquistoReverseCharge(const QString& numero, bool pagataSubito)
    {
        RegistrazioneIVA r = RegistrazioneIVA::Nuova(ctx);
        r.IdCliForDocumento = fornitore;
        if (!r.ApplicaModello(ctx, modelloAcquisti))
            qFatal("template");
        // The line exists only once the template has been applied, and its VAT code is replaced
        // before the amounts are worked out from it.
        r.Parti.RigheIVA[0].idTabIVA = 922;
        r.Parti.RigheIVA[0].Imponibile = I("1000");
        // From here each step uses the one before: VAT from the taxable amount, the total from the
        // VAT lines, then the due dates, and last the journal rows. Changing the order would build
        // them on stale amounts.
        modRigheIVA::ImpostaDaImponibileRiga(c(), r.Parti.RigheIVA[0], contabilita::Moneta::Euro);
        r.ImportoTotale = r.Totali(ctx).Totale();
        r.NDocumento = numero;
        r.idCondPag = condPag;
        r.CalcolaScadenze(ctx);
        r.RigheDaModello(ctx);
        // The due date is paid while the registration exists only in memory, before Scrivi; Salda
        // instead works on due dates already stored.
        if (pagataSubito) {
            TestataGiornale t;
            t.Tipo = QStringLiteral("M");
            t.DataArticolo = t.DataCompetenza = ctx.DataProposta;
            t.Descrizione = QStringLiteral("Pagamento immediato");
            t.ContoDare = QStringLiteral("003.001.001");
            t.ContoAvere = QStringLiteral("001.002.001");
            // The amount comes from the first computed due date, so CalcolaScadenze must have run.
            // Debit and credit rows both carry it, which keeps the article balanced.
            t.ImportoEuro = r.Parti.ElencoScadenze[0].Importo;
            RigaGiornale dare, avere;
            dare.idConto = t.ContoDare;
            dare.ImportoDareEuro = t.ImportoEuro;
            avere.idConto = t.ContoAvere;
            avere.ImportoAvereEuro = t.ImportoEuro;
            SiSempre si;
            r.PagaScadenza(ctx, 0, t, {dare, avere}, si);
        }
        SiSempre si;
        // Validation comes before writing, and its questions are answered yes without a window.
        const Esiti e = r.Valida(ctx, si);
        if (!e.Valido())
            qFatal("%s", qPrintable(e.Messaggi().join(QLatin1Char('|'))));
        RegistrazioneScritta scritta;
        // Two ways to fail: the write did not complete, or it completed with a refusal in
        // `scritta`.
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = r.Scrivi(s, ctx); }) || scritta.Rifiuto)
            qFatal("purchase");
        // The record takes over the result only after the write has succeeded.
        r.Applica(ctx, scritta);
        return scritta.chiave;
    }

    // An article without registration whose rows carry the party (closing and opening rows).
    void ArticoloCliFor(const QString& data, qint32 parte, const QString& conto, const char* dare, const char* avere)
    {
        // One of the two amounts is expected to be zero, and a zero debit selects the closing
        // form. With "0" and "10" the article is a closing of 10 that debits 009.001.001 and
        // credits the given account; with "10" and "0" it is an opening with the accounts swapped.
        const Importo d = I(dare), a = I(avere);
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, ContoDare, "
                                                   "ContoAvere, Importo, ImportoEuro, Tipo, LinkPrimanotaMovimenti) "
                                                   "VALUES (?, ?, ?, ?, ?, 0, ?, 'A', 0)"),
                                    {data, data, d.Zero() ? QStringLiteral("Chiusura conti") : QStringLiteral("Apertura conti"),
                                     d.Zero() ? QStringLiteral("009.001.001") : conto, d.Zero() ? conto : QStringLiteral("009.001.001"),
                                     (d + a).PerDb()});
        // The second row mirrors the amounts of the first so the article balances. Only the first
        // carries the party; the counter row has NULL, so a search by party finds one row per
        // article.
        Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, "
                              "ImportoAvereEuro, IdClifor) VALUES (?, 1, ?, 0, 0, ?, ?, ?), (?, 2, '009.001.001', 0, 0, ?, ?, NULL)"),
               {id, conto, d.PerDb(), a.PerDb(), parte, id, a.PerDb(), d.PerDb()});
    }

    // Stands in for the user wherever the engine asks for confirmation, so the fixture never waits
    // for an answer.
    class SiSempre : public Domande {
    public:
        bool Chiedi(const QString&) override { return true; }
    };
};

// Two invoices and a credit note of ROSSI (the first paid in two instalments, the second after
// the period), two reverse-charge purchases from BIANCHI (the first paid later, the second paid
// in the entry window before its first save), the closing of 2023 and the opening of 2024 for
// ROSSI, and a row of 2023 only for VERDI.
struct MovimentiCliFor : DittaEstratti {
    // The base constructor has already run, so accounts, templates and options are ready. Each
    // document must be issued before the Salda call that uses its key.
    MovimentiCliFor()
    {
        const qint32 f1 = Emetti(1, QDate(2024, 2, 10), rate);
        // Settles one of the two instalments; the next call finds only the other still open.
        Salda(f1, QStringLiteral("15/03/2024"), false);
        Salda(f1, QStringLiteral("12/04/2024"));
        const qint32 f2 = Emetti(2, QDate(2024, 5, 20), condPag);
        Salda(f2, QStringLiteral("15/07/2024"));
        // The key is dropped because the credit note is not settled here.
        Emetti(3, QDate(2024, 6, 5), condPag, true);
        // The two purchases differ only in number and in when they are paid: "F-1" through Salda
        // after saving, "F-2" before it.
        const qint32 rc = AcquistoReverseCharge(QStringLiteral("F-1"), false);
        Salda(rc, QStringLiteral("20/03/2024"));
        AcquistoReverseCharge(QStringLiteral("F-2"), true);
        ArticoloCliFor(QStringLiteral("2023-06-30"), verdi, QStringLiteral("002.001.001"), "50", "0");
        // Closing credits the client with 10 and the opening on the next day debits the same 10,
        // so across the two years the pair cancels out, while a period starting in 2024 sees only
        // the opening.
        ArticoloCliFor(QStringLiteral("2023-12-31"), cliente, QStringLiteral("002.001.001"), "0", "10");
        ArticoloCliFor(QStringLiteral("2024-01-01"), cliente, QStringLiteral("002.001.001"), "10", "0");
    }
};
