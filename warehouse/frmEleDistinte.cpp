/*
 * Asks for the options of a bill of materials listing and runs it for one article. The constructor
 * takes the kind of listing and the article from the parameter stack and adapts title, help topic
 * and fields to that kind. On OK the quantity is validated against the kind, then the header and
 * the writer are handed to ProceduraReport. The window does not close itself after a listing, so
 * another can be run with a different quantity or output.
 */
#include "warehouse/frmEleDistinte.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modImporti.h"
#include "core/modMessaggi.h"
#include "core/modOpzioni.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"

REGISTRA_FINESTRA(frmEleDistinte)

frmEleDistinte::frmEleDistinte(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmEleDistinte"));
    // Each Pop takes the last value pushed, so the caller must push the article code first and the
    // kind after it. Swapping these two lines would read the code as a kind.
    const auto tipo = modDistinte::ElencoDaCodice(StackParametri::Pop().toString());
    m_codice = StackParametri::Pop().toString();
    if (!tipo)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    m_tipo = *tipo;
    const bool valorizzata = m_tipo == modDistinte::Elenco::Valorizzata;
    setWindowTitle(modDistinte::TitoloFinestra(m_tipo));
    modFinestre::ImpostaArgomentoGuida(this, valorizzata ? QStringLiteral("DistintaBaseValorizzata.htm")
                                                         : QStringLiteral("ElencoMaterialiNecessari.htm"));

    lblArticolo = new QLabel(m_codice, this);
    lblArticolo->setObjectName(QStringLiteral("lblArticolo"));
    txtQProd = new QLineEdit(this);
    txtQProd->setObjectName(QStringLiteral("txtQProd"));
    txtQProd->setMaxLength(30);
    filtrocasella::Applica(txtQProd, modImporti::FiltroQuantita(Contesto::Corrente()));
    auto* lblQProd = Controlli::Etichetta(this, QStringLiteral("Quantità da produrre"), txtQProd);
    // Both radio buttons are children of this frame, which is what makes them exclude each other.
    auto* uscita = new QGroupBox(QStringLiteral("Uscita su"), this);
    optVideo = new QRadioButton(QStringLiteral("Video"), uscita);
    optVideo->setObjectName(QStringLiteral("optVideo"));
    optStampante = new QRadioButton(QStringLiteral("Stampante"), uscita);
    optStampante->setObjectName(QStringLiteral("optStampante"));
    auto* lu = new QHBoxLayout(uscita);
    lu->addWidget(optVideo);
    lu->addWidget(optStampante);
    (OpzioniProgramma.ProporreElenchiSuVideo ? optVideo : optStampante)->setChecked(true);

    cmdOK = Controlli::Pulsante(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, "cmdAbort", QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, "cmdHelp", QStringLiteral("&?"));

    auto* articolo = new QHBoxLayout;
    articolo->addWidget(new QLabel(QStringLiteral("Articolo:"), this));
    articolo->addWidget(lblArticolo, 1);
    auto* quantita = new QHBoxLayout;
    quantita->addWidget(lblQProd);
    quantita->addWidget(txtQProd);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(articolo);
    principale->addLayout(quantita);
    principale->addWidget(uscita);
    principale->addLayout(Controlli::RigaPulsanti({cmdOK, cmdAbort, cmdHelp}));
    // The valued listing takes no quantity from the user. The box still exists but stays empty,
    // and its empty text is passed along with the kind.
    if (valorizzata) {
        lblQProd->hide();
        txtQProd->hide();
    }

    connect(cmdOK, &QPushButton::clicked, this, &frmEleDistinte::cmdOK_Click);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(txtQProd, optVideo);
    setTabOrder(optVideo, optStampante);
    setTabOrder(optStampante, cmdOK);
    // The first focus depends on the kind: the quantity box when it is shown, otherwise whichever
    // output option is checked, since a hidden box can't take the focus.
    modFinestre::CaricaForm(this, false);
    (valorizzata ? static_cast<QWidget*>(optVideo->isChecked() ? optVideo : optStampante) : txtQProd)->setFocus();
}

void frmEleDistinte::cmdOK_Click()
{
    const QString quantita = txtQProd->text();
    // The quantity is checked as typed, together with the kind, because only the kind tells
    // whether one is needed.
    const Esiti e = modDistinte::ValidaElenco(m_tipo, quantita);
    if (!e.Valido()) {
        modMessaggi::Messaggio(e.Messaggi().join(u'\n'));
        txtQProd->setFocus();
        return;
    }
    const bool stampante = optStampante->isChecked();
    Contesto& c = Contesto::Corrente();
    // The writer captures this method's locals by reference, so it may only be run before the
    // method returns. Header and body must get the same kind, code and quantity to agree with each
    // other.
    ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                            modDistinte::Intestazione(c, m_tipo, m_codice, quantita, stampante),
                            [&](modStampa::FileStampa& f) { modDistinte::ScriviDistinta(c, f, m_tipo, m_codice, quantita); },
                            ProceduraReport::Elenchi(), modDistinte::TitoloFinestra(m_tipo));
}
