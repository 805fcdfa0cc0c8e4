// An exempt sale and a non-taxable sale made as a user makes them: the VAT codes typed in the
// VAT-code window, the sales registered in the entry window with VAT, then the yearly list of
// clients shown: both amounts are under "Esenti".
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "Fixture.h"
#include "GestoreFinestre.h"
#include "accounting/frmEditPrimanota.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "core/tests/ui/StampeCatturate.h"
#include "fiscal/frmEleContabCliFor.h"
#include "masterdata/frmBrCodIVA.h"
#include "masterdata/frmEditCodIva.h"
#include "platform/Database.h"

using modDatabase::Db;

namespace {

// A euro firm of 2024 with a sales template for each code and a client.
struct Ditta : StampeCatturate {
    AmbienteTest amb;
    Ditta()
    {
        amb.EntraInDitta(QStringLiteral("Esenti"));
        modDatabase::ApriDatabase();
        const QList<QVariantList> conti = {{"002.001.001", "Crediti v/clienti", "C", "SP"},
                                           {"004.002.001", "IVA vendite", "A", "SP"},
                                           {"006.001.001", "Merci c/vendite", "A", "CE"}};
        for (const QVariantList& r : conti)
            Db().Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, ClienteFornitore, Tipo) VALUES (?, ?, ?, ?)"), r);
        Db().Esegui(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore, PartitaIVA) "
                                   "VALUES ('ROSSI', 'Rossi srl', 'C', '01234567890')"));
        for (const char* t : {"EserciziContabili", "EserciziIVA"})
            Db().Esegui(QStringLiteral("INSERT INTO %1 (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')").arg(QLatin1String(t)));
        OpzioniProgramma = modOpzioni::OpzioniPredefinite();
        OpzioniProgramma.ProporreElenchiSuVideo = true;
        DatiSessione.AnnoContabile = 2024;
        DatiSessione.AnnoIVA = 2024;
        DatiSessione.DataIniContabile = DatiSessione.DataIniIVA = QDate(2024, 1, 1);
        DatiSessione.DataFinContabile = DatiSessione.DataFinIVA = QDate(2024, 12, 31);
        DatiSessione.MonetaEsercizio = QStringLiteral("E");
        DatiSessione.DataDiLavoro = QDate(2024, 6, 30);
        Contesto::Corrente().DataProposta = QDate(2024, 3, 15);
        while (StackParametri::Numero() > 0)
            StackParametri::Pop();
    }
    // A sales template on the code: taxable and VAT in credit, the total in debit.
    void Modello(const QString& descrizione, int codice)
    {
        Db().Esegui(QStringLiteral("INSERT INTO ModelliTestata (Descrizione, TipoIVA, TipoIVARiferimento, idTabIVA, Scadenze, NotaAccredito) "
                                   "VALUES (?, 'V', 'N', ?, 'N', 'N')"),
                    {descrizione, codice});
        const QVariant id = Db().UltimoId();
        Db().Esegui(QStringLiteral("INSERT INTO ModelliRighe (idModello, NumeroRiga, idConto, Tipo, DareAvere) VALUES "
                                   "(?, 1, '006.001.001', 'IMP', 'A'), (?, 2, '004.002.001', 'IVA', 'A'), (?, 3, '002.001.001', 'TOT', 'D')"),
                    {id, id, id});
    }
};

// The code typed in the VAT-code window opened by the browse's "add", one nature ticked.
void NuovoCodiceIva(const QString& codice, const QString& descrizione, const char* natura)
{
    frmBrCodIVA br;
    GestoreFinestre<frmEditCodIva> f([&](frmEditCodIva& e, const bool&) {
        Scrivi(e.txtCodice, codice);
        Scrivi(e.txtDescr, descrizione);
        e.findChild<QCheckBox*>(QLatin1String(natura))->click();
        Premi(&e, "cmdOK");
    });
    Premi(&br, "cmdIns");
    QCOMPARE(f.rimastaAperta, false);
}

// A sale of `imponibile` to ROSSI registered through the entry window on the template.
void Vendita(const QString& modello, const QString& numero, const QString& imponibile)
{
    StackParametri::Push(4);
    frmEditPrimanota f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.cmbModelli->setCurrentIndex(f.cmbModelli->findText(modello));
    QVERIFY(f.cmbModelli->currentIndex() >= 0);
    Lascia(f.cmbModelli);
    QVERIFY(f.optVendite->isChecked());
    Scrivi(f.txtNDoc, numero);
    Scrivi(f.txtCliFor, QStringLiteral("rossi"));
    Lascia(f.txtCliFor);
    QAbstractItemModel* iva = f.findChild<QTableView*>(QStringLiteral("grdIVA"))->model();
    QVERIFY(iva->setData(iva->index(0, 1), imponibile));
    Entra(f.findChild<QTableView*>(QStringLiteral("grdConti")));
    f.cmdOk->click();
    QVERIFY2(!f.isVisible(), qPrintable(QStringLiteral("rimasta aperta")));
}

}  // namespace

class tst_frmElencoEsenti : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }

    void venditeEsentiENonImponibili()
    {
        Ditta d;
        NuovoCodiceIva(QStringLiteral("41"), QStringLiteral("Esente art. 10"), "chkEsente");
        NuovoCodiceIva(QStringLiteral("42"), QStringLiteral("Non imponibile art. 8"), "chkNonImponibile");
        // The window writes the two natures, not the combined flag older firms carry.
        QCOMPARE(Db().Righe(QStringLiteral("SELECT idTabIVA, Esente, NonImponibile, COALESCE(EsenteNonImponibile, 'N') FROM TabellaIVA "
                                           "ORDER BY idTabIVA")),
                 (QList<QVariantList>{{41, "S", "N", "N"}, {42, "N", "S", "N"}}));
        d.Modello(QStringLiteral("Vendita esente"), 41);
        d.Modello(QStringLiteral("Vendita non imponibile"), 42);
        Vendita(QStringLiteral("Vendita esente"), QStringLiteral("1"), QStringLiteral("100"));
        Vendita(QStringLiteral("Vendita non imponibile"), QStringLiteral("2"), QStringLiteral("250"));
        QCOMPARE(Db().Valore(QStringLiteral("SELECT COUNT(*) FROM PrimanotaIVA")).toInt(), 2);

        frmEleContabCliFor f;
        f.show();
        f.txtAnno->setText(QStringLiteral("2024"));
        QVERIFY(f.tipo.optClienti->isChecked());
        QVERIFY(f.uscita.optVideo->isChecked());
        f.pulsanti.cmdOk->click();
        QCOMPARE(d.anteprime.size(), 1);
        // Two registrations, nothing taxable, 350,00 exempt.
        const QString atteso =
            QStringLiteral("    01234567890     2           0,00           0,00        350,00          0,00         350,00");
        QVERIFY2(d.anteprime.at(0).contains(atteso), qPrintable(d.anteprime.at(0)));
        QVERIFY2(d.amb.messaggi.mostrati.isEmpty(), qPrintable(d.amb.messaggi.Testi().join(u'|')));
    }
};

QTEST_MAIN(tst_frmElencoEsenti)
#include "tst_frmElencoEsenti.moc"
