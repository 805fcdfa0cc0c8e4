/*
 * Builds a search form with one row per searchable column, turns the rows into a query on CliFor
 * and loads the result into the grid of the window that opened it. The constructor takes the
 * register's kind off the parameter stack, so the opener must push it first. OK collects the
 * criteria, runs the query and swaps the grid's recordset only when at least one row is found;
 * otherwise the form stays open and the grid keeps its rows.
 */
#include "masterdata/frmRicercaCliFor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/modFinestre.h"
#include "masterdata/modCliFor.h"
#include "core/ui/TestoMaiuscolo.h"
#include "platform/Recordset.h"
#include "platform/ui/ControlloDati.h"

frmRicercaCliFor::frmRicercaCliFor(ControlloDati& dati, QWidget* genitore) : QDialog(genitore), m_dati(dati)
{
    setObjectName(QStringLiteral("frmRicercaCliFor"));
    m_tipo = StackParametri::Pop().toString();
    if (!modCliFor::TipoValido(m_tipo))
        modMessaggi::ErroreInterno(QStringLiteral("CliFor non corretto"));
    setWindowTitle(QStringLiteral("Ricerca avanzata ") + modCliFor::ParolaPlurale(m_tipo));

    // Captions are matched to ColonneRicerca() by position, so the two lists must keep the same
    // order and length: the fifth column, index 4, gets "Partita I.V.A.". The empty string leaves
    // the fourth row without a caption.
    const QStringList etichette{QStringLiteral("Nome abituale"), QStringLiteral("Tipo"),        QStringLiteral("Ragione sociale"),
                                QString(),                       QStringLiteral("Partita I.V.A."), QStringLiteral("Cod. fisc."),
                                QStringLiteral("Indirizzo"),     QStringLiteral("C.A.P."),      QStringLiteral("Città"),
                                QStringLiteral("Provincia"),     QStringLiteral("Note")};
    // These are matched by column name, so their order is free.
    const QStringList maiuscole{QStringLiteral("NomeAbituale"), QStringLiteral("CodiceFiscale"), QStringLiteral("Provincia"),
                                QStringLiteral("Tipo")};
    auto* griglia = new QGridLayout;
    const QStringList& colonne = modCliFor::ColonneRicerca();
    for (int i = 0; i < colonne.size(); ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txt") + colonne.at(i));
        if (maiuscole.contains(colonne.at(i)))
            TestoMaiuscolo(t);
        auto* m = new QComboBox(this);
        m->setObjectName(QStringLiteral("cmb") + colonne.at(i));
        m->addItems(modCliFor::TestiModi());
        m->setCurrentIndex(0);
        griglia->addWidget(Controlli::Etichetta(this, etichette.at(i), t), i, 0);
        griglia->addWidget(m, i, 1);
        griglia->addWidget(t, i, 2);
        // Both lists grow in step with the columns, which lets cmdOK_Click read entry i of each as
        // the criterion for column i.
        txtCriteri << t;
        cmbCriteri << m;
    }
    griglia->setColumnStretch(2, 1);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* pulsanti = Controlli::RigaPulsanti({cmdOK, cmdAnnulla, cmdAiuto});
    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia);
    l->addLayout(pulsanti);

    connect(cmdOK, &QPushButton::clicked, this, &frmRicercaCliFor::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("RicercaAvanzataCliFor.htm"));
}

void frmRicercaCliFor::cmdOK_Click()
{
    QList<modCliFor::Criterio> criteri;
    const QStringList& colonne = modCliFor::ColonneRicerca();
    // Rows left blank are passed on too, so RicercaAvanzata receives one criterion per column.
    for (int i = 0; i < colonne.size(); ++i)
        criteri.append({colonne.at(i), txtCriteri.at(i)->text(), modCliFor::ModoDaTesto(cmbCriteri.at(i)->currentText())});
    const modCliFor::Interrogazione q = modCliFor::RicercaAvanzata(m_tipo, criteri);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::Recordset rs;
    try {
        rs = db::Recordset::ApriTabella(modDatabase::Db(), QStringLiteral("CliFor"), q.sql, q.valori);
    } catch (...) {
        // The override cursor covers the whole application until it is restored, so an exception
        // must not skip this.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (rs.RecordCount() == 0) {
        modMessaggi::Notifica(QStringLiteral("Non sono stati trovati nominativi"));
        return;
    }
    // The result is moved into the grid's control, so rs must not be read after this; Aggiorna()
    // has to follow the swap, not precede it.
    m_dati.Recordset() = std::move(rs);
    m_dati.Aggiorna();
    accept();
}
