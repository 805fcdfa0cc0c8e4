#include "masterdata/frmBrCliFor.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modFileIni.h"
#include "core/modMessaggi.h"
#include "core/modSistema.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "masterdata/frmEditCliFor.h"
#include "masterdata/frmRicercaCliFor.h"
#include "masterdata/modCliFor.h"
#include "core/ui/TestoMaiuscolo.h"
#include "platform/Recordset.h"
#include "platform/ui/Modale.h"

namespace {

const QString FileFoglioEtichette = QStringLiteral("BrevixFoglioEtichette.txt");

class Clessidra {
public:
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

}  // namespace

frmBrCliFor::frmBrCliFor(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmBrCliFor"));
    m_tipo = StackParametri::Pop().toString();
    if (!modCliFor::TipoValido(m_tipo))
        modMessaggi::ErroreInterno(QStringLiteral("CliFor non corretto"));
    setWindowTitle(m_tipo == u"C" ? QStringLiteral("Selezione cliente") : QStringLiteral("Selezione fornitore"));

    // Menus.
    mnuBarra = new QMenuBar(this);
    mnuBarra->setObjectName(QStringLiteral("mnuBarra"));
    const auto voce = [this](QMenu* menu, const char* nome, const QString& testo) {
        QAction* a = menu->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    mnuStampe = mnuBarra->addMenu(QStringLiteral("St&ampe"));
    mnuStampe->setObjectName(QStringLiteral("mnuStampe"));
    mnuElencoCompleto = voce(mnuStampe, "mnuElencoCompleto", QStringLiteral("&Elenco completo"));
    mnuRubrica = voce(mnuStampe, "mnuRubrica", QStringLiteral("&Rubrica telefonica"));
    mnuSchedaFornitore = voce(mnuStampe, "mnuSchedaFornitore", QStringLiteral("&Scheda fornitore"));
    mnuSepEtichette = mnuStampe->addSeparator();
    mnuSepEtichette->setObjectName(QStringLiteral("mnuSepEtichette"));
    mnuStampaEtichette = voce(mnuStampe, "mnuStampaEtichette", QStringLiteral("Stampa etichette"));
    mnuRicerca = mnuBarra->addMenu(QStringLiteral("&Ricerca"));
    mnuRicerca->setObjectName(QStringLiteral("mnuRicerca"));
    mnuRicercaAvanzata = voce(mnuRicerca, "mnuRicercaAvanzata", QStringLiteral("Ricerca &avanzata"));
    mnuSchedaFornitore->setVisible(m_tipo == u"F");
    const bool foglio = QFileInfo::exists(FileFoglioEtichette);
    mnuSepEtichette->setVisible(foglio);
    mnuStampaEtichette->setVisible(foglio);

    // Grid and selection.
    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    txtSeleziona = new QLineEdit(this);
    txtSeleziona->setObjectName(QStringLiteral("txtSeleziona"));
    txtSelTipo = new QLineEdit(this);
    txtSelTipo->setObjectName(QStringLiteral("txtSelTipo"));
    TestoMaiuscolo(txtSeleziona);
    TestoMaiuscolo(txtSelTipo);
    auto* lblSeleziona = Controlli::Etichetta(this, QStringLiteral("Nome abituale"), txtSeleziona);
    auto* lblSelTipo = Controlli::Etichetta(this, QStringLiteral("Tipo"), txtSelTipo);

    cmdSeleziona = Controlli::Pulsante(this, "cmdSeleziona", QStringLiteral("Sele&ziona"));
    cmdIns = Controlli::Pulsante(this, "cmdIns", QStringLiteral("&Aggiungi"));
    cmdVar = Controlli::Pulsante(this, "cmdVar", QStringLiteral("&Modifica"));
    cmdDel = Controlli::Pulsante(this, "cmdDel", QStringLiteral("&Elimina"));
    cmdChiudi = Controlli::Pulsante(this, "cmdChiudi", QStringLiteral("Chiudi"));
    cmdAiuto = Controlli::Pulsante(this, "cmdAiuto", QStringLiteral("&?"));

    auto* selezione = new QGridLayout;
    selezione->addWidget(lblSeleziona, 0, 0);
    selezione->addWidget(txtSeleziona, 0, 1);
    selezione->addWidget(lblSelTipo, 1, 0);
    selezione->addWidget(txtSelTipo, 1, 1);
    selezione->addWidget(cmdSeleziona, 0, 2, 2, 1);
    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* b : {cmdIns, cmdVar, cmdDel, cmdChiudi, cmdAiuto})
        pulsanti->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(mnuBarra);
    l->addWidget(DBGrid1, 1);
    l->addLayout(selezione);
    l->addLayout(pulsanti);

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmBrCliFor::cmdSeleziona_Click);
    connect(cmdIns, &QPushButton::clicked, this, &frmBrCliFor::cmdIns_Click);
    connect(cmdVar, &QPushButton::clicked, this, &frmBrCliFor::cmdVar_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmBrCliFor::cmdDel_Click);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("SelezioneCliFor.htm"));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { modArchivi::ModificaDaGriglia(*this); });
    connect(txtSeleziona, &QLineEdit::textEdited, this, [this] { ImpostaPredefinito(cmdSeleziona); });
    connect(txtSelTipo, &QLineEdit::textEdited, this, [this] { ImpostaPredefinito(cmdSeleziona); });
    connect(mnuElencoCompleto, &QAction::triggered, this,
            [this] { ApriFinestra(QStringLiteral("frmEleCliFor"), {QStringLiteral("E"), m_tipo}); });
    connect(mnuRubrica, &QAction::triggered, this,
            [this] { ApriFinestra(QStringLiteral("frmEleCliFor"), {QStringLiteral("R"), m_tipo}); });
    connect(mnuSchedaFornitore, &QAction::triggered, this, [this] {
        db::Recordset& rs = m_dati.Recordset();
        if (rs.Bof() || rs.Eof())
            return;
        ApriFinestra(QStringLiteral("frmSchedaFornitore"), {rs.Campo(QStringLiteral("idCliFor")).toInt()});
    });
    connect(mnuStampaEtichette, &QAction::triggered, this, [this] { ApriFinestra(QStringLiteral("frmStampaEtichette"), {}); });
    connect(mnuRicercaAvanzata, &QAction::triggered, this, &frmBrCliFor::RicercaAvanzata);

    // Every key goes past the window first (Ins, Del), except in the selection boxes.
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(txtSeleziona), static_cast<QWidget*>(txtSelTipo),
                       static_cast<QWidget*>(cmdSeleziona), static_cast<QWidget*>(cmdIns), static_cast<QWidget*>(cmdVar),
                       static_cast<QWidget*>(cmdDel), static_cast<QWidget*>(cmdChiudi), static_cast<QWidget*>(cmdAiuto)})
        w->installEventFilter(this);

    m_dati.Collega(DBGrid1);
    m_dati.Modello().ImpostaColonne({{QStringLiteral("Codice "), QStringLiteral("idCliFor"), {}, Qt::AlignRight | Qt::AlignVCenter},
                                     {QStringLiteral("Nome abituale"), QStringLiteral("NomeAbituale"), {}},
                                     {QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}}});
    connect(&m_dati, &ControlloDati::Reposition, this, &frmBrCliFor::AggiornaPulsanti);
    const modCliFor::Interrogazione q = modCliFor::ElencoRegistro(m_tipo);
    m_dati.ApriTabella(modDatabase::Db(), QStringLiteral("CliFor"), q.sql, q.valori);
    DBGrid1->setColumnWidth(0, 60);
    DBGrid1->setColumnWidth(1, 230);
    ImpostaPredefinito(cmdVar);

    // Resizable in height only, never below the design height.
    resize(460, 420);
    setMinimumSize(size());
    setMaximumWidth(width());
    modFinestre::ImpostaRidimensionabile(this);
    Fuoco();
}

frmBrCliFor::~frmBrCliFor() { delete m_ricerca; }

frmRicercaCliFor* frmBrCliFor::FinestraRicerca() const { return m_ricerca; }

int frmBrCliFor::Area() const { return m_tipo == u"C" ? 1 : 2; }

void frmBrCliFor::AggiornaPulsanti()
{
    const bool righe = m_dati.Recordset().RecordCount() > 0;
    DBGrid1->setEnabled(righe);
    cmdVar->setEnabled(righe);
    cmdDel->setEnabled(righe);
}

void frmBrCliFor::Fuoco()
{
    if (m_dati.Recordset().RecordCount() > 0)
        DBGrid1->setFocus();
    else
        cmdIns->setFocus();
}

void frmBrCliFor::ImpostaPredefinito(QPushButton* pulsante)
{
    for (QPushButton* b : {cmdSeleziona, cmdIns, cmdVar, cmdDel, cmdChiudi, cmdAiuto})
        b->setDefault(b == pulsante);
}

void frmBrCliFor::ApriFinestra(const QString& nome, const QVariantList& argomenti)
{
    if (!RegistroFinestre::Esiste(nome)) {
        modMessaggi::Notifica(QStringLiteral("Questa funzione non è ancora disponibile in questa versione di Brevix."));
        return;
    }
    for (const QVariant& a : argomenti)
        StackParametri::Push(a);
    RegistroFinestre::Apri(nome, this);
}

void frmBrCliFor::cmdIns_Click()
{
    if (!modUtenti::VerificaPermesso(Area(), 2))
        return;
    const QString& esterno = m_tipo == u"C" ? ProgrammiEsterni.ProgrammaInserimentoVariazioneClienti
                                            : ProgrammiEsterni.ProgrammaInserimentoVariazioneFornitori;
    if (!esterno.isEmpty()) {
        modSistema::EseguiProgrammaDocumento(esterno, 0);
    } else {
        StackParametri::Push(m_tipo);
        modArchivi::ApriEditAggiunta(*this, [this] { return new frmEditCliFor(this, &m_dati.Recordset()); });
    }
    Fuoco();
}

void frmBrCliFor::cmdVar_Click()
{
    db::Recordset& rs = m_dati.Recordset();
    if (rs.Bof() || rs.Eof() || !modUtenti::VerificaPermesso(Area(), 3))
        return;
    const QString& esterno = m_tipo == u"C" ? ProgrammiEsterni.ProgrammaInserimentoVariazioneClienti
                                            : ProgrammiEsterni.ProgrammaInserimentoVariazioneFornitori;
    if (!esterno.isEmpty()) {
        modSistema::EseguiProgrammaDocumento(esterno, rs.Campo(QStringLiteral("idCliFor")).toInt());
    } else {
        StackParametri::Push(m_tipo);
        modArchivi::ApriEditModifica(*this, [this] { return new frmEditCliFor(this, &m_dati.Recordset()); });
    }
    DBGrid1->setFocus();
}

void frmBrCliFor::cmdDel_Click()
{
    db::Recordset& rs = m_dati.Recordset();
    if (rs.Bof() || rs.Eof() || !modUtenti::VerificaPermesso(Area(), 4))
        return;
    const QString parola = modCliFor::Parola(m_tipo);
    modArchivi::EliminaRecord(*this, QStringLiteral("Sei sicuro di voler eliminare questo ") + parola + QStringLiteral(" ?"),
                              QStringLiteral("Impossibile eliminare questo ") + parola + QStringLiteral(": è utilizzato in altri archivi"));
    Fuoco();
}

void frmBrCliFor::cmdSeleziona_Click()
{
    const modCliFor::Interrogazione q = modCliFor::SelezioneRapida(m_tipo, txtSeleziona->text(), txtSelTipo->text());
    bool trovati;
    {
        Clessidra c;
        db::Recordset rs = db::Recordset::ApriTabella(modDatabase::Db(), QStringLiteral("CliFor"), q.sql, q.valori);
        trovati = rs.RecordCount() > 0;
        const bool tutti = modTesto::StringaVuota(txtSeleziona->text()) && modTesto::StringaVuota(txtSelTipo->text());
        if (trovati || tutti) {
            m_dati.Recordset() = std::move(rs);
            m_dati.Aggiorna();
            trovati = true;
        }
    }
    ImpostaPredefinito(cmdVar);
    if (!trovati) {
        modMessaggi::Messaggio(QStringLiteral("Non è stato trovato nessun nominativo"));
        (modTesto::StringaVuota(txtSeleziona->text()) ? txtSelTipo : txtSeleziona)->setFocus();
        return;
    }
    Fuoco();
}

void frmBrCliFor::RicercaAvanzata()
{
    // Made once: it keeps its criteria, hidden, until this window closes.
    if (!m_ricerca) {
        StackParametri::Push(m_tipo);
        m_ricerca = new frmRicercaCliFor(m_dati, this);
    }
    Modale::Mostra(m_ricerca);
}

void frmBrCliFor::AccodaEtichettaIndirizzo()
{
    db::Recordset& rs = m_dati.Recordset();
    if (rs.Bof() || rs.Eof())
        return;
    ApriFinestra(QStringLiteral("frmStampaEtichetteIndirizzi"), {rs.Campo(QStringLiteral("nomeAbituale")).toString()});
}

bool frmBrCliFor::eventFilter(QObject* oggetto, QEvent* evento)
{
    const bool casella = oggetto == txtSeleziona || oggetto == txtSelTipo;
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (casella) {
            // Ins and Del edit the text while a selection box has the focus.
            m_anteprimaTasti = false;
            auto* t = static_cast<QLineEdit*>(oggetto);
            t->selectAll();
        }
        break;
    case QEvent::FocusOut:
        if (casella)
            m_anteprimaTasti = true;
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (oggetto == cmdAiuto && e->key() == Qt::Key_T && (e->modifiers() & Qt::ControlModifier)) {
            AccodaEtichettaIndirizzo();
            return true;
        }
        if (m_anteprimaTasti && !casella && modArchivi::TastiInsCanc(*this, e))
            return true;
        if (oggetto == DBGrid1 && txtSeleziona->text().isEmpty() && txtSelTipo->text().isEmpty() && !e->text().isEmpty()
            && e->text().at(0).unicode() > 32 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            txtSeleziona->setFocus();
            txtSeleziona->setText(e->text().toUpper());
            txtSeleziona->setCursorPosition(txtSeleziona->text().size());
            txtSeleziona->deselect();
            ImpostaPredefinito(cmdSeleziona);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmBrCliFor::keyPressEvent(QKeyEvent* evento)
{
    if (m_anteprimaTasti && modArchivi::TastiInsCanc(*this, evento))
        return;
    QDialog::keyPressEvent(evento);
}

void frmBrCliFor::done(int risultato)
{
    if (m_ricerca) {
        m_ricerca->close();
        delete m_ricerca;
    }
    QDialog::done(risultato);
}

REGISTRA_FINESTRA(frmBrCliFor)
