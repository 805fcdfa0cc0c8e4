// The VAT communication window: what it proposes, the year it accepts, the declarant data it
// saves, the file and the listings it makes, and the runs the data stop.
#include <QtTest>

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>

#include "FinestreModali.h"
#include "core/modOpzioni.h"
#include "core/tests/ui/StampeCatturate.h"
#include "fiscal/frmComunicazioneOperazioniIVA.h"
#include "fiscal/tests/DittaIVA.h"
#include "platform/ui/FrecceSuGiu.h"

using namespace dittaiva;

namespace {

const QString Creata = QStringLiteral("La comunicazione è stata creata con successo");

}  // namespace

class TestFrmComunicazioneOperazioniIVA : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { IgnoraAvvisiOffscreen(QLatin1String("This plugin does not support")); }
    void init();
    void cleanup();

    void apertura();
    void anno_data();
    void anno();
    void file();
    void fileRifiutato_data();
    void fileRifiutato();
    void elencoVideo();
    void elencoStampante();
    void elencoInterrotto();

private:
    std::unique_ptr<Ditta> d;
    std::unique_ptr<StampeCatturate> stampe;
    QStringList scelte;  // the names proposed by the file dialog
    QString percorso;
    frmComunicazioneOperazioniIVA::SceltaFile sceltaPrima;
};

void TestFrmComunicazioneOperazioniIVA::init()
{
    d = std::make_unique<Ditta>();
    d->ApriNelContesto();
    stampe = std::make_unique<StampeCatturate>();
    OpzioniProgramma = modOpzioni::OpzioniPredefinite();
    OpzioniProgramma.ChiedereStampanteDaUsarePerElenchi = false;
    OpzioniProgramma.SceltaAutomaticaCarattereCompresso = false;
    OpzioniProgramma.ProporreElenchiSuVideo = true;
    ImpostazioniTesto.CodiceFiscaleProduttore = QStringLiteral("12345678903");
    scelte.clear();
    percorso = QDir(stampe->Cartella()).filePath(QStringLiteral("scelto.nsp"));
    sceltaPrima = frmComunicazioneOperazioniIVA::ImpostaSceltaFile([this](QWidget*, const QString& nome) {
        scelte << nome;
        return percorso;
    });
    d->Esegui(QStringLiteral("UPDATE DatiAzienda SET PartitaIVA = '01234567897', ECF_CodiceFiscale = '01234567897', "
                             "ECF_PersonaFisica = 'N', ECF_Denominazione = 'ROSSI MARIO SRL', ECF_ComuneSedeLegale = 'MILANO', "
                             "ECF_ProvSedeLegale = 'MI', ECF_CodiceAttivita = '471100', ECF_Sesso = 'X', ECF_Forma = 'AG'"));
    const qint32 alfa = d->Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, PartitaIVA) VALUES ('ALFA', 'Alfa', '11111111115')"));
    d->Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, PartitaIVA, IgnoraInElencoCliFor) "
                                "VALUES ('FUORI', 'Fuori', '33333333333', 'S')"));
    d->Registrazione({.data = "2012-03-05", .tipo = "V", .progr = 1, .documento = "FT 1", .cliFor = alfa}, {{22, "1000", "220"}});
    d->Registrazione({.data = "2012-03-06", .tipo = "V", .progr = 2, .documento = "FT 2",
                      .cliFor = d->c().Valore(QStringLiteral("SELECT idCliFor FROM CliFor WHERE nomeAbituale = 'FUORI'")).toInt()},
                     {{22, "100", "22"}});
}

void TestFrmComunicazioneOperazioniIVA::cleanup()
{
    frmComunicazioneOperazioniIVA::ImpostaSceltaFile(sceltaPrima);
    d.reset();
    stampe.reset();
}

void TestFrmComunicazioneOperazioniIVA::apertura()
{
    frmComunicazioneOperazioniIVA w;
    w.show();
    QCOMPARE(w.txtAnno->text(), QStringLiteral("2012"));
    QVERIFY(w.optAggregata->isChecked());
    QVERIFY(w.optVideo->isChecked());
    QVERIFY(w.optPersNonFisica->isChecked());
    QVERIFY(!w.optMaschio->isChecked() && !w.optFemmina->isChecked());
    QVERIFY(!w.optPredispostaContribuente->isChecked() && !w.optPredispostaIntermediario->isChecked());
    QCOMPARE(w.txtDenominazione->text(), QStringLiteral("ROSSI MARIO SRL"));
    QVERIFY(w.txtDenominazione->isVisible());
    QVERIFY(!w.txtCognome->isVisible());
    w.optPersFisica->click();
    QVERIFY(w.txtCognome->isVisible() && w.fraSesso->isVisible());
    QVERIFY(!w.txtDenominazione->isVisible());
    w.udAnno->Su()->click();
    QCOMPARE(w.txtAnno->text(), QStringLiteral("2013"));
    QTest::keyClicks(w.txtCognome, QStringLiteral("rossi"));
    QCOMPARE(w.txtCognome->text(), QStringLiteral("ROSSI"));
    QTest::keyClicks(w.txtPartitaIva, QStringLiteral("12a"));
    QCOMPARE(w.txtPartitaIva->maxLength(), 11);
}

void TestFrmComunicazioneOperazioniIVA::anno_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("vuoto") << "" << "E' necessario specificare l'anno";
    QTest::newRow("2013") << "2013" << "Questa versione del programma è solamente in grado di elaborare la comunicazione per l'anno 2012.";
}

void TestFrmComunicazioneOperazioniIVA::anno()
{
    QFETCH(QString, anno);
    QFETCH(QString, messaggio);
    frmComunicazioneOperazioniIVA w;
    w.show();
    w.txtAnno->setText(anno);
    w.txtTelefono->setText(QStringLiteral("0212345"));
    w.cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{messaggio});
    QVERIFY(stampe->anteprime.isEmpty());
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT ECF_Telefono FROM DatiAzienda")).toString(), QString());
}

void TestFrmComunicazioneOperazioniIVA::file()
{
    frmComunicazioneOperazioniIVA w;
    w.show();
    w.optFormatoElettronico->click();
    w.optAnalitica->click();
    w.txtTelefono->setText(QStringLiteral("0212345"));
    w.cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi().value(0), Creata);
    QVERIFY(d->amb.messaggi.Ultimo().startsWith(QStringLiteral("INFORMAZIONE: Uno o più clienti")));
    QVERIFY(d->amb.messaggi.Ultimo().endsWith(QStringLiteral("\r\n\r\nFUORI")));
    QCOMPARE(scelte, QStringList{QStringLiteral("01234567897_NSP00.nsp")});
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = f.readAll().split('\n');
    QCOMPARE(righe.size(), 6);
    QCOMPARE(righe.at(2).left(1), QByteArray("D"));
    QCOMPARE(righe.at(1).mid(115, 2), QByteArray("01"));
    // The declarant data were saved, the form with them.
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT ECF_Telefono FROM DatiAzienda")).toString(), QStringLiteral("0212345"));
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT ECF_Forma FROM DatiAzienda")).toString(), QStringLiteral("AN"));
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT ECF_Sesso FROM DatiAzienda")).toString(), QStringLiteral("F"));
    QVERIFY(w.isVisible());
}

void TestFrmComunicazioneOperazioniIVA::fileRifiutato_data()
{
    QTest::addColumn<QString>("produttore");
    QTest::addColumn<QString>("codiceAttivita");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("produttore") << "" << "471100"
                                << "Impossibile creare la comunicazione: manca il codice fiscale del produttore del software (riga "
                                   "CodiceFiscaleProduttore= del file BrevixIni.txt)";
    QTest::newRow("dichiarante") << "12345678903" << "" << "Codice attività mancante";
}

void TestFrmComunicazioneOperazioniIVA::fileRifiutato()
{
    QFETCH(QString, produttore);
    QFETCH(QString, codiceAttivita);
    QFETCH(QString, messaggio);
    ImpostazioniTesto.CodiceFiscaleProduttore = produttore;
    frmComunicazioneOperazioniIVA w;
    w.show();
    w.optFormatoElettronico->click();
    w.txtCodiceAttivita->setText(codiceAttivita);
    w.txtTelefono->setText(QStringLiteral("0212345"));
    w.cmdOk->click();
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{messaggio});
    QVERIFY(scelte.isEmpty());
    QVERIFY(!QFile::exists(percorso));
    QCOMPARE(d->c().Valore(QStringLiteral("SELECT ECF_Telefono FROM DatiAzienda")).toString(), QString());
}

void TestFrmComunicazioneOperazioniIVA::elencoVideo()
{
    frmComunicazioneOperazioniIVA w;
    w.show();
    w.cmdOk->click();
    QCOMPARE(stampe->anteprime.size(), 1);
    const QStringList righe = stampe->anteprime.at(0).split(QStringLiteral("\r\n"));
    QCOMPARE(righe.at(2), QStringLiteral("                                                COMUNICAZIONE OPERAZIONI I.V.A 2012"));
    QCOMPARE(righe.at(6),
             QStringLiteral("11111111115                  ALFA                           1    0     A       1.000         220           0           0           0"));
    QCOMPARE(d->amb.messaggi.Testi().size(), 1);
    QVERIFY(d->amb.messaggi.Ultimo().endsWith(QStringLiteral("\r\n\r\nFUORI")));
}

void TestFrmComunicazioneOperazioniIVA::elencoStampante()
{
    frmComunicazioneOperazioniIVA w;
    w.show();
    w.optStampante->click();
    w.optAnalitica->click();
    w.cmdOk->click();
    QVERIFY(stampe->anteprime.isEmpty());
    QStringList stampati;
    for (const StampeCatturate::Lavoro& l : std::as_const(stampe->lavori))
        stampati << l.testi;
    QVERIFY(!stampati.isEmpty());
    const QString pagina = stampati.join(QLatin1Char('\n'));
    QVERIFY(pagina.contains(QStringLiteral("COMUNICAZIONE OPERAZIONI I.V.A 2012")));
    QVERIFY(!pagina.contains(QStringLiteral("@@@")));
    QVERIFY(pagina.contains(QStringLiteral("Pag.")));
    QCOMPARE(pagina.count(QStringLiteral("COMUNICAZIONE OPERAZIONI")), 1);
    QVERIFY(pagina.contains(QStringLiteral("   1 11111111115                  ALFA")));
}

void TestFrmComunicazioneOperazioniIVA::elencoInterrotto()
{
    d->Esegui(QStringLiteral("UPDATE PrimanotaDocumenti SET ComunicazioneIVA = 9"));
    frmComunicazioneOperazioniIVA w;
    w.show();
    w.cmdOk->click();
    QVERIFY(stampe->anteprime.isEmpty());
    QCOMPARE(d->amb.messaggi.Testi(), QStringList{QStringLiteral("Errore interno: Valore ComunicazioneIVA inaspettato")});
    QCOMPARE(QDir(stampe->Cartella()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestFrmComunicazioneOperazioniIVA)
#include "tst_frmComunicazioneOperazioniIVA.moc"
