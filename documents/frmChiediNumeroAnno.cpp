/*
 * Lets the user choose a stored document of one kind, either by typing number and year or by
 * moving through a grid that fills the same two boxes. Both constructors set m_tipo and
 * m_chiedere, one from StackParametri and one from arguments, and then call Costruisci, which
 * derives the texts and the query from the kind. cmdOk_Click reads the document named by the boxes
 * through modLettureDocumenti and keeps its header in m_scelto. done() empties that header on any
 * result but Accepted, so the caller can judge by Scelto() alone.
 */
#include "documents/frmChiediNumeroAnno.h"

#include "core/Contesto.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "core/RecordCondivisi.h"
#include "core/StackParametri.h"
#include "platform/ui/Modale.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "documents/modLettureDocumenti.h"
#include "platform/ui/ControlloDati.h"
#include "platform/ui/FrecceSuGiu.h"

REGISTRA_FINESTRA(frmChiediNumeroAnno)

namespace {

using documenti::TipoDocumento;

// Window title and number label of one kind. The pointers refer to string literals, so a copy
// stays valid for the whole run.
struct Testi {
    const char* titolo;
    const char* etichetta;
};

// The switch has no default label, so a compiler that checks enum switches can point out a kind
// added later without its texts. The empty pair is reached only by a value outside the listed
// ones.
Testi TestiTipo(TipoDocumento t)
{
    switch (t) {
    case TipoDocumento::Preventivo: return {"Seleziona preventivo", "Preventivo n."};
    case TipoDocumento::DocGenerico: return {"Seleziona documento generico", "Documento n."};
    case TipoDocumento::OrdineCliente: return {"Seleziona ordine cliente", "Ordine n."};
    case TipoDocumento::OrdineFornitore: return {"Seleziona ordine fornitore", "Ordine n."};
    case TipoDocumento::Ddt: return {"Seleziona documento di trasporto", "D.d.t. numero"};
    case TipoDocumento::Fattura: return {"Seleziona fattura", "Fattura numero"};
    case TipoDocumento::FatturaAcc: return {"Seleziona fattura accompagnatoria", "Fatt. acc. n."};
    }
    return {"", ""};
}

QLineEdit* CasellaCifre(QWidget* genitore, const char* nome, int lunghezza)
{
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(lunghezza);
    filtrocasella::Applica(c, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    return c;
}

}  // namespace

frmChiediNumeroAnno::frmChiediNumeroAnno(QWidget* genitore) : QDialog(genitore)
{
    // The stack gives values back in reverse: the flag was pushed last and comes off first, the
    // kind code second.
    m_chiedere = StackParametri::Pop().toBool();
    m_tipo = documenti::TipoDaCodice(StackParametri::Pop().toString());
    // Costruisci dereferences m_tipo, so a code that TipoDaCodice does not know has to be stopped
    // here.
    if (!m_tipo)
        modMessaggi::ErroreInterno(QStringLiteral("Tipo documento non gestito"));
    Costruisci();
}

// The kind is turned into its code and back to obtain the DatiTipoDocumento pointer that the rest
// of the class works with. StackParametri is not touched on this path.
frmChiediNumeroAnno::frmChiediNumeroAnno(QWidget* genitore, documenti::TipoDocumento tipo, bool chiedere)
    : QDialog(genitore), m_tipo(documenti::TipoDaCodice(documenti::Codice(tipo))), m_chiedere(chiedere)
{
    Costruisci();
}

// Scelto() returns a reference into the local window, so returning by value matters: the header is
// copied out before f is destroyed.
modLettureDocumenti::DatiTestataDocumento frmChiediNumeroAnno::Scegli(QWidget* genitore, documenti::TipoDocumento tipo, bool chiedere)
{
    frmChiediNumeroAnno f(genitore, tipo, chiedere);
    Modale::Mostra(&f);
    return f.Scelto();
}

// Needs m_tipo set and not null, since the title, the label and the table name all come from it.
void frmChiediNumeroAnno::Costruisci()
{
    setObjectName(QStringLiteral("frmChiediNumeroAnno"));
    const Testi testi = TestiTipo(m_tipo->tipo);
    setWindowTitle(QString::fromUtf8(testi.titolo));

    DBGrid1 = Controlli::GrigliaElenco(this, "DBGrid1");
    txtNumero = CasellaCifre(this, "txtNumero", 10);
    txtAnno = CasellaCifre(this, "txtAnno", 4);
    udAnno = new FrecceSuGiu(this);
    udAnno->setObjectName(QStringLiteral("udAnno"));
    lblNumero = Controlli::Etichetta(this, QString::fromUtf8(testi.etichetta), txtNumero);
    lblNumero->setObjectName(QStringLiteral("lblNumero"));
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* campi = new QGridLayout;
    campi->addWidget(lblNumero, 0, 0);
    campi->addWidget(txtNumero, 0, 1);
    campi->addWidget(Controlli::Etichetta(this, QStringLiteral("Anno"), txtAnno), 1, 0);
    auto* anno = new QHBoxLayout;
    anno->addWidget(txtAnno);
    anno->addWidget(udAnno);
    campi->addLayout(anno, 1, 1);
    campi->setColumnStretch(2, 1);
    auto* principale = new QGridLayout(this);
    principale->addWidget(DBGrid1, 0, 0, 1, 2);
    principale->addLayout(campi, 1, 0);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}), 1, 1);
    resize(620, 420);

    // The number column carries the letter after the number of delivery notes.
    const QString testata = QString::fromLatin1(m_tipo->testata);
    // Number 12 with letter A is listed as 12A. COALESCE is needed because joining text to NULL
    // gives NULL in SQL, which would lose the whole number of a note without a letter.
    const QString numero = m_tipo->tipo == TipoDocumento::Ddt
                               ? QStringLiteral("CAST(T.Numero AS TEXT) || COALESCE(T.LetteraDopoNumero, '')")
                               : QStringLiteral("CAST(T.Numero AS TEXT)");
    m_data1 = new ControlloDati(this);
    // The two-argument arg fills %1 and %2 in one pass and leaves the %d, %m and %Y of strftime
    // alone, as they are not numbered markers. Ordering uses the table's own T.Numero and not the
    // text built for the Numero column, where 9 would sort above 10. The inner join lists only
    // documents whose IdClifor has a row in CliFor.
    m_data1->Apri(modDatabase::Db(),
                  QStringLiteral("SELECT %2 AS Numero, T.Anno, strftime('%d/%m/%Y', T.Data) AS Data, C.nomeAbituale AS Cliente "
                                 "FROM CliFor C INNER JOIN %1 T ON C.idCliFor = T.IdClifor ORDER BY T.Anno DESC, T.Numero DESC")
                      .arg(testata, numero));
    m_data1->Collega(DBGrid1);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // Connected after Apri and Collega, so a Reposition emitted during those calls does not reach
    // the boxes; the year is then set from the work date below.
    connect(m_data1, &ControlloDati::Reposition, this, &frmChiediNumeroAnno::Data1_Reposition);
    connect(cmdOk, &QPushButton::clicked, this, &frmChiediNumeroAnno::cmdOk_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("RichiestaDatiDocumento.htm"));
    Controlli::FrecceAnno(udAnno, txtAnno);
    txtNumero->installEventFilter(this);
    txtAnno->installEventFilter(this);

    txtAnno->setText(modDate::DataLavoro(Contesto::Corrente()).toString(QStringLiteral("yyyy")));
    // The grid was created before the boxes and would otherwise come first in the tab order.
    setTabOrder(txtNumero, txtAnno);
    setTabOrder(txtAnno, DBGrid1);
    setTabOrder(DBGrid1, cmdOk);
    setTabOrder(cmdOk, cmdAbort);
    setTabOrder(cmdAbort, cmdHelp);
    txtNumero->setFocus();
}

// Copies the key of the current row into the boxes, so that cmdOk_Click has one source whether the
// document was picked or typed. With no current row, as in an empty list, the boxes keep their
// text.
void frmChiediNumeroAnno::Data1_Reposition()
{
    const db::Recordset& rs = m_data1->Recordset();
    if (rs.Bof() || rs.Eof())
        return;
    txtNumero->setText(rs.Campo(QStringLiteral("Numero")).toString());
    txtAnno->setText(rs.Campo(QStringLiteral("Anno")).toString());
}

bool frmChiediNumeroAnno::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Selecting the whole text lets a new key replace the old one at once. It is put off until the
    // focus event is over, because a mouse press sets the cursor after the focus arrives and would
    // undo the selection.
    if (evento->type() == QEvent::FocusIn && (oggetto == txtNumero || oggetto == txtAnno)) {
        auto* casella = static_cast<QLineEdit*>(oggetto);
        QTimer::singleShot(0, casella, [casella] { casella->selectAll(); });
    }
    return QDialog::eventFilter(oggetto, evento);
}

// The boxes decide and not the grid row: a number typed after moving through the grid is the one
// that is read.
void frmChiediNumeroAnno::cmdOk_Click()
{
    const QString numero = txtNumero->text().trimmed();
    const QString anno = txtAnno->text().trimmed();
    if (numero.isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Numero mancante"));
        txtNumero->setFocus();
        return;
    }
    if (anno.isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Anno mancante"));
        txtAnno->setFocus();
        return;
    }
    using namespace modLettureDocumenti;
    Contesto& c = Contesto::Corrente();
    DatiTestataDocumento letto;
    DomandeUtente domande;
    Esiti esiti;
    // Quotes, generic documents and delivery notes go through readers that take domande and
    // m_chiedere; orders and invoices are read by Leggi, where m_chiedere plays no part. Delivery
    // notes have a reader of their own because their number box may hold a letter too, as in 12A.
    switch (m_tipo->tipo) {
    case TipoDocumento::Preventivo: letto = PreventivoDaFatturare(c, domande, anno, numero, &esiti, m_chiedere); break;
    case TipoDocumento::DocGenerico: letto = DocGenericoDaFatturare(c, domande, anno, numero, &esiti, m_chiedere); break;
    case TipoDocumento::Ddt: letto = DdtDaFatturareNumeroLettera(c, domande, anno, numero, &esiti, m_chiedere); break;
    case TipoDocumento::OrdineCliente:
    case TipoDocumento::OrdineFornitore:
    case TipoDocumento::Fattura:
    case TipoDocumento::FatturaAcc: letto = Leggi(c, m_tipo->tipo, anno, numero, &esiti); break;
    }
    if (!letto) {
        avvisi::Mostra(esiti);
        txtNumero->setFocus();
        return;
    }
    // Stored before accept(), because done() runs inside that call and decides there whether
    // m_scelto is kept.
    m_scelto = std::move(letto);
    accept();
}

void frmChiediNumeroAnno::done(int risultato)
{
    if (risultato != QDialog::Accepted)
        m_scelto.reset();
    QDialog::done(risultato);
}
