/*
 * Supplies the parts that print windows share: the choice of output, the button column, a box for
 * digits and the reading of a date box. The widgets are created as children of the given parent,
 * which deletes them; the returned structures only point to them.
 */
#include "accounting/ui/FinestraStampa.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modTastiera.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoUD.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/modFinestre.h"

namespace finestrastampa {

Uscita CreaUscita(QWidget* genitore, bool orizzontale)
{
    Uscita u;
    u.Frame2 = new QGroupBox(QStringLiteral("Uscita su"), genitore);
    u.Frame2->setObjectName(QStringLiteral("Frame2"));
    u.optStampante = new QRadioButton(QStringLiteral("Stampante"), u.Frame2);
    u.optStampante->setObjectName(QStringLiteral("optStampante"));
    u.optVideo = new QRadioButton(QStringLiteral("Video"), u.Frame2);
    u.optVideo->setObjectName(QStringLiteral("optVideo"));
    // The cast gives both branches of the conditional the common type QBoxLayout*.
    QBoxLayout* l = orizzontale ? static_cast<QBoxLayout*>(new QHBoxLayout(u.Frame2)) : new QVBoxLayout(u.Frame2);
    l->addWidget(u.optStampante);
    l->addWidget(u.optVideo);
    (OpzioniProgramma.ProporreElenchiSuVideo ? u.optVideo : u.optStampante)->setChecked(true);
    return u;
}

Pulsanti CompletaFinestra(QDialog* finestra, QLayout* campi, const QString& argomentoGuida)
{
    Pulsanti p;
    p.cmdOk = Controlli::Pulsante(finestra, "cmdOk", QStringLiteral("OK"));
    p.cmdOk->setDefault(true);
    p.cmdAbort = Controlli::Pulsante(finestra, "cmdAbort", QStringLiteral("Annulla"));
    p.cmdHelp = Controlli::Pulsante(finestra, "cmdHelp", QStringLiteral("&?"));
    // Becomes the dialog's own layout, and a widget can have only one, so this runs once for each
    // window.
    auto* principale = new QHBoxLayout(finestra);
    principale->addLayout(campi, 1);
    principale->addLayout(Controlli::ColonnaPulsanti({p.cmdOk, p.cmdAbort, p.cmdHelp}));
    // Only Annulla is connected here; OK is left to the window, which has its own checks to make.
    QObject::connect(p.cmdAbort, &QPushButton::clicked, finestra, &QDialog::reject);
    modFinestre::ImpostaArgomentoGuida(finestra, argomentoGuida);
    return p;
}

QLineEdit* CasellaNumero(QWidget* genitore, const char* nome, int cifre)
{
    auto* t = new QLineEdit(genitore);
    t->setObjectName(QLatin1String(nome));
    t->setMaxLength(cifre);
    // The width is measured on the widest content expected: with cifre 4, on "9999".
    Controlli::LarghezzaPer(t, QString(cifre, QLatin1Char('9')));
    filtrocasella::Applica(t, [](char16_t tasto, modTastiera::StatoCasella&) { return modTastiera::SoloCifre(tasto); });
    return t;
}

// A text that cannot be converted gives a null QDate, so callers must test isValid() before using
// it.
QDate Data(const DateGiornoUD* casella) { return modDate::ConvertiData(casella->Text()).value_or(QDate()); }

}  // namespace finestrastampa
