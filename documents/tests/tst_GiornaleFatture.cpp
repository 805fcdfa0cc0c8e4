// The journal of an invoice, credit note or accompanying invoice follows the figures it is
// saved with. Changed as the invoice window changes it (discount, a charge, the withholding,
// another client, a row's VAT code with VAT-included prices, a rate changed by another user
// before the rows are opened again), new or stored, on a model with or without due dates, in
// euro and in lire, with every question answered by its default: the journal stored is the one
// the builder gives from the stored figures, to the cent or the lira, and its party and VAT
// accounts hold what the VAT register holds. Rows edited by hand: a revenue split is kept
// unasked; a VAT amount no longer the register's is asked about, Yes rebuilds, No keeps it.
#include <QtTest>

#include "DittaFatture.h"
#include "core/modLetture.h"
#include "core/modTesto.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/modFatture.h"

using modFatture::Fattura;

namespace {

// Answers from a script; once it is used up, each question gets its box's default button, as
// Enter gives it. Every question is kept, and whether its default was Yes.
class DomandeInvio : public Domande {
public:
    explicit DomandeInvio(QList<bool> risposte = {}) : m_risposte(std::move(risposte)) {}
    bool Chiedi(const QString& domanda) override { return Rispondi(domanda, false); }
    bool ChiediSi(const QString& domanda) override
    {
        conSi << domanda;
        return Rispondi(domanda, true);
    }
    QStringList chieste;
    QStringList conSi;
    QStringList conNo;  // answered No

private:
    bool Rispondi(const QString& domanda, bool predefinita)
    {
        chieste << domanda;
        const bool si = m_risposte.isEmpty() ? predefinita : m_risposte.takeFirst();
        if (!si)
            conNo << domanda;
        return si;
    }
    QList<bool> m_risposte;
};

enum class Genere { Fattura, Nota, Accompagnatoria };
enum class Cambio { Sconto, Trasporto, Banca, Bolli, Ritenuta, Cliente, CodiceIvaCompresa, AliquotaAltrove };

const QString Ricavi = QStringLiteral("006.001.001");
const QString Ricavi2 = QStringLiteral("006.001.002");
const QString Clienti = QStringLiteral("002.001.001");
const QString IvaVendite = QStringLiteral("004.002.001");
const QString Trasporti = QStringLiteral("006.003.001");

// The invoice firm in euro or lire, with a 4 % code, a transport account, a second revenue
// account, the credit-note template and a second client on its own revenue account who pays
// bank charges; its models with or without due dates.
struct DittaG : Ditta {
    qint32 altro = 0;
    bool lire = false;

    DittaG(bool inLire, bool scadenze) : lire(inLire)
    {
        for (const QVariantList& r : QList<QVariantList>{{Ricavi2, "Merci c/vendite diverse", "A", "CE"},
                                                          {"006.001.009", "Ricavi del cliente", "A", "CE"},
                                                          {Trasporti, "Trasporti addebitati", "A", "CE"}})
            c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        c().Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (4, 'IVA 4%', 4, 100)"));
        c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ContoSpeseTrasporto = ?"), {Trasporti});
        ModelloNota();
        c().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, idContoCliente, SpeseBanca) "
                                  "VALUES ('VERDI', 'VERDI', 'C', '006.001.009', ?)"),
                   {Imp("2", "2000").PerDb()});
        altro = qint32(c().UltimoId());
        if (!scadenze)
            c().Esegui(QStringLiteral("UPDATE ModelliTestata SET Scadenze = 'N'"));
        const QString m = lire ? QStringLiteral("L") : QStringLiteral("E");
        ctx.Sessione.MonetaEsercizio = m;
        ctx.Opzioni.MonetaDefault = m;
        OpzioniProgramma.MonetaDefault = m;
        ctx.Sessione.DataDiLavoro = QDate(2024, 3, 15);
    }

    // An amount of the firm's currency.
    Importo Imp(const char* euro, const char* inLire) const { return I(lire ? inLire : euro); }
    Moneta Anno() const { return lire ? Moneta::Lire : Moneta::Euro; }

    // A new document of the kind for ROSSI on 30-day terms: goods 81,01 at 22 % and 15,50 at
    // 10 % (81.010 and 15.500 lire), the journal proposed as the "Contabilità" page shows it.
    modFatture::Fattura Nuova(Genere genere, bool ivaCompresa)
    {
        const TipoDocumento tipo = genere == Genere::Accompagnatoria ? TipoDocumento::FatturaAcc : TipoDocumento::Fattura;
        modFatture::Fattura f = modFatture::Fattura::Nuova(ctx, tipo);
        f.Doc.IdClifor = cliente;
        f.Doc.Importi.idCondPag = condPag;
        f.Doc.PrezziUnitariIVACompresa = ivaCompresa;
        if (genere == Genere::Nota)
            f.ImpostaNotaAccredito(ctx, true);
        if (genere == Genere::Accompagnatoria)
            RegoleBolleOrdini::ImpostaTrasporto(f.Doc, {.idDestinazione = cliente});
        f.Doc.Voci = {Riga(lire ? "81010" : "81,01", 22), Riga(lire ? "15500" : "15,50", 10)};
        f.Ricalcola(ctx);
        f.CostruisciGiornale(ctx);
        return f;
    }
    modFatture::Fattura Riaperta(const modFatture::Fattura& f)
    {
        QString errore;
        std::optional<modFatture::Fattura> l = modFatture::Fattura::Apri(ctx, f.Doc.ChiaveLetta(), errore);
        if (!l)
            qFatal("stored invoice not found");
        return *l;
    }
    // The journal rows stored for the registration, in their order.
    QList<QVariantList> GiornaleMemorizzato(qint32 idPrimanota)
    {
        return c().Righe(QStringLiteral("SELECT r.idConto, r.ImportoDare, r.ImportoAvere, r.ImportoDareEuro, r.ImportoAvereEuro, "
                                        "COALESCE(r.Descrizione, '') FROM GiornaleRighe r JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                        "WHERE t.idPrimanota = ? AND t.Tipo = 'D' ORDER BY r.NumeroRiga"),
                         {idPrimanota});
    }
    // Dare less Avere of an account in the article, in the year's currency.
    Importo Saldo(qint32 idPrimanota, const QString& conto)
    {
        const QString colonna = lire ? QString() : QStringLiteral("Euro");
        return Importo::DaDb(c().Valore(QStringLiteral("SELECT COALESCE(SUM(r.ImportoDare%1 - r.ImportoAvere%1), 0) FROM GiornaleRighe r "
                                                       "JOIN GiornaleTestata t ON t.idTestata = r.idTestata "
                                                       "WHERE t.idPrimanota = ? AND t.Tipo = 'D' AND r.idConto = ?")
                                            .arg(colonna),
                                        {idPrimanota, conto}));
    }
};

QList<QVariantList> Importi(const QList<RigaGiornale>& righe)
{
    QList<QVariantList> v;
    for (const RigaGiornale& r : righe)
        v << QVariantList{r.idConto,           r.ImportoDare.PerDb(),      r.ImportoAvere.PerDb(),
                          r.ImportoDareEuro.PerDb(), r.ImportoAvereEuro.PerDb(), r.Descrizione};
    return v;
}

// A journal row's side of an amount in the year's currency, the other currency as the grid
// fills it.
void Avere(RigaGiornale& r, const Importo& v, Moneta anno) { modGiornale::ImpostaAvere(r, v, anno); }

int RigaDi(const QList<RigaGiornale>& righe, const QString& conto)
{
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).idConto == conto)
            return i;
    return -1;
}

// The recompute questions among those asked: after a changed amount, or at the save for a
// journal whose side no longer holds the figures.
QStringList Ricalcoli(const QStringList& chieste)
{
    QStringList r;
    for (const QString& q : chieste)
        if (q.endsWith(modFatture::TestoRicalcoloGiornale(QString())))
            r << q;
    return r;
}

}  // namespace

Q_DECLARE_METATYPE(Genere)
Q_DECLARE_METATYPE(Cambio)

class TestGiornaleFatture : public QObject {
    Q_OBJECT

private slots:
    void giornaleDelleFigure_data();
    void giornaleDelleFigure();
    void giornaleAMano_data();
    void giornaleAMano();
    void senzaModello_data();
    void senzaModello();
    void tenutoConIlNo_data();
    void tenutoConIlNo();
    void modelloCambiato_data();
    void modelloCambiato();
    void bolliDallaContabilita_data();
    void bolliDallaContabilita();
};

void TestGiornaleFatture::giornaleDelleFigure_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<bool>("memorizzata");
    QTest::addColumn<bool>("scadenze");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<Cambio>("cambio");
    const std::pair<Genere, const char*> generi[] = {
        {Genere::Fattura, "fattura"}, {Genere::Nota, "nota"}, {Genere::Accompagnatoria, "accompagnatoria"}};
    const std::pair<Cambio, const char*> cambi[] = {
        {Cambio::Sconto, "sconto"},
        {Cambio::Trasporto, "trasporto"},
        {Cambio::Banca, "spese banca"},
        {Cambio::Bolli, "bolli"},
        {Cambio::Ritenuta, "ritenuta"},
        {Cambio::Cliente, "altro cliente"},
        {Cambio::CodiceIvaCompresa, "codice IVA di una riga, prezzi IVA compresa"},
        {Cambio::AliquotaAltrove, "aliquota cambiata altrove, poi Righe"}};
    // Every way for an invoice; credit notes and accompanying invoices reopened on a model
    // without due dates, where nothing asks.
    for (const auto& [genere, nome] : generi)
        for (const bool memorizzata : {false, true})
            for (const bool scadenze : {true, false})
                for (const bool lire : {false, true})
                    for (const auto& [cambio, testo] : cambi)
                        if (genere == Genere::Fattura || (memorizzata && !scadenze))
                            QTest::addRow("%s %s, %s, %s: %s", nome, memorizzata ? "riaperta" : "nuova",
                                          scadenze ? "con scadenze" : "senza scadenze", lire ? "lire" : "euro", testo)
                                << genere << memorizzata << scadenze << lire << cambio;
}

void TestGiornaleFatture::giornaleDelleFigure()
{
    QFETCH(Genere, genere);
    QFETCH(bool, memorizzata);
    QFETCH(bool, scadenze);
    QFETCH(bool, lire);
    QFETCH(Cambio, cambio);
    DittaG d(lire, scadenze);
    Fattura f = d.Nuova(genere, cambio == Cambio::CodiceIvaCompresa);
    if (memorizzata) {
        DomandeInvio prima;
        const Esiti e = f.Valida(d.ctx, prima);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
        QVERIFY(d.Salva(f));
        f = d.Riaperta(f);
    }

    // The window's chains, every box answered by Enter.
    DomandeInvio domande;
    Esiti esiti;
    const auto dopoImporti = [&] {
        f.Ricalcola(d.ctx);
        f.ControllaTotaleCambiato(d.ctx, domande, esiti);
    };
    const Importo merce = f.TotaleMerce;
    const Importo registrato = f.TotaleRegistrato(d.ctx);
    const Importo lordo = f.TotaleDocumento();
    switch (cambio) {
    case Cambio::Sconto:
        f.Doc.Fattura.ScontoAbituale = 10;
        dopoImporti();
        break;
    case Cambio::Trasporto:
        f.Doc.Fattura.SpeseTrasporto = d.Imp("10", "10000");
        dopoImporti();
        break;
    case Cambio::Banca:
        f.Doc.Fattura.SpeseBanca = d.Imp("3", "3000");
        dopoImporti();
        break;
    case Cambio::Bolli:
        f.Doc.Fattura.SpeseBolli = d.Imp("2", "2000");
        dopoImporti();
        break;
    case Cambio::Ritenuta:
        f.Doc.Fattura.UsaRitenutaAcconto = true;
        f.Doc.Fattura.PercRitAcconto = 20;
        dopoImporti();
        break;
    case Cambio::Cliente:
        f.Doc.IdClifor = d.altro;
        modFatture::ValoriCliente(f.Doc, *modLetture::LeggiCliFor(d.ctx, d.altro), modFatture::OrigineCliente::Scelto);
        dopoImporti();
        break;
    case Cambio::CodiceIvaCompresa:
        // The gross price stays: only the split between taxable amount and VAT moves (in lire
        // a tax goes up to the next lira, which may move it by one).
        f.Doc.Voci.first().IdTabIVA = 4;
        f.Ricalcola(d.ctx);
        if (!lire)
            QCOMPARE(f.TotaleDocumento(), lordo);
        f.DopoRighe(d.ctx, merce, registrato, domande, esiti);
        break;
    case Cambio::AliquotaAltrove: {
        {
            db::Connessione altra(d.c().File());
            altra.Esegui(QStringLiteral("UPDATE TabellaIVA SET Aliquota = 24 WHERE idTabIVA = 22"));
        }
        // "Righe" opened and closed again, as the refusal of the save says.
        f.Ricalcola(d.ctx);
        f.DopoRighe(d.ctx, merce, registrato, domande, esiti);
        break;
    }
    }
    const Esiti e = f.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.conNo, QStringList());
    QVERIFY(d.Salva(f));
    const qint32 id = *f.idPrimanota;

    // The journal stored is the builder's from the stored figures, in both columns.
    Fattura l = d.Riaperta(f);
    l.Parti.RigheArticolo.clear();
    l.CostruisciGiornale(d.ctx);
    QCOMPARE(d.GiornaleMemorizzato(id), Importi(l.Parti.RigheArticolo));
    // The party and VAT accounts hold what the VAT register holds (the party also the stamp duty).
    const QList<QVariantList> iva = d.c().Righe(
        QStringLiteral("SELECT COALESCE(SUM(Imponibile), 0), COALESCE(SUM(ImportoIVA), 0) FROM PrimanotaIVA WHERE idPrimanota = ?"), {id});
    const Importo imponibile = Importo::DaDb(iva.first().at(0));
    const Importo imposta = Importo::DaDb(iva.first().at(1));
    const bool nota = genere == Genere::Nota;
    const Importo totale = imponibile + imposta + (cambio == Cambio::Bolli ? d.Imp("2", "2000") : Importo());
    QCOMPARE(d.Saldo(id, Clienti), nota ? -totale : totale);
    QCOMPARE(d.Saldo(id, IvaVendite), nota ? imposta : -imposta);
    if (genere == Genere::Fattura && cambio == Cambio::Trasporto) {
        // By hand: the transport goes onto the larger code, 81,01 + 10,00 at 22 % (20,02) and
        // 15,50 at 10 % (1,55); in lire 91.010 at 22 % (20.022,2, up to 20.023) and 15.500 at
        // 10 % (1.550).
        QCOMPARE(d.Saldo(id, Clienti), d.Imp("128,08", "128083"));
        QCOMPARE(d.Saldo(id, IvaVendite), -d.Imp("21,57", "21573"));
        QCOMPARE(d.Saldo(id, Ricavi), -d.Imp("96,51", "96510"));
        QCOMPARE(d.Saldo(id, Trasporti), -d.Imp("10", "10000"));
    }
}

namespace {
enum class Mano { Divisione, DivisioneRiaperta, Iva, DivisionePoiTrasporto, DueClienti, DueClientiRiaperta };
}  // namespace
Q_DECLARE_METATYPE(Mano)

void TestGiornaleFatture::giornaleAMano_data()
{
    QTest::addColumn<Mano>("mano");
    QTest::addColumn<QList<bool>>("risposte");
    QTest::addColumn<int>("domande");  // recompute questions asked
    QTest::addColumn<bool>("tenuto");  // stored as typed
    QTest::newRow("ricavi divisi a mano: tenuti senza domanda") << Mano::Divisione << QList<bool>{} << 0 << true;
    QTest::newRow("ricavi divisi, riaperta e salvata: tenuti senza domanda") << Mano::DivisioneRiaperta << QList<bool>{} << 0 << true;
    QTest::newRow("cliente su due conti clienti: tenuto senza domanda") << Mano::DueClienti << QList<bool>{} << 0 << true;
    QTest::newRow("cliente su due conti clienti, riaperta e salvata: tenuto senza domanda")
        << Mano::DueClientiRiaperta << QList<bool>{} << 0 << true;
    QTest::newRow("IVA cambiata a mano, Sì: rifatta") << Mano::Iva << QList<bool>{true} << 1 << false;
    QTest::newRow("IVA cambiata a mano, No: tenuta") << Mano::Iva << QList<bool>{false} << 1 << true;
    QTest::newRow("ricavi divisi, poi il trasporto, Sì: rifatta") << Mano::DivisionePoiTrasporto << QList<bool>{true} << 1 << false;
    // Asked once, when the transport is typed: not again at the save.
    QTest::newRow("ricavi divisi, poi il trasporto, No: tenuta") << Mano::DivisionePoiTrasporto << QList<bool>{false} << 1 << true;
}

// A new invoice of 81,01 at 22 % and 15,50 at 10 % whose proposed journal is edited by hand.
void TestGiornaleFatture::giornaleAMano()
{
    QFETCH(Mano, mano);
    QFETCH(QList<bool>, risposte);
    QFETCH(int, domande);
    QFETCH(bool, tenuto);
    for (const bool lire : {false, true}) {
        DittaG d(lire, true);
        const Moneta anno = d.Anno();
        Fattura f = d.Nuova(Genere::Fattura, false);
        QList<RigaGiornale>& g = f.Parti.RigheArticolo;
        const int ricavi = RigaDi(g, Ricavi);
        const int iva = RigaDi(g, IvaVendite);
        QVERIFY(ricavi >= 0 && iva >= 0);
        QCOMPARE(modGiornale::Avere(g.at(ricavi), anno), d.Imp("96,51", "96510"));
        // 17,82 + 1,55 of VAT (17.822,2 lire go up to 17.823, and 1.550).
        QCOMPARE(modGiornale::Avere(g.at(iva), anno), d.Imp("19,37", "19373"));
        if (mano == Mano::Iva) {
            // A cent of VAT more, a cent of revenue less: balanced, but not the register's.
            Avere(g[iva], modGiornale::Avere(g.at(iva), anno) + d.Imp("0,01", "1"), anno);
            Avere(g[ricavi], modGiornale::Avere(g.at(ricavi), anno) - d.Imp("0,01", "1"), anno);
        } else if (mano == Mano::DueClienti || mano == Mano::DueClientiRiaperta) {
            // The client's 115,88 (115.883) split over a second client account.
            d.c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                        "VALUES ('002.001.003', 'Clienti esteri', 'C', 'SP')"));
            const int cliente = RigaDi(g, Clienti);
            QCOMPARE(modGiornale::Dare(g.at(cliente), anno), d.Imp("115,88", "115883"));
            modGiornale::ImpostaDare(g[cliente], d.Imp("100", "100000"), anno);
            RigaGiornale estero;
            estero.idConto = QStringLiteral("002.001.003");
            modGiornale::ImpostaDare(estero, d.Imp("15,88", "15883"), anno);
            g.insert(cliente + 1, estero);
        } else {
            // The revenue split over two accounts, with a text of its own.
            Avere(g[ricavi], d.Imp("60", "60000"), anno);
            RigaGiornale diverse;
            diverse.idConto = Ricavi2;
            diverse.Descrizione = QStringLiteral("Ricambi");
            Avere(diverse, d.Imp("36,51", "36510"), anno);
            g.insert(ricavi + 1, diverse);
        }
        const QList<RigaGiornale> digitato = g;
        DomandeInvio risponde(risposte);
        if (mano == Mano::DivisioneRiaperta || mano == Mano::DueClientiRiaperta) {
            const Esiti e = f.Valida(d.ctx, risponde);
            QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
            QVERIFY(d.Salva(f));
            f = d.Riaperta(f);
            QCOMPARE(Importi(f.Parti.RigheArticolo), Importi(digitato));
        }
        if (mano == Mano::DivisionePoiTrasporto) {
            f.Doc.Fattura.SpeseTrasporto = d.Imp("10", "10000");
            f.Ricalcola(d.ctx);
            Esiti esiti;
            f.ControllaTotaleCambiato(d.ctx, risponde, esiti);
        }
        const Esiti e = f.Valida(d.ctx, risponde);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
        QCOMPARE(risponde.chieste.size(), domande);
        QCOMPARE(Ricalcoli(risponde.chieste).size(), domande);
        QCOMPARE(risponde.conSi, risponde.chieste);
        QVERIFY(d.Salva(f));
        const qint32 id = *f.idPrimanota;
        if (tenuto) {
            QCOMPARE(d.GiornaleMemorizzato(id), Importi(digitato));
        } else {
            Fattura l = d.Riaperta(f);
            l.Parti.RigheArticolo.clear();
            l.CostruisciGiornale(d.ctx);
            QCOMPARE(d.GiornaleMemorizzato(id), Importi(l.Parti.RigheArticolo));
        }
    }
}

namespace {
enum class CambioSenzaModello { Sconto, Banca, Bolli, Cliente, Righe };
}  // namespace
Q_DECLARE_METATYPE(CambioSenzaModello)

void TestGiornaleFatture::senzaModello_data()
{
    QTest::addColumn<bool>("nota");
    QTest::addColumn<bool>("memorizzata");
    QTest::addColumn<bool>("lire");
    QTest::addColumn<CambioSenzaModello>("cambio");
    const std::pair<CambioSenzaModello, const char*> cambi[] = {{CambioSenzaModello::Sconto, "sconto"},
                                                                {CambioSenzaModello::Banca, "spese banca"},
                                                                {CambioSenzaModello::Bolli, "bolli"},
                                                                {CambioSenzaModello::Cliente, "altro cliente"},
                                                                {CambioSenzaModello::Righe, "Righe"}};
    for (const bool nota : {false, true})
        for (const bool memorizzata : {false, true})
            for (const bool lire : {false, true})
                for (const auto& [cambio, testo] : cambi)
                    QTest::addRow("%s %s, %s: %s", nota ? "nota" : "fattura", memorizzata ? "riaperta" : "nuova", lire ? "lire" : "euro",
                                  testo)
                        << nota << memorizzata << lire << cambio;
}

// A firm with no invoicing model: the journal typed by hand for 81,01 at 22 % and 15,50 at 10 %,
// then the figures changed as the invoice window changes them with every box by its default.
// The typed journal is never emptied; unlike the figures it is refused at the save with both
// figures named, on the journal; typed again for them, it is saved.
void TestGiornaleFatture::senzaModello()
{
    QFETCH(bool, nota);
    QFETCH(bool, memorizzata);
    QFETCH(bool, lire);
    QFETCH(CambioSenzaModello, cambio);
    DittaG d(lire, true);
    d.c().Esegui(QStringLiteral("UPDATE DatiAzienda SET ModelloFatturazione = NULL, ModelloNotaAccredito = NULL"));
    const Moneta anno = d.Anno();
    Fattura f = d.Nuova(nota ? Genere::Nota : Genere::Fattura, false);
    QVERIFY(f.Parti.RigheArticolo.isEmpty());
    // By hand: 17,822 up to 17,82 and 1,55 of VAT, 96,51 + 19,37 = 115,88; in lire 17.822,2 up
    // to 17.823 and 1.550, 96.510 + 19.373 = 115.883.
    QCOMPARE(f.TotaleRegistrato(d.ctx), d.Imp("115,88", "115883"));
    // The journal as the user types it: a sale's client in Dare, a credit note's in Avere.
    const auto giornale = [&](const Importo& totale, const Importo& iva) {
        QList<RigaGiornale> g(3);
        g[0].idConto = Clienti;
        g[1].idConto = Ricavi;
        g[2].idConto = IvaVendite;
        for (int i = 0; i < 3; ++i) {
            const Importo v = i == 0 ? totale : i == 1 ? totale - iva : iva;
            if ((i == 0) != nota)
                modGiornale::ImpostaDare(g[i], v, anno);
            else
                modGiornale::ImpostaAvere(g[i], v, anno);
        }
        return g;
    };
    const auto imposta = [&] {
        Importo t;
        for (const RigaIVA& r : f.Parti.RigheIVA)
            t += r.ImportoIVA;
        return t;
    };
    f.Parti.RigheArticolo = giornale(d.Imp("115,88", "115883"), d.Imp("19,37", "19373"));
    const QList<RigaGiornale> digitato = f.Parti.RigheArticolo;
    if (memorizzata) {
        DomandeInvio prima;
        const Esiti e = f.Valida(d.ctx, prima);
        QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
        QVERIFY(d.Salva(f));
        f = d.Riaperta(f);
        QCOMPARE(Importi(f.Parti.RigheArticolo), Importi(digitato));
    }

    DomandeInvio domande;
    Esiti esiti;
    const auto dopoImporti = [&] {
        f.Ricalcola(d.ctx);
        f.ControllaTotaleCambiato(d.ctx, domande, esiti);
    };
    const Importo merce = f.TotaleMerce;
    const Importo registrato = f.TotaleRegistrato(d.ctx);
    switch (cambio) {
    case CambioSenzaModello::Sconto:
        f.Doc.Fattura.ScontoAbituale = 10;
        dopoImporti();
        break;
    case CambioSenzaModello::Banca:
        f.Doc.Fattura.SpeseBanca = d.Imp("3", "3000");
        dopoImporti();
        break;
    case CambioSenzaModello::Bolli:
        f.Doc.Fattura.SpeseBolli = d.Imp("2", "2000");
        dopoImporti();
        break;
    case CambioSenzaModello::Cliente:
        f.Doc.IdClifor = d.altro;
        modFatture::ValoriCliente(f.Doc, *modLetture::LeggiCliFor(d.ctx, d.altro), modFatture::OrigineCliente::Scelto);
        dopoImporti();
        break;
    case CambioSenzaModello::Righe:
        f.Doc.Voci << Ditta::Riga(lire ? "10000" : "10", 22);
        f.Ricalcola(d.ctx);
        f.DopoRighe(d.ctx, merce, registrato, domande, esiti);
        break;
    }
    QVERIFY(f.TotaleRegistrato(d.ctx) != registrato);
    QCOMPARE(Importi(f.Parti.RigheArticolo), Importi(digitato));
    const int registrazioni = d.Conta(QStringLiteral("PrimanotaDocumenti"));
    const Esiti e = f.Valida(d.ctx, domande);
    QVERIFY(!e.Valido());
    QCOMPARE(e.CampoFuoco(), QStringLiteral("grdConti"));
    QCOMPARE(Importi(f.Parti.RigheArticolo), Importi(digitato));
    const QString codice = lire ? QStringLiteral("L") : QStringLiteral("E");
    const QString lato = nota ? QStringLiteral(" in avere") : QStringLiteral(" in dare");
    const QString testo = e.Messaggi().join(QLatin1Char('|'));
    QVERIFY2(testo.contains(modTesto::FormattaImporto(d.Imp("115,88", "115883"), codice) + lato)
                 && testo.contains(modTesto::FormattaImporto(f.TotaleRegistrato(d.ctx), codice) + lato),
             qPrintable(testo));
    QCOMPARE(d.Conta(QStringLiteral("PrimanotaDocumenti")), registrazioni);

    // Typed again for the new figures, it is saved as typed.
    f.Parti.RigheArticolo = giornale(f.TotaleRegistrato(d.ctx), imposta());
    const QList<RigaGiornale> nuovo = f.Parti.RigheArticolo;
    DomandeInvio ancora;
    const Esiti ok = f.Valida(d.ctx, ancora);
    QVERIFY2(ok.Valido(), qPrintable(ok.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(Ricalcoli(ancora.chieste), QStringList());
    QVERIFY(d.Salva(f));
    const qint32 id = *f.idPrimanota;
    QCOMPARE(d.GiornaleMemorizzato(id), Importi(nuovo));
    const QVariantList iva = d.c().Righe(
        QStringLiteral("SELECT COALESCE(SUM(Imponibile), 0), COALESCE(SUM(ImportoIVA), 0) FROM PrimanotaIVA WHERE idPrimanota = ?"), {id}).first();
    const Importo totale = Importo::DaDb(iva.at(0)) + Importo::DaDb(iva.at(1))
                           + (cambio == CambioSenzaModello::Bolli ? d.Imp("2", "2000") : Importo());
    QCOMPARE(d.Saldo(id, Clienti), nota ? -totale : totale);
    QCOMPARE(d.Saldo(id, IvaVendite), nota ? Importo::DaDb(iva.at(1)) : -Importo::DaDb(iva.at(1)));
}

namespace {
enum class DopoNo { NienteAncora, IvaAncora, ContoIva };
}  // namespace
Q_DECLARE_METATYPE(DopoNo)

void TestGiornaleFatture::tenutoConIlNo_data()
{
    QTest::addColumn<bool>("righe");  // the No given to "Righe" of a stored invoice, else to a VAT amount typed by hand
    QTest::addColumn<DopoNo>("dopo");
    QTest::addColumn<int>("domande");  // recompute questions asked at the save
    QTest::newRow("IVA a mano, No: lo stesso giornale non è chiesto ancora") << false << DopoNo::NienteAncora << 0;
    QTest::newRow("IVA a mano, No, poi l'IVA cambiata ancora a mano") << false << DopoNo::IvaAncora << 1;
    QTest::newRow("IVA a mano, No, poi l'IVA su un altro conto") << false << DopoNo::ContoIva << 1;
    QTest::newRow("No a Righe, nessun'altra modifica") << true << DopoNo::NienteAncora << 0;
    QTest::newRow("No a Righe, poi l'IVA su un altro conto") << true << DopoNo::ContoIva << 1;
    QTest::newRow("No a Righe, poi l'IVA cambiata a mano") << true << DopoNo::IvaAncora << 1;
}

// What a No keeps: the journal as it was, against the figures of that moment; a later hand edit
// of its party or VAT side with the same figures asks again, with Yes the default.
void TestGiornaleFatture::tenutoConIlNo()
{
    QFETCH(bool, righe);
    QFETCH(DopoNo, dopo);
    QFETCH(int, domande);
    DittaG d(false, false);
    d.c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) "
                                "VALUES ('004.002.009', 'IVA vendite sospesa', 'A', 'SP')"));
    const Moneta anno = d.Anno();
    Fattura f = d.Nuova(Genere::Fattura, false);
    QList<RigaGiornale>& g = f.Parti.RigheArticolo;
    const auto ivaAMano = [&] {
        const int iva = RigaDi(g, IvaVendite);
        const int ricavi = RigaDi(g, Ricavi);
        Avere(g[iva], modGiornale::Avere(g.at(iva), anno) + I("0,01"), anno);
        Avere(g[ricavi], modGiornale::Avere(g.at(ricavi), anno) - I("0,01"), anno);
    };
    if (righe) {
        DomandeInvio prima;
        QVERIFY(f.Valida(d.ctx, prima).Valido());
        QVERIFY(d.Salva(f));
        f = d.Riaperta(f);
        // "Righe": a row more, its question answered No.
        const Importo merce = f.TotaleMerce;
        const Importo registrato = f.TotaleRegistrato(d.ctx);
        f.Doc.Voci << Ditta::Riga("10", 22);
        f.Ricalcola(d.ctx);
        DomandeInvio no({false});
        Esiti esiti;
        QVERIFY(!f.DopoRighe(d.ctx, merce, registrato, no, esiti));
        QCOMPARE(no.chieste, QStringList{modFatture::TestoImportoCambiato()});
    } else {
        ivaAMano();
        DomandeInvio no({false});
        QVERIFY(f.Valida(d.ctx, no).Valido());
        QCOMPARE(no.chieste.size(), 1);
        QCOMPARE(Ricalcoli(no.chieste).size(), 1);
    }
    const QList<RigaGiornale> tenuto = g;
    switch (dopo) {
    case DopoNo::NienteAncora:
        break;
    case DopoNo::IvaAncora:
        ivaAMano();
        break;
    case DopoNo::ContoIva:
        g[RigaDi(g, IvaVendite)].idConto = QStringLiteral("004.002.009");
        break;
    }
    DomandeInvio invio;
    const Esiti e = f.Valida(d.ctx, invio);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(invio.chieste.size(), domande);
    QCOMPARE(Ricalcoli(invio.chieste).size(), domande);
    QVERIFY(d.Salva(f));
    const qint32 id = *f.idPrimanota;
    if (domande == 0) {
        QCOMPARE(d.GiornaleMemorizzato(id), Importi(tenuto));
    } else {
        // Yes: the builder's from the stored figures, the VAT register's tax on its account.
        QCOMPARE(d.Saldo(id, QStringLiteral("004.002.009")), Importo());
        Fattura l = d.Riaperta(f);
        l.Parti.RigheArticolo.clear();
        l.CostruisciGiornale(d.ctx);
        QCOMPARE(d.GiornaleMemorizzato(id), Importi(l.Parti.RigheArticolo));
    }
}

void TestGiornaleFatture::modelloCambiato_data()
{
    QTest::addColumn<bool>("figure");  // the discount changed after it was opened, else only its bank
    QTest::addColumn<QString>("conto");  // the template's row moved to another account
    QTest::newRow("conto IVA cambiato, banca corretta: nessuna domanda") << false << QStringLiteral("IVA");
    QTest::newRow("conto del cliente cambiato, banca corretta: nessuna domanda") << false << QStringLiteral("TOT");
    QTest::newRow("conto IVA cambiato, sconto: chiesto, Sì") << true << QStringLiteral("IVA");
}

// A stored invoice whose model's template moved its VAT (or party) row to another account since
// it was saved: corrected outside its figures it is saved as stored, nothing asked; once its
// figures change it is asked about and Yes builds it on the new account.
void TestGiornaleFatture::modelloCambiato()
{
    QFETCH(bool, figure);
    QFETCH(QString, conto);
    DittaG d(false, false);
    Fattura f = d.Nuova(Genere::Fattura, false);
    DomandeInvio prima;
    QVERIFY(f.Valida(d.ctx, prima).Valido());
    QVERIFY(d.Salva(f));
    const qint32 id = *f.idPrimanota;
    const QList<QVariantList> memorizzato = d.GiornaleMemorizzato(id);
    const QString nuovo = conto == u"IVA" ? QStringLiteral("004.002.002") : QStringLiteral("002.001.002");
    d.c().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, 'Nuovo conto', ?, 'SP')"),
                 {nuovo, conto == u"IVA" ? QStringLiteral("A") : QStringLiteral("C")});
    d.c().Esegui(QStringLiteral("UPDATE ModelliRighe SET idConto = ? WHERE idModello = ? AND Tipo = ?"), {nuovo, d.modello, conto});

    f = d.Riaperta(f);
    f.Doc.Importi.BancaAppoggio = QStringLiteral("Banca Nuova - Filiale 2");
    f.DatiModificati = true;
    DomandeInvio domande;
    Esiti esiti;
    if (figure) {
        f.Doc.Fattura.ScontoAbituale = 10;
        f.Ricalcola(d.ctx);
        f.ControllaTotaleCambiato(d.ctx, domande, esiti);
    }
    const Esiti e = f.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.chieste.size(), figure ? 1 : 0);
    QCOMPARE(Ricalcoli(domande.chieste).size(), figure ? 1 : 0);
    QVERIFY(d.Salva(f));
    QCOMPARE(d.Valore(QStringLiteral("SELECT BancaAppoggio FROM TestataFatture")).toString(), QStringLiteral("Banca Nuova - Filiale 2"));
    if (!figure) {
        QCOMPARE(d.GiornaleMemorizzato(id), memorizzato);
        QCOMPARE(d.Saldo(id, nuovo), Importo());
    } else {
        const Importo imposta = Importo::DaDb(d.Valore(QStringLiteral("SELECT SUM(ImportoIVA) FROM PrimanotaIVA WHERE idPrimanota = ?"), {id}));
        QCOMPARE(d.Saldo(id, nuovo), -imposta);
        QCOMPARE(d.Saldo(id, IvaVendite), Importo());
    }
}

void TestGiornaleFatture::bolliDallaContabilita_data()
{
    QTest::addColumn<bool>("lire");
    QTest::addColumn<bool>("aMano");  // the journal's VAT typed by hand as well: asked, Yes
    QTest::newRow("euro") << false << false;
    QTest::newRow("lire") << true << false;
    QTest::newRow("euro, IVA a mano") << false << true;
    QTest::newRow("lire, IVA a mano") << true << true;
}

// An invoice of 81,01 at 22 % and 15,50 at 10 % with 2,00 of stamp duty (lire 81.010, 15.500 and
// 2.000), its registration opened in "Registrazioni con I.V.A." and the 10 % row's taxable typed
// again as 20,00 (2,00 of VAT), saved by every box's default, as the window drives the engine:
// the client's row keeps the stamp duty. By hand: 81,01 + 17,82 + 20,00 + 2,00 = 120,83 in the
// VAT rows, 122,83 to the client, 103,01 of revenue; in lire 81.010 + 17.823 + 20.000 + 2.000 =
// 120.833, 122.833 and 103.010.
void TestGiornaleFatture::bolliDallaContabilita()
{
    QFETCH(bool, lire);
    QFETCH(bool, aMano);
    DittaG d(lire, false);
    const Moneta anno = d.Anno();
    Fattura f = d.Nuova(Genere::Fattura, false);
    f.Doc.Fattura.SpeseBolli = d.Imp("2", "2000");
    f.Ricalcola(d.ctx);
    f.Parti.RigheArticolo.clear();
    f.CostruisciGiornale(d.ctx);
    DomandeInvio prima;
    QVERIFY(f.Valida(d.ctx, prima).Valido());
    QVERIFY(d.Salva(f));
    const qint32 id = *f.idPrimanota;
    QCOMPARE(d.Saldo(id, Clienti), d.Imp("117,88", "117883"));

    RegistrazioneIVA r = *RegistrazioneIVA::Leggi(d.ctx, id);
    QList<RigaGiornale>& g = r.Parti.RigheArticolo;
    if (aMano) {
        const int iva = RigaDi(g, IvaVendite);
        const int ricavi = RigaDi(g, Ricavi);
        Avere(g[iva], modGiornale::Avere(g.at(iva), anno) + d.Imp("0,01", "1"), anno);
        Avere(g[ricavi], modGiornale::Avere(g.at(ricavi), anno) - d.Imp("0,01", "1"), anno);
        r.ArticoloModificato = true;
    }
    int riga = -1;
    for (int i = 0; i < r.Parti.RigheIVA.size(); ++i)
        if (r.Parti.RigheIVA.at(i).idTabIVA == 10)
            riga = i;
    QVERIFY(riga >= 0);
    RigaIVA& v = r.Parti.RigheIVA[riga];
    v.Imponibile = d.Imp("20", "20000");
    v.ImportoIVA = Importo();
    QVERIFY(modRigheIVA::ImpostaDaImponibileRiga(d.c(), v, anno));
    QCOMPARE(v.ImportoIVA, d.Imp("2", "2000"));
    r.ImpostaTotaleNellAnno(d.ctx, r.Totali(d.ctx).Totale());
    r.DatiModificati = true;
    r.SeguiFigure(d.ctx);
    DomandeInvio domande;
    const Esiti e = r.Valida(d.ctx, domande);
    QVERIFY2(e.Valido(), qPrintable(e.Messaggi().join(QLatin1Char('|'))));
    QCOMPARE(domande.conNo, QStringList());
    QCOMPARE(domande.chieste.size(), aMano ? 1 : 0);
    RegistrazioneScritta scritta;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(d.c(), [&](Scrittura& s) { scritta = r.Scrivi(s, d.ctx); }));
    QVERIFY(!scritta.Rifiuto);
    QCOMPARE(d.Saldo(id, Clienti), d.Imp("122,83", "122833"));
    QCOMPARE(d.Saldo(id, IvaVendite), -d.Imp("19,82", "19823"));
    QCOMPARE(d.Saldo(id, Ricavi), -d.Imp("103,01", "103010"));
}

QTEST_GUILESS_MAIN(TestGiornaleFatture)
#include "tst_GiornaleFatture.moc"
