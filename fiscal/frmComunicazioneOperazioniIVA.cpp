/*
 * Collects the declarant's data for the yearly VAT communication, saves it, then produces either
 * the file or a listing on screen or printer. One Dichiarante record stands between the database
 * and the controls: the constructor reads it, the bindings made in Lega show it, and OK takes the
 * controls back into it. OK checks the year first, validates the record only when the file is
 * asked for, saves, and then passes control to the chosen output. Both outputs use the record as
 * it is after the save and hand back a list of exclusions, which is reported last.
 */
#include "fiscal/frmComunicazioneOperazioniIVA.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "accounting/ui/FinestraStampa.h"
#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/ProceduraReport.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/TestoMaiuscolo.h"
#include "platform/ui/FrecceSuGiu.h"
#include "platform/ui/Modale.h"

REGISTRA_FINESTRA(frmComunicazioneOperazioniIVA)

namespace civa = comunicazioneiva;
using R = civa::Dichiarante;

namespace {

// Gives back the one path chosen in the save dialog. An empty string stands for a cancelled
// dialog, and CreaComunicazione stops on it without a message.
QString ChiediFile(QWidget* finestra, const QString& nomeProposto)
{
    QFileDialog dialogo(finestra, QStringLiteral("Comunicazione operazioni I.V.A."));
    dialogo.setObjectName(QStringLiteral("CommonDialog1"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters({QStringLiteral("Tutti i files (*)")});
    dialogo.setDirectory(QDir::homePath());
    dialogo.selectFile(nomeProposto);
    // The second test matters because constFirst must not be called on an empty list.
    if (Modale::Mostra(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

// The chooser is shared by the whole program, not held per window, so a replacement stays in force
// until ImpostaSceltaFile is called again.
frmComunicazioneOperazioniIVA::SceltaFile sceltaFile = ChiediFile;

// A listing stopped by the data: the report is given up (its file deleted) and nothing shown.
struct ElencoInterrotto {};

// opzione is the address of the form's own pointer, so one entry lets Gruppo create the button and
// also fill in the member that the rest of the form uses.
struct Voce {
    QRadioButton** opzione;
    const char* nome;
    const char* testo;
};

// A frame of options side by side.
QGroupBox* Gruppo(QWidget* genitore, const char* nome, const QString& titolo, std::initializer_list<Voce> voci)
{
    // The box becomes the parent of its options. Qt keeps auto-exclusive buttons exclusive among
    // siblings, so each frame holds its own choice and a click in "Forma" leaves "Uscita su"
    // alone.
    auto* g = new QGroupBox(titolo, genitore);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QHBoxLayout(g);
    for (const Voce& v : voci) {
        *v.opzione = new QRadioButton(QString::fromUtf8(v.testo), g);
        (*v.opzione)->setObjectName(QLatin1String(v.nome));
        l->addWidget(*v.opzione);
    }
    return g;
}

// Checks the options as asked; both may stay unchecked, as for a value neither stands for.
void Scegli(QRadioButton* a, bool sceltaA, QRadioButton* b, bool sceltaB)
{
    // Qt refuses to uncheck the checked button of an exclusive group. With a checked and both
    // choices false, a would stay checked if exclusivity were still on. It is switched back on at
    // the end so that the user's clicks exclude each other again.
    a->setAutoExclusive(false);
    b->setAutoExclusive(false);
    a->setChecked(sceltaA);
    b->setChecked(sceltaB);
    a->setAutoExclusive(true);
    b->setAutoExclusive(true);
}

}  // namespace

// Returns the chooser that was in use, so the caller can put it back later. An empty function
// restores the ordinary dialog.
frmComunicazioneOperazioniIVA::SceltaFile frmComunicazioneOperazioniIVA::ImpostaSceltaFile(SceltaFile scelta)
{
    SceltaFile prima = sceltaFile;
    sceltaFile = scelta ? std::move(scelta) : SceltaFile(ChiediFile);
    return prima;
}

// The order of the steps matters: the controls must exist before Lega binds them, and the bindings
// must exist before the record can be shown.
frmComunicazioneOperazioniIVA::frmComunicazioneOperazioniIVA(QWidget* genitore) : QDialog(genitore)
{
    setObjectName(QStringLiteral("frmComunicazioneOperazioniIVA"));
    setWindowTitle(QStringLiteral("Comunicazione operazioni I.V.A."));

    // larghezza is the limit on typed characters, while the visible width stops at 16 letters: a
    // box of 40 is sized for 16, a box of 5 for 5.
    const auto casella = [this](const char* nome, int larghezza) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        TestoMaiuscolo(t);
        // The long boxes fill the row instead.
        Controlli::LarghezzaPer(t, QString(qMin(larghezza, 16), QLatin1Char('W')));
        t->setMaxLength(larghezza);
        return t;
    };
    txtPartitaIva = finestrastampa::CasellaNumero(this, "txtPartitaIva", 11);
    txtCodiceFiscale = casella("txtCodiceFiscale", 16);
    auto* fraPersona = Gruppo(this, "fraPersona", QString(),
                              {{&optPersFisica, "optPersFisica", "Persona fisica"}, {&optPersNonFisica, "optPersNonFisica", "Persona giuridica"}});
    fraSesso = Gruppo(this, "fraSesso", QStringLiteral("Sesso"), {{&optMaschio, "optMaschio", "Maschile"}, {&optFemmina, "optFemmina", "Femminile"}});
    txtCognome = casella("txtCognome", 24);
    txtNome = casella("txtNome", 20);
    txtDataNascita = casella("txtDataNascita", 10);
    txtComuneNascita = casella("txtComuneNascita", 40);
    txtProvNascita = casella("txtProvNascita", 2);
    txtDenominazione = casella("txtDenominazione", 60);
    txtComuneSedeLegale = casella("txtComuneSedeLegale", 40);
    txtProvSedeLegale = casella("txtProvSedeLegale", 2);
    txtCodFiscIntermediario = casella("txtCodFiscIntermediario", 16);
    txtNCAFIntermediario = casella("txtNCAFIntermediario", 5);
    auto* fraPredisposta = Gruppo(this, "fraPredisposta", QStringLiteral("Comunicazione predisposta"),
                                  {{&optPredispostaContribuente, "optPredispostaContribuente", "dal contribuente"},
                                   {&optPredispostaIntermediario, "optPredispostaIntermediario", "da chi effettua l'invio"}});
    txtDataImpegno = casella("txtDataImpegno", 10);
    txtCodiceAttivita = casella("txtCodiceAttivita", 6);
    txtTelefono = casella("txtTelefono", 12);
    txtFax = casella("txtFax", 12);
    txtEMail = casella("txtEMail", 50);
    auto* fraForma = Gruppo(this, "fraForma", QStringLiteral("Forma"),
                            {{&optAnalitica, "optAnalitica", "Analitica"}, {&optAggregata, "optAggregata", "Aggregata"}});

    txtAnno = finestrastampa::CasellaNumero(this, "txtAnno", 4);
    udAnno = new FrecceSuGiu(this);
    udAnno->setObjectName(QStringLiteral("udAnno"));
    Controlli::FrecceAnno(udAnno, txtAnno);
    txtAnno->installEventFilter(this);
    txtAnno->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* Frame2 = Gruppo(this, "Frame2", QStringLiteral("Uscita su"),
                          {{&optFormatoElettronico, "optFormatoElettronico", "Formato elettronico"},
                           {&optVideo, "optVideo", "Video"},
                           {&optStampante, "optStampante", "Stampante"}});

    auto* campi = new QGridLayout;
    // The label is made together with its box, so riga can place the two side by side and, where a
    // group is given, hide and show them together.
    const auto etichetta = [this](const QString& testo, QWidget* w) { return Controlli::Etichetta(this, testo, w); };
    // A box in its row: a short one beside another, a long one across the row.
    const auto riga = [&](int r, int c, const QString& testo, QWidget* w, QList<QWidget*>* gruppo = nullptr, int colonne = 1) {
        QLabel* l = etichetta(testo, w);
        campi->addWidget(l, r, c);
        // A box that spans columns has no alignment and stretches across them; a single one is
        // aligned left and keeps its own width.
        if (colonne > 1)
            campi->addWidget(w, r, c + 1, 1, colonne);
        else
            campi->addWidget(w, r, c + 1, Qt::AlignLeft);
        if (gruppo)
            *gruppo << l << w;
    };
    riga(0, 0, QStringLiteral("Partita I.V.A."), txtPartitaIva);
    riga(0, 2, QStringLiteral("Codice fiscale"), txtCodiceFiscale);
    campi->addWidget(fraPersona, 1, 0, 1, 4);
    campi->addWidget(fraSesso, 2, 0, 1, 2);
    // The frame is placed without riga, so it has to join the group by hand or it would stay
    // visible for a company.
    m_persona << fraSesso;
    riga(3, 0, QStringLiteral("Cognome"), txtCognome, &m_persona);
    riga(3, 2, QStringLiteral("Nome"), txtNome, &m_persona);
    riga(4, 0, QStringLiteral("Data di nascita"), txtDataNascita, &m_persona);
    riga(5, 0, QStringLiteral("Comune di nascita"), txtComuneNascita, &m_persona, 3);
    riga(6, 0, QStringLiteral("Provincia di nascita"), txtProvNascita, &m_persona);
    // These rows reuse grid rows 3 to 5, already taken by the personal data. That works only
    // because MostraDatiPersona shows one of the two groups at a time; a field left out of its
    // group would overlap the other.
    riga(3, 0, QStringLiteral("Denominazione"), txtDenominazione, &m_societa, 3);
    riga(4, 0, QStringLiteral("Comune della sede legale"), txtComuneSedeLegale, &m_societa, 3);
    riga(5, 0, QStringLiteral("Provincia della sede legale"), txtProvSedeLegale, &m_societa);
    riga(7, 0, QStringLiteral("Codice fiscale dell'intermediario"), txtCodFiscIntermediario);
    riga(7, 2, QStringLiteral("N. C.A.F."), txtNCAFIntermediario);
    campi->addWidget(fraPredisposta, 8, 0, 1, 2);
    riga(8, 2, QStringLiteral("Data dell'impegno"), txtDataImpegno);
    riga(9, 0, QStringLiteral("Codice attività"), txtCodiceAttivita);
    riga(9, 2, QStringLiteral("Telefono"), txtTelefono);
    riga(10, 0, QStringLiteral("Fax"), txtFax);
    riga(11, 0, QStringLiteral("Posta elettronica"), txtEMail, nullptr, 3);
    auto* anno = new QHBoxLayout;
    anno->addWidget(txtAnno);
    anno->addWidget(udAnno);
    anno->addStretch();
    campi->addWidget(etichetta(QStringLiteral("Anno"), txtAnno), 12, 0);
    campi->addLayout(anno, 12, 1);
    campi->addWidget(fraForma, 12, 2, 1, 2);
    campi->addWidget(Frame2, 13, 0, 1, 4);
    const finestrastampa::Pulsanti p = finestrastampa::CompletaFinestra(this, campi, QStringLiteral("ComunicazioneOperazioniIVA.htm"));
    cmdOk = p.cmdOk;
    cmdAbort = p.cmdAbort;
    cmdHelp = p.cmdHelp;

    connect(optPersFisica, &QRadioButton::toggled, this, &frmComunicazioneOperazioniIVA::MostraDatiPersona);
    connect(cmdOk, &QPushButton::clicked, this, &frmComunicazioneOperazioniIVA::cmdOk_Click);

    // Must come after all the controls are created, since the bindings keep the pointers as they
    // are now.
    Lega();
    txtAnno->setText(QString::number(civa::AnnoGestito));
    // With no stored declarant, m_record keeps its default values and those are what the form
    // shows.
    if (const std::optional<R> letto = R::Leggi(Contesto::Corrente()))
        m_record = *letto;
    m_legami.Mostra(m_record);
    (OpzioniProgramma.ProporreElenchiSuVideo ? optVideo : optStampante)->setChecked(true);
    // Called directly because toggled fires only on a change. For a company optPersFisica starts
    // unchecked and stays so, no signal comes, and both groups would be left visible on the same
    // rows.
    MostraDatiPersona();
    // Keeps the window at the size its layout asks for, so it adapts when one group of rows
    // replaces the other.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Ties each control to a member of the record. Testo serves the plain text boxes; the option
// buttons need hand-made bindings, whose functions in order show the record, take the choice into
// it, reset the controls and give the present value.
void frmComunicazioneOperazioniIVA::Lega()
{
    // Eleven digits, whatever the column takes.
    m_legami.Testo(txtPartitaIva, &R::PartitaIVA, m_legami.CampoDi(&R::PartitaIVA));
    m_legami.Testo(txtCodiceFiscale, &R::ECF_CodiceFiscale);
    // Binds two options to a text member holding one of two codes. With "AN" and "AG", a stored
    // "AG" checks the second option, and any other value checks neither, in which case reading
    // gives an empty string.
    const auto coppia = [this](QWidget* cornice, QRadioButton* a, QRadioButton* b, const QString& campo, const QString& va,
                               const QString& vb, QString R::*membro) {
        const auto leggi = [a, b, va, vb] { return a->isChecked() ? va : b->isChecked() ? vb : QString(); };
        // The functions outlive this call, so they capture the buttons, the codes and leggi by
        // value; references to the locals would dangle.
        m_legami.Aggiungi({cornice, campo,
                           [a, b, va, vb, membro](const R& r) { Scegli(a, r.*membro == va, b, r.*membro == vb); },
                           [leggi, membro](R& r) -> std::optional<QString> {
                               r.*membro = leggi();
                               return std::nullopt;
                           },
                           [a, b] { Scegli(a, false, b, false); },
                           [leggi] { return QVariant(leggi()); }});
    };
    // A yes/no member always has an option to show, so checking one is enough and exclusivity
    // clears the other. The reset falls back to the company.
    m_legami.Aggiungi({optPersFisica->parentWidget(), m_legami.CampoDi(&R::ECF_PersonaFisica),
                       [this](const R& r) { (r.ECF_PersonaFisica ? optPersFisica : optPersNonFisica)->setChecked(true); },
                       [this](R& r) -> std::optional<QString> {
                           r.ECF_PersonaFisica = optPersFisica->isChecked();
                           return std::nullopt;
                       },
                       [this] { optPersNonFisica->setChecked(true); }, [this] { return QVariant(optPersFisica->isChecked()); }});
    m_legami.Aggiungi({fraSesso, m_legami.CampoDi(&R::Maschio),
                       // Anything but "M" shows neither option.
                       [this](const R& r) { Scegli(optMaschio, r.Maschio, optFemmina, false); },
                       [this](R& r) -> std::optional<QString> {
                           r.Maschio = optMaschio->isChecked();
                           return std::nullopt;
                       },
                       [this] { optMaschio->setChecked(false); }, [this] { return QVariant(optMaschio->isChecked()); }});
    m_legami.Testo(txtCognome, &R::ECF_Cognome);
    m_legami.Testo(txtNome, &R::ECF_Nome);
    m_legami.Testo(txtDataNascita, &R::ECF_DataNascita);
    m_legami.Testo(txtComuneNascita, &R::ECF_ComuneNascita);
    m_legami.Testo(txtProvNascita, &R::ECF_ProvNascita);
    m_legami.Testo(txtDenominazione, &R::ECF_Denominazione);
    m_legami.Testo(txtComuneSedeLegale, &R::ECF_ComuneSedeLegale);
    m_legami.Testo(txtProvSedeLegale, &R::ECF_ProvSedeLegale);
    m_legami.Testo(txtCodFiscIntermediario, &R::ECF_CodFiscIntermediario);
    m_legami.Testo(txtNCAFIntermediario, &R::ECF_NCAFIntermediario);
    coppia(optPredispostaContribuente->parentWidget(), optPredispostaContribuente, optPredispostaIntermediario,
           m_legami.CampoDi(&R::ECF_ImpegnoATrasmettere), QStringLiteral("1"), QStringLiteral("2"), &R::ECF_ImpegnoATrasmettere);
    m_legami.Testo(txtDataImpegno, &R::ECF_DataImpegno);
    m_legami.Testo(txtCodiceAttivita, &R::ECF_CodiceAttivita);
    m_legami.Testo(txtTelefono, &R::ECF_Telefono);
    m_legami.Testo(txtFax, &R::ECF_Fax);
    m_legami.Testo(txtEMail, &R::ECF_EMail);
    coppia(optAnalitica->parentWidget(), optAnalitica, optAggregata, m_legami.CampoDi(&R::ECF_Forma), QStringLiteral("AN"),
           QStringLiteral("AG"), &R::ECF_Forma);
}

// Hiding a box does not clear it, so switching to the other kind and back keeps what was typed.
void frmComunicazioneOperazioniIVA::MostraDatiPersona()
{
    const bool persona = optPersFisica->isChecked();
    for (QWidget* w : m_persona)
        w->setVisible(persona);
    for (QWidget* w : m_societa)
        w->setVisible(!persona);
}

bool frmComunicazioneOperazioniIVA::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Selection waits for the next turn of the event loop, because a mouse click that gives the
    // focus would then place the cursor and undo it.
    if (oggetto == txtAnno && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtAnno, &QLineEdit::selectAll);
    return QDialog::eventFilter(oggetto, evento);
}

// Returns false when the write does not go through, and the caller must then produce no output.
// The result of Scrivi is kept aside and reaches the record through Applica only after
// EseguiScrittura has succeeded.
bool frmComunicazioneOperazioniIVA::SalvaDatiDichiarante()
{
    Contesto& ctx = Contesto::Corrente();
    R::Scritto scritto;
    if (!modErroriCondivisione::EseguiScrittura(ctx.Db(), [&](modErroriCondivisione::Scrittura& s) { scritto = m_record.Scrivi(s, ctx); }))
        return false;
    m_record.Applica(ctx, scritto);
    // Shows the record again as Applica left it, so the form and m_record agree before the output
    // starts.
    m_legami.Mostra(m_record);
    MostraDatiPersona();
    return true;
}

// Each check that fails leaves before the save, so nothing is written and no output is made. A
// listing skips the declarant's validation but still saves the data.
void frmComunicazioneOperazioniIVA::cmdOk_Click()
{
    const QString anno = txtAnno->text().trimmed();
    if (anno.isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("E' necessario specificare l'anno"));
        txtAnno->setFocus();
        return;
    }
    if (anno.toInt() != civa::AnnoGestito) {
        modMessaggi::Messaggio(QStringLiteral("Questa versione del programma è solamente in grado di elaborare la comunicazione per l'anno 2012."));
        return;
    }
    const bool file = optFormatoElettronico->isChecked();
    m_legami.Prendi(m_record);
    // The year box is not among the bindings made in Lega, so Prendi does not fill this member.
    m_record.Anno = civa::AnnoGestito;
    if (file) {
        if (!avvisi::Nessuno(civa::ControllaPrerequisiti(ImpostazioniTesto.CodiceFiscaleProduttore)))
            return;
        DomandeUtente domande;
        const Esiti esiti = m_record.Valida(Contesto::Corrente(), domande);
        if (!esiti.Valido()) {
            avvisi::Mostra(esiti);
            // The field at fault may belong to the hidden group, or have no control at all; the
            // focus moves only to one the user can see.
            if (QWidget* w = m_legami.Controllo(esiti.CampoFuoco()); w && w->isVisible())
                w->setFocus();
            return;
        }
    }
    if (!SalvaDatiDichiarante())
        return;
    // Stays empty when the user cancels or an output fails, so the notice on exclusions appears
    // only after a completed output.
    QStringList esclusi;
    if (file)
        CreaComunicazione(esclusi);
    else
        Elenco(esclusi);
    if (!esclusi.isEmpty())
        modMessaggi::Notifica(civa::AvvisoEsclusi(esclusi));
}

// The declarant is already saved at this point, so cancelling the dialog gives up the file but not
// the data.
void frmComunicazioneOperazioniIVA::CreaComunicazione(QStringList& esclusi)
{
    const QString percorso = sceltaFile(this, civa::NomeFileProposto(m_record.ECF_CodiceFiscale));
    if (percorso.isEmpty())
        return;
    civa::OpzioniFile o;
    o.anno = civa::AnnoGestito;
    o.codiceFiscaleProduttore = ImpostazioniTesto.CodiceFiscaleProduttore;
    civa::Esito e;
    {
        Clessidra clessidra(this);
        e = civa::CreaComunicazione(Contesto::Corrente(), m_record, o, percorso);
    }
    // Either error returns before esclusi is filled, so the caller adds no notice of exclusions to
    // the error message.
    if (e.erroreInterno) {
        modMessaggi::SegnalaErroreInterno(*e.erroreInterno);
        return;
    }
    if (e.erroreScrittura) {
        modMessaggi::Messaggio(QStringLiteral("Si è verificato un errore scrivendo la comunicazione.\r\n\r\nNon è stato possibile portare a "
                                              "termine l'operazione."));
        return;
    }
    modMessaggi::Notifica(QStringLiteral("La comunicazione è stata creata con successo"));
    esclusi = e.esclusi;
}

void frmComunicazioneOperazioniIVA::Elenco(QStringList& esclusi)
{
    Contesto& ctx = Contesto::Corrente();
    civa::OpzioniElenco o;
    o.anno = civa::AnnoGestito;
    // Read from the option itself and not from ECF_Forma. With neither option checked the listing
    // comes out as Aggregata.
    o.forma = optAnalitica->isChecked() ? civa::Forma::Analitica : civa::Forma::Aggregata;
    o.partitaIvaDitta = m_record.PartitaIVA;
    const bool stampante = optStampante->isChecked();
    const QStringList intestazione = civa::Intestazione(o, modLetture::RagioneSocialeDitta(ctx.Db()), modDate::DataLavoro(ctx), stampante);
    // Declared outside the try because the callback fills it and both the catch and the last line
    // read it.
    civa::Esito e;
    try {
        ProceduraReport::Esegui(this, stampante ? ProceduraReport::Uscita::Stampante : ProceduraReport::Uscita::Video, intestazione,
                                [&](modStampa::FileStampa& f) {
                                    // The result is stored before the throw, so the handler can
                                    // count on erroreInterno being set. The exception is what
                                    // carries the stop out through Esegui.
                                    e = civa::ScriviElenco(ctx, f, o);
                                    if (e.erroreInterno)
                                        throw ElencoInterrotto{};
                                });
    } catch (const ElencoInterrotto&) {
        modMessaggi::SegnalaErroreInterno(*e.erroreInterno);
        return;
    }
    esclusi = e.esclusi;
}
