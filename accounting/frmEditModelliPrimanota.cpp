/*
 * Shows one entry template for adding or changing, with a header that depends on the kind popped
 * at opening: "I" shows the VAT controls, "N" the VAT type of the registrations served. The
 * constructor pops the kind, builds the controls of both kinds and binds the header to the record
 * through m_legami. The rows take another path: the grid's model works directly on m_record.Righe,
 * so nothing copies them back, but the model has to be refreshed whenever the record or its checks
 * change them. The kind must be known before Costruisci runs, because the bindings keep a copy of
 * it.
 */
#include "accounting/frmEditModelliPrimanota.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounting/frmBrModelliPrimanota.h"
#include "accounting/ui/GriglieRegistrazione.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/Controlli.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"

REGISTRA_FINESTRA(frmEditModelliPrimanota)

namespace {

// The parent matters as much as the name: Qt makes radio buttons exclusive among siblings, so
// options created in frIVA and in frIVARif form two independent choices.
QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* o = new QRadioButton(testo, genitore);
    o->setObjectName(QLatin1String(nome));
    return o;
}

QString Guida(const QString& tipo)
{
    return tipo == QLatin1String("N") ? QStringLiteral("InsVarModelliContabiliSenzaIva.htm")
                                      : QStringLiteral("InsVarModelliContabiliConIva.htm");
}

}  // namespace

// Taking the list by reference obliges the caller to have one; the work is left to the other
// constructor, which checks the parent's type again at run time.
frmEditModelliPrimanota::frmEditModelliPrimanota(frmBrModelliPrimanota& elenco) : frmEditModelliPrimanota(static_cast<QWidget*>(&elenco))
{
}

// The base's arguments are evaluated before the body, so the action leaves the stack first and the
// kind second. A caller therefore pushes the kind, then the action.
frmEditModelliPrimanota::frmEditModelliPrimanota(QWidget* genitore)
    : FinestraRecord(genitore, QStringLiteral("frmEditModelliPrimanota"), AzioneDallaPila(), ModelloContabile())
{
    m_tipo = StackParametri::Pop().toString();
    // The cast also gives null for a null parent, so a window opened without its list ends here
    // too, like a kind other than "I" or "N" or an action other than adding and changing.
    if (!qobject_cast<frmBrModelliPrimanota*>(genitore) || (m_tipo != QLatin1String("I") && m_tipo != QLatin1String("N"))
        || (CurAz != modArchivi::AzAggiunta && CurAz != modArchivi::AzModifica))
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    setWindowTitle(Aggiunta() ? QStringLiteral("Aggiunta modelli contabili") : QStringLiteral("Modifica modelli contabili"));
    Costruisci();
    // Comes last because the controls and their bindings exist only once Costruisci has run.
    Svuota();
}

void frmEditModelliPrimanota::Costruisci()
{
    txtDescr = new QLineEdit(this);
    txtDescr->setObjectName(QStringLiteral("txtDescr"));
    Controlli::LarghezzaPer(txtDescr, QString(40, QLatin1Char('W')));

    frIVA = new QGroupBox(QStringLiteral("I.V.A."), this);
    frIVA->setObjectName(QStringLiteral("frIVA"));
    optAcquisti = Opzione(frIVA, "optAcquisti", QStringLiteral("Acquisti"));
    optVendite = Opzione(frIVA, "optVendite", QStringLiteral("Vendite"));
    optCorrispScorporo = Opzione(frIVA, "optCorrispScorporo", QStringLiteral("Corrispettivi scorporo"));
    auto* iva = new QHBoxLayout(frIVA);
    for (QRadioButton* o : {optAcquisti, optVendite, optCorrispScorporo})
        iva->addWidget(o);

    frIVARif = new QGroupBox(QStringLiteral("I.V.A. doc. riferimento"), this);
    frIVARif->setObjectName(QStringLiteral("frIVARif"));
    optRifNessuna = Opzione(frIVARif, "optRifNessuna", QStringLiteral("Nessuna"));
    optRifAcquisti = Opzione(frIVARif, "optRifAcquisti", QStringLiteral("Acquisti"));
    optRifVendite = Opzione(frIVARif, "optRifVendite", QStringLiteral("Vendite"));
    optRifCorrispScorporo = Opzione(frIVARif, "optRifCorrispScorporo", QStringLiteral("Corrispettivi scorporo"));
    auto* rif = new QHBoxLayout(frIVARif);
    for (QRadioButton* o : {optRifNessuna, optRifAcquisti, optRifVendite, optRifCorrispScorporo})
        rif->addWidget(o);

    cmbIva = new QComboBox(this);
    cmbIva->setObjectName(QStringLiteral("cmbIva"));
    modScelte::CaricaComboIva(cmbIva);
    // Lets eventFilter see the keys that empty the list, so a VAT code already chosen can be taken
    // away again.
    cmbIva->installEventFilter(this);
    lblIVA = Controlli::Etichetta(this, QStringLiteral("I.V.A."), cmbIva);
    lblIVA->setObjectName(QStringLiteral("lblIVA"));
    chkScadenze = new QCheckBox(QStringLiteral("Genera scadenze di pagamento/incasso"), this);
    chkScadenze->setObjectName(QStringLiteral("chkScadenze"));
    chkNotaAccredito = new QCheckBox(QStringLiteral("Nota di accredito"), this);
    chkNotaAccredito->setObjectName(QStringLiteral("chkNotaAccredito"));

    // The model is given the record's own rows, not a copy. They must outlive it, which is why the
    // destructor removes the model itself.
    m_righe = new griglie::ModelloModelli(m_record.Righe, this);
    m_righe->ImpostaTitoli({QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Dare/Avere"), QStringLiteral("Importo")});
    // Taxable amount and VAT exist only in a registration with VAT, so a template of kind "N" is
    // not offered these two amount types.
    if (m_tipo == QLatin1String("I"))
        m_righe->AggiungiTipiImporto({{QStringLiteral("IMP"), QStringLiteral("Imponibile")}, {QStringLiteral("IVA"), QStringLiteral("I.V.A.")}});
    grdModelli = new griglie::GrigliaRegistrazione(this);
    grdModelli->setObjectName(QStringLiteral("grdModelli"));
    grdModelli->ImpostaModello(m_righe);
    Controlli::AdattaColonne(grdModelli, 1);
    grdModelli->setMinimumSize(640, 220);

    auto* testa = new QGridLayout;
    testa->addWidget(Controlli::Etichetta(this, QStringLiteral("Descrizione"), txtDescr), 0, 0);
    testa->addWidget(txtDescr, 0, 1, 1, 2);
    testa->addWidget(frIVA, 1, 0, 1, 3);
    testa->addWidget(frIVARif, 2, 0, 1, 3);
    testa->addWidget(lblIVA, 3, 0);
    testa->addWidget(cmbIva, 3, 1, 1, 2);
    testa->addWidget(chkScadenze, 4, 1);
    testa->addWidget(chkNotaAccredito, 4, 2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testa);
    tutto->addWidget(grdModelli, 1);
    tutto->addLayout(RigaPulsanti());

    // Both halves of the header are built whatever the kind, and the one that does not apply is
    // just hidden. Lega can thus use each control without testing for null.
    const bool conIva = m_tipo == QLatin1String("I");
    for (QWidget* w : {static_cast<QWidget*>(frIVA), static_cast<QWidget*>(lblIVA), static_cast<QWidget*>(cmbIva),
                       static_cast<QWidget*>(chkScadenze), static_cast<QWidget*>(chkNotaAccredito)})
        w->setVisible(conIva);
    frIVARif->setVisible(!conIva);
    modFinestre::ImpostaArgomentoGuida(this, Guida(m_tipo));

    // Lega copies the control pointers into its functions, so each control must have been created
    // by now.
    Lega();
    SeguiLegami();
    // Changes in the grid do not pass through m_legami, so they mark the window as changed here.
    // Those made while m_caricamento is set come from loading and do not count.
    connect(m_righe, &griglie::ModelloGriglia::Modificato, this, [this] {
        if (!m_caricamento)
            DatiModificati = true;
    });
}

// The header's boxes bound to the template's fields. Every field is shown; a template with VAT
// takes its VAT type, code, due dates and credit note from the boxes, one without VAT its type
// "N" and the type of the registrations it serves.
void frmEditModelliPrimanota::Lega()
{
    using R = ModelloContabile;
    // Copied by value into the functions below, like the option lists: they run long after Lega
    // has returned, when a reference to a local would no longer be valid. The kind does not change
    // while the window lives.
    const bool conIva = m_tipo == QLatin1String("I");
    const auto nome = [](auto R::*campo) { return Legami<R>::CampoDi(campo); };
    using Opzioni = QList<std::pair<QRadioButton*, QString>>;  // each option with its value
    // Gives the value of the option that is checked, or an empty string if none is. With Vendite
    // checked in the first list the result is "V".
    const auto scelta = [](const Opzioni& o) {
        for (const auto& [opzione, valore] : o)
            if (opzione->isChecked())
                return valore;
        return QString();
    };
    const Opzioni iva({{optAcquisti, QStringLiteral("A")}, {optVendite, QStringLiteral("V")}, {optCorrispScorporo, QStringLiteral("C")}});
    // Nessuna has to stay last: the function that shows the field falls back on the last entry of
    // this list.
    const Opzioni rif({{optRifAcquisti, QStringLiteral("A")},
                       {optRifVendite, QStringLiteral("V")},
                       {optRifCorrispScorporo, QStringLiteral("C")},
                       {optRifNessuna, QStringLiteral("N")}});

    m_legami.Testo(txtDescr, &R::Descrizione);
    // The arguments go by position: control, field name, record to control, control to record,
    // clearing, present value. The options have nothing to do on clearing, so that function is
    // empty.
    m_legami.Aggiungi({frIVA, nome(&R::TipoIVA),
                       [conIva, iva](const R& m) {
                           // A template without VAT carries type "N", which matches none of the
                           // three options and would otherwise end in the internal error below.
                           if (!conIva)
                               return;
                           for (const auto& [opzione, valore] : iva)
                               if (m.TipoIVA == valore) {
                                   opzione->setChecked(true);
                                   return;
                               }
                           modMessaggi::ErroreInterno(QStringLiteral("errore tipo iva"));
                       },
                       [conIva, iva, scelta](R& m) -> std::optional<QString> {
                           // For kind "N" the type is fixed and the hidden options are not read.
                           // For kind "I" an empty result means that no option was checked, which
                           // is reported as an internal error.
                           m.TipoIVA = conIva ? scelta(iva) : QStringLiteral("N");
                           if (m.TipoIVA.isEmpty())
                               modMessaggi::ErroreInterno(QStringLiteral("Tipo iva non valido"));
                           return std::nullopt;
                       },
                       [] {}, [iva, scelta] { return QVariant(scelta(iva)); }});
    // Any other stored type is shown as none.
    m_legami.Aggiungi({frIVARif, nome(&R::TipoIVARiferimento),
                       [rif](const R& m) {
                           // Starts from Nessuna and replaces it on a match: a stored "V" stops at
                           // Vendite, while an empty type goes through the list and leaves Nessuna
                           // checked.
                           QRadioButton* scelto = rif.last().first;
                           for (const auto& [opzione, valore] : rif)
                               if (m.TipoIVARiferimento == valore) {
                                   scelto = opzione;
                                   break;
                               }
                           scelto->setChecked(true);
                       },
                       [conIva, rif, scelta](R& m) -> std::optional<QString> {
                           // With VAT the group is hidden, so its options say nothing about the
                           // template and the field keeps the value it had.
                           if (!conIva)
                               m.TipoIVARiferimento = scelta(rif);
                           return std::nullopt;
                       },
                       [] {}, [rif, scelta] { return QVariant(scelta(rif)); }});
    m_legami.Aggiungi({cmbIva, nome(&R::idTabIVA),
                       [this](const R& m) { modScelte::SelezionaInCombo(cmbIva, m.idTabIVA ? QVariant(*m.idTabIVA) : QVariant()); },
                       [this, conIva](R& m) -> std::optional<QString> {
                           if (!conIva)
                               return std::nullopt;
                           // No selection, or an entry without data, must become an absent code.
                           // Passing a null value to toInt would give 0 and store it as if it were
                           // a code.
                           const QVariant iva = cmbIva->currentIndex() >= 0 ? cmbIva->currentData() : QVariant();
                           m.idTabIVA = iva.isValid() && !iva.isNull() ? std::optional<qint32>(iva.toInt()) : std::nullopt;
                           return std::nullopt;
                       },
                       [this] { cmbIva->setCurrentIndex(-1); }, [this] { return QVariant(cmbIva->currentIndex()); }});
    // The marks are kept as "S" and "N".
    for (auto [casella, campo] : {std::pair{chkScadenze, &R::Scadenze}, std::pair{chkNotaAccredito, &R::NotaAccredito}})
        m_legami.Aggiungi({casella, nome(campo), [casella, campo](const R& m) { casella->setChecked(m.*campo == QLatin1String("S")); },
                           [casella, campo, conIva](R& m) -> std::optional<QString> {
                               if (conIva)
                                   m.*campo = casella->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
                               return std::nullopt;
                           },
                           [casella] { casella->setChecked(false); }, [casella] { return QVariant(casella->isChecked()); }});
}

QWidget* frmEditModelliPrimanota::PrimoControllo() { return txtDescr; }

// The base shows the bound fields; the grid has to be told separately that the rows under its
// model are now those of another record.
void frmEditModelliPrimanota::Mostra()
{
    FinestraRecord::Mostra();
    m_righe->Aggiorna();
}

// The refresh follows the checks whatever their outcome, since even a refused template may have
// lost rows that the grid would still show.
Esiti frmEditModelliPrimanota::Controlla(Domande& domande)
{
    const Esiti e = FinestraRecord::Controlla(domande);
    m_righe->Aggiorna();  // the rows without an account at the end are gone
    return e;
}

// The rows have no binding in m_legami, so the base cannot find the grid for an error on them.
QWidget* frmEditModelliPrimanota::ControlloDi(const QString& campo)
{
    if (campo == QLatin1String("Righe"))
        return grdModelli;
    return FinestraRecord::ControlloDi(campo);
}

// Text still in an open cell is not yet in m_record.Righe; without this step it would be missing
// from what is checked and written.
void frmEditModelliPrimanota::ConfermaDigitazione() { grdModelli->ConfermaModifica(); }

// Turns a duplicate key into the message about a description already in use and gives the write
// up. Other database errors are returned as not handled.
int frmEditModelliPrimanota::ErroreParticolare(const db::ErroreDb& e)
{
    if (e.numero() != db::ErrChiaveDuplicata)
        return modErroriCondivisione::NonGestito;
    modMessaggi::Messaggio(ModelloContabile::TestoDescrizioneDuplicata());
    return modErroriCondivisione::Abbandonato;
}

bool frmEditModelliPrimanota::eventFilter(QObject* oggetto, QEvent* evento)
{
    // True stops the event here, so the list does not act on the same key a second time.
    if (oggetto == cmbIva && Controlli::SvuotaListaDaTasto(oggetto, evento))
        return true;
    return FinestraRecord::eventFilter(oggetto, evento);
}

frmEditModelliPrimanota::~frmEditModelliPrimanota()
{
    // The grid's model reads the window's rows: both go before the rows do.
    delete grdModelli;
    // The view goes before the model it shows. Left to Qt, both would be deleted in QWidget's
    // destructor, after FinestraRecord had already destroyed m_record.
    delete m_righe;
}
