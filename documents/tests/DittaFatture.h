/*
 * Sets up a working firm in the Ditta constructor, then lets a test take a document through it.
 * Fattura builds one in memory and Ricalcola fills its totals from the VAT summary; Registra or
 * Salva writes it in one unit and hands the result back to the object only after the commit. The
 * other helpers read the outcome from the tables through the same connection, ctx.Db(). The
 * constructor names only an invoice template in DatiAzienda, so a test that needs a credit-note
 * template calls ModelloNota first.
 */
#pragma once
// A euro firm of 2024 for the invoice tests: chart, client, VAT codes, payment terms and an
// invoice template, with the helpers the tests share.

#include <QtTest>

#include "Fixture.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "documents/Fatturazione.h"
#include "documents/modFatture.h"
#include "platform/Database.h"

using modDocumenti::Documento;
using modErroriCondivisione::Scrittura;

// The text must parse as an amount, because the result is dereferenced without a check; meant for
// literals such as "5".
inline Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

// The tables Istantanea photographs. A table missing from this list can change without a
// before-and-after comparison noticing, so one that a save starts to write has to be added here.
inline const QStringList TabelleScritte = {
    QStringLiteral("TestataFatture"),     QStringLiteral("RigheFatture"), QStringLiteral("ProgrDocumenti"),
    QStringLiteral("PrimanotaDocumenti"), QStringLiteral("PrimanotaIVA"), QStringLiteral("PrimanotaMovimenti"),
    QStringLiteral("GiornaleTestata"),    QStringLiteral("GiornaleRighe"), QStringLiteral("GiornaleMagazzino"),
    QStringLiteral("TestataBolle"),       QStringLiteral("RigheBolle"),   QStringLiteral("TestataFattAcc"),
    QStringLiteral("RigheFattAcc"),
};

// A euro firm in 2024 with a chart, a client, two VAT codes, 30-day terms and an invoice
// template (total Dare, taxable and VAT Avere) with its bank-charge account.
struct Ditta {
    AmbienteTest amb;
    // A reference into amb: members are initialised in declaration order, so amb has to stay above
    // it.
    Contesto& ctx = amb.contesto;
    qint32 cliente = 0, condPag = 0, modello = 0;

    Ditta()
    {
        // The firm is entered and its database opened before c() is first used on the next line.
        amb.EntraInDitta(QStringLiteral("Fatture"));
        modDatabase::ApriDatabase();
        db::Transazione t(c());
        for (const QVariantList& r : QList<QVariantList>{{"002.001.001", "Crediti v/clienti", "C", "SP"},
                                                          {"004.002.001", "IVA vendite", "A", "SP"},
                                                          {"006.001.001", "Merci c/vendite", "A", "CE"},
                                                          {"006.002.001", "Spese bancarie addebitate", "A", "CE"}})
            c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('ROSSI', 'ROSSI', 'C')"));
        // Read straight after its own INSERT, since the VAT rows that follow are inserts too. The
        // same holds for condPag and modello below.
        cliente = qint32(c().UltimoId());
        for (const QVariantList& r : QList<QVariantList>{{22, "IVA 22%", 22.0, 100}, {10, "IVA 10%", 10.0, 100}})
            c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (?, ?, ?, ?)"), r);
        c().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        c().Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        c().Esegui(QStringLiteral("INSERT INTO CondPag (Descrizione, Percentuale1, Giorni1, FineMese1) VALUES ('30 giorni', 100, 30, 0)"));
        condPag = qint32(c().UltimoId());
        c().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, "
                                  "NotaAccredito) VALUES ('Fattura di vendita', 'V', 'N', 22, 'S', 'N')"));
        modello = qint32(c().UltimoId());
        // Template rows are numbered from 1 by the pre-increment, and {modello, n} is joined in
        // front of each triple to fill the five placeholders. The total sits on D against taxable
        // and VAT on A, so the sides can balance: for the sample invoice 120,75 = 100,50 + 20,25.
        int n = 0;
        for (const QVariantList& r : QList<QVariantList>{{"002.001.001", "TOT", "D"}, {"006.001.001", "IMP", "A"},
                                                          {"004.002.001", "IVA", "A"}})
            c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                       QVariantList{modello, ++n} + r);
        c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloFatturazione = ?, ContoSpeseBancarie = '006.002.001'"), {modello});
        t.Conferma();
        DatiSessioneT& s = ctx.Sessione;
        // The session holds its own copy of the year and its limits, so these values have to agree
        // with the EserciziContabili and EserciziIVA rows inserted above.
        s.AnnoContabile = s.AnnoIVA = 2024;
        s.DataIniContabile = s.DataIniIVA = QDate(2024, 1, 1);
        s.DataFinContabile = s.DataFinIVA = QDate(2024, 12, 31);
        s.MonetaEsercizio = QStringLiteral("E");
        ctx.Opzioni.MonetaDefault = QStringLiteral("E");
        OpzioniProgramma.MonetaDefault = QStringLiteral("E");
    }

    db::Connessione& c() { return ctx.Db(); }

    // Static, so a test can make rows without a firm at hand. The quantity is a whole number (zero
    // decimals), while the price is text and must parse, as it is dereferenced directly.
    static RigaDocumento Riga(const char* prezzo, qint16 codice, int quantita = 1)
    {
        RigaDocumento r;
        r.Codice = QStringLiteral("A");
        r.Descrizione = QStringLiteral("Viti");
        r.Quantita = decimale::Numero{quantita, 0};
        r.Prezzo = *decimale::DaTesto(QString::fromUtf8(prezzo));
        r.IdTabIVA = codice;
        return r;
    }
    // The engine's invoice saved in one unit; it takes the result once committed.
    bool Salva(modFatture::Fattura& f)
    {
        Fatturazione::FatturaScritta scritta;
        // Scrivi fills scritta inside the unit, and f is left alone if the unit fails. After a
        // commit f takes the result even when the registration carries a Rifiuto, so false can
        // mean either that nothing was committed or that the registration was refused.
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = f.Scrivi(s, ctx); }))
            return false;
        f.Applica(ctx, scritta);
        return !scritta.registrazione.Rifiuto;
    }
    QVariant Registrazione(const QString& colonna, qint32 idPrimanota)
    {
        // The column name is spliced into the SQL, because a placeholder can only stand for a
        // value; pass a plain column name.
        return Valore(QStringLiteral("SELECT %1 FROM PrimanotaDocumenti WHERE idPrimanota = ?").arg(colonna), {idPrimanota});
    }
    QVariant Valore(const QString& sql, const QVariantList& v = {}) { return c().Valore(sql, v); }
    int Conta(const QString& tabella) { return Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toInt(); }

    // 2 × 40,00 at 22% and 1 × 15,50 at 10%, with 5,00 bank charges: taxable 100,50 with the
    // charges on the larger code.
    Documento Fattura(qint32 numero = 1)
    {
        Documento d;
        d.Tipo = TipoDocumento::Fattura;
        d.Numero = numero;
        d.Data = QDate(2024, 3, 15);
        d.IdClifor = cliente;
        d.Importi.idCondPag = condPag;
        d.Fattura.SpeseBanca = I("5");
        RigaDocumento a;
        a.Codice = QStringLiteral("A");
        a.Descrizione = QStringLiteral("Viti");
        a.Quantita = decimale::Numero{2, 0};
        a.Prezzo = decimale::Numero{40, 0};
        a.IdTabIVA = 22;
        // Starts as a copy of the first row, so the description stays "Viti" and only code,
        // quantity, price and VAT code differ.
        RigaDocumento b = a;
        b.Codice = QStringLiteral("B");
        b.Quantita = decimale::Numero{1, 0};
        // Units and number of decimals: 1550 with 2 decimals is 15,50.
        b.Prezzo = decimale::Numero{1550, 2};
        b.IdTabIVA = 10;
        d.Voci = {a, b};
        // Rows come to 2 × 40,00 + 15,50 = 95,50. VAT is 22% of 80,00 + 5,00, which is 18,70, plus
        // 10% of 15,50, which is 1,55: ImportoIVA 20,25 and ImportoTotale 100,50. A test that
        // alters rows or charges afterwards has to call Ricalcola again.
        Ricalcola(d);
        return d;
    }
    RiepilogoIVA Riepilogo(const Documento& d)
    {
        modImportiRiga::ParametriRiepilogo p;
        p.spese = d.Fattura.SpeseBanca + d.Fattura.SpeseTrasporto;
        // Rates are read from TabellaIVA at each call, so a rate changed by a test between two
        // calls counts in the second.
        return modImportiRiga::CalcolaRiepilogoIVA(d.Voci, p, modImportiRiga::AliquoteDaArchivio(c()));
    }
    void Ricalcola(Documento& d)
    {
        d.Importi.ImportoVoci = modImportiRiga::TotaleImportoRighe(d.Voci, QStringLiteral("E"), false, 1, modImportiRiga::AliquoteDaArchivio(c()));
        // Summed from the summary lines, one per line's Imposta, and not row by row, so the total
        // agrees with the per-code amounts that Registra passes on.
        Importo iva;
        for (const RigaRiepilogoIVA& l : Riepilogo(d))
            iva += l.Imposta;
        d.Importi.ImportoIVA = iva;
        // Holds the amount before VAT; the tax stays apart in ImportoIVA.
        d.Importi.ImportoTotale = d.Importi.ImportoVoci + d.Fattura.SpeseBanca;
    }
    // Issues or changes in one unit, with what the invoice window hands over; the document takes
    // the result once committed.
    Fatturazione::FatturaScritta Registra(Documento& d, const Fatturazione::DatiRegistrazione& dati = {})
    {
        Fatturazione::FatturaScritta f;
        // Computed before the unit opens, from the document as the caller left it. If the unit
        // fails, d keeps its state and the caller still gets f back to inspect.
        const RiepilogoIVA riepilogo = Riepilogo(d);
        if (modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { f = Fatturazione::Registra(s, ctx, d, riepilogo, dati); }))
            d.Applica(ctx, f.documento);
        return f;
    }
    QMap<QString, QList<QVariantList>> Istantanea()
    {
        QMap<QString, QList<QVariantList>> tutto;
        // Sorting by the first two columns gives rows a steady order, so two snapshots can be
        // compared directly.
        for (const QString& t : TabelleScritte)
            tutto.insert(t, c().Righe(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(t)));
        return tutto;
    }
    QVariant Contatore(const QString& codice)
    {
        // Fixed to 2024, the year the firm works in; a document dated in another year needs its
        // own query.
        return Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = 2024 AND TipoDocumento = ?"), {codice});
    }
    // The credit-note template, the invoice's reversed, as the firm's credit-note model.
    qint32 ModelloNota()
    {
        // Same accounts as the invoice template with D and A swapped on each row. Every call adds
        // a new template and points DatiAzienda to it, so the last call wins.
        c().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, "
                                  "NotaAccredito) VALUES ('Nota di accredito', 'V', 'N', 22, 'S', 'S')"));
        const qint32 id = qint32(c().UltimoId());
        int n = 0;
        for (const QVariantList& r : QList<QVariantList>{{"002.001.001", "TOT", "A"}, {"006.001.001", "IMP", "D"},
                                                          {"004.002.001", "IVA", "D"}})
            c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                       QVariantList{id, ++n} + r);
        c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloNotaAccredito = ?"), {id});
        return id;
    }
    // Dare and Avere of the invoice's article.
    std::pair<Importo, Importo> Lati(qint32 idPrimanota)
    {
        // An aggregate without GROUP BY returns one row even when no article matches, so r.at(0)
        // exists in that case too, with both sums null.
        const QList<QVariantList> r = c().Righe(
            QStringLiteral("SELECT SUM(r.ImportoDareEuro), SUM(r.ImportoAvereEuro) FROM GiornaleRighe r "
                           "JOIN GiornaleTestata t ON t.idTestata = r.idTestata WHERE t.idPrimanota = ?"),
            {idPrimanota});
        return {Importo::DaDb(r.at(0).at(0)), Importo::DaDb(r.at(0).at(1))};
    }
};

