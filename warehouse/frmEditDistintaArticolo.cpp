#include "warehouse/frmEditDistintaArticolo.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/LimiteColonna.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "warehouse/frmBrDistintaArticolo.h"
#include "warehouse/modMagazzino.h"

namespace {

// Digits and "," only; "." becomes ",".
char16_t TastoQuantita(char16_t t, modTastiera::StatoCasella&)
{
    if (t == u'.')
        return u',';
    if (t < 32 || (t >= u'0' && t <= u'9') || t == u',')
        return t;
    return 0;
}

}  // namespace

frmEditDistintaArticolo::frmEditDistintaArticolo(frmBrDistintaArticolo& elenco)
    : ModificaTabella(&elenco, QStringLiteral("frmEditDistintaArticolo"), QStringLiteral("InsVarComponentiDistinta.htm"))
{
    m_padre = StackParametri::Pop().toString();
    rsAna = &elenco.Data1().Recordset();

    txtCodice = NuovaCasella("txtCodice");
    txtCodice->setMaxLength(25);
    TestoMaiuscolo(txtCodice);
    Controlli::LarghezzaPer(txtCodice, QString(25, u'W'));
    lblDescrizione = new QLabel(this);
    lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    txtQuantita = NuovaCasella("txtQuantita");
    txtQuantita->setMaxLength(30);
    filtrocasella::Applica(txtQuantita, TastoQuantita);
    txtSequenza = NuovaCasella("txtSequenza");
    limitecolonna::Applica(txtSequenza, Colonne::DistinteMagazzino::Sequenza);
    TestoMaiuscolo(txtSequenza);
    Controlli::LarghezzaPer(txtSequenza, QString(txtSequenza->maxLength(), u'W'));

    auto* campi = new QFormLayout;
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Codice articolo"), txtCodice), txtCodice);
    campi->addRow(QString(), lblDescrizione);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Quantità"), txtQuantita), txtQuantita);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Sequenza"), txtSequenza), txtSequenza);
    Corpo()->addLayout(campi);
    txtCodice->installEventFilter(this);
    txtQuantita->installEventFilter(this);

    m_record.CodPadre = m_padre;
    Carica(QStringLiteral("Aggiunta componenti distinta"), QStringLiteral("Modifica componenti distinta"));
    // A component's article never changes.
    txtCodice->setEnabled(Aggiunta());
}

void frmEditDistintaArticolo::SvuotaControls()
{
    txtCodice->clear();
    lblDescrizione->clear();
    txtQuantita->clear();
    txtSequenza->clear();
    m_record = modDistinte::ComponenteDistinta();
    m_record.CodPadre = m_padre;
    DatiModificati = false;
}

void frmEditDistintaArticolo::DaRecordAControls()
{
    if (const auto r = modDistinte::ComponenteDistinta::Leggi(Contesto::Corrente(), rsAna->Campo(QStringLiteral("idDistinte")).toInt()))
        m_record = *r;
    txtCodice->setText(m_record.CodFiglio);
    lblDescrizione->setText(
        modDatabase::Db().Valore(QStringLiteral("SELECT Descrizione FROM Magazzino WHERE Codice = ?"), {m_record.CodFiglio}).toString());
    txtQuantita->setText(m_record.Quantita);
    txtSequenza->setText(m_record.Sequenza);
    RicordaValoriLetti();
}

bool frmEditDistintaArticolo::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtCodice && evento->type() == QEvent::FocusOut && QApplication::focusWidget() != cmdAbort)
        txtCodice_LostFocus();
    else if (oggetto == txtQuantita && evento->type() == QEvent::FocusIn)
        txtQuantita->selectAll();
    return ModificaTabella::eventFilter(oggetto, evento);
}

void frmEditDistintaArticolo::txtCodice_LostFocus()
{
    if (!Aggiunta() || txtCodice->text().isEmpty())
        return;
    if (const modScelte::DatiArticolo d = modScelte::ScegliArticoloDaCodice(txtCodice->text(), QVariant(), false, 1)) {
        txtCodice->setText(d->Codice);
        lblDescrizione->setText(d->Descrizione);
    } else {
        txtCodice->setFocus();
    }
}

void frmEditDistintaArticolo::DaControlsARecord()
{
    m_record.CodPadre = m_padre;
    m_record.CodFiglio = txtCodice->text();
    m_record.Quantita = txtQuantita->text();
    m_record.Sequenza = txtSequenza->text();
}

bool frmEditDistintaArticolo::RecordValidated()
{
    DaControlsARecord();
    DomandeUtente domande;
    const Esiti e = m_record.Valida(Contesto::Corrente(), domande);
    if (e.Valido())
        return true;
    for (const QString& t : e.Messaggi())
        modMessaggi::Messaggio(t);
    if (QWidget* w = findChild<QWidget*>(e.CampoFuoco()))
        w->setFocus();
    return false;
}

QVariant frmEditDistintaArticolo::ScriviRecord(modErroriCondivisione::Scrittura& s)
{
    try {
        m_scritto = m_record.Scrivi(s, Contesto::Corrente());
    } catch (const modMagazzino::DistintaCiclica& e) {
        m_ciclo = e.Codice();
        s.Rinuncia();
        return QVariant();
    }
    return m_scritto.chiave;
}

void frmEditDistintaArticolo::RecordConfermato() { m_record.Applica(Contesto::Corrente(), m_scritto); }

int frmEditDistintaArticolo::GestisciErroriParticolari(int numero, const QString&)
{
    if (numero != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(QStringLiteral("Impossibile registrare: alcuni dati sarebbero duplicati"));
    return modErroriCondivisione::Abbandonato;
}

void frmEditDistintaArticolo::DopoSalvataggio()
{
    if (m_ciclo.isEmpty())
        return;
    modMessaggi::Messaggio(modDistinte::TestoCiclo(m_padre, m_ciclo));
    m_ciclo.clear();
    txtCodice->setFocus();
}

void frmEditDistintaArticolo::cmdOK_Click()
{
    ModificaTabella::cmdOK_Click();
    DopoSalvataggio();
}

void frmEditDistintaArticolo::cmdPrec_Click()
{
    ModificaTabella::cmdPrec_Click();
    DopoSalvataggio();
}

void frmEditDistintaArticolo::cmdSucc_Click()
{
    ModificaTabella::cmdSucc_Click();
    DopoSalvataggio();
}
