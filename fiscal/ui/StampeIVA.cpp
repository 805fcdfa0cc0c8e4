/*
 * Gathers the steps of a VAT print window as free functions that keep no state of their own.
 * CreaPagine builds the page boxes, and AbilitaUscita shows or hides them as the output changes.
 * On OK, ControlliIniziali chains the other checks and fills in the period; MemorizzaDefinitiva
 * stands apart, asking first and then writing. The page boxes are shown and checked under the same
 * condition: BollatiNonPreintestati set and output to the printer.
 */
#include "fiscal/ui/StampeIVA.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "accounting/modConti.h"
#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modMessaggi.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/Permessi.h"
#include "core/ui/modStampanti.h"

namespace stampeiva {

namespace {
constexpr int AreaContabilita = 13;
}

Pagine CreaPagine(QWidget* finestra)
{
    Pagine p;
    p.txtEsercizio = new QLineEdit(finestra);
    p.txtEsercizio->setObjectName(QStringLiteral("txtEsercizio"));
    p.txtEsercizio->setMaxLength(10);
    Controlli::LarghezzaPer(p.txtEsercizio, QStringLiteral("9999999999"));
    p.lblBollati = Controlli::Etichetta(finestra, QStringLiteral("Pagina iniziale intestazione bollato"), p.txtEsercizio);
    p.lblBollati->setObjectName(QStringLiteral("lblBollati"));
    p.lblSlash = new QLabel(QStringLiteral("/"), finestra);
    p.lblSlash->setObjectName(QStringLiteral("lblSlash"));
    // The register heading keeps its page number in 16 bits: checked on OK.
    p.txtNIni = finestrastampa::CasellaNumero(finestra, "txtNIni", 5);
    // The layout has no parent yet: the caller has to add it to the window's own layout.
    p.riga = new QHBoxLayout;
    p.riga->addWidget(p.lblBollati);
    p.riga->addWidget(p.txtEsercizio);
    p.riga->addWidget(p.lblSlash);
    p.riga->addWidget(p.txtNIni);
    p.riga->addStretch();
    return p;
}

void MostraPagine(const Pagine& p, bool visibili)
{
    // A layout cannot be hidden as a whole, so each widget is; the casts give the list one element
    // type.
    for (QWidget* w : {static_cast<QWidget*>(p.lblBollati), static_cast<QWidget*>(p.txtEsercizio), static_cast<QWidget*>(p.lblSlash),
                       static_cast<QWidget*>(p.txtNIni)})
        w->setVisible(visibili);
}

bool ControllaPagine(const Pagine& p)
{
    for (QLineEdit* casella : {p.txtEsercizio, p.txtNIni}) {
        // The upper limit concerns the page box alone: 32767 passes, 32768 is refused. The year
        // box only has to be non-blank.
        if (casella->text().trimmed().isEmpty() || (casella == p.txtNIni && p.txtNIni->text().toInt() > 32767)) {
            modMessaggi::Messaggio(QStringLiteral("Pagina iniziale non corretta"));
            casella->setFocus();
            return false;
        }
    }
    return true;
}

bool Permessi(bool definitiva)
{
    Contesto& ctx = Contesto::Corrente();
    // Right 1 is needed in every case, right 3 on top of it only for a definitive print.
    return permessi::VerificaPermesso(ctx, AreaContabilita, 1) && (!definitiva || permessi::VerificaPermesso(ctx, AreaContabilita, 3));
}

bool ControllaPeriodo(const DateGiornoMeseUD* ini, const DateGiornoMeseUD* fin, QDate& dal, QDate& al)
{
    // The texts are validated before the conversion below, whose result is used without a test for
    // failure.
    if (!modDate::DataValida(ini->Text()) || !modDate::DataValida(fin->Text())) {
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        return false;
    }
    // These are set before the last checks, so after a false return dal and al may already hold
    // the new dates.
    dal = finestrastampa::Data(ini);
    al = finestrastampa::Data(fin);
    if (dal > al) {
        modMessaggi::Messaggio(QStringLiteral("La data finale è precedente alla data iniziale"));
        return false;
    }
    Contesto& ctx = Contesto::Corrente();
    return avvisi::Nessuno(modConti::DataFuoriEsercizioIVA(ctx, dal, QStringLiteral("data inizio")))
           && avvisi::Nessuno(modConti::DataFuoriEsercizioIVA(ctx, al, QStringLiteral("data fine")));
}

void AbilitaUscita(bool stampante, QCheckBox* chkDefinitiva, const Pagine& p)
{
    // A disabled box keeps its tick, so it is cleared first; otherwise a print to the screen could
    // still count as definitive.
    if (!stampante)
        chkDefinitiva->setChecked(false);
    chkDefinitiva->setEnabled(stampante);
    MostraPagine(p, Contesto::Corrente().Opzioni.BollatiNonPreintestati && stampante);
}

bool ControlliIniziali(bool definitiva, bool stampante, const DateGiornoMeseUD* ini, const DateGiornoMeseUD* fin, const Pagine& p,
                       QDate& dal, QDate& al)
{
    if (!Permessi(definitiva) || !modStampanti::ControllaStampanti() || !modDatabase::DatabaseDitta())
        return false;
    if (!ControllaPeriodo(ini, fin, dal, al))
        return false;
    // Hidden page boxes are not checked, since an empty one would block a print that does not use
    // it.
    return !(Contesto::Corrente().Opzioni.BollatiNonPreintestati && stampante) || ControllaPagine(p);
}

QString TestoUltimaStampa(const QDate& ultima)
{
    return ultima.isValid() ? QStringLiteral("Stampa definitiva effettuata fino al ") + modDate::DataInTesto(ultima)
                            : QStringLiteral("Questa stampa non è ancora stata effettuata per questo esercizio");
}

bool MemorizzaDefinitiva(db::Connessione& c, const std::function<void(modErroriCondivisione::Scrittura&)>& scrivi)
{
    // Both a no and a failed write give false; only the failed write shows the notice.
    if (!modMessaggi::ChiediConfermaNo(QStringLiteral("Considero la stampa come definitiva?")))
        return false;
    if (modErroriCondivisione::EseguiScrittura(c, scrivi))
        return true;
    modMessaggi::Notifica(QStringLiteral("Non è stato possibile memorizzare questa stampa come definitiva"));
    return false;
}

}  // namespace stampeiva
