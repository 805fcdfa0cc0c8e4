/*
 * Lets the user say who carries the goods and, for a carrier, which one. The window calls Mostra
 * to load the stored values and reads them back through ACura, IdVettore and Vettore. The three
 * choices share a button group, and clicks, list changes and the clearing keys caught by the event
 * filter report through m_cambiato. The carrier list is shown or hidden beside the choice, but
 * hiding it does not clear it.
 */
#include "documents/ui/TrasportoACura.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/ui/Controlli.h"
#include "core/ui/modScelte.h"
#include "documents/RegoleBolleOrdini.h"
#include "documents/ui/ModuloTestata.h"

TrasportoACura::TrasportoACura(QWidget* finestra, const Testi& testi, std::function<void()> cambiato)
    : QObject(finestra), m_cambiato(std::move(cambiato))
{
    riquadro = new QGroupBox(testi.riquadro, finestra);
    riquadro->setObjectName(QLatin1String(testi.nomeRiquadro));
    const auto scelta = [this](const char* nome, const QString& testo) {
        auto* o = new QRadioButton(testo, riquadro);
        o->setObjectName(QLatin1String(nome));
        o->installEventFilter(this);
        return o;
    };
    optMittente = scelta("optMittente", testi.mittente);
    optDestinatario = scelta("optDestinatario", testi.destinatario);
    optVettore = scelta("optVettore", testi.vettore);
    m_gruppo = new QButtonGroup(this);
    auto* riga = new QHBoxLayout(riquadro);
    riga->setContentsMargins(6, 0, 6, 0);
    for (QRadioButton* o : {optMittente, optDestinatario, optVettore}) {
        m_gruppo->addButton(o);
        riga->addWidget(o);
    }
    cmbVett1 = ModuloTestata::Lista(finestra, "cmbVett1");
    // In an editable list the keys go to its inner line edit, so the filter is set there and not
    // on the list.
    cmbVett1->lineEdit()->installEventFilter(this);
    lblVett1 = Controlli::Etichetta(finestra, testi.etichettaVettore, cmbVett1);
    lblVett1->setObjectName(QStringLiteral("lblVett1"));

    // buttonClicked does not fire for setChecked, so Mostra and the Delete key set the list's
    // visibility themselves.
    connect(m_gruppo, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        m_cambiato();
        if (b == optVettore)
            VettoriVisibili();
        else
            VettoriInvisibili();
    });
    // This signal also fires when code changes the choice, so Mostra and ProponiVettore can run
    // `cambiato` too.
    connect(cmbVett1, &QComboBox::currentIndexChanged, this, [this] { m_cambiato(); });
}

void TrasportoACura::Mostra(const QString& aCura, std::optional<qint32> idVettore, const QString& vettore)
{
    // The id is tried first; the stored text is used only when no item ends up chosen, as for a
    // carrier typed by hand.
    modScelte::SelezionaInCombo(cmbVett1, idVettore ? QVariant(*idVettore) : QVariant());
    if (cmbVett1->currentIndex() < 0)
        cmbVett1->setEditText(vettore);
    // A value other than the three letters checks nothing, so the previous choice has to be
    // cleared here. With "D" only optDestinatario is checked and the list is hidden.
    Deseleziona();
    QRadioButton* scelto = aCura == u"M" ? optMittente : aCura == u"D" ? optDestinatario : aCura == u"V" ? optVettore : nullptr;
    if (scelto)
        scelto->setChecked(true);
    if (scelto == optVettore)
        VettoriVisibili();
    else
        VettoriInvisibili();
}

QString TrasportoACura::ACura() const
{
    return optMittente->isChecked()       ? QStringLiteral("M")
           : optDestinatario->isChecked() ? QStringLiteral("D")
           : optVettore->isChecked()      ? QStringLiteral("V")
                                          : QString();
}

std::optional<qint32> TrasportoACura::IdVettore() const
{
    // A carrier that was only typed has no id: the index is -1 and the caller is left with the
    // text from Vettore.
    return cmbVett1->currentIndex() < 0 ? std::nullopt : std::optional<qint32>(cmbVett1->currentData().toInt());
}

QString TrasportoACura::Vettore() const { return cmbVett1->currentText(); }

void TrasportoACura::ProponiVettore(const Nominativo& cliente)
{
    const std::optional<qint32> vettore = RegoleBolleOrdini::VettoreDelCliente(Contesto::Corrente().Db(), cliente);
    // A client without a usual carrier passes an empty QVariant, as Mostra does for a missing id.
    modScelte::SelezionaInCombo(cmbVett1, vettore ? QVariant(*vettore) : QVariant());
}

void TrasportoACura::Deseleziona()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and restored after it.
    m_gruppo->setExclusive(false);
    for (QRadioButton* o : {optMittente, optDestinatario, optVettore})
        o->setChecked(false);
    m_gruppo->setExclusive(true);
}

void TrasportoACura::VettoriVisibili()
{
    lblVett1->show();
    cmbVett1->show();
}

void TrasportoACura::VettoriInvisibili()
{
    lblVett1->hide();
    cmbVett1->hide();
}

bool TrasportoACura::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(oggetto, evento);
    const auto* e = static_cast<QKeyEvent*>(evento);
    // Shift+Delete is left to the button's normal handling.
    if ((oggetto == optMittente || oggetto == optDestinatario || oggetto == optVettore) && e->key() == Qt::Key_Delete
        && !(e->modifiers() & Qt::ShiftModifier)) {
        Deseleziona();
        if (oggetto == optVettore)
            VettoriInvisibili();
        // Clearing by code sends no buttonClicked, so the change is reported here.
        m_cambiato();
        return true;
    }
    // Either key empties the whole list choice, not one character.
    if (oggetto == cmbVett1->lineEdit() && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)) {
        // An empty list has nothing to clear: the document stays unchanged.
        const bool pieno = cmbVett1->currentIndex() >= 0 || !cmbVett1->currentText().isEmpty();
        cmbVett1->setCurrentIndex(-1);
        cmbVett1->setEditText(QString());
        // With an item chosen, the index change above has already run `cambiato`, so one key can
        // run it twice; with typed text alone it runs once.
        if (pieno)
            m_cambiato();
        // The key is consumed, so the line edit does not handle it as well.
        return true;
    }
    return QObject::eventFilter(oggetto, evento);
}
