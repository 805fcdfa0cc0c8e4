/*
 * Edits one agent: the party behind it and the way its commission is worked out. Lega ties the
 * boxes to the fields of Agente, and the chosen method decides through MostraMetodo which
 * commission boxes are visible. The party is held as a number in m_idCliFor while the box shows
 * its name, so a typed name has to pass through txtCliente_LostFocus to become a number.
 * StackParametri carries the action in, and carries values to and from the party's own window.
 */
#include "masterdata/frmEditAgenti.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/Colonne.h"
#include "core/Contesto.h"
#include "core/RecordCondivisi.h"
#include "core/StackParametri.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTastiera.h"
#include "core/modUtenti.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "core/ui/modScelte.h"
#include "core/ui/modArchivi.h"
#include "platform/Database.h"

namespace {

QLabel* Etichetta(QWidget* finestra, const QString& nome, const QString& testo, QWidget* amico)
{
    QLabel* l = Controlli::Etichetta(finestra, testo, amico);
    l->setObjectName(nome);
    return l;
}

// Attaches the decimal key filter, with the same limits of 6 and 2, to the fixed commission box
// and to the boxes of the discount bands.
void FiltroPercentuale(QLineEdit* casella)
{
    filtrocasella::Applica(casella, [](char16_t tasto, modTastiera::StatoCasella& c) { return modTastiera::NDecKeyPress(tasto, c, 6, 2); });
}

}  // namespace

frmEditAgenti::frmEditAgenti(QWidget* genitore)
    : FinestraRegistro(genitore, QStringLiteral("frmEditAgenti"), AzioneDallaPila(), QStringLiteral("InsVarAgenti.htm"))
{
    txtCliente = NuovaCasella("txtCliente");
    TestoMaiuscolo(txtCliente);
    txtCliente->installEventFilter(this);
    CasellaRicerca::Imposta(txtCliente, [this] { return txtCliente_LostFocus(); });
    cmdVariaCliente = Controlli::Pulsante(this, "cmdVariaCliente", QStringLiteral("..."));
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Nominativo"), this));
    riga->addWidget(txtCliente, 1);
    riga->addWidget(cmdVariaCliente);
    Corpo()->addLayout(riga);

    auto* metodo = new QGroupBox(QStringLiteral("Metodo di calcolo della provvigione"), this);
    metodo->setObjectName(QStringLiteral("frMetodo"));
    optProvvFissa = new QRadioButton(QStringLiteral("Provvigione fissa"), metodo);
    optProvvSconto = new QRadioButton(QStringLiteral("Provvigione variabile con lo sconto applicato in fattura"), metodo);
    optProvvMagazzino = new QRadioButton(QStringLiteral("Provvigione specificata negli articoli di magazzino"), metodo);
    optProvvFissa->setObjectName(QStringLiteral("optProvvFissa"));
    optProvvSconto->setObjectName(QStringLiteral("optProvvSconto"));
    optProvvMagazzino->setObjectName(QStringLiteral("optProvvMagazzino"));
    auto* lm = new QVBoxLayout(metodo);
    for (QRadioButton* o : {optProvvFissa, optProvvSconto, optProvvMagazzino}) {
        lm->addWidget(o);
        // MostraMetodo uses the fixed commission label and box, which are created further down, so
        // no button may be checked before they exist.
        connect(o, &QRadioButton::toggled, this, &frmEditAgenti::MostraMetodo);
    }
    Corpo()->addWidget(metodo);

    txtProvvFissa = NuovaCasella("txtProvvFissa");
    FiltroPercentuale(txtProvvFissa);
    lblProvvFissa = Etichetta(this, QStringLiteral("lblProvvFissa"), QStringLiteral("Provvigione fissa da utilizzare"), txtProvvFissa);
    auto* fissa = new QHBoxLayout;
    fissa->addWidget(lblProvvFissa);
    fissa->addWidget(txtProvvFissa);
    fissa->addStretch();
    Corpo()->addLayout(fissa);

    auto* fasce = new QGridLayout;
    for (int i = 0; i < modAgenti::NumeroFasce; ++i) {
        const QByteArray n = QByteArray::number(i);
        txtFasciaFin[i] = NuovaCasella(QByteArray("txtFasciaFin" + n).constData());
        txtFasciaProvv[i] = NuovaCasella(QByteArray("txtFasciaProvv" + n).constData());
        FiltroPercentuale(txtFasciaFin[i]);
        FiltroPercentuale(txtFasciaProvv[i]);
        auto* fin = Etichetta(this, QStringLiteral("lblFasciaFin%1").arg(i), QStringLiteral("Per sconti fino a"), txtFasciaFin[i]);
        auto* provv = Etichetta(this, QStringLiteral("lblFasciaProvv%1").arg(i), QStringLiteral("usa questa provvigione:"),
                                           txtFasciaProvv[i]);
        fasce->addWidget(fin, i, 0);
        fasce->addWidget(txtFasciaFin[i], i, 1);
        fasce->addWidget(provv, i, 2);
        fasce->addWidget(txtFasciaProvv[i], i, 3);
        // The four widgets of a band are kept together so that MostraMetodo can show or hide the
        // whole row.
        m_rigaFascia[i] = {fin, txtFasciaFin[i], provv, txtFasciaProvv[i]};
    }
    Corpo()->addLayout(fasce);

    connect(cmdVariaCliente, &QPushButton::clicked, this, &frmEditAgenti::cmdVariaCliente_Click);
    Lega();
    // No method is checked yet, so no toggled signal has run MostraMetodo; this call hides the
    // commission boxes until a method is set.
    MostraMetodo();
    Carica(QStringLiteral("Aggiunta agenti"), QStringLiteral("Modifica agenti"));
}

void frmEditAgenti::Lega()
{
    // Showing a record stores the party's number beside its name. On taking the values back, the
    // number counts only while the box has text: with 42 stored and the box emptied, the record
    // gets -1.
    m_legami.Aggiungi({txtCliente, m_legami.CampoDi(&Agente::idCliFor),
                       [this](const Agente& r) {
                           m_idCliFor = r.idCliFor;
                           txtCliente->setText(r.idCliFor >= 0 ? modLetture::NomeCliFor(Contesto::Corrente().Db(), r.idCliFor) : QString());
                       },
                       [this](Agente& r) -> std::optional<QString> {
                           r.idCliFor = m_idCliFor >= 0 && !txtCliente->text().isEmpty() ? m_idCliFor : -1;
                           return std::nullopt;
                       },
                       [this] { txtCliente->clear(); }, [this] { return QVariant(txtCliente->text()); }});
    // The three buttons form one binding, represented by the group box that contains them. The
    // stored value is the letter given by Metodo, and a cleared window starts from the fixed
    // commission.
    m_legami.Aggiungi({optProvvFissa->parentWidget(), m_legami.CampoDi(&Agente::TipoProvvigione),
                       [this](const Agente& r) {
                           optProvvFissa->setChecked(r.TipoProvvigione == u"F");
                           optProvvSconto->setChecked(r.TipoProvvigione == u"S");
                           optProvvMagazzino->setChecked(r.TipoProvvigione == u"A");
                       },
                       [this](Agente& r) -> std::optional<QString> {
                           r.TipoProvvigione = Metodo();
                           return std::nullopt;
                       },
                       [this] { optProvvFissa->setChecked(true); }, [this] { return QVariant(Metodo()); }});
    m_legami.Testo(txtProvvFissa, &Agente::ProvvFissa);
    // The bands are array members: each is bound by hand.
    const auto fascia = [](QLineEdit* c, std::array<QString, modAgenti::NumeroFasce> Agente::*serie, int i, const QString& campo) {
        return Legami<Agente>::Voce{c, campo, [c, serie, i](const Agente& r) { c->setText((r.*serie)[i]); },
                                    [c, serie, i](Agente& r) -> std::optional<QString> {
                                        (r.*serie)[i] = c->text();
                                        return std::nullopt;
                                    },
                                    [c] { c->clear(); }, [c] { return QVariant(c->text()); }};
    };
    for (int i = 0; i < modAgenti::NumeroFasce; ++i) {
        // Boxes count from 0 and columns from 1: index 0 is bound to Fascia1Fin and Fascia1Provv.
        m_legami.Aggiungi(fascia(txtFasciaFin[i], &Agente::FasciaFin, i, QStringLiteral("Fascia%1Fin").arg(i + 1)));
        m_legami.Aggiungi(fascia(txtFasciaProvv[i], &Agente::FasciaProvv, i, QStringLiteral("Fascia%1Provv").arg(i + 1)));
    }
}

void frmEditAgenti::Mostra()
{
    FinestraRegistro::Mostra();
    // An agent's party never changes.
    txtCliente->setEnabled(m_record.Aggiunta());
}

// Gives the letter stored for the checked button, or a null string when none is checked.
QString frmEditAgenti::Metodo() const
{
    if (optProvvFissa->isChecked())
        return QStringLiteral("F");
    if (optProvvSconto->isChecked())
        return QStringLiteral("S");
    if (optProvvMagazzino->isChecked())
        return QStringLiteral("A");
    return QString();
}

// F shows the fixed commission, S shows the rows of discount bands, and A hides both, as the
// commission then comes from the articles.
void frmEditAgenti::MostraMetodo()
{
    const bool fissa = optProvvFissa->isChecked();
    lblProvvFissa->setVisible(fissa);
    txtProvvFissa->setVisible(fissa);
    for (const QList<QWidget*>& r : m_rigaFascia)
        for (QWidget* w : r)
            w->setVisible(optProvvSconto->isChecked());
}

// A duplicate key means that the party is already an agent: the user is told and the save is given
// up. Other errors are handed back as not handled.
int frmEditAgenti::ErroreParticolare(const db::ErroreDb& e)
{
    if (e.numero() != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(modAgenti::TestoGiaAgente());
    return modErroriCondivisione::Abbandonato;
}

bool frmEditAgenti::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Leaving the name box confirms its search, except when the focus went to the cancel button:
    // someone giving up should not be asked to choose a supplier.
    if (oggetto == txtCliente && modScelte::CasellaLasciata(evento) && QApplication::focusWidget() != cmdAbort)
        CasellaRicerca::Di(txtCliente)->Conferma();
    return FinestraRegistro::eventFilter(oggetto, evento);
}

// Turns the typed name into a party number. It returns true when there is nothing to look up, when
// the present choice still holds, or when a supplier is chosen. Otherwise it drops the number,
// puts the focus back in the box and returns false.
bool frmEditAgenti::txtCliente_LostFocus()
{
    if (!Aggiunta() || txtCliente->text().isEmpty())
        return true;
    if (m_idCliFor >= 0 && modScelte::SceltaGiaPresa(txtCliente, m_idCliFor))
        return true;
    if (const modScelte::CliForScelto scelto = modScelte::ScegliFornitore(txtCliente->text(), true)) {
        m_idCliFor = scelto->idCliFor;
        txtCliente->setText(scelto->nomeAbituale);
        // Records the choice for this box, so that the test above can skip a second search when
        // the box is left again.
        modScelte::SceltaPresa(txtCliente, scelto->idCliFor);
        return true;
    }
    m_idCliFor = -1;
    txtCliente->setFocus();
    return false;
}

// Opens the party's window on the current number, provided there is one and the user has the
// permission.
void frmEditAgenti::cmdVariaCliente_Click()
{
    if (m_idCliFor < 0 || !permessi::VerificaPermesso(Contesto::Corrente(), 2, 3))
        return;
    // The values are popped in reverse: frmEditCliFor takes the action first, then the register
    // letter, then the key.
    StackParametri::Push(m_idCliFor);
    StackParametri::Push(QStringLiteral("F"));
    StackParametri::Push(int(modArchivi::AzModificaEsterna));
    if (RegistroFinestre::Apri(QStringLiteral("frmEditCliFor"), this) >= 0) {
        // On closing after this action, frmEditCliFor pushes the party's name, which may have
        // changed there.
        txtCliente->setText(StackParametri::Pop().toString());
    } else {
        // When the window did not open, the three values pushed above are taken off again, so that
        // the next reader of the stack does not receive them.
        for (int i = 0; i < 3; ++i)
            StackParametri::Pop();
    }
}
