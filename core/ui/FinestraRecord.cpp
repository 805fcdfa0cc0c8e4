/*
 * Holds what an edit window does whatever its record type: buttons, paging, first focus, closing,
 * and the order in which a record is confirmed, saved and left. OK and a move pass the same steps:
 * the box being typed finishes, a refusal stops the command, and Salva runs only if DaSalvare says
 * so. MostraDaElenco reads the key left through Salvato once the modal window closes, to decide
 * whether the browse's rows are read again.
 */
#include "core/ui/FinestraRecord.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "core/StackParametri.h"
#include "core/modMessaggi.h"
#include "core/ui/CasellaRicerca.h"
#include "core/ui/Applicazione.h"
#include "core/ui/Clessidra.h"
#include "core/ui/Controlli.h"
#include "core/ui/modArchivi.h"
#include "platform/Recordset.h"
#include "platform/ui/Modale.h"

FinestraRecordBase::FinestraRecordBase(QWidget* genitore, const QString& nome, int azione, const Nomi& nomi)
    : QDialog(genitore), CurAz(azione)
{
    setObjectName(nome);
    cmdPrec = Controlli::Pulsante(this, "cmdPrec", QStringLiteral("&Prec."));
    cmdSucc = Controlli::Pulsante(this, "cmdSucc", QStringLiteral("&Succ."));
    cmdOK = Controlli::Pulsante(this, nomi.ok, QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdAbort = Controlli::Pulsante(this, nomi.annulla, QStringLiteral("Annulla"));
    cmdHelp = Controlli::Pulsante(this, nomi.aiuto, QStringLiteral("&?"));
    // Without a browse to move through there is nowhere to go.
    cmdPrec->hide();
    cmdSucc->hide();
    // An error of the save is told here, not left to pass through the button's code.
    connect(cmdPrec, &QPushButton::clicked, this, [this] { Applicazione::Protetto([this] { cmdPrec_Click(); }); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { Applicazione::Protetto([this] { cmdSucc_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Applicazione::Protetto([this] { cmdOK_Click(); }); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { Applicazione::Protetto([this] { cmdAbort_Click(); }); });
}

int FinestraRecordBase::AzioneDallaPila()
{
    // Pop takes the value off the stack, so one window calls this once. A value that is no number
    // becomes 0, which is reported too.
    const int azione = StackParametri::Pop().toInt();
    if (azione != modArchivi::AzAggiunta && azione != modArchivi::AzModifica && azione != modArchivi::AzAggiuntaEsterna
        && azione != modArchivi::AzModificaEsterna)
        modMessaggi::ErroreInterno(QStringLiteral("Errore parametro"));
    return azione;
}

bool FinestraRecordBase::Aggiunta() const
{
    return CurAz == modArchivi::AzAggiunta || CurAz == modArchivi::AzAggiuntaEsterna;
}

QHBoxLayout* FinestraRecordBase::RigaPulsanti()
{
    // Made on the first call and returned again afterwards, so it can go into one layout only.
    if (!m_pulsanti) {
        m_pulsanti = new QHBoxLayout;
        m_pulsanti->addWidget(cmdPrec);
        m_pulsanti->addWidget(cmdSucc);
        m_pulsanti->addStretch();
        for (QPushButton* b : {cmdOK, cmdAbort, cmdHelp})
            m_pulsanti->addWidget(b);
    }
    return m_pulsanti;
}

void FinestraRecordBase::ImpostaScorrimento(Scorrimento s)
{
    m_scorrimento = std::move(s);
    const bool visibili = m_scorrimento && !Aggiunta();
    cmdPrec->setVisible(visibili);
    cmdSucc->setVisible(visibili);
}

QString FinestraRecordBase::TestoModificatiDaAltri()
{
    return QStringLiteral("Questi stessi dati sono stati appena modificati da un altro utente. E' impossibile registrare le modifiche.");
}

void FinestraRecordBase::MostraEsiti(const Esiti& esiti, QWidget* fuoco, const QSet<QString>& taciuti)
{
    for (const Esito& e : esiti.Elenco()) {
        // Only refusals can be silenced, and only when they name a field; one without a field is
        // told whatever `taciuti` holds. Notices are shown even for a silenced field.
        if (e.tipo == Esito::Tipo::Rifiuto && !(taciuti.contains(e.campo) && !e.campo.isEmpty()))
            modMessaggi::Messaggio(e.messaggio);
        else if (e.tipo == Esito::Tipo::Avviso)
            modMessaggi::Notifica(e.messaggio);
    }
    if (!esiti.Valido() && fuoco)
        fuoco->setFocus();
}

void FinestraRecordBase::cmdOK_Click()
{
    ConfermaDigitazione();
    if (DigitazioneRifiutata() || !ConfermaCaselle(this))
        return;
    // Read after the confirmations, which may still change the data. With nothing to save the
    // window closes without a write.
    if (DaSalvare()) {
        if (!Salva())
            return;
        // AzAggiuntaEsterna is left out: that window closes after one record even with
        // InserimentiMultipli on.
        if (CurAz == modArchivi::AzAggiunta) {
            AggiuntiRecords = true;
            if (Contesto::Corrente().Opzioni.InserimentiMultipli) {
                Svuota();
                if (QWidget* w = PrimoControllo())
                    w->setFocus();
                return;
            }
        }
    }
    accept();
}

void FinestraRecordBase::Sposta(bool avanti)
{
    // Only a record being changed is moved from: an add window has none.
    if (Aggiunta() || !m_scorrimento)
        return;
    Clessidra c(this);
    ConfermaDigitazione();
    if (DigitazioneRifiutata() || !ConfermaCaselle(this))
        return;
    if (DaSalvare() && !Salva())
        return;
    // This already moves the browse's current row, so a failed save must have returned before it,
    // or browse and window would stand on different records. At either end the key is invalid and
    // the record shown stays.
    const QVariant chiave = m_scorrimento(avanti);
    if (chiave.isValid())
        Vai(chiave);
}

void FinestraRecordBase::Salvato(const QVariant& chiave) { m_ultimaChiave = chiave; }

bool FinestraRecordBase::TastoPagina(QKeyEvent* e)
{
    if (e->key() != Qt::Key_PageUp && e->key() != Qt::Key_PageDown)
        return false;
    Sposta(e->key() == Qt::Key_PageDown);
    e->accept();
    return true;
}

void FinestraRecordBase::keyPressEvent(QKeyEvent* e)
{
    if (!TastoPagina(e))
        QDialog::keyPressEvent(e);
}

void FinestraRecordBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window can be shown again after being hidden; the focus is then left where it was.
    if (m_mostrata)
        return;
    m_mostrata = true;
    // What the user types first goes to a field, whichever boxes this action locks.
    QWidget* campo = PrimoControllo();
    if (!campo || !campo->isEnabled() || !campo->isVisible())
        campo = Controlli::PrimoCampo(this);
    if (campo)
        campo->setFocus(Qt::OtherFocusReason);
}

void FinestraRecordBase::done(int risultato)
{
    // The flag is set before the hook, so AllaChiusura runs once even if done is entered again,
    // and a result it pushes is not on the stack twice.
    if (!m_chiusa) {
        m_chiusa = true;
        AllaChiusura();
    }
    QDialog::done(risultato);
}

FinestraRecordBase::Scorrimento ScorrimentoRecordset(db::Recordset& rs, const QString& colonna)
{
    // Keeps a reference to the recordset, which must outlive the function, but its own copy of the
    // column name.
    return [&rs, colonna](bool avanti) -> QVariant {
        if (rs.RecordCount() == 0 || rs.Bof() || rs.Eof())
            return {};
        if (avanti) {
            rs.MoveNext();
            // On the last of 3 rows MoveNext reaches Eof, and stepping back makes row 3 current
            // again. Left at Eof, the recordset would fail the test above on every later move.
            if (rs.Eof()) {
                rs.MovePrevious();
                return {};
            }
        } else {
            rs.MovePrevious();
            if (rs.Bof()) {
                rs.MoveNext();
                return {};
            }
        }
        return rs.Campo(colonna);
    };
}

int MostraDaElenco(FinestraRecordBase& f, db::Recordset& rs, const QString& colonna, const std::function<void()>& nonVisibile)
{
    if (!f.Aggiunta())
        f.ImpostaScorrimento(ScorrimentoRecordset(rs, colonna));
    const int esito = Modale::Mostra(&f);
    // The key decides, not the result: after two adds with InserimentiMultipli and then "Annulla",
    // `esito` is a rejection but the rows still have to be read again.
    if (!f.UltimaChiave().isValid())
        return esito;
    // Something was written: the rows again, on the record added or the one shown last.
    const QVariant chiave = f.Aggiunta() || rs.Bof() || rs.Eof() ? f.UltimaChiave() : rs.Campo(colonna);
    // `chiave` is taken before the rows are read again. In a change window that saved record 7 and
    // then moved to 8 it is 8, the row the browse stands on.
    rs.Requery();
    if (!rs.SetBookmark(QVariantList{chiave}) && f.Aggiunta() && nonVisibile)
        nonVisibile();
    return esito;
}
