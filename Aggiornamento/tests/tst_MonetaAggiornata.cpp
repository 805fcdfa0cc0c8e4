// A firm written by a version before the documents' currency column: the update adds the
// column and each header takes the firm's currency, never an empty one; a code already stored
// stays as it is. A lire firm converted to euro and then updated: every document reads, shows
// and prints what it did before (a lire invoice's header and due dates its VAT lines in euro,
// each to the cent, as the euro firm computes them), saved again unchanged stores it and asks
// nothing, and an order carries its prices into a delivery note or an invoice. Whatever its
// instalments, currency and payments, an invoice, credit note or accompanying invoice of the
// lire year comes out of the conversion with the header and due dates the euro firm computes
// for it (a schedule wholly paid as it was collected), and saved again unchanged asks nothing.
#include <QtTest>

#include <cmath>
#include <numeric>

#include "Aggiornamento/modAggiornamento.h"
#include "DittaVecchia.h"
#include "DomandeProva.h"
#include "Fixture.h"
#include "core/TipiDocumento.h"
#include "core/modManutenzione.h"
#include "core/modOpzioni.h"
#include "documents/CaricaDocumenti.h"
#include "documents/StampaDocumenti.h"
#include "documents/modFatture.h"
#include "documents/tests/AvvisiProva.h"
#include "documents/tests/ModuliDiProva.h"
#include "platform/Database.h"

using namespace dittavecchia;
using modDocumenti::Documento;
using modErroriCondivisione::Scrittura;

namespace {

// How a document's currency was stored: "L", "E", or Null by a version without the column
// (the firm's lire then).
const QStringList Monete = {QStringLiteral("L"), QStringLiteral("E"), QStringLiteral("Null")};

struct DittaInLire : moduliprova::Ditta {
    qint32 condPag = 0;

    // Lire, in its 2001 year, with 30-day terms and an invoice template (total Dare, taxable and
    // VAT Avere, bank charges on their own account); the client's record carries 2.500 lire of
    // bank charges.
    DittaInLire()
    {
        c().Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = 'L'"));
        ctx.Opzioni.MonetaDefault = QStringLiteral("L");
        for (const QVariantList& r : QList<QVariantList>{{"002.001.001", "Crediti v/clienti", "C", "SP"},
                                                          {"004.002.001", "IVA vendite", "A", "SP"},
                                                          {"006.001.001", "Merci c/vendite", "A", "CE"},
                                                          {"006.002.001", "Spese bancarie addebitate", "A", "CE"}})
            c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        c().Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        c().Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2001, '2001-01-01', '2001-12-31')"));
        condPag = qint32(datiprova::Inserisci(QStringLiteral("CondPag"), {{QStringLiteral("Descrizione"), QStringLiteral("30 giorni")},
                                                                          {QStringLiteral("Percentuale1"), 100},
                                                                          {QStringLiteral("Giorni1"), 30},
                                                                          {QStringLiteral("FineMese1"), 0}},
                                                    &c()));
        const qint64 modello = datiprova::Inserisci(QStringLiteral("ModelliTestata"), {{QStringLiteral("Descrizione"), QStringLiteral("Vendita")},
                                                                                       {QStringLiteral("TipoIVA"), QStringLiteral("V")},
                                                                                       {QStringLiteral("TipoIVARiferimento"), QStringLiteral("N")},
                                                                                       {QStringLiteral("idTabIVA"), 22},
                                                                                       {QStringLiteral("Scadenze"), QStringLiteral("S")},
                                                                                       {QStringLiteral("NotaAccredito"), QStringLiteral("N")}},
                                                        &c());
        int n = 0;
        for (const QVariantList& r : QList<QVariantList>{{"002.001.001", "TOT", "D"}, {"006.001.001", "IMP", "A"}, {"004.002.001", "IVA", "A"}})
            c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                       QVariantList{modello, ++n} + r);
        const qint64 nota = datiprova::Inserisci(QStringLiteral("ModelliTestata"), {{QStringLiteral("Descrizione"), QStringLiteral("Nota")},
                                                                                    {QStringLiteral("TipoIVA"), QStringLiteral("V")},
                                                                                    {QStringLiteral("TipoIVARiferimento"), QStringLiteral("N")},
                                                                                    {QStringLiteral("idTabIVA"), 22},
                                                                                    {QStringLiteral("Scadenze"), QStringLiteral("S")},
                                                                                    {QStringLiteral("NotaAccredito"), QStringLiteral("S")}},
                                                     &c());
        for (const QVariantList& r : QList<QVariantList>{{"002.001.001", "TOT", "A"}, {"006.001.001", "IMP", "D"}, {"004.002.001", "IVA", "D"}})
            c().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES (?, ?, ?, ?, ?)"),
                       QVariantList{nota, ++n} + r);
        c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloFatturazione = ?, ModelloNotaAccredito = ?, "
                                  "ContoSpeseBancarie = '006.002.001'"),
                   {modello, nota});
        c().Esegui(QStringLiteral("UPDATE CliFor SET SpeseBanca = ?, idCondPag = ? WHERE idCliFor = ?"),
                   {fatturaprova::I("2500").PerDb(), condPag, cliente});
        DatiSessioneT& s = ctx.Sessione;
        s.AnnoContabile = s.AnnoIVA = 2001;
        s.DataIniContabile = s.DataIniIVA = QDate(2001, 1, 1);
        s.DataFinContabile = s.DataFinIVA = QDate(2001, 12, 31);
        s.DataDiLavoro = QDate(2001, 11, 15);
        s.MonetaEsercizio = QStringLiteral("L");
    }

    // Converted as the window does, then closed, updated and opened again as the program does
    // after installing a new version.
    void ConvertiEAggiorna()
    {
        const auto orfani = modDatabase::OrfaniRelazioni(c());
        Esiti esiti;
        QVERIFY(modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { modManutenzione::ConvertiInEuro(s, ctx, orfani, esiti); }));
        QVERIFY(esiti.Valido());
        const QString file = c().File();
        modDatabase::ChiudiDatabase();
        const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
        QVERIFY2(e.aggiornato, qPrintable(e.motivo));
        QVERIFY(modDatabase::ApriDatabase());
        modOpzioni::LeggiMonetaDefault(ctx);
        QCOMPARE(ctx.Opzioni.MonetaDefault, QStringLiteral("E"));
    }

    static bool DiFattura(TipoDocumento tipo) { return tipo == TipoDocumento::Fattura || tipo == TipoDocumento::FatturaAcc; }

    // A document of the kind in currency `moneta` ("L" or "E"), 15/11/2001:
    // two rows, and for the invoices a 10% discount, transport, the client's bank charges (its
    // record's 2.500 lire as they are), stamp duty and (invoices) a 20% withholding; the
    // header's amounts stored in the firm's currency as the windows store them. An invoice is
    // issued as its window issues it, with its registration. `millesimi`: the second row of a
    // euro document 5 x 2,171.
    qint32 Documento(TipoDocumento tipo, const QString& moneta, bool millesimi = false)
    {
        const bool lire = moneta == u"L";
        modDocumenti::Documento d = Nuovo(tipo);
        d.Data = QDate(2001, 11, 15);
        d.Moneta = lire ? ::Moneta::Lire : ::Moneta::Euro;
        d.Voci[0].Prezzo = lire ? decimale::Numero{96814, 0} : decimale::Numero{50, 0};
        d.Voci[1].Prezzo = lire ? decimale::Numero{38745, 0} : decimale::Numero{2001, 2};
        if (millesimi) {
            d.Voci[1].Quantita = decimale::Numero{5, 0};
            d.Voci[1].Prezzo = decimale::Numero{2171, 3};
        }
        const auto firma = [&](const char* v) { return modDocumenti::InMonetaDitta(fatturaprova::I(v), d.Moneta, ::Moneta::Lire); };
        if (!DiFattura(tipo)) {
            if (TipiDocumento::Di(tipo).conImporti)
                modDocumenti::CalcolaTotali(ctx, d);
            return Scrivi(d);
        }
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx, tipo);
        f.Doc.IdClifor = d.IdClifor;
        f.Doc.Moneta = d.Moneta;
        f.Doc.Voci = d.Voci;
        f.Doc.Trasporto.idDestinazione = d.Trasporto.idDestinazione;
        f.Doc.Importi.idCondPag = condPag;
        f.Doc.Fattura.ScontoAbituale = 10;
        f.Doc.Fattura.SpeseTrasporto = firma(lire ? "19363" : "10");
        f.Doc.Fattura.SpeseBanca = fatturaprova::I("2500");
        f.Doc.Fattura.SpeseBolli = firma(lire ? "3873" : "2");
        if (tipo == TipoDocumento::Fattura) {
            f.Doc.Fattura.UsaRitenutaAcconto = true;
            f.Doc.Fattura.PercRitAcconto = 20;
        }
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        DomandeProva domande;
        domande.risposte = QList<bool>(10, true);
        if (!f.Valida(ctx, domande).Valido())
            return 0;
        Fatturazione::FatturaScritta scritta;
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = f.Scrivi(s, ctx); })
            || scritta.registrazione.Rifiuto)
            return 0;
        return scritta.documento.chiave.IdDocumento;
    }

    // Payment terms of these percentages, due 30, 60, 90 days on.
    qint32 Condizioni(const QList<int>& percentuali)
    {
        QVariantMap campi = {{QStringLiteral("Descrizione"), QStringLiteral("Rate")}};
        for (qsizetype k = 0; k < percentuali.size(); ++k) {
            campi.insert(QStringLiteral("Percentuale%1").arg(k + 1), percentuali.at(k));
            campi.insert(QStringLiteral("Giorni%1").arg(k + 1), 30 * (k + 1));
            campi.insert(QStringLiteral("FineMese%1").arg(k + 1), 0);
        }
        return qint32(datiprova::Inserisci(QStringLiteral("CondPag"), campi, &c()));
    }

    // An invoice ("F"), credit note ("NC") or accompanying invoice ("FA") of 15/11/2001 in lire
    // or euro, issued as its window issues it with the terms given: a row of 178.021 lire
    // (123,45 euro) at 22%, one of 1.000 lire (6,78 euro) on the exempt code 8, and 1.000 lire
    // of bank charges; no discount, no other charge, no withholding. `esente`: the lire of the
    // exempt code's row instead.
    qint32 Semplice(const QString& tipo, bool lire, qint32 condizioni, qint64 esente = 1000)
    {
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx, tipo == u"FA" ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura);
        if (tipo == u"NC" && !f.ImpostaNotaAccredito(ctx, true))
            return 0;
        const modDocumenti::Documento d = Nuovo(f.Doc.Tipo);
        f.Doc.IdClifor = d.IdClifor;
        f.Doc.Trasporto.idDestinazione = d.Trasporto.idDestinazione;
        f.Doc.Moneta = lire ? ::Moneta::Lire : ::Moneta::Euro;
        f.Doc.Voci = d.Voci;
        f.Doc.Voci[0].Quantita = f.Doc.Voci[1].Quantita = decimale::Numero{1, 0};
        f.Doc.Voci[0].Prezzo = lire ? decimale::Numero{178021, 0} : decimale::Numero{12345, 2};
        f.Doc.Voci[1].Prezzo = lire ? decimale::Numero{esente, 0} : decimale::Numero{678, 2};
        f.Doc.Importi.idCondPag = condizioni;
        f.Doc.Fattura.SpeseBanca = fatturaprova::I("1000");
        f.Doc.Fattura.UsaRitenutaAcconto = false;
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        DomandeProva domande;
        domande.risposte = QList<bool>(10, true);
        if (!f.Valida(ctx, domande).Valido())
            return 0;
        Fatturazione::FatturaScritta scritta;
        if (!modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = f.Scrivi(s, ctx); })
            || scritta.registrazione.Rifiuto)
            return 0;
        return scritta.documento.chiave.IdDocumento;
    }

    // The invoice's due dates in date order: the amount as stored, and "pagata" when paid.
    QStringList Scadenze(TipoDocumento tipo, qint32 id)
    {
        QStringList s;
        for (const QVariantList& r :
             c().Righe(QStringLiteral("SELECT m.Importo, m.DataMovimento FROM PrimanotaMovimenti m JOIN PrimanotaDocumenti p ON "
                                      "p.idPrimanota = m.idPrimanota WHERE p.IdDocumento = ? AND p.CreatoDa = ? "
                                      "ORDER BY m.DataScadenza, m.idMovimento"),
                       {id, documenti::Codice(tipo)}))
            s << Importo::DaDb(r.at(0)).Testo() + (r.at(1).isNull() ? QString() : QStringLiteral(" pagata"));
        return s;
    }

    // The header's taxable total and VAT as stored.
    QStringList Testata(TipoDocumento tipo, qint32 id)
    {
        const QVariantList r = c().Righe(QStringLiteral("SELECT ImportoTotale, ImportoIVA FROM %1 WHERE IdDocumento = ?")
                                             .arg(TipiDocumento::Di(tipo).Testata()),
                                         {id})
                                   .value(0);
        if (r.size() < 2)
            return {QStringLiteral("(assente)")};
        return {Importo::DaDouble(r.at(0).toDouble()).value_or(Importo()).Testo(),
                Importo::DaDouble(r.at(1).toDouble()).value_or(Importo()).Testo()};
    }

    // Opened and saved again as its window does when nothing is changed: the questions it asks
    // (each answered No); "(non salvato)" when the save is refused.
    QStringList SalvaDiNuovo(TipoDocumento tipo, qint32 id)
    {
        DomandeProva domande;
        const modDocumenti::ChiaveDocumento chiave{tipo, id};
        if (!DiFattura(tipo)) {
            std::optional<modDocumenti::Documento> d = modDocumenti::Documento::Leggi(ctx, chiave);
            if (!d)
                return {QStringLiteral("(assente)")};
            // The window takes the totals it shows from the rows.
            if (TipiDocumento::Di(tipo).conImporti)
                modDocumenti::CalcolaTotali(ctx, *d);
            if (!d->Valida(ctx, domande).Valido() || !Scrivi(*d))
                domande.chieste << QStringLiteral("(non salvato)");
            return domande.chieste;
        }
        QString errore;
        std::optional<modFatture::Fattura> f = modFatture::Fattura::Apri(ctx, chiave, errore);
        if (!f)
            return {QStringLiteral("(assente) ") + errore};
        // What the window asks whenever its totals are computed again, then its checks.
        Esiti esiti;
        f->ControllaTotaleCambiato(ctx, domande, esiti);
        Fatturazione::FatturaScritta scritta;
        if (!f->Valida(ctx, domande).Valido()
            || !modErroriCondivisione::EseguiSenzaDomande(c(), [&](Scrittura& s) { scritta = f->Scrivi(s, ctx); })
            || scritta.registrazione.Rifiuto)
            domande.chieste << QStringLiteral("(non salvato)");
        return domande.chieste;
    }

    // The header's money as stored, each in the document's currency as its window shows it,
    // and as stored in the firm's currency.
    std::pair<QStringList, QStringList> ImportiTestata(TipoDocumento tipo, qint32 id)
    {
        if (!TipiDocumento::Di(tipo).conImporti)
            return {};
        QStringList colonne = {QStringLiteral("ImportoVoci"), QStringLiteral("ImportoIVA"), QStringLiteral("ImportoTotale")};
        if (DiFattura(tipo))
            colonne << QStringLiteral("SpeseTrasporto") << QStringLiteral("SpeseBanca") << QStringLiteral("SpeseBolli")
                    << QStringLiteral("ImportoRitAcc");
        const QList<QVariantList> r = c().Righe(QStringLiteral("SELECT Moneta, %1 FROM %2 WHERE IdDocumento = ?")
                                                    .arg(colonne.join(QStringLiteral(", ")), TipiDocumento::Di(tipo).Testata()),
                                                {id});
        if (r.isEmpty())
            return {};
        const ::Moneta documento = r[0][0].toString() == u"E" ? ::Moneta::Euro : ::Moneta::Lire;
        const ::Moneta ditta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
        QStringList mostrati, scritti;
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            const Importo v = Importo::DaDouble(r[0][i + 1].toDouble()).value_or(Importo());
            mostrati << colonne.at(i) + u' ' + modDocumenti::InMonetaDocumento(v, documento, ditta).Testo();
            scritti << colonne.at(i) + u' ' + v.Testo();
        }
        return {mostrati, scritti};
    }

    // The invoice's registration as stored: VAT rows, due dates, journal rows (both currencies).
    QStringList Registrata(TipoDocumento tipo, qint32 id)
    {
        QStringList f;
        for (const QString& sql :
             {QStringLiteral("SELECT i.idTabIVA, i.Imponibile, i.ImportoIVA FROM PrimanotaIVA i JOIN PrimanotaDocumenti p "
                             "ON p.idPrimanota = i.idPrimanota WHERE p.IdDocumento = ?1 AND p.CreatoDa = ?2 ORDER BY i.nOrdine"),
              QStringLiteral("SELECT m.DataScadenza, m.Importo FROM PrimanotaMovimenti m JOIN PrimanotaDocumenti p "
                             "ON p.idPrimanota = m.idPrimanota WHERE p.IdDocumento = ?1 AND p.CreatoDa = ?2 ORDER BY m.DataScadenza"),
              QStringLiteral("SELECT r.idConto, r.ImportoDare, r.ImportoAvere, r.ImportoDareEuro, r.ImportoAvereEuro FROM GiornaleRighe r "
                             "JOIN GiornaleTestata t ON t.idTestata = r.idTestata JOIN PrimanotaDocumenti p ON p.idPrimanota = "
                             "t.idPrimanota WHERE p.IdDocumento = ?1 AND p.CreatoDa = ?2 ORDER BY r.idConto")})
            for (const QVariantList& r : c().Righe(sql, {id, documenti::Codice(tipo)})) {
                QStringList v;
                for (const QVariant& x : r)
                    v << x.toString();
                f << v.join(u'|');
            }
        return f;
    }

    // Lire to the euro cent and euro cents to the lira, half away from zero (1 euro = 1936,27 lire).
    static qint64 Centesimi(qint64 lire)
    {
        return lire < 0 ? -Centesimi(-lire) : (lire * 20000 + 193627) / 387254;
    }
    static qint64 Lire(qint64 centesimi) { return centesimi < 0 ? -Lire(-centesimi) : (centesimi * 387254 + 10000) / 20000; }

    // A lire invoice as the euro firm computes it, in cents, read before the conversion: its
    // VAT lines (the registration's rows of the lire year) each converted once, the stamp duty
    // outside them once; its due dates that total less the withholding converted once.
    struct InEuro {
        qint64 imponibile = 0, iva = 0, scadenze = 0;
    };
    std::optional<InEuro> FatturaInEuro(TipoDocumento tipo, qint32 id)
    {
        if (!DiFattura(tipo))
            return std::nullopt;
        const QString testata = TipiDocumento::Di(tipo).Testata();
        const QVariantList h = c().Righe(QStringLiteral("SELECT Moneta, SpeseBolli, ImportoRitAcc FROM %1 WHERE IdDocumento = ?")
                                             .arg(testata), {id}).value(0);
        if (h.isEmpty() || h.at(0).toString() == u"E")
            return std::nullopt;
        const auto lire = [](const QVariant& v) { return Importo::DaDouble(v.toDouble()).value_or(Importo()).ParteIntera(); };
        InEuro e;
        e.imponibile = Centesimi(lire(h.at(1)));
        for (const QVariantList& r : c().Righe(QStringLiteral("SELECT i.Imponibile, i.ImportoIVA FROM PrimanotaIVA i JOIN PrimanotaDocumenti p "
                                                              "ON p.idPrimanota = i.idPrimanota WHERE p.IdDocumento = ? AND p.CreatoDa = ?"),
                                               {id, documenti::Codice(tipo)})) {
            e.imponibile += Centesimi(Importo::DaDb(r.at(0)).ParteIntera());
            e.iva += Centesimi(Importo::DaDb(r.at(1)).ParteIntera());
        }
        e.scadenze = e.imponibile + e.iva - (tipo == TipoDocumento::Fattura ? Centesimi(lire(h.at(2))) : 0);
        return e;
    }
    // What such an invoice shows after the conversion: as before, but its header's VAT and
    // taxable total hold the euro of its lines, read back in lire.
    static void Convertita(const InEuro& e, QStringList& figure, QStringList* testata = nullptr)
    {
        const QString iva = QString::number(Lire(e.iva)), imponibile = QString::number(Lire(e.imponibile));
        for (QString& f : figure)
            if (f.startsWith(QLatin1String("testata ")))
                f = f.section(u'/', 0, 0) + u'/' + iva + u'/' + imponibile;
        if (!testata)
            return;
        for (QString& t : *testata) {
            if (t.startsWith(QLatin1String("ImportoIVA ")))
                t = QStringLiteral("ImportoIVA ") + iva;
            else if (t.startsWith(QLatin1String("ImportoTotale ")))
                t = QStringLiteral("ImportoTotale ") + imponibile;
        }
    }

    // What the document reads and its window shows, in its own currency: rows, header amounts,
    // charges, withholding, totals; then what each of its print styles prints.
    QStringList Figure(TipoDocumento tipo, qint32 id)
    {
        const std::optional<modDocumenti::Documento> d = modDocumenti::Documento::Leggi(ctx, c(), tipo, id);
        if (!d)
            return {QStringLiteral("(assente)")};
        const ::Moneta ditta = Codici::MonetaInUso(ctx.Opzioni.MonetaDefault);
        const auto inDocumento = [&](const Importo& v) { return modDocumenti::InMonetaDocumento(v, d->Moneta, ditta).Testo(); };
        QStringList f{QStringLiteral("moneta ") + Codici::Codice(d->Moneta)};
        for (const RigaDocumento& r : d->Voci)
            f << r.Codice + u'|' + modRigheDocumento::TestoNumero(r.Quantita) + u'|' + modRigheDocumento::TestoNumero(r.Prezzo);
        const modImportiRiga::AliquoteIVA aliquote = modImportiRiga::AliquoteDaArchivio(c());
        const modDocumenti::TotaliDocumento t = modDocumenti::Totali(*d, aliquote);
        f << QStringLiteral("righe ") + t.NettoMerce.Testo() + u'/' + t.IVA.Testo();
        if (TipiDocumento::Di(tipo).conImporti)
            f << QStringLiteral("testata ") + inDocumento(d->Importi.ImportoVoci) + u'/' + inDocumento(d->Importi.ImportoIVA) + u'/'
                     + inDocumento(d->Importi.ImportoTotale);
        if (tipo == TipoDocumento::Fattura || tipo == TipoDocumento::FatturaAcc) {
            const modFatture::FigureFattura g = modFatture::Figure(*d, d->Voci, ditta, Fatturazione::SpeseEsenti{}, aliquote);
            f << QStringLiteral("fattura ") + g.NettoMerce.Testo() + u'/' + g.SpeseTrasporto.Testo() + u'/' + g.SpeseBanca.Testo() + u'/'
                     + g.SpeseBolli.Testo() + u'/' + g.IVA().Testo() + u'/' + inDocumento(d->Fattura.ImportoRitAcc);
        }
        for (int stile : {1, 3, 4}) {
            const StampaDocumenti::StileStampa st = StampaDocumenti::RendererDi(tipo, stile);
            if (!st.renderer)
                continue;
            StampanteRegistrata s;
            DomandeUtente domande;
            Esiti avvisi;
            if (st.renderer(ctx, s, domande, avvisi, id, st.riquadri) == StampaModuli::EsitoStampa::Stampato)
                f << QStringLiteral("stile %1: ").arg(stile) + moduliprova::Testi(s).join(u'|');
            else
                f << QStringLiteral("stile %1 non stampato").arg(stile);
        }
        return f;
    }
};

}  // namespace

class tst_MonetaAggiornata : public QObject {
    Q_OBJECT

private slots:
    void colonnaAggiunta_data()
    {
        QTest::addColumn<QString>("ditta");
        QTest::newRow("ditta in lire") << "L";
        QTest::newRow("ditta in euro") << "E";
    }
    void colonnaAggiunta()
    {
        QFETCH(QString, ditta);
        AmbienteTest amb;
        const QString file = amb.CreaDitta(QStringLiteral("Vecchia")) + QStringLiteral("/Brevix.mdb");
        {
            db::Connessione c(file);
            c.Esegui(QStringLiteral("UPDATE KZER00 SET MonetaDefault = ?"), {ditta});
            for (const TipologiaDocumento& t : TipiDocumento::Elenco()) {
                c.Esegui(QStringLiteral("INSERT INTO %1 (Numero, Anno) VALUES (1, 2001)").arg(t.Testata()));
                TabellaDiversa(c, t.Testata(), [](Schema::Tabella& s) {
                    s.colonne.removeIf([](const Schema::Colonna& col) { return col.nome == QLatin1String("Moneta"); });
                });
            }
            // A newer row of one table already has its code.
            c.Esegui(QStringLiteral("ALTER TABLE TestataFatture ADD COLUMN Moneta TEXT(1)"));
            c.Esegui(QStringLiteral("INSERT INTO TestataFatture (Numero, Anno, Moneta) VALUES (2, 2002, 'E')"));
        }
        const modAggiornamento::EsitoArchivio e = modAggiornamento::AggiornaDatabase(file, Modello());
        QVERIFY2(e.aggiornato, qPrintable(e.motivo));
        db::Connessione c(file, db::Connessione::Modo::SolaLettura);
        for (const TipologiaDocumento& t : TipiDocumento::Elenco())
            QCOMPARE(c.Valore(QStringLiteral("SELECT group_concat(COALESCE(Moneta, '<Null>'), ',') FROM (SELECT Moneta FROM %1 "
                                             "ORDER BY Numero)").arg(t.Testata())).toString(),
                     t.tipo == TipoDocumento::Fattura ? ditta + QStringLiteral(",E") : ditta);
    }

    // Every kind of document of a lire firm, in lire, in euro or of a version that stored no
    // currency, before and after the conversion and the update.
    void conversioneEAggiornamento_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("moneta");
        for (const TipologiaDocumento& t : TipiDocumento::Elenco())
            for (const QString& m : Monete)
                QTest::addRow("%s %s", t.codice, qPrintable(m)) << int(t.tipo) << m;
    }
    void conversioneEAggiornamento()
    {
        QFETCH(int, tipo);
        QFETCH(QString, moneta);
        const TipoDocumento t = TipoDocumento(tipo);
        DittaInLire d;
        const qint32 id = d.Documento(t, moneta == u"E" ? moneta : QStringLiteral("L"));
        QVERIFY(id > 0);
        QStringList prima = d.Figure(t, id);
        QCOMPARE(prima.at(1), moneta == u"E" ? QStringLiteral("A1|2|50") : QStringLiteral("A1|2|96814"));
        QVERIFY(!prima.filter(QStringLiteral("stile 4: ")).isEmpty());
        if (const auto e = d.FatturaInEuro(t, id))
            DittaInLire::Convertita(*e, prima);
        if (moneta == u"Null")
            d.c().Esegui(QStringLiteral("UPDATE %1 SET Moneta = NULL WHERE IdDocumento = ?").arg(TipiDocumento::Di(t).Testata()), {id});
        d.ConvertiEAggiorna();
        QCOMPARE(d.Figure(t, id), prima);
    }

    // Every document of the lire firm, reopened after the conversion and the update and saved
    // again with nothing changed as its window saves it: nothing asked; it shows what it showed
    // before; the header stores each amount so that it shows as before, a euro document's to the
    // cent; an invoice's registration stays as the conversion left it. A lire invoice's header
    // and due dates hold from the conversion on what the euro firm computes for it: its VAT
    // lines converted one by one, each to the cent.
    void salvataDiNuovo_data() { conversioneEAggiornamento_data(); }
    void salvataDiNuovo() { SalvataDiNuovo(false); }

    // The same for a euro document whose price has three decimals: 5 x 2,171 = 10,855 is 10,86
    // before the conversion and after it.
    void prezzoAlMillesimo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("moneta");
        for (const TipologiaDocumento& t : TipiDocumento::Elenco())
            QTest::addRow("%s", t.codice) << int(t.tipo) << QStringLiteral("E");
    }
    void prezzoAlMillesimo() { SalvataDiNuovo(true); }

private:
    void SalvataDiNuovo(bool millesimi)
    {
        QFETCH(int, tipo);
        QFETCH(QString, moneta);
        const TipoDocumento t = TipoDocumento(tipo);
        DittaInLire d;
        const qint32 id = d.Documento(t, moneta == u"E" ? moneta : QStringLiteral("L"), millesimi);
        QVERIFY(id > 0);
        QStringList prima = d.Figure(t, id);
        if (millesimi) {
            QVERIFY(prima.contains(QStringLiteral("B2|5|2,171")));
            // 2 x 50,00 + 10,86.
            QVERIFY2(!prima.filter(QRegularExpression(QStringLiteral("^righe 110,86/"))).isEmpty(), qPrintable(prima.join(u'\n')));
        }
        QStringList mostrata = d.ImportiTestata(t, id).first;
        const std::optional<DittaInLire::InEuro> inEuro = d.FatturaInEuro(t, id);
        if (inEuro)
            DittaInLire::Convertita(*inEuro, prima, &mostrata);
        if (moneta == u"Null")
            d.c().Esegui(QStringLiteral("UPDATE %1 SET Moneta = NULL WHERE IdDocumento = ?").arg(TipiDocumento::Di(t).Testata()), {id});
        d.ConvertiEAggiorna();
        const QStringList convertita = d.Registrata(t, id);
        if (inEuro) {
            const QString scadenze = QStringLiteral("SELECT SUM(m.Importo) FROM PrimanotaMovimenti m JOIN PrimanotaDocumenti p ON "
                                                    "p.idPrimanota = m.idPrimanota WHERE p.IdDocumento = ? AND p.CreatoDa = ?");
            QCOMPARE(Importo::DaDb(d.c().Valore(scadenze, {id, documenti::Codice(t)})).Testo(),
                     Importo::DaDecimillesimi(inEuro->scadenze * 100).Testo());
        }
        QCOMPARE(d.SalvaDiNuovo(t, id).join(QStringLiteral(" | ")), QString());
        QCOMPARE(d.Figure(t, id), prima);
        const auto [ora, scritta] = d.ImportiTestata(t, id);
        QCOMPARE(ora, mostrata);
        if (moneta == u"E")
            QCOMPARE(scritta, mostrata);
        if (inEuro) {
            QVERIFY(scritta.contains(QStringLiteral("ImportoIVA ") + Importo::DaDecimillesimi(inEuro->iva * 100).Testo()));
            QVERIFY(scritta.contains(QStringLiteral("ImportoTotale ") + Importo::DaDecimillesimi(inEuro->imponibile * 100).Testo()));
        }
        QCOMPARE(d.Registrata(t, id), convertita);
        if (DittaInLire::DiFattura(t))
            QVERIFY(!convertita.isEmpty());
    }

private slots:

    // Invoices, credit notes and accompanying invoices of the lire year, in lire or euro, with
    // one to three instalments, none, some or all of them paid, the bank charges taxed or exempt
    // beside a row of the exempt code. After the conversion the header holds the euro firm's
    // figures: a lire document's VAT lines, and its exempt bank charges apart, each converted to
    // the cent; a euro document's own. The due dates are each converted to the cent, the last
    // unpaid one taking what is left to the total less what the others hold; a schedule wholly
    // paid stays as collected. Reopened and saved again unchanged: nothing asked, the same
    // header and due dates stored.
    void scadenzeConvertite_data()
    {
        ColonneScadenze();
        const QList<int> tre = {30, 30, 40}, una = {100}, due = {40, 60};
        QTest::newRow("tre rate F L") << "F" << "L" << tre << "---" << false << false;
        QTest::newRow("tre rate NC L") << "NC" << "L" << tre << "---" << false << false;
        QTest::newRow("tre rate FA Null") << "FA" << "Null" << tre << "---" << false << false;
        QTest::newRow("tutte pagate F L") << "F" << "L" << tre << "PPP" << false << false;
        QTest::newRow("tutte pagate NC Null") << "NC" << "Null" << tre << "PPP" << false << false;
        QTest::newRow("tutte pagate FA L") << "FA" << "L" << una << "P" << false << false;
        QTest::newRow("tutte pagate F E") << "F" << "E" << tre << "PPP" << false << false;
        QTest::newRow("ultima pagata F L") << "F" << "L" << tre << "--P" << false << false;
        QTest::newRow("ultima pagata NC L") << "NC" << "L" << tre << "--P" << false << false;
        QTest::newRow("ultima pagata FA E") << "FA" << "E" << tre << "--P" << false << false;
        QTest::newRow("prima pagata F E") << "F" << "E" << tre << "P--" << false << false;
        QTest::newRow("euro F tre rate") << "F" << "E" << tre << "---" << false << false;
        QTest::newRow("euro NC tre rate") << "NC" << "E" << tre << "---" << false << false;
        QTest::newRow("euro FA due rate") << "FA" << "E" << due << "--" << false << false;
        QTest::newRow("esenti F L") << "F" << "L" << una << "-" << true << false;
        QTest::newRow("esenti NC L tre rate") << "NC" << "L" << tre << "---" << true << false;
        QTest::newRow("esenti FA Null tre rate") << "FA" << "Null" << tre << "---" << true << false;
        QTest::newRow("esenti F L tutte pagate") << "F" << "L" << tre << "PPP" << true << false;
        QTest::newRow("esenti FA L ultima pagata") << "FA" << "L" << tre << "--P" << true << false;
        // The document's own reading, not the option of the day.
        QTest::newRow("esenti F L opzione tolta") << "F" << "L" << tre << "---" << true << true;
        QTest::newRow("esenti FA L opzione tolta") << "FA" << "L" << una << "-" << true << true;
        QTest::newRow("tassate F L opzione messa") << "F" << "L" << tre << "---" << false << true;
    }
    void scadenzeConvertite() { ScadenzeConvertite(false); }

    // The same, the flag stored as Null as before it was kept, the option turned or not after
    // the save: the reading its registration gives, not the option of the day.
    void senzaFlag_data()
    {
        ColonneScadenze();
        const QList<int> tre = {30, 30, 40}, una = {100}, due = {40, 60};
        QTest::newRow("esenti F L opzione tolta") << "F" << "L" << tre << "---" << true << true;
        QTest::newRow("esenti NC L opzione tolta") << "NC" << "L" << tre << "P--" << true << true;
        QTest::newRow("esenti FA Null opzione tolta") << "FA" << "Null" << una << "-" << true << true;
        QTest::newRow("tassate F L opzione messa") << "F" << "L" << tre << "---" << false << true;
        QTest::newRow("esenti F L") << "F" << "L" << due << "--" << true << false;
    }
    void senzaFlag() { ScadenzeConvertite(true); }

    // The same, the flag Null, the exempt code's row of 200.010 lire the larger: its charges
    // there not exempt or exempt on that code give the same registration, and in euro, each line
    // converted once, a cent apart. Converted as the option of the day when it gives the
    // registration, else as not exempt: here as booked.
    void senzaFlagPari_data()
    {
        // `cambiata` not exempt: the option turned on without an exempt code.
        ColonneScadenze();
        const QList<int> tre = {30, 30, 40}, una = {100};
        QTest::newRow("tassate F L opzione messa") << "F" << "L" << tre << "---" << false << true;
        QTest::newRow("tassate NC L opzione messa") << "NC" << "L" << una << "-" << false << true;
        QTest::newRow("tassate FA Null opzione messa") << "FA" << "Null" << tre << "P--" << false << true;
        QTest::newRow("tassate F L") << "F" << "L" << tre << "---" << false << false;
        QTest::newRow("esenti F L") << "F" << "L" << tre << "---" << true << false;
        QTest::newRow("esenti FA L") << "FA" << "L" << una << "-" << true << false;
    }
    void senzaFlagPari() { ScadenzeConvertite(true, 200010); }

private:
    static void ColonneScadenze()
    {
        QTest::addColumn<QString>("tipo");     // "F", "NC" (credit note), "FA"
        QTest::addColumn<QString>("moneta");   // "L", "E", "Null" (stored without a currency)
        QTest::addColumn<QList<int>>("rate");  // the terms' percentages
        QTest::addColumn<QString>("pagate");   // per due date in date order: 'P' paid, '-' not
        QTest::addColumn<bool>("esenti");      // "Spese banca esenti I.V.A." with the exempt code 8
        QTest::addColumn<bool>("cambiata");    // the option turned the other way after the save (an exempt code removed)
    }

    // `esente`: the lire of the exempt code's row.
    void ScadenzeConvertite(bool senzaFlag, qint64 esente = 1000)
    {
        QFETCH(QString, tipo);
        QFETCH(QString, moneta);
        QFETCH(QList<int>, rate);
        QFETCH(QString, pagate);
        QFETCH(bool, esenti);
        QFETCH(bool, cambiata);
        const TipoDocumento t = tipo == u"FA" ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura;
        const bool lire = moneta != u"E";
        DittaInLire d;
        if (esenti || cambiata)
            d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = 8"));
        d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = esenti;
        const qint32 id = d.Semplice(tipo, lire, d.Condizioni(rate), esente);
        QVERIFY(id > 0);
        if (cambiata)
            d.ctx.Opzioni.Fatturazione.SpeseBancaEsentiIVA = !esenti;
        if (senzaFlag)
            d.c().Esegui(QStringLiteral("UPDATE %1 SET SpeseBancaEsenti = NULL WHERE IdDocumento = ?").arg(TipiDocumento::Di(t).Testata()), {id});
        // The firm's exempt code goes with the option: the invoice keeps the one it was booked with.
        // Where the charges not exempt fell on the exempt code's row the option comes without it.
        const bool pari = esente > 178021;
        if (cambiata && (esenti || pari))
            d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET CodIVASpBancEsenti = NULL"));
        QCOMPARE(pagate.size(), rate.size());
        const QList<QVariantList> movimenti =
            d.c().Righe(QStringLiteral("SELECT m.idMovimento FROM PrimanotaMovimenti m JOIN PrimanotaDocumenti p ON p.idPrimanota = "
                                       "m.idPrimanota WHERE p.IdDocumento = ? AND p.CreatoDa = ? ORDER BY m.DataScadenza"),
                        {id, documenti::Codice(t)});
        QCOMPARE(movimenti.size(), rate.size());
        for (qsizetype k = 0; k < pagate.size(); ++k)
            if (pagate.at(k) == u'P')
                d.c().Esegui(QStringLiteral("UPDATE PrimanotaMovimenti SET DataMovimento = '2001-12-28' WHERE idMovimento = ?"),
                             {movimenti.at(k).at(0)});

        // The figures, in lire and in cents, from the rows. Lire: the larger line takes the bank
        // charges unless they are exempt, the 22% line's VAT rounded up to the lira; each line,
        // and the exempt charges apart, converted once. Euro: the charges are 1.000 lire
        // converted, the VAT rounded to the cent; the lire firm's due dates came from the lines
        // each in lire.
        const qint64 banca = 1000;
        qint64 imponibile = 0, iva = 0, base = 0;
        if (lire) {
            const qint64 tassate = esenti ? 0 : banca;
            const qint64 riga22 = 178021 + (pari ? 0 : tassate), iva22 = (riga22 * 22 + 99) / 100, riga8 = esente + (pari ? tassate : 0);
            imponibile = DittaInLire::Centesimi(riga22) + DittaInLire::Centesimi(riga8) + (esenti ? DittaInLire::Centesimi(banca) : 0);
            iva = DittaInLire::Centesimi(iva22);
            base = riga22 + iva22 + riga8 + (esenti ? banca : 0);
        } else {
            const qint64 riga22 = 12345 + DittaInLire::Centesimi(banca), iva22 = (riga22 * 22 + 50) / 100, riga8 = 678;
            imponibile = riga22 + riga8;
            iva = iva22;
            base = DittaInLire::Lire(riga22) + DittaInLire::Lire(iva22) + DittaInLire::Lire(riga8);
        }
        // The instalments in lire, each rounded to the lira, the last what the others leave;
        // then each converted, the last unpaid one taking what is left of the total.
        QList<qint64> scadenze;
        qint64 resto = base;
        for (qsizetype k = 0; k < rate.size(); ++k) {
            const qint64 rata = k + 1 == rate.size() ? resto : (base * rate.at(k) + 50) / 100;
            resto -= rata;
            scadenze << DittaInLire::Centesimi(rata);
        }
        const qsizetype ultima = pagate.lastIndexOf(u'-');
        if (ultima >= 0)
            scadenze[ultima] += imponibile + iva - std::accumulate(scadenze.cbegin(), scadenze.cend(), qint64(0));
        QStringList attese;
        for (qsizetype k = 0; k < scadenze.size(); ++k)
            attese << Importo::DaDecimillesimi(scadenze.at(k) * 100).Testo() + (pagate.at(k) == u'P' ? QStringLiteral(" pagata") : QString());
        const QStringList testata = {Importo::DaDecimillesimi(imponibile * 100).Testo(), Importo::DaDecimillesimi(iva * 100).Testo()};

        if (moneta == u"Null")
            d.c().Esegui(QStringLiteral("UPDATE %1 SET Moneta = NULL WHERE IdDocumento = ?").arg(TipiDocumento::Di(t).Testata()), {id});
        d.ConvertiEAggiorna();
        // The reading the conversion took is kept with the document.
        const QVariantList letta = d.c().Righe(QStringLiteral("SELECT SpeseBancaEsenti, CodIVASpeseEsenti FROM %1 WHERE IdDocumento = ?")
                                                   .arg(TipiDocumento::Di(t).Testata()),
                                               {id})
                                       .value(0);
        QCOMPARE(letta, (QVariantList{esenti ? QStringLiteral("S") : QStringLiteral("N"), esenti ? 8 : 0}));
        QCOMPARE(d.Scadenze(t, id), attese);
        QCOMPARE(d.Testata(t, id), testata);
        QCOMPARE(d.SalvaDiNuovo(t, id).join(QStringLiteral(" | ")), QString());
        QCOMPARE(d.Scadenze(t, id), attese);
        QCOMPARE(d.Testata(t, id), testata);
    }

private slots:
    // A customer order of the lire firm loaded, after the conversion and the update, into a
    // delivery note or an invoice in either currency: the same prices, converted when the
    // currencies differ.
    void ordineCaricato_data()
    {
        QTest::addColumn<QString>("ordine");
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<QString>("moneta");
        for (const char* o : {"L", "E"})
            for (TipoDocumento t : {TipoDocumento::Ddt, TipoDocumento::Fattura, TipoDocumento::FatturaAcc})
                for (const char* m : {"L", "E"})
                    QTest::addRow("ordine %s in %s %s", o, TipiDocumento::Di(t).codice, m)
                        << QString::fromLatin1(o) << int(t) << QString::fromLatin1(m);
    }
    void ordineCaricato()
    {
        QFETCH(QString, ordine);
        QFETCH(int, destinazione);
        QFETCH(QString, moneta);
        DittaInLire d;
        const qint32 id = d.Documento(TipoDocumento::OrdineCliente, ordine);
        d.ConvertiEAggiorna();
        const std::optional<Documento> sorgente = Documento::Leggi(d.ctx, d.c(), TipoDocumento::OrdineCliente, id);
        QVERIFY(sorgente.has_value());
        CaricaDocumenti::DocumentoInCorso doc;
        doc.Tipo = TipoDocumento(destinazione);
        doc.Moneta = moneta;
        DomandeProva domande;
        const Esiti e = CaricaDocumenti::CaricaDocumento(d.ctx, doc, *sorgente, domande);
        QVERIFY(e.Valido());
        // The order's prices as written, in the target's currency.
        const QList<double> scritti = ordine == u"L" ? QList<double>{96814, 38745} : QList<double>{50, 20.01};
        QList<double> caricati;
        for (const RigaDocumento& r : doc.Voci)
            if (!r.Codice.isEmpty())
                caricati << decimale::ToDouble(r.Prezzo);
        QCOMPARE(caricati.size(), scritti.size());
        for (qsizetype i = 0; i < scritti.size(); ++i) {
            const double atteso = ordine == moneta ? scritti.at(i) : ordine == u"L" ? scritti.at(i) / 1936.27 : scritti.at(i) * 1936.27;
            QVERIFY2(std::abs(caricati.at(i) - atteso) <= std::abs(atteso) * 1e-12,
                     qPrintable(QStringLiteral("%1 invece di %2").arg(caricati.at(i), 0, 'g', 17).arg(atteso, 0, 'g', 17)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_MonetaAggiornata)
#include "tst_MonetaAggiornata.moc"
