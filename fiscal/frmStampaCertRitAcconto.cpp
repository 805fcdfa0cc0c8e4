/*
 * Collects what the withholding certificates need and hands it to cert::Stampa, whose result
 * (warnings, error flag, count of prints) is then turned into messages. The supplier box holds the
 * text while m_idFornitore holds the id it was resolved to; the account box is paired with a label
 * that stays blank until an account is recognised. Leaving either box runs its check through
 * eventFilter, and cmdOk_Click relies on those results, repeating the account check if it is still
 * open. The account is read from storage on opening and written back in done().
 */
#include "fiscal/frmStampaCertRitAcconto.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounting/ui/FinestraStampa.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/CodiciConto.h"
#include "core/Contesto.h"
#include "core/RecordCondivisi.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "fiscal/CertificazioniRitenute.h"
#include "platform/Stampante.h"
#include "platform/ui/FrecceSuGiu.h"

REGISTRA_FINESTRA(frmStampaCertRitAcconto)

namespace cert = certificazioniritenute;

frmStampaCertRitAcconto::frmStampaCertRitAcconto(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmStampaCertRitAcconto"));
    setWindowTitle(QStringLiteral("Stampa certificazioni delle ritenute d'acconto"));
    Contesto& ctx = Contesto::Corrente();
    const QDate lavoro = modDate::DataLavoro(ctx);

    txtAnno = finestrastampa::CasellaNumero(this, "txtAnno", 4);
    udAnno = new FrecceSuGiu(this);
    udAnno->setObjectName(QStringLiteral("udAnno"));
    Controlli::FrecceAnno(udAnno, txtAnno);
    txtAnno->setText(QString::number(lavoro.year()));
    txtAnno->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    txtFornitore = new QLineEdit(this);
    txtFornitore->setObjectName(QStringLiteral("txtFornitore"));
    TestoMaiuscolo(txtFornitore);
    Controlli::LarghezzaPer(txtFornitore, QString(25, QLatin1Char('W')));
    txtFornitore->installEventFilter(this);
    // The lookup is registered here and reached later through CasellaRicerca::Di in eventFilter,
    // so it must be in place before the box can first lose the focus.
    CasellaRicerca::Imposta(txtFornitore, [this] { return txtFornitore_LostFocus(); });
    txtContoRDA = new QLineEdit(this);
    txtContoRDA->setObjectName(QStringLiteral("txtContoRDA"));
    Controlli::LarghezzaPer(txtContoRDA, QString(14, QLatin1Char('9')));
    txtContoRDA->installEventFilter(this);
    lblContoRDA = new QLabel(this);
    lblContoRDA->setObjectName(QStringLiteral("lblContoRDA"));
    const QString conto = cert::LeggiContoRDA(ctx);
    txtContoRDA->setText(conto);
    // A stored account gets its description at once. cmdOk_Click takes a blank label as an account
    // not yet checked, so a filled one spares that check.
    lblContoRDA->setText(conti::DescrizioneConto(ctx.Db(), conto));
    txtDataStampa = SceltaStampaContabile::CreaData(this, "txtDataStampa", lavoro);
    txtLuogoStampa = new QLineEdit(this);
    txtLuogoStampa->setObjectName(QStringLiteral("txtLuogoStampa"));
    Controlli::LarghezzaPer(txtLuogoStampa, QString(25, QLatin1Char('W')));

    auto* campi = new QGridLayout;
    auto* anno = new QHBoxLayout;
    anno->addWidget(txtAnno);
    anno->addWidget(udAnno);
    anno->addStretch();
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Stampo le certificazioni per i pagamenti effettuati nell'anno"), txtAnno), 0, 0);
    campi->addLayout(anno, 0, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Fornitore"), txtFornitore), 1, 0);
    campi->addWidget(txtFornitore, 1, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Conto ritenute d'acconto"), txtContoRDA), 2, 0);
    auto* rigaConto = new QHBoxLayout;
    rigaConto->addWidget(txtContoRDA);
    rigaConto->addWidget(lblContoRDA, 1);
    campi->addLayout(rigaConto, 2, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Luogo di stampa"), txtLuogoStampa), 3, 0);
    campi->addWidget(txtLuogoStampa, 3, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data di stampa"), txtDataStampa), 4, 0);
    campi->addWidget(txtDataStampa, 4, 1, Qt::AlignLeft);
    const finestrastampa::Pulsanti p =
        finestrastampa::CompletaFinestra(this, campi, QStringLiteral("StampaCertificazioniRitenuteAcconto.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;
    connect(cmdOk, &QPushButton::clicked, this, &frmStampaCertRitAcconto::cmdOk_Click);
    // The window follows the size its contents ask for and cannot be resized by hand; a longer
    // account description can therefore widen it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Runs the check of the box being left. When the focus has gone to cmdAbort no check runs, so a
// wrong entry does not hold back someone who is giving up. The event still goes on to the base
// class, so the box handles its own focus change as usual.
bool frmStampaCertRitAcconto::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort) {
        if (oggetto == txtFornitore)
            CasellaRicerca::Di(txtFornitore)->Conferma();
        else if (oggetto == txtContoRDA)
            txtContoRDA_LostFocus();
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool frmStampaCertRitAcconto::txtFornitore_LostFocus()
{
    // An empty box is a valid choice, not a failed one: id -1 stands for every subject supplier.
    if (txtFornitore->text().trimmed().isEmpty()) {
        m_idFornitore = -1;
        return true;
    }
    // Once a supplier is chosen the box shows its usual name. This test stops the next exit from
    // searching again for a choice already made.
    if (m_idFornitore >= 0 && modScelte::SceltaGiaPresa(txtFornitore, m_idFornitore))
        return true;
    const modScelte::CliForScelto scelto = modScelte::ScegliFornitore(txtFornitore->text(), true);
    // Asking for the certificates' suppliers with this one id doubles as the test that it is
    // subject to withholding: an empty list refuses it.
    if (scelto && !cert::Fornitori(Contesto::Corrente(), scelto->idCliFor).isEmpty()) {
        txtFornitore->setText(scelto->nomeAbituale);
        m_idFornitore = scelto->idCliFor;
        modScelte::SceltaPresa(txtFornitore, scelto->idCliFor);
        return true;
    }
    // The message is for a supplier that was chosen but is not subject. When nothing was chosen,
    // the focus just goes back to the box.
    if (scelto)
        modMessaggi::Messaggio(QStringLiteral("Questo fornitore non è soggetto a ritenuta d'acconto"));
    // Dropping the id matters while text remains in the box: text with id -1 is what makes
    // cmdOk_Click stop.
    m_idFornitore = -1;
    txtFornitore->setFocus();
    return false;
}

// Clears the label before checking, so that a refused account cannot keep the description of the
// one before it. A valid result with no code leaves the box as typed and the label blank. On
// failure the focus returns to the box and the result is false, which also stops cmdOk_Click.
bool frmStampaCertRitAcconto::txtContoRDA_LostFocus()
{
    lblContoRDA->clear();
    const conti::EsitoConto e = conti::ControllaCasellaConto(Contesto::Corrente(), txtContoRDA->text());
    avvisi::Mostra(e.avviso);
    if (!e.valido) {
        txtContoRDA->setFocus();
        return false;
    }
    if (!e.codice.isEmpty()) {
        txtContoRDA->setText(e.codice);
        lblContoRDA->setText(e.descrizione);
    }
    return true;
}

void frmStampaCertRitAcconto::cmdOk_Click()
{
    if (!ConfermaCaselle(this))
        return;
    // Moving the focus makes a box that still holds it run its exit check now, before
    // m_idFornitore and the account label are read below.
    txtAnno->setFocus();
    // No text means all suppliers. Text with no id means the lookup did not succeed, and printing
    // stops here rather than falling back to all of them.
    if (txtFornitore->text().trimmed().isEmpty())
        m_idFornitore = -1;
    else if (m_idFornitore < 0)
        return;
    // An account that already has its description is not checked twice, and an empty one passes
    // without a check.
    if (!txtContoRDA->text().trimmed().isEmpty() && lblContoRDA->text().isEmpty() && !txtContoRDA_LostFocus())
        return;
    // Returns nothing, so the checks below can show the message, move the focus and leave the
    // method in one statement.
    const auto ferma = [](QWidget* w, const QString& messaggio) {
        modMessaggi::Messaggio(messaggio);
        w->setFocus();
    };
    if (txtAnno->text().trimmed().isEmpty())
        return ferma(txtAnno, QStringLiteral("E' necessario introdurre l'anno"));
    if (txtLuogoStampa->text().trimmed().isEmpty())
        return ferma(txtLuogoStampa, QStringLiteral("E' necessario introdurre il luogo di stampa"));
    if (txtDataStampa->Text().trimmed().isEmpty())
        return ferma(txtDataStampa, QStringLiteral("E' necessario introdurre la data di stampa"));
    if (!modDate::DataValida(txtDataStampa->Text()))
        return ferma(txtDataStampa, QStringLiteral("La data di stampa non è corretta"));

    Contesto& ctx = Contesto::Corrente();
    cert::Opzioni o;
    o.anno = txtAnno->text().toInt();
    // With no supplier chosen the field keeps its default instead of receiving -1.
    if (m_idFornitore >= 0)
        o.idFornitore = m_idFornitore;
    o.conto = txtContoRDA->text().trimmed();
    o.luogo = txtLuogoStampa->text();
    o.data = modDate::ConvertiData(txtDataStampa->Text()).value_or(QDate());
    // Amounts in lire have no decimals; with other currencies they have 2.
    o.decimali = DatiSessione.MonetaEsercizio == QLatin1String("L") ? 0 : 2;
    o.margineSinistro = OpzioniProgramma.Contabilita.MargineSinistro;
    o.margineSuperiore = OpzioniProgramma.Contabilita.MargineSuperiore;
    DomandeUtente domande;
    cert::Esito e;
    {
        // The inner scope ends the hourglass before the message boxes below appear.
        Clessidra clessidra(this);
        e = cert::Stampa(ctx, o, domande, ProceduraReport::NuovoLavoro);
    }
    // Warnings come first whatever the outcome. A print error then ends with its own message and
    // an interruption with none, so the closing notice is left for a run that went through, with
    // or without prints.
    avvisi::Mostra(e.avvisi);
    if (e.erroreStampa) {
        modMessaggi::Messaggio(QStringLiteral("Impossibile stampare"));
        return;
    }
    if (e.interrotto)
        return;
    modMessaggi::Notifica(e.stampati > 0 ? QStringLiteral("Stampa terminata") : QStringLiteral("Niente da stampare"));
}

// QDialog's accept() and reject() both arrive here, and so does closing from the title bar, so one
// override covers them all.
void frmStampaCertRitAcconto::done(int risultato)
{
    // The account is kept whenever the window closes with one that exists.
    const QString conto = txtContoRDA->text().trimmed();
    Contesto& ctx = Contesto::Corrente();
    // The account is looked up again because the window may close without its check having run. A
    // blank description counts as an unknown account, and an unchanged one causes no write.
    if (!conto.isEmpty() && !conti::DescrizioneConto(ctx.Db(), conto).trimmed().isEmpty() && conto != cert::LeggiContoRDA(ctx))
        modErroriCondivisione::EseguiScrittura(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) { cert::ScriviContoRDA(s, conto); });
    QDialog::done(risultato);
}
