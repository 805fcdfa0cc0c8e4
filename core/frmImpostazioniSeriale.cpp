#include "core/frmImpostazioniSeriale.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/StackParametri.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmImpostazioniSeriale)

namespace {

// A frame of buttons, one per offered value; each button keeps its value as a property.
QButtonGroup* Gruppo(QWidget* genitore, QGridLayout* griglia, int colonna, const QString& titolo, const char* nome,
                     const QStringList& valori, const QStringList& didascalie)
{
    auto* cornice = new QGroupBox(titolo, genitore);
    auto* l = new QVBoxLayout(cornice);
    auto* g = new QButtonGroup(genitore);
    g->setObjectName(QString::fromLatin1(nome));
    for (qsizetype i = 0; i < valori.size(); ++i) {
        auto* b = new QRadioButton(didascalie.at(i), cornice);
        b->setObjectName(QString::fromLatin1(nome) + QString::number(i));
        b->setProperty("valore", valori.at(i));
        g->addButton(b, int(i));
        l->addWidget(b);
    }
    l->addStretch();
    griglia->addWidget(cornice, 0, colonna);
    return g;
}

QString Valore(const QButtonGroup* g)
{
    const QAbstractButton* b = g->checkedButton();
    return b ? b->property("valore").toString() : QString();
}

void Seleziona(QButtonGroup* g, const QString& valore)
{
    for (QAbstractButton* b : g->buttons())
        if (!valore.isEmpty() && b->property("valore").toString() == valore)
            b->setChecked(true);
}

}  // namespace

frmImpostazioniSeriale::frmImpostazioniSeriale(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmImpostazioniSeriale"));
    setWindowTitle(QStringLiteral("Impostazioni porta seriale"));
    m_risultato = StackParametri::Pop().toString();

    auto* griglia = new QGridLayout;
    grpVelocita = Gruppo(this, griglia, 0, QStringLiteral("Velocità"), "optVelocita", TestoSeriale::Velocita(), TestoSeriale::Velocita());
    grpParita = Gruppo(this, griglia, 1, QStringLiteral("Parità"), "optParita", TestoSeriale::Parita(),
                       {QStringLiteral("Pari (E)"), QStringLiteral("Dispari (O)"), QStringLiteral("Nessuna (N)"), QStringLiteral("Segno (M)"),
                        QStringLiteral("Spazio (S)")});
    grpBitDati = Gruppo(this, griglia, 2, QStringLiteral("Bit di dati"), "optBitDati", TestoSeriale::BitDati(), TestoSeriale::BitDati());
    grpBitStop = Gruppo(this, griglia, 3, QStringLiteral("Bit di stop"), "optBitStop", TestoSeriale::BitStop(),
                        {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2")});
    txtSettings = new QLineEdit(this);
    txtSettings->setObjectName(QStringLiteral("txtSettings"));
    txtSettings->setReadOnly(true);
    cmdOk = Controlli::Pulsante(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* risultato = new QHBoxLayout;
    risultato->addWidget(Controlli::Etichetta(this, QStringLiteral("Risultato:"), txtSettings));
    risultato->addWidget(txtSettings, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addLayout(risultato);
    principale->addLayout(Controlli::RigaPulsanti({cmdOk, cmdAbort, cmdHelp}));

    const TestoSeriale::Scelta letta = TestoSeriale::Leggi(m_risultato);
    Seleziona(grpVelocita, letta.velocita);
    Seleziona(grpParita, letta.parita);
    Seleziona(grpBitDati, letta.bitDati);
    Seleziona(grpBitStop, letta.bitStop);
    Risultato();
    for (QButtonGroup* g : {grpVelocita, grpParita, grpBitDati, grpBitStop})
        connect(g, &QButtonGroup::buttonClicked, this, &frmImpostazioniSeriale::Risultato);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        m_risultato = txtSettings->text();
        accept();
    });
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(this, QStringLiteral("ImpostazioniPortaSeriale.htm"));
    modFinestre::RipristinaPosizione(this, false);
}

TestoSeriale::Scelta frmImpostazioniSeriale::Scelta() const
{
    return {Valore(grpVelocita), Valore(grpParita), Valore(grpBitDati), Valore(grpBitStop)};
}

void frmImpostazioniSeriale::Risultato() { txtSettings->setText(TestoSeriale::Testo(Scelta())); }

void frmImpostazioniSeriale::done(int risultato)
{
    if (!m_spinto) {
        modFinestre::SalvaPosizione(this, false);
        StackParametri::Push(m_risultato);
        m_spinto = true;
    }
    QDialog::done(risultato);
}
