/*
 * Builds a read-only dialog entirely in its constructor: three values come off the shared
 * parameter stack, the list's rows are read once into a model the dialog owns, and the controls
 * are laid out around that model. Nothing is written back, and closing is the one action offered.
 * The caller must have pushed the parameters before creating the window, since they are taken
 * during construction.
 */
#include "warehouse/frmVisualizzaListaScarico.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modLetture.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "warehouse/ListeScarico.h"
#include "warehouse/modValoriMagazzino.h"

REGISTRA_FINESTRA(frmVisualizzaListaScarico)

namespace {

QLineEdit* CasellaSoloLettura(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* c = new QLineEdit(testo, genitore);
    c->setObjectName(QLatin1String(nome));
    c->setReadOnly(true);
    // Back to the start, so a text wider than the box shows its beginning instead of its end.
    c->setCursorPosition(0);
    return c;
}

}  // namespace

frmVisualizzaListaScarico::frmVisualizzaListaScarico(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmVisualizzaListaScarico"));
    setWindowTitle(QStringLiteral("Visualizza lista"));
    // The order of the three pops is the contract with the caller. A description landing in the
    // key would raise no error: toInt() turns text that is not a number into 0.
    const qint32 idLista = StackParametri::Pop().toInt();
    const QString descrizione = StackParametri::Pop().toString();
    const QDateTime data = StackParametri::Pop().toDateTime();

    Contesto& ctx = Contesto::Corrente();
    m_modello = new QStandardItemModel(0, 3, this);
    m_modello->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("Descrizione"), QString::fromUtf8("Quantità")});
    const auto righe = ListeScarico::LeggiRighe(ctx, idLista);
    // A read that gives no result is shown as an empty grid, with no message.
    for (const ListeScarico::RigaLista& r : righe.value_or(QList<ListeScarico::RigaLista>())) {
        auto* quantita = new QStandardItem(modValoriMagazzino::Testo(r.quantita));
        quantita->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The description is looked up separately for each row. The model takes ownership of the
        // items appended.
        m_modello->appendRow({new QStandardItem(r.barcode), new QStandardItem(modLetture::DescrizioneArticoloDaBarcode(ctx.Db(), r.barcode)),
                              quantita});
    }

    txtData = CasellaSoloLettura(this, "txtData", ListeScarico::TestoData(data));
    // The sample text serves to measure the width and is never displayed.
    Controlli::LarghezzaPer(txtData, QStringLiteral("28/08/2088 88:88"));
    txtDescrizione = CasellaSoloLettura(this, "txtDescrizione", descrizione);
    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    DBGrid1->setModel(m_modello);
    Controlli::AdattaColonne(DBGrid1, 1);
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdChiudi->setDefault(true);

    auto* campi = new QGridLayout;
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Data"), txtData), 0, 0);
    campi->addWidget(txtData, 0, 1, Qt::AlignLeft);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescrizione), 1, 0);
    campi->addWidget(txtDescrizione, 1, 1);
    campi->setColumnStretch(1, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(campi);
    principale->addWidget(DBGrid1, 1);
    principale->addLayout(Controlli::RigaPulsanti({cmdChiudi}));
    resize(640, 420);

    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    // An empty list has no first cell to select.
    if (m_modello->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modello->index(0, 0));
    DBGrid1->setFocus();
}
