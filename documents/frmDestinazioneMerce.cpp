/*
 * Edits the seven lines of a delivery address on copies, so the caller's boxes change at one
 * moment alone. The constructor receives pointers to those boxes, builds a twin for each with the
 * same length limit and text, and lays the twins out for typing. OK runs cmdOk_Click, which writes
 * the twins back by position and accepts; Annulla goes straight to reject and writes nothing. The
 * caller's boxes must outlive the dialog, which keeps their pointers in m_bolla.
 */
#include "documents/frmDestinazioneMerce.h"

#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/Controlli.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modFinestre.h"

frmDestinazioneMerce::frmDestinazioneMerce(const Caselle& bolla, QWidget* genitore) : QDialog(genitore), m_bolla(bolla)
{
    setObjectName(QStringLiteral("frmDestinazioneMerce"));
    setWindowTitle(QStringLiteral("Destinazione merce"));
    const char* nomi[7] = {"txtRagSoc1", "txtRagSoc2", "txtIndirizzo", "txtIndirizzo2", "txtCAP", "txtCitta", "txtProv"};
    // Twin i stands for box i of the note, and the names, the aliases set below and the copy in
    // cmdOk_Click all rely on this order. A line added to Caselle needs the same place in each of
    // them.
    for (int i = 0; i < 7; ++i) {
        m_proprie[i] = new QLineEdit(this);
        m_proprie[i]->setObjectName(QLatin1String(nomi[i]));
        m_proprie[i]->setMaxLength(m_bolla[i]->maxLength());
        m_proprie[i]->setText(m_bolla[i]->text());
    }
    txtRagSoc1 = m_proprie[0];
    txtRagSoc2 = m_proprie[1];
    txtIndirizzo = m_proprie[2];
    txtIndirizzo2 = m_proprie[3];
    txtCAP = m_proprie[4];
    txtCitta = m_proprie[5];
    txtProv = m_proprie[6];
    TestoMaiuscolo(txtProv);
    Controlli::LarghezzaPer(txtCAP, QStringLiteral("WWWWWWWWWW"));
    Controlli::LarghezzaPer(txtProv, QStringLiteral("WWWW"));
    for (QLineEdit* t : {txtRagSoc1, txtRagSoc2, txtIndirizzo, txtIndirizzo2, txtCitta})
        Controlli::LarghezzaPer(t, QString(40, u'W'));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QFormLayout;
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Ragione sociale"), txtRagSoc1), txtRagSoc1);
    campi->addRow(QString(), txtRagSoc2);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("Indirizzo"), txtIndirizzo), txtIndirizzo);
    campi->addRow(QString(), txtIndirizzo2);
    auto* citta = new QHBoxLayout;
    citta->addWidget(txtCAP);
    citta->addWidget(Controlli::Etichetta(this, QStringLiteral("Città"), txtCitta));
    citta->addWidget(txtCitta, 1);
    citta->addWidget(Controlli::Etichetta(this, QStringLiteral("Prov."), txtProv));
    citta->addWidget(txtProv);
    campi->addRow(Controlli::Etichetta(this, QStringLiteral("C.A.P."), txtCAP), citta);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton* b : {cmdOk, cmdAbort, cmdHelp})
        pulsanti->addWidget(b);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(campi);
    corpo->addLayout(pulsanti);
    // The list is walked in pairs, so ten controls give nine setTabOrder calls, from the first
    // name line down to the help button.
    QWidget* ordine[] = {txtRagSoc1, txtRagSoc2, txtIndirizzo, txtIndirizzo2, txtCAP, txtCitta, txtProv, cmdOk, cmdAbort, cmdHelp};
    for (size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("DestinazioneMerce.htm"));
    connect(cmdOk, &QPushButton::clicked, this, &frmDestinazioneMerce::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    txtRagSoc1->setFocus();
}

void frmDestinazioneMerce::cmdOk_Click()
{
    // Lines go back unchecked and untrimmed, empty ones included, so a line cleared here is
    // cleared in the note's box too. This comes before accept, so the caller finds the new texts
    // when the dialog closes.
    for (size_t i = 0; i < m_bolla.size(); ++i)
        m_bolla[i]->setText(m_proprie[i]->text());
    accept();
}
