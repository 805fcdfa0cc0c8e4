#include "core/frmBrEsercizi.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/frmEditEsercizi.h"
#include "core/modDatabase.h"
#include "core/modEsercizi.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmBrEsercizi)

namespace {

QString DataDaIso(const QVariant& v)
{
    if (v.isNull())
        return QString();
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

}  // namespace

frmBrEsercizi::frmBrEsercizi(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmBrEsercizi"));
    m_tipo = StackParametri::Pop().toString();
    const QString tabella = modEsercizi::Tabella(m_tipo);
    setWindowTitle(m_tipo == u"C" ? QStringLiteral("Esercizi contabili") : QStringLiteral("Esercizi I.V.A."));

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");

    cmdIns = Controlli::Pulsante(this, "cmdIns", QStringLiteral("&Aggiungi"));
    cmdVar = Controlli::Pulsante(this, "cmdVar", QStringLiteral("&Modifica"));
    cmdDel = Controlli::Pulsante(this, "cmdDel", QStringLiteral("&Elimina"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));
    auto* pulsanti = Controlli::ColonnaPulsanti({cmdIns, cmdVar, cmdDel, cmdChiudi, cmdAiuto});
    auto* principale = new QHBoxLayout(this);
    principale->addWidget(DBGrid1, 1);
    principale->addLayout(pulsanti);
    resize(420, 260);

    connect(cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { cmdVar_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SelezioneEsercizio.htm"));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { modArchivi::ModificaDaGriglia(*this); });
    connect(&m_dati, &ControlloDati::Reposition, this, &frmBrEsercizi::AggiornaPulsanti);

    m_dati.Collega(DBGrid1);
    m_dati.Modello().ImpostaColonne({{QStringLiteral("Codice"), QStringLiteral("Anno"), {}, Qt::AlignRight | Qt::AlignVCenter},
                                     {QStringLiteral("Data iniziale"), QStringLiteral("DataIni"), DataDaIso},
                                     {QStringLiteral("Data finale"), QStringLiteral("DataFin"), DataDaIso}});
    modDatabase::ApriDatabase(false);
    m_dati.ApriTabella(modDatabase::Db(), tabella, QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" ORDER BY Anno DESC"));
}

void frmBrEsercizi::AggiornaPulsanti()
{
    const bool righe = m_dati.Recordset().RecordCount() > 0;
    DBGrid1->setEnabled(righe);
    cmdVar->setEnabled(righe);
    cmdDel->setEnabled(righe);
}

void frmBrEsercizi::Fuoco()
{
    if (m_dati.Recordset().RecordCount() > 0)
        DBGrid1->setFocus();
    else
        cmdIns->setFocus();
}

void frmBrEsercizi::cmdIns_Click()
{
    StackParametri::Push(m_tipo);
    modArchivi::ApriEditAggiunta(*this, [this] { return new frmEditEsercizi(this, m_dati.Recordset()); });
    Fuoco();
}

void frmBrEsercizi::cmdVar_Click()
{
    if (m_dati.Recordset().RecordCount() == 0)
        return;
    StackParametri::Push(m_tipo);
    modArchivi::ApriEditModifica(*this, [this] { return new frmEditEsercizi(this, m_dati.Recordset()); });
    Fuoco();
}

void frmBrEsercizi::cmdDel_Click()
{
    if (m_dati.Recordset().RecordCount() == 0)
        return;
    modArchivi::EliminaRecord(*this, QStringLiteral("Sei sicuro di voler eliminare questo esercizio?"),
                              QStringLiteral("Impossibile eliminare questo esercizio: è utilizzato in altri archivi"));
    Fuoco();
}

void frmBrEsercizi::keyPressEvent(QKeyEvent* evento)
{
    if (!modArchivi::TastiInsCanc(*this, evento))
        QDialog::keyPressEvent(evento);
}
