/*
 * Creates groups of input widgets on the caller's grid and turns their contents into a filter and
 * a checked period. Each Crea function takes riga as the next free row and leaves it past what it
 * added, so the order of calls is the order on screen. The widgets come back in plain structs of
 * pointers, which do not own them. Leggi and ControllaPeriodo read them later, and Esegui runs the
 * report.
 */
#include "fiscal/ui/SceltaCliFor.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "accounting/modConti.h"
#include "accounting/ui/SceltaStampaContabile.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/DateGiornoMeseUD.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/TestoMaiuscolo.h"
#include "fiscal/FiltroCliFor.h"

namespace sceltaclifor {

Tipo CreaTipo(QWidget* finestra, QGridLayout* griglia, int& riga)
{
    Tipo t;
    t.Frame1 = new QGroupBox(finestra);
    t.Frame1->setObjectName(QStringLiteral("Frame1"));
    // Sharing Frame1 as parent makes the two buttons exclude each other, so Leggi needs to look at
    // optClienti alone.
    t.optClienti = new QRadioButton(QStringLiteral("Clienti"), t.Frame1);
    t.optClienti->setObjectName(QStringLiteral("optClienti"));
    t.optFornitori = new QRadioButton(QStringLiteral("Fornitori"), t.Frame1);
    t.optFornitori->setObjectName(QStringLiteral("optFornitori"));
    t.optClienti->setChecked(true);
    auto* l = new QHBoxLayout(t.Frame1);
    l->addWidget(t.optClienti);
    l->addWidget(t.optFornitori);
    griglia->addWidget(t.Frame1, riga++, 0, 1, 2);
    return t;
}

Nomi CreaNomi(QWidget* finestra, QGridLayout* griglia, int& riga)
{
    // Caption and box share a row: riga moves on only once the box is placed. Starting at 3, the
    // three boxes take rows 3, 4 and 5 and riga ends at 6.
    const auto casella = [&](const char* nome, const QString& etichetta, int lunghezzaVista) {
        auto* t = new QLineEdit(finestra);
        t->setObjectName(QLatin1String(nome));
        t->setMaxLength(lunghezzaVista);
        TestoMaiuscolo(t);
        // The width is measured on a full box of the wide letter W, 25 of them for these boxes.
        Controlli::LarghezzaPer(t, QString(lunghezzaVista, QLatin1Char('W')));
        griglia->addWidget(Controlli::Etichetta(finestra, etichetta, t), riga, 0);
        griglia->addWidget(t, riga++, 1, Qt::AlignLeft);
        return t;
    };
    Nomi n;
    n.txtNomeIni = casella("txtNomeIni", QStringLiteral("Nome abituale iniziale"), 25);
    n.txtNomeFin = casella("txtNomeFin", QStringLiteral("Nome abituale finale"), 25);
    n.txtTipo = casella("txtTipo", QStringLiteral("Tipo"), 25);
    return n;
}

void Leggi(const Tipo& tipo, const Nomi& nomi, FiltroCliFor& filtro)
{
    // The texts go over untrimmed, and an empty box gives an empty string.
    filtro.Clienti = tipo.optClienti->isChecked();
    filtro.NomeIni = nomi.txtNomeIni->text();
    filtro.NomeFin = nomi.txtNomeFin->text();
    filtro.Tipo = nomi.txtTipo->text();
}

Periodo CreaPeriodo(QWidget* finestra, QGridLayout* griglia, int& riga, const QDate& ini, const QDate& fin)
{
    const Periodo p{SceltaStampaContabile::CreaData(finestra, "txtDataIni", ini), SceltaStampaContabile::CreaData(finestra, "txtDataFin", fin)};
    for (const auto& [etichetta, data] : {std::pair{QStringLiteral("Data iniziale"), p.txtDataIni}, {QStringLiteral("Data finale"), p.txtDataFin}}) {
        griglia->addWidget(Controlli::Etichetta(finestra, etichetta, data), riga, 0);
        griglia->addWidget(data, riga++, 1, Qt::AlignLeft);
    }
    return p;
}

QCheckBox* CreaCasella(QWidget* finestra, QGridLayout* griglia, int& riga, const char* nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, finestra);
    c->setObjectName(QLatin1String(nome));
    griglia->addWidget(c, riga++, 0, 1, 2);
    return c;
}

// dal and al are written only on success, so a refusal leaves the caller's values alone.
bool ControllaPeriodo(DateGiornoMeseUD* ini, DateGiornoMeseUD* fin, bool inEsercizio, QDate& dal, QDate& al)
{
    const std::optional<QDate> d = modDate::ConvertiData(ini->Text());
    const std::optional<QDate> a = modDate::ConvertiData(fin->Text());
    if (!d || !a) {
        // A valid start means the end is the wrong one; when both are wrong the start gets the
        // focus.
        modMessaggi::Messaggio(QStringLiteral("Data iniziale o finale non corretta"));
        (d ? fin : ini)->setFocus();
        return false;
    }
    // Equal dates pass: 05/03 to 05/03 is a one-day period.
    if (*d > *a) {
        modMessaggi::Messaggio(QStringLiteral("La data finale è precedente alla data iniziale"));
        fin->setFocus();
        return false;
    }
    // The start is tested before the end, so with both outside the year only the start is
    // reported.
    if (inEsercizio) {
        Contesto& ctx = Contesto::Corrente();
        if (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(ctx, *d, QStringLiteral("data inizio")))) {
            ini->setFocus();
            return false;
        }
        if (!avvisi::Nessuno(modConti::DataFuoriEsercizioContabile(ctx, *a, QStringLiteral("data fine")))) {
            fin->setFocus();
            return false;
        }
    }
    dal = *d;
    al = *a;
    return true;
}

void Esegui(QDialog* finestra, bool stampante, const QStringList& intestazione,
            const std::function<void(modStampa::FileStampa&)>& corpo)
{
    const bool fatto = ProceduraReport::Esegui(finestra, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video,
                                               intestazione, corpo, ProceduraReport::Elenchi(), finestra->windowTitle());
    // A report on screen, or one that did not complete, leaves the window open with its choices
    // for another run.
    if (fatto && stampante)
        finestra->accept();
}

}  // namespace sceltaclifor
