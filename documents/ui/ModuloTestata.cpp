/*
 * Builds, captions, places and hides the extra fields of the document header windows, and binds
 * the note fields to a document. Labels are found through their buddy and lines through the
 * window's layout tree, so captions, placing and hiding work only on controls already laid out. A
 * note block needs Crea first, which makes the boxes and their bindings; Mostra then fills them
 * from a document and Prendi writes them back into one.
 */
#include "documents/ui/ModuloTestata.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/ui/Controlli.h"
#include "documents/modDocumenti.h"
#include "documents/ui/FinestraTestataDocumento.h"

namespace ModuloTestata {

namespace {

QBoxLayout* RigaDi(QLayout* l, QWidget* w)
{
    if (!l)
        return nullptr;
    // indexOf sees only the widgets a box holds directly and gives -1 for one in a nested layout,
    // which the recursion below reaches.
    if (auto* b = qobject_cast<QBoxLayout*>(l); b && b->indexOf(w) >= 0)
        return b;
    // For a widget or a spacer layout() is null, and the null test at the top ends that branch.
    for (int i = 0; i < l->count(); ++i)
        if (QBoxLayout* b = RigaDi(l->itemAt(i)->layout(), w))
            return b;
    return nullptr;
}

QLabel* EtichettaDi(QWidget* finestra, QWidget* amico)
{
    // The search goes through all descendants, so a label inside a group box is found too.
    for (QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy() == amico)
            return l;
    return nullptr;
}

}  // namespace

QLineEdit* Casella(QWidget* finestra, const char* nome, const QString& campione)
{
    auto* c = new QLineEdit(finestra);
    c->setObjectName(QLatin1String(nome));
    if (!campione.isEmpty())
        Controlli::LarghezzaPer(c, campione);
    return c;
}

QComboBox* Lista(QWidget* finestra, const char* nome)
{
    auto* c = new QComboBox(finestra);
    c->setObjectName(QLatin1String(nome));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QCheckBox* Spunta(QWidget* finestra, const char* nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, finestra);
    c->setObjectName(QLatin1String(nome));
    return c;
}

void Etichetta(QWidget* finestra, QWidget* amico, const QString& testo)
{
    if (QLabel* l = EtichettaDi(finestra, amico))
        l->setText(testo);
}

void Dopo(QWidget* finestra, QWidget* accanto, QWidget* w)
{
    // With `accanto` at index 2, `w` goes in at 3 and the rest move along. If no box layout holds
    // `accanto`, nothing is inserted.
    if (QBoxLayout* riga = RigaDi(finestra->layout(), accanto))
        riga->insertWidget(riga->indexOf(accanto) + 1, w);
}

void Nascondi(QWidget* finestra, std::initializer_list<QWidget*> controlli)
{
    for (QWidget* w : controlli) {
        // The label is a separate widget: hiding the box alone would leave its caption on the
        // window.
        w->hide();
        if (QLabel* l = EtichettaDi(finestra, w))
            l->hide();
    }
}

void NascondiImporti(FinestraTestataDocumento<modDocumenti::Documento>* f)
{
    Nascondi(f, {f->cmbCondPag, f->cmbBancApp, f->txtBancApp2, f->txtImpVoci, f->txtImpIva, f->txtImpTot});
}

// A text box whose blank text is stored Null.
template <class R>
void TestoONull(Legami<R>& l, QLineEdit* c, QString R::*campo, const QString& nome)
{
    // An empty box gives a null QString, not an empty one, and that is what marks the field as
    // Null.
    l.template Valore<QString>(
        c, campo, nome, [](const QString& t) { return t; },
        [](const QString& t) -> std::optional<QString> { return t.isEmpty() ? QString() : t; }, QString());
}

void Note::Crea(QWidget* finestra, QFormLayout* campi, bool consegna, const std::function<void()>& cambiato)
{
    const auto casella = [&](const char* nome) {
        QLineEdit* c = Casella(finestra, nome);
        // connect keeps its own copy of `cambiato`, so the caller's function may go once Crea
        // returns. textChanged fires for text set by code as well as for typing.
        QObject::connect(c, &QLineEdit::textChanged, finestra, cambiato);
        return c;
    };
    if (consegna) {
        txtConsegnaPrevista = casella("txtConsegnaPrevista");
        txtValiditaOfferta = casella("txtValiditaOfferta");
        campi->addRow(Controlli::Etichetta(finestra, QStringLiteral("Consegna prevista"), txtConsegnaPrevista), txtConsegnaPrevista);
        campi->addRow(Controlli::Etichetta(finestra, QStringLiteral("Validità offerta"), txtValiditaOfferta), txtValiditaOfferta);
    }
    txtNote1 = casella("txtNote1");
    txtNote2 = casella("txtNote2");
    txtNote3 = casella("txtNote3");
    chkStampaNote = Spunta(finestra, "chkStampaNote", QStringLiteral("Stampa note"));
    QObject::connect(chkStampaNote, &QCheckBox::toggled, finestra, cambiato);
    campi->addRow(Controlli::Etichetta(finestra, QStringLiteral("Note"), txtNote1), txtNote1);
    // An empty caption creates no label, so these rows stand under the "Note" caption, whose buddy
    // is the first box.
    campi->addRow(QString(), txtNote2);
    campi->addRow(QString(), txtNote3);
    campi->addRow(QString(), chkStampaNote);
    if (consegna) {
        TestoONull(m_offerta, txtConsegnaPrevista, &modDocumenti::CondizioniOfferta::ConsegnaPrevista, QStringLiteral("ConsegnaPrevista"));
        TestoONull(m_offerta, txtValiditaOfferta, &modDocumenti::CondizioniOfferta::ValiditaOfferta, QStringLiteral("ValiditaOfferta"));
    }
    TestoONull(m_note, txtNote1, &modDocumenti::NoteDocumento::Note1, QStringLiteral("Note1"));
    TestoONull(m_note, txtNote2, &modDocumenti::NoteDocumento::Note2, QStringLiteral("Note2"));
    TestoONull(m_note, txtNote3, &modDocumenti::NoteDocumento::Note3, QStringLiteral("Note3"));
    m_note.Spunta(chkStampaNote, &modDocumenti::NoteDocumento::StampaNote, QStringLiteral("StampaNote"));
}

void Note::Mostra(const modDocumenti::Documento& d)
{
    // A null box means Crea ran without `consegna`: m_offerta has no bindings then, and the same
    // test guards Prendi.
    if (txtConsegnaPrevista)
        m_offerta.Mostra(d.Offerta);
    m_note.Mostra(d.Note);
}

void Note::Prendi(modDocumenti::Documento& d) const
{
    // Without the two offer boxes d.Offerta keeps what it held.
    if (txtConsegnaPrevista)
        m_offerta.Prendi(d.Offerta);
    m_note.Prendi(d.Note);
}

}  // namespace ModuloTestata
