/*
 * Edits the print layout of one document kind in two grids, one for the heading and foot data and
 * one for the rows columns, with boxes for the rows band and the form image. The constructor reads
 * the layout into m_tracciato and fills the controls from it; Tracciato builds the edited layout
 * back from them. Button, Esc and window close all pass through Chiudi, which validates, writes to
 * the database and only then lets the window go. The image margins take another path: they live in
 * OpzioniProgramma and are updated after the database write succeeds.
 */
#include "core/frmPersStDocumenti.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/TipiDocumento.h"
#include "core/modDatabase.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/SceltaImmagine.h"
#include "core/ui/modFinestre.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmPersStDocumenti)

using modTracciatiModuli::RigaModulo;

namespace {

// These values are the column indexes of both grids. Posizione must stay last, because the rows
// grid is built with five columns and so lacks exactly that one.
enum Colonna { Descrizione, X, Y, Lunghezza, Stampare, Posizione };

// The cells of positions take digits and the decimal comma, the width digits only.
class Celle : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class makes the editor; the cast finds the line edit it normally gives for text,
    // and another kind of editor would pass through unfiltered.
    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(genitore, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Four characters allow widths up to 9999; seven leave room for a position such as
            // 1234,56.
            e->setMaxLength(i.column() == Lunghezza ? 4 : 7);
            if (i.column() == Lunghezza)
                filtrocasella::Applica(e, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(t); });
            else
                filtrocasella::Applica(e, [](char16_t t, modTastiera::StatoCasella&) { return modTastiera::Decimale(t); });
        }
        return w;
    }
};

// Writes with the decimal comma and at most ten significant digits, so 12.5 shows as 12,5. Valore
// reads with the same locale; changing one without the other would break the round trip.
QString Numero(double v) { return QLocale(QLocale::Italian).toString(v, 'g', 10); }

double Valore(const QTableWidget* g, int r, int c)
{
    const QString t = g->item(r, c) ? g->item(r, c)->text().trimmed() : QString();
    return t.isEmpty() ? 0 : QLocale(QLocale::Italian).toDouble(t);  // an empty cell counts 0
}

// Row r of the grid stands for entry r of righe. DaGriglia relies on that match when it reads the
// values back, so the rows must not be sorted, added or removed.
QTableWidget* Griglia(QWidget* genitore, const char* nome, const QList<RigaModulo>& righe, bool posizione)
{
    auto* g = new QTableWidget(int(righe.size()), posizione ? 6 : 5, genitore);
    g->setObjectName(QLatin1String(nome));
    QStringList titoli{QStringLiteral("Descrizione"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Lunghezza"),
                       QStringLiteral("Stampare")};
    if (posizione)
        titoli << QStringLiteral("Posizione");
    g->setHorizontalHeaderLabels(titoli);
    g->verticalHeader()->hide();
    // The view does not take ownership of its delegate, so the grid is made its parent to have it
    // deleted along with it.
    g->setItemDelegate(new Celle(g));
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < righe.size(); ++r) {
        const RigaModulo& m = righe[r];
        auto* d = new QTableWidgetItem(m.Descrizione);
        d->setFlags(d->flags() & ~Qt::ItemIsEditable);
        g->setItem(r, Descrizione, d);
        g->setItem(r, X, new QTableWidgetItem(Numero(m.X)));
        g->setItem(r, Y, new QTableWidgetItem(Numero(m.Y)));
        g->setItem(r, Lunghezza, new QTableWidgetItem(QString::number(m.Lung)));
        auto* uso = new QComboBox(g);
        uso->addItems({QStringLiteral("Si"), QStringLiteral("No")});
        // Index 0 means yes here and in DaGriglia, so the order of the two texts cannot change on
        // one side only. The same holds for Inizio and Fine below.
        uso->setCurrentIndex(m.InUso ? 0 : 1);
        g->setCellWidget(r, Stampare, uso);
        if (posizione) {
            auto* pos = new QComboBox(g);
            pos->addItems({QStringLiteral("Inizio"), QStringLiteral("Fine")});
            pos->setCurrentIndex(m.Inizio ? 0 : 1);
            g->setCellWidget(r, Posizione, pos);
        }
    }
    // The description is never the current cell.
    QObject::connect(g, &QTableWidget::currentCellChanged, g, [g](int r, int c) {
        // Moving to X fires this signal again, but with column X, so the second call does nothing
        // and the recursion ends.
        if (c == Descrizione && r >= 0)
            g->setCurrentCell(r, X);
    });
    g->resizeColumnsToContents();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Takes the list by value and overwrites only what the grid lets the user change; the description
// and whatever else an entry holds come through as loaded.
QList<RigaModulo> DaGriglia(const QTableWidget* g, QList<RigaModulo> righe)
{
    for (int r = 0; r < righe.size(); ++r) {
        righe[r].X = Valore(g, r, X);
        righe[r].Y = Valore(g, r, Y);
        righe[r].Lung = int(Valore(g, r, Lunghezza));
        righe[r].InUso = qobject_cast<QComboBox*>(g->cellWidget(r, Stampare))->currentIndex() == 0;
        // The rows grid has no such column, so cellWidget returns null there and Inizio keeps its
        // loaded value.
        if (auto* p = qobject_cast<QComboBox*>(g->cellWidget(r, Posizione)))
            righe[r].Inizio = p->currentIndex() == 0;
    }
    return righe;
}

// Returns no value for an empty box, which keeps "not given" distinct from a typed 0.
std::optional<int> Intero(const QLineEdit* e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Reaches the options of a kind through a member pointer and returns a reference, so assigning
// through it changes OpzioniProgramma itself. The result of DaCodice is used at once: tipo must be
// a known kind.
OpzioniDocumento& Opzioni(const QString& tipo) { return OpzioniProgramma.*(TipiDocumento::DaCodice(tipo)->opzioni); }

}  // namespace

frmPersStDocumenti::frmPersStDocumenti(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmPersStDocumenti"));
    const QString tipo = StackParametri::Pop().toString();
    // The title doubles as the check of the popped kind: an empty one means the kind has no layout
    // to edit. It comes before Leggi so that an unknown kind is reported first.
    const QString titolo = modTracciatiModuli::Titolo(tipo);
    if (titolo.isEmpty())
        modMessaggi::ErroreInterno(QStringLiteral("Tipo documento errato"));
    setWindowTitle(titolo);
    m_tracciato = modTracciatiModuli::Leggi(modDatabase::Db(), tipo);

    grdTestata = Griglia(this, "grdTestata", m_tracciato.Testata, true);
    grdRighe = Griglia(this, "grdRighe", m_tracciato.Righe, false);
    grdRighe->setMaximumHeight(180);
    auto casella = [this](const char* nome, int lung) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->setMaxLength(lung);
        // The width is measured on one digit more than the box accepts: for three digits, on 9999.
        Controlli::LarghezzaPer(t, QString(lung + 1, u'9'));
        filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
        return t;
    };
    txtIniRighe = casella("txtIniRighe", 3);
    txtFineRighe = casella("txtFineRighe", 3);
    chkStampaTracciatoModulo = new QCheckBox(QStringLiteral("Stampa tracciato modulo"), this);
    chkStampaTracciatoModulo->setObjectName(QStringLiteral("chkStampaTracciatoModulo"));
    txtFileModulo = new QLineEdit(this);
    txtFileModulo->setObjectName(QStringLiteral("txtFileModulo"));
    txtFileModulo->setMinimumWidth(360);
    cmdSfoglia = Controlli::Pulsante(this, "cmdSfoglia", QStringLiteral("Sfoglia..."));
    txtDPIModulo = casella("txtDPIModulo", 4);
    txtMargSup = casella("txtMargSup", 3);
    txtMargSin = casella("txtMargSin", 3);
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdChiudi->setDefault(true);
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(new QLabel(QStringLiteral("Dati di testata e di piede"), this));
    tutto->addWidget(grdTestata, 1);
    tutto->addWidget(new QLabel(QStringLiteral("Colonne delle righe"), this));
    tutto->addWidget(grdRighe);
    auto* banda = new QHBoxLayout;
    banda->addWidget(Controlli::Etichetta(this, QStringLiteral("Inizio righe"), txtIniRighe));
    banda->addWidget(txtIniRighe);
    banda->addWidget(Controlli::Etichetta(this, QStringLiteral("Fine righe"), txtFineRighe));
    banda->addWidget(txtFineRighe);
    banda->addStretch();
    tutto->addLayout(banda);
    auto* immagine = new QHBoxLayout;
    QLabel* lblFile = Controlli::Etichetta(this, QStringLiteral("Nome file immagine"), txtFileModulo);
    QLabel* lblDpi = Controlli::Etichetta(this, QStringLiteral("DPI"), txtDPIModulo);
    QLabel* lblSup = Controlli::Etichetta(this, QStringLiteral("Margine superiore (mm)"), txtMargSup);
    QLabel* lblSin = Controlli::Etichetta(this, QStringLiteral("Margine sinistro (mm)"), txtMargSin);
    immagine->addWidget(chkStampaTracciatoModulo);
    immagine->addWidget(lblFile);
    immagine->addWidget(txtFileModulo, 1);
    immagine->addWidget(cmdSfoglia);
    auto* immagine2 = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(lblDpi), static_cast<QWidget*>(txtDPIModulo), static_cast<QWidget*>(lblSup),
                       static_cast<QWidget*>(txtMargSup), static_cast<QWidget*>(lblSin), static_cast<QWidget*>(txtMargSin)})
        immagine2->addWidget(w);
    immagine2->addStretch();
    tutto->addLayout(immagine);
    tutto->addLayout(immagine2);
    tutto->addLayout(Controlli::RigaPulsanti({cmdChiudi, cmdHelp}));
    // The labels are listed with their boxes so that MostraImmagine hides whole pairs. The check
    // box is left out, because it has to stay visible to bring the others back.
    m_immagine = {lblFile, txtFileModulo, cmdSfoglia, lblDpi, txtDPIModulo, lblSup, txtMargSup, lblSin, txtMargSin};

    // A missing limit shows as an empty box, which Intero later turns back into a missing value.
    txtIniRighe->setText(m_tracciato.InizioRighe ? QString::number(*m_tracciato.InizioRighe) : QString());
    txtFineRighe->setText(m_tracciato.FineRighe ? QString::number(*m_tracciato.FineRighe) : QString());
    chkStampaTracciatoModulo->setVisible(m_tracciato.ConImmagine);
    if (m_tracciato.ConImmagine) {
        chkStampaTracciatoModulo->setChecked(m_tracciato.StampaImmagine);
        txtFileModulo->setText(m_tracciato.FileImmagine);
        txtDPIModulo->setText(m_tracciato.Dpi ? QString::number(*m_tracciato.Dpi) : QString());
        // The two margins belong to the options of the kind and not to the layout, which is why
        // Chiudi stores them apart from Scrivi.
        const OpzioniDocumento& o = Opzioni(tipo);
        txtMargSup->setText(QString::number(o.MargineSuperioreImmaginePrestampato));
        txtMargSin->setText(QString::number(o.MargineSinistroImmaginePrestampato));
    }
    // The signal is connected only further down, so this call sets the first state of the image
    // controls.
    MostraImmagine();
    resize(760, 640);

    connect(chkStampaTracciatoModulo, &QCheckBox::toggled, this, &frmPersStDocumenti::MostraImmagine);
    connect(cmdSfoglia, &QPushButton::clicked, this, &frmPersStDocumenti::cmdSfoglia_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &frmPersStDocumenti::cmdChiudi_Click);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("PersonalizzazioneModuli.htm"));
    grdTestata->setCurrentCell(0, X);
    grdTestata->setFocus();
}

void frmPersStDocumenti::MostraImmagine()
{
    // Both conditions are needed: a kind without an image never shows these controls, whatever the
    // check box says.
    const bool mostra = m_tracciato.ConImmagine && chkStampaTracciatoModulo->isChecked();
    for (QWidget* w : m_immagine) w->setVisible(mostra);
}

// Starts from the loaded layout so that fields with no control here, such as Tipo and ConImmagine,
// keep their values. ValidaDati and Chiudi both call it, so what is checked and what is written
// are built in the same way.
modTracciatiModuli::TracciatoModulo frmPersStDocumenti::Tracciato() const
{
    modTracciatiModuli::TracciatoModulo t = m_tracciato;
    t.Testata = DaGriglia(grdTestata, t.Testata);
    t.Righe = DaGriglia(grdRighe, t.Righe);
    t.InizioRighe = Intero(txtIniRighe);
    t.FineRighe = Intero(txtFineRighe);
    t.StampaImmagine = chkStampaTracciatoModulo->isChecked();
    t.FileImmagine = txtFileModulo->text().trimmed();
    t.Dpi = Intero(txtDPIModulo);
    return t;
}

bool frmPersStDocumenti::ValidaDati()
{
    Clessidra c(this);
    // Valida answers with the text of the error, and an empty text means the layout is accepted.
    const QString errore = modTracciatiModuli::Valida(Tracciato());
    if (errore.isEmpty())
        return true;
    modMessaggi::Messaggio(errore);
    return false;
}

void frmPersStDocumenti::cmdSfoglia_Click()
{
    const QString file = SceltaImmagine::Scegli(this);
    if (file.isEmpty())
        return;
    txtFileModulo->setText(file);
}

// Returns true when the window may close. A failed check or a failed write returns false and
// leaves the window open with its contents, so the user can correct and try again.
bool frmPersStDocumenti::Chiudi()
{
    // Once the layout is written, a further call returns at once, so one way of closing that leads
    // into another does not validate and write twice.
    if (m_chiuso)
        return true;
    if (!ValidaDati())
        return false;
    const modTracciatiModuli::TracciatoModulo t = Tracciato();
    // The write uses the connection handed over by EseguiScrittura. When it reports failure the
    // function leaves before the margins below, so the options do not change without the layout.
    if (!modErroriCondivisione::EseguiScrittura(modDatabase::Db(), [&](modErroriCondivisione::Scrittura& s) {
            modTracciatiModuli::Scrivi(s.Connessione(), t);
        }))
        return false;
    // Without an image the margin boxes were never filled, and reading them would put 0 over the
    // stored margins. With one, an empty box does count 0, and the three digits allowed, at most
    // 999, fit a qint16.
    if (t.ConImmagine) {
        OpzioniDocumento& o = Opzioni(t.Tipo);
        o.MargineSuperioreImmaginePrestampato = qint16(Intero(txtMargSup).value_or(0));
        o.MargineSinistroImmaginePrestampato = qint16(Intero(txtMargSin).value_or(0));
    }
    m_chiuso = true;
    return true;
}

void frmPersStDocumenti::cmdChiudi_Click()
{
    if (Chiudi())
        accept();
}

// QDialog calls this for Esc, so Esc saves too: there is no way to leave that discards the
// changes.
void frmPersStDocumenti::reject()
{
    if (Chiudi())
        QDialog::reject();
}

// Ignoring the event is what keeps the window open after a refused layout.
void frmPersStDocumenti::closeEvent(QCloseEvent* e)
{
    if (Chiudi())
        e->accept();
    else
        e->ignore();
}
