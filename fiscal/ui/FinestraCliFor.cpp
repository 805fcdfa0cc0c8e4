/*
 * Builds a dialog's grid from top to bottom and later reads its values for the OK handler. A
 * derived window goes through the constructor, then Casella for its own boxes, then Completa; each
 * step takes the next free row from m_riga. Scelte is meant for the derived cmdOk_Click.
 */
#include "fiscal/ui/FinestraCliFor.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/modStampanti.h"

FinestraCliFor::FinestraCliFor(QWidget* genitore, const char* nome, const QString& titolo)
    : QDialog(genitore), m_campi(new QGridLayout)
{
    setObjectName(QLatin1String(nome));
    setWindowTitle(titolo);
    Contesto& ctx = Contesto::Corrente();
    const sceltaclifor::Periodo periodo =
        sceltaclifor::CreaPeriodo(this, m_campi, m_riga, ctx.Sessione.DataIniContabile, modDate::DataLavoro(ctx));
    txtDataIni = periodo.txtDataIni;
    txtDataFin = periodo.txtDataFin;
    tipo = sceltaclifor::CreaTipo(this, m_campi, m_riga);
    // The dates hold rows 0 and 1, the choice row 2 and the names 3 to 5, so the first Casella
    // lands on row 6.
    nomi = sceltaclifor::CreaNomi(this, m_campi, m_riga);
}

QCheckBox* FinestraCliFor::Casella(const char* nome, const QString& testo)
{
    return sceltaclifor::CreaCasella(this, m_campi, m_riga, nome, testo);
}

void FinestraCliFor::Completa(const QString& argomentoGuida)
{
    uscita = finestrastampa::CreaUscita(this, true);
    // These windows offer "Video" first.
    auto* scelte = static_cast<QBoxLayout*>(uscita.Frame2->layout());
    // Only the position changes: the button stays in its frame and keeps its checked state.
    scelte->removeWidget(uscita.optVideo);
    scelte->insertWidget(0, uscita.optVideo);
    m_campi->addWidget(uscita.Frame2, m_riga++, 0, 1, 2);
    pulsanti = finestrastampa::CompletaFinestra(this, m_campi, argomentoGuida);
    // The virtual call is made at click time, so the derived window's cmdOk_Click runs.
    connect(pulsanti.cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

bool FinestraCliFor::Scelte(bool inEsercizio, FiltroCliFor& filtro, QDate& dal, QDate& al)
{
    // On a refusal filtro is left as it was.
    if (!modStampanti::ControllaStampanti() || !sceltaclifor::ControllaPeriodo(txtDataIni, txtDataFin, inEsercizio, dal, al))
        return false;
    sceltaclifor::Leggi(tipo, nomi, filtro);
    return true;
}
