/*
 * Shows a list of candidate rows and reports the user's pick by moving the position of the
 * caller's own recordset. The caller runs ImpostaScelta() before the user can choose; OK or a
 * double click then sets the position to the current row and accepts, and Annulla rejects without
 * setting it. The recordset is only pointed to, so it must stay alive while the window is in use.
 */
#include "masterdata/frmScCliFor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

frmScCliFor::frmScCliFor(QWidget* genitore) : QDialog(genitore), m_modello(nullptr)
{
    setObjectName(QStringLiteral("frmScCliFor"));
    setWindowTitle(QStringLiteral("Selezione"));

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    m_modello.ImpostaColonne({{QStringLiteral("Nome Abituale"), QStringLiteral("NomeAbituale"), {}}});
    DBGrid1->setModel(&m_modello);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAnnulla = Controlli::Pulsante(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdAnnulla);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1);
    l->addLayout(pulsanti);

    connect(cmdOK, &QPushButton::clicked, this, &frmScCliFor::cmdOK_Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &frmScCliFor::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SceltaNominativo.htm"));

    // Resizable in height only.
    resize(300, 330);
    // The size just set becomes the minimum and its width also the maximum, so resize() has to
    // come first: the width stays 300.
    setMinimumSize(size());
    setMaximumWidth(width());
    modFinestre::ImpostaRidimensionabile(this);
}

void frmScCliFor::ImpostaScelta(db::Recordset& righe, const QVariant& parametro)
{
    const QString tipo = parametro.toString();
    setWindowTitle(QStringLiteral("Selezione ")
                   + (tipo == u"C" ? QStringLiteral("Cliente") : tipo == u"F" ? QStringLiteral("Fornitore") : QStringLiteral("Agente")));
    m_righe = &righe;
    m_modello.ImpostaRecordset(&righe);
    // Making the first row current lets the default OK button work at once; an empty list has no
    // row to point to.
    if (righe.RecordCount() > 0)
        DBGrid1->setCurrentIndex(m_modello.index(0, 0));
}

void frmScCliFor::cmdOK_Click()
{
    const int riga = DBGrid1->currentIndex().row();
    // row() is -1 when nothing is current; with three rows only 0 to 2 pass, and otherwise the
    // window stays open.
    if (!m_righe || riga < 0 || riga >= m_righe->RecordCount())
        return;
    m_righe->SetAbsolutePosition(riga);
    accept();
}

REGISTRA_FINESTRA(frmScCliFor)
