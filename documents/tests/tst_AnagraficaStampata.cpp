// The party's data on every form and on the letterhead: each printed field of the client, its
// registered office and the goods destination holds a value no other field holds, so a datum
// taken from the wrong field shows at its place.
#include <QtTest>

#include "ModuliDiProva.h"
#include "documents/StampaBolla.h"
#include "documents/StampaCartaIntestata.h"
#include "documents/StampaFattura.h"
#include "documents/StampaFatturaAcc.h"
#include "documents/StampaPreventivo.h"
#include "documents/tests/AvvisiProva.h"

using namespace moduliprova;
using namespace StampaModuli;

namespace {

// The client's values as they are expected on paper. Many carry a number in words or digits, so a
// failed comparison tells at once which field was printed instead.
const QString Nome1 = QStringLiteral("ALFA UNO");
const QString Nome2 = QStringLiteral("REPARTO DUE");
const QString Via = QStringLiteral("VIA TRE 3");
const QString Via2 = QStringLiteral("SCALA 4");
// Printed as one text but stored as three fields: Anagrafiche writes 55555, CINQUE and SE as
// literals, which have to change together with this one.
const QString Localita = QStringLiteral("55555 CINQUE (SE)");
const QString Tipo = QStringLiteral("SPETT.LE");
const QString PartitaIva = QStringLiteral("07777777777");
const QString CodiceFiscale = QStringLiteral("TTOCFS88A08H888X");
const QString Fax = QStringLiteral("0999 11");
// Joined by the form from both telephones and the e-mail address, again literals in Anagrafiche.
const QString Recapiti = QStringLiteral("0999 1 - 0999 2 - dieci@prova.it");

const QString SedeNome1 = QStringLiteral("SEDE UNO");
const QString SedeNome2 = QStringLiteral("SEDE DUE");
const QString SedeVia = QStringLiteral("VIA SEDE 3");
const QString SedeVia2 = QStringLiteral("PIANO 4");
const QString SedeLocalita = QStringLiteral("66666 SEDEVILLE (SV)");

// Name, street and town repeat what the Ditta constructor in ModuliDiProva.h stores for the
// destination; only DestNome2 and DestVia2 are written by Anagrafiche. A change in one place has
// to be made in the other.
const QString DestNome1 = QStringLiteral("VERDI LUIGI");
const QString DestNome2 = QStringLiteral("MAGAZZINO");
const QString DestVia = QStringLiteral("VIA PO 2");
const QString DestVia2 = QStringLiteral("CANCELLO 5");
const QString DestLocalita = QStringLiteral("10100 TORINO (TO)");

// The client and the destination with every printed field filled, the registered office only
// with `sedeLegale`, the VAT number only with `partitaIva`.
void Anagrafiche(Ditta& d, bool sedeLegale, bool partitaIva)
{
    // Bound values follow the order of the placeholders, with the literals in between taking none.
    // E-Mail is quoted because the bare hyphen would read as a minus sign.
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET RagioneSociale1 = ?, RagioneSociale2 = ?, Indirizzo = ?, Indirizzo2 = ?, cap = '55555', "
                                "Citta = 'CINQUE', Provincia = 'SE', Tipo = ?, PartitaIVA = ?, CodiceFiscale = ?, Telefono1 = '0999 1', "
                                "Telefono2 = '0999 2', \"E-Mail\" = 'dieci@prova.it', Fax = ? WHERE idCliFor = ?"),
                 {Nome1, Nome2, Via, Via2, Tipo, partitaIva ? PartitaIva : QString(), CodiceFiscale, Fax, d.cliente});
    // Filled next to the ordinary address and not in place of it, so a form has both at hand and
    // the printed text shows which one it chose.
    if (sedeLegale)
        d.c().Esegui(QStringLiteral("UPDATE CliFor SET SLRagioneSociale1 = ?, SLRagioneSociale2 = ?, SLIndirizzo = ?, SLIndirizzo2 = ?, "
                                    "SLcap = '66666', SLCitta = 'SEDEVILLE', SLProvincia = 'SV' WHERE idCliFor = ?"),
                     {SedeNome1, SedeNome2, SedeVia, SedeVia2, d.cliente});
    d.c().Esegui(QStringLiteral("UPDATE CliFor SET RagioneSociale2 = ?, Indirizzo2 = ? WHERE idCliFor = ?"),
                 {DestNome2, DestVia2, d.destinazione});
}

// Picks the print entry point for the kind. Any kind not listed falls to the client order, so a
// new kind in the test data needs its own case here.
EsitoStampa StampaModulo(Ditta& d, StampanteRegistrata& s, TipoDocumento tipo, qint32 id)
{
    switch (tipo) {
    case TipoDocumento::Fattura: return ComeDalComando(&StampaFattura::StampaFatturaModulo, d.ctx, s, id, false);
    case TipoDocumento::FatturaAcc: return ComeDalComando(&StampaFatturaAcc::StampaFatturaModulo, d.ctx, s, id, false);
    case TipoDocumento::Ddt: return ComeDalComando(&StampaBolla::StampaBollaModulo, d.ctx, s, id, false);
    case TipoDocumento::Preventivo: return ComeDalComando(&StampaPreventivo::StampaPreventivoModulo, d.ctx, s, id, false);
    default: return ComeDalComando(&StampaPreventivo::StampaOrdineClienteModulo, d.ctx, s, id, false);
    }
}

}  // namespace

// Each test runs once for every row of the function with its name plus _data, and builds a fresh
// Ditta each time, so no row sees the data of another.
class tst_AnagraficaStampata : public QObject {
    Q_OBJECT

private slots:
    // Ordinals and expected texts are paired by position: the n-th text is what the layout must
    // print at the n-th ordinal. The kind travels as an int and is cast back in modulo.
    void modulo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("sedeLegale");
        QTest::addColumn<bool>("partitaIva");
        QTest::addColumn<QList<int>>("ordinali");
        QTest::addColumn<QStringList>("attesi");

        const int ft = int(TipoDocumento::Fattura), fa = int(TipoDocumento::FatturaAcc), dd = int(TipoDocumento::Ddt),
                  pr = int(TipoDocumento::Preventivo), oc = int(TipoDocumento::OrdineCliente);
        // An ordinal has a meaning only within its kind: 400 is the VAT number here, the
        // destination's name on the accompanying invoice and the client's town on the delivery
        // note.
        const QList<int> fattura{0, 100, 200, 250, 300, 350, 400, 500};
        QTest::newRow("fattura") << ft << false << true << fattura
                                 << QStringList{Nome1, Nome2, Via, Via2, Localita, Tipo, PartitaIva, CodiceFiscale};
        // Only the five name and address texts change to the registered office; title and tax
        // codes remain the client's.
        QTest::newRow("fattura, sede legale") << ft << true << true << fattura
                                              << QStringList{SedeNome1, SedeNome2, SedeVia, SedeVia2, SedeLocalita, Tipo, PartitaIva,
                                                             CodiceFiscale};
        // Three groups: client from 0 to 300, destination from 400 to 550, then VAT number and tax
        // code at 680 and 690.
        const QList<int> fattAcc{0, 100, 200, 250, 300, 400, 450, 500, 525, 550, 680, 690};
        QTest::newRow("fattura accompagnatoria") << fa << false << true << fattAcc
                                                 << QStringList{Nome1, Nome2, Via, Via2, Localita, DestNome1, DestNome2, DestVia,
                                                                DestVia2, DestLocalita, PartitaIva, CodiceFiscale};
        QTest::newRow("fattura accompagnatoria, sede legale")
            << fa << true << true << fattAcc
            << QStringList{SedeNome1, SedeNome2, SedeVia, SedeVia2, SedeLocalita, DestNome1, DestNome2, DestVia, DestVia2, DestLocalita,
                           PartitaIva, CodiceFiscale};
        const QList<int> bolla{100, 200, 300, 350, 400, 450, 500, 600, 700, 750, 800, 900};
        QTest::newRow("bolla") << dd << false << true << bolla
                               << QStringList{Nome1, Nome2, Via, Via2, Localita, Tipo, DestNome1, DestNome2, DestVia, DestVia2,
                                              DestLocalita, PartitaIva};
        // Ordinal 900 is shared: it holds the VAT number in the row above and the tax code here,
        // where the client has no VAT number.
        QTest::newRow("bolla, sede legale, senza partita IVA")
            << dd << true << false << bolla
            << QStringList{SedeNome1, SedeNome2, SedeVia, SedeVia2, SedeLocalita, Tipo, DestNome1, DestNome2, DestVia, DestVia2,
                           DestLocalita, CodiceFiscale};
        // Quotes and orders print the client's own address, never the registered office.
        const QList<int> preventivo{0, 100, 200, 250, 300, 400, 450, 1115};
        QTest::newRow("preventivo") << pr << true << true << preventivo
                                    << QStringList{Nome1, Nome2, Via, Via2, Localita, PartitaIva, Recapiti, Fax};
        // As on the delivery note, ordinal 400 falls back to the tax code when the VAT number is
        // empty.
        QTest::newRow("preventivo senza partita IVA") << pr << false << false << preventivo
                                                      << QStringList{Nome1, Nome2, Via, Via2, Localita, CodiceFiscale, Recapiti, Fax};
        QTest::newRow("ordine cliente") << oc << true << true << QList<int>{0, 100, 200, 250, 300, 400, 450}
                                        << QStringList{Nome1, Nome2, Via, Via2, Localita, PartitaIva, Recapiti};
    }
    void modulo()
    {
        QFETCH(int, tipo);
        QFETCH(bool, sedeLegale);
        QFETCH(bool, partitaIva);
        QFETCH(QList<int>, ordinali);
        QFETCH(QStringList, attesi);
        Ditta d;
        d.ctx.Impostazioni.StampaIdemInDdt = false;
        Anagrafiche(d, sedeLegale, partitaIva);
        const TipoDocumento t = TipoDocumento(tipo);
        const QString codice = TipiDocumento::Di(t).Codice();
        // Rows not in use would not be printed and would read back as empty texts. Both sets are
        // switched on, so the same call serves paper with and without boxes.
        d.InUso(codice, ordinali);
        const qint32 id = d.Scrivi(d.Nuovo(t));
        // Scrivi returns 0 when the document was not saved; stopping here keeps that apart from a
        // printing error.
        QVERIFY(id > 0);
        // Takes the place of the transport card step while it lives, so it has to exist before the
        // print starts; its destructor puts the earlier step back.
        SchedaRegistrata scheda;
        StampanteRegistrata s;
        QCOMPARE(StampaModulo(d, s, t, id), EsitoStampa::Stampato);
        // Quotes and orders print on paper with boxes only, where a second address line moves the
        // name and first address lines up 2 mm and the town line down 2.
        const bool riquadri = t == TipoDocumento::Preventivo || t == TipoDocumento::OrdineCliente;
        QStringList letti;
        // The search accepts only 0,6 mm of vertical difference, so the shift must be given or
        // nothing is found. With boxes, ordinals 0, 100 and 200 are looked for 2 mm higher, 300 is
        // 2 mm lower, and 250 and those after 300 stay put. A datum not found gives an empty text
        // at its position in the list.
        for (int o : ordinali)
            letti << d.Testo(s, codice, o, riquadri, 0, !riquadri ? 0 : o < 250 ? -2 : o == 300 ? 2 : 0);
        QCOMPARE(letti, attesi);
    }

    // The letterhead prints each field of the client (and of the destination) somewhere.
    void cartaIntestata_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("attesi");
        // Town and postcode are separate entries here, so the check holds however the letterhead
        // joins them.
        const QStringList cliente{Nome1, Nome2, Via, Via2, QStringLiteral("CINQUE"), QStringLiteral("55555"), PartitaIva};
        const QStringList destinazione{DestNome1, DestNome2, DestVia, DestVia2, QStringLiteral("TORINO")};
        QTest::newRow("fattura") << int(TipoDocumento::Fattura) << cliente + QStringList{CodiceFiscale};
        // The destination is expected only for the two kinds to which Nuovo gives one.
        QTest::newRow("fattura accompagnatoria") << int(TipoDocumento::FatturaAcc) << cliente + destinazione;
        QTest::newRow("bolla") << int(TipoDocumento::Ddt) << cliente + destinazione;
        QTest::newRow("preventivo") << int(TipoDocumento::Preventivo) << cliente;
    }
    void cartaIntestata()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, attesi);
        Ditta d;
        d.ctx.Impostazioni.StampaIdemInDdt = false;
        // No registered office and a VAT number present, so the client's own address is the one
        // looked for in every row.
        Anagrafiche(d, false, true);
        const TipoDocumento t = TipoDocumento(tipo);
        const qint32 id = d.Scrivi(d.Nuovo(t));
        QVERIFY(id > 0);
        SchedaRegistrata scheda;
        StampanteRegistrata s;
        QCOMPARE(ComeDalComando(&StampaCartaIntestata::Stampa, d.ctx, s, id, t), EsitoStampa::Stampato);
        // Joined with line breaks, which none of the expected values contain, so a match cannot
        // straddle two separate texts. Only presence is checked, not position.
        const QString tutto = Testi(s).join(u'\n');
        // Missing values are collected before failing, so one run names them all, followed by
        // everything that was printed.
        QStringList mancanti;
        for (const QString& a : attesi)
            if (!tutto.contains(a))
                mancanti << a;
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.join(u", ") + QStringLiteral("\n") + tutto));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it, as the next line does.
QTEST_MAIN(tst_AnagraficaStampata)
#include "tst_AnagraficaStampata.moc"
