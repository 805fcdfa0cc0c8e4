/*
 * Tests the save, confirm and previous/next logic that document windows share, against a company
 * database and with a tiny dialog in place of a real window. The shared functions reach the dialog
 * through its overrides, which validate, copy the boxes to Documento and back, and receive the id
 * of what was saved. Each test starts from a new environment with one customer, and Salva stores
 * the documents it needs through the same shared path. Results are then read from the database as
 * well as from the boxes. When moving, the test and the window share one recordset, so its current
 * row decides which document is shown.
 */
#include <QtTest>

#include <QDialog>
#include <QLineEdit>

#include "FinestreModali.h"
#include "Fixture.h"
#include "core/modOpzioni.h"
#include "DatiProva.h"
#include "documents/ui/modDocumentiFinestre.h"
#include "platform/Recordset.h"

using namespace modDocumentiFinestre;
using documenti::TipoDocumento;

namespace {

// A delivery-note window reduced to what the framework reaches: a number box and a quantity
// that stands for the rows.
class FinestraProva : public QDialog, public FinestraDocumento {
public:
    // The action and the recordset are assigned first, because Aggiunta() and DaRecordAControls()
    // depend on them. The recordset may be null only when adding, as that branch never reads it.
    FinestraProva(int azione, db::Recordset* rs, qint64 cliente) : m_cliente(cliente)
    {
        CurAz = azione;
        rsAna = rs;
        txtNumero = new QLineEdit(this);
        txtQuantita = new QLineEdit(this);
        if (Aggiunta())
            SvuotaControls();
        else
            DaRecordAControls();
    }

    QLineEdit* txtNumero;
    QLineEdit* txtQuantita;
    // Counts the validations, so a test can tell a window that closed without validating from one
    // that validated and passed.
    int validazioni = 0;
    bool valida = true;
    // Ids passed to AzioniUpdate, in order; empty as long as nothing has been saved.
    QList<qint32> azioni;

    QDialog* Finestra() override { return this; }
    TipoDocumento Tipo() const override { return TipoDocumento::Ddt; }
    bool RecordValidated() override
    {
        ++validazioni;
        return valida;
    }
    void DaControlsARecord() override
    {
        Documento.Numero = txtNumero->text().toInt();
        Documento.Data = QDate(2026, 4, 1);
        Documento.IdClifor = m_cliente;
        RigaDocumento r;
        r.Codice = QStringLiteral("A");
        r.Quantita = modRigheDocumento::NumeroRiga(txtQuantita->text());
        // Replaces all the rows with one, so saving twice does not pile up lines.
        Documento.Voci = {r};
    }
    void DaRecordAControls() override
    {
        // Dereferenced without a check: the current record has to name an existing document.
        Documento = *modDocumenti::Documento::Leggi(modDatabase::Db(), Tipo(), rsAna->Campo(QStringLiteral("IdDocumento")).toInt());
        txtNumero->setText(QString::number(Documento.Numero));
        txtQuantita->setText(modRigheDocumento::TestoNumero(Documento.Voci.value(0).Quantita));
        // Cleared last, since filling the boxes from the record is not an edit by the user and
        // must not cause a save.
        DatiModificati = false;
    }
    void SvuotaControls() override
    {
        Documento = modDocumenti::Documento{};
        // Only a proposal read from the counter; another document may take the number before this
        // one is saved.
        txtNumero->setText(QString::number(Contatori::ProssimoNumeroDdt(modDatabase::Db(), QStringLiteral("2026"))));
        txtQuantita->clear();
        DatiModificati = false;
    }
    void MostraNumero(qint32 numero) override { txtNumero->setText(QString::number(numero)); }
    void AzioniUpdate(modErroriCondivisione::Scrittura&, qint32 id) override { azioni << id; }

private:
    qint64 m_cliente;
};

}  // namespace

class TestDocumentiFinestre : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okInAggiunta_data();
    void okInAggiunta();
    void okSenzaModificheENonValido();
    void precedenteSuccessivo();

private:
    qint32 Salva(int numero, const QString& quantita);
    std::unique_ptr<AmbienteTest> amb;
    qint64 cliente = 0;
};

void TestDocumentiFinestre::init()
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    // A global that outlives each test: without this reset the InserimentiMultipli set by
    // okInAggiunta would carry over to the tests after it.
    OpzioniProgramma = OpzioniProgrammaT();
    QVERIFY(modDatabase::ApriDatabase());
    cliente = datiprova::CliFor(QStringLiteral("ROSSI"));
}

void TestDocumentiFinestre::cleanup() { amb.reset(); }

// Saves a document without showing a window and returns its id, or 0 when the save is refused. The
// flag is raised by hand, as setting the texts does not do it in this dialog.
qint32 TestDocumentiFinestre::Salva(int numero, const QString& quantita)
{
    FinestraProva f(modArchivi::AzAggiunta, nullptr, cliente);
    f.txtNumero->setText(QString::number(numero));
    f.txtQuantita->setText(quantita);
    f.DatiModificati = true;
    if (!SalvaDocumento(f))
        return 0;
    return f.Documento.IdDocumento;
}

void TestDocumentiFinestre::okInAggiunta_data()
{
    QTest::addColumn<bool>("multipli");
    QTest::newRow("chiude") << false;
    QTest::newRow("inserimenti multipli") << true;
}

void TestDocumentiFinestre::okInAggiunta()
{
    QFETCH(bool, multipli);
    OpzioniProgramma.InserimentiMultipli = multipli;
    // Takes number 1, so the window built next proposes 2.
    Salva(1, QStringLiteral("1"));
    FinestraProva f(modArchivi::AzAggiunta, nullptr, cliente);
    f.show();
    QCOMPARE(f.txtNumero->text(), QStringLiteral("2"));
    f.txtNumero->setText(QStringLiteral("1"));  // taken: the save gives it the next number
    f.txtQuantita->setText(QStringLiteral("3"));
    f.DatiModificati = true;
    ConfermaDocumento(f, f.txtQuantita);
    QVERIFY(f.AggiuntiRecords);
    QCOMPARE(f.azioni.size(), 1);
    QCOMPARE(f.isVisible(), multipli);
    // The document was given 2 in both cases. With multiple insertions the window has already been
    // emptied for the next one and proposes 3; otherwise it still shows the number it got.
    QCOMPARE(f.txtNumero->text(), multipli ? QStringLiteral("3") : QStringLiteral("2"));
    const std::optional<modDocumenti::Documento> d = modDocumenti::Documento::Leggi(modDatabase::Db(), TipoDocumento::Ddt, f.azioni.first());
    QCOMPARE(d->Numero, 2);
    QCOMPARE(modRigheDocumento::TestoNumero(d->Voci.value(0).Quantita), QStringLiteral("3"));
}

void TestDocumentiFinestre::okSenzaModificheENonValido()
{
    FinestraProva f(modArchivi::AzAggiunta, nullptr, cliente);
    f.show();
    f.valida = false;
    f.DatiModificati = true;
    ConfermaDocumento(f, nullptr);
    QVERIFY(f.isVisible());
    QCOMPARE(f.validazioni, 1);
    QVERIFY(f.azioni.isEmpty());
    // With nothing modified OK closes at once, even though valida is still false, and the count of
    // validations stays at 1.
    f.DatiModificati = false;
    ConfermaDocumento(f, nullptr);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.validazioni, 1);
}

void TestDocumentiFinestre::precedenteSuccessivo()
{
    Salva(1, QStringLiteral("1"));
    Salva(2, QStringLiteral("2"));
    Salva(3, QStringLiteral("3"));
    db::Recordset rs = db::Recordset::Apri(modDatabase::Db(), QStringLiteral("SELECT IdDocumento FROM TestataBolle ORDER BY Numero"));
    // The window loads the current row in its constructor, so the recordset has to be on a record
    // before that.
    rs.MoveFirst();
    FinestraProva f(modArchivi::AzModifica, &rs, cliente);
    QCOMPARE(f.txtNumero->text(), QStringLiteral("1"));
    // Already on the first document, so there is nowhere to go and the window stays on it.
    f.cmdPrec_Click();
    QCOMPARE(f.txtNumero->text(), QStringLiteral("1"));
    // A change is saved before moving.
    f.txtQuantita->setText(QStringLiteral("7"));
    f.DatiModificati = true;
    f.cmdSucc_Click();
    QCOMPARE(f.txtNumero->text(), QStringLiteral("2"));
    // Puts the shared recordset back on the first row to read the saved quantity; the MoveNext
    // further down returns it to the second, where the window is.
    rs.MoveFirst();
    QCOMPARE(modDocumenti::Documento::Leggi(modDatabase::Db(), TipoDocumento::Ddt, rs.Campo(0).toInt())->Voci.at(0).Quantita.cifre,
             decimale::Intero(7));
    rs.MoveNext();
    f.cmdSucc_Click();
    // The click before reached the third and last document; this one must leave the window there.
    f.cmdSucc_Click();
    QCOMPARE(f.txtNumero->text(), QStringLiteral("3"));
    // A save refused by another user's change keeps the window on its document.
    modDatabase::Db().Esegui(QStringLiteral("UPDATE TestataBolle SET UltimaModifica = '2000-01-01 00:00:00.000' WHERE Numero = 3"));
    f.txtQuantita->setText(QStringLiteral("9"));
    f.DatiModificati = true;
    f.cmdPrec_Click();
    QCOMPARE(f.txtNumero->text(), QStringLiteral("3"));
    QCOMPARE(amb->messaggi.Ultimo(), modDocumenti::TestoDatiModificati);
}

// The moc code included after this line is needed because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestDocumentiFinestre)
#include "tst_modDocumentiFinestre.moc"
